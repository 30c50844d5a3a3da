#include "report/ReportPages.h"

#include "report/ReportPrintable.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace {
constexpr double kMmPerInch = 25.4;

QRectF toDevice(const QRectF &mm, double kx, double ky)
{
    return QRectF(mm.x() * kx, mm.y() * ky, mm.width() * kx, mm.height() * ky);
}

void drawImage(QPainter &painter, const ReportDrawOp &op, const QRectF &target, double kx, double ky)
{
    if (op.stretch) {
        const QSizeF size = QSizeF(op.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(target.topLeft(), size), op.image);
        return;
    }
    // The picture's own size from its resolution; 96 dpi when it has none.
    const double dpmX = op.image.dotsPerMeterX() > 0 ? op.image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = op.image.dotsPerMeterY() > 0 ? op.image.dotsPerMeterY() : 96 / 0.0254;
    const QSizeF mm(op.image.width() * 1000.0 / dpmX, op.image.height() * 1000.0 / dpmY);
    painter.save();
    painter.setClipRect(target);
    painter.drawImage(QRectF(target.topLeft(), QSizeF(mm.width() * kx, mm.height() * ky)), op.image);
    painter.restore();
}

// How far a line may be condensed into its box: what two devices' fonts
// differ by. A line that needs more is set smaller.
constexpr double kMostCondensed = 0.96;

// One line of text in its box, measured with the device's own fonts.
void drawTextLine(QPainter &painter, const QRectF &box, int alignment, const QString &text, bool fits = false)
{
    const int flags = alignment | Qt::TextSingleLine | Qt::TextDontClip;
    const QPaintDevice *device = painter.device();
    if (fits && device->logicalDpiX() == ReportPages::PdfResolution
        && device->logicalDpiY() == ReportPages::PdfResolution) {
        painter.drawText(box, flags, text);
        return;
    }
    double width = ReportTextItem::deviceTextWidth(painter.font(), text, device->logicalDpiX(), device->logicalDpiY());
    // A box without width has nothing to fit into: the text is drawn from
    // where it stands, never mirrored.
    if (width <= box.width() || box.width() <= 0) {
        painter.drawText(box, flags, text);
        return;
    }
    painter.save();
    if (width * kMostCondensed > box.width()) {
        QFont smaller = painter.font();
        smaller.setPointSizeF(smaller.pointSizeF() * box.width() / width);
        painter.setFont(smaller);
        width = ReportTextItem::deviceTextWidth(smaller, text, device->logicalDpiX(), device->logicalDpiY());
    }
    if (width > box.width()) {
        painter.translate(box.left(), 0);
        painter.scale(box.width() / width, 1);
        painter.drawText(QRectF(0, box.top(), width, box.height()), flags, text);
    } else {
        painter.drawText(box, flags, text);
    }
    painter.restore();
}

// The font and colour the painter draws texts in now. The texts of a page
// take turns among a few of them; the painter is given one only when it
// changes, since it resolves a font it is given for its device anew (and
// looks up the font's engine again on the next text).
struct TextPen
{
    std::optional<QFont> font;
    std::optional<QColor> color;
};

void drawText(QPainter &painter, const ReportDrawOp &op, const QRectF &r, double ky, TextPen &pen)
{
    // Fonts are sized in points, which the device turns into its own dots.
    if (!pen.font || !(pen.font->isCopyOf(op.font) || *pen.font == op.font)) {
        painter.setFont(op.font);
        pen.font = op.font;
    }
    if (!pen.color || *pen.color != op.color) {
        painter.setPen(op.color);
        pen.color = op.color;
    }
    if (op.lines.isEmpty()) {
        drawTextLine(painter, r, op.alignment, op.text, op.fits);
        return;
    }
    // Each line where the one before would stand on one line, a line lower.
    const double spacing = op.lineSpacing * ky;
    QRectF line(r.left(), r.top(), r.width(), r.height() - double(op.lines.size() - 1) * spacing);
    for (const QString &text : op.lines) {
        drawTextLine(painter, line, op.alignment, text);
        line.translate(0, spacing);
    }
}

void drawShape(QPainter &painter, const ReportDrawOp &op, const QRectF &r, double kx)
{
    QPen pen(op.color, std::max(1.0, op.penWidth * kx));
    painter.setPen(pen);
    painter.setBrush(op.brushColor.isValid() ? QBrush(op.brushColor) : QBrush(Qt::NoBrush));
    switch (op.shape) {
    case ReportDrawOp::HorLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ReportDrawOp::VertLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case ReportDrawOp::Rectangle:
        painter.drawRect(r);
        break;
    case ReportDrawOp::Ellipse:
        painter.drawEllipse(r);
        break;
    }
}
} // namespace

ReportPages::ReportPages()
    : m_pageSize(QPageSize::A4)
{ }

ReportPages::ReportPages(const QString &title, const QPageSize &pageSize, QPageLayout::Orientation orientation)
    : m_title(title)
    , m_pageSize(pageSize)
    , m_orientation(orientation)
{ }

QSizeF ReportPages::paperSize() const
{
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    return m_orientation == QPageLayout::Landscape ? mm.transposed() : mm;
}

QPageLayout ReportPages::pageLayout() const
{
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QList<ReportDrawOp> &ReportPages::appendPage()
{
    m_pages.append(QList<ReportDrawOp>());
    m_placed.append(QList<PlacedBand>());
    return m_pages.last();
}

void ReportPages::paintPage(QPainter &painter, int index) const
{
    const QPaintDevice *device = painter.device();
    const double kx = device->logicalDpiX() / kMmPerInch;
    const double ky = device->logicalDpiY() / kMmPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TextPen pen;
    for (const ReportDrawOp &op : m_pages.at(index)) {
        const QRectF r = toDevice(op.rect, kx, ky);
        switch (op.kind) {
        case ReportDrawOp::Text:
            drawText(painter, op, r, ky, pen);
            break;
        case ReportDrawOp::Image:
            drawImage(painter, op, r, kx, ky);
            break;
        case ReportDrawOp::Shape:
            drawShape(painter, op, r, kx);
            // A shape's pen has a width of its own.
            pen.color.reset();
            break;
        }
    }
    painter.restore();
}

QImage ReportPages::renderPage(int index, double dpi) const
{
    const QSizeF mm = paperSize();
    QImage image(qRound(mm.width() * dpi / kMmPerInch), qRound(mm.height() * dpi / kMmPerInch),
        QImage::Format_ARGB32_Premultiplied);
    // The image's resolution is what sizes the fonts.
    image.setDotsPerMeterX(qRound(dpi / kMmPerInch * 1000));
    image.setDotsPerMeterY(qRound(dpi / kMmPerInch * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, index);
    return image;
}

bool ReportPages::paintPages(QPagedPaintDevice *device, int fromPage, int toPage) const
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (int i = fromPage; i <= toPage; ++i) {
        if (i > fromPage && !device->newPage())
            return false;
        paintPage(painter, i);
    }
    return painter.end();
}

bool ReportPages::savePdf(const QString &path) const
{
    if (m_pages.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(pageLayout());
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Portalis"));
        if (!paintPages(&writer, 0, count() - 1)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}
