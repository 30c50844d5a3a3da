/*
 * Assembles the summary listing from the shared column set, translates the titles, adds the legend
 * and reads its rows from the table the caller passes in.
 */
#include "guardtour/TR_GTSumForm.h"

#include "guardtour/GuardTourLogListing.h"
#include "report/Report.h"

using namespace GuardTourLogListing;

TR_GTSumForm::TR_GTSumForm(DbfTable &summary, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Transaction Summary Report"), owner)
    , m_rows(summary)
{
    setObjectName(QStringLiteral("R_GTSumForm"));
    setRowNumbers(false);
    addColumns(*this, SummaryColumns());
    translateTitles(*this);
    addLegend(*this);
    QuickReport1()->setDataSet(&m_rows);
}
