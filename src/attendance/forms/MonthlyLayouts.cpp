/*
 * Lays out the monthly reports: one base class builds the bands, and a Style chosen by each small
 * report class decides what they hold. The constructor first builds either the one-line row or the
 * staff code block. For a detail style it then opens its own tables and hangs the daily list under
 * that header. Non-detail layouts open nothing and print what setRows() gives them. Positions are
 * fixed numbers shared between headings and fields, so a change to one column's place or width has
 * to be carried through to its neighbours.
 */
#include "attendance/forms/MonthlyLayouts.h"

#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableDataSource.h"
#include "store/TableStructures.h"

namespace {

const QString kSummaryTitle = QStringLiteral("Monthly Time Attendance Summary Report");
const QString kDetailTitle = QStringLiteral("Monthly Time Attendance Detail Report");
const QString kSpecialTitle = QStringLiteral("Monthly Time Attendance Special Report");
const QString kHistoryTitle = QStringLiteral("Monthly Time Attendance History Report");

// One entry for each printed line. The four-line form keeps the first three and puts
// kJoinedLastLegend in place of the last two.
const QStringList kLegend = { QStringLiteral("E/I-Early In, E/O-Early Out, L/I-Late In, L/O-Late Out,"),
    QStringLiteral("I/C-InComplete, AB-Absent, LV-On Leave, N/W-Non-Working,"),
    QStringLiteral("OT-OverTime, ML/O-Late Meal Out Time, ML/I-Late Meal In Time"),
    QStringLiteral("W/K H-Total Worked Hour, O/T H-Total Over Time,"), QStringLiteral("L/T H-Total Late-In Time") };
const QString kJoinedLastLegend
    = QStringLiteral("W/K H-Total Worked Hour, O/T H-Total Over Time,  L/T H- Total Late-In Time");

// Opens a system table read-only with the indexes its definition lists, then selects one of them.
// A name without a definition is opened with no indexes. The open has to come first, as it brings
// the index list.
void openOwn(DbfTable &t, const QString &name, const QString &index)
{
    TPortalisDB &db = PortalisDB();
    const TableDef *def = FindTableDef(name);
    t.open(db.SysDataPath(), name + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    t.setIndex(index);
}

// Sets the two choices that differ most between reports; the other members keep the defaults given
// in Style.
MonthlyLayout::Style style(MonthlyLayout::Block block, bool detail = false)
{
    MonthlyLayout::Style s;
    s.block = block;
    s.detail = detail;
    return s;
}

} // namespace

MonthlyLayout::MonthlyLayout(const QString &title, const Style &style, QObject *parent)
    : AttendanceLayout(title, parent)
    , m_style(style)
{
    // A detail layout passes false whatever the style says, so printIfEmpty counts only for the
    // others.
    report()->setPrintIfEmpty(style.printIfEmpty && !style.detail);
    if (style.block == Block::OneLine)
        buildOneLine();
    else
        buildStaffCodeBlock();
    if (style.detail) {
        // Both views are the layout's own, open while it lives.
        m_monthly = std::make_unique<DbfTable>();
        openOwn(*m_monthly, QStringLiteral("Kx7MTRPT"), QStringLiteral("I_INDEX"));
        m_daily = std::make_unique<DbfTable>();
        openOwn(*m_daily, QStringLiteral("Kx7DTIME"), QStringLiteral("I_DETAIL"));
        m_monthlyRows = std::make_unique<TableDataSource>(*m_monthly);
        m_dailyRows = std::make_unique<TableDataSource>(*m_daily);
        report()->setDataSet(m_monthlyRows.get());
        // The daily headings go below whatever the header already holds, so its height is read
        // after the row or block is built: 22 for the one-line detail style with its 4 legend
        // lines, 5 for the staff code block.
        buildDailyList(report()->band(ReportBand::ColumnHeader)->height());
    }
}

// The tables exist only in detail layouts, hence the tests. The data sources are declared after
// the tables they are built on, so they are destroyed before them; keep that order.
MonthlyLayout::~MonthlyLayout()
{
    if (m_monthly)
        m_monthly->close();
    if (m_daily)
        m_daily->close();
}

// On a detail layout this would take the place of its own monthly rows as the report's data set.
void MonthlyLayout::setRows(ReportDataSource *rows)
{
    report()->setDataSet(rows);
}

// Without a monthly view of its own the layout ignores the call; the order is then that of the
// rows passed to setRows().
void MonthlyLayout::setSortIndex(const QString &index)
{
    if (m_monthly)
        m_monthly->setIndex(index);
}

// Picks the colour a count is given. Non-working days are blue and early outs red in both schemes.
// The special scheme adds blue for leave; the summary scheme adds red for late in, incomplete and
// absent. Any other field keeps its plain look, so callers may pass totals too.
void MonthlyLayout::colourCount(ReportDBText *item, const QString &field)
{
    const bool special = m_style.colours == Colours::Special;
    // A default QColor is invalid, which serves below as "no rule matched".
    QColor above;
    if (field == QLatin1String("NWCOUNT") || (special && field == QLatin1String("LVCOUNT")))
        above = Qt::blue;
    else if (field == QLatin1String("EOCOUNT")
        || (!special
            && (field == QLatin1String("LICOUNT") || field == QLatin1String("ICCOUNT")
                || field == QLatin1String("ABCOUNT"))))
        above = Qt::red;
    if (above.isValid())
        countColoured(item, above);
}

// Builds the header with legend and headings, then one detail line per record, and hands the
// heading and field pairs to setTableColumns() at the end.
void MonthlyLayout::buildOneLine()
{
    Report *r = report();
    const int legend = m_style.legendLines;
    // Each legend line takes 4, and 6 are left for the headings: 5 lines give a height of 26 with
    // the headings at 21, 4 lines give 22 and 17. Only these two counts fit, as any value but 4
    // prints all five lines.
    ReportBand *header = r->addBand(ReportBand::ColumnHeader, legend * 4 + 6, QStringLiteral("ColumnHeaderBand1"));
    QStringList lines = kLegend;
    if (legend == 4) {
        lines = lines.mid(0, 3);
        lines << kJoinedLastLegend;
    }
    for (int i = 0; i < lines.size(); ++i)
        label(header, lines.at(i), 0, i * 4, 180);
    const double top = legend * 4 + 1;
    struct Column
    {
        const char *heading;
        double x, w;
    };
    // The two null headings, at 57 and 73, take their captions from the style; the loop below
    // tells them apart by x, so moving the department column means changing that test as well.
    const Column headings[] = { { "Month", 0, 13 }, { "Card No", 13, 18 }, { "Name", 31, 26 }, { nullptr, 57, 16 },
        { nullptr, 73, 14 }, { "E/I", 87, 18 }, { "E/O", 105, 18 }, { "L/I", 123, 18 }, { "L/O", 141, 18 },
        { "I/C", 159, 7 }, { "AB", 166, 7 }, { "LV", 173, 7 }, { "N/W", 180, 7 }, { "O/T", 187, 7 },
        { "W/K H", 194, 13 }, { "O/T H", 207, 13 }, { "ML/O", 220, 13 }, { "ML/I", 233, 13 }, { "L/T H", 246, 13 } };
    QList<ReportLabel *> titles;
    for (const Column &c : headings) {
        QString caption = c.heading ? QLatin1String(c.heading) : c.x == 57 ? m_style.deptHeading : m_style.jobHeading;
        titles << label(header, caption, c.x, top, c.w);
    }
    // The columns share the row by what the run prints; a count and its
    // time under one heading are two columns, the heading over the count.
    QList<TableColumn> table;
    // Notes the field's place and its width plus FieldGap for the table, and returns the field so
    // that the call can be nested in colourCount() or bracket().
    const auto column = [&](ReportLabel *title, ReportDBText *item) {
        const QRectF at = item->geometry();
        table.append({ title ? QList<ReportTextItem *> { title } : QList<ReportTextItem *> {}, item, at.left(),
            at.width() + FieldGap });
        return item;
    };

    ReportBand *detail = r->addBand(ReportBand::Detail, 4, QStringLiteral("DetailBand1"));
    // Only the detail style trims and translates name, department and job.
    const bool trim = m_style.detail;
    const auto plain = [&](const char *name, double x, double w) {
        ReportDBText *item = field(detail, QLatin1String(name), x, 0, w);
        if (trim)
            trimmedTranslated(item);
        return item;
    };
    // Walks the titles in step with the fields, so the calls below must keep the order of the
    // headings. A time passes nullptr and uses up no title; the 19 titles are then used exactly
    // once each.
    int t = 0;
    column(titles.at(t++), field(detail, QStringLiteral("CMONTH"), 0, 0, 13));
    column(titles.at(t++), field(detail, QStringLiteral("CARDNO"), 13, 0, 18));
    column(titles.at(t++), plain("NAME", 31, 26));
    column(titles.at(t++), plain("DEPT", 57, 16));
    column(titles.at(t++), plain("JOB", 73, 14));
    const char *pairs[][2]
        = { { "EICOUNT", "EITIME" }, { "EOCOUNT", "EOTIME" }, { "LICOUNT", "LITIME" }, { "LOCOUNT", "LOTIME" } };
    // x has to meet the headings' places: four pairs of 5 + 13 lead from 87 to 159, where "I/C"
    // stands, five counts of 7 lead to 194, "W/K H", and five totals of 13 end at 259.
    double x = 87;
    for (const auto &p : pairs) {
        colourCount(column(titles.at(t++), field(detail, QLatin1String(p[0]), x, 0, 5)), QLatin1String(p[0]));
        bracket(column(nullptr, field(detail, QLatin1String(p[1]), x + 5, 0, 13)));
        x += 18;
    }
    for (const char *count : { "ICCOUNT", "ABCOUNT", "LVCOUNT", "NWCOUNT", "OTCOUNT" }) {
        colourCount(column(titles.at(t++), field(detail, QLatin1String(count), x, 0, 7)), QLatin1String(count));
        x += 7;
    }
    for (const char *total : { "TOTALWH", "TOTALOT", "TOTALMLO", "TOTALMLI", "TOTALLIH" }) {
        column(titles.at(t++), field(detail, QLatin1String(total), x, 0, 13));
        x += 13;
    }
    setTableColumns(table);
}

// Builds a block of five lines per record, at 0, 5, 10, 15 and 20 in a band 26 high: identity,
// first headings, their counts and times, second headings, their values. Only the identity
// headings are in the column header; the others repeat in each block.
void MonthlyLayout::buildStaffCodeBlock()
{
    Report *r = report();
    ReportBand *header = r->addBand(ReportBand::ColumnHeader, 5, QStringLiteral("ColumnHeaderBand1"));
    struct Identity
    {
        const char *heading;
        const char *field;
        double x, w;
    };
    const Identity identity[] = { { "Month", "CMONTH", 0, 14 }, { "Card No", "CARDNO", 14, 20 },
        { "Name", "NAME", 34, 50 }, { "Staff Code", "STAFF", 84, 25 }, { "Department", "DEPT", 109, 25 },
        { "Job Title", "JOB", 134, 25 }, { "Shift", "SHIFT", 159, 25 } };
    ReportBand *detail = r->addBand(ReportBand::Detail, 26, QStringLiteral("DetailBand1"));
    // The identity line shares its width by what the run prints; the lines
    // of counts under it keep their places.
    QList<TableColumn> table;
    for (const Identity &i : identity) {
        ReportDBText *item = field(detail, QLatin1String(i.field), i.x, 0, i.w);
        // From 34 on come name, staff code, department, job and shift; month and card number to
        // the left stay as stored.
        if (m_style.detail && i.x >= 34)
            trimmedTranslated(item);
        table.append({ { label(header, QLatin1String(i.heading), i.x, 0, i.w) }, item, i.x, i.w });
    }
    setTableColumns(table);
    const char *first[] = { "Early In", "Early Out", "Late In", "Late Out", "Meal Break" };
    // Steps of 35 put the headings at 20, 55, 90, 125 and 160. The pairs below use the same start
    // and step, and the meal times begin at 160 under the fifth.
    for (int i = 0; i < 5; ++i)
        label(detail, QLatin1String(first[i]), 20 + i * 35, 5, 34);
    label(detail, QStringLiteral("Count :"), 0, 10, 20);
    const char *pairs[][2]
        = { { "EICOUNT", "EITIME" }, { "EOCOUNT", "EOTIME" }, { "LICOUNT", "LITIME" }, { "LOCOUNT", "LOTIME" } };
    double x = 20;
    for (const auto &p : pairs) {
        colourCount(field(detail, QLatin1String(p[0]), x, 10, 6), QLatin1String(p[0]));
        bracket(field(detail, QLatin1String(p[1]), x + 6, 10, 18));
        x += 35;
    }
    label(detail, QStringLiteral("Late Out :"), 160, 10, 15);
    field(detail, QStringLiteral("TOTALMLO"), 175, 10, 14);
    label(detail, QStringLiteral("Late In :"), 190, 10, 15);
    field(detail, QStringLiteral("TOTALMLI"), 205, 10, 14);
    const char *second[][2] = { { "In-Complete Swipe", "ICCOUNT" }, { "Absent", "ABCOUNT" }, { "On-Leave", "LVCOUNT" },
        { "Non-Working Day", "NWCOUNT" }, { "Over Time", "OTCOUNT" }, { "Total Worked Hour", "TOTALWH" },
        { "Total Over Time", "TOTALOT" }, { "Total Late-In Time", "TOTALLIH" } };
    label(detail, QStringLiteral("Count :"), 0, 20, 20);
    x = 20;
    // Heading and value share x, eight columns of 29 in steps of 30, so the last runs from 230 to
    // 259.
    for (const auto &s : second) {
        label(detail, QLatin1String(s[0]), x, 15, 29);
        ReportDBText *item = field(detail, QLatin1String(s[1]), x, 20, 29);
        colourCount(item, QLatin1String(s[1]));
        x += 30;
    }
}

// Adds the days of a month as a sub-detail linked through IDFIELD and IAFIELD. It needs the column
// header in place and m_dailyRows set, which is why the constructor calls it last.
void MonthlyLayout::buildDailyList(double headerTop)
{
    Report *r = report();
    ReportBand *header = r->band(ReportBand::ColumnHeader);
    // Makes room for the day headings, which start 1 below the old bottom: an old height of 22
    // becomes 31, with the headings at 23.
    header->setHeight(headerTop + 9);
    const double y = headerTop + 1;
    const bool staff = m_style.block == Block::StaffCode;
    ReportSubDetail *days = r->addSubDetail(
        m_dailyRows.get(), QStringLiteral("IDFIELD"), QStringLiteral("IAFIELD"), 4, QStringLiteral("SubDetail1"));
    // The days share their line by what they print.
    const QList<Column> columns = { { "Date In", "DATEIN", 0, 16 }, { "Date", "DATEOUT", 16, 16 },
        { staff ? "Record" : "Rec.", "TIMEIN", 32, 9, "In" }, { nullptr, "TIMEOUT", 41, 9, "Out" },
        { "Status", "STATSTR", 50, 40 }, { "Auth.", "ATIMEIN", 90, 9, "In" }, { nullptr, "ATIMEOUT", 99, 9, "Out" },
        { "Remarks", "REMARKS", 108, 30 }, { "Meal Break", "BTIMEOUT", 138, 9, "Out" },
        { nullptr, "BTIMEIN", 147, 9, "In" }, { "Status", "BSTATSTR", 156, 40 }, { "Work", "WORKEDH", 196, 12, "Hour" },
        { "OT", "OTH", 208, 12 }, { "Leave", "LEAVESTR", 220, 39 } };
    const QList<PlacedColumn> placed = tableRow(header, days, columns, y, m_dailyRows.get());
    // The placed columns are read by the same index as the list above, so the formatting follows
    // the field name and not the position. BSTATSTR is a different name from STATSTR and gets no
    // status colour here.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ReportDBText *item = placed.at(i).field;
        const QLatin1String name(columns.at(i).field);
        if (name == QLatin1String("DATEIN") || name == QLatin1String("DATEOUT"))
            asDate(item);
        else if (name == QLatin1String("STATSTR"))
            statusColoured(item);
        else if (name == QLatin1String("LEAVESTR"))
            trimmedTranslated(item);
    }
}

