#include "report/ListingReport.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportDataSource.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"
#include "report/ReportSysData.h"

#include <algorithm>
#include <numeric>

namespace {
// Millimetres.
constexpr double kTitleHeight = 26;
constexpr double kHeadingRow = 6;
constexpr double kDetailHeight = 5.5;
constexpr double kFooterHeight = 8;
constexpr double kRowNumberWidth = 12;
constexpr double kMinSharedWidth = 15;
constexpr double kGap = 0.8; // between a column's text and its neighbours
constexpr double kSideWidth = 55;
constexpr double kLogoWidth = 40;

QFont sizedFont(const QFont &base, double points, bool bold = false)
{
    QFont f(base);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A text broken into lines takes more than its width divided by the
// column's: lines end at spaces.
constexpr double kWrapSlack = 1.5;

// Where even the columns' titles and longest words do not fit the page:
// each column keeps what it needs while that is no more than an equal share
// of what the narrower ones leave, and the wider ones share the rest alike.
// Only a word wider than its share breaks; no column is narrower than the
// page divided among them all.
QList<double> sharedFairly(const QList<double> &least, double available)
{
    QList<int> order(least.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return least.at(a) < least.at(b); });
    QList<double> widths(least.size());
    double left = available;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const double share = left / double(order.size() - i);
        widths[order.at(i)] = std::min(least.at(order.at(i)), share);
        left -= widths.at(order.at(i));
    }
    return widths;
}

void translateOnPrint(ReportTextItem *, QString &value)
{
    value = ReportServices::current().translate(value);
}
} // namespace

ListingReport::ListingReport(const QString &reportTitle, QObject *parent)
    : ReportForm(parent)
{
    Report *r = report();
    r->setReportTitle(ReportServices::current().translate(reportTitle));
    r->setPageSize(QPageSize(QPageSize::Letter));
    r->setOrientation(QPageLayout::Landscape);
    r->setFont(sizedFont(r->font(), 9));
    const double width = r->printableRect().width();
    const double middle = width - 2 * kSideWidth;

    m_titleBand = r->addBand(ReportBand::Title, kTitleHeight, QStringLiteral("TitleBand"));
    auto *logo = new ReportImage(m_titleBand, QStringLiteral("LogoImage"));
    logo->setGeometry(0, 0, kLogoWidth, 20);
    auto *applTitle = new ReportLabel(m_titleBand, QStringLiteral("ApplTitle"));
    applTitle->setGeometry(kSideWidth, 0, middle, 7);
    applTitle->setFont(sizedFont(r->font(), 12, true));
    applTitle->setAlignment(Qt::AlignCenter);
    auto *title = new ReportSysData(m_titleBand, QStringLiteral("ReportTitle"), ReportSysData::ReportTitle);
    title->setGeometry(kSideWidth, 7.5, middle, 8);
    title->setFont(sizedFont(r->font(), 14, true));
    title->setAlignment(Qt::AlignCenter);
    auto *company = new ReportLabel(m_titleBand, QStringLiteral("CompanyName"));
    company->setGeometry(kSideWidth, 16, middle, 6);
    company->setFont(sizedFont(r->font(), 10));
    company->setAlignment(Qt::AlignCenter);
    auto *printDate = new ReportSysData(m_titleBand, QStringLiteral("PrintDate"), ReportSysData::DateTime);
    printDate->setGeometry(width - kSideWidth, 0, kSideWidth, 6);
    printDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_columnHeader = r->addBand(ReportBand::ColumnHeader, kHeadingRow + 1.5, QStringLiteral("ColumnHeaderBand"));
    m_rowNumberTitle = makeLabel(m_columnHeader, QStringLiteral("lblNo"), QStringLiteral("No."));
    m_headerRule = new ReportShape(m_columnHeader, QStringLiteral("HeaderRule"));

    m_detail = r->addBand(ReportBand::Detail, kDetailHeight, QStringLiteral("DetailBand"));
    m_rowNumber = new ReportSysData(m_detail, QStringLiteral("RowNumber"), ReportSysData::DetailNo);

    m_pageFooter = r->addBand(ReportBand::PageFooter, kFooterHeight, QStringLiteral("PageFooterBand"));
    auto *footerRule = new ReportShape(m_pageFooter, QStringLiteral("FooterRule"));
    footerRule->setGeometry(0, 0, width, 1);
    auto *page = new ReportSysData(m_pageFooter, QStringLiteral("PageNumber"), ReportSysData::PageNumber,
        ReportServices::current().translate(QStringLiteral("Page #")));
    page->setGeometry(width - 50, 1.5, 50, 6);
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    layoutColumns();
    // Laid out again for the values of the run.
    connect(r, &Report::preparing, this, [this] {
        measureValues();
        layoutColumns();
    });
}

