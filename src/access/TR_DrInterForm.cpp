/*
 * Lists one interlock group per line, with four fixed columns followed by a number and name pair
 * for each of five door slots. A loop derives the field names and the group heading's position
 * from the slot number, so the fixed columns and the loop must change together.
 */
#include "access/TR_DrInterForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"

TR_DrInterForm::TR_DrInterForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Door Interlocking Group Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_DrInterForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 14);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Bus No"), QStringLiteral("T_BUSNO"), 11, Qt::AlignHCenter);
    addColumn(QStringLiteral("Unit No"), QStringLiteral("T_ADDR"), 11, Qt::AlignHCenter);
    for (int n = 1; n <= 5; ++n) {
        addColumn(QStringLiteral("No."), QStringLiteral("T_DOOR%1NO").arg(n), 8, Qt::AlignHCenter);
        addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_DOOR%1").arg(n), 22);
        // Four columns stand before the slots and each slot takes two: slot 1 starts at column 4,
        // slot 5 at column 12.
        ReportLabel *group = addColumnGroup(QStringLiteral("Door # %1").arg(n), 2 + 2 * n, 2);
        // Only "Door #" is translated; the slot number follows it.
        group->setOnPrint([n](ReportTextItem *, QString &value) {
            // The slot number is captured by value because the handler runs at printing, when the
            // loop variable is gone.
            value = ReportServices::current().translate(QStringLiteral("Door #")) + QStringLiteral(" ")
                + QString::number(n);
        });
    }
    auto *rule = new ReportShape(detailBand(), QStringLiteral("GroupRule"));
    // Lies on the last 0.5 of the band's height, so it closes the group without making the band
    // taller.
    rule->setGeometry(0, detailBand()->height() - 0.5, report()->printableRect().width(), 0.5);
    QuickReport1()->setDataSet(&m_rows);
}
