#pragma once
// The launcher menu: a small modal window of large buttons, each opening one
// setup form of a group (the software, time and hardware setting menus). A
// concrete menu only lists its buttons.
//
// Each button has its objectName, its caption, the item right (main, sub,
// index) that enables it and a way to open its form: a factory (the menu
// makes the form owned by itself, shows it modally and frees it) or an
// opener (which does all three itself, as the opener registry's do). After
// the form has gone, whether it was shown or failed to show, the button's
// afterClose runs: the reload of what the form's table feeds.
//
// Each time the menu is shown (FormActivate) every button is enabled exactly
// when its right is a digit "1" to "9" or "A" to "F"; two buttons with the
// same right always agree. Buttons added after addPage() go on that page of
// a page control; without pages they stand in one column. Buttons added
// after addGroup() stand under that group's caption (a group box), until
// the next group or page. A column holds at most RowsPerColumn buttons and
// the next ones start a column beside it (a group that would take its column
// past that starts the next column whole), so that a long menu stays within
// a small screen's height.

#include "ui/OpenerRegistry.h"
#include "ui/PromptDialog.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

struct LauncherButton
{
    QString name; // "spbSysUser"
    QString caption; // "Software &User"; translated with the menu
    int main = 0; // the item right (main, sub, index) that enables it
    int sub = 0;
    int index = 0;
    // Makes the form, owned by the menu. Used when open is empty.
    std::function<QDialog *(QWidget *owner)> make;
    // Or: makes, shows modally and frees the form itself.
    FormOpener open;
    // Runs after the form has gone, also when showing it failed.
    std::function<void()> afterClose;
};

class LauncherMenu : public PromptDialog
{
    Q_OBJECT
public:
    static constexpr int RowsPerColumn = 8;

    LauncherMenu(const QString &caption, QWidget *owner = nullptr);

    // A page of buttons named objectName with the tab title; the following
    // buttons go on it.
    QWidget *addPage(const QString &objectName, const QString &title);
    // A group of buttons under its caption (translated with the menu),
    // named objectName; the following buttons go in it.
    QGroupBox *addGroup(const QString &objectName, const QString &title);
    QToolButton *addButton(const LauncherButton &button);
    QToolButton *button(const QString &name) const;
    // The page control, once a page was added.
    QTabWidget *pages() const { return m_pages; }

public slots:
    // Sets every button's state from the logged-in user's rights.
    void FormActivate();
    // What a click on the button does.
    void launch(int button);

protected:
    void FormShow() override;

private:
    struct Entry
    {
        LauncherButton def;
        QToolButton *button;
    };
    // Starts a column of buttons beside the last one.
    void startColumn();

    QList<Entry> m_entries;
    QVBoxLayout *m_layout = nullptr;
    // Where the next button goes: the columns of the menu or of its last
    // page, the last column and how many buttons it holds, and the group
    // open in it with its buttons.
    QWidget *m_place = nullptr;
    QHBoxLayout *m_columns = nullptr;
    QVBoxLayout *m_column = nullptr;
    int m_columnButtons = 0;
    QGroupBox *m_group = nullptr;
    int m_groupButtons = 0;
    QTabWidget *m_pages = nullptr;
};
