#pragma once
// Helpers of the report tests: fixture rows, scripted answers for the report
// layer's dialogs, and the text and page facts of a PDF read back with
// poppler's tools.

#include "HangBound.h"

#include "report/MemoryDataSource.h"
#include "report/ReportServices.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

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
