#include "report/ReportDataSource.h"

ReportRecord::ReportRecord(const ReportDataSource &source)
{
    const QStringList names = source.fieldNames();
    m_values.reserve(names.size());
    for (const QString &name : names)
        m_values.insert(name.toUpper(), source.value(name));
}
