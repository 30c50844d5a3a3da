#include "report/ListingReport.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportServices.h"
#include "report/ReportShape.h"
#include "report/ReportSysData.h"

#include <QFontMetricsF>
#include <QImage>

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

double ListingReport::textWidth(const QFont &font, const QString &text)
{
    // The screen's resolution: there rounded glyph advances make a text
    // wider than on paper.
    constexpr double kScreenDpi = 96;
    static QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kScreenDpi / 25.4 * 1000));
        image.setDotsPerMeterY(qRound(kScreenDpi / 25.4 * 1000));
        return image;
    }();
    return QFontMetricsF(font, &probe).horizontalAdvance(text) / kScreenDpi * 25.4;
}

void ListingReport::fitColumns(const QList<QStringList> &values)
{
    const double available = report()->printableRect().width() - (m_rowNumber->isVisible() ? kRowNumberWidth : 0);
    const QFont body = report()->font();
    QList<double> widths;
    double points = body.pointSizeF();
    for (;; points -= 0.5) {
        QFont text = sizedFont(body, points);
        QFont bold = sizedFont(body, points, true);
        widths.clear();
        QList<double> sharedNeeds;
        double fixed = 0;
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns.at(c);
            double need = textWidth(bold, ReportServices::current().translate(column.title->text().trimmed()));
            for (const QString &value : values.value(c))
                need = std::max(need, textWidth(text, value));
            // Both gaps and a little room, so that rounding never touches the next column.
            need += 2 * kGap + 0.5;
            if (column.width > 0) {
                widths << std::max(column.width, need);
                fixed += widths.last();
            } else {
                widths << 0;
                sharedNeeds << need;
            }
        }
        const double share = sharedNeeds.isEmpty() ? 0 : (available - fixed) / sharedNeeds.size();
        const bool fits = fixed <= available
            && std::all_of(sharedNeeds.cbegin(), sharedNeeds.cend(), [&](double n) { return n <= share; });
        if (fits || points - 0.5 < MinFitPoints)
            break;
    }
    for (int c = 0; c < m_columns.size(); ++c) {
        Column &column = m_columns[c];
        column.width = widths.at(c);
        if (points < body.pointSizeF()) {
            column.title->setFont(sizedFont(body, points, true));
            column.field->setFont(sizedFont(body, points));
        }
    }
    layoutColumns();
}

void ListingReport::layoutColumns()
{
    const double width = report()->printableRect().width();
    const double numberWidth = m_rowNumber->isVisible() ? kRowNumberWidth : 0;
    double fixed = 0;
    int shared = 0;
    for (const Column &c : m_columns) {
        fixed += c.width;
        shared += c.width > 0 ? 0 : 1;
    }
    const double share = shared > 0 ? std::max(kMinSharedWidth, (width - numberWidth - fixed) / shared) : 0;

    // Group headings take a row of their own above the column titles.
    const double titleTop = m_groups.isEmpty() ? 0.5 : kHeadingRow + 1;
    m_columnHeader->setHeight(titleTop + kHeadingRow + 1.5);

    m_rowNumberTitle->setGeometry(kGap, titleTop, numberWidth - 2 * kGap, kHeadingRow);
    m_rowNumber->setGeometry(kGap, 0, numberWidth - 2 * kGap, kDetailHeight);
    QList<double> lefts;
    double x = numberWidth;
    for (const Column &c : m_columns) {
        const double w = c.width > 0 ? c.width : share;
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
