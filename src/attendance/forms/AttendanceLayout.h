#pragma once
// The look every attendance report layout shares: landscape letter paper; a
// title band with the program's title, the company and its logo, the report
// title and the print date and time (first page only); "Page #" on the last
// page only; captions through the translator (a caption ending in " :" keeps
// those two characters after translation); times in brackets, daily dates as
// dd/mm/yyyy; and the colour rules of the counts and the daily status.
//
// A layout class builds its bands on these helpers; the form that prints it
// sets the colour mode, fills the header and previews it.

#include "report/ReportForm.h"

#include <QColor>
#include <QList>
#include <QString>

class ReportBand;
class ReportDataSource;
class ReportDBText;
class ReportLabel;
class ReportTextItem;

class AttendanceLayout : public ReportForm
{
    Q_OBJECT
public:
    AttendanceLayout(const QString &title, QObject *parent = nullptr);

    // The report title printed in the title band.
    ReportLabel *lblTitle() const { return m_title; }
    void setTitle(const QString &title);

    bool colourMode() const { return m_colourMode; }
    void setColourMode(bool on) { m_colourMode = on; }

    ReportBand *titleBand() const { return m_titleBand; }
    ReportBand *pageFooter() const { return m_footer; }

    // The print rules, for the layouts and their tests.
    static QString Bracketed(const QString &time);
    static QString DayMonthYear(const QString &yyyymmdd);
    // A caption through the translator; " :" at its end is kept.
    static QString Caption(const QString &caption);
    // The monthly counts: red (or blue) when greater than zero, else black.
    // A count that is not a number raises std::invalid_argument.
    static QColor CountColour(const QString &count, const QColor &above);
    // The daily status text: red when Early Out, Late In, Incomplete or
    // Absent is set off leave, else blue on a non-working day or on leave,
    // else black.
    static QColor StatusColour(const QString &status);
    // The smallest size a field's value is printed at before it wraps.
    static constexpr double MinFitPoints = 5;

protected:
    // A row of fields side by side under their headings, placed for usual
    // values: on preparing, the columns that leave part of their width
    // unused (an empty one keeps its headings' width) give it, first to the
    // columns whose headings or longest word need more than theirs, then to
    // those whose values would wrap, in proportion; the columns keep their
    // order and their whole span. A group heading stands over its column
    // and the groupColumns - 1 after it, as wide as they are together.
    struct TableColumn
    {
        QList<ReportTextItem *> headings;
        ReportTextItem *field;
        double x, w;
        ReportTextItem *group = nullptr;
        int groupColumns = 1;
    };
    // One more row of columns; its values print from rows (nullptr: the
    // report's data set).
    void setTableColumns(const QList<TableColumn> &columns, ReportDataSource *rows = nullptr)
    {
        m_tables.append({ columns, rows });
    }
    // A column of a layout: its heading (nullptr: none; a heading stands
    // over the columns after it that have none), its field and its place.
    struct Column
    {
        const char *heading;
        const char *field;
        double x, w;
        const char *under = nullptr; // a second heading line
    };
    // The headings (from top in header) and fields (in detail) of a row of
    // columns (setTableColumns); each column's heading (nullptr: none) and
    // field.
    struct PlacedColumn
    {
        ReportLabel *heading;
        ReportDBText *field;
    };
    QList<PlacedColumn> tableRow(ReportBand *header, ReportBand *detail, const QList<Column> &columns, double top = 0,
        ReportDataSource *rows = nullptr);
    // The fields of a line abut: a little room at the right of each keeps a
    // value that fills its box off the next one.
    static constexpr double FieldGap = 0.6;

    ReportLabel *label(ReportBand *band, const QString &caption, double x, double y, double w, double h = 4);
    ReportDBText *field(ReportBand *band, const QString &name, double x, double y, double w, double h = 4);
    // Print handlers.
    void bracket(ReportDBText *item);
    void asDate(ReportDBText *item);
    void trimmedTranslated(ReportDBText *item);
    // Coloured by CountColour in colour mode, else black.
    void countColoured(ReportDBText *item, const QColor &above);
    // STATSTR: "-" when empty, coloured by the row's STATUS in colour mode.
    void statusColoured(ReportDBText *item);

private:
    ReportBand *m_titleBand;
    ReportBand *m_footer;
    ReportLabel *m_title;
    void fitColumns(const QList<TableColumn> &columns, ReportDataSource *rows);

    QList<ReportTextItem *> m_fields;
    struct Table
    {
        QList<TableColumn> columns;
        ReportDataSource *rows;
    };
    QList<Table> m_tables;
    bool m_colourMode = false;
};
