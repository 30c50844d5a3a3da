#pragma once
// The download dialog: the small modal window that every setting and command
// sent on the operator's behalf goes through. A caller fills the engine's
// fields (operation number, lines or single data, target controller), shows
// the dialog modally and reads the outcome once it has closed itself. The
// window shows what is sent to which controller (TopMsg), the item being
// sent (BottomMsg) and a bar that moves every 500 ms while the run goes on.

#include "comm/download/SendDataEngine.h"

#include <QDialog>

#include <exception>
#include <memory>

class CommandSender;
class QLabel;
class QProgressBar;
class QTimer;

class TSendDataForm : public QDialog
{
    Q_OBJECT
public:
    // sender: what the commands go through; it outlives the dialog.
    explicit TSendDataForm(CommandSender *sender, SendDataEngine::Sleeper sleeper = {}, QWidget *owner = nullptr);
    // The same over a sender the dialog keeps.
    explicit TSendDataForm(std::unique_ptr<CommandSender> sender, QWidget *owner = nullptr);
    ~TSendDataForm() override;

    SendDataEngine &engine() { return *m_engine; }

    // Shows the dialog modally until its run has ended. A run that a table
    // error ends (the engine raises it) closes the dialog all the same, and
    // the error goes on to the caller from here, never through the window
    // system's delivery of the event that ran it.
    // Shown again before that, it starts nothing and returns Rejected at
    // once: the run goes on with the fields it started with.
    int exec() override;
    // From the dialog's show until its run has ended and the modal call has
    // returned, or while the engine runs on its own: a caller that needs the
    // dialog waits until this is false.
    bool Running() const;

    QLabel *TopMsg() const { return m_topMsg; }
    QLabel *BottomMsg() const { return m_bottomMsg; }
    QProgressBar *ProgressBar1() const { return m_progressBar; }
    QTimer *Timer1() const { return m_timer; }

public slots:
    void FormShow();
    // Runs the operation, then closes the dialog; a second activation while
    // a run goes on starts nothing.
    void FormActivate();
    void Timer1Timer();

    // Escape and the window's close request: ignored from the moment the
    // dialog shows until its run has ended; it closes itself then.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void repaintPanels();

    std::unique_ptr<CommandSender> m_ownSender;
    std::unique_ptr<SendDataEngine> m_engine;
    QLabel *m_topMsg = nullptr;
    QLabel *m_bottomMsg = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QTimer *m_timer = nullptr;
    bool m_running = false;
    bool m_inExec = false;
    std::exception_ptr m_runError; // of the run shown by exec(), until it returns
};
