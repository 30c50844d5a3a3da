/*
 * Prints each guard tour summary row with its own block of checkpoint headings and checkpoint
 * lines below. The constructor opens both tables read-only and creates the headings, rules and
 * fields with their vertical places but no widths. Widths and font size depend on the data, so
 * layoutCheckpoints sets them when the report signals that it is preparing. The heading, field and
 * group lists are filled in the order of CheckpointColumns and CheckpointGroups, and the layout
 * relies on those matching indexes.
 */
#include "guardtour/TR_GTAnaForm.h"

#include "guardtour/GuardTourLogListing.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "report/ReportLabel.h"
#include "report/ReportPrintable.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <algorithm>
#include <numeric>

using namespace GuardTourLogListing;

namespace {

constexpr double kRowGap = 1.5; // millimetres above each summary row

// Opens a table from the station's system data path, with no index definitions when the file has
// no table definition. The index is chosen before first(), so the start row is the first one in
// that order.
void openOwn(DbfTable &t, const QString &file, const QString &index)
{
    const TableDef *def = FindTableDef(file);
    t.open(
        Station::current()->portalisDB().SysDataPath(), file, def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    t.setIndex(index);
    t.first();
}

} // namespace

// The row sources are built on the two tables, which the class declares before them and which are
// therefore constructed first. The tables themselves are opened in the body.
TR_GTAnaForm::TR_GTAnaForm(QObject *owner)
    : ListingReport(QStringLiteral("Guard Tour Transaction Analysis Report"), owner)
    , m_summaryRows(m_summary)
    , m_logRows(m_log)
{
    setObjectName(QStringLiteral("R_GTAnaForm"));
    setRowNumbers(false);
    openOwn(m_summary, QStringLiteral("Kx7GTSUM.DBF"), QStringLiteral("I_FIELD1"));
    // Station order: the order the builder wrote the checkpoints in.
    openOwn(m_log, QStringLiteral("Kx7GTLOG.DBF"), QString());

    const QList<LogColumn> anaColumns = {
        { "Date", "T_DATE", 22 },
        { "GT Schedule Set", "T_GTSCNO", 28, LogColumn::Day },
        { "GT Shift Set", "T_GTSHNO", 22 },
        { "Description", "T_GTSHDESC", 0 },
        { "A/B", "T_ABCOUNT", 12 },
        { "S/C", "T_SCCOUNT", 12 },
        { "E/C", "T_ECCOUNT", 12 },
        { "L/C", "T_LCCOUNT", 12 },
        { "D/A", "T_DACOUNT", 12 },
    };
    addColumns(*this, anaColumns);
    translateTitles(*this);

    // Under each summary row the checkpoint headings again (as a child band
    // would), under the log report's headings of their groups, then its
    // checkpoints; a gap above the row sets it apart from the checkpoints of
    // the row before.
    ReportBand *detail = detailBand();
    setRowTop(kRowGap);
    // The band is stacked downwards: gap, summary row, 1 mm, group headings, 1 mm, column
    // headings, 1 mm. The height is read here, before it is enlarged at the end to hold the added
    // lines.
    const double groupTop = kRowGap + detail->height() + 1;
    const double headingTop = groupTop + kLine + 1;
    for (const LogGroup &g : CheckpointGroups()) {
        auto *heading = new ReportLabel(detail, QString(), QLatin1String(g.title));
        // Only top and height count here; left and width stay 0 until layoutCheckpoints sets them.
        heading->setGeometry(0, groupTop, 0, kLine);
        heading->setAlignment(Qt::AlignCenter);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value.trimmed()); });
        auto *rule = new ReportShape(detail);
        rule->setGeometry(0, groupTop + kLine, 0, 1);
        m_groups.append({ heading, rule });
    }
    ReportSubDetail *checkpoints = QuickReport1()->addSubDetail(
        &m_logRows, QStringLiteral("T_FIELD1"), QStringLiteral("T_FIELD1"), kLine, QStringLiteral("SubDetail1"));
    for (const LogColumn &c : CheckpointColumns()) {
        auto *heading = new ReportLabel(detail, QString(), QLatin1String(c.title));
        heading->setGeometry(0, headingTop, 0, kLine);
        heading->setOnPrint(
            [](ReportTextItem *, QString &value) { value = ReportServices::current().translate(value.trimmed()); });
        auto *field = new ReportDBText(checkpoints, QString(), QLatin1String(c.field));
        field->setGeometry(0, 0, 0, kLine);
        printAs(field, QLatin1String(c.field) == u"T_DCOUNT" ? LogColumn::Bracketed : c.text);
        m_checkpoints.append({ heading, field });
    }
    detail->setHeight(headingTop + kLine + 1);
    connect(QuickReport1(), &Report::preparing, this, &TR_GTAnaForm::layoutCheckpoints);
    addLegend(*this);
    QuickReport1()->setDataSet(&m_summaryRows);
}

