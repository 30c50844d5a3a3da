#pragma once
// The end of a run at the main window: the shutdown question of the Quit
// menu, the close request that every way of closing the window goes through
// (refused while an alarm waits or when the password is not entered again;
// otherwise polling stopped, the tables closed, the optional copy of the
// system files to BACKUP, the poll threads ended) and the last line of the
// text log when the window is destroyed. A termination request of the
// system (SIGTERM, SIGINT) ends the run the same way, without the questions
// (EndRun).
//
// The main window owns one and forwards to it: its closeEvent to
// CloseEvent, the Quit menu's Shut Down item to ShutDown1Click and its
// destructor to FormDestroy. The waits of the shutdown let the event loop
// run, so that the window's timers and the queued work of the threads go on.

#include <QString>

#include <functional>

class QCloseEvent;
class QWidget;
class Station;
class StationSession;
class TProgressForm;

class StationShutdown
{
public:
    struct Options
    {
        // Whether the system files may be copied to BACKUP on exit (the
        // start-up option); no question is asked when it gives false.
        std::function<bool()> backupOnExit;
        // Lets the event loop run for the given milliseconds before it
        // returns (user input held back). Tests install one that returns at
        // once.
        std::function<void(int ms)> wait;
    };

    // The steps of the copy to BACKUP, in order: the progress caption and
    // the table file's name in SYSDATA without its extension.
    struct BackupStep
    {
        const char *caption;
        const char *table;
        bool withIndex; // the table's .MDX goes too, where there is one
    };
    static constexpr int BackupStepCount = 35;
    static const BackupStep BackupSteps[BackupStepCount];

    // window: the main window, the one closed and the parent of the dialogs.
    StationShutdown(Station &station, QWidget *window, StationSession &session, Options options);

    // Quit > Shut Down: asks, and on Yes closes the window.
    void ShutDown1Click();

    // The close request of the window, however it came. CanClose tells the
    // caller whether the window may close; when it may, the run has ended
    // behind it (polling stopped, tables closed, poll threads told to end).
    // Asked again while one is being decided or carried out, it refuses
    // without a question; once the run has ended, it allows at once.
    void FormCloseQuery(bool &CanClose);
    // FormCloseQuery for a close event: the event is accepted exactly when
    // the window may close, also when an exception leaves the request.
    void CloseEvent(QCloseEvent *event);

    // A termination request (SIGTERM, SIGINT; see TerminationSignals): the
    // run ends as after a confirmed close, without the questions nobody is
    // there to answer and without the copy to BACKUP: "Sb" (when somebody
    // is logged in), polling stopped, the tables closed, the poll threads
    // told to end. A close
    // request afterwards is allowed at once. While a close is being carried
    // out it does nothing (that close ends the run); while a close request's
    // question is open it ends the run, and that request then allows the
    // close without asking more.
    void EndRun();

    // The window is being destroyed: the speaker silenced and "Application
    // Shut Down" in the text log. Once per run, and only then.
    void FormDestroy();

    // Moves the progress window of the running copy to position and shows
    // the translated text as its bottom line.
    void ProgressStep(int position, const QString &text);

    // The 35 copy steps behind their progress window. A missing file is
    // skipped; one that cannot be read or written is reported and the
    // steps go on.
    void BackupSystemFiles();

    // The default wait: the event loop runs for ms, user input held back.
    static void RunEventsFor(int ms);

private:
    enum class State { Running, Deciding, Closing, Ended };

    void copyToBackup(const QString &fileName);
    // The alarm refusal and the password; false as soon as one refuses, or
    // when the run was ended meanwhile.
    bool confirmClose();
    // From "Closing": polling stopped, the tables closed, the optional copy
    // to BACKUP, the poll threads told to end; then "Ended".
    void stopRun(bool offerBackup);

    Station &m_station;
    QWidget *m_window;
    StationSession &m_session;
    Options m_options;
    State m_state = State::Running;
    bool m_destroyed = false;
    TProgressForm *m_progress = nullptr;
};
