/*
 * Builds the common page of the attendance reports and fits their columns to the data of each run.
 * The constructor lays out title and footer; derived layouts add columns through tableRow, or
 * single items through label and field, and attach print handlers for brackets, dates and colours.
 * When the report signals that it is preparing, fitColumns first shares out the widths of each
 * table, then the fields get their font sizes within those widths.
 */
#include "attendance/forms/AttendanceLayout.h"

#include "report/Report.h"
#include "report/ReportDBText.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportPrintable.h"
#include "report/ReportSysData.h"
#include "store/Translate.h"

#include <QFont>

#include <QPageSize>
#include <algorithm>

#include <stdexcept>

AttendanceLayout::AttendanceLayout(const QString &title, QObject *parent)
    : ReportForm(parent)
{
    Report *r = report();
    r->setReportTitle(Translate(title));
    r->setPageSize(QPageSize(QPageSize::Letter));
    r->setOrientation(QPageLayout::Landscape);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6.5);
    r->setFont(font);

    m_titleBand = r->addBand(ReportBand::Title, 24, QStringLiteral("TitleBand1"));
    auto *appl = new ReportLabel(m_titleBand, QStringLiteral("ApplTitle"));
    appl->setGeometry(30, 0, 160, 5);
    auto *company = new ReportLabel(m_titleBand, QStringLiteral("CompanyName"));
    company->setGeometry(30, 5, 160, 5);
    auto *logo = new ReportImage(m_titleBand, QStringLiteral("LogoImage"));
    logo->setGeometry(0, 0, 25, 15);
    m_title = new ReportLabel(m_titleBand, QStringLiteral("QRLTitle"), Translate(title));
    QFont big = font;
    big.setPointSizeF(11);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setFitToBox(true);
    m_title->setGeometry(30, 11, 170, 7);
    // Ends at 259 (200 + 59), as the page number in the footer does (220 + 39), so their right
    // edges line up.
    auto *printed = new ReportSysData(m_titleBand, QStringLiteral("QRSysData1"), ReportSysData::DateTime);
    printed->setGeometry(200, 19, 59, 4);
    printed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_footer = r->addBand(ReportBand::PageFooter, 6, QStringLiteral("PageFooterBand1"));
    m_footer->setLastPageOnly(true);
    auto *page = new ReportSysData(
        m_footer, QStringLiteral("QRSysData2"), ReportSysData::PageNumber, Translate(QStringLiteral("Page #")));
    page->setGeometry(220, 1, 39, 4);
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each field prints all its values at one size: the one its longest
    // word of this run fits at.
    connect(r, &Report::preparing, this, [this] {
        // The rows are looked up at each run, so the data set may be given to the report after the
        // layout is built. The widths must be settled before fitToTheRun, which sizes the text to
        // the boxes.
        for (const Table &table : m_tables)
            fitColumns(table.columns, table.rows ? table.rows : report()->dataSet());
        report()->fitToTheRun(m_fields);
    });
}

