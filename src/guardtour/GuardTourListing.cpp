/*
 * Builds the parts that guard tour listings have in common: labels, data fields, grids of numbered
 * cells and the final set-up of the report. Captions are stored untranslated and translated by
 * print handlers, so the language in force at printing counts.
 */
#include "guardtour/GuardTourListing.h"

#include "report/ListingReport.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

QString StationLabelText(const QString &caption)
{
    // The " #" is part of the test, so "Station #12" becomes the translated "Station" plus " #12",
    // while a caption such as "Station Name" is translated whole.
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

double addNumberedCells(ReportBand *band, double top, int rows, int columns, double cellWidth, double labelWidth,
    const QString &word, const std::function<void(int n, double left, double top)> &cell)
{
    constexpr double kLeft = 6;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // In a grid of 4 columns, row 1 and column 2 give n = 1 * 4 + 2 + 1 = 7. A word other
            // than "Station" or "Shift" would be looked up together with its number, see
            // StationLabelText.
            const int n = row * columns + column + 1;
            const double left = kLeft + column * cellWidth;
            addLabel(band, word + QStringLiteral(" #%1").arg(n), left, labelWidth, top);
            cell(n, left, top);
        }
        top += kLine;
    }
    return top;
}

void finishListing(ListingReport &report, double top, ReportDataSource *rows)
{
    report.detailBand()->setHeight(top + 1);
    // Reaches just the columns that exist by now, so add them before this call.
    for (int c = 0; c < report.columnCount(); ++c)
        report.columnTitle(c)->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value); });
    report.QuickReport1()->setDataSet(rows);
}

} // namespace GuardTourListing
