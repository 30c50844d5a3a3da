#pragma once
// Helpers of the report tests: fixture rows, scripted answers for the report
// layer's dialogs, and the text and page facts of a PDF read back with
// poppler's tools.

#include "HangBound.h"

#include "report/MemoryDataSource.h"
#include "report/ReportDrawOp.h"
#include "report/ReportPages.h"
#include "report/ReportPrintable.h"
#include "report/ReportServices.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

class QPrinter;

// pdftotext -layout: one text line per printed line, pages split by form feeds.
inline QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    p.waitForFinished(kHangBoundMs);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline QString pdfInfo(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    p.waitForFinished(kHangBoundMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPageCount(const QString &path)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(pdfInfo(path)).captured(1).toInt();
}

// A word of a PDF page as pdftotext -bbox reads it, its box in millimetres
// from the paper's top-left corner.
struct PdfWord
{
    QString text;
    QRectF mm;
};

inline QList<PdfWord> pdfWords(const QString &path, int page = 1)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), path, QStringLiteral("-") });
    p.waitForFinished(kHangBoundMs);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double kMmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Ligatures ("ff") as their letters.
        text = text.normalized(QString::NormalizationForm_KC);
        const QPointF from(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
        const QPointF to(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
        words.append({ text, QRectF(from, to) });
    }
    return words;
}

// Which of texts, as printed on a page of a prepared report and read back
// from its PDF, are cut: not printed, or not every word of the text whole
// inside its box (words that only overlap the box count; a little rounding
// is allowed). Each is named with what the PDF holds in its box.
inline QStringList CutTexts(const QList<ReportDrawOp> &page, const QList<PdfWord> &words, const QStringList &texts)
{
    constexpr double kRounding = 0.3;
    QStringList cut;
    for (const QString &text : texts) {
        const auto op = std::find_if(page.cbegin(), page.cend(),
            [&](const ReportDrawOp &o) { return o.kind == ReportDrawOp::Text && o.text == text; });
        if (op == page.cend()) {
            cut << text + QStringLiteral(" (not printed)");
            continue;
        }
        QList<PdfWord> in;
        for (const PdfWord &w : words)
            if (w.mm.center().y() > op->rect.top() && w.mm.center().y() < op->rect.bottom()
                && w.mm.right() > op->rect.left() && w.mm.left() < op->rect.right())
                in << w;
        std::sort(in.begin(), in.end(), [](const PdfWord &a, const PdfWord &b) {
            return qRound(a.mm.top()) != qRound(b.mm.top()) ? a.mm.top() < b.mm.top() : a.mm.left() < b.mm.left();
        });
        QStringList read;
        bool inside = true;
        for (const PdfWord &w : in) {
            read << w.text;
            inside
                = inside && w.mm.left() >= op->rect.left() - kRounding && w.mm.right() <= op->rect.right() + kRounding;
        }
        if (!inside || read.join(u' ') != text.simplified())
            cut << text + QStringLiteral(" (read: ") + read.join(u' ') + u')';
    }
    return cut;
}

// The text items of a page that are not printed whole inside their own box
// or that run into another text, as read back from its PDF: each item's
// words read back as its text, every word inside the item's box (a little
// rounding is allowed), and no two words of the page overlapping.
inline QStringList TextFaults(const QList<ReportDrawOp> &page, const QList<PdfWord> &words)
{
    constexpr double kRounding = 0.1;
    constexpr double kHeightRounding = 0.3;
    QStringList faults;
    QList<bool> claimed(words.size(), false);
    for (const ReportDrawOp &op : page) {
        const QString text = op.text.simplified();
        if (op.kind != ReportDrawOp::Text || text.isEmpty())
            continue;
        const QStringList own = text.split(u' ');
        QStringList read;
        QStringList outside;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const PdfWord &w = words.at(i);
            if (claimed.at(i) || !op.rect.contains(w.mm.center()) || !own.contains(w.text))
                continue;
            claimed[i] = true;
            read << w.text;
            if (w.mm.left() < op.rect.left() - kRounding || w.mm.right() > op.rect.right() + kRounding
                || w.mm.top() < op.rect.top() - kHeightRounding || w.mm.bottom() > op.rect.bottom() + kHeightRounding)
                outside << w.text;
        }
        if (read.join(u' ') != text)
            faults << text + QStringLiteral(" (read: ") + read.join(u' ') + u')';
        if (!outside.isEmpty())
            faults << text + QStringLiteral(" (out of its box: ") + outside.join(u' ') + u')';
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!claimed.at(i))
            faults << words.at(i).text + QStringLiteral(" (in no box of its own)");
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF a = words.at(i).mm.adjusted(kRounding, kRounding, -kRounding, -kRounding);
            const QRectF b = words.at(j).mm.adjusted(kRounding, kRounding, -kRounding, -kRounding);
            if (a.intersects(b))
                faults << words.at(i).text + QStringLiteral(" overlaps ") + words.at(j).text;
        }
    }
    return faults;
}

