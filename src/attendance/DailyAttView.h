#pragma once
// What the daily attendance browser, its history viewer and the record
// authorisation do to the tables, apart from their widgets: the groups on
// the STATUS flags and the sorts, the find key, clearing by date, posting to
// the history, the EDAILY export lines, the month and card selection of the
// history, and the checks of an authorisation.
//
// Every function works on the table handle it is given, in that handle's
// index and filter: a form keeps its sort and group on a view of its own,
// never on the shared components the rebuild, the posts and the reports read.

#include "dbase/DbfTable.h"
#include "store/ExportText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace DailyAtt {

// "All Transactions", "Early In", "Early Out", "Late In", "Late Out", "Absent".
const QStringList &GroupItems();
// The beginnings of STATUS the group of item shows: empty for "All
// Transactions", nothing for a text that is no item.
std::optional<QStringList> GroupPrefixes(const QString &item);
// A filter letting through the rows whose STATUS begins with one of prefixes.
DbfTable::Filter StatusFilter(const QStringList &prefixes);

// "Date + Card No", "Card No + Date", "Staff Code + Date", "Staff Name + Date".
const QStringList &SortItems();
// The index of a sort item; empty for any other text.
QString SortIndex(const QString &item);

// The key Find looks up: date then card under I_DATE, else card then date
// (under I_CARD, which the caller switches to). card is padded to ten digits.
QString FindKey(const QString &indexName, const QString &date, const QString &card);
QString PadCard(const QString &card);

// Deletes the rows of the view whose DATEIN lies between from and to
// (swapped when reversed), text comparison, bounds included. A row another
// station keeps from the deletion is passed over and told (WriteOrLog).
void ClearByDate(DbfTable &view, QString from, QString to);

// Copies every row of the view into the history (which must be on I_DATE):
// the history row of the same date and card is edited, else one is added,
// decided on the file as it is. A row another station keeps from the post
// is passed over and told (WriteOrLog). progress gets the text shown while a
// row is posted.
void PostHistory(DbfTable &view, DbfTable &history, const std::function<void(const QString &)> &progress = {});

// The exported fields of the daily table, in table order: 21 plain, 28 detail.
QList<ExportField> ExportFields(DbfTable &table, bool detail);
// Every line of an EDAILY export of the view: with header, the three header
// lines first (when there is a row). The TXT line is never trimmed.
QStringList ExportLines(DbfTable &view, ExportText::Format format, bool detail, bool header,
    const QString &startDelimiter, const QString &endDelimiter, const QString &title,
    const std::function<QString(const QString &)> &translate);

// The history selection: month (text bounds "yyyy/mm/01" to "yyyy/mm/31"),
// card, and the group's prefixes (empty: all). A null filter when nothing is
// selected.
struct HistorySelection
{
    QStringList prefixes;
    bool byMonth = false;
    int year = 0;
    int month = 0;
    bool byCard = false;
    QString card;
};
DbfTable::Filter HistoryFilter(const HistorySelection &selection);

// ---- Authorisation

struct AuthTimes
{
    int inHour = 0, inMin = 0;
    int outHour = 0, outMin = 0;
    int breakOutHour = 0, breakOutMin = 0;
    int breakInHour = 0, breakInMin = 0;
};
// "HHMM" of an hour and minute.
QString Hhmm(int hour, int minute);
// The OK check. Different dates pass. On one date: a time in later than the
// time out (neither "0000") fails unless the shift crosses midnight; each
// break time other than "0000" must lie within in to out (on a night shift
// across midnight); a break out later than the break in fails.
bool AuthTimesValid(const QString &dateIn, const QString &dateOut, const AuthTimes &t, bool shiftCrossesMidnight);
// The time-order rule: the hour the second time of a group gets after a
// leave on one date (the first's hour when the first is later).
int OrderedHour(int firstHour, int firstMin, int secondHour, int secondMin);

} // namespace DailyAtt