TR_MTRptForm::TR_MTRptForm(QObject *parent)
    : MonthlyLayout(kSummaryTitle, style(Block::StaffCode), parent)
{
    setObjectName(QStringLiteral("TR_MTRptForm"));
}

TR_MTRpsForm::TR_MTRpsForm(QObject *parent)
    : MonthlyLayout(kSummaryTitle, style(Block::OneLine), parent)
{
    setObjectName(QStringLiteral("TR_MTRpsForm"));
}

TR_MTARptForm::TR_MTARptForm(QObject *parent)
    : MonthlyLayout(kDetailTitle, style(Block::StaffCode, true), parent)
{
    setObjectName(QStringLiteral("TR_MTARptForm"));
}

namespace {
// Four legend lines shorten the header that the daily headings are added to, from 26 to 22.
MonthlyLayout::Style detailOneLine()
{
    MonthlyLayout::Style s = style(MonthlyLayout::Block::OneLine, true);
    s.deptHeading = QStringLiteral("Department");
    s.legendLines = 4;
    return s;
}
// Used for both blocks, though the department heading is read only by the one-line layout; the
// staff code block has fixed headings. An empty selection is set not to print.
MonthlyLayout::Style special(MonthlyLayout::Block block)
{
    MonthlyLayout::Style s = style(block);
    s.colours = MonthlyLayout::Colours::Special;
    s.deptHeading = QStringLiteral("Department");
    s.printIfEmpty = false;
    return s;
}
MonthlyLayout::Style historyOneLine()
{
    MonthlyLayout::Style s = style(MonthlyLayout::Block::OneLine);
    s.jobHeading = QStringLiteral("Job");
    return s;
}
} // namespace