// Page `page` (from 1) of a PDF as poppler draws it at `dpi`, in grey: what
// a printer of that resolution puts on paper, clipping included.
inline QImage pdfPageImage(const QString &path, int page, int dpi)
{
    const QString prefix = path + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path,
            prefix });
    p.waitForFinished(kHangBoundMs);
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The words of a page whose ink, in the page drawn at print resolution,
// stops short of where the word's letters end: a letter cut at the edge of
// its item's box, which the text read-back still reads whole. Where the ink
// of a word should end is the edge of its box as pdftotext reads it less the
// bearing of its first or last letter in its item's font.
inline QStringList ClippedWords(
    const QList<ReportDrawOp> &page, const QList<PdfWord> &words, const QImage &image, int dpi)
{
    constexpr double kMmPerInch = 25.4;
    constexpr int kInk = 160; // grey levels below this are ink
    constexpr double kTolerance = 0.2; // mm: antialiasing and rounding
    const double pxPerMm = dpi / kMmPerInch;
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(pxPerMm * 1000));
    probe.setDotsPerMeterY(qRound(pxPerMm * 1000));
    QStringList clipped;
    for (const PdfWord &w : words) {
        const auto op = std::find_if(page.cbegin(), page.cend(), [&](const ReportDrawOp &o) {
            return o.kind == ReportDrawOp::Text && o.rect.contains(w.mm.center())
                && o.text.simplified().split(u' ').contains(w.text);
        });
        if (op == page.cend() || w.text.isEmpty())
            continue;
        const QFontMetricsF metrics(op->font, &probe);
        const double inkFrom = w.mm.left() + metrics.leftBearing(w.text.front()) / pxPerMm;
        const double inkTo = w.mm.right() - metrics.rightBearing(w.text.back()) / pxPerMm;
        const int top = std::max(0, int(w.mm.top() * pxPerMm));
        const int bottom = std::min(image.height() - 1, int(w.mm.bottom() * pxPerMm));
        const int left = std::max(0, int(w.mm.left() * pxPerMm) - 2);
        const int right = std::min(image.width() - 1, int(w.mm.right() * pxPerMm) + 2);
        int first = -1, last = -1;
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (qGray(image.pixel(x, y)) < kInk) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        if (first < 0) {
            clipped << w.text + QStringLiteral(" (no ink)");
            continue;
        }
        const double inkLeft = first / pxPerMm;
        const double inkRight = (last + 1) / pxPerMm;
        if (inkLeft > inkFrom + kTolerance || inkRight < inkTo - kTolerance)
            clipped << w.text
                    + QString::asprintf(
                        " (ink %.2f..%.2f mm, letters %.2f..%.2f mm)", inkLeft, inkRight, inkFrom, inkTo);
    }
    return clipped;
}

