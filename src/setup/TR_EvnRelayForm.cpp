/*
 * Prints each event relay setting as a row of columns followed by a grid of code slots, two to a
 * line. The constructor measures the labels and the code in the report's font, places four items
 * for each slot in the detail band, and gives the description whatever width is left. Numbers,
 * brackets and dashes for empty slots are added by print callbacks, so the items themselves hold
 * only a word or a field. The rows come from the query passed in, through m_rows.
 */
#include "setup/TR_EvnRelayForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportPrintable.h"
#include "report/ReportServices.h"

namespace {

// Millimetres.
constexpr double kLine = 4.5;
// Top of the first line of slots within the band, below the row of columns.
constexpr double kFirstLine = 6;
constexpr double kGap = 1.5;
constexpr int kPairsPerLine = 2;
// The query must supply T_TRCODE1 to T_TRCODE20 and T_TRDESC1 to T_TRDESC20 to match this count.
constexpr int kSlots = 20;

// "Code #7": only the word is the operator's language.
QString numbered(const QString &word, int n)
{
    return ReportServices::current().translate(word) + QStringLiteral(" #") + QString::number(n);
}

// The width the labels of a word take at most: its widest number.
double labelWidth(const QFont &font, const QString &word, int widest)
{
    // Measured in bold because numberedLabel prints in bold; the plain font could give too small a
    // width.
    QFont bold = font;
    bold.setBold(true);
    return ReportTextItem::textWidth(bold, numbered(word, widest)) + kGap;
}

ReportLabel *numberedLabel(ReportBand *band, const QString &word, int n, double left, double top, double width)
{
    auto *label = new ReportLabel(band, QString(), word);
    label->setGeometry(left, top, width, kLine);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // n is captured by value, since the callback runs at print time, long after this call has
    // returned.
    label->setOnPrint([n](ReportTextItem *, QString &value) { value = numbered(value, n); });
    return label;
}

} // namespace

TR_EvnRelayForm::TR_EvnRelayForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Event Relay Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_EvnRelayForm"));
    setRowNumbers(false);
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 30);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    addColumn(QStringLiteral("Duration"), QStringLiteral("T_DURA"), 25);

    ReportBand *band = detailBand();
    // A code's text as long as its field holds needs what the page's width gives a pair.
    const double pairWidth = (QuickReport1()->printableRect().width() - kGap) / kPairsPerLine;
    const double codeLabel = labelWidth(QuickReport1()->font(), QStringLiteral("Code"), kSlots);
    // A code is two characters in brackets.
    const double codeWidth = ReportTextItem::textWidth(QuickReport1()->font(), QStringLiteral("[MM]")) + kGap;
    const double textLabel = labelWidth(QuickReport1()->font(), QStringLiteral("Description"), kSlots);
    // Rounds up: (20 + 2 - 1) / 2 = 10 lines. With an odd number of slots the last one would still
    // get its line.
    const int lines = (kSlots + kPairsPerLine - 1) / kPairsPerLine;
    for (int n = 1; n <= kSlots; ++n) {
        // Slots run across, then down. Slot 7 has (7 - 1) / 2 = 3 lines above it, so its top is 6
        // + 3 * 4.5 = 19.5, and 6 % 2 = 0 puts it in the left pair.
        const double top = kFirstLine + ((n - 1) / kPairsPerLine) * kLine;
        const double left = ((n - 1) % kPairsPerLine) * pairWidth + kGap;
        numberedLabel(band, QStringLiteral("Code"), n, left, top, codeLabel);
        auto *code = new ReportDBText(band, QStringLiteral("T_TRCODE%1").arg(n), QStringLiteral("T_TRCODE%1").arg(n));
        code->setGeometry(left + codeLabel, top, codeWidth, kLine);
        code->setOnPrint([](ReportTextItem *, QString &value) {
            const QString c = value.trimmed();
            // A blank code and "00" both count as an empty slot.
            value = c.isEmpty() || c == QLatin1String("00") ? QStringLiteral("[-]") : u'[' + c + u']';
        });
        numberedLabel(band, QStringLiteral("Description"), n, left + codeLabel + codeWidth, top, textLabel);
        auto *text = new ReportDBText(band, QStringLiteral("T_TRDESC%1").arg(n), QStringLiteral("T_TRDESC%1").arg(n));
        // Takes the rest of the pair's width, less half a gap so that the text stops short of the
        // next pair.
        text->setGeometry(left + codeLabel + codeWidth + textLabel, top,
            pairWidth - codeLabel - codeWidth - textLabel - kGap / 2, kLine);
        text->setOnPrint([](ReportTextItem *, QString &value) {
            // The text is looked up as a whole for translation; a blank one is replaced by a dash
            // without a lookup.
            const QString t = value.trimmed();
            value = t.isEmpty() ? QStringLiteral("-") : ReportServices::current().translate(t);
        });
    }
    // 6 + 10 * 4.5 + 2 = 53, which covers the last line of slots and a margin.
    band->setHeight(kFirstLine + lines * kLine + 2);
    QuickReport1()->setDataSet(&m_rows);
}
