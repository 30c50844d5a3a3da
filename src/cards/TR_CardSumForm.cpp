/*
 * Lays out the card user summary listing: the constructor adds the columns from left to right,
 * puts headings over two pairs of them and hands the report its rows, read from the caller's
 * query.
 */
#include "cards/TR_CardSumForm.h"

#include "cards/CardReportPrint.h"
#include "report/Report.h"
#include "report/ReportDBText.h"

TR_CardSumForm::TR_CardSumForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Card User Summary Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_CardSumForm"));
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 22);
    addColumn(QStringLiteral("Staff No"), QStringLiteral("T_STAFFC"), 24);
    addColumn(QStringLiteral("Staff Name"), QStringLiteral("T_STAFFN"));
    PrintDayMonthYear(addColumn(QStringLiteral("From"), QStringLiteral("T_SDATE"), 20));
    PrintDayMonthYear(addColumn(QStringLiteral("To"), QStringLiteral("T_EDATE"), 20));
    // The numbers are the first column, counted from 0, and how many it spans: 3 and 2 cover From
    // and To. A column added further left shifts them.
    addColumnGroup(QStringLiteral("Validation Date"), 3, 2);
    addColumn(QStringLiteral("Department"), QStringLiteral("T_DEPART"), 24);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("T_TITLE"), 24);
    addColumn(QStringLiteral("Door"), QStringLiteral("T_ACCESS"), 11);
    addColumn(QStringLiteral("Floor"), QStringLiteral("T_FLRACC"), 11);
    // Door and Floor are columns 7 and 8.
    addColumnGroup(QStringLiteral("Accessibility"), 7, 2);
    addColumn(QStringLiteral("Shift"), QStringLiteral("T_SHIFT"), 22);
    PrintYesNo(addColumn(QStringLiteral("O.Time"), QStringLiteral("T_OT"), 13));
    PrintYesNo(addColumn(QStringLiteral("FP Master"), QStringLiteral("T_FPMAST"), 17));
    QuickReport1()->setDataSet(&m_rows);
}
