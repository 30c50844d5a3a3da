#include "access/TR_DoorIndForm.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"

#include <QList>

#include <algorithm>

namespace {

// Millimetres.
constexpr double kRow = 5.5;
constexpr int kSlots = 4;
constexpr double kGap = 2; // after a label, so that its value reads apart from it
constexpr double kValueGap = 1; // after a value
constexpr double kRoom = 0.5; // beyond a label's text, for rounding
constexpr double kLeastValue = 10; // what a label leaves its value at least
constexpr double kSmallestPoints = 6;
// Points: the block is set a little smaller than the listing's rows, so
// that the longest labels and decoded values stay inside their places.
constexpr double kBlockFont = 8;

enum class Shown { AsStored, OnOff, YesNo, Emergency };

struct Pair
{
    QString label;
    QString field;
    Shown shown = Shown::AsStored;
    // Slots of the line the pair takes: a long value or a long label takes more.
    int span = 1;
};

// A line of pairs, or a heading of its own when it has none.
struct Line
{
    QString heading;
    QList<Pair> pairs;
};

QString translate(const QString &text)
{
    return ReportServices::current().translate(text);
}

// "Tag Name :" is looked up as "Tag Name", so that it shares the door form's translation.
void labelText(ReportTextItem *, QString &value)
{
    static const QString colon = QStringLiteral(" :");
    value = value.endsWith(colon) ? translate(value.chopped(colon.size())) + colon : translate(value);
}

void onOff(ReportTextItem *, QString &value)
{
    value = translate(value == u"Y" ? QStringLiteral("On") : QStringLiteral("Off"));
}

void yesNo(ReportTextItem *, QString &value)
{
    value = translate(value == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void emergency(ReportTextItem *, QString &value)
{
    value = translate(TR_DoorIndForm::EmergencyModeText(value));
}

QList<Line> doorLines()
{
    const auto on = Shown::OnOff;
    QList<Line> lines {
        { {}, { { "Tag Name", "T_NAME" }, { "Description", "T_DESC", Shown::AsStored, 3 } } },
        { {},
            { { "Controller", "T_CTRLTAG" }, { "Bus No", "T_BUSNO" }, { "Unit No", "T_ADDR" },
                { "Door No", "T_DOORNO" } } },
        { {},
            { { "Lock Release Time", "T_LOCK" }, { "Door Open Time", "T_OPEN" }, { "Auto-Lock Release TZ", "T_ALRTZ" },
                { "Exit Button TZ", "T_EBTZ" } } },
        { {},
            { { "Security Mode", "T_SEC", on }, { "Fire Alarm Mode", "T_FIREALM", on },
                { "Dual-Card Access", "T_DCAM", on }, { "Attendance Recording", "T_TIMEATT", Shown::YesNo } } },
        { {}, { { "Emergency Mode", "T_EMER", Shown::Emergency }, { "Emergency PIN", "T_EPIN" } } },
        { QStringLiteral("Anti-Passback Setting"), {} },
        { {}, { { "Entry Location Code", "T_INZONE" }, { "Exit Location Code", "T_OUTZONE" } } },
        { QStringLiteral("PIN Mode Setting"), {} },
        { {},
            { { "Use Common PIN", "T_COMM", Shown::YesNo }, { "PIN Mode", "T_PINM", on },
                { "Card + PIN Mode", "T_CPM", on }, { "Card + PIN Time Zone", "T_CPINTZ" } } },
        { QStringLiteral("Interlocking Setting"), {} },
        { {}, { { "Interlocking Mode", "T_ILGM", on }, { "Interlocking Group", "T_INTER" } } },
        { QStringLiteral("Local PIN Setting"), {} },
    };
    for (int n = 1; n <= 10; n += 2) {
        Line line;
        for (int pin = n; pin <= n + 1; ++pin)
            line.pairs << Pair { QStringLiteral("Local PIN #%1").arg(pin), QStringLiteral("T_PIN%1").arg(pin) }
                       << Pair { QStringLiteral("Local PIN #%1 Time Zone").arg(pin),
                              QStringLiteral("T_PIN%1TZ").arg(pin) };
        lines << line;
    }
    lines << Line { QStringLiteral("Counter Setting"), {} }
          << Line { {},
                 { { "Counter Mode", "T_COUNTM", on }, { "Counter Time Zone", "T_COUNTTZ" },
                     { "Counter Limit", "T_MAXCOUNT" } } }
          << Line { QStringLiteral("Alarm Setting"), {} }
          << Line { {},
                 { { "Alarm Mode", "T_ALM", on }, { "Alarm PIN Error Limit", "T_APEL" },
                     { "Output Time Zone", "T_ALOTZ" } } }
          << Line { {},
                 { { "Alarm PIN #1", "T_APIN1" }, { "Alarm PIN #1 Time Zone", "T_APIN1TZ" },
                     { "Alarm PIN #2", "T_APIN2" }, { "Alarm PIN #2 Time Zone", "T_APIN2TZ" } } }
          << Line { {},
                 { { "Arming Time Zone", "T_ARMTZ" }, { "Armed Delay (secs.)", "T_ARMD" },
                     { "Disarmed Delay (secs.)", "T_DARMD" } } }
          << Line { QStringLiteral("Finger Print Setting"), {} }
          << Line { {},
                 { { "FP Card Time Zone", "T_CARDTZ" }, { "FID+Finger Print TZ", "T_PINFPTZ" },
                     { "Card+Finger Print TZ", "T_CARDFPTZ" } } }
          << Line { {},
                 { { "Card+PIN+Finger Print TZ", "T_CARDPINFPTZ" },
                     { "FID+Finger TZ (Dual-Access Mode)", "T_DUALPINFPTZ", Shown::AsStored, 2 } } };
    return lines;
}

} // namespace

QString TR_DoorIndForm::EmergencyModeText(const QString &stored)
{
    const QChar first = stored.isEmpty() ? QChar() : stored.at(0);
    switch (first.unicode()) {
    case '0':
        return QStringLiteral("Lock Release");
    case '1':
        return QStringLiteral("Facility Code");
    case '2':
        return QStringLiteral("E-PIN");
    case '3':
        return QStringLiteral("E-Key");
    default:
        return QStringLiteral("N/A");
    }
}

TR_DoorIndForm::TR_DoorIndForm(DbfQuery &qryWork, QObject *owner)
    : ListingReport(QStringLiteral("Door Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_DoorIndForm"));
    setRowNumbers(false);
    columnHeaderBand()->setEnabled(false);

    ReportBand *band = detailBand();
    const double width = QuickReport1()->printableRect().width();
    const double slot = width / kSlots;
    QFont font = QuickReport1()->font();
    font.setPointSizeF(kBlockFont);
    QFont bold = font;
    bold.setBold(true);
    const QList<Line> lines = doorLines();
    const auto captionOf = [](const Pair &pair) {
        QString caption = pair.label + QStringLiteral(" :");
        labelText(nullptr, caption);
        return caption;
    };
    // The labels of a slot are as wide as the widest of them that takes one
    // slot, so that they stand in columns and leave their values the rest.
    double slotLabels[kSlots] = {};
    for (const Line &line : lines) {
        int at = 0;
        for (const Pair &pair : line.pairs) {
            if (pair.span == 1 && at < kSlots)
                slotLabels[at] = std::max(slotLabels[at], ReportTextItem::textWidth(font, captionOf(pair)));
            at += pair.span;
        }
    }
    double top = 1;
    for (const Line &line : lines) {
        if (line.pairs.isEmpty()) {
            auto *heading = new ReportLabel(band, QString(), line.heading);
            heading->setGeometry(0, top, width, kRow);
            heading->setFont(bold);
            heading->setOnPrint(labelText);
            m_labels << heading;
        }
        double x = 0;
        int at = 0;
        for (const Pair &pair : line.pairs) {
            // A label wider than the others of its slot takes what its value
            // can spare; a gap keeps each text off the next.
            const double span = slot * pair.span;
            const double labelRoom = std::clamp(
                std::max(ReportTextItem::textWidth(font, captionOf(pair)), slotLabels[std::min(at, kSlots - 1)]) + kGap
                    + kRoom,
                0.0, span - kLeastValue);
            auto *label = new ReportLabel(band, QString(), pair.label + QStringLiteral(" :"));
            label->setGeometry(x, top, labelRoom - kGap, kRow);
            label->setFont(font);
            label->setOnPrint(labelText);
            label->setFitToBox(true, kSmallestPoints);
            m_labels << label;
            auto *value = new ReportDBText(band, pair.field, pair.field);
            value->setGeometry(x + labelRoom, top, span - labelRoom - kValueGap, kRow);
            value->setFont(font);
            value->setFitToBox(true, kSmallestPoints);
            m_values << value;
            switch (pair.shown) {
            case Shown::OnOff:
                value->setOnPrint(onOff);
                break;
            case Shown::YesNo:
                value->setOnPrint(yesNo);
                break;
            case Shown::Emergency:
                value->setOnPrint(emergency);
                break;
            case Shown::AsStored:
                break;
            }
            x += slot * pair.span;
            at += pair.span;
        }
        top += kRow;
    }
    auto *rule = new ReportShape(band, QStringLiteral("DoorRule"));
    rule->setGeometry(0, top + 1, width, 1);
    band->setHeight(top + 3);
    // The values of the block print the doors of a run at one size, and the
    // labels and headings beside them at that size when it is smaller than
    // theirs.
    connect(QuickReport1(), &Report::preparing, this, [this] {
        QuickReport1()->fitToTheRun(m_values, true);
        const double points = m_values.isEmpty() ? kBlockFont : std::min(kBlockFont, m_values.first()->runPoints());
        for (ReportTextItem *label : std::as_const(m_labels)) {
            QFont font = label->font();
            font.setPointSizeF(points);
            label->setFont(font);
        }
    });
    QuickReport1()->setDataSet(&m_rows);
}
