/*
 * Builds a listing of five plain columns, one line per shift record of the query behind m_rows.
 * Nothing is drawn below the columns, so the data source is handed straight to the report.
 */
#include "guardtour/TR_GTShiftForm.h"

#include "guardtour/GuardTourPlan.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

TR_GTShiftForm::TR_GTShiftForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Shift Set Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_GTShiftForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 22);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("GT Time Set"), QStringLiteral("T_TSNO"), 26);
    addColumn(QStringLiteral("GT Route Set"), QStringLiteral("T_RTNO"), 26);
    // The stored mode is trimmed before ShiftModeText looks it up, so padding does not matter, and
    // the resulting wording is then translated.
    addColumn(QStringLiteral("Mode"), QStringLiteral("T_MODE"), 30)->setOnPrint([](ReportTextItem *, QString &value) {
        value = ReportServices::current().translate(ShiftModeText(value.trimmed()));
    });
    QuickReport1()->setDataSet(&m_rows);
}