TR_MTARpsForm::TR_MTARpsForm(QObject *parent)
    : MonthlyLayout(kDetailTitle, detailOneLine(), parent)
{
    setObjectName(QStringLiteral("TR_MTARpsForm"));
}

TR_MTSRptForm::TR_MTSRptForm(QObject *parent)
    : MonthlyLayout(kSpecialTitle, special(Block::StaffCode), parent)
{
    setObjectName(QStringLiteral("TR_MTSRptForm"));
}

TR_MTSRpsForm::TR_MTSRpsForm(QObject *parent)
    : MonthlyLayout(kSpecialTitle, special(Block::OneLine), parent)
{
    setObjectName(QStringLiteral("TR_MTSRpsForm"));
}

// Has the same style as the monthly summary with staff code; only the title and the object name
// differ.
TR_MTHRptForm::TR_MTHRptForm(QObject *parent)
    : MonthlyLayout(kHistoryTitle, style(Block::StaffCode), parent)
{
    setObjectName(QStringLiteral("TR_MTHRptForm"));
}

TR_MTHRpsForm::TR_MTHRpsForm(QObject *parent)
    : MonthlyLayout(kHistoryTitle, historyOneLine(), parent)
{
    setObjectName(QStringLiteral("TR_MTHRpsForm"));
}
