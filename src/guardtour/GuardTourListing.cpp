#include "guardtour/GuardTourListing.h"

#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

QString StationLabelText(const QString &caption)
{
    for (const QString word : { QStringLiteral("Station"), QStringLiteral("Shift") })
        if (caption.startsWith(word + QStringLiteral(" #")))
            return ReportServices::current().translate(word) + caption.mid(word.size());
    return ReportServices::current().translate(caption);
}

namespace GuardTourListing {

ReportLabel *addLabel(ReportBand *band, const QString &caption, double left, double width, double top)
{
    auto *label = new ReportLabel(band, QString(), caption);
    label->setGeometry(left, top, width, kLine);
    label->setOnPrint([](ReportTextItem *, QString &value) { value = StationLabelText(value); });
    return label;
}

ReportDBText *addField(ReportBand *band, const QString &field, double left, double width, double top)
{
    auto *text = new ReportDBText(band, field, field);
    text->setGeometry(left, top, width, kLine);
    return text;
}

} // namespace GuardTourListing
