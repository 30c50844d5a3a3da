/*
 * Prints one block per card user: a line of columns, then five sections of labels and values
 * spread over four page columns. The constructor creates the section items with only a top and a
 * height and records them in m_headings and m_lines. layoutSections() derives their left edges and
 * widths from those lists and the current fonts, so it has to run after the lists are filled and
 * again after each change of size. When a run is being prepared, fitSections() lowers the size
 * step by step until the values fit.
 */
#include "cards/TR_CardDetailForm.h"

#include "cards/CardReportPrint.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"

namespace {

// Millimetres.
constexpr double kFirstLine = 6.5;
constexpr double kRow = 4.5;
constexpr double kFirstSection = 12; // under the first line's "No."
constexpr double kIndent = 2; // of the labels under their heading
constexpr double kGap = 1; // after a label and after a value
constexpr double kRoom = 0.5; // beyond the widest label, for rounding
constexpr double kLeastValue = 12; // what a label leaves its value at least

enum class Print { AsIs, YesNo, Date, Mode, TemplateId, Money };

struct Value
{
    const char *label; // nullptr: a user-defined label
    const char *field;
    Print print = Print::AsIs;
};

// firstRow lets two sections share a page column: "Finger Print Setting" fills rows 0 to 2 of
// column 3, and "Last Retrieved Detail" has its heading at row 4, leaving row 3 blank.
struct Section
{
    const char *heading;
    int column;
    int firstRow;
    QList<Value> values;
};

void printAs(ReportDBText *field, Print print)
{
    switch (print) {
    case Print::YesNo:
        PrintYesNo(field);
        break;
    case Print::Date:
        PrintDayMonthYear(field);
        break;
    case Print::TemplateId:
        PrintTemplateId(field);
        break;
    case Print::Mode:
        // Only "0" prints as "Card Only"; any other value, an empty one included, prints as "Card
        // + Finger Print".
        field->setOnPrint([](ReportTextItem *, QString &value) {
            value = ReportServices::current().translate(
                value.trimmed() == u"0" ? QStringLiteral("Card Only") : QStringLiteral("Card + Finger Print"));
        });
        break;
    case Print::Money:
        // "12.5" prints as "12.50"; a text that is no number, such as an empty one, is left as it
        // is.
        field->setOnPrint([](ReportTextItem *, QString &value) {
            bool number = false;
            const double amount = value.trimmed().toDouble(&number);
            if (number)
                value = QString::number(amount, 'f', 2);
        });
        break;
    case Print::AsIs:
        break;
    }
}

} // namespace

