/*
 * Sets up a two-column listing, tag name and description, whose rows come from the query given to
 * the constructor through the form's own data source.
 */
#include "access/TR_FlrAccLevelForm.h"

#include "report/Report.h"

TR_FlrAccLevelForm::TR_FlrAccLevelForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Floor Accessibility Summary Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_FlrAccLevelForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 30);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    QuickReport1()->setDataSet(&m_rows);
}
