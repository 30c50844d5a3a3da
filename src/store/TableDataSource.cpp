#include "store/TableDataSource.h"

#include "dbase/DbfTable.h"

TableDataSource::TableDataSource(DbfTable &table)
    : m_table(table)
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
    return !m_table.isOpen() || m_table.eof();
}

QStringList TableDataSource::fieldNames() const
{
    QStringList names;
    if (m_table.isOpen()) {
        for (int i = 0; i < m_table.fieldCount(); ++i)
            names << m_table.fieldDef(i).name;
    }
    return names;
}

QString TableDataSource::value(const QString &fieldName) const
{
    if (!m_table.isOpen() || !m_table.hasRecord() || !m_table.hasField(fieldName))
        return {};
    return m_table.fieldByName(fieldName).asString();
}