TR_CardDetailForm::TR_CardDetailForm(DbfQuery &qryWork, const TUserDefRec &userDef, QObject *owner)
    : ListingReport(QStringLiteral("Card User Setting Report"), owner)
    , m_rows(qryWork)
{
    setObjectName(QStringLiteral("R_CardDetailForm"));
    addColumn(QStringLiteral("Card No"), QStringLiteral("T_CARDNO"), 22);
    addColumn(QStringLiteral("Staff No"), QStringLiteral("T_STAFFC"), 26);
    addColumn(QStringLiteral("Staff Name"), QStringLiteral("T_STAFFN"));
    PrintDayMonthYear(addColumn(QStringLiteral("From"), QStringLiteral("T_SDATE"), 20));
    PrintDayMonthYear(addColumn(QStringLiteral("To"), QStringLiteral("T_EDATE"), 20));
    // A group is given by its first column's index and a count, in the order of the addColumn
    // calls: 3, 2 covers From and To. A column inserted earlier shifts the indexes of the groups
    // after it.
    addColumnGroup(QStringLiteral("Validation Date"), 3, 2);
    PrintYesNo(addColumn(QStringLiteral("Enabled"), QStringLiteral("T_ACTIVE"), 15));
    PrintYesNo(addColumn(QStringLiteral("SMS"), QStringLiteral("T_SMSMODE"), 12));
    addColumnGroup(QStringLiteral("Card Status"), 5, 2);
    addColumn(QStringLiteral("Match No."), QStringLiteral("T_DCMATCHNO"), 18);
    addColumnGroup(QStringLiteral("Dual-Card"), 7, 1);
    PrintYesNo(addColumn(QStringLiteral("Mode"), QStringLiteral("T_GTMODE"), 13));
    addColumn(QStringLiteral("Shift No"), QStringLiteral("T_GTSHIFTNO"), 16);
    addColumnGroup(QStringLiteral("Guard Tour"), 8, 2);

    // The two entries without a label must stay in this order: the loop below tells them apart by
    // counting, the first taking Caption1 and Flag1, the second Caption2 and Flag2.
    const QList<Section> sections = {
        { "Detail", 0, 0,
            { { "Door Accessibility", "T_ACCESS" }, { "Floor Accessibility", "T_FLRACC" },
                { "Card User Mode", "T_CARDTYPE", Print::Mode }, { "Department", "T_DEPART" },
                { "Job Title", "T_TITLE" }, { nullptr, "T_USER1" }, { "Working Shift", "T_SHIFT" },
                { "Allow Over Time", "T_OT", Print::YesNo }, { nullptr, "T_USER2" } } },
        { "Leave Application", 1, 0,
            { { "Leave Entitlement", "T_LEAVE" }, { "Leave B/F", "T_LFOR" }, { "Leave Balance", "T_LBAL" },
                { "Total Medical Expenses", "T_LEXP", Print::Money } } },
        { "Personal Information", 2, 0,
            { { "Vehicle No", "T_VEH" }, { "Identification No", "T_STAFFIC" },
                { "Date of Birth", "T_STAFFDOB", Print::Date }, { "Age", "T_STAFFAGE" },
                { "Address", "T_STAFFADD" } } },
        { "Finger Print Setting", 3, 0,
            { { "Master Mode", "T_FPMAST", Print::YesNo }, { "Dual-Mode User Type", "T_DUALFPMAST" } } },
        { "Last Retrieved Detail", 3, 4,
            { { "FP User ID", "T_FPUID" }, { "FP Template ID", "T_FPTID", Print::TemplateId } } },
    };

    ReportBand *band = detailBand();
    QFont bold = QuickReport1()->font();
    bold.setBold(true);
    int userDefined = 0;
    int rows = 0;
    for (const Section &section : sections) {
        double top = kFirstLine + section.firstRow * kRow;
        auto *heading = new ReportLabel(band, QString(), QLatin1String(section.heading));
        heading->setFont(bold);
        // Left and width stay 0 until layoutSections() sets them; only the top and height given
        // here last.
        heading->setGeometry(0, top, 0, kRow);
        heading->setFitToBox(true, MinFitPoints);
        // The page column serves as the stack, so a Department that wraps pushes Job Title down
        // but nothing in columns 1 to 3.
        heading->setStack(section.column);
        PrintColonLabel(heading);
        m_headings.append({ heading, section.column });
        int row = section.firstRow + 1;
        for (const Value &value : section.values) {
            top = kFirstLine + row * kRow;
            auto *label = new ReportLabel(band, QStringLiteral("lbl") + QLatin1String(value.field) + u'D');
            label->setGeometry(0, top, 0, kRow);
            label->setFitToBox(true, MinFitPoints);
            label->setStack(section.column);
            if (value.label) {
                label->setCaption(QLatin1String(value.label) + QStringLiteral(" :"));
                PrintColonLabel(label);
            } else {
                // The system setting's own text, printed as it stands.
                const bool shown = ++userDefined == 1 ? userDef.Flag1 : userDef.Flag2;
                label->setCaption((userDefined == 1 ? userDef.Caption1 : userDef.Caption2) + QStringLiteral(" :"));
                // Only the label is hidden; layoutSections() then leaves it out when it looks for
                // the widest label of the column.
                label->setVisible(shown);
                (userDefined == 1 ? m_lblUser1 : m_lblUser2) = label;
            }
            auto *field
                = new ReportDBText(band, QLatin1String(value.field) + QStringLiteral("D"), QLatin1String(value.field));
            field->setGeometry(0, top, 0, kRow);
            field->setFitToBox(true, MinFitPoints);
            field->setStack(section.column);
            printAs(field, value.print);
            m_lines.append({ label, field, section.column });
            ++row;
        }
        rows = std::max(rows, row);
    }
    // rows comes from the section that reaches lowest: "Detail", with its heading and nine values,
    // gives 10, so the band is 6.5 + 45 + 3 = 54.5 mm high.
    band->setHeight(kFirstLine + rows * kRow + 3);
    layoutSections();
    // Fitting waits for the run, because it depends on the values and the label texts that the run
    // prints.
    connect(QuickReport1(), &Report::preparing, this, &TR_CardDetailForm::fitSections);
    QuickReport1()->setDataSet(&m_rows);
}