ReportLabel *ListingReport::makeLabel(ReportBand *band, const QString &name, const QString &caption)
{
    auto *label = new ReportLabel(band, name, caption);
    label->setFont(sizedFont(report()->font(), report()->font().pointSizeF(), true));
    label->setOnPrint(translateOnPrint);
    return label;
}

ReportDBText *ListingReport::addColumn(
    const QString &title, const QString &fieldName, double width, Qt::Alignment alignment)
{
    Column column { makeLabel(m_columnHeader, QStringLiteral("lbl") + fieldName, title),
        new ReportDBText(m_detail, fieldName, fieldName), width };
    column.title->setAlignment(alignment | Qt::AlignVCenter);
    column.field->setAlignment(alignment | Qt::AlignVCenter);
    // A value wider than its column even at the smallest size wraps.
    column.field->setFitToBox(true, MinFitPoints);
    m_columns.append(column);
    layoutColumns();
    return column.field;
}

ReportLabel *ListingReport::addColumnGroup(const QString &heading, int first, int count)
{
    ColumnGroup group { makeLabel(m_columnHeader, QString(), heading), new ReportShape(m_columnHeader), first, count };
    group.heading->setAlignment(Qt::AlignCenter);
    m_groups.append(group);
    layoutColumns();
    return group.heading;
}

void ListingReport::setRowNumbers(bool shown)
{
    m_rowNumberTitle->setVisible(shown);
    m_rowNumber->setVisible(shown);
    layoutColumns();
}

void ListingReport::setRowTop(double mm)
{
    m_rowTop = mm;
    layoutColumns();
}

void ListingReport::setHeaderTop(double mm)
{
    m_headerTop = mm;
    layoutColumns();
}

void ListingReport::followColumn(ReportPrintable *item, int column)
{
    const QRectF at = m_columns.at(column).field->geometry();
    const bool columnWide = qAbs(item->geometry().width() - at.width()) < 0.01;
    m_followers.append({ item, column, item->geometry().left() - at.left(), columnWide });
}

void ListingReport::measureValues()
{
    const QFont body = report()->font();
    m_widest = QList<Widest>(m_columns.size());
    QList<double> widest(m_columns.size(), -1), longestWord(m_columns.size(), -1);
    const auto measure = [&](int c, const QString &value) {
        // Most values are narrower than the widest so far by their letters
        // alone, and their words than the longest word so far: only the
        // value or word that might be wider is measured.
        double w = -1;
        if (ReportTextItem::textWidthBound(body, value) > widest.at(c)) {
            w = textWidth(body, value);
            if (w > widest.at(c)) {
                widest[c] = w;
                m_widest[c].text = value;
            }
            // No word of a value is wider than the value.
            if (w <= longestWord.at(c))
                return;
        }
        for (const QStringView word : QStringView(value).tokenize(u' ', Qt::SkipEmptyParts)) {
            if (ReportTextItem::textWidthBound(body, word) <= longestWord.at(c))
                continue;
            // A value of one word is its word.
            const bool whole = word.size() == value.size();
            if (const double ww = whole && w >= 0 ? w : textWidth(body, word.toString()); ww > longestWord.at(c)) {
                longestWord[c] = ww;
                m_widest[c].word = whole ? value : word.toString();
            }
        }
    };
    // Each column's own field over the rows, and a field placed under a
    // column as wide as it over the rows of its band.
    ReportDataSource *data = report()->dataSet();
    QHash<ReportDataSource *, QList<std::pair<int, ReportTextItem *>>> printing;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field->isVisible())
            printing[data] << std::pair<int, ReportTextItem *> { c, m_columns.at(c).field };
    for (const Follower &f : std::as_const(m_followers))
        if (auto *field = qobject_cast<ReportDBText *>(f.item); field && f.columnWide && field->isVisible()) {
            const auto *child = qobject_cast<const ReportSubDetail *>(field->band());
            printing[child ? child->dataSet() : data] << std::pair<int, ReportTextItem *> { f.column, field };
        }
    for (auto it = printing.cbegin(); it != printing.cend(); ++it)
        if (it.key())
            report()->forEachRow(it.key(), [&] {
                for (const auto &[c, item] : it.value())
                    measure(c, item->printedText());
            });
}

