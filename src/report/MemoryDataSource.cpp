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
    // Fields are mostly asked for as they are spelt: those are found
    // without folding case.
    qsizetype i = m_fieldNames.indexOf(fieldName);
    for (qsizetype j = 0; i < 0 && j < m_fieldNames.size(); ++j)
        if (m_fieldNames.at(j).compare(fieldName, Qt::CaseInsensitive) == 0)
            i = j;
    return i >= 0 && i < row.size() ? row.at(i) : QString();
}
