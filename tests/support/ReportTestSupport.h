#pragma once
// Helpers of the report tests: fixture rows, scripted answers for the report
// layer's dialogs, and the text and page facts of a PDF read back with
// poppler's tools.

#include "HangBound.h"

#include "report/MemoryDataSource.h"
#include "report/ReportDrawOp.h"
#include "report/ReportServices.h"

#include <QHash>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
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
