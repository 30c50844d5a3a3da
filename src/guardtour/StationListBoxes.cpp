/*
 * Moves names between two list boxes and keeps their counts and buttons in step. Each move copies
 * the entries out as strings, lets the plan functions work on the copy, and refills the selected
 * box from the result; the existing box is only read. The focus is then put on a sensible row and
 * the form's setButtons callback runs, so a form should set that callback before it relies on the
 * button states.
 */
#include "guardtour/StationListBoxes.h"

#include "guardtour/GuardTourPlan.h"
#include "store/MessageService.h"
#include "store/Translate.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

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
    // An empty list has no row 0 to make current, hence the test. ClearAndSelect leaves exactly
    // one row selected, so a following move has something to work on.
    if (list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

bool FocusRow(QListWidget *list, int index)
{
    if (list->count() == 0)
        return false;
    list->setFocus();
    // The index may come from before a removal: index 4 in a list now holding 3 entries lands on
    // row 2.
    list->setCurrentRow(std::min(index, list->count() - 1), QItemSelectionModel::ClearAndSelect);
    return true;
}

QLabel *MakeCountPanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(QStringLiteral("0"), parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(40);
    return panel;
}

QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    return button;
}

StationListPair::StationListPair(QWidget *page, const Names &names)
{
    // The layout is created without a parent, so the form has to place it in its page. The widgets
    // belong to the page from the start. Grid column 2 is kept for the move buttons, between the
    // lists in columns 0-1 and 3-4.
    layout = new QGridLayout;
    layout->addWidget(new QLabel(QLatin1String(names.existingCaption), page), 0, 0);
    existingTotal = MakeCountPanel(page, names.existingCount);
    layout->addWidget(existingTotal, 0, 1);
    layout->addWidget(new QLabel(QLatin1String(names.selectedCaption), page), 0, 3);
    selectedTotal = MakeCountPanel(page, names.selectedCount);
    layout->addWidget(selectedTotal, 0, 4);
    existing = new QListWidget(page);
    existing->setObjectName(QLatin1String(names.existingList));
    layout->addWidget(existing, 1, 0, 1, 2);
    selected = new QListWidget(page);
    selected->setObjectName(QLatin1String(names.selectedList));
    layout->addWidget(selected, 1, 3, 1, 2);
    auto *moves = new QVBoxLayout;
    inc = MakeToolButton(page, "spbInc", QStringLiteral("&Include"));
    incAll = MakeToolButton(page, "spbIncAll", QStringLiteral("I&nclude All"));
    exc = MakeToolButton(page, "spbExc", QStringLiteral("&Exclude"));
    excAll = MakeToolButton(page, "spbExcAll", QStringLiteral("E&xclude All"));
    for (QToolButton *button : { inc, incAll, exc, excAll })
        moves->addWidget(button);
    moves->addStretch(1);
    layout->addLayout(moves, 1, 2);
}

void StationListPair::include(int limit, const std::function<QString(const QString &)> &recordLine, QWidget *owner)
{
    QStringList chosen = ListEntries(selected);
    // The picked rows are taken before any refill or focus change, because they also decide which
    // row gets the focus at the end.
    const QList<int> picked = ChosenRows(existing);
    const StationListOutcome out = IncludeStations(ListEntries(existing), picked, chosen, limit);
    const QString total = Translate(QStringLiteral("Total:")) + u' ' + QString::number(chosen.size());
    // A reached limit outranks an empty choice: with both set, the limit message is shown and not
    // this one.
    if (out.nothingChosen && !out.limitReached) {
        ShowError(QStringLiteral("No item selected!"), owner);
        return;
    }
    FillList(selected, chosen);
    // Passing over a duplicate does not undo the move. The other chosen entries are already in the
    // list when the box appears, and only the first duplicate is named.
    if (!out.alreadyThere.isEmpty())
        ShowMessageBox(
            ProductName(), { QStringLiteral("Record already existed!"), recordLine(out.alreadyThere) }, 2, owner);
    if (out.limitReached)
        ShowMessageBox(ProductName(), { QStringLiteral("Maximum record limit exceeded!"), total }, 1, owner);
    if (existing->count() > 0)
        focus(existing, picked.isEmpty() ? 0 : *std::min_element(picked.begin(), picked.end()));
    else
        focus(selected);
    showCounts();
}

void StationListPair::includeAll(int limit)
{
    // Starts from an empty list, so earlier picks and their order are replaced, not added to. The
    // outcome is not looked at, so entries beyond the limit are left out without a message.
    QStringList chosen;
    IncludeAllStations(ListEntries(existing), chosen, limit);
    FillList(selected, chosen);
    focus(selected);
    showCounts();
}

void StationListPair::exclude(QWidget *owner)
{
    QStringList chosen = ListEntries(selected);
    const QList<int> picked = ChosenRows(selected);
    if (ExcludeStations(picked, chosen).nothingChosen) {
        ShowError(QStringLiteral("No item selected!"), owner);
        return;
    }
    FillList(selected, chosen);
    showCounts();
    // The focus stays where the removal began: taking rows 1 and 2 out of four leaves row 1
    // current, which held row 3 before. Once the list is empty, the focus goes to the other one.
    if (selected->count() > 0)
        focus(selected, *std::min_element(picked.begin(), picked.end()));
    else
        focus(existing);
}

void StationListPair::focus(QListWidget *list, int index)
{
    // An empty list takes no focus and the callback is skipped; it may also be unset while the
    // form is still being built.
    if (FocusRow(list, index) && setButtons)
        setButtons();
}

void StationListPair::showCounts()
{
    existingTotal->setText(QString::number(existing->count()));
    selectedTotal->setText(QString::number(selected->count()));
    if (setButtons)
        setButtons();
}
