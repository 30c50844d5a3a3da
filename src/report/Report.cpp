#include "report/Report.h"

#include "report/ReportPrintable.h"

#include "platform/Clock.h"
#include "report/ReportAggregate.h"
#include "report/ReportDataSource.h"
#include "report/ReportServices.h"

#include <iterator>
#include <optional>
#include <unordered_map>

namespace {
ReportPreviewer &previewer()
{
    static ReportPreviewer p;
    return p;
}
} // namespace

// Lays a report out, page by page, as it walks the data set once.
class ReportLayoutEngine
{
public:
    explicit ReportLayoutEngine(Report &report);
    ReportPages run();

private:
    void beginPage();
    void finishPage(bool last);
    // Places a band below the last one, on a new page when it does not fit.
    // A line of the heading bands placed just before it takes them along to
    // the new page; any other band lets them stand. A heading band waits for
    // the line after it.
    void place(ReportBand *band, const ReportRecord &record, bool line = false, bool heading = false);
    // Returns the height the band took.
    double printAt(ReportBand *band, double top);
    void accumulate(const ReportRecord &record);
    // The child rows of the master row, for every sub-detail band.
    void placeChildren(const ReportRecord &master);
    // A sub-detail band's rows by their link value, each in the source's
    // order with its place: read once, on the band's first master row, so
    // that a master row costs its own children and not a walk of them all.
    struct ChildRow
    {
        qsizetype ordinal; // from the first row
        qint64 bookmark; // -1 when the source cannot go back to it
    };
    struct ChildRows
    {
        QHash<QString, QList<ChildRow>> byLink;
        qsizetype at = -1; // the ordinal the cursor stands on; -1 unknown
    };
    ChildRows &childRows(ReportSubDetail *band);
    // Puts the band's source on the row; false when it no longer holds it.
    static bool reach(ReportDataSource &rows, ChildRows &index, const ChildRow &row);
    void completePageCounts();

    static bool prints(const ReportBand *band) { return band && band->isEnabled(); }

    Report &m_report;
    ReportPages m_pages;
    QList<ReportGroup *> m_groups;
    QList<ReportAggregate *> m_aggregates;
    QRectF m_area;
    double m_y = 0;
    double m_bottom = 0;
    // Nothing but the page's own headers on it yet: a band that does not fit
    // here is placed anyway (and cut) rather than moved to page after page.
    bool m_freshPage = true;
    // The heading bands placed last, waiting for their first line: where
    // their prints and places begin on the page, their top, and whether they
    // opened the page (moving them would gain nothing).
    struct Headings
    {
        qsizetype from;
        qsizetype placedFrom;
        double top;
        bool openedPage;
    };
    std::optional<Headings> m_headings;
    bool m_masterHeads = false; // the detail band heads sub-detail lines
    QList<ReportSubDetail *> m_subDetails;
    std::unordered_map<const ReportSubDetail *, ChildRows> m_childRows;
    ReportRecord m_noRecord;
};

ReportLayoutEngine::ReportLayoutEngine(Report &report)
    : m_report(report)
    , m_pages(report.ReportTitle(), report.pageSize(), report.orientation())
    , m_groups(report.groups())
    , m_aggregates(report.findChildren<ReportAggregate *>())
    , m_area(report.printableRect())
{
    m_subDetails = report.findChildren<ReportSubDetail *>(QString(), Qt::FindDirectChildrenOnly);
    for (ReportSubDetail *band : std::as_const(m_subDetails))
        m_masterHeads = m_masterHeads || (prints(band) && band->dataSet());
}

