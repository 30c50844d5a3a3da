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

    constexpr double kLeft = 6;
    constexpr double kSlotWidth = 25;
    constexpr double kLabel = 16;
    ReportBand *band = detailBand();
    double top = kLine + 1;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 10; ++column) {
            const int n = row * 10 + column + 1;
            const double left = kLeft + column * kSlotWidth;
            addLabel(band, QStringLiteral("Shift #%1").arg(n), left, kLabel, top);
            ReportDBText *slot
                = addField(band, QString::asprintf("T_SHIFT%02d", n), left + kLabel, kSlotWidth - kLabel, top);
            if (n == 1)
                slot->setOnPrint([](ReportTextItem *, QString &value) {
                    if (value.trimmed().isEmpty())
                        value = ReportServices::current().translate(QStringLiteral("-N/A-"));
                });
        }
        top += kLine;
    }
    band->setHeight(top + 1);
    for (int c = 0; c < columnCount(); ++c)
        columnTitle(c)->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value); });
    QuickReport1()->setDataSet(&m_rows);
}