// Where PORTALIS_KEEP_REPORT_PDFS names a folder, the pages a check prints
// are saved there as well, as `name`, to be looked at after the run.
inline void KeepReportPdf(const ReportPages &pages, const QString &name)
{
    const QString folder = qEnvironmentVariable("PORTALIS_KEEP_REPORT_PDFS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        pages.savePdf(QDir(folder).filePath(name));
}

// What of a prepared report is not whole on paper, on any of its pages: the
// pages saved as a PDF to `path`, each read back (TextFaults) and drawn at a
// printer's resolution (ClippedWords). The faults of a report of more than
// one page are named with their page.
inline QStringList PaperFaults(const ReportPages &pages, const QString &path)
{
    constexpr int kPrinterDpi = 300;
    if (pages.isEmpty() || !pages.savePdf(path))
        return { QStringLiteral("no PDF written") };
    KeepReportPdf(pages, QFileInfo(path).fileName());
    QStringList faults;
    for (int p = 0; p < pages.count(); ++p) {
        const QList<PdfWord> words = pdfWords(path, p + 1);
        const QStringList found = TextFaults(pages.page(p), words)
            + ClippedWords(pages.page(p), words, pdfPageImage(path, p + 1, kPrinterDpi), kPrinterDpi);
        for (const QString &fault : found)
            faults << (pages.count() > 1 ? QStringLiteral("page %1: ").arg(p + 1) + fault : fault);
    }
    return faults;
}

// Where a report's pages break against its heading lines, from the bands the
// layout placed: a page whose body ends with a heading line (a group header,
// a detail band over sub-detail lines, a band of headings) whose first line
// opens the next page. A page that holds one run of heading lines alone is
// too small for them and their first line together, and is passed over.
// Each is named with its page.
inline QStringList PageBreakFaults(const ReportPages &pages)
{
    using Placed = ReportPages::PlacedBand;
    static const char *const names[]
        = { "a group header", "a detail band", "a sub-detail line", "a band of headings", "a footer" };
    QStringList faults;
    for (int p = 0; p + 1 < pages.count(); ++p) {
        const QList<Placed> &body = pages.placed(p);
        const QList<Placed> &next = pages.placed(p + 1);
        if (body.isEmpty() || next.isEmpty())
            continue;
        const Placed::Kind last = body.last().kind;
        const Placed::Kind first = next.first().kind;
        const bool heads = (last == Placed::GroupHeader && (first == Placed::GroupHeader || first == Placed::Detail))
            || (last == Placed::Detail && (first == Placed::SubDetail || first == Placed::Headings))
            || (last == Placed::Headings && first == Placed::SubDetail);
        // The page holds one run of heading lines alone: group headers, a
        // detail band, bands of headings, in that order.
        int stage = 0;
        bool oneRun = true;
        for (const Placed &b : body) {
            const int at = b.kind == Placed::GroupHeader ? 0 : b.kind == Placed::Detail ? 1 : 2;
            oneRun = oneRun && (b.kind == Placed::GroupHeader || b.kind == Placed::Detail || b.kind == Placed::Headings)
                && at >= stage;
            stage = at == 1 ? 2 : at;
        }
        if (heads && !oneRun)
            faults << QStringLiteral("page %1 ends with %2 whose first line opens page %3")
                          .arg(p + 1)
                          .arg(QLatin1String(names[last]))
                          .arg(p + 2);
    }
    return faults;
}

// What breaks the rules a laid-out page keeps, from its prepared texts: a
// text box of no width or outside the printable width; a line wider than
// its box by more than two devices' fonts differ (it would be condensed or
// set smaller on paper); a word broken across lines unless wordsMayBreak;
// one column (texts of one place and width, title or value) printed at two
// sizes; two texts on one line nearer than a gap; a value printed smaller
// than the label (a text ending in ":") before it on its line; a line set
// at another size than the line right above it with no gap between them
// (one of them starts a block of its own); a blank in a column of labels, a line or more tall,
// beside a wrapped text of another column that spans it (that text's growth
// lowered the labels). Each is named with its text.
inline QStringList LayoutFaults(const QList<ReportDrawOp> &page, const QRectF &printable, bool wordsMayBreak = false)
{
    constexpr double kCondensing = 1.04;
    constexpr double kMinGap = 0.5; // mm between two texts' ink
    constexpr double kRounding = 0.01;
    struct Line
    {
        qsizetype op;
        QString text;
        QRectF ink; // where the line's letters stand
    };
    QStringList faults;
    QList<Line> lines;
    QHash<QString, QSet<double>> sizes;
    QHash<QString, QString> columnText;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const ReportDrawOp &op = page.at(i);
        const QString text = op.text.simplified();
        if (op.kind != ReportDrawOp::Text || text.isEmpty())
            continue;
        if (op.rect.width() <= 0)
            faults << text + QStringLiteral(" (box %1 mm wide)").arg(op.rect.width());
        if (op.rect.left() < printable.left() - kRounding || op.rect.right() > printable.right() + kRounding)
            faults << text
                    + QStringLiteral(" (box %1..%2 mm, outside the printable width)")
                          .arg(op.rect.left())
                          .arg(op.rect.right());
        if (!wordsMayBreak && !op.lines.isEmpty() && op.lines.join(u' ').simplified() != text)
            faults << text + QStringLiteral(" (a word broken: ") + op.lines.join(u'|') + u')';
        const QString column = QStringLiteral("%1/%2/%3")
                                   .arg(qRound(op.rect.left() * 10))
                                   .arg(qRound(op.rect.width() * 10))
                                   .arg(op.font.bold());
        sizes[column].insert(op.font.pointSizeF());
        columnText.insert(column, text);
        const QStringList own = op.lines.isEmpty() ? QStringList { op.text } : op.lines;
        QRectF box(
            op.rect.left(), op.rect.top(), op.rect.width(), op.rect.height() - double(own.size() - 1) * op.lineSpacing);
        for (const QString &line : own) {
            const double width = ReportTextItem::textWidth(op.font, line);
            if (width > op.rect.width() * kCondensing)
                faults << line.simplified()
                        + QStringLiteral(" (%1 % of its width in its box)").arg(qRound(100 * op.rect.width() / width));
            const double drawn = std::min(width, std::max(0.0, box.width()));
            const double left = op.alignment & Qt::AlignRight ? box.right() - drawn
                : op.alignment & Qt::AlignHCenter             ? box.center().x() - drawn / 2
                                                              : box.left();
            if (!line.trimmed().isEmpty())
                lines.append({ i, line.simplified(), QRectF(left, box.top(), drawn, box.height()) });
            box.translate(0, op.lineSpacing);
        }
    }
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        if (it.value().size() > 1) {
            QList<double> points(it.value().cbegin(), it.value().cend());
            std::sort(points.begin(), points.end());
            QStringList told;
            for (double p : points)
                told << QString::number(p);
            faults << columnText.value(it.key()) + QStringLiteral(" (its column at ") + told.join(QStringLiteral(", "))
                    + QStringLiteral(" pt)");
        }
    const auto texts = [&] {
        QList<const ReportDrawOp *> ops;
        for (const ReportDrawOp &op : page)
            if (op.kind == ReportDrawOp::Text && !op.text.simplified().isEmpty())
                ops << &op;
        return ops;
    }();
    const auto sameLine = [](const QRectF &a, const QRectF &b) {
        return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) >= 0.3 * std::min(a.height(), b.height());
    };
    const auto beside = [](const QRectF &a, const QRectF &b) {
        return std::min(a.right(), b.right()) - std::max(a.left(), b.left()) <= kRounding;
    };
    // The text right of a text on its line, nearest to it.
    const auto nextOnLine = [&](const ReportDrawOp *text) {
        const ReportDrawOp *next = nullptr;
        for (const ReportDrawOp *op : texts)
            if (op != text && op->rect.left() >= text->rect.right() - kRounding && sameLine(op->rect, text->rect)
                && (!next || op->rect.left() < next->rect.left()))
                next = op;
        return next;
    };
    for (const ReportDrawOp *label : texts) {
        if (!label->text.simplified().endsWith(u':'))
            continue;
        const ReportDrawOp *value = nextOnLine(label);
        if (value && value->font.pointSizeF() < label->font.pointSizeF() - kRounding)
            faults << value->text.simplified()
                    + QStringLiteral(" (at %1 pt beside its label %2 at %3 pt)")
                          .arg(value->font.pointSizeF())
                          .arg(label->text.simplified())
                          .arg(label->font.pointSizeF());
    }
    for (const ReportDrawOp *upper : texts)
        for (const ReportDrawOp *lower : texts) {
            const double apart = lower->rect.top() - upper->rect.bottom();
            if (apart >= -kRounding && apart < kMinGap - kRounding && !beside(upper->rect, lower->rect)
                && qAbs(lower->font.pointSizeF() - upper->font.pointSizeF()) > kRounding)
                faults << lower->text.simplified() + QStringLiteral(" directly under ") + upper->text.simplified()
                        + QStringLiteral(" (%1 mm apart)").arg(apart, 0, 'f', 2);
        }
    QHash<QString, QList<const ReportDrawOp *>> columns;
    for (const ReportDrawOp *op : texts)
        columns[QStringLiteral("%1/%2/%3")
                    .arg(qRound(op->rect.left() * 10))
                    .arg(qRound(op->rect.width() * 10))
                    .arg(op->font.bold())]
            << op;
    for (QList<const ReportDrawOp *> &column : columns) {
        std::sort(column.begin(), column.end(),
            [](const ReportDrawOp *a, const ReportDrawOp *b) { return a->rect.top() < b->rect.top(); });
        for (qsizetype i = 1; i < column.size(); ++i) {
            const ReportDrawOp *above = column.at(i - 1), *below = column.at(i);
            const double blank = below->rect.top() - above->rect.bottom();
            const bool labels = above->text.simplified().endsWith(u':') || below->text.simplified().endsWith(u':');
            // A value that wraps beside its label lowers the label below it.
            const ReportDrawOp *value = nextOnLine(above);
            if (!labels || blank < ReportTextItem::lineSpacing(above->font)
                || (value && value->rect.bottom() >= below->rect.top() - kRounding))
                continue;
            for (const ReportDrawOp *op : texts)
                if (op->lines.size() > 1 && beside(op->rect, above->rect)
                    && op->rect.top() <= above->rect.bottom() + kRounding
                    && op->rect.bottom() >= below->rect.top() - kRounding) {
                    faults << below->text.simplified()
                            + QStringLiteral(" (%1 mm blank above it in its column, beside %2)")
                                  .arg(blank, 0, 'f', 2)
                                  .arg(op->text.simplified());
                    break;
                }
        }
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const Line &a = lines.at(i), &b = lines.at(j);
            const double overlap = std::min(a.ink.bottom(), b.ink.bottom()) - std::max(a.ink.top(), b.ink.top());
            if (a.op == b.op || overlap < 0.3 * std::min(a.ink.height(), b.ink.height()))
                continue;
            const double apart = std::max(b.ink.left() - a.ink.right(), a.ink.left() - b.ink.right());
            if (apart < kMinGap)
                faults << a.text + QStringLiteral(" touches ") + b.text
                        + QStringLiteral(" (%1 mm apart)").arg(apart, 0, 'f', 2);
        }
    return faults;
}

