#include "report/ReportDataSource.h"

ReportRecord::ReportRecord(const ReportDataSource &source)
    : m_source(&source)
{
    const QStringList names = source.fieldNames();
    m_values.reserve(names.size());
    for (const QString &name : names)
        m_values.insert(name.toUpper(), source.value(name));
}

QString ReportRecord::value(const QString &fieldName) const
{
    const auto found = m_values.constFind(fieldName.toUpper());
    if (found != m_values.constEnd())
        return found.value();
    return m_source ? m_values.value(m_source->fieldKey(fieldName).toUpper()) : QString();
}
