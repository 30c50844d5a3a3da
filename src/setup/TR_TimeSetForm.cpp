/*
 * Lays out a listing with one row per time set, entirely in the constructor: two plain columns,
 * then three pairs of interval bounds built in a loop. The stored digits and the group titles are
 * rewritten only at print time, by hooks on the columns and labels.
 */
#include "setup/TR_TimeSetForm.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

TR_TimeSetForm::TR_TimeSetForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Time Set Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_TimeSetForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 22);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    // "0830" prints as "08:30".
    const auto hourMinute = [](ReportTextItem *, QString &value) { value = value.left(2) + u':' + value.mid(2, 2); };
    for (int n = 1; n <= 3; ++n) {
        for (const char *kind : { "T_START", "T_END" })
            addColumn(QLatin1String(kind) == QLatin1String("T_START") ? QStringLiteral("From") : QStringLiteral("To"),
                QString::asprintf("%s%02d", kind, n), 20, Qt::AlignHCenter)
                ->setOnPrint(hourMinute);
        // Columns 0 and 1 are the tag name and description, so the pair of interval n starts at
        // column 2 * n: 2, 4 and 6.
        ReportLabel *group = addColumnGroup(QStringLiteral("Interval Set #%1").arg(n), 2 * n, 2);
        // Only "Interval Set" is translated; "#n" follows it without a blank.
        group->setOnPrint([](ReportTextItem *, QString &value) {
            value = ReportServices::current().translate(QStringLiteral("Interval Set")) + value.right(2);
        });
    }
    QuickReport1()->setDataSet(&m_rows);
}
