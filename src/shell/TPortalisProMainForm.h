#pragma once
// The station's main window and the start of every run. It is made first of
// the run-wide objects (the station builder calls the factory the program
// hands it), so its creation touches nothing but the station; the start-up
// proper runs at its first activation: the settings file, the options
// dialog, the serial buses, the tables, the login, the communication
// object's tables and the caches, and last the flags that let polling and
// the live monitor run.
//
// It stays a frame: the top panel, the pages, the status bar, the timers,
// the live lists, the floor plan, the card tab, the menus and the shutdown
// are pieces of their own that fill it, wired together here and reached
// through the operations below. The log-out and the end of the run are
// StationSession's and StationShutdown's; the live intake and the two live
// lists are LiveIntake's and LiveMonitor's, which the window serves as their
// LiveWindowHooks; the daily tasks of its minute timer are ScheduledTasks';
// the steps of the start-up that need no widget, and the run's settings they
// read, are MainStartup's.

#include "shell/CommSysLiveLink.h"
#include "shell/LiveIntake.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveOutputQueues.h"
#include "shell/MainPages.h"
#include "shell/MainStartup.h"
#include "shell/MainStatusBar.h"
#include "shell/MainTimers.h"
#include "shell/MainTopPanel.h"
#include "shell/StationSession.h"
#include "shell/StationShutdown.h"

#include <QMainWindow>

#include <functional>

class CardTransactionTab;
class DoorControllerLists;
class DoorListCommands;
class FloorPlanView;
class MainMenu;
class QCloseEvent;
class QLabel;
class QMediaPlayer;
class QTimer;
class QToolButton;
class ScheduledTasks;
class Station;
class TDBLabel3D;
class TOnlinePhotoForm;

class TPortalisProMainForm : public QMainWindow, public LiveWindowHooks
{
    Q_OBJECT
public:
    explicit TPortalisProMainForm(Station &station, QWidget *parent = nullptr);
    ~TPortalisProMainForm() override;

    Station &station() const { return m_station; }

    // ---- The frame: the top panel (MainTopPanel), the pages (MainPages)
    // and the status bar (MainStatusBar).
    MainTopPanel *TopPanel() const { return m_topPanel; }
    MainPages *OnlinePages() const { return m_pages; }
    QLabel *UserPanel() const { return m_statusBar->UserPanel(); }
    QLabel *TimePanel() const { return m_statusBar->TimePanel(); }
    QLabel *HDDLevel() const { return m_statusBar->HDDLevel(); }
    // Polling activity of bus 0, bus 1 and the controllers reached over the
    // network, from the communication object's threads.
    QLabel *ScanPanel1() const { return m_statusBar->ScanPanel1(); }
    QLabel *ScanPanel2() const { return m_statusBar->ScanPanel2(); }
    QLabel *PanelSock() const { return m_statusBar->PanelSock(); }
    QToolButton *spbNotOnPrint() const { return m_topPanel->spbNotOnPrint(); }
    QToolButton *spbOnPrint() const { return m_topPanel->spbOnPrint(); }
    QToolButton *OnlinePhotoButton() const { return m_topPanel->OnlinePhotoButton(); }
    // The newest transaction of the live intake, on the top panel.
    TDBLabel3D *LastTran() const { return m_topPanel->LastTran(); }

    // ---- The live monitor: the online list on "Latest Transaction List",
    // the alarm list under AlarmTitle on "Latest Alarm List", sbAcknow on
    // the top panel.
    LiveMonitor &monitor() { return m_monitor; }
    LiveIntake &intake() { return m_intake; }

    // ---- State of the run, read by the other parts of the main window.
    bool StartupEntered() const { return m_startupEntered; }
    // Set as the last step of a start-up that went through; the live timers
    // and the alarm acknowledgement wait for it.
    bool MonitorRunning() const override { return m_monitorRunning; }
    // The bus ports and the switches of the run (MainStartup).
    MainStartup &startup() { return m_start; }
    int CommPort() const { return m_start.CommPort(); }
    int CommBaud() const { return m_start.CommBaud(); }
    int SecondPort() const { return m_start.SecondPort(); }
    // No direct port I/O on this platform: tones go through the speaker layer.
    bool NTPlatform() const { return m_ntPlatform; }
    bool OnlinePrintingAllowed() const { return m_onlinePrintingAllowed; }
    int BeepMode() const { return m_start.BeepMode(); }
    bool FloorPlanOnAlarm() const override { return m_start.FloorPlanOnAlarm(); }
    int AlarmSoundMode() const { return m_start.AlarmSoundMode(); }
    // True once the start-up ended the program (Cancel, failed login).
    bool Terminated() const { return m_terminated; }

    // ---- The alarm sound and the online printing switch, on the top panel.
    QToolButton *spbBeeper() const { return m_topPanel->spbBeeper(); }
    QToolButton *spbNoBeeper() const { return m_topPanel->spbNoBeeper(); }
    QMediaPlayer *MediaPlayer1() const { return m_topPanel->MediaPlayer1(); }
    AlarmSounder &alarmSounder() { return m_topPanel->alarmSounder(); }
    // BeeperTimer's tick: the alarm sound pattern once a second.
    void BeeperTimerTimer();

