/*
 * Lays out one record per schedule: two columns on top, then a grid of shift cells built by
 * addNumberedCells. Values come from the query wrapped in m_rows, and print handlers reword the
 * day type and the first slot as each record prints. The grid returns the height it reached, which
 * finishListing needs together with the data source, so it comes last.
 */
#include "guardtour/TR_GTScheduleForm.h"

#include "guardtour/GuardTourListing.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

#include <array>

using namespace GuardTourListing;

namespace {

// "0" to "7" as "0 (Holiday)" to "7 (Saturday)"; any other value as stored.
QString dayTypeText(const QString &stored)
{
    static const std::array<const char *, 8> days
        = { "Holiday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    const QString trimmed = stored.trimmed();
    // Only a single digit from 0 to 7 passes, which keeps the array index in range: " 3 " gives "3
    // (Tuesday)", while "12" or a blank is returned untouched.
    if (trimmed.size() != 1 || trimmed.at(0) < u'0' || trimmed.at(0) > u'7')
        return stored;
    const QString day = ReportServices::current().translate(QLatin1String(days[size_t(trimmed.at(0).digitValue())]));
    return trimmed + QStringLiteral(" (") + day + u')';
}

} // namespace

TR_GTScheduleForm::TR_GTScheduleForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Schedule Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_GTScheduleForm"));
    addColumn(QStringLiteral("GT Schedule Set"), QStringLiteral("T_NAME"), 40)
        ->setOnPrint([](ReportTextItem *, QString &value) { value = dayTypeText(value); });
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));

    constexpr double kSlotWidth = 25;
    constexpr double kLabel = 16;
    // Five rows of ten give T_SHIFT01 to T_SHIFT50. Each cell is 25 wide with a label of 16, so
    // the field gets the remaining 9.
    const double top = addNumberedCells(detailBand(), kLine + 1, 5, 10, kSlotWidth, kLabel, QStringLiteral("Shift"),
        [band = detailBand()](int n, double left, double top) {
            ReportDBText *slot
                = addField(band, QString::asprintf("T_SHIFT%02d", n), left + kLabel, kSlotWidth - kLabel, top);
            if (n == 1)
                slot->setOnPrint([](ReportTextItem *, QString &value) {
                    if (value.trimmed().isEmpty())
                        value = ReportServices::current().translate(QStringLiteral("-N/A-"));
                });
        });
    finishListing(*this, top, &m_rows);
}
