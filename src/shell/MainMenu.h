#pragma once
// The main window's menu bar and tool bar, built from the tables of
// MainMenuData, with what goes with them: the enabling by the logged-in
// operator's rights, the commands (the form each opens through the opener
// registry, the tests before and the refresh after), the company logo that
// opens the about box, the help viewer and the function keys.

#include "shell/MainMenuData.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class HelpViewer;
class KeyHandler;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TAboutForm;
class TPortalisProMainForm;

class MainMenu : public QObject
{
    Q_OBJECT
public:
    // Builds the menus and buttons into window, the logo into its top panel,
    // and installs the function keys on the application.
    explicit MainMenu(TPortalisProMainForm &window);
    ~MainMenu() override;

    // Every sub item of System to Tools and every tool button but sbTCPCon
    // disabled; the Help and Quit items are left as they are.
    void DisableMenus();
    // Each item and button from the current user's rights; a command whose
    // form is not registered stays disabled.
    void EnableMenusByRights();

    // By component name; nullptr for an unknown one.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *topMenu(const QString &name) const { return m_menus.value(name); }
    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *imgCompLogo() const { return m_logo; }
    HelpViewer &helpViewer() { return *m_help; }
    KeyHandler &keyHandler() { return *m_keys; }

    // The help file through the help viewer: sbContent, Contents1 and F1.
    void ShowHelp();
    // The about box, unless one is open already.
    void ShowAbout();
    // The locate card holder command of sbFindCard and F9.
    void sbFindCardClick();
    // The floor plan's text switch for F3 (set by the floor plan view).
    void setTextSwitch(std::function<void()> textSwitch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Command
    {
        mainmenu::Handler handler;
        const char *openerKey;
        mainmenu::EmptyTest emptyTest;
        mainmenu::ItemRightRef recheck;
        unsigned steps;
    };

    void build();
    // Tells the operator that the help file could not be shown, and why.
    void helpFailed(const QString &filePath, const QString &reason, const QString &detail);
    // Whether the form the command needs is registered (true when it needs none).
    bool available(const char *openerKey) const;
    QChar menuRight(int menu, int index) const;
    QChar itemRight(const mainmenu::ItemRightRef &ref) const;
    void run(const Command &command);
    // "No record found!" when the table has no row.
    bool tableEmpty(mainmenu::EmptyTest test);
    void openForm(const Command &command);
    void refresh(unsigned steps);
    void reopenCardDisplay();
    void retrieveControllerVersion();
    void backupRestore();
    void reindex();

    TPortalisProMainForm &m_window;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QToolButton *> m_buttons;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_logo = nullptr;
    HelpViewer *m_help = nullptr;
    KeyHandler *m_keys = nullptr;
    QPointer<TAboutForm> m_about;
};
