#include "report/ReportPrintable.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportPages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

ReportPrintable::ReportPrintable(ReportBand *band, const QString &name)
    : QObject(band)
{
    setObjectName(name);
}

ReportBand *ReportPrintable::band() const
{
    return static_cast<ReportBand *>(parent());
}

Report *ReportPrintable::report() const
{
    return band() ? band()->report() : nullptr;
}

ReportTextItem::ReportTextItem(ReportBand *band, const QString &name)
    : ReportPrintable(band, name)
{ }

QFont ReportTextItem::font() const
{
    if (m_font)
        return *m_font;
    return report() ? report()->font() : QFont();
}

void ReportTextItem::print(const QPointF &origin, QList<ReportDrawOp> &ops)
{
    QString value = text();
    runPrintHandler(value);
    ops.append(textOp(origin, value));
}

namespace {
// What texts are measured on: a picture at the resolution of a saved PDF.
const QImage &measuringProbe()
{
    static const QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(ReportPages::PdfResolution / 25.4 * 1000));
        image.setDotsPerMeterY(qRound(ReportPages::PdfResolution / 25.4 * 1000));
        return image;
    }();
    return probe;
}

double toMm(double dots)
{
    return dots / ReportPages::PdfResolution * 25.4;
}

// The fonts texts were measured in, each with its metrics and the widths
// of the texts measured in it: a report measures the same few values of a
// column on every row, and a layout tries several sizes.
class MeasuredFonts
{
public:
    struct Font
    {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };

    Font &of(const QFont &font)
    {
        if (m_last && m_lastFont == font)
            return *m_last;
        auto it = m_fonts.find(font);
        if (it == m_fonts.end()) {
            if (m_fonts.size() >= kMaxFonts)
                m_fonts.clear();
            it = m_fonts.insert(font, std::make_shared<Font>(Font { QFontMetricsF(font, &measuringProbe()), {} }));
        }
        m_lastFont = font;
        m_last = it.value();
        return *m_last;
    }

    static MeasuredFonts &current()
    {
        // Fonts are measured on the thread that lays a report out.
        thread_local MeasuredFonts fonts;
        return fonts;
    }

    // A bound on what is kept: the widths of a font are let go when they
    // grow past this, the fonts when there are this many.
    static constexpr qsizetype kMaxTexts = 200000;
    static constexpr qsizetype kMaxFonts = 64;

private:
    QHash<QFont, std::shared_ptr<Font>> m_fonts;
    QFont m_lastFont;
    std::shared_ptr<Font> m_last;
};
} // namespace

double ReportTextItem::textWidth(const QFont &font, const QString &text)
{
    MeasuredFonts::Font &f = MeasuredFonts::current().of(font);
    if (const auto it = f.widths.constFind(text); it != f.widths.cend())
        return it.value();
    if (f.widths.size() >= MeasuredFonts::kMaxTexts)
        f.widths.clear();
    const double width = toMm(f.metrics.horizontalAdvance(text));
    f.widths.insert(text, width);
    return width;
}

double ReportTextItem::lineSpacing(const QFont &font)
{
    return toMm(MeasuredFonts::current().of(font).metrics.lineSpacing());
}

QStringList ReportTextItem::wrapLines(const QFont &font, const QString &text, double width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (textWidth(font, joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        while (line.size() > 1 && textWidth(font, line) > width) {
            qsizetype fits = 1;
            while (fits + 1 < line.size() && textWidth(font, line.left(fits + 1)) <= width)
                ++fits;
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

QString ReportTextItem::printedText()
{
    QString value = text();
    runPrintHandler(value);
    return value;
}

ReportDrawOp ReportTextItem::textOp(const QPointF &origin, const QString &value) const
{
    ReportDrawOp op;
    op.kind = ReportDrawOp::Text;
    op.rect = geometry().translated(origin);
    op.text = value;
    op.font = font();
    op.color = m_fontColor;
    op.alignment = int(m_alignment);
    if (m_fitToBox) {
        while (textWidth(op.font, value) > op.rect.width() && op.font.pointSizeF() - 0.5 >= m_minFitPoints)
            op.font.setPointSizeF(op.font.pointSizeF() - 0.5);
        if (textWidth(op.font, value) > op.rect.width()) {
            op.lines = wrapLines(op.font, value, op.rect.width());
            op.lineSpacing = lineSpacing(op.font);
            op.rect.setHeight(op.rect.height() + double(op.lines.size() - 1) * op.lineSpacing);
        }
    }
    return op;
}

void ReportTextItem::runPrintHandler(QString &value)
{
    if (m_onPrint)
        m_onPrint(this, value);
}
