/*
 * Lays out the daily attendance reports over one work table, which the constructor opens read only
 * and hands to the report as its data set. The kind picks a build function, which adds the bands,
 * places the columns and hangs print handlers on their fields; the staff code flag chooses between
 * a one-line row and a taller one with further lines. The handlers run later, as rows print, and
 * several read the current row's STATUS, a string of flags counted from 1, to choose a colour.
 * Colour mode therefore has to be set before printing, not before building.
 */
#include "attendance/forms/DailyLayouts.h"

#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportShape.h"
#include "store/TPortalisDB.h"
#include "store/TableDataSource.h"
#include "store/TableStructures.h"
#include "store/Translate.h"

using DailyReport::Kind;

namespace {

// Reads one flag, with positions counted from 1, so position must not be 0. A position past the
// end reads as '0': for "0100", position 2 gives '1' and position 9 gives '0', which lets a short
// or empty STATUS pass as having no flags set. Leading spaces are trimmed before counting.
QChar at(const QString &status, int position)
{
    const QString s = status.trimmed();
    return position <= s.size() ? s.at(position - 1) : QLatin1Char('0');
}

// True when at least one of the listed flags is exactly '1'; any other character counts as not
// set. With "0100", { 2, 3 } is true and { 3, 5 } is false.
bool one(const QString &status, std::initializer_list<int> positions)
{
    for (int p : positions)
        if (at(status, p) == QLatin1Char('1'))
            return true;
    return false;
}

} // namespace

