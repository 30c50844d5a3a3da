/*
 * Looks a field's position up by name and reads that place in the cursor's row.
 */
#include "report/MemoryDataSource.h"

MemoryDataSource::MemoryDataSource(const QStringList &fieldNames)
    : IndexedDataSource(fieldNames)
{ }

void MemoryDataSource::addRow(const QStringList &values)
{
    m_rows.append(values);
}

void MemoryDataSource::clear()
{
    m_rows.clear();
    // The cursor must not keep a place among the dropped rows.
    first();
}

QString MemoryDataSource::value(const QString &fieldName) const
{
    if (eof())
        return QString();
    const QStringList &values = m_rows.at(row());
    const qsizetype i = fieldIndex(fieldName);
    // Index 2 in a row of two values gives an empty text.
    return i >= 0 && i < values.size() ? values.at(i) : QString();
}