ReportPages ReportLayoutEngine::run()
{
    m_report.m_printTime = Clock::current().now();
    m_report.m_pageNumber = 0;
    m_report.m_detailNumber = 0;
    m_report.m_record = &m_noRecord;
    for (ReportAggregate *a : m_aggregates)
        a->reset();

    ReportDataSource *data = m_report.dataSet();
    ReportBand *detail = m_report.band(ReportBand::Detail);
    if (data)
        data->first();
    const bool hasRows = data && !data->eof();
    if (!hasRows && !m_report.printIfEmpty())
        return m_pages;

    // A row is kept only for a band that prints it once the cursor has
    // moved on (a group's footer, the summary); otherwise each band reads
    // the row being printed where it stands.
    bool keepsRows = prints(m_report.band(ReportBand::Summary));
    for (const ReportGroup *g : std::as_const(m_groups))
        keepsRows = keepsRows || prints(g->footerBand());

    beginPage();
    ReportRecord previous;
    QStringList previousKeys;
    bool firstRow = true;
    while (data && !data->eof()) {
        const ReportRecord record = keepsRows ? ReportRecord(*data) : ReportRecord::current(*data);
        QStringList keys;
        for (const ReportGroup *g : m_groups)
            keys << record.value(g->expression());

        // The outermost group whose value changed; every group inside it
        // closes and opens again.
        qsizetype changed = firstRow ? 0 : m_groups.size();
        for (qsizetype i = 0; !firstRow && i < m_groups.size(); ++i)
            if (keys.at(i) != previousKeys.at(i)) {
                changed = i;
                break;
            }
        if (!firstRow)
            for (qsizetype i = m_groups.size() - 1; i >= changed; --i)
                place(m_groups.at(i)->footerBand(), previous);

        accumulate(record);
        // The headers of the groups that open, each a line of the one
        // outside it, and the row their line.
        for (qsizetype i = changed; i < m_groups.size(); ++i)
            place(m_groups.at(i), record, i > changed, true);
        ++m_report.m_detailNumber;
        place(detail, record, changed < m_groups.size(), m_masterHeads);
        placeChildren(record);

        previous = record;
        previousKeys = keys;
        firstRow = false;
        data->next();
    }
    if (!firstRow)
        for (qsizetype i = m_groups.size() - 1; i >= 0; --i)
            place(m_groups.at(i)->footerBand(), previous);
    place(m_report.band(ReportBand::Summary), firstRow ? m_noRecord : previous);
    // The last page's footer reads the last row when it was kept, and no
    // row otherwise (the one read in place is gone).
    m_report.m_record = keepsRows && !firstRow ? &previous : &m_noRecord;
    finishPage(true);

    completePageCounts();
    m_report.m_record = nullptr;
    return m_pages;
}

void ReportLayoutEngine::beginPage()
{
    // Pages of a run hold about as many prints as the one before.
    const qsizetype previous = m_pages.isEmpty() ? 0 : m_pages.page(m_pages.count() - 1).size();
    m_pages.appendPage().reserve(previous);
    ++m_report.m_pageNumber;
    m_y = m_area.top();
    ReportBand *footer = m_report.band(ReportBand::PageFooter);
    m_bottom = m_area.bottom() - (prints(footer) ? footer->height() : 0);

    const ReportBand::BandType tops[] = { ReportBand::PageHeader, ReportBand::Title, ReportBand::ColumnHeader };
    for (ReportBand::BandType type : tops) {
        ReportBand *band = m_report.band(type);
        if (!prints(band) || (type == ReportBand::Title && m_report.m_pageNumber > 1))
            continue;
        m_y += printAt(band, m_y);
    }
    m_freshPage = true;
}

void ReportLayoutEngine::finishPage(bool last)
{
    ReportBand *footer = m_report.band(ReportBand::PageFooter);
    if (prints(footer) && (last || !footer->lastPageOnly()))
        printAt(footer, m_area.bottom() - footer->height());
    // A finished page holds its prints until the report is let go: no more
    // room than they take.
    m_pages.pages().last().squeeze();
}

