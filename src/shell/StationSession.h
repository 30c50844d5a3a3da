#pragma once
// The operator's session at the main window: the password asked again, the
// refusal while an alarm waits for acknowledgement, the log-out and the
// software events that carry the logged-in user's ID. The main window owns
// one and forwards its menu item to it; the shutdown (StationShutdown) asks
// it the same questions before the window may close.
//
// What belongs to the main window itself (its login, its menus, its pages and
// status panel, the alarm acknowledgement) is reached through the hooks it
// installs, so that this class needs no more of the window than a parent for
// its dialogs.

#include <QString>

#include <functional>

class QWidget;
class Station;

class StationSession
{
public:
    struct Hooks
    {
        // The main window's Login: the login dialog and its check, the menus
        // enabled by the rights, "Sa" and the user panel. True when a user
        // logged in.
        std::function<bool()> login;
        // DisableMenus: nobody may reach a command until the next login.
        std::function<void()> disableMenus;
        // Brings the live monitor's "Latest Transaction List" page to the front.
        std::function<void()> showLatestTransactions;
        // The text of the status bar's UserPanel.
        std::function<void(const QString &text)> setUserPanel;
        // sbAcknowClick. When not installed, "Sl" is recorded with the
        // user's ID, which is what the acknowledgement stores.
        std::function<void()> acknowledgeAlarm;
    };

    // owner: the parent of the dialogs and boxes (the main window).
    StationSession(Station &station, QWidget *owner, Hooks hooks);

    // The password re-entry dialog for the current user's stored password;
    // true when it was entered correctly (or both are blank).
    bool AskPasswordAgain();

    // Quit > Log Out: refused while an alarm is pending or when the password
    // is not entered again; otherwise the window emptied of the user, "Sb",
    // and the login shown until somebody logs in or the run ends (a
    // termination request). Polling, the live lists and the alarms go on
    // meanwhile.
    void LogOut1Click();

    // True when an alarm waits for acknowledgement: the operator is told so
    // and may acknowledge it at once (Yes). The caller stops then, whatever
    // the answer.
    bool AlarmRefuses();

    // Stores a software event (code "Sa", "Sb"...) with the logged-in user's
    // ID through the communication object.
    void RecordEvent(const QString &code);
    // "Sb" for the user logged in now. Nothing while nobody is: the login
    // shown at start-up, or again after a log-out that wrote its own "Sb".
    // A day file that does not take it loses it (a line in the text log, a
    // box unless another program holds the file); what the caller does
    // next goes on.
    void RecordLogOut();
    // RecordLogOut with nobody there to be told (a termination request): a
    // day file that does not take it is only a line in the text log.
    void RecordLogOutUnattended();

private:
    void recordLogOutOf(const QString &userId, bool attended);

    Station &m_station;
    QWidget *m_owner;
    Hooks m_hooks;
};
