#pragma once
// What the four guard tour listings share: a station label ("Station #1" to
// "Station #32") or shift label ("Shift #1" to "Shift #50") prints as the
// translated "Station" or "Shift" followed by the rest of its caption from the
// blank on; the other fixed labels print translated.

#include <QString>

#include <functional>

class ListingReport;
class ReportBand;
class ReportDataSource;
class ReportDBText;
class ReportLabel;

QString StationLabelText(const QString &caption);

namespace GuardTourListing {
// Millimetres.
constexpr double kLine = 5;

// A fixed label printed translated (a station label by StationLabelText).
ReportLabel *addLabel(ReportBand *band, const QString &caption, double left, double width, double top);
ReportDBText *addField(ReportBand *band, const QString &field, double left, double width, double top);

// rows of columns numbered cells from top on band, each "<word> #n" (n from
// 1, row by row) in labelWidth at the left of its cellWidth and what cell
// adds beside it (given n and the cell's left and top); returns the top under
// the last row.
double addNumberedCells(ReportBand *band, double top, int rows, int columns, double cellWidth, double labelWidth,
    const QString &word, const std::function<void(int n, double left, double top)> &cell);
// The detail band ends under top, the column titles print translated and the
// listing prints rows.
void finishListing(ListingReport &report, double top, ReportDataSource *rows);
} // namespace GuardTourListing