void ListingReport::widenForGroups(QList<double> &widths, const QFont &bold) const
{
    constexpr double kRoom = 2 * kGap + 0.5;
    for (const ColumnGroup &g : m_groups) {
        const int first = std::clamp(g.first, 0, int(m_columns.size()));
        const int end = std::clamp(g.first + g.count, first, int(m_columns.size()));
        double under = 0;
        for (int c = first; c < end; ++c)
            under += widths.at(c);
        const QString heading = ReportServices::current().translate(g.heading->text().trimmed());
        const double missing = textWidth(bold, heading) + kRoom - under;
        if (missing > 0 && end > first)
            for (int c = first; c < end; ++c)
                widths[c] += missing / (end - first);
    }
}

int ListingReport::maxLines(const QFont &font) const
{
    // The first page's body, below the title band and the column titles
    // and above the foot.
    const double body = report()->printableRect().height() - kTitleHeight - m_columnHeader->height() - kFooterHeight;
    return 1 + int((body - kDetailHeight) / ReportTextItem::lineSpacing(font));
}

QList<double> ListingReport::fittedWidths(double &points) const
{
    const double available = report()->printableRect().width() - (m_rowNumber->isVisible() ? kRowNumberWidth : 0);
    const QFont body = report()->font();
    const auto translated
        = [](const ReportLabel *label) { return ReportServices::current().translate(label->text().trimmed()); };
    // Both gaps and a little room, so that rounding never touches the next column.
    constexpr double kRoom = 2 * kGap + 0.5;
    // What each column needs for its texts on one line, and the least it
    // needs when its values wrap: its title and its longest word.
    QList<double> needs, least;
    double needed = 0;
    for (points = body.pointSizeF();; points -= 0.5) {
        const QFont text = sizedFont(body, points);
        const QFont bold = sizedFont(body, points, true);
        needs.clear();
        least.clear();
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns.at(c);
            const Widest widest = m_widest.value(c);
            const double title = textWidth(bold, translated(column.title)) + kRoom;
            const double value = textWidth(text, widest.text);
            // A sharing column keeps some room for its values; one that
            // prints none needs only its title.
            const bool sharing = column.width <= 0 && !widest.text.isEmpty();
            needs << std::max({ title, value + kRoom, sharing ? kMinSharedWidth : 0 });
            // Narrow enough to wrap onto more lines than a page's body holds
            // is too narrow: the row would run over the page's foot.
            least << std::max({ title, textWidth(text, widest.word) + kRoom,
                value * kWrapSlack / std::max(1, maxLines(text)) + kRoom });
        }
        // A caption placed under a column as wide as it needs it as wide as
        // a title, at its own size.
        for (const Follower &f : m_followers)
            if (const auto *label = qobject_cast<const ReportLabel *>(f.item); label && f.columnWide) {
                const double need = textWidth(label->font(), translated(label)) + kRoom;
                needs[f.column] = std::max(needs.at(f.column), need);
                least[f.column] = std::max(least.at(f.column), need);
            }
        widenForGroups(least, bold);
        for (int c = 0; c < m_columns.size(); ++c)
            needs[c] = std::max(needs.at(c), least.at(c));
        widenForGroups(needs, bold);
        needed = std::accumulate(needs.cbegin(), needs.cend(), 0.0);
        if (needed <= available || points - 0.5 < MinFitPoints)
            break;
    }

    QList<double> widths;
    double wanted = 0;
    int shared = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        const double set = m_columns.at(c).width;
        widths << std::max(set, needs.at(c));
        wanted += widths.last();
        shared += set > 0 ? 0 : 1;
    }
    if (wanted <= available) {
        // The sharing columns that print something split what the others
        // leave; an empty one keeps its title's width.
        int printing = 0;
        for (int c = 0; c < m_columns.size(); ++c)
            printing += m_columns.at(c).width <= 0 && !m_widest.value(c).text.isEmpty() ? 1 : 0;
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns.at(c).width <= 0 && (printing == 0 || !m_widest.value(c).text.isEmpty()))
                widths[c] += (available - wanted) / (printing > 0 ? printing : shared);
    } else if (needed <= available) {
        // The set columns give up part of what their texts do not need.
        const double keep = (available - needed) / (wanted - needed);
        for (int c = 0; c < m_columns.size(); ++c)
            widths[c] = needs.at(c) + (widths.at(c) - needs.at(c)) * keep;
    } else {
        // Even the smallest texts are too wide: every column keeps its title
        // and longest word, and those of longer values share what is left by
        // what they lack.
        const double minimum = std::accumulate(least.cbegin(), least.cend(), 0.0);
        const double lacking = needed - minimum;
        if (minimum >= available || lacking <= 0)
            return sharedFairly(least, available);
        for (int c = 0; c < m_columns.size(); ++c)
            widths[c] = least.at(c) + (needs.at(c) - least.at(c)) * (available - minimum) / lacking;
    }
    return widths;
}