void ReportLayoutEngine::place(ReportBand *band, const ReportRecord &record, bool line, bool heading)
{
    if (!prints(band))
        return;
    if (!line)
        m_headings.reset();
    m_report.m_record = &record;
    // Printed onto the page before its place is known, as tall as its texts
    // make it; a band that goes to a new page is moved there, with the
    // headings it is the first line of.
    QList<ReportDrawOp> *page = &m_pages.pages().last();
    QList<ReportPages::PlacedBand> *placed = &m_pages.placedBands().last();
    qsizetype from = page->size();
    const double height = band->print(QPointF(m_area.left(), 0), *page);
    if (m_y + height > m_bottom + 1e-6 && !m_freshPage) {
        const bool carry = m_headings && !m_headings->openedPage;
        const qsizetype headingsFrom = carry ? m_headings->from : from;
        const qsizetype placesFrom = carry ? m_headings->placedFrom : placed->size();
        const double headingsTop = carry ? m_headings->top : m_y;
        QList<ReportDrawOp> printed(
            std::make_move_iterator(page->begin() + headingsFrom), std::make_move_iterator(page->end()));
        page->erase(page->begin() + headingsFrom, page->end());
        const QList<ReportPages::PlacedBand> places(placed->begin() + placesFrom, placed->end());
        placed->erase(placed->begin() + placesFrom, placed->end());
        const qsizetype ownFrom = from - headingsFrom;
        const double headingsHeight = m_y - headingsTop;
        finishPage(false);
        beginPage();
        page = &m_pages.pages().last();
        placed = &m_pages.placedBands().last();
        // The headings keep their places one below the other, from the top.
        const double moveBy = m_y - headingsTop;
        m_headings.reset();
        if (carry)
            m_headings = Headings { page->size(), placed->size(), m_y, true };
        for (qsizetype i = 0; i < ownFrom; ++i)
            printed[i].rect.translate(0, moveBy);
        for (ReportPages::PlacedBand p : places) {
            p.top += moveBy;
            p.bottom += moveBy;
            placed->append(p);
        }
        m_y += headingsHeight;
        from = page->size() + ownFrom;
        page->append(std::move(printed));
    }
    for (auto op = page->begin() + from; op != page->end(); ++op)
        op->rect.translate(0, m_y);
    ReportPages::PlacedBand::Kind kind = ReportPages::PlacedBand::Other;
    switch (band->bandType()) {
    case ReportBand::GroupHeader:
        kind = ReportPages::PlacedBand::GroupHeader;
        break;
    case ReportBand::Detail:
        kind = ReportPages::PlacedBand::Detail;
        break;
    case ReportBand::SubDetail:
        kind = band->isHeadings() ? ReportPages::PlacedBand::Headings : ReportPages::PlacedBand::SubDetail;
        break;
    default:
        break;
    }
    if (!heading)
        m_headings.reset();
    else if (!m_headings)
        m_headings = Headings { from, placed->size(), m_y, m_freshPage };
    placed->append({ kind, m_y, m_y + height });
    m_y += height;
    m_freshPage = false;
}

void ReportLayoutEngine::placeChildren(const ReportRecord &master)
{
    for (ReportSubDetail *band : std::as_const(m_subDetails)) {
        ReportDataSource *children = band->dataSet();
        if (!prints(band) || !children)
            continue;
        ChildRows &index = childRows(band);
        const auto found = index.byLink.constFind(master.value(band->masterField()));
        if (found == index.byLink.constEnd())
            continue;
        for (const ChildRow &row : found.value()) {
            if (!reach(*children, index, row))
                continue;
            // Printed as it is read: no band prints a child row later. Each
            // is a line of its master row (and of a band of headings above).
            const ReportRecord child = ReportRecord::current(*children);
            place(band, child, true, band->isHeadings());
        }
    }
    m_report.m_record = &master;
}

ReportLayoutEngine::ChildRows &ReportLayoutEngine::childRows(ReportSubDetail *band)
{
    const auto known = m_childRows.find(band);
    if (known != m_childRows.end())
        return known->second;
    ChildRows &index = m_childRows[band];
    ReportDataSource *children = band->dataSet();
    qsizetype ordinal = 0;
    for (children->first(); !children->eof(); children->next(), ++ordinal)
        index.byLink[children->value(band->linkField())].append({ ordinal, children->bookmark() });
    index.at = ordinal;
    return index;
}

bool ReportLayoutEngine::reach(ReportDataSource &rows, ChildRows &index, const ChildRow &row)
{
    if (row.bookmark >= 0) {
        if (!rows.moveTo(row.bookmark))
            return false;
        index.at = row.ordinal;
        return true;
    }
    // A source that cannot go back is walked on from where it stands; rows
    // in the order of their masters cost one walk in all.
    if (index.at < 0 || index.at > row.ordinal) {
        rows.first();
        index.at = 0;
    }
    for (; index.at < row.ordinal && !rows.eof(); ++index.at)
        rows.next();
    return !rows.eof();
}

double ReportLayoutEngine::printAt(ReportBand *band, double top)
{
    return band->print(QPointF(m_area.left(), top), m_pages.pages().last());
}

void ReportLayoutEngine::accumulate(const ReportRecord &record)
{
    for (ReportAggregate *a : m_aggregates)
        if (a->band() && a->band()->isEnabled())
            a->accumulate(record);
}

void ReportLayoutEngine::completePageCounts()
{
    const QString total = QString::number(m_pages.count());
    const QString of = ReportServices::current().translate(QStringLiteral("of"));
    for (QList<ReportDrawOp> &page : m_pages.pages())
        for (ReportDrawOp &op : page) {
            if (op.pageCountText == ReportDrawOp::PageCountOnly)
                op.text += total;
            else if (op.pageCountText == ReportDrawOp::PageNumberOfCount)
                op.text += u' ' + of + u' ' + total;
            op.pageCountText = ReportDrawOp::NoPageCount;
        }
}

Report::Report(QObject *parent, const QString &name)
    : QObject(parent)
    , m_pageSize(QPageSize::A4)
{
    setObjectName(name);
}