// The order matters here: the table is opened before its index is chosen, and the source is built
// on the open table before the report receives it. The bands come last, by kind, on top of the
// title band and footer that the base class has already made.
DailyLayout::DailyLayout(const QString &title, Kind kind, bool staffCode, QObject *parent)
    : AttendanceLayout(title, parent)
    , m_kind(kind)
    , m_rows(std::make_unique<DbfTable>())
{
    TPortalisDB &db = PortalisDB();
    // Without a definition for the table, it is opened with an empty list of indexes.
    const TableDef *def = FindTableDef(QStringLiteral("Kx7DTRPT"));
    m_rows->open(
        db.SysDataPath(), QStringLiteral("Kx7DTRPT.DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    m_rows->setIndex(QStringLiteral("I_INDEX"));
    m_source = std::make_unique<TableDataSource>(*m_rows);
    report()->setDataSet(m_source.get());
    // The two listing kinds get both settings from this one flag: true turns "last page only" off
    // and "print if empty" on, false does the reverse.
    const bool listing = kind == Kind::Detail || kind == Kind::Analysis;
    // The detail listings print their footer on every page and a report
    // without rows; the others follow the attendance conventions.
    pageFooter()->setLastPageOnly(!listing);
    report()->setPrintIfEmpty(listing);
    switch (kind) {
    case Kind::Detail:
    case Kind::Analysis:
        buildDetail(staffCode, kind == Kind::Analysis);
        break;
    case Kind::MealBreak:
        buildMealBreak(staffCode);
        break;
    case Kind::Special:
        buildSpecial(staffCode);
        break;
    }
}

// The body runs before the members are destroyed, so the table is closed while it and the source
// built on it still exist.
DailyLayout::~DailyLayout()
{
    m_rows->close();
}

// Flag 9 overrules the red flags. For example, "010000000" has flag 2 alone and gives red, while
// "010000001" also has flag 9, fails the first test and gives blue. With none of the tested flags
// set the text is black.
QColor DailyLayout::DetailStatusColour(const QString &status)
{
    if (one(status, { 2, 3, 5, 6 }) && at(status, 9) == QLatin1Char('0'))
        return Qt::red;
    if (one(status, { 7, 8, 9 }))
        return Qt::blue;
    return Qt::black;
}

// Blue is tested first here, so flag 7 or 9 wins over a red flag: "000000100001" has flags 7 and
// 12 set and gives blue, where flag 12 alone gives red.
QColor DailyLayout::MealBreakColour(const QString &status)
{
    if (one(status, { 7, 9 }))
        return Qt::blue;
    if ((at(status, 12) == QLatin1Char('1') || at(status, 13) == QLatin1Char('2')) && at(status, 9) == QLatin1Char('0'))
        return Qt::red;
    return Qt::black;
}

// Red is tested first, as in DetailStatusColour, but flag 8 has no say: a row with only that flag
// stays black here and turns blue there. Flags 2 and 7 together give red, flags 2 and 9 together
// give blue.
QColor DailyLayout::SpecialTimeColour(const QString &status)
{
    if (one(status, { 2, 3, 5, 6 }) && at(status, 9) == QLatin1Char('0'))
        return Qt::red;
    if (!one(status, { 7, 9 }))
        return Qt::black;
    return Qt::blue;
}

// Prints the translated status and colours it from the row's STATUS. The kinds differ on a blank
// value: the detail report prints "-", still coloured by STATUS, while the analysis leaves the
// space empty and black.
void DailyLayout::statusText(ReportDBText *item, bool analysis)
{
    item->setOnPrint([this, analysis](ReportTextItem *sender, QString &value) {
        // One item prints row after row, so the colour is reset first; otherwise a red row would
        // leave its colour on the next row that sets none.
        sender->setFontColor(Qt::black);
        const bool blank = value.trimmed().isEmpty();
        if (blank && !analysis)
            value = Translate(QStringLiteral("-"));
        else if (!blank)
            value = Translate(value);
        if (colourMode() && !(analysis && blank))
            sender->setFontColor(DetailStatusColour(report()->fieldValue(QStringLiteral("STATUS"))));
    });
}

// Adds the captioned staff line under the main row, at height y. The staff code layouts leave
// these fields out of their columns, so this is where they print.
void DailyLayout::secondLine(ReportBand *band, double y)
{
    const Column line[] = { { "Staff Code :", "STAFFNO", 0, 18 }, { "Department :", "DEPT", 45, 18 },
        { "Job Title :", "JOB", 95, 16 }, { "Shift :", "SHIFT", 143, 12 } };
    for (size_t i = 0; i < std::size(line); ++i) {
        const Column &c = line[i];
        // The caption takes c.w and the value takes what is left up to the next caption: for
        // "Staff Code :" the value starts at 18 and is 45 - 0 - 18 = 27 wide. The last one, "Shift
        // :", has no neighbour and gets a fixed 30, from 155 to 185.
        label(band, QLatin1String(c.heading), c.x, y, c.w);
        // A value ends where the next caption begins.
        const double end = i + 1 < std::size(line) ? line[i + 1].x : c.x + c.w + 30;
        ReportDBText *value = field(band, QLatin1String(c.field), c.x + c.w, y, end - c.x - c.w);
        if (m_kind == Kind::Detail
            && (QLatin1String(c.field) == QLatin1String("DEPT") || QLatin1String(c.field) == QLatin1String("JOB")))
            trimmedTranslated(value);
    }
}

// Builds four layouts from two flags: staffCode chooses the columns and the height of a row,
// analysis chooses the title label, the last two columns and how texts are translated.
void DailyLayout::buildDetail(bool staffCode, bool analysis)
{
    Report *r = report();
    // Only one of the two labels is made, so m_analysis is assigned here for an analysis alone and
    // m_dateFr for the plain detail alone. Code that fills them has to go by the kind.
    if (analysis) {
        m_analysis = new ReportLabel(titleBand(), QStringLiteral("Analysis"), QStringLiteral("By "));
        m_analysis->setGeometry(30, 18, 120, 5);
    } else {
        m_dateFr = new ReportLabel(titleBand(), QStringLiteral("DateFr"));
        m_dateFr->setGeometry(30, 18, 120, 5);
    }
    ReportBand *header = r->addBand(ReportBand::ColumnHeader, 9, QStringLiteral("ColumnHeaderBand1"));
    // The taller band holds the row at the top, the staff line from 5 to 9 and the rule at 9.5; a
    // change to one of these heights has to fit the others.
    ReportBand *detail = r->addBand(ReportBand::Detail, staffCode ? 10 : 4, QStringLiteral("DetailBand1"));
    const char *extra = staffCode ? "Duration" : "Dura.";
    QList<Column> columns;
    if (staffCode) {
        columns = { { "Date In", "DATEIN", 0, 16 }, { "Date Out", "DATEOUT", 16, 16 }, { "Card No", "CARDNO", 32, 18 },
            { "Name", "NAME", 50, 50 }, { "Rec.", "TIMEIN", 100, 9, "In" }, { nullptr, "TIMEOUT", 109, 9, "Out" },
            { "Auth.", "ATIMEIN", 118, 9, "In" }, { nullptr, "ATIMEOUT", 127, 9, "Out" },
            { "Work", "WORKEDH", 136, 10, "Hour" }, { "OT", "OTH", 146, 10 } };
        // Either pair fills the same span, 156 to 259: 12 + 91 for the analysis, 50 + 53 for the
        // detail. The layout without staff code does likewise from 186. Keep the sums equal when
        // changing a width.
        if (analysis)
            columns += { { extra, "TATIME", 156, 12 }, { "Status", "STATSTR", 168, 91 } };
        else
            columns += { { "Status", "STATSTR", 156, 50 }, { "Leave Status", "LEAVESTR", 206, 53 } };
    } else {
        columns = { { "Date In", "DATEIN", 0, 16 }, { "Date Out", "DATEOUT", 16, 16 }, { "Card No", "CARDNO", 32, 18 },
            { "Name", "NAME", 50, 30 }, { analysis ? "Department" : "Dept.", "DEPT", 80, 18 },
            { "Job Title", "JOB", 98, 18 }, { "Shift", "SHIFT", 116, 14 }, { "Rec.", "TIMEIN", 130, 9, "In" },
            { nullptr, "TIMEOUT", 139, 9, "Out" }, { "Auth.", "ATIMEIN", 148, 9, "In" },
            { nullptr, "ATIMEOUT", 157, 9, "Out" }, { "Work", "WORKEDH", 166, 10, "Hour" }, { "OT", "OTH", 176, 10 } };
        if (analysis)
            columns += { { extra, "TATIME", 186, 12 }, { "Status", "STATSTR", 198, 61 } };
        else
            columns += { { "Status", "STATSTR", 186, 40 }, { "Leave Status", "LEAVESTR", 226, 33 } };
    }
    // The row of columns shares its width by what the run prints; the
    // second line of the staff code layout keeps its places.
    const QList<PlacedColumn> placed = tableRow(header, detail, columns);
    // The placed items are matched to the columns by index, so both lists must keep the same order
    // and length. The handlers are chosen by field name, which lets columns be moved without
    // touching this loop.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        ReportDBText *item = placed.at(i).field;
        // This column exists only in the analysis, so m_misc is assigned only there. It keeps the
        // heading, not the value, so that its caption can be reached after the build.
        if (QLatin1String(c.field) == QLatin1String("TATIME"))
            m_misc = placed.at(i).heading;
        const QString name = QLatin1String(c.field);
        if (name == QLatin1String("DATEIN") || name == QLatin1String("DATEOUT")) {
            asDate(item);
        } else if (name == QLatin1String("ATIMEIN") || name == QLatin1String("ATIMEOUT")) {
            const QString recorded
                = name == QLatin1String("ATIMEIN") ? QStringLiteral("TIMEIN") : QStringLiteral("TIMEOUT");
            // An authorized time equal to the recorded one is masked: 08:00 against 08:00 prints
            // "--:--", while 08:00 against 07:52 prints 08:00. The recorded field's name is
            // captured by value because the handler outlives this loop.
            item->setOnPrint([this, recorded](ReportTextItem *, QString &value) {
                if (value == report()->fieldValue(recorded))
                    value = QStringLiteral("--:--");
            });
        } else if (name == QLatin1String("STATSTR")) {
            statusText(item, analysis);
        } else if (name == QLatin1String("LEAVESTR")) {
            item->setOnPrint([](ReportTextItem *, QString &value) { value = Translate(value); });
        } else if (!analysis
            && (name == QLatin1String("NAME") || name == QLatin1String("DEPT") || name == QLatin1String("JOB"))) {
            trimmedTranslated(item);
        }
    }
    if (staffCode) {
        secondLine(detail, 5);
        auto *rule = new ReportShape(detail, QStringLiteral("QRShape1"));
        rule->setGeometry(0, 9.5, 259, 0.3);
    }
}

// Builds the meal break rows. With the staff code, department, job title and shift move from the
// columns to the second line, which is why that row is 10 high instead of 4.
void DailyLayout::buildMealBreak(bool staffCode)
{
    Report *r = report();
    ReportBand *header = r->addBand(ReportBand::ColumnHeader, 9, QStringLiteral("ColumnHeaderBand1"));
    ReportBand *detail = r->addBand(ReportBand::Detail, staffCode ? 10 : 4, QStringLiteral("DetailBand1"));
    QList<Column> columns;
    if (staffCode)
        columns = { { "Date", "DATEIN", 0, 18 }, { "Card No", "CARDNO", 18, 18 }, { "Name", "NAME", 36, 50 },
            { "Meal Break", "BTIMEOUT", 86, 12, "Out" }, { nullptr, "BTIMEIN", 98, 12, "In" },
            { "Late", "BLATEOUT", 110, 12, "Out" }, { nullptr, "BLATEIN", 122, 12, "In" },
            { "Status", "BSTATSTR", 134, 80 } };
    else
        columns = { { "Date", "DATEIN", 0, 18 }, { "Card No", "CARDNO", 18, 18 }, { "Name", "NAME", 36, 40 },
            { "Department", "DEPT", 76, 25 }, { "Job Title", "JOB", 101, 25 }, { "Shift", "SHIFT", 126, 20 },
            { "Meal Break", "BTIMEOUT", 146, 12, "Out" }, { nullptr, "BTIMEIN", 158, 12, "In" },
            { "Late", "BLATEOUT", 170, 12, "Out" }, { nullptr, "BLATEIN", 182, 12, "In" },
            { "Status", "BSTATSTR", 194, 65 } };
    const QList<PlacedColumn> placed = tableRow(header, detail, columns);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        ReportDBText *item = placed.at(i).field;
        if (QLatin1String(c.field) == QLatin1String("BSTATSTR"))
            item->setOnPrint([this](ReportTextItem *sender, QString &value) {
                // The colour left by the row before is cleared first, so a blank status prints
                // black whatever STATUS holds.
                sender->setFontColor(Qt::black);
                // Blankness is noted before the value is replaced: once "-" stands in for an empty
                // status, the colour test below could no longer tell the two apart.
                const bool blank = value.isEmpty();
                value = Translate(blank ? QStringLiteral("-") : value);
                if (colourMode() && !blank)
                    sender->setFontColor(MealBreakColour(report()->fieldValue(QStringLiteral("STATUS"))));
            });
    }
    if (staffCode)
        secondLine(detail, 5);
}

