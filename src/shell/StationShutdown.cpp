#include "shell/StationShutdown.h"

#include "comm/commsys/TCommSys.h"
#include "platform/Speaker.h"
#include "shell/StationSession.h"
#include "shell/TitleText.h"
#include "store/AppendLog.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/TProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

const StationShutdown::BackupStep StationShutdown::BackupSteps[BackupStepCount] = {
    // The settings table has never had an index file of its own.
    { "System Setting", "Kx7PARAM", false },
    { "Command Accessibility Setting", "Kx7MENU", true },
    { "Command Accessibility Sub-Item Setting", "Kx7MENUITEM", true },
    { "Software User Setting", "Kx7SYSUSER", true },
    { "Time Set Setting", "Kx7TIMESET", true },
    { "Time Zone Setting", "Kx7TIMEZONE", true },
    { "Holiday Type I Setting", "Kx7HOLIDAY1", true },
    { "Holiday Type II Setting", "Kx7HOLIDAY2", true },
    { "Site Code Setting", "Kx7SITE", true },
    { "Controller Setting", "Kx7CTRLER", true },
    { "Event Relay Setting", "Kx7EVNRELAY", true },
    { "Door Setting", "Kx7DOOR", true },
    { "Door Interlocking Group Setting", "Kx7DRINTER", true },
    { "Door Accessibility Setting", "Kx7DACC", true },
    { "Floor Plan Setting", "Kx7MAP", true },
    { "Department Setting", "Kx7DEPART", true },
    { "Job Title Setting", "Kx7JOB", true },
    { "Card User Setting", "Kx7USER", true },
    { "Finger Print User Setting", "Kx7FINGER", true },
    { "Leave Type Setting", "Kx7LVTYPE", true },
    { "Leave Application Setting", "Kx7LEAVE", true },
    { "Working Shift Setting", "Kx7SHIFT", true },
    { "Time Attendance Daily Log", "Kx7DTIME", true },
    { "Time Attendance Daily Detail Log", "Kx7WTIME", true },
    { "Time Attendance Daily History Log", "Kx7XTIME", true },
    { "Time Attendance Monthly Log", "Kx7MTIME", true },
    { "Time Attendance Monthly History Log", "Kx7ZTIME", true },
    { "Car Park Collection Setting", "Kx7CARPARK", true },
    { "SMS Message Setting", "Kx7SMS", true },
    { "Guard Tour Time Set Setting", "Kx7GTTIMER", true },
    { "Guard Tour Route Set Setting", "Kx7GTROUTE", true },
    { "Guard Tour Shift Set Setting", "Kx7GTSHIFT", true },
    { "Guard Tour Schedule Setting", "Kx7GTSCHED", true },
    { "Floor Zone Setting", "Kx7FZONE", true },
    { "Floor Accessibility Setting", "Kx7FACC", true },
};

StationShutdown::StationShutdown(Station &station, QWidget *window, StationSession &session, Options options)
    : m_station(station)
    , m_window(window)
    , m_session(session)
    , m_options(std::move(options))
{
    if (!m_options.wait)
        m_options.wait = &StationShutdown::RunEventsFor;
}

