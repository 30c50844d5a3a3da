#include "guardtour/StationListBoxes.h"

#include <QListWidget>

#include <algorithm>

QStringList ListEntries(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

QList<int> ChosenRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

void FillList(QListWidget *list, const QStringList &names)
{
    list->clear();
    list->addItems(names);
    if (list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

bool FocusRow(QListWidget *list, int index)
{
    if (list->count() == 0)
        return false;
    list->setFocus();
    list->setCurrentRow(std::min(index, list->count() - 1), QItemSelectionModel::ClearAndSelect);
    return true;
}
