/*
 * Lists the route sets of a query, with the controller columns first and the stations in a block
 * of numbered cells under each row. Blank values are replaced while printing, through callbacks on
 * the fields, so the query's data stays as it is. The block reports where it ends, and
 * finishListing takes that height together with the row source.
 */
#include "guardtour/TR_GTRouteForm.h"

#include "guardtour/GuardTourListing.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

using namespace GuardTourListing;

TR_GTRouteForm::TR_GTRouteForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Route Set Setting"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_GTRouteForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 22);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    const auto dashWhenBlank = [](ReportTextItem *, QString &value) {
        if (value.trimmed().isEmpty())
            value = ReportServices::current().translate(QStringLiteral("-"));
    };
    addColumn(QStringLiteral("Controller"), QStringLiteral("T_CTLTAG"), 40)->setOnPrint(dashWhenBlank);
    addColumn(QStringLiteral("Bus No"), QStringLiteral("T_BUSNO"), 16)->setOnPrint(dashWhenBlank);
    addColumn(QStringLiteral("Unit No"), QStringLiteral("T_UNITNO"), 16)->setOnPrint(dashWhenBlank);

    // A cell is 62 wide: 20 for the label, 8 for the door number and the remaining 34 for the
    // name. The 8 and 4 passed below multiply to 32, the kMaxStations of a route.
    constexpr double kStationWidth = 62;
    constexpr double kLabel = 20;
    constexpr double kNumber = 8;
    const double top = addNumberedCells(detailBand(), kLine + 1, 8, 4, kStationWidth, kLabel, QStringLiteral("Station"),
        [band = detailBand()](int n, double left, double top) {
            // The cell number picks the field pair with two digits: cell 7 reads T_DRNO07 and
            // T_DRNAME07.
            addField(band, QString::asprintf("T_DRNO%02d", n), left + kLabel, kNumber, top)
                ->setOnPrint([](ReportTextItem *, QString &value) { value = value.trimmed() + u':'; });
            addField(band, QString::asprintf("T_DRNAME%02d", n), left + kLabel + kNumber,
                kStationWidth - kLabel - kNumber, top)
                ->setOnPrint([](ReportTextItem *, QString &value) {
                    if (value.trimmed().isEmpty())
                        value = ReportServices::current().translate(QStringLiteral("-N/A-"));
                });
        });
    finishListing(*this, top, &m_rows);
}
