/*
 * Lets a report walk a DBF table through the table's own cursor: first, next and eof drive the row
 * loop, value reads by field name, and bookmark and moveTo work on the record number. After
 * construction each method tests that the table is open, so a closed table reads as empty.
 */
#include "store/TableDataSource.h"

#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"

#include <limits>

TableDataSource::TableDataSource(DbfTable &table)
    : m_table(table)
{ }

TableDataSource::TableDataSource(DbfQuery &query)
    : TableDataSource(query.table())
{ }

void TableDataSource::first()
{
    if (m_table.isOpen())
        m_table.first();
}

void TableDataSource::next()
{
    if (m_table.isOpen())
        m_table.next();
}

bool TableDataSource::eof() const
{
    // An empty view has no row to print (and both eof and bof set).
    return !m_table.isOpen() || m_table.eof() || !m_table.hasRecord();
}

QStringList TableDataSource::fieldNames() const
{
    QStringList names;
    if (!m_table.isOpen())
        return names;
    for (int i = 0; i < m_table.fieldCount(); ++i)
        names << m_table.fieldDef(i).name;
    // The table does not say how many calculated fields it has: take them
    // until there is none.
    for (int i = m_table.fieldCount();; ++i) {
        // field raises DbfError past the last calculated field, which is what ends this loop.
        try {
            names << m_table.field(i).name();
        } catch (const DbfError &) {
            break;
        }
    }
    return names;
}

QString TableDataSource::fieldKey(const QString &fieldName) const
{
    if (!m_table.isOpen() || !m_table.hasField(fieldName))
        return fieldName;
    return m_table.fieldByName(fieldName).name();
}

QString TableDataSource::value(const QString &fieldName) const
{
    if (!m_table.isOpen() || !m_table.hasRecord() || !m_table.hasField(fieldName))
        return {};
    return m_table.fieldByName(fieldName).asString();
}

qint64 TableDataSource::bookmark() const
{
    // moveTo refuses the -1 given here for no row, since it takes numbers from 1 up.
    return eof() ? -1 : m_table.recNo();
}

bool TableDataSource::moveTo(qint64 bookmark)
{
    // The range test precedes the cast, so a bookmark too large for int is refused, not narrowed.
    return m_table.isOpen() && bookmark > 0 && bookmark <= std::numeric_limits<int>::max()
        && m_table.goTo(int(bookmark));
}
