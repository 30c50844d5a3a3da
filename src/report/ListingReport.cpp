#include "report/ListingReport.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"
#include "report/ReportSysData.h"

#include <algorithm>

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

void ListingReport::fitColumns(const QList<QStringList> &values)
{
    // Only the widest text of each column is kept: it stays the widest at
    // the smaller sizes too.
    const QFont body = report()->font();
    m_widestValues.clear();
    for (const QStringList &column : values) {
        QString widest;
        double most = -1;
        for (const QString &value : column)
            if (const double w = textWidth(body, value); w > most) {
                most = w;
                widest = value;
            }
        m_widestValues << widest;
    }
    layoutColumns();
}

QList<double> ListingReport::fittedWidths(double &points) const
{
    const double available = report()->printableRect().width() - (m_rowNumber->isVisible() ? kRowNumberWidth : 0);
    const QFont body = report()->font();
    const auto translated
        = [](const ReportLabel *label) { return ReportServices::current().translate(label->text().trimmed()); };
    // Both gaps and a little room, so that rounding never touches the next column.
    constexpr double kRoom = 2 * kGap + 0.5;
    QList<double> widths;
    for (points = body.pointSizeF();; points -= 0.5) {
        const QFont text = sizedFont(body, points);
        const QFont bold = sizedFont(body, points, true);
        widths.clear();
        QList<double> needs;
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns.at(c);
            const double need
                = std::max(textWidth(bold, translated(column.title)), textWidth(text, m_widestValues.value(c)));
            needs << need + kRoom;
            widths << (column.width > 0 ? std::max(column.width, needs.last()) : 0);
        }
        // A group heading wider than its columns widens the set ones under it.
        for (const ColumnGroup &g : m_groups) {
            const int first = std::clamp(g.first, 0, int(m_columns.size()));
            const int end = std::clamp(g.first + g.count, first, int(m_columns.size()));
            double under = 0;
            int set = 0;
            for (int c = first; c < end; ++c) {
                under += widths.at(c);
                set += m_columns.at(c).width > 0 ? 1 : 0;
            }
            const double missing = textWidth(bold, translated(g.heading)) + kRoom - under;
            if (missing > 0 && set > 0 && set == end - first)
                for (int c = first; c < end; ++c)
                    widths[c] += missing / set;
        }
        double fixed = 0;
        QList<double> sharedNeeds;
        for (int c = 0; c < m_columns.size(); ++c) {
            fixed += widths.at(c);
            if (m_columns.at(c).width <= 0)
                sharedNeeds << needs.at(c);
        }
        const double share = sharedNeeds.isEmpty() ? 0 : (available - fixed) / sharedNeeds.size();
        const bool fits = fixed <= available
            && std::all_of(sharedNeeds.cbegin(), sharedNeeds.cend(), [&](double n) { return n <= share; });
        if (fits || points - 0.5 < MinFitPoints)
            return widths;
    }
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
    }

    const double width = report()->printableRect().width();
    const double numberWidth = m_rowNumber->isVisible() ? kRowNumberWidth : 0;
    double fixed = 0;
    int shared = 0;
    for (const double w : widths) {
        fixed += w;
        shared += w > 0 ? 0 : 1;
    }
    const double share = shared > 0 ? std::max(kMinSharedWidth, (width - numberWidth - fixed) / shared) : 0;

    // Group headings take a row of their own above the column titles.
    const double titleTop = m_groups.isEmpty() ? 0.5 : kHeadingRow + 1;
    m_columnHeader->setHeight(titleTop + kHeadingRow + 1.5);

    m_rowNumberTitle->setGeometry(kGap, titleTop, numberWidth - 2 * kGap, kHeadingRow);
    m_rowNumber->setGeometry(kGap, 0, numberWidth - 2 * kGap, kDetailHeight);
    QList<double> lefts;
    double x = numberWidth;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns.at(i);
        const double w = widths.at(i) > 0 ? widths.at(i) : share;
        lefts << x;
        c.title->setGeometry(x + kGap, titleTop, w - 2 * kGap, kHeadingRow);
        c.field->setGeometry(x + kGap, 0, w - 2 * kGap, kDetailHeight);
        x += w;
    }
    lefts << x;
    for (const ColumnGroup &g : m_groups) {
        const int first = std::clamp(g.first, 0, int(m_columns.size()));
        const int end = std::clamp(g.first + g.count, first, int(m_columns.size()));
        const double left = lefts.at(first);
        const double right = lefts.at(end);
        g.heading->setGeometry(left + kGap, 0, right - left - 2 * kGap, kHeadingRow);
        g.rule->setGeometry(left + kGap, kHeadingRow, right - left - 2 * kGap, 1);
    }
    m_headerRule->setGeometry(0, titleTop + kHeadingRow, width, 1.5);
}
