#pragma once
// The monthly side of attendance apart from its widgets: the roll-up of a
// month's daily records into one row per card user (Kx7MTIME), the post to
// the monthly history (Kx7ZTIME), clearing by months, the EMONTHLY export
// lines, the row tests and sorts of the monthly reports and the selections
// of the history viewer and the special report.
//
// The roll-up, the post and the report copies read through handles of their
// own, so a selection a viewer shows never hides a row from them.

#include "dbase/DbfCondition.h"
#include "dbase/DbfTable.h"
#include "store/ExportText.h"

#include <QString>
#include <QStringList>

#include <functional>

class TPortalisDB;

namespace MonthlyAtt {

using Progress = std::function<void(const QString &)>;

// The count plus one ("%02d") when flag is "1" to "9"; count unchanged
// otherwise. A count that is not a number raises std::invalid_argument.
QString AddFlagCount(QChar flag, const QString &count);
// total ("hhh:mm") plus daily ("hh:mm") as "hhh:mm". A sum of 1000 hours or
// more does not fit the six characters: it is "999:59" and capped is set.
// Hours or minutes that are not digits raise std::invalid_argument.
QString AddTimeTotal(const QString &total, const QString &daily, bool *capped = nullptr);

// "yyyy/mm".
QString MonthText(int year, int month);

// Re-creates Kx7MTIME with one zeroed row per card user, then adds the
// month's daily records of Kx7DTIME into them. Both are opened first: one
// that cannot be read raises its DbfError with Kx7MTIME as it was. progress gets the texts the
// form shows ("Rebuilding:n-yyyy/mm", "Updating:n-yyyy/mm[card]"), built
// with translate. A total capped at 999:59 writes a line naming the card and
// month to the text log.
void RebuildMonth(TPortalisDB &db, int month, int year, const Progress &progress = {},
    const std::function<QString(const QString &)> &translate = {});

// Copies every row of work into history (on I_DATE): the row of the same
// IDFIELD is edited, else one is added, decided on the file as it is. A row
// another station keeps from the post is passed over and told
// (WriteOrLog). progress gets "yyyy/mm cccccc".
void PostHistory(DbfTable &work, DbfTable &history, const Progress &progress = {});
// Deletes the rows whose CMONTH lies between from and to ("yyyy/mm",
// swapped when reversed), bounds included. A row another station keeps
// from the deletion is passed over and told (WriteOrLog).
void ClearByMonths(DbfTable &work, QString from, QString to);

// ---- EMONTHLY export
bool IsKeyField(const QString &name);
bool IsExportedField(bool detail, const QString &name);
QList<ExportField> ExportFields(DbfTable &table, bool detail);
// "Field Name [CMONTH(7),CARDNO(10),...]" with fieldName the translated words.
QString BuildFieldList(DbfTable &table, bool detail, const QString &fieldName);
// Every line of the export of table in its order; the header lines first
// when header is on and there is a row. Nothing is trimmed between cells.
QStringList ExportLines(DbfTable &table, ExportText::Format format, bool detail, bool header,
    const QString &startDelimiter, const QString &endDelimiter, const QString &title,
    const std::function<QString(const QString &)> &translate);

// ---- Report selections
struct RowTests
{
    bool allCards = true;
    QString fromCard, toCard;
    bool allDepts = true;
    QString dept;
    bool trimDept = true; // the summary compares trimmed names, the history as read
    bool allYears = true;
    int year = 0;
};
bool RowPasses(DbfTable &row, const RowTests &tests);
// Re-creates the report work table Kx7MTRPT and copies every row of source
// that passes into it (all fields, keys included). step gets the number of
// rows done before each row. Returns the number copied.
int CopyToReport(TPortalisDB &db, DbfTable &source, const RowTests &tests, const std::function<void(int)> &step = {});

// The summary's sort items ("Deparment + Staff Code" as it reads there) and
// the history report's; the index of an item of either list.
const QStringList &SummarySortItems();
const QStringList &HistorySortItems();
QString SortIndex(const QString &item);

// The special report: analysis types, the count each orders by, and the
// select of the month (and department).
const QStringList &AnalysisTypes();
QString AnalysisField(const QString &item);
DbfCondition SpecialCondition(int year, int month, bool allDepts, const QString &dept);

// The history viewer's selection; a null filter when nothing is chosen.
DbfTable::Filter HistoryFilter(bool byYear, int year, bool byCard, const QString &card);

} // namespace MonthlyAtt
