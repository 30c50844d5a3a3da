#pragma once
// A report laid out into pages, ready to be drawn: what the preview shows,
// the printer prints and Save writes to PDF. Everything is placed in
// millimetres on the paper, so each device draws it at its own resolution.
// Printers belong to the ui layer (ui/ReportPrinting.h), which draws on them
// through paintPages.

#include "report/ReportDrawOp.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>

class QPagedPaintDevice;
class QPainter;

class ReportPages
{
public:
    // The resolution of the coordinates a saved PDF is written with (texts
    // and lines stay vectors), and the one texts are measured at.
    static constexpr int PdfResolution = 600;

    ReportPages();
    ReportPages(const QString &title, const QPageSize &pageSize, QPageLayout::Orientation orientation);

    QString title() const { return m_title; }
    QPageSize pageSize() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    // The paper in millimetres, turned as the report is.
    QSizeF paperSize() const;
    // The paper with no margins: the pages place their own.
    QPageLayout pageLayout() const;

    int count() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    const QList<ReportDrawOp> &page(int index) const { return m_pages.at(index); }
    QList<ReportDrawOp> &appendPage();
    QList<QList<ReportDrawOp>> &pages() { return m_pages; }

    // A band of a page's body as the layout placed it (the bands of the
    // rows: not the page's own headers and footer), in millimetres from the
    // paper's top: what a check of where the pages break reads.
    struct PlacedBand
    {
        // A group's header, a row's detail, a sub-detail line, a sub-detail
        // band of headings over the lines after it, or a group footer or the
        // summary.
        enum Kind : quint8 { GroupHeader, Detail, SubDetail, Headings, Other };
        Kind kind = Other;
        double top = 0;
        double bottom = 0;
    };
    // The bands of page `index`, top to bottom.
    const QList<PlacedBand> &placed(int index) const { return m_placed.at(index); }
    QList<QList<PlacedBand>> &placedBands() { return m_placed; }

    // Draws page `index` (from 0) with the painter's origin at the paper's
    // top-left corner, at the resolution of the painter's device. A line of
    // text that comes out wider on the device than its box is drawn
    // condensed into it, neither cut at the box nor run into the next.
    void paintPage(QPainter &painter, int index) const;
    // Page `index` as a picture at `dpi` dots per inch, on white.
    QImage renderPage(int index, double dpi) const;

    // Writes every page to a PDF file; false when there is nothing to write
    // or the file cannot be written (an existing file is then left as it was).
    bool savePdf(const QString &path) const;

    // Draws pages fromPage to toPage (from 0), one on each page of the
    // device, which is set up already; false when the device fails.
    bool paintPages(QPagedPaintDevice *device, int fromPage, int toPage) const;

private:
    QString m_title;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QList<QList<ReportDrawOp>> m_pages;
    QList<QList<PlacedBand>> m_placed;
};
