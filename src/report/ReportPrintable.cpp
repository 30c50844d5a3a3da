#include "report/ReportPrintable.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportPages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <array>
#include <map>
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
double toMm(double dots)
{
    return dots / ReportPages::PdfResolution * 25.4;
}

// The fonts texts were measured in at one resolution, each with its metrics
// and the widths of the texts measured in it: a report measures the same
// few values of a column on every row, a layout tries several sizes, and
// every text is measured again as it is drawn.
class MeasuredFonts
{
public:
    struct Font
    {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        // The advance of each Latin-1 letter alone; negative: not measured yet.
        std::array<double, 256> letters = filled(-1);

        static std::array<double, 256> filled(double value)
        {
            std::array<double, 256> a;
            a.fill(value);
            return a;
        }
    };

    explicit MeasuredFonts(int dpiX, int dpiY)
        : m_probe(1, 1, QImage::Format_RGB32)
    {
        // A picture at the resolution measured for: it sizes the fonts as
        // a device of that resolution does.
        m_probe.setDotsPerMeterX(qRound(dpiX / 25.4 * 1000));
        m_probe.setDotsPerMeterY(qRound(dpiY / 25.4 * 1000));
    }

    Font &of(const QFont &font)
    {
        // A page's texts take turns among a few fonts: those are compared
        // before the font is hashed (which spells out its whole key).
        for (const auto &[recent, measured] : m_recent)
            if (measured && recent == font)
                return *measured;
        auto it = m_fonts.find(font);
        if (it == m_fonts.end()) {
            if (m_fonts.size() >= kMaxFonts)
                m_fonts.clear();
            it = m_fonts.insert(font, std::make_shared<Font>(Font { QFontMetricsF(font, &m_probe), {} }));
        }
        std::move_backward(m_recent.begin(), m_recent.end() - 1, m_recent.end());
        m_recent.front() = { font, it.value() };
        return *it.value();
    }

    double width(const QFont &font, const QString &text)
    {
        Font &f = of(font);
        if (const auto it = f.widths.constFind(text); it != f.widths.cend())
            return it.value();
        if (f.widths.size() >= kMaxTexts)
            f.widths.clear();
        const double width = f.metrics.horizontalAdvance(text);
        f.widths.insert(text, width);
        return width;
    }

    // At least the width of the text as it is drawn: its letters' advances
    // one by one (kerning and ligatures only take away), with room for
    // rounding.
    double bound(const QFont &font, QStringView text)
    {
        Font &f = of(font);
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return width(font, text.toString());
            double &letter = f.letters[c.unicode()];
            if (letter < 0)
                letter = f.metrics.horizontalAdvance(c);
            sum += letter;
        }
        return sum * 1.02 + 1;
    }

    static MeasuredFonts &at(int dpiX, int dpiY)
    {
        // Fonts are measured on the thread that lays a report out or draws it.
        thread_local std::map<std::pair<int, int>, MeasuredFonts> resolutions;
        const std::pair<int, int> key(dpiX, dpiY);
        auto it = resolutions.find(key);
        if (it == resolutions.end()) {
            if (resolutions.size() >= kMaxResolutions)
                resolutions.clear();
            it = resolutions.try_emplace(key, dpiX, dpiY).first;
        }
        return it->second;
    }

    // A bound on what is kept: the widths of a font are let go when they
    // grow past this, the fonts and resolutions when there are this many.
    static constexpr qsizetype kMaxTexts = 20000;
    static constexpr qsizetype kMaxFonts = 64;
    static constexpr size_t kMaxResolutions = 8;

private:
    QImage m_probe;
    QHash<QFont, std::shared_ptr<Font>> m_fonts;
    std::array<std::pair<QFont, std::shared_ptr<Font>>, 6> m_recent;
};

MeasuredFonts &atPdfResolution()
{
    return MeasuredFonts::at(ReportPages::PdfResolution, ReportPages::PdfResolution);
}
} // namespace

double ReportTextItem::textWidth(const QFont &font, const QString &text)
{
    return toMm(atPdfResolution().width(font, text));
}

double ReportTextItem::textWidthBound(const QFont &font, QStringView text)
{
    return toMm(atPdfResolution().bound(font, text));
}

double ReportTextItem::deviceTextWidth(const QFont &font, const QString &text, int dpiX, int dpiY)
{
    // At the resolution the layout measured at, the texts are measured
    // already; at another, each is drawn once and only the fonts are kept.
    if (dpiX == ReportPages::PdfResolution && dpiY == ReportPages::PdfResolution)
        return atPdfResolution().width(font, text);
    return MeasuredFonts::at(dpiX, dpiY).of(font).metrics.horizontalAdvance(text);
}

double ReportTextItem::lineSpacing(const QFont &font)
{
    return toMm(atPdfResolution().of(font).metrics.lineSpacing());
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
    if (m_fitToBox && m_runPoints > 0)
        op.font.setPointSizeF(m_runPoints);
    op.fits = m_fitToBox && m_widestValue >= 0 && m_widestValue <= op.rect.width();
    if (m_fitToBox && !op.fits) {
        while (m_runPoints <= 0 && textWidth(op.font, value) > op.rect.width()
            && op.font.pointSizeF() - 0.5 >= m_minFitPoints)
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