// Changes the point size alone, so headings stay bold. Places are not touched, though label widths
// depend on the font; callers follow it with layoutSections().
void TR_CardDetailForm::setSectionPoints(double points)
{
    for (const Heading &heading : std::as_const(m_headings)) {
        QFont font = heading.label->font();
        font.setPointSizeF(points);
        heading.label->setFont(font);
    }
    for (const Line &line : std::as_const(m_lines))
        for (ReportTextItem *item :
            { static_cast<ReportTextItem *>(line.label), static_cast<ReportTextItem *>(line.field) }) {
            QFont font = item->font();
            font.setPointSizeF(points);
            item->setFont(font);
        }
}

void TR_CardDetailForm::fitSections()
{
    // The sections print at one size, headings, labels and values alike:
    // the largest at which the longest word of every value of the run fits
    // beside the widest label of its column as this run prints them.
    QList<ReportTextItem *> values;
    for (const Line &line : std::as_const(m_lines))
        values << line.field;
    const double body = QuickReport1()->font().pointSizeF();
    // Starts from the report's own size, so a size lowered for an earlier run is not carried over.
    // The loop has no condition and ends by one of the two breaks; from 9 points it would try 9,
    // 8.5, 8 and so on.
    for (double points = body;; points -= 0.5) {
        setSectionPoints(points);
        layoutSections();
        // Has to follow the layout, since the values are fitted to the widths just set.
        QuickReport1()->fitToTheRun(values, true);
        const double fitted = values.first()->runPoints();
        // Done when the values fit at the size the labels have; the 0.01 absorbs rounding. If they
        // came out smaller, the labels are reduced as well instead of settling for that size:
        // narrower labels leave the values more room, so a size between the two may do.
        if (fitted >= points - 0.01)
            break;
        if (points - 0.5 < MinFitPoints) {
            // A word too wide at every size: the labels no larger than the values.
            setSectionPoints(fitted);
            // The smaller labels change the widths once more, so places and fit are worked out a
            // last time.
            layoutSections();
            QuickReport1()->fitToTheRun(values, true);
            break;
        }
    }
}

// Works in two passes: first the widest visible label of each page column, then the places of all
// items. Tops and heights are kept. kColumns must stay above the highest column number used in the
// sections, as that number indexes the array.
void TR_CardDetailForm::layoutSections()
{
    constexpr int kColumns = 4;
    // With 272 mm to print on, a column gets (272 - 12) / 4 = 65 mm, and column 2 starts at 12 +
    // 130 = 142 mm.
    const double width = (QuickReport1()->printableRect().width() - kFirstSection) / kColumns;
    double labels[kColumns] = {};
    for (const Line &line : std::as_const(m_lines))
        if (line.label->isVisible())
            labels[line.column] = std::max(
                labels[line.column], ReportTextItem::textWidth(line.label->font(), line.label->printedText()) + kRoom);
    for (const Heading &heading : std::as_const(m_headings)) {
        QRectF at = heading.label->geometry();
        at.setLeft(kFirstSection + heading.column * width);
        at.setWidth(width - kGap);
        heading.label->setGeometry(at);
    }
    for (const Line &line : std::as_const(m_lines)) {
        const double left = kFirstSection + line.column * width + kIndent;
        // The cap protects the value: in a 65 mm column a label gets at most 65 - 2 - 2 - 12 = 49
        // mm, which leaves the value 12. A longer label has to shrink or wrap in its box.
        const double label = std::min(labels[line.column], width - kIndent - 2 * kGap - kLeastValue);
        QRectF at = line.label->geometry();
        line.label->setGeometry(left, at.top(), label, at.height());
        at = line.field->geometry();
        line.field->setGeometry(left + label + kGap, at.top(), width - kIndent - label - 2 * kGap, at.height());
    }
}
