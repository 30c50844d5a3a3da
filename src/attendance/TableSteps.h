#pragma once
// Two steps the attendance forms take over whole tables, the daily records
// and the monthly records alike: the clear by dates, and the post of a row
// into its history. Both meet another station as background work does: a
// row it keeps from them is stepped over and told as WriteOrLog tells it.

#include <QString>

#include <functional>

class DbfTable;

// Deletes every row of table, from its first in the table's order and
// filter, whose field lies between from and to (text comparison, swapped
// when reversed, bounds included); what names a row refused.
void ClearRowsBetween(
    DbfTable &table, const QString &field, QString from, QString to, const std::function<QString()> &what);

// Copies the current row of source, every field the history has, into the
// history row of key (history on the index of that key), or into a new row
// when there is none, decided on the file as it is: a row another station
// posted since this one opened the history is edited, never added twice.
// False when refused, named by what.
bool PostRowToHistory(DbfTable &source, DbfTable &history, const QString &key, const QString &what);