// The size in points a word was printed at: the height of its box beside
// that of a word printed at a known size in the same font.
inline double PrintedPoints(const PdfWord &word, const PdfWord &reference, double referencePoints)
{
    return referencePoints * word.mm.height() / reference.mm.height();
}

// The longest value of a field `width` characters wide, in capitals (stored
// codes and names are), in words that wrap, told apart from the values of
// other fields by its first letter (from the field's index).
inline QString FieldFilling(int index, int width)
{
    static const QString words = QStringLiteral("MAXIMILIAN ALEXANDER WOLFE MANUFACTURE MAINTAINER BROWNING ");
    QString value = (QChar(u'A' + index % 26) + words.repeated(4)).left(width);
    if (value.endsWith(u' '))
        value[value.size() - 1] = u'X';
    return value;
}

// Rows TAG001.. with descriptions, the shape of a setting table.
inline void fillTags(MemoryDataSource &rows, int count)
{
    for (int i = 1; i <= count; ++i)
        rows.addRow(
            { QStringLiteral("TAG%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Description %1").arg(i) });
}

class ScriptedReportServices : public ReportServices
{
public:
    ScriptedReportServices() { ReportServices::setCurrent(this); }
    ~ScriptedReportServices() override { ReportServices::setCurrent(nullptr); }

    QHash<QString, QString> translations;
    QString saveAnswer;
    QString openAnswer;
    std::function<bool(QPrinter *)> printerAnswer;
    QStringList errors;
    QStringList asked;

    QString translate(const QString &text) override { return translations.value(text, text); }
    QString chooseSaveFile(QWidget *, const QString &suggested) override
    {
        asked << QStringLiteral("save:") + suggested;
        return saveAnswer;
    }
    QString chooseOpenFile(QWidget *) override
    {
        asked << QStringLiteral("open");
        return openAnswer;
    }
    bool choosePrinter(QWidget *, QPrinter *printer) override
    {
        asked << QStringLiteral("print");
        return printerAnswer && printerAnswer(printer);
    }
    void showError(QWidget *, const QString &message) override { errors << message; }
};
