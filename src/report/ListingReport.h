#pragma once
// The listing report most setting reports of the station are: landscape
// letter paper; a title band with the logo (LogoImage), the application title
// (ApplTitle), the report title, the company name (CompanyName) and the print
// date and time; column titles on every page; one detail row per record with
// its running number under "No."; "Page #" and the page number at the foot of
// every page. Nothing is printed when there are no rows. A listing report form
// only names its title and its columns:
//
//     ListingReport r(QStringLiteral("Department Setting Report"));
//     r.addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 40);
//     r.addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
//     r.report()->setDataSet(&rows);
//
// The title is translated when the form is made and every fixed label when it
// is printed. A column that prints a decoded value gets a print handler on
// the data field addColumn returns.

#include "report/ReportForm.h"
#include "report/ReportPrintable.h"

#include <QList>

class ReportBand;
class ReportDBText;
class ReportShape;
class ReportSysData;

class ListingReport : public ReportForm
{
    Q_OBJECT
public:
    explicit ListingReport(const QString &reportTitle, QObject *parent = nullptr);

    Report *QuickReport1() const { return report(); }

    // A column: its title, the field it prints, its width in millimetres (0
    // shares the width the fixed columns leave) and the alignment of title
    // and value.
    ReportDBText *addColumn(
        const QString &title, const QString &fieldName, double width = 0, Qt::Alignment alignment = Qt::AlignLeft);
    // A heading printed above `count` columns from column `first` (from 0).
    ReportLabel *addColumnGroup(const QString &heading, int first, int count);

    // Every column is as wide as its title (and a group heading as its
    // columns together) and as the widest value it prints in this run (the
    // rows are walked through the print handlers as the report is prepared,
    // and the columns laid out again for them). A column of a set width keeps
    // it while the page has room, and gives up what its texts do not need
    // when it has not; a sharing column takes what the others leave. When
    // the texts do not fit at the body size they get smaller, half a point
    // at a time down to MinFitPoints, all of them alike (the row numbers
    // too); when even that is too wide, each column keeps its title and its
    // longest word, the columns of longer values share what is left, and a
    // value too wide for its column wraps at that size, its row as tall as
    // its lines (never taller than a page's body). A sharing column that
    // prints nothing keeps only its title's width. Where even the titles and
    // longest words do not fit, a column keeps them while they are no wider
    // than an equal share of the page, and only a wider word breaks.
    static constexpr double MinFitPoints = 6;
    // The width of a text in millimetres as it prints.
    static double textWidth(const QFont &font, const QString &text) { return ReportTextItem::textWidth(font, text); }

    // An item of another band placed by a column (a line under it, a
    // sub-detail field in its place) moves with the column when the columns
    // are laid out again; its width follows the column's when it had it.
    void followColumn(ReportPrintable *item, int column);

    // The running row number column "No." (shown unless switched off).
    void setRowNumbers(bool shown);
    // How far (mm) below the top of its band the row's texts stand: a gap
    // that sets a row apart from the lines printed under the row before it
    // (a block of lines of its own below each row). 0 unless set.
    void setRowTop(double mm);
    // How far (mm) below the top of the column header band the column
    // titles (and group headings) stand: room for lines of the form's own
    // above them, printed with them on every page. 0 unless set.
    void setHeaderTop(double mm);

    int columnCount() const { return int(m_columns.size()); }
    ReportLabel *columnTitle(int column) const { return m_columns.at(column).title; }
    ReportDBText *columnField(int column) const { return m_columns.at(column).field; }

    ReportBand *titleBand() const { return m_titleBand; }
    ReportBand *columnHeaderBand() const { return m_columnHeader; }
    ReportBand *detailBand() const { return m_detail; }
    ReportBand *pageFooterBand() const { return m_pageFooter; }

private:
    struct Column
    {
        ReportLabel *title;
        ReportDBText *field;
        double width;
    };
    struct Follower
    {
        ReportPrintable *item;
        int column;
        double offset; // from the column's left
        bool columnWide;
    };
    struct ColumnGroup
    {
        ReportLabel *heading;
        ReportShape *rule;
        int first;
        int count;
    };

    ReportLabel *makeLabel(ReportBand *band, const QString &name, const QString &caption);
    // The widest text each column prints in this run, and its longest word,
    // at the body size.
    struct Widest
    {
        QString text;
        QString word;
    };

    // How many lines of `font` a row holds without growing taller than a
    // page's body.
    int maxLines(const QFont &font) const;
    // The width of each column and the text size in points at which the
    // titles, group headings and values fit.
    QList<double> fittedWidths(double &points) const;
    // A group heading wider than its columns widens them.
    void widenForGroups(QList<double> &widths, const QFont &bold) const;
    void measureValues();
    void layoutColumns();

    ReportBand *m_titleBand;
    ReportBand *m_columnHeader;
    ReportBand *m_detail;
    ReportBand *m_pageFooter;
    ReportLabel *m_rowNumberTitle;
    ReportSysData *m_rowNumber;
    ReportShape *m_headerRule;
    QList<Column> m_columns;
    QList<ColumnGroup> m_groups;
    QList<Follower> m_followers;
    QList<Widest> m_widest;
    // The column texts are below the body size.
    bool m_smaller = false;
    double m_rowTop = 0;
    double m_headerTop = 0;
};
