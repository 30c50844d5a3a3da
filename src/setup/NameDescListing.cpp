/*
 * Gives the listing its tag name and description columns and feeds its report from the work query
 * through m_rows.
 */
#include "setup/NameDescListing.h"

#include "report/Report.h"

NameDescListing::NameDescListing(const QString &reportTitle, DbfQuery &qryWork, QObject *owner)
    : ListingReport(reportTitle, owner)
    , m_rows(qryWork)
{
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    QuickReport1()->setDataSet(&m_rows);
}
