#pragma once
// What the four guard tour listings share: a station label ("Station #1" to
// "Station #32") or shift label ("Shift #1" to "Shift #50") prints as the
// translated "Station" or "Shift" followed by the rest of its caption from the
// blank on; the other fixed labels print translated.

#include <QString>

class ReportBand;
class ReportDBText;
class ReportLabel;

QString StationLabelText(const QString &caption);

namespace GuardTourListing {
// Millimetres.
constexpr double kLine = 5;

// A fixed label printed translated (a station label by StationLabelText).
ReportLabel *addLabel(ReportBand *band, const QString &caption, double left, double width, double top);
ReportDBText *addField(ReportBand *band, const QString &field, double left, double width, double top);
} // namespace GuardTourListing
