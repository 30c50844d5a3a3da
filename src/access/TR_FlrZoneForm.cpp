/*
 * Builds a listing of fourteen columns, tag name, description and six From/To pairs, over the rows
 * of the query given to the constructor.
 */
#include "access/TR_FlrZoneForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

TR_FlrZoneForm::TR_FlrZoneForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Floor Zone Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_FlrZoneForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 18);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    for (int n = 1; n <= 6; ++n) {
        addColumn(QStringLiteral("From"), QString::asprintf("T_START%02d", n), 13, Qt::AlignHCenter);
        addColumn(QStringLiteral("To"), QString::asprintf("T_END%02d", n), 13, Qt::AlignHCenter);
        // Two columns stand before the ranges, so counted from zero the pair of set n starts at 2
        // * n: column 2 for the first set, column 12 for the sixth.
        ReportLabel *group = addColumnGroup(QStringLiteral("Range Set #%1").arg(n), 2 * n, 2);
        // Only "Range Set" is translated; " #n" follows it.
        group->setOnPrint([n](ReportTextItem *, QString &value) {
            value = ReportServices::current().translate(QStringLiteral("Range Set")) + QStringLiteral(" #")
                + QString::number(n);
        });
    }
    QuickReport1()->setDataSet(&m_rows);
}