// Works in three passes: find the widest printed value of each column, shrink the font until the
// columns fit the page, then place headings, fields and group rules. Headings and fields get the
// same left and width, which keeps them aligned although they sit in different bands.
void TR_GTAnaForm::layoutCheckpoints()
{
    constexpr double kGap = 0.8; // between a text and its neighbours
    // A column needs its text plus 2.1 mm: 0.8 on each side as a gap, and 0.5 to spare inside the
    // box.
    constexpr double kRoom = 2 * kGap + 0.5;
    constexpr double kSmallest = 6;
    const QFont body = QuickReport1()->font();
    const double width = QuickReport1()->printableRect().width();
    // The widest value of each column in this run.
    QStringList widest(m_checkpoints.size());
    QList<double> widestMm(m_checkpoints.size(), 0);
    QuickReport1()->forEachRow(&m_logRows, [&] {
        for (qsizetype c = 0; c < m_checkpoints.size(); ++c) {
            const QString value = m_checkpoints.at(c).field->printedText();
            // The bound is tested first, so the exact measuring is done only for values that could
            // beat the widest so far.
            if (ReportTextItem::textWidthBound(body, value) <= widestMm.at(c))
                continue;
            if (const double w = ReportTextItem::textWidth(body, value); w > widestMm.at(c)) {
                widestMm[c] = w;
                widest[c] = value;
            }
        }
    });
    QFont font = body;
    QList<double> needs;
    double needed = 0;
    // Goes down in half points and stops when the columns fit or the next size would be under 6.
    // From 9 points it tries 9, 8.5 and so on to 6. Only the widest value found at the body size
    // is measured again, not every row.
    for (double points = body.pointSizeF();; points -= 0.5) {
        font.setPointSizeF(points);
        needs.clear();
        for (qsizetype c = 0; c < m_checkpoints.size(); ++c) {
            const QString title = ReportServices::current().translate(m_checkpoints.at(c).heading->text().trimmed());
            needs << std::max(ReportTextItem::textWidth(font, title), ReportTextItem::textWidth(font, widest.at(c)))
                    + kRoom;
        }
        // A group heading wider than its columns widens them.
        QFont bold = font;
        bold.setBold(true);
        for (qsizetype g = 0; g < m_groups.size(); ++g) {
            const LogGroup &group = CheckpointGroups().at(g);
            const QString title = ReportServices::current().translate(m_groups.at(g).heading->text().trimmed());
            double under = 0;
            for (int c = group.first; c < group.first + group.count; ++c)
                under += needs.at(c);
            // The shortfall is shared evenly. If two columns need 10 and 12 and their heading
            // needs 30 with its room, 8 are missing and they become 14 and 16.
            if (const double missing = ReportTextItem::textWidth(bold, title) + kRoom - under; missing > 0)
                for (int c = group.first; c < group.first + group.count; ++c)
                    needs[c] += missing / group.count;
        }
        needed = std::accumulate(needs.cbegin(), needs.cend(), 0.0);
        if (needed <= width || points - 0.5 < kSmallest)
            break;
    }
    // What is left goes to the remarks (the one column of no set width);
    // too little room narrows every column alike, and its values wrap.
    const QList<LogColumn> &columns = CheckpointColumns();
    double x = 0;
    QList<double> lefts;
    for (qsizetype c = 0; c < m_checkpoints.size(); ++c) {
        // With 180 mm of page and 200 needed the factor is 0.9, so a column of 20 gets 18. When
        // all fits, the factor is 1 and the spare width is given out below.
        double w = needs.at(c) * std::min(1.0, width / needed);
        if (needed < width && columns.at(c).width <= 0)
            w += width - needed;
        lefts << x;
        for (ReportTextItem *item : { static_cast<ReportTextItem *>(m_checkpoints.at(c).heading),
                 static_cast<ReportTextItem *>(m_checkpoints.at(c).field) }) {
            QRectF at = item->geometry();
            at.setLeft(x + kGap);
            at.setWidth(w - 2 * kGap);
            item->setGeometry(at);
            item->setFont(font);
            item->setFitToBox(true, font.pointSizeF());
        }
        x += w;
    }
    // The extra entry is the right edge of the last column. A group's right edge is read at first
    // + count, which for the last group can be this entry.
    lefts << x;
    QFont bold = font;
    bold.setBold(true);
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const LogGroup &group = CheckpointGroups().at(g);
        const double left = lefts.at(group.first) + kGap;
        const double right = lefts.at(group.first + group.count) - kGap;
        QRectF at = m_groups.at(g).heading->geometry();
        at.setLeft(left);
        at.setWidth(right - left);
        m_groups.at(g).heading->setGeometry(at);
        m_groups.at(g).heading->setFont(bold);
        m_groups.at(g).heading->setFitToBox(true, bold.pointSizeF());
        at = m_groups.at(g).rule->geometry();
        at.setLeft(left);
        at.setWidth(right - left);
        m_groups.at(g).rule->setGeometry(at);
    }
}

// The tables are closed while the row sources over them still exist; those are then destroyed
// before the tables, being declared after them.
TR_GTAnaForm::~TR_GTAnaForm()
{
    m_summary.close();
    m_log.close();
}