void StationShutdown::RunEventsFor(int ms)
{
    // The operator's clicks wait until the shutdown is done; timers, paints
    // and the threads' queued calls go on.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void StationShutdown::ShutDown1Click()
{
    const TMsgBoxRec lines { Translate(QStringLiteral("Confirm to shut down")) + u' ' + TitleText(), QString() };
    if (AskYesNo(ProductName(), lines, 3, m_window) == mrYes && m_window)
        m_window->close();
}

void StationShutdown::CloseEvent(QCloseEvent *event)
{
    bool canClose = false;
    const auto answer = qScopeGuard([&] { event->setAccepted(canClose); });
    FormCloseQuery(canClose);
}

void StationShutdown::FormCloseQuery(bool &CanClose)
{
    CanClose = false;
    if (m_state == State::Ended) {
        CanClose = true;
        return;
    }
    // A second request while the dialogs of the first are open, or while
    // the tables are being closed, is not another shutdown.
    if (m_state != State::Running)
        return;

    m_state = State::Deciding;
    // A refusal, or an exception, leaves the station running; a termination
    // request that ended the run while a question was open leaves it ended.
    const auto stayRunning = qScopeGuard([this] {
        if (m_state == State::Deciding)
            m_state = State::Running;
    });
    const bool confirmed = confirmClose();
    if (m_state == State::Ended) {
        CanClose = true;
        return;
    }
    if (!confirmed)
        return;
    m_session.RecordLogOut();
    CanClose = true;
    m_state = State::Closing;
    stopRun(true);
}

bool StationShutdown::confirmClose()
{
    const auto stillDeciding = [this] { return m_state == State::Deciding; };
    if (m_session.AlarmRefuses() || !stillDeciding())
        return false;
    if (!m_session.AskPasswordAgain() || !stillDeciding())
        return false;
    // An alarm may have come in while the password was being typed.
    return !m_session.AlarmRefuses() && stillDeciding();
}

void StationShutdown::EndRun()
{
    if (m_state == State::Closing || m_state == State::Ended)
        return;
    m_state = State::Closing;
    // Nobody is there to answer a box: an "Sb" the day file does not take
    // is only a line in the text log, and the run ends at once.
    m_session.RecordLogOutUnattended();
    stopRun(false);
}

void StationShutdown::stopRun(bool offerBackup)
{
    // Polling stops by the flags; a poll under way gets time to finish
    // before its tables close.
    TCommSys &comm = m_station.comm();
    comm.CommShutdownState = 1;
    comm.PollingEnabled = false;
    QCoreApplication::processEvents();
    m_options.wait(2000);

    m_station.portalisDB().CloseDatabaseFiles(true);

    if (offerBackup && m_options.backupOnExit && m_options.backupOnExit()
        && AskYesNo(ProductName(),
               TMsgBoxRec { QStringLiteral("Confirm to save the system files to the Backup folder?"), QString() }, 3,
               m_window)
            == mrYes)
        BackupSystemFiles();

    m_options.wait(1000);
    comm.CommShutdownState = 2;
    QCoreApplication::processEvents();
    m_state = State::Ended;
}

void StationShutdown::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The alarm tone goes through the speaker layer on every platform.
    SpeakerOff();
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Shut Down"));
    } catch (const AppendLogError &e) {
        ShowError(QString::fromStdString(e.what()));
    }
}

void StationShutdown::ProgressStep(int position, const QString &text)
{
    if (!m_progress)
        return;
    m_progress->ProgressBar()->setValue(position);
    m_progress->BottomMsg()->setText(Translate(text));
    m_progress->TopMsg()->repaint();
    m_progress->ProgressBar()->repaint();
    m_progress->BottomMsg()->repaint();
}

void StationShutdown::BackupSystemFiles()
{
    TProgressForm progress(m_window);
    progress.TopMsg()->setText(Translate(QStringLiteral("Copying Data Files...")));
    progress.ProgressBar()->setRange(0, BackupStepCount);
    progress.ProgressBar()->setValue(0);
    progress.show();
    m_progress = &progress;
    const auto done = qScopeGuard([this] { m_progress = nullptr; });

    // The station made BACKUP; should it have gone since, every copy would
    // fail on its own.
    QDir().mkpath(m_station.filePath(QStringLiteral("BACKUP")));
    for (int i = 0; i < BackupStepCount; ++i) {
        const BackupStep &step = BackupSteps[i];
        ProgressStep(i + 1, QLatin1String(step.caption));
        const QString table = QLatin1String(step.table);
        copyToBackup(table + QStringLiteral(".DBF"));
        if (step.withIndex)
            copyToBackup(table + QStringLiteral(".MDX"));
    }
}

void StationShutdown::copyToBackup(const QString &fileName)
{
    // Both names are found regardless of case; a file that is not there is
    // passed over in silence by the copy.
    CopyFileChecked(m_station.filePath(QStringLiteral("BACKUP/") + fileName),
        m_station.filePath(QStringLiteral("SYSDATA/") + fileName));
}
