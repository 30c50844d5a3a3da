/*
 * Lays out four listing columns over the query handed in and gives both date columns a print
 * handler that reorders the date text.
 */
#include "access/TR_AccLevelForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"

TR_AccLevelForm::TR_AccLevelForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Door Accessibility Summary Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_AccLevelForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 25);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    PrintDayMonthYear(addColumn(QStringLiteral("Start Date"), QStringLiteral("T_SDATE"), 30));
    PrintDayMonthYear(addColumn(QStringLiteral("End Date"), QStringLiteral("T_EDATE"), 30));
    QuickReport1()->setDataSet(&m_rows);
}

void TR_AccLevelForm::PrintDayMonthYear(ReportDBText *field)
{
    field->setOnPrint([](ReportTextItem *, QString &value) {
        // Cuts by position: "2024/03/09" gives "09", "03" and "2024", joined as "09/03/2024".
        value = value.mid(8, 2) + u'/' + value.mid(5, 2) + u'/' + value.left(4);
    });
}
