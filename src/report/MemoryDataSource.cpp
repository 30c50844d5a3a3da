#include "report/MemoryDataSource.h"

MemoryDataSource::MemoryDataSource(const QStringList &fieldNames)
    : m_fieldNames(fieldNames)
{ }

void MemoryDataSource::addRow(const QStringList &values)
{
    m_rows.append(values);
}

void MemoryDataSource::clear()
{
    m_rows.clear();
    m_row = 0;
}

void MemoryDataSource::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

QString MemoryDataSource::value(const QString &fieldName) const
{
    if (eof())
        return QString();
    const QStringList &row = m_rows.at(m_row);
    const qsizetype i = ReportFieldIndex(m_fieldNames, fieldName);
    return i >= 0 && i < row.size() ? row.at(i) : QString();
}
