/*
 * Looks up field values by name, either from a stored copy of a row or straight from the source's
 * current row. Stored values are keyed by upper-case name, which makes their lookup ignore case.
 */
#include "report/ReportDataSource.h"

qsizetype ReportFieldIndex(const QStringList &names, const QString &fieldName)
{
    // Fields are mostly asked for as they are spelt: those are found
    // without folding case.
    if (const qsizetype i = names.indexOf(fieldName); i >= 0)
        return i;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportRecord::ReportRecord(const ReportDataSource &source)
    : m_source(&source)
{
    const QStringList names = source.fieldNames();
    m_values.reserve(names.size());
    for (const QString &name : names)
        m_values.insert(name.toUpper(), source.value(name));
}

ReportRecord ReportRecord::current(const ReportDataSource &source)
{
    // Copies no values, so what it returns changes as the source's cursor moves.
    ReportRecord record;
    record.m_source = &source;
    record.m_current = true;
    return record;
}

QString ReportRecord::value(const QString &fieldName) const
{
    if (m_current)
        return m_source->value(fieldName);
    const auto found = m_values.constFind(fieldName.toUpper());
    if (found != m_values.constEnd())
        return found.value();
    // A name not stored as asked is translated by the source: "T_DCMATCHNO" becomes "T_DCMATCHN",
    // which is then found. A default-made record has no source and gives an empty text.
    return m_source ? m_values.value(m_source->fieldKey(fieldName).toUpper()) : QString();
}
