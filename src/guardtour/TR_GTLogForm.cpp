/*
 * Builds a listing from the checkpoint columns the analysis report also prints, adds the group
 * headings, and takes its rows from the log table handed in.
 */
#include "guardtour/TR_GTLogForm.h"

#include "guardtour/GuardTourLogListing.h"
#include "report/Report.h"

using namespace GuardTourLogListing;

TR_GTLogForm::TR_GTLogForm(DbfTable &log, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Transaction Log Report"), owner)
    , m_rows(log)
{
    setObjectName(QStringLiteral("R_GTLogForm"));
    setRowNumbers(false);
    addColumns(*this, CheckpointColumns());
    addLogGroups(*this, 0);
    translateTitles(*this);
    QuickReport1()->setDataSet(&m_rows);
}
