/*
 * Builds a listing of leave types from a query the caller has prepared: the columns name its
 * fields, and the data set is attached last.
 */
#include "attendance/forms/TR_LeaveTypeForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "store/Translate.h"

TR_LeaveTypeForm::TR_LeaveTypeForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Leave Type Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_LeaveTypeForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Annual Leave Mode"), QStringLiteral("T_LTYPE"), 40)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            // Only an exact "Y" counts as Yes; an empty field prints as No.
            value = Translate(value == QStringLiteral("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
    QuickReport1()->setDataSet(&m_rows);
}