// Builds either one wide row with every time side by side, or, with the staff code, a block of
// four lines: the columns, their captions, the In times with the totals, and the Out times. Both
// take their print handlers from the same rule, so a field prints alike in either.
void DailyLayout::buildSpecial(bool staffCode)
{
    Report *r = report();
    // An empty time becomes "-N/A-" and returns before the colour test, so it stays black even on
    // a flagged row. The inner handler captures only this, since it is called long after the build
    // function has returned.
    const auto notAvailable = [this](ReportDBText *item) {
        item->setOnPrint([this](ReportTextItem *sender, QString &value) {
            sender->setFontColor(Qt::black);
            if (value.isEmpty()) {
                value = QStringLiteral("-N/A-");
                return;
            }
            if (colourMode())
                sender->setFontColor(SpecialTimeColour(report()->fieldValue(QStringLiteral("STATUS"))));
        });
    };
    // Gives a field at most one handler, by its name; a name not listed prints with no handler
    // added here. The lambda captures locals by reference, so it may be called during the build
    // only and must not be stored.
    const auto rule = [&](ReportDBText *item, const QString &name) {
        if (name == QLatin1String("DATEIN") || name == QLatin1String("DATEOUT"))
            asDate(item);
        else if (name == QLatin1String("BLATEOUT") || name == QLatin1String("BLATEIN"))
            bracket(item);
        else if (name == QLatin1String("EARLYOUT") || name == QLatin1String("LATEIN") || name == QLatin1String("LIH"))
            notAvailable(item);
    };
    // A row of columns that shares its width by what the run prints.
    const auto table = [&](ReportBand *header, ReportBand *detail, const QList<Column> &columns) {
        const QList<PlacedColumn> placed = tableRow(header, detail, columns);
        for (qsizetype i = 0; i < columns.size(); ++i)
            rule(placed.at(i).field, QLatin1String(columns.at(i).field));
    };
    if (!staffCode) {
        ReportBand *header = r->addBand(ReportBand::ColumnHeader, 9, QStringLiteral("ColumnHeaderBand1"));
        ReportBand *detail = r->addBand(ReportBand::Detail, 4, QStringLiteral("DetailBand1"));
        // The widths run without a gap from 0 to 259, so widening one column means narrowing
        // another and moving the places between them.
        const QList<Column> columns = { { "Date In", "DATEIN", 0, 16 }, { "Date Out", "DATEOUT", 16, 16 },
            { "Card No", "CARDNO", 32, 18 }, { "Name", "NAME", 50, 28 }, { "Department", "DEPT", 78, 18 },
            { "Shift", "SHIFT", 96, 14 }, { "Rec.", "TIMEIN", 110, 9, "In" }, { nullptr, "TIMEOUT", 119, 9, "Out" },
            { "Auth.", "ATIMEIN", 128, 9, "In" }, { nullptr, "ATIMEOUT", 137, 9, "Out" },
            { "Early", "EARLYIN", 146, 9, "In" }, { nullptr, "EARLYOUT", 155, 9, "Out" },
            { "Late", "LATEIN", 164, 9, "In" }, { nullptr, "LATEOUT", 173, 9, "Out" },
            { "Meal B. Out", "BTIMEOUT", 182, 9, "Out" }, { nullptr, "BLATEOUT", 191, 12, "Late By" },
            { "Meal B. In", "BTIMEIN", 203, 9, "In" }, { nullptr, "BLATEIN", 212, 12, "Late By" },
            { "Total", "WORKEDH", 224, 11, "WH" }, { nullptr, "OTH", 235, 11, "OT" },
            { nullptr, "LIH", 246, 13, "Late" } };
        table(header, detail, columns);
        return;
    }
    // The heading band is 5 high rather than 9 because these columns have no second heading line.
    // The detail band's 21 hold lines at 0, 5, 10 and 15, each 4 high by default.
    ReportBand *header = r->addBand(ReportBand::ColumnHeader, 5, QStringLiteral("ColumnHeaderBand1"));
    ReportBand *detail = r->addBand(ReportBand::Detail, 21, QStringLiteral("DetailBand1"));
    // The lines of times under the first line keep their places.
    const QList<Column> first = { { "Date In", "DATEIN", 0, 16 }, { "Date Out", "DATEOUT", 16, 16 },
        { "Card No", "CARDNO", 32, 18 }, { "Name", "NAME", 50, 45 }, { "Staff Code", "STAFFNO", 95, 25 },
        { "Department", "DEPT", 120, 25 }, { "Job Title", "JOB", 145, 25 }, { "Shift", "SHIFT", 170, 25 } };
    table(header, detail, first);
    // These captions print in the detail band, so they repeat with each row. Their places must
    // agree with the two value lists below: "Meal Break", 98 to 128, stands over a time 10 wide
    // and the bracketed value 20 wide beside it.
    const Column captions[]
        = { { "Record", nullptr, 20, 20 }, { "Authorization", nullptr, 40, 22 }, { "Early", nullptr, 62, 18 },
              { "Late", nullptr, 80, 18 }, { "Meal Break", nullptr, 98, 30 }, { "Total Worked Hour", nullptr, 130, 30 },
              { "Total Over Time", nullptr, 160, 30 }, { "Total Late-In Time", nullptr, 190, 30 } };
    for (const Column &c : captions)
        label(detail, QLatin1String(c.heading), c.x, 5, c.w);
    label(detail, QStringLiteral("In :"), 0, 10, 20);
    label(detail, QStringLiteral("Out :"), 0, 15, 20);
    const Column values[]
        = { { nullptr, "TIMEIN", 20, 20 }, { nullptr, "ATIMEIN", 40, 22 }, { nullptr, "EARLYIN", 62, 18 },
              { nullptr, "LATEIN", 80, 18 }, { nullptr, "BTIMEIN", 98, 10 }, { nullptr, "BLATEIN", 108, 20 },
              { nullptr, "WORKEDH", 130, 30 }, { nullptr, "OTH", 160, 30 }, { nullptr, "LIH", 190, 30 } };
    for (const Column &c : values)
        rule(field(detail, QLatin1String(c.field), c.x, 10, c.w), QLatin1String(c.field));
    // The Out line reuses the In line's places up to 128, which keeps each pair of times in one
    // column. It has no totals, as those are printed once, on the In line.
    const Column outs[]
        = { { nullptr, "TIMEOUT", 20, 20 }, { nullptr, "ATIMEOUT", 40, 22 }, { nullptr, "EARLYOUT", 62, 18 },
              { nullptr, "LATEOUT", 80, 18 }, { nullptr, "BTIMEOUT", 98, 10 }, { nullptr, "BLATEOUT", 108, 20 } };
    for (const Column &c : outs)
        rule(field(detail, QLatin1String(c.field), c.x, 15, c.w), QLatin1String(c.field));
}

