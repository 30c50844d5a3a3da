/*
 * Adds the date and description columns to the listing and feeds its report from the work query
 * through m_rows.
 */
#include "setup/HolidayListing.h"

#include "report/Report.h"

HolidayListing::HolidayListing(const QString &reportTitle, DbfQuery &qryWork, QObject *owner)
    : ListingReport(reportTitle, owner)
    , m_rows(qryWork)
{
    addColumn(QStringLiteral("Date (MM/DD)"), QStringLiteral("T_DATE"), 40);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    QuickReport1()->setDataSet(&m_rows);
}
