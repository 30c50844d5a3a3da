/*
 * Lays out a two-column listing, map ID and description, printed from the rows of a work query
 * that the caller has filled.
 */
#include "shell/TR_FlrPlanForm.h"

#include "report/Report.h"

TR_FlrPlanForm::TR_FlrPlanForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Floor Plan Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_FlrPlanForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("MAPID"), 40);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    QuickReport1()->setDataSet(&m_rows);
}
