#pragma once
// A report of the station: bands of labels, data fields, pictures and shapes
// printed over the rows of a data set, laid out into pages of its paper, and
// shown in the preview window, from which the operator prints it or saves it
// as PDF. A report form (ReportForm) builds one and calls Preview(). The
// preview window is a widget of the ui layer, which installs it here
// (SetReportPreviewer).

#include "report/ReportBand.h"
#include "report/ReportPages.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QObject>

#include <functional>

class QWidget;
class ReportDataSource;
class ReportRecord;
class ReportTextItem;

class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr, const QString &name = QString());

    // Bands, owned by the report. Only one band of each type is printed,
    // except groups (nested in the order they are added) and group footers.
    ReportBand *addBand(ReportBand::BandType type, double height, const QString &name = QString());
    // A group on a field; its footer band when footerHeight > 0.
    ReportGroup *addGroup(
        const QString &fieldName, double headerHeight, double footerHeight = 0, const QString &name = QString());
    // A sub-detail band over dataSet (not owned), linked to the master rows by
    // linkField of its rows equal to masterField of the master row.
    ReportSubDetail *addSubDetail(ReportDataSource *dataSet, const QString &masterField, const QString &linkField,
        double height, const QString &name = QString());
    // The first band of that type, or nullptr.
    ReportBand *band(ReportBand::BandType type) const;
    QList<ReportGroup *> groups() const;

    // The rows printed (not owned). Without one, the detail band is not printed.
    ReportDataSource *dataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSource *dataSet) { m_dataSet = dataSet; }

    // The title of the preview window, the printer job and the PDF.
    QString ReportTitle() const { return m_reportTitle; }
    void setReportTitle(const QString &title) { m_reportTitle = title; }

    // A4 portrait with 10 mm margins unless set.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &mm) { m_margins = mm; }
    // The paper in millimetres, turned; and the part inside the margins.
    QSizeF paperSize() const;
    QRectF printableRect() const;

    // The font of every text item that has none of its own.
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // With no rows the report has no pages unless this is set; then it
    // prints its title, headers, summary and footer.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }

    // Walks the data set from its first row and lays the report out.
    ReportPages prepare();
    // Walks `rows` (the data set or a sub-detail band's) from its first row,
    // each row in turn the one being printed, so that the items' texts and
    // print handlers read it: a report form measures what a run will print
    // before it lays its bands out (on preparing).
    void forEachRow(ReportDataSource *rows, const std::function<void()> &visit);
    // Gives each of items (texts that fit to their boxes) one size for the
    // run: the largest from its own size down to its smallest at which the
    // longest word it prints over the rows of its band fits its box (below
    // its smallest size for a word that fits at none, down to 4 points), so
    // that a column of values prints at one size and breaks no word.
    // Together: all items at the smallest of their sizes (the places of a
    // block that stand in columns). Called on preparing.
    void fitToTheRun(const QList<ReportTextItem *> &items, bool together = false);
    // Prepares the report and shows it in the preview window; returns when
    // the window is closed. Without a preview window installed the report is
    // prepared and nothing is shown.
    void Preview(QWidget *owner = nullptr);
    // Prepares the report and writes it to a PDF file.
    bool exportToPdf(const QString &path);

    // While the report is being laid out (from print handlers): the row being
    // printed, the page number (from 1), the running number of the detail row
    // and the moment printing started (one moment for the whole report).
    QString fieldValue(const QString &fieldName) const;
    int pageNumber() const { return m_pageNumber; }
    int detailNumber() const { return m_detailNumber; }
    QDateTime printTime() const { return m_printTime; }

signals:
    // Emitted as prepare() begins, before the data set is walked: a report
    // form lays its bands out again for the rows it is given.
    void preparing();

private:
    friend class ReportLayoutEngine;

    ReportDataSource *m_dataSet = nullptr;
    QString m_reportTitle;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins { 10, 10, 10, 10 };
    QFont m_font;
    bool m_printIfEmpty = false;

    const ReportRecord *m_record = nullptr;
    int m_pageNumber = 0;
    int m_detailNumber = 0;
    QDateTime m_printTime;
};

// Shows laid-out pages in the preview window and returns when it is closed.
using ReportPreviewer = std::function<void(const ReportPages &pages, QWidget *owner)>;
// Installs the preview window; an empty function leaves reports without one.
void SetReportPreviewer(ReportPreviewer previewer);
// The preview window installed now (empty when there is none).
ReportPreviewer CurrentReportPreviewer();
