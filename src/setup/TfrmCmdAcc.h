#pragma once
// "Command Accessibility Setting": the editor of roles. A role is a name, a
// description, one rights string per main menu (ticked items of the seven
// check lists) and the 20 item rows it owns in the role row table, keyed by
// role name + m + s. Rows of commands are edited with one button per command
// (its caption the text of its digit), rows of option groups through the
// sub-item dialog. The fixed role SYSADM may not be modified or deleted.

#include "kit/SetupForm.h"

#include <QList>
#include <QString>

#include <array>

class QLabel;
class QListWidget;
class QToolButton;

class TfrmCmdAcc : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmCmdAcc(QWidget *owner = nullptr);

    QLineEdit *ledName() const { return m_ledName; }
    QLineEdit *ledDesc() const { return m_ledDesc; }
    QTabWidget *pgcCmdAcc() const { return m_pgcCmdAcc; }
    // The check list of main menu n (1 to 7).
    QListWidget *checkList(int menu) const { return m_checkLists.at(menu - 1); }
    // The command buttons of a row in the order of their characters.
    QList<QToolButton *> commandButtons(int main, int sub) const;
    // The option button and count panel of a group (31 ... 62).
    QToolButton *optionButton(int group) const;
    QLabel *countPanel(int group) const;
    // The work copy of row (m, s).
    const QString &workRow(int main, int sub) const { return m_rows.at(main - 1).at(sub - 1); }

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    bool IsFixedRow() const override;
    void AfterDelete(const QString &key) override;

private:
    struct CommandButton
    {
        int main;
        int sub;
        QToolButton *button;
    };
    struct OptionButton
    {
        int group;
        QToolButton *button;
        QLabel *panel;
    };

    QWidget *buildPage(int menu);
    void addCommandButtons(QWidget *page, int main, int sub);
    void addOptionButton(QWidget *page, int group);
    void showRights();
    void commandButtonClick(QToolButton *button);
    void optionButtonClick(int group);
    QString rowToWrite(int main, int sub) const;
    static QString rowKey(const QString &name, int main, int sub);

    QLineEdit *m_ledName;
    QLineEdit *m_ledDesc;
    QTabWidget *m_pgcCmdAcc;
    QTabWidget *m_pgcSystem = nullptr;
    std::array<QListWidget *, 7> m_checkLists {};
    // The widgets a check list enables with it, by main menu.
    std::array<QList<QWidget *>, 7> m_pageButtons;
    QList<CommandButton> m_commandButtons;
    QList<OptionButton> m_optionButtons;
    // The work copy: the menu strings and the item rows (1, 1) to (6, 7).
    std::array<QString, 7> m_menus;
    std::array<std::array<QString, 7>, 6> m_rows;
    // The item rows as the role showed them; a row the operator left as shown
    // is not written back, so that another station's change of it is kept.
    std::array<std::array<QString, 7>, 6> m_shownRows;
};
