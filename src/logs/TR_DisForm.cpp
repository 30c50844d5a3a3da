/*
 * Sets up a listing over an open work table. The constructor first runs through the table to count
 * its rows, then adds the columns and the footer label, and last connects m_rows as the data set,
 * from which the rows are read when the report prints.
 */
#include "logs/TR_DisForm.h"

#include "dbase/DbfTable.h"
#include "logs/TR_logForm.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

TR_DisForm::TR_DisForm(DbfTable &listing, QObject *owner)
    : ListingReport(QStringLiteral("Card User Distribution Report (In without Out)"), owner)
    , m_rows(listing)
{
    setObjectName(QStringLiteral("R_DisForm"));
    // Counted here, so rows added to the table later would not show in the footer.
    int rows = 0;
    for (listing.first(); !listing.eof(); listing.next())
        ++rows;
    addColumn(QStringLiteral("Date"), QStringLiteral("DATE"), 22)->setOnPrint([](ReportTextItem *, QString &value) {
        // A stored "2024/03/07" prints as "07/03/2024".
        value = TR_logForm::displayDate(value);
    });
    addColumn(QStringLiteral("Time"), QStringLiteral("TIME"), 18);
    addColumn(QStringLiteral("Card No."), QStringLiteral("CARDNO"), 24);
    addColumn(QStringLiteral("Name"), QStringLiteral("NAME"));
    addColumn(QStringLiteral("Department"), QStringLiteral("DEPT"), 28);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("JOB"), 28);
    addColumn(QStringLiteral("Controller"), QStringLiteral("CONTNAME"), 28);
    addColumn(QStringLiteral("Door"), QStringLiteral("DRNAME"), 28);
    auto *count = new ReportLabel(pageFooterBand(), QStringLiteral("lblDetailCount"),
        QStringLiteral("Detail Count") + QStringLiteral(" : ") + QString::number(rows));
    count->setGeometry(10, 1, 80, 5);
    // The label's text is made anew at printing, to be in the language then in force; the count is
    // captured by value because the local variable is gone by then.
    count->setOnPrint([rows](ReportTextItem *, QString &value) {
        value = ReportServices::current().translate(QStringLiteral("Detail Count")) + QStringLiteral(" : ")
            + QString::number(rows);
    });
    QuickReport1()->setDataSet(&m_rows);
}
