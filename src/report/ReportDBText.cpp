/*
 * Asks the report for its field each time text() is called, storing no value; without a report the
 * text is empty.
 */
#include "report/ReportDBText.h"

#include "report/Report.h"

ReportDBText::ReportDBText(ReportBand *band, const QString &name, const QString &dataField)
    : ReportTextItem(band, name)
    , m_dataField(dataField)
{ }

QString ReportDBText::text() const
{
    return report() ? report()->fieldValue(m_dataField) : QString();
}