void ListingReport::layoutColumns()
{
    double points = 0;
    const QList<double> widths = fittedWidths(points);
    // Smaller texts only where the page is too narrow for them; a later
    // layout with room again gives the body size back.
    const QFont body = report()->font();
    if (points < body.pointSizeF() || m_smaller) {
        m_smaller = points < body.pointSizeF();
        for (const Column &c : std::as_const(m_columns)) {
            c.title->setFont(sizedFont(body, points, true));
            c.field->setFont(sizedFont(body, points));
        }
        for (const ColumnGroup &g : std::as_const(m_groups))
            g.heading->setFont(sizedFont(body, points, true));
        m_rowNumberTitle->setFont(sizedFont(body, points, true));
        m_rowNumber->setFont(sizedFont(body, points));
        // A text under a column as wide as it is of that column: its size too.
        for (const Follower &f : std::as_const(m_followers))
            if (auto *text = dynamic_cast<ReportTextItem *>(f.item); text && f.columnWide)
                text->setFont(sizedFont(body, points, text->font().bold()));
    }
    // One size down a column: a value wider than its column wraps at that
    // size rather than getting smaller than the values beside it.
    for (const Column &c : std::as_const(m_columns))
        c.field->setFitToBox(true, points);

    const double width = report()->printableRect().width();
    const double numberWidth = m_rowNumber->isVisible() ? kRowNumberWidth : 0;

    // Group headings take a row of their own above the column titles.
    const double titleTop = m_headerTop + (m_groups.isEmpty() ? 0.5 : kHeadingRow + 1);
    m_columnHeader->setHeight(titleTop + kHeadingRow + 1.5);

    m_rowNumberTitle->setGeometry(kGap, titleTop, numberWidth - 2 * kGap, kHeadingRow);
    m_rowNumber->setGeometry(kGap, m_rowTop, numberWidth - 2 * kGap, kDetailHeight);
    QList<double> lefts;
    double x = numberWidth;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns.at(i);
        const double w = widths.at(i);
        lefts << x;
        // Both gaps, or as much of them as a column narrower than its gaps
        // can give: its box keeps most of its width.
        const double gap = std::min(kGap, w / 4);
        c.title->setGeometry(x + gap, titleTop, w - 2 * gap, kHeadingRow);
        c.field->setGeometry(x + gap, m_rowTop, w - 2 * gap, kDetailHeight);
        c.field->setWidestValue(i < m_widest.size() ? textWidth(c.field->font(), m_widest.at(i).text) : -1);
        x += w;
    }
    lefts << x;
    for (const ColumnGroup &g : m_groups) {
        const int first = std::clamp(g.first, 0, int(m_columns.size()));
        const int end = std::clamp(g.first + g.count, first, int(m_columns.size()));
        const double left = lefts.at(first);
        const double right = lefts.at(end);
        g.heading->setGeometry(left + kGap, m_headerTop, right - left - 2 * kGap, kHeadingRow);
        g.rule->setGeometry(left + kGap, m_headerTop + kHeadingRow, right - left - 2 * kGap, 1);
    }
    m_headerRule->setGeometry(0, titleTop + kHeadingRow, width, 1.5);
    for (const Follower &f : std::as_const(m_followers)) {
        const QRectF column = m_columns.at(f.column).field->geometry();
        QRectF at = f.item->geometry();
        at.moveLeft(column.left() + f.offset);
        if (f.columnWide)
            at.setWidth(column.width());
        f.item->setGeometry(at);
    }
}