// Moves width between the columns of one table without changing their total: a column gives up no
// more than it has to spare, and what is given equals what is taken. Texts that still do not fit
// are left to the font fitting.
void AttendanceLayout::fitColumns(const QList<TableColumn> &columns, ReportDataSource *rows)
{
    if (columns.isEmpty())
        return;
    // The gap that is taken off each field's box, plus a little so that a text does not fill it
    // exactly.
    constexpr double kRoom = FieldGap + 0.3;
    // What each column's texts take on one line, and what its headings and
    // longest value word take at least, at their own sizes.
    QList<double> wants(columns.size(), 0), needs(columns.size(), 0);
    for (qsizetype c = 0; c < columns.size(); ++c)
        for (ReportTextItem *heading : columns.at(c).headings)
            needs[c]
                = std::max(needs.at(c), ReportTextItem::textWidth(heading->font(), heading->printedText()) + kRoom);
    // Without rows the headings alone decide.
    wants = needs;
    if (rows)
        report()->forEachRow(rows, [&] {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                ReportTextItem *field = columns.at(c).field;
                const QString value = field->printedText();
                const QFont font = field->font();
                // If even the bound fits in what the column needs already, the value can raise
                // neither figure, and the exact measuring is saved for each such row.
                if (ReportTextItem::textWidthBound(font, value) + kRoom <= needs.at(c))
                    continue;
                wants[c] = std::max(wants.at(c), ReportTextItem::textWidth(font, value) + kRoom);
                // A value can wrap between words but not within one, so the longest word sets the
                // need and the whole value the want.
                for (const QString &word : value.split(u' ', Qt::SkipEmptyParts))
                    needs[c] = std::max(needs.at(c), ReportTextItem::textWidth(font, word) + kRoom);
            }
        });
    // A group heading needs its columns' widths together.
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const TableColumn &column = columns.at(c);
        if (!column.group)
            continue;
        double together = 0;
        for (qsizetype k = c; k < std::min(columns.size(), c + column.groupColumns); ++k)
            together += needs.at(k);
        const double heading = ReportTextItem::textWidth(column.group->font(), column.group->printedText()) + kRoom;
        // The shortfall is put on the first column of the group: a heading of 20 over needs of 6
        // and 8 raises the 6 to 12.
        needs[c] += std::max(0.0, heading - together);
    }
    QList<double> wanted(columns.size()), widths(columns.size());
    double spare = 0, lackingNeed = 0;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const double w = columns.at(c).w;
        // A group heading may have raised the need above the want, so the larger one counts.
        wanted[c] = std::max(wants.at(c), needs.at(c));
        widths[c] = w;
        spare += std::max(0.0, w - wanted.at(c));
        lackingNeed += std::max(0.0, needs.at(c) - w);
    }
    // What is unused goes to the headings and longest words first, so that
    // they keep the size of the others, then to the values that would wrap.
    const double forNeeds = std::min(spare, lackingNeed);
    double lackingWant = 0;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const double w = columns.at(c).w;
        if (needs.at(c) > w && lackingNeed > 0)
            widths[c] += (needs.at(c) - w) * forNeeds / lackingNeed;
        // Measured after the needs were served, so a need met just in part is still counted here.
        lackingWant += std::max(0.0, wanted.at(c) - widths.at(c));
    }
    const double forWants = std::min(spare - forNeeds, lackingWant);
    const double given = forNeeds + forWants;
    // Columns of 30, 20 and 10 want 20, 34 and 10, and the second needs 24. Spare is 10: 4 go to
    // the need, the other 6 to the want, giving 20, 30 and 10, again 60 together. A column with
    // width to spare was not widened before, so it can reach just the second branch.
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const double w = columns.at(c).w;
        if (wanted.at(c) > widths.at(c) && lackingWant > 0)
            widths[c] += (wanted.at(c) - widths.at(c)) * forWants / lackingWant;
        else if (wanted.at(c) < w && spare > 0)
            widths[c] -= (w - wanted.at(c)) * given / spare;
    }
    QList<double> lefts(columns.size());
    // The columns are set edge to edge from the first one's left, since their old places no longer
    // match the widths.
    double x = columns.first().x;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const TableColumn &column = columns.at(c);
        const double w = widths.at(c);
        lefts[c] = x;
        for (ReportTextItem *heading : column.headings) {
            QRectF at = heading->geometry();
            heading->setGeometry(x, at.top(), w, at.height());
        }
        const QRectF at = column.field->geometry();
        // The field is narrower than its heading by the gap, which keeps neighbouring values
        // apart.
        column.field->setGeometry(x, at.top(), std::max(0.0, w - FieldGap), at.height());
        x += w;
    }
    // A second pass, because a group heading needs the places of columns to its right; its span is
    // cut at the last column.
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (ReportTextItem *group = columns.at(c).group) {
            const qsizetype last = std::min(columns.size(), c + columns.at(c).groupColumns) - 1;
            const QRectF at = group->geometry();
            group->setGeometry(lefts.at(c), at.top(), lefts.at(last) + widths.at(last) - lefts.at(c), at.height());
        }
}

// Makes one heading label per heading text and one field per column, and passes them on for the
// fitting at each run. The result has one entry per column in the same order, with a null heading
// where the column has none, so callers can reach an item by its column's index.
QList<AttendanceLayout::PlacedColumn> AttendanceLayout::tableRow(
    ReportBand *header, ReportBand *detail, const QList<Column> &columns, double top, ReportDataSource *rows)
{
    QList<PlacedColumn> placed;
    QList<TableColumn> table;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        TableColumn column { {}, nullptr, c.x, c.w };
        ReportLabel *heading = nullptr;
        if (c.heading) {
            // Over its column and the ones after it that have none ("Meal
            // Break" over Out and In).
            double span = c.w;
            for (qsizetype next = i + 1; next < columns.size() && !columns.at(next).heading; ++next) {
                span += columns.at(next).w;
                ++column.groupColumns;
            }
            // Kept as the group even over a single column: fitColumns treats it by its span, while
            // the headings list holds the labels that belong to one column.
            heading = label(header, QLatin1String(c.heading), c.x, top, span);
            column.group = heading;
        }
        if (c.under)
            column.headings << label(header, QLatin1String(c.under), c.x, top + 4, c.w);
        ReportDBText *value = field(detail, QLatin1String(c.field), c.x, 0, c.w);
        column.field = value;
        table << column;
        placed.append({ heading, value });
    }
    setTableColumns(table, rows);
    return placed;
}

