#include "logs/TR_DisForm.h"

#include "logs/TR_logForm.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

TR_DisForm::TR_DisForm(const QList<CardDistribution::Row> &rows, QObject *owner)
    : ListingReport(QStringLiteral("Card User Distribution Report (In without Out)"), owner)
    , m_rows({ QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("CARDNO"), QStringLiteral("NAME"),
          QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("CONTNAME"), QStringLiteral("DRNAME") })
{
    setObjectName(QStringLiteral("R_DisForm"));
    for (const CardDistribution::Row &row : rows) {
        const TransLogRecord &r = row.record;
        m_rows.addRow(
            { TR_logForm::displayDate(r.DATE), r.TIME, r.CARDNO, r.NAME, r.DEPT, r.JOB, r.CONTNAME, r.DRNAME });
    }
    addColumn(QStringLiteral("Date"), QStringLiteral("DATE"), 22);
    addColumn(QStringLiteral("Time"), QStringLiteral("TIME"), 18);
    addColumn(QStringLiteral("Card No."), QStringLiteral("CARDNO"), 24);
    addColumn(QStringLiteral("Name"), QStringLiteral("NAME"));
    addColumn(QStringLiteral("Department"), QStringLiteral("DEPT"), 28);
    addColumn(QStringLiteral("Job Title"), QStringLiteral("JOB"), 28);
    addColumn(QStringLiteral("Controller"), QStringLiteral("CONTNAME"), 28);
    addColumn(QStringLiteral("Door"), QStringLiteral("DRNAME"), 28);
    auto *count = new ReportLabel(pageFooterBand(), QStringLiteral("lblDetailCount"),
        QStringLiteral("Detail Count") + QStringLiteral(" : ") + QString::number(rows.size()));
    count->setGeometry(10, 1, 80, 5);
    count->setOnPrint([n = rows.size()](ReportTextItem *, QString &value) {
        value = ReportServices::current().translate(QStringLiteral("Detail Count")) + QStringLiteral(" : ")
            + QString::number(n);
    });
    QuickReport1()->setDataSet(&m_rows);
}