ReportBand *Report::addBand(ReportBand::BandType type, double height, const QString &name)
{
    if (type == ReportBand::GroupHeader)
        return new ReportGroup(this, QString(), height, name);
    return new ReportBand(this, type, height, name);
}

ReportGroup *Report::addGroup(const QString &fieldName, double headerHeight, double footerHeight, const QString &name)
{
    auto *group = new ReportGroup(this, fieldName, headerHeight, name);
    if (footerHeight > 0)
        group->setFooterBand(new ReportBand(this, ReportBand::GroupFooter, footerHeight));
    return group;
}

ReportSubDetail *Report::addSubDetail(
    ReportDataSource *dataSet, const QString &masterField, const QString &linkField, double height, const QString &name)
{
    return new ReportSubDetail(this, dataSet, masterField, linkField, height, name);
}

ReportBand *Report::band(ReportBand::BandType type) const
{
    for (ReportBand *b : findChildren<ReportBand *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->bandType() == type)
            return b;
    return nullptr;
}

QList<ReportGroup *> Report::groups() const
{
    return findChildren<ReportGroup *>(QString(), Qt::FindDirectChildrenOnly);
}

QSizeF Report::paperSize() const
{
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    return m_orientation == QPageLayout::Landscape ? mm.transposed() : mm;
}

QRectF Report::printableRect() const
{
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(m_margins);
}

ReportPages Report::prepare()
{
    emit preparing();
    return ReportLayoutEngine(*this).run();
}

void Report::forEachRow(ReportDataSource *rows, const std::function<void()> &visit)
{
    const ReportRecord *printing = m_record;
    for (rows->first(); !rows->eof(); rows->next()) {
        const ReportRecord row = ReportRecord::current(*rows);
        m_record = &row;
        visit();
    }
    m_record = printing;
}

void Report::fitToTheRun(const QList<ReportTextItem *> &items, bool together)
{
    // The longest word each item prints, at its own size, over the rows of
    // the data its band prints.
    QHash<ReportDataSource *, QList<ReportTextItem *>> printing;
    QHash<ReportTextItem *, std::pair<QString, double>> longest;
    for (ReportTextItem *item : items) {
        item->setRunPoints(0);
        const auto *child = qobject_cast<const ReportSubDetail *>(item->band());
        if (ReportDataSource *rows = child ? child->dataSet() : m_dataSet; rows && item->isVisible())
            printing[rows] << item;
    }
    for (auto it = printing.cbegin(); it != printing.cend(); ++it)
        forEachRow(it.key(), [&] {
            for (ReportTextItem *item : it.value()) {
                const QString value = item->printedText();
                const QFont font = item->font();
                auto &[word, width] = longest[item];
                // No word of a value is wider than the value.
                if (ReportTextItem::textWidthBound(font, value) <= width)
                    continue;
                for (const QString &w : value.split(u' ', Qt::SkipEmptyParts))
                    if (const double ww = ReportTextItem::textWidth(font, w); ww > width) {
                        word = w;
                        width = ww;
                    }
            }
        });
    for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
        ReportTextItem *item = it.key();
        // A word is set smaller than the item's smallest size rather than
        // broken, down to what still reads on paper.
        constexpr double kSmallestWordPoints = 4;
        QFont font = item->font();
        double points = font.pointSizeF();
        while (points - 0.5 >= std::min(item->minFitPoints(), kSmallestWordPoints)
            && ReportTextItem::textWidth(font, it.value().first) > item->geometry().width()) {
            points -= 0.5;
            font.setPointSizeF(points);
        }
        item->setRunPoints(points);
    }
    if (together && !longest.isEmpty()) {
        double smallest = longest.cbegin().key()->runPoints();
        for (auto it = longest.cbegin(); it != longest.cend(); ++it)
            smallest = std::min(smallest, it.key()->runPoints());
        for (ReportTextItem *item : items)
            item->setRunPoints(smallest);
    }
}

void Report::Preview(QWidget *owner)
{
    const ReportPages pages = prepare();
    if (const ReportPreviewer &show = previewer())
        show(pages, owner);
}

bool Report::exportToPdf(const QString &path)
{
    return prepare().savePdf(path);
}

QString Report::fieldValue(const QString &fieldName) const
{
    return m_record ? m_record->value(fieldName) : QString();
}

void SetReportPreviewer(ReportPreviewer p)
{
    previewer() = std::move(p);
}

ReportPreviewer CurrentReportPreviewer()
{
    return previewer();
}
