/*
 * Lays out one record per time set: two columns on top, then four zone blocks of eight stations,
 * each block a heading line, a line of start times and a line of end times. The loop moves the
 * height down block by block, and the final height goes to finishListing with the data source.
 */
#include "guardtour/TR_GTTimerForm.h"

#include "guardtour/GuardTourListing.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

using namespace GuardTourListing;

TR_GTTimerForm::TR_GTTimerForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Time Set Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_GTTimerForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 22);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));

    // "0800" prints as "08:00".
    const auto hourMinute = [](ReportTextItem *, QString &value) { value = value.left(2) + u':' + value.mid(2, 2); };
    constexpr double kZoneLeft = 6;
    constexpr double kZoneWidth = 22;
    constexpr double kRowTitle = 14;
    constexpr double kStation = 26;
    ReportBand *band = detailBand();
    double top = kLine + 1;
    for (int zone = 1; zone <= 4; ++zone) {
        addLabel(band, QStringLiteral("Zone #%1").arg(zone), kZoneLeft, kZoneWidth, top);
        addLabel(band, QStringLiteral("From"), kZoneLeft + kZoneWidth, kRowTitle, top + kLine);
        addLabel(band, QStringLiteral("To"), kZoneLeft + kZoneWidth, kRowTitle, top + 2 * kLine);
        for (int column = 0; column < 8; ++column) {
            // Stations are numbered straight through the zones: zone 2, column 0 gives 1 * 8 + 0 +
            // 1 = 9, and zone 4, column 7 gives 32. The number also picks the fields, so 9 reads
            // T_START09 and T_END09.
            const int n = (zone - 1) * 8 + column + 1;
            const double left = kZoneLeft + kZoneWidth + kRowTitle + column * kStation;
            addLabel(band, QStringLiteral("Station #%1").arg(n), left, kStation, top);
            addField(band, QString::asprintf("T_START%02d", n), left, kStation, top + kLine)->setOnPrint(hourMinute);
            addField(band, QString::asprintf("T_END%02d", n), left, kStation, top + 2 * kLine)->setOnPrint(hourMinute);
        }
        // Three printed lines and a gap of 1 before the next zone.
        top += 3 * kLine + 1;
    }
    finishListing(*this, top, &m_rows);
}
