/*
 * Builds a listing of one line per record of the caller's work table: each column names the field
 * it prints, and the date, paid and full day columns pass through a handler that replaces the
 * stored text as it prints. The report neither opens nor closes the table, so the caller has it
 * open for the whole run.
 */
#include "attendance/forms/TR_LeaveForm.h"

#include "attendance/forms/LeaveFormParts.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "store/Translate.h"

TR_LeaveForm::TR_LeaveForm(DbfTable &workTable, QObject *owner)
    : ListingReport(QStringLiteral("Leave Application Setting Report"), owner)
    , m_rows(workTable)
{
    setObjectName(QStringLiteral("R_LeaveForm"));
    addColumn(QStringLiteral("Name"), QStringLiteral("T_NAME"));
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 24);
    addColumn(QStringLiteral("Date"), QStringLiteral("T_DATE"), 22)->setOnPrint([](ReportTextItem *, QString &value) {
        value = LeaveForms::dayMonthYear(value);
    });
    addColumn(QStringLiteral("Department"), QStringLiteral("T_DEPT"), 28);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("T_JOB"), 28);
    addColumn(QStringLiteral("Leave Type"), QStringLiteral("T_TYPE"), 28);
    addColumn(QStringLiteral("Paid Leave"), QStringLiteral("T_PAID"), 20)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            // Only an exact "Y" prints as Yes; an empty field prints as No.
            value = Translate(value == QStringLiteral("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
    addColumn(QStringLiteral("Full/Half Day"), QStringLiteral("T_FULL"), 24)
        ->setOnPrint([](ReportTextItem *, QString &value) {
            value = Translate(value == QStringLiteral("Y") ? QStringLiteral("Full Day") : QStringLiteral("Half Day"));
        });
    QuickReport1()->setDataSet(&m_rows);
}
