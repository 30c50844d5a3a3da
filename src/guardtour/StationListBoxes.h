#pragma once
// The two list boxes of the route and schedule forms (what can be picked
// and what is picked) read and filled the same way.

#include <QList>
#include <QStringList>

class QListWidget;

// Every entry's text, in list order.
QStringList ListEntries(const QListWidget *list);
// The rows selected, in list order.
QList<int> ChosenRows(const QListWidget *list);
// The list holds names only, the first one current and selected.
void FillList(QListWidget *list, const QStringList &names);
// Puts the focus on the list with row index (the last row when index is past
// it) current and selected; false for an empty list, which is left alone.
bool FocusRow(QListWidget *list, int index);
