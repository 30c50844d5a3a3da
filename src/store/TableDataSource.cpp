#include "store/TableDataSource.h"

#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"

TableDataSource::TableDataSource(DbfTable &table)
    : m_table(table)
{
    for (int i = 0; i < table.fieldCount(); ++i)
        m_fieldNames.append(table.fieldDef(i).name);
    // The table does not say how many calculated fields it has: take them
    // until there is none.
    for (int i = table.fieldCount();; ++i) {
        try {
            m_fieldNames.append(table.field(i).name());
        } catch (const DbfError &) {
            break;
        }
    }
}

TableDataSource::TableDataSource(DbfQuery &query)
    : TableDataSource(query.table())
{ }

void TableDataSource::first()
{
    m_table.first();
}

void TableDataSource::next()
{
    m_table.next();
}

bool TableDataSource::eof() const
{
    // An empty view has no row to print (and both eof and bof set).
    return m_table.eof() || !m_table.hasRecord();
}

QString TableDataSource::value(const QString &fieldName) const
{
    if (!m_table.hasRecord() || !m_table.hasField(fieldName))
        return QString();
    return m_table.fieldByName(fieldName).asString();
}
