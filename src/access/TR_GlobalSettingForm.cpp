/*
 * Lays out a settings page in two ways: four flag and code columns through the listing base, and
 * the rest as labels and fields placed by hand in the detail band. A running top position, moved
 * down by whole rows, places the hand-made lines, so their order in the constructor is their order
 * on paper. Captions are stored untranslated and pass through print handlers, which translate them
 * when the report prints.
 */
#include "access/TR_GlobalSettingForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

namespace {

// Millimetres.
constexpr double kRow = 5.5;
constexpr double kColumn = 55;
constexpr double kIndent = 8;
constexpr double kNumberWidth = 12;
constexpr double kPinWidth = 25;
constexpr double kZoneWidth = 30;
// The PIN block to the left ends at 8 + 12 + 25 + 30 = 75 mm and its heading at 80 mm, so the user
// block at 130 mm overlaps neither.
constexpr double kUserLeft = 130;
constexpr double kUserWidth = 45;

QString translate(const QString &text)
{
    return ReportServices::current().translate(text);
}

// Exactly "Y" prints as On; any other value, an empty field included, prints as Off.
void onOff(ReportTextItem *, QString &value)
{
    value = translate(value == u"Y" ? QStringLiteral("On") : QStringLiteral("Off"));
}

void translateHeading(ReportTextItem *, QString &value)
{
    value = translate(value);
}

// "Guard Tour Mode :" is looked up as "Guard Tour Mode", so that it shares
// the translation of the form's label.
void translateLineLabel(ReportTextItem *, QString &value)
{
    static const QString colon = QStringLiteral(" :");
    value = value.endsWith(colon) ? translate(value.chopped(colon.size())) + colon : translate(value);
}

// The caption stays as given in the label, and the handler translates it at print time.
ReportLabel *heading(ReportBand *band, const QString &caption, double left, double top, double width)
{
    auto *label = new ReportLabel(band, QString(), caption);
    label->setGeometry(left, top, width, kRow);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setOnPrint(translateHeading);
    return label;
}

// Returns the item so that the caller can attach a print handler, as the guard tour mode does with
// onOff.
ReportDBText *value(ReportBand *band, const QString &field, double left, double top, double width)
{
    auto *text = new ReportDBText(band, field, field);
    text->setGeometry(left, top, width, kRow);
    return text;
}

} // namespace

TR_GlobalSettingForm::TR_GlobalSettingForm(DbfTable &paramTable, QObject *owner)
    : ListingReport(QStringLiteral("Global Door Setting Report"), owner)
    , m_rows(paramTable)
{
    setObjectName(QStringLiteral("R_GlobalSettingForm"));
    setRowNumbers(false);
    addColumn(QStringLiteral("Detect Card Locked-Out"), QStringLiteral("T_LO"), kColumn)->setOnPrint(onOff);
    addColumn(QStringLiteral("Detect Anti-Passback"), QStringLiteral("T_ANTIPB"), kColumn)->setOnPrint(onOff);
    addColumn(QStringLiteral("Detect Expired Card (Date)"), QStringLiteral("T_CHKEXPR"), kColumn)->setOnPrint(onOff);
    addColumn(QStringLiteral("Facility Code"), QStringLiteral("T_FACCODE"), kColumn);
    report()->setDataSet(&m_rows);

    ReportBand *detail = detailBand();
    // Starts two rows down, at 11 mm, to leave the top of the band to the column fields.
    double top = 2 * kRow;
    heading(detail, QStringLiteral("Guard Tour Setting"), 0, top, 80);
    top += kRow;
    auto *mode = new ReportLabel(detail, QString(), QStringLiteral("Guard Tour Mode :"));
    mode->setGeometry(kIndent, top, 60, kRow);
    mode->setOnPrint(translateLineLabel);
    value(detail, QStringLiteral("T_GTMODE"), 70, top, 30)->setOnPrint(onOff);
    top += kRow;
    auto *zone = new ReportLabel(detail, QString(), QStringLiteral("Guard Tour Time Zone :"));
    zone->setGeometry(kIndent, top, 60, kRow);
    zone->setOnPrint(translateLineLabel);
    value(detail, QStringLiteral("T_GTTZ"), 70, top, 30);

    top += 2 * kRow;
    heading(detail, QStringLiteral("Auto-PIN Group Set"), 0, top, 80);
    heading(detail, QStringLiteral("Finger Print Speed User Set"), kUserLeft, top, 80);
    top += kRow;
    heading(detail, QStringLiteral("PIN"), kIndent + kNumberWidth, top, kPinWidth);
    heading(detail, QStringLiteral("Time Zone"), kIndent + kNumberWidth + kPinWidth, top, kZoneWidth);
    top += kRow;
    for (int n = 1; n <= 10; ++n) {
        auto *number = new ReportLabel(detail, QString(), QStringLiteral("%1.").arg(n));
        number->setGeometry(kIndent, top, kNumberWidth, kRow);
        // The number is not zero padded: the names run from T_PIN1 and T_PIN1TZ to T_PIN10 and
        // T_PIN10TZ.
        value(detail, QStringLiteral("T_PIN%1").arg(n), kIndent + kNumberWidth, top, kPinWidth);
        value(detail, QStringLiteral("T_PIN%1TZ").arg(n), kIndent + kNumberWidth + kPinWidth, top, kZoneWidth);
        auto *userNumber = new ReportLabel(detail, QString(), QStringLiteral("%1.").arg(n));
        userNumber->setGeometry(kUserLeft, top, kNumberWidth, kRow);
        value(detail, QStringLiteral("T_FPUSER%1").arg(n), kUserLeft + kNumberWidth, top, kUserWidth);
        top += kRow;
    }
    // The band must reach past the last line: the ten rows start at 44 mm and end at 99 mm, and
    // one spare row makes the height 104.5 mm.
    detail->setHeight(top + kRow);
}
