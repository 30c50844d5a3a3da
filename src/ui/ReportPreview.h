#pragma once
// The report preview window: shows a prepared report (or a saved one) page by
// page, zooms, moves between pages, prints through the print dialog, saves
// the report as a PDF file and loads a saved PDF report into the same window.
// Report::Preview() runs it modally (InstallUserInterface puts it behind the
// report layer's preview hook); tests show it and drive it by the
// objectNames of its controls.

#include "report/ReportPages.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPdfDocument;
class QPrinter;
class QScrollArea;
class QToolButton;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    // An empty preview, from which a saved report is loaded.
    explicit ReportPreview(QWidget *owner = nullptr);
    explicit ReportPreview(const ReportPages &pages, QWidget *owner = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    // From 1; 0 when there are no pages.
    int currentPage() const { return m_page; }
    // 1.0 is the paper's real size on the screen.
    double zoom() const { return m_zoom; }

    // Writes the pages shown to a PDF file (a loaded report is copied as it is).
    bool savePdf(const QString &path);
    // Shows a saved PDF report instead of the pages shown; false (and nothing
    // changed) when the file is not a readable PDF.
    bool loadPdf(const QString &path);
    // Prints the pages shown on a printer already chosen and set up.
    bool print(QPrinter *printer);
    // The page shown, as drawn on the screen.
    QImage pageImage() const;

public slots:
    void setPage(int page);
    void firstPage() { setPage(1); }
    void priorPage() { setPage(m_page - 1); }
    void nextPage() { setPage(m_page + 1); }
    void lastPage() { setPage(pageCount()); }
    void setZoom(double zoom);
    void zoomToFit();
    void zoomToWidth();
    // The buttons: print dialog, save dialog, open dialog.
    void printReport();
    void saveReport();
    void loadReport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum ZoomMode { FixedZoom, FitPage, FitWidth };

    void buildControls();
    QToolButton *addButton(const char *name, const char *text);
    QSizeF pageSizeMm(int index) const;
    QImage renderPage(int index, double dpi) const;
    void applyZoomMode();
    void refresh();

    ReportPages m_pages;
    std::unique_ptr<QPdfDocument> m_pdf;
    QString m_pdfPath;
    int m_page = 0;
    double m_zoom = 1.0;
    ZoomMode m_zoomMode = FitWidth;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_save = nullptr;
};
