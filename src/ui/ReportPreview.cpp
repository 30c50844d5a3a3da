/*
 * Shows one page at a time from one of two sources: the prepared pages, or a PDF once one has been
 * loaded. Page count, page size, drawing, saving and printing each ask m_pdf which source applies.
 * Changes of page, zoom or source end in refresh, which sets the buttons, works out a fitted zoom
 * and draws the page into the label inside the scroll area. Pages count from 1 in m_page and on
 * the printer, but from 0 in the calls that measure or draw them.
 */
#include "ui/ReportPreview.h"

#include "report/ReportServices.h"
#include "ui/ReportPrinting.h"
#include "ui/WrapRow.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// Fitted zooms are held to this range too, so a very small window cannot bring the zoom down to
// zero or below.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 3.0;
// A saved report is printed as pictures of its pages; beyond this the
// pictures only grow, not the print.
constexpr double kMaxPdfPrintDpi = 300;

QString tr_(const char *text)
{
    return ReportServices::current().translate(QString::fromLatin1(text));
}
} // namespace

ReportPreview::ReportPreview(QWidget *owner)
    : ReportPreview(ReportPages(), owner)
{ }

ReportPreview::ReportPreview(const ReportPages &pages, QWidget *owner)
    : QDialog(owner)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(pages.title());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The controls must exist before refresh, which writes to them without checking for null.
    buildControls();
    if (QScreen *s = screen())
        resize(s->availableGeometry().size() * 0.8);
    // Set before refresh, which draws page m_page - 1; 0 stands for a preview with no pages.
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
}

// Defined here, where QPdfDocument is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ReportPreview::~ReportPreview() = default;

