#pragma once
// The two list boxes of the route and schedule forms (what can be picked
// and what is picked) read and filled the same way.

#include <QList>
#include <QStringList>

#include <functional>

class QGridLayout;
class QLabel;
class QListWidget;
class QToolButton;
class QWidget;

// Every entry's text, in list order.
QStringList ListEntries(const QListWidget *list);
// The rows selected, in list order.
QList<int> ChosenRows(const QListWidget *list);
// The list holds names only, the first one current and selected.
void FillList(QListWidget *list, const QStringList &names);
// Puts the focus on the list with row index (the last row when index is past
// it) current and selected; false for an empty list, which is left alone.
bool FocusRow(QListWidget *list, int index);

// A sunken panel showing a number ("0" at start), centred.
QLabel *MakeCountPanel(QWidget *parent, const char *name);
QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &caption);

// The two lists side by side, each under its caption and count, with
// Include, Include All, Exclude and Exclude All (spbInc ... spbExcAll)
// between them, and what those buttons do. The form says when the buttons
// are on (setButtons), since the route and the schedule differ in that.
class StationListPair
{
public:
    struct Names
    {
        const char *existingCaption;
        const char *existingCount;
        const char *existingList;
        const char *selectedCaption;
        const char *selectedCount;
        const char *selectedList;
    };
    StationListPair(QWidget *page, const Names &names);

    QGridLayout *layout;
    QListWidget *existing;
    QListWidget *selected;
    QLabel *existingTotal;
    QLabel *selectedTotal;
    QToolButton *inc;
    QToolButton *incAll;
    QToolButton *exc;
    QToolButton *excAll;
    std::function<void()> setButtons;

    // Include: the chosen existing entries are appended to the selected list
    // up to limit ("No item selected!", "Record already existed!" with the
    // line recordLine makes, "Maximum record limit exceeded!").
    void include(int limit, const std::function<QString(const QString &)> &recordLine, QWidget *owner);
    // Include All: the selected list becomes the first limit existing entries.
    void includeAll(int limit);
    // Exclude: the chosen selected entries leave the selected list.
    void exclude(QWidget *owner);
    // The focus on list, row index current; the buttons follow.
    void focus(QListWidget *list, int index = 0);
    // Both counts shown again; the buttons follow.
    void showCounts();
};
