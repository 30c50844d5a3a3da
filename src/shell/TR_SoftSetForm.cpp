/*
 * Builds a report page from a constant table of groups and lines instead of placing each item by
 * hand. The constructor walks that table once, stacks headings, labels and values down the detail
 * band, and binds each value to a field of the settings table. Stored codes stay untouched in the
 * table: a print hook on each value turns them into readable text as the report prints. Headings
 * and line labels are translated by hooks in the same way, while the report title and the page
 * number text are translated during construction.
 */
#include "shell/TR_SoftSetForm.h"

#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"
#include "report/ReportSysData.h"

#include <span>

namespace {

// Millimetres.
constexpr double kHeaderHeight = 28;
constexpr double kRow = 6;
constexpr double kFooterHeight = 8;
constexpr double kHeadingWidth = 80;
constexpr double kLabelIndent = 8;
// Lies 5 mm to the right of the heading's 80 mm, so a value printed beside its heading does not
// run into it.
constexpr double kValueLeft = 85;
constexpr double kSideWidth = 50;
constexpr double kLogoWidth = 40;

// How a stored value prints.
enum class Shown { AsStored, DashWhenBlank, YesNo, Port, Beep, Date };

// One printed value: the field it comes from and the way its stored text is turned into print.
struct Line
{
    const char *label; // nullptr: the value goes beside the heading
    const char *field;
    Shown shown;
};

// The lines that stand under one heading. A group with a heading needs at least one line, because
// the constructor looks at the first to decide where the values go. The span refers to the
// constant arrays below and does not copy them.
struct Group
{
    const char *heading; // nullptr: the lines continue the group above
    std::span<const Line> lines;
};

constexpr Line kCompany[] = { { nullptr, "T_Comp", Shown::DashWhenBlank } };
constexpr Line kLogo[] = { { nullptr, "T_CompLogo", Shown::YesNo } };
constexpr Line kBeep[] = { { nullptr, "T_Beep", Shown::Beep } };
constexpr Line kFloorPlan[] = { { nullptr, "T_FlrPlan", Shown::YesNo } };
constexpr Line kBus0[]
    = { { "Serial Communication Port :", "T_Port", Shown::Port }, { "Baud Rate :", "T_Baud", Shown::AsStored } };
constexpr Line kBus1[]
    = { { "Serial Communication Port :", "T_Port1", Shown::Port }, { "Baud Rate :", "T_Baud1", Shown::AsStored } };
constexpr Line kRemote[] = { { "Remote Terminal Port :", "T_Modem", Shown::Port } };
constexpr Line kUserDefined[] = { { "User Defined #1 :", "T_UserDef1", Shown::DashWhenBlank },
    { "User Defined #2 :", "T_UserDef2", Shown::DashWhenBlank } };
// Stands in kGroups without a heading, so these two lines run on directly below the user defined
// fields, with no gap.
constexpr Line kPhoto[]
    = { { "Use Photo Image :", "T_Photo", Shown::YesNo }, { "Auto Show/Hide :", "T_APHDISP", Shown::YesNo } };
constexpr Line kExport[]
    = { { "Triggering Mode :", "T_ATrExFlag", Shown::YesNo }, { "Triggering Time :", "T_ATrExTime", Shown::AsStored },
          { "Last Transaction Date :", "T_ATrExDate", Shown::Date } };
constexpr Line kExpiry[]
    = { { "Triggering Mode :", "T_ACdExFlag", Shown::YesNo }, { "Triggering Time :", "T_ACdExTime", Shown::AsStored },
          { "Last Transaction Date :", "T_ACdExDate", Shown::Date } };
constexpr Line kImport[] = { { "Triggering Mode :", "T_ACdImFlag", Shown::YesNo },
    { "Triggering Time :", "T_ACdImTime", Shown::AsStored }, { "Last Transaction Date :", "T_ACdImDate", Shown::Date },
    { "Source File :", "T_ACdImPath", Shown::AsStored } };

// The order here is the order on the page. A new setting needs its line array above and an entry
// here; the layout and the band height follow from the table.
constexpr Group kGroups[] = {
    { "Company Name", kCompany },
    { "Use Own Company Logo", kLogo },
    { "PC Alarm Beeper Type", kBeep },
    { "Online Floor Plan", kFloorPlan },
    { "PCI No. 1 Setting", kBus0 },
    { "PCI No. 2 Setting", kBus1 },
    { "Remote Setting", kRemote },
    { "User Definable Field Setting", kUserDefined },
    { nullptr, kPhoto },
    { "Auto Transaction Exporting", kExport },
    { "Auto Card User Expiry Updating", kExpiry },
    { "Auto Card Data Importing", kImport },
};

QString translate(const QString &text)
{
    return ReportServices::current().translate(text);
}

// Works on a copy, so the base font is unchanged. Bold is set either way: a bold base comes back
// plain unless bold is asked for.
QFont sizedFont(const QFont &base, double points, bool bold = false)
{
    QFont f(base);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Turns the stored text of one field into the text to print. It is called from the print hook of
// each value.
QString shownValue(Shown shown, const QString &value)
{
    switch (shown) {
    case Shown::AsStored:
        return value;
    case Shown::DashWhenBlank:
        // Spaces alone count as blank, but a value that has text is printed with its own spaces
        // kept.
        return value.trimmed().isEmpty() ? QStringLiteral("-") : value;
    case Shown::YesNo:
        // Only an exact "Y" means yes; blank, "N" or a small "y" all print as No.
        return translate(value == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No"));
    case Shown::Port:
        // The first character decides: "3" prints as "3", while "0" or an empty text prints as Not
        // Installed. The test for empty must come first, since reading character 0 of an empty
        // string is not allowed.
        return !value.isEmpty() && value.at(0) >= u'1' && value.at(0) <= u'8'
            ? value
            : translate(QStringLiteral("Not Installed"));
    case Shown::Beep:
        if (value == u"0")
            return translate(QStringLiteral("Soft Beep"));
        if (value == u"1")
            return translate(QStringLiteral("Continuous Beep"));
        if (value == u"2")
            return translate(QStringLiteral("MIDI Beep"));
        // Any code other than 0, 1 and 2, a blank one included, prints as a dash.
        return QStringLiteral("-");
    case Shown::Date:
        // The stored order is year, month, day: "20240315" gives "15", "03" and "2024", printed as
        // 15/03/2024.
        return value.mid(6, 2) + u'/' + value.mid(4, 2) + u'/' + value.left(4);
    }
    return value;
}

// The field as the file spells it: dBase keeps ten characters of a name,
// so "T_ATREXFLAG" is stored, and printed from, as "T_ATREXFLA".
QString storedName(DbfTable &table, const char *field)
{
    // Asks the table for its own spelling of the name. With a closed table or an unknown field the
    // name goes back as it was given, so building the report does not fail here.
    const QString name = QLatin1String(field);
    return table.isOpen() && table.hasField(name) ? table.fieldByName(name).name() : name;
}

// Print hook: replaces the text about to be printed with its translation, so the items are built
// with their English texts.
void translateHeading(ReportTextItem *, QString &value)
{
    value = translate(value);
}

// "Baud Rate :" is looked up as "Baud Rate", so that it shares the
// translation of the form's label.
void translateLineLabel(ReportTextItem *, QString &value)
{
    static const QString colon = QStringLiteral(" :");
    // Takes the two characters of " :" off, translates the rest and puts them back. A label that
    // does not end in them is translated whole.
    value = value.endsWith(colon) ? translate(value.chopped(colon.size())) + colon : translate(value);
}

} // namespace

TR_SoftSetForm::TR_SoftSetForm(DbfTable &paramTable, QObject *owner)
    : ReportForm(owner)
    , m_rows(paramTable)
{
    setObjectName(QStringLiteral("R_SoftSetForm"));
    Report *r = report();
    r->setReportTitle(translate(QStringLiteral("System Setting Report")));
    // Set before any item is made, because the sizes and the bold font below are derived from the
    // report's font.
    r->setFont(sizedFont(r->font(), 9));
    r->setDataSet(&m_rows);
    const double width = r->printableRect().width();
    // What is left between two side areas of 50 mm: a printable width of 190 gives a middle of 90,
    // which keeps the titles centred on the page.
    const double middle = width - 2 * kSideWidth;

    ReportBand *header = r->addBand(ReportBand::PageHeader, kHeaderHeight, QStringLiteral("PageHeaderBand"));
    auto *logo = new ReportImage(header, QStringLiteral("LogoImage"));
    logo->setGeometry(0, 0, kLogoWidth, 20);
    auto *applTitle = new ReportLabel(header, QStringLiteral("ApplTitle"));
    applTitle->setGeometry(kSideWidth, 0, middle, 7);
    applTitle->setFont(sizedFont(r->font(), 12, true));
    applTitle->setAlignment(Qt::AlignCenter);
    auto *title = new ReportSysData(header, QStringLiteral("ReportTitle"), ReportSysData::ReportTitle);
    title->setGeometry(kSideWidth, 7.5, middle, 8);
    title->setFont(sizedFont(r->font(), 14, true));
    title->setAlignment(Qt::AlignCenter);
    auto *company = new ReportLabel(header, QStringLiteral("CompanyName"));
    company->setGeometry(kSideWidth, 16, middle, 6);
    company->setFont(sizedFont(r->font(), 10));
    company->setAlignment(Qt::AlignCenter);
    auto *printDate = new ReportSysData(header, QStringLiteral("PrintDate"), ReportSysData::DateTime);
    printDate->setGeometry(width - kSideWidth, 0, kSideWidth, 6);
    printDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *rule = new ReportShape(header, QStringLiteral("HeaderRule"));
    // Starts 2 mm above the bottom of the header and is 1 mm high, which leaves 1 mm free before
    // the first detail line.
    rule->setGeometry(0, kHeaderHeight - 2, width, 1);

    ReportBand *detail = r->addBand(ReportBand::Detail, kRow, QStringLiteral("DetailBand"));
    const QFont bold = sizedFont(r->font(), r->font().pointSizeF(), true);
    // The running position in millimetres. The first heading and its value stand at 0 and move it
    // to 6; the next group adds a gap of 2 and stands at 8. A heading with labelled lines takes a
    // row of its own: "PCI No. 1 Setting" stands at 32, its lines at 38 and 44.
    double top = 0;
    for (const Group &group : kGroups) {
        if (group.heading) {
            // The first group gets no gap above it.
            if (top > 0)
                top += kRow / 3;
            auto *heading = new ReportLabel(detail, QString(), QLatin1String(group.heading));
            heading->setGeometry(0, top, kHeadingWidth, kRow);
            heading->setFont(bold);
            heading->setOnPrint(translateHeading);
            // A lone value stands beside its heading; labelled lines go below it.
            if (group.lines.front().label)
                top += kRow;
        }
        for (const Line &line : group.lines) {
            if (line.label) {
                auto *label = new ReportLabel(detail, QString(), QLatin1String(line.label));
                // As wide as the space from the indent to the value column, 85 - 8 = 77 mm, so the
                // label ends where its value begins.
                label->setGeometry(kLabelIndent, top, kValueLeft - kLabelIndent, kRow);
                label->setOnPrint(translateLineLabel);
            }
            // Copied so that the hook can capture it by value; the hook runs at print time, long
            // after this loop has ended.
            const Shown shown = line.shown;
            auto *value = new ReportDBText(detail, QLatin1String(line.field), storedName(paramTable, line.field));
            value->setGeometry(kValueLeft, top, width - kValueLeft, kRow);
            value->setOnPrint([shown](ReportTextItem *, QString &text) { text = shownValue(shown, text); });
            // A value wider than the page's rest (a source file's path) wraps
            // at the size of its label, the lines below it lowered.
            value->setFitToBox(true, r->font().pointSizeF());
            top += kRow;
        }
    }
    // The band was made one row high; its real height is known only now that all lines are placed.
    detail->setHeight(top);

    ReportBand *footer = r->addBand(ReportBand::PageFooter, kFooterHeight, QStringLiteral("PageFooterBand"));
    auto *footerRule = new ReportShape(footer, QStringLiteral("FooterRule"));
    footerRule->setGeometry(0, 0, width, 1);
    auto *page = new ReportSysData(
        footer, QStringLiteral("PageNumber"), ReportSysData::PageNumber, translate(QStringLiteral("Page #")));
    page->setGeometry(width - 50, 1.5, 50, 6);
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