QToolButton *ReportPreview::addButton(const char *name, const char *text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(tr_(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void ReportPreview::buildControls()
{
    QToolButton *fit = addButton("tbnZoomFit", "Whole Page");
    QToolButton *full = addButton("tbnZoom100", "100%");
    QToolButton *width = addButton("tbnZoomWidth", "Page Width");
    m_first = addButton("tbnFirst", "First Page");
    m_prior = addButton("tbnPrior", "Prior Page");
    m_next = addButton("tbnNext", "Next Page");
    m_last = addButton("tbnLast", "Last Page");
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_print = addButton("tbnPrint", "Print");
    m_save = addButton("tbnSave", "Save");
    QToolButton *load = addButton("tbnLoad", "Load");
    QToolButton *close = addButton("tbnClose", "Close");

    connect(fit, &QToolButton::clicked, this, &ReportPreview::zoomToFit);
    connect(full, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    connect(width, &QToolButton::clicked, this, &ReportPreview::zoomToWidth);
    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_prior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(m_print, &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(m_save, &QToolButton::clicked, this, &ReportPreview::saveReport);
    connect(load, &QToolButton::clicked, this, &ReportPreview::loadReport);
    connect(close, &QToolButton::clicked, this, &ReportPreview::accept);

    // The bar's groups go on in a second line where the window is narrower
    // than the bar; Close stays at the right end.
    auto *bar = new WrapRow;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(12);
    bar->setLastAtRightEnd(true);
    const auto group = [this, bar](std::initializer_list<QWidget *> widgets) {
        auto *box = new QWidget(this);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : widgets)
            row->addWidget(w);
        bar->addWidget(box);
    };
    group({ fit, full, width });
    group({ m_first, m_prior, m_pageLabel, m_next, m_last });
    group({ m_print, m_save, load });
    bar->addWidget(close);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The label was made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_view);
    // Lets eventFilter see the scroll area's resizes, on which the fitted zooms depend.
    m_scroll->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
}

int ReportPreview::pageCount() const
{
    return m_pdf ? m_pdf->pageCount() : m_pages.count();
}

// A PDF gives its page size in points, 72 to the inch: a page 612 points wide is 612 * 25.4 / 72 =
// 215.9 mm. Prepared pages share one paper size, so the index does not matter for them.
QSizeF ReportPreview::pageSizeMm(int index) const
{
    if (m_pdf)
        return m_pdf->pagePointSize(index) * (kMmPerInch / kPointsPerInch);
    return m_pages.paperSize();
}

QImage ReportPreview::renderPage(int index, double dpi) const
{
    if (!m_pdf)
        return m_pages.renderPage(index, dpi);
    // Points become inches, then pixels: 612 points at 96 dpi are 8.5 inches and 816 pixels.
    const QSizeF inches = m_pdf->pagePointSize(index) / kPointsPerInch;
    QImage image = m_pdf->render(index, QSize(qRound(inches.width() * dpi), qRound(inches.height() * dpi)));
    // The image records its resolution in dots per metre, so 96 dpi is stored as 3780.
    image.setDotsPerMeterX(qRound(dpi / kMmPerInch * 1000));
    image.setDotsPerMeterY(qRound(dpi / kMmPerInch * 1000));
    return image;
}

void ReportPreview::setPage(int page)
{
    // Without pages the clamp below would get an upper bound of 0 under its lower bound of 1,
    // which std::clamp does not allow.
    if (pageCount() == 0)
        return;
    // Clamping lets priorPage and nextPage step past either end without a check: page 0 becomes 1.
    m_page = std::clamp(page, 1, pageCount());
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    // Leaves the fitted modes, so a later resize of the window keeps this zoom.
    m_zoomMode = FixedZoom;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void ReportPreview::zoomToFit()
{
    m_zoomMode = FitPage;
    refresh();
}

void ReportPreview::zoomToWidth()
{
    m_zoomMode = FitWidth;
    refresh();
}

// Turns the fitted modes into a number in m_zoom, so that zoom() reports the scale in use. A fixed
// zoom is left alone, and refresh calls this before each drawing.
void ReportPreview::applyZoomMode()
{
    if (m_zoomMode == FixedZoom || m_page == 0)
        return;
    const QSizeF mm = pageSizeMm(m_page - 1);
    // The size of the paper in screen pixels at zoom 1.0; dividing the room by it gives the zoom.
    const QSizeF px(mm.width() / kMmPerInch * logicalDpiX(), mm.height() / kMmPerInch * logicalDpiY());
    // Measured without scroll bars, so that one showing up does not change the
    // zoom again; a page fitted to the width keeps room for the vertical one.
    const QSize room = m_scroll->maximumViewportSize() - QSize(8, 8);
    // Paper 800 pixels wide in a room of 1000 with a 16 pixel scroll bar gives 984 / 800 = 1.23.
    double zoom = (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / px.width();
    if (m_zoomMode == FitPage)
        zoom = std::min(room.width() / px.width(), room.height() / px.height());
    // For the whole page the smaller ratio wins: paper of 800 by 1100 in a room of 1000 by 770
    // gives min(1.25, 0.7) = 0.7, so the height fits as well.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

// Brings the label, the buttons and the picture into line with m_page, the zoom mode and the
// source. Whatever changes one of these must call it afterwards.
void ReportPreview::refresh()
{
    const int count = pageCount();
    m_pageLabel->setText(count > 0
            ? tr_("Page") + u' ' + QString::number(m_page) + u' ' + tr_("of") + u' ' + QString::number(count)
            : QString());
    // With no pages both m_page and count are 0, so all four comparisons fail and the move buttons
    // go off.
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < count);
    m_last->setEnabled(m_page < count);
    m_print->setEnabled(count > 0);
    m_save->setEnabled(count > 0);
    if (count == 0) {
        m_view->setPixmap(QPixmap());
        m_view->resize(0, 0);
        return;
    }
    applyZoomMode();
    const double ratio = devicePixelRatioF();
    // Drawn in device pixels for a sharp picture: 96 dpi at zoom 1.5 on a screen of ratio 2 is
    // drawn at 288 dpi. Setting the ratio on the pixmap brings it back to its intended size in the
    // layout.
    QImage image = renderPage(m_page - 1, logicalDpiX() * m_zoom * ratio);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    m_view->setPixmap(pixmap);
    // The scroll area does not resize its widget by itself here, so the label has to take the size
    // of the new picture.
    m_view->resize(pixmap.deviceIndependentSize().toSize());
}

QImage ReportPreview::pageImage() const
{
    return m_view->pixmap().toImage();
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the scroll area still handles its own resize.
    if (watched == m_scroll && event->type() == QEvent::Resize && m_zoomMode != FixedZoom)
        refresh();
    return QDialog::eventFilter(watched, event);
}

bool ReportPreview::savePdf(const QString &path)
{
    if (!m_pdf)
        return m_pages.savePdf(path);
    // Copied from the path it was loaded from, so saving fails if that file can no longer be read.
    QFile source(m_pdfPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Read whole before the target is opened. QSaveFile replaces the target only on commit, so a
    // failed write leaves an existing file as it was.
    const QByteArray bytes = source.readAll();
    QSaveFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit();
}

bool ReportPreview::loadPdf(const QString &path)
{
    // Loaded into a local first: a file that fails to load, or has no pages, leaves the present
    // report and page in place.
    auto document = std::make_unique<QPdfDocument>();
    if (document->load(path) != QPdfDocument::Error::None || document->pageCount() == 0)
        return false;
    m_pdf = std::move(document);
    m_pdfPath = path;
    // The prepared pages are dropped, as m_pdf now answers for them; title, paper size and
    // orientation carry over.
    m_pages = ReportPages(m_pages.title(), m_pages.pageSize(), m_pages.orientation());
    m_page = 1;
    refresh();
    return true;
}

bool ReportPreview::print(QPrinter *printer)
{
    if (!m_pdf)
        return PrintReportPages(m_pages, printer);
    int from = 0;
    int to = pageCount() - 1;
    // The printer counts from 1 and the loop from 0. Pages 3 to 5 chosen from a report of 4 become
    // indexes 2 to 3; a last page of 0 means up to the end.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::clamp(printer->fromPage() - 1, 0, to);
        to = std::clamp(printer->toPage() > 0 ? printer->toPage() - 1 : to, from, to);
    }
    // Puts the origin at the corner of the paper, as each picture covers the whole page, margins
    // included.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The picture's resolution is capped, but its target is measured in the printer's own dots: at
    // 600 dpi a page 8.5 inches wide is a picture of 2550 pixels stretched over 5100 dots.
    const double dpi = std::min<double>(printer->logicalDpiX(), kMaxPdfPrintDpi);
    for (int i = from; i <= to; ++i) {
        // Asked for between pages only, since begin has already started the first one.
        if (i > from && !printer->newPage())
            return false;
        const QSizeF inches = m_pdf->pagePointSize(i) / kPointsPerInch;
        const QRectF target(0, 0, inches.width() * printer->logicalDpiX(), inches.height() * printer->logicalDpiY());
        painter.drawImage(target, renderPage(i, dpi));
    }
    return painter.end();
}

void ReportPreview::printReport()
{
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (m_pdf) {
        // The first page sets paper and orientation for the whole job.
        const QSizeF points = m_pdf->pagePointSize(0);
        const bool landscape = points.width() > points.height();
        printer.setFullPage(true);
        // QPageSize is given the upright size and the orientation turns it: a page of 842 by 595
        // points goes in as 595 by 842 with Landscape.
        printer.setPageLayout(QPageLayout(QPageSize(landscape ? points.transposed() : points, QPageSize::Point),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        printer.setDocName(windowTitle());
    } else {
        SetupReportPrinter(m_pages, &printer);
    }
    // Set before the printer is chosen, so that the choice starts from the full page range.
    printer.setFromTo(1, pageCount());
    if (!ReportServices::current().choosePrinter(this, &printer))
        return;
    if (!print(&printer))
        ReportServices::current().showError(this, tr_("Unable to print the report!"));
}

void ReportPreview::saveReport()
{
    if (pageCount() == 0)
        return;
    QString path = ReportServices::current().chooseSaveFile(this, windowTitle() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    // The test ignores case: "report" becomes "report.pdf", while "report.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!savePdf(path))
        ReportServices::current().showError(this, tr_("Unable to save the report!"));
}

void ReportPreview::loadReport()
{
    const QString path = ReportServices::current().chooseOpenFile(this);
    if (path.isEmpty())
        return;
    if (!loadPdf(path))
        ReportServices::current().showError(this, tr_("Invalid report file!"));
}
