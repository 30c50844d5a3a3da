#pragma once
// A band of a report: a strip of the page as wide as the printable area that
// prints its items together. Which band prints where is fixed by its type:
// the title once at the top of the report, the page header and column header
// at the top of every page, group headers and footers around each run of rows
// with the same group value, the detail once per row, the summary after the
// last row and the page footer at the bottom of every page. A sub-detail band
// prints the child rows of each master row right after its detail band.
// Heading lines keep to the lines they head: a group header, and a detail
// band over sub-detail lines, never end a page without the first line after
// them; they go to the next page with it (unless they opened their page).

#include "report/ReportDrawOp.h"

#include <QList>
#include <QObject>

class Report;
class ReportPrintable;

class ReportBand : public QObject
{
    Q_OBJECT
public:
    enum BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, SubDetail };

    // Bands are made by the report (Report::addBand, Report::addGroup).
    ReportBand(Report *report, BandType type, double height, const QString &name = QString());

    Report *report() const;
    BandType bandType() const { return m_type; }

    // Millimetres.
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }

    // A disabled band prints nothing and takes no room.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Page footer only: printed on the last page alone (its room is kept
    // free on every page).
    bool lastPageOnly() const { return m_lastPageOnly; }
    void setLastPageOnly(bool lastOnly) { m_lastPageOnly = lastOnly; }

    // Sub-detail only: a band of headings over the lines of the sub-detail
    // band after it, which stays on the page of the first of them (as a
    // group header and a detail band with sub-detail lines under it do).
    bool isHeadings() const { return m_headings; }
    void setHeadings(bool headings) { m_headings = headings; }

    // The items, in the order they were made (later ones print over earlier).
    QList<ReportPrintable *> items() const;

    // Appends the prints of the visible items; origin is the band's top-left
    // corner on the paper. Returns the height the band takes: taller than
    // height() by what a text that wrapped onto more lines grew, and the
    // items below such a text (those whose top is at or below its bottom,
    // in its column of the block when it stands in one: ReportPrintable::
    // stack) printed that much lower.
    double print(const QPointF &origin, QList<ReportDrawOp> &ops);

private:
    BandType m_type;
    double m_height;
    bool m_enabled = true;
    bool m_lastPageOnly = false;
    bool m_headings = false;
};

// The header band of a group: printed before the first row and again before
// every row whose group value (a field) differs from the row before; its
// footer band, when it has one, closes each run. Groups nest in the order they
// were added to the report, the first outermost.
class ReportGroup : public ReportBand
{
    Q_OBJECT
public:
    ReportGroup(Report *report, const QString &expression, double height, const QString &name = QString());

    // The name of the field whose value starts a new group.
    QString expression() const { return m_expression; }
    void setExpression(const QString &fieldName) { m_expression = fieldName; }

    ReportBand *footerBand() const { return m_footer; }
    void setFooterBand(ReportBand *footer) { m_footer = footer; }

private:
    QString m_expression;
    ReportBand *m_footer = nullptr;
};

class ReportDataSource;

// The band of a second data source: printed once for each of its rows whose
// link field equals the master field of the row just printed by the detail
// band, in the source's order, right after that detail band; not at all for a
// master row without children. Page breaks fall between child rows, and the
// new page gets its column headers as any page does; a master row's detail
// band never ends a page without its first child row under it. While a child
// row prints, the report's field values are the child's.
class ReportSubDetail : public ReportBand
{
    Q_OBJECT
public:
    ReportSubDetail(Report *report, ReportDataSource *dataSet, const QString &masterField, const QString &linkField,
        double height, const QString &name = QString());

    // Not owned.
    ReportDataSource *dataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSource *dataSet) { m_dataSet = dataSet; }
    QString masterField() const { return m_masterField; }
    QString linkField() const { return m_linkField; }

private:
    ReportDataSource *m_dataSet;
    QString m_masterField;
    QString m_linkField;
};
