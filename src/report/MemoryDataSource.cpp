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
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i < row.size() ? row.at(i) : QString();
    return QString();
}