// Set as given, unlike the constructor's title, which is translated.
void AttendanceLayout::setTitle(const QString &title)
{
    m_title->setCaption(title);
}

QString AttendanceLayout::Bracketed(const QString &time)
{
    return QLatin1Char('(') + time.trimmed() + QLatin1Char(')');
}

// Cuts by position from "yyyy/mm/dd" to "dd/mm/yyyy"; a blank date prints as nothing rather than
// as bare slashes.
QString AttendanceLayout::DayMonthYear(const QString &d)
{
    if (d.trimmed().isEmpty())
        return QString();
    return d.mid(8, 2) + QLatin1Char('/') + d.mid(5, 2) + QLatin1Char('/') + d.left(4);
}

// The colon is taken off for the lookup and put back, so "Name :" and "Name" share one
// translation.
QString AttendanceLayout::Caption(const QString &caption)
{
    const QString colon = QStringLiteral(" :");
    if (caption.endsWith(colon))
        return Translate(caption.chopped(2)) + colon;
    return Translate(caption);
}

// Zero and negative counts are black. A text that is not a whole number raises
// std::invalid_argument, an empty one included, so callers test for that first.
QColor AttendanceLayout::CountColour(const QString &count, const QColor &above)
{
    bool ok = false;
    const int value = count.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(count).toStdString());
    return value > 0 ? above : QColor(Qt::black);
}

QColor AttendanceLayout::StatusColour(const QString &status)
{
    const QString s = status.trimmed();
    // Positions count from 1; one past the end gives a null character, which equals neither "0"
    // nor "1".
    const auto at = [&](int position) { return position <= s.size() ? s.at(position - 1) : QLatin1Char('\0'); };
    const QChar one = QLatin1Char('1');
    // These are the flags BuildStatus sets in day mode for early out, late in, incomplete and
    // absent. "0010000" followed by "00" is red; with "1" in position 9 it is blue. A status
    // shorter than nine characters is not red.
    if ((at(2) == one || at(3) == one || at(5) == one || at(6) == one) && at(9) == QLatin1Char('0'))
        return Qt::red;
    if (at(7) == one || at(9) == one)
        return Qt::blue;
    return Qt::black;
}

ReportLabel *AttendanceLayout::label(ReportBand *band, const QString &caption, double x, double y, double w, double h)
{
    auto *item = new ReportLabel(band, QString(), Caption(caption));
    item->setGeometry(x, y, w, h);
    return item;
}

ReportDBText *AttendanceLayout::field(ReportBand *band, const QString &name, double x, double y, double w, double h)
{
    auto *item = new ReportDBText(band, QStringLiteral("QRDB") + name, name);
    item->setGeometry(x, y, std::max(0.0, w - FieldGap), h);
    // The layouts place their fields for usual values: longer ones get
    // smaller, then wrap, rather than running into their neighbour.
    item->setFitToBox(true, MinFitPoints);
    // Collected for fitToTheRun, which gives each field one size over the whole run.
    m_fields << item;
    return item;
}

void AttendanceLayout::bracket(ReportDBText *item)
{
    item->setOnPrint([](ReportTextItem *, QString &value) { value = Bracketed(value); });
}

void AttendanceLayout::asDate(ReportDBText *item)
{
    item->setOnPrint([](ReportTextItem *, QString &value) { value = DayMonthYear(value); });
}

void AttendanceLayout::trimmedTranslated(ReportDBText *item)
{
    item->setOnPrint([](ReportTextItem *, QString &value) { value = Translate(value.trimmed()); });
}

void AttendanceLayout::countColoured(ReportDBText *item, const QColor &above)
{
    // The colour mode is read as each value prints, so it can be set after the layout is built.
    // Black is set explicitly because the same item prints the next row and would keep the last
    // colour.
    item->setOnPrint([this, above](ReportTextItem *sender, QString &value) {
        sender->setFontColor(m_colourMode && !value.isEmpty() ? CountColour(value, above) : QColor(Qt::black));
    });
}

void AttendanceLayout::statusColoured(ReportDBText *item)
{
    item->setOnPrint([this](ReportTextItem *sender, QString &value) {
        sender->setFontColor(Qt::black);
        if (value.isEmpty())
            value = QStringLiteral("-");
        // The colour comes from the STATUS field of the row being printed, not from the text of
        // this item, so it also applies to the "-" of an empty value.
        if (m_colourMode)
            sender->setFontColor(StatusColour(report()->fieldValue(QStringLiteral("STATUS"))));
    });
}