namespace {
const QString kDetailTitle = QStringLiteral("Daily Time Attendance Detail Report");
const QString kAnalysisTitle = QStringLiteral("Daily Time Attendance Analysis Report");
const QString kMealTitle = QStringLiteral("Daily Time Attendance Meal Break Report");
const QString kSpecialTitle = QStringLiteral("Daily Time Attendance Special Report");
} // namespace

// Defines a constructor that only passes its fixed choices on and names the object after its
// class: #Name turns the class name into the string, so renaming a class also changes the object
// name that lookups would use.
#define PORTALIS_DAILY_LAYOUT_CTOR(Name, Title, Kind, Staff)                                                           \
    Name::Name(QObject *parent)                                                                                        \
        : DailyLayout(Title, Kind, Staff, parent)                                                                      \
    {                                                                                                                  \
        setObjectName(QStringLiteral(#Name));                                                                          \
    }

// Each title and kind appears twice, first with the staff code and then without. A new layout
// needs its class declared with a constructor taking a parent, and one line here.
PORTALIS_DAILY_LAYOUT_CTOR(TR_TRptForm, kDetailTitle, Kind::Detail, true)
PORTALIS_DAILY_LAYOUT_CTOR(TR_TRpsForm, kDetailTitle, Kind::Detail, false)
PORTALIS_DAILY_LAYOUT_CTOR(TR_TRptAnaForm, kAnalysisTitle, Kind::Analysis, true)
PORTALIS_DAILY_LAYOUT_CTOR(TR_TRptAnsForm, kAnalysisTitle, Kind::Analysis, false)
PORTALIS_DAILY_LAYOUT_CTOR(TR_LBRptForm, kMealTitle, Kind::MealBreak, true)
PORTALIS_DAILY_LAYOUT_CTOR(TR_LBRpsForm, kMealTitle, Kind::MealBreak, false)
PORTALIS_DAILY_LAYOUT_CTOR(TR_TSpRptForm, kSpecialTitle, Kind::Special, true)
PORTALIS_DAILY_LAYOUT_CTOR(TR_TSpRpsForm, kSpecialTitle, Kind::Special, false)