    // ---- The window's timers (MainTimers), running from its creation.
    // OnlineTimer drains the live queue twice a second once the monitor runs.
    QTimer *OnlineTimer() const { return m_timers->OnlineTimer(); }
    QTimer *BeeperTimer() const { return m_timers->BeeperTimer(); }
    QTimer *TimeTimer() const { return m_timers->TimeTimer(); }
    QTimer *HDDTimer() const { return m_timers->HDDTimer(); }
    QTimer *DataTimer() const { return m_timers->DataTimer(); }
    void TimeTimerTimer() { m_timers->TimeTimerTimer(); }
    void HDDTimerTimer() { m_timers->HDDTimerTimer(); }
    void DataTimerTimer() { m_timers->DataTimerTimer(); }
    ScheduledTasks &scheduledTasks() { return m_timers->scheduledTasks(); }
    void setFreeSpaceSource(std::function<double(const QString &folder)> source)
    {
        m_timers->setFreeSpaceSource(std::move(source));
    }

    // ---- Start-up.
    // The start-up sequence, once; later activations return at once.
    void FormActivate();
    // The caption from the system settings row (MainStartup::readCaption).
    void SetWindowTitle();
    // After the system settings form: bus 0 reopened when its port changed,
    // the alarm sound type, the floor plan and photo switches, the caption
    // from the saved row, and both buses' ports reopened before their next
    // exchange.
    void ReloadAfterSystemSetting();
    // The login dialog until a user logs in (true) or the operator cancels
    // or is refused (false). On success the rights are loaded, "Sa" is
    // recorded with the user ID and UserPanel shows it.
    bool Login();

    // ---- Menus, the door and controller lists, the floor plan and the card
    // tab: their owners fill these in; the start-up relies only on their effect.
    void DisableMenus();
    void EnableMenusByRights();
    // The menu bar, the tool bar, the logo, the help viewer and the function keys.
    MainMenu &mainMenu() { return *m_mainMenu; }
    // DoorListGrid on "Door List" and ControllerListGrid on "Controller List".
    DoorControllerLists &doorLists() { return *m_doorLists; }
    // Their pop-up menus and commands.
    DoorListCommands &doorCommands() { return *m_doorCommands; }
    void ShowDoorList() override;
    // The map, its door icons and the text switch on "Floor Plan".
    FloorPlanView &floorPlan() { return *m_floorPlan; }
    void ShowFloorPlan() override;
    // The card tab's rows read anew and arranged.
    void ArrangeCardTab();
    // The card information of a card number, from a row of the online list.
    void ShowCardInfo(const QString &card);
    // The page "Card User Transaction".
    CardTransactionTab &cardTab() { return *m_cardTab; }
    // The station's online photo window; nullptr when it made none.
    TOnlinePhotoForm *onlinePhotoForm() const;
    // "Online Photo": the photo window in use (Tag 1) and shown.
    void OnlinePhotoButtonClick();

    // ---- Log-out and shutdown.
    // The menu's Log Out and Shut Down.
    void LogOut1Click();
    void ShutDown1Click();
    // A termination request from outside (SIGTERM, SIGINT): the run ends as
    // after a confirmed close, without questions, and the window closes.
    // Before the tables are open (the start-up options still asked) nothing
    // runs that a close would stop: the request answers the options as
    // Cancel does.
    void TerminationRequested();

    // ---- LiveWindowHooks: the window's part in the live intake.
    void BringToFront() override;
    void ShowDoorOnFloorPlan(const QString &doorName) override;
    void SetLastTransactionText(const QString &text) override;
    void SetLastTransactionColour(bool alarm) override;
    void SetTopPanelNormal() override;
    void CardTransaction(const OnlineTransactionRecord &record) override;

public slots:
    // The alarm acknowledgement: sbAcknow, F8 and the refusals of log-out and close.
    void sbAcknowClick();
    void OnlineTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildFrame();
    bool findCardEnabled() const;
    StationSession::Hooks sessionHooks();
    StationShutdown::Options shutdownOptions();
    void LoadSystemUsers();
    // Ends the program once the activation returns.
    void Terminate();

    Station &m_station;

    MainTopPanel *m_topPanel = nullptr;
    MainPages *m_pages = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    MainTimers *m_timers = nullptr;
    MainMenu *m_mainMenu = nullptr;
    DoorControllerLists *m_doorLists = nullptr;
    FloorPlanView *m_floorPlan = nullptr;
    DoorListCommands *m_doorCommands = nullptr;
    CardTransactionTab *m_cardTab = nullptr;

    bool m_startupEntered = false;
    bool m_monitorRunning = false;
    bool m_firstShow = true;
    bool m_terminated = false;
    bool m_tablesOpened = false;
    bool m_endBeforeTables = false;
    bool m_ntPlatform = true;
    bool m_onlinePrintingAllowed = false;
    MainStartup m_start;

    // Made after the frame's members they reach: the hooks read them when called.
    StationSession m_session;
    StationShutdown m_shutdown;
    CommSysLiveLink m_liveLink;
    LiveOutputQueues m_liveOutputs;
    LiveMonitor m_monitor;
    LiveIntake m_intake;
};
