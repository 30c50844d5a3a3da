#pragma once
// The station's main window and the start of every run. It is made first of
// the run-wide objects (the station builder calls the factory the program
// hands it), so its creation touches nothing but the station; the start-up
// proper runs at its first activation: the settings file, the options
// dialog, the serial buses, the tables, the login, the communication
// object's tables and the caches, and last the flags that let polling and
// the live monitor run.
//
// It stays a frame: the live lists, the floor plan, the card tab, the menus
// and the shutdown are pieces of their own that fill its pages and panels
// and are reached through the operations below. The log-out and the end of
// the run are StationSession's and StationShutdown's; the live intake and
// the two live lists are LiveIntake's and LiveMonitor's, which the window
// serves as their LiveWindowHooks; the daily tasks of its minute timer are
// ScheduledTasks'.

#include "shell/CommSysLiveLink.h"
#include "shell/LiveIntake.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveOutputQueues.h"
#include "shell/StationSession.h"
#include "shell/StationShutdown.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class AlarmSoundButton;
class ClockStepWatcher;
class ScheduledTasks;
class CardTransactionTab;
class TOnlinePhotoForm;
class DoorControllerLists;
class FloorPlanView;
class DoorListCommands;
class AlarmSoundOutput;
class AlarmSounder;
class OnlinePrintingSwitch;
class QBoxLayout;
class MainMenu;
class QCloseEvent;
class QMediaPlayer;
class QFrame;
class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;
class Station;
class TDBLabel3D;

class TPortalisProMainForm : public QMainWindow, public LiveWindowHooks
{
    Q_OBJECT
public:
    // The product version shown in the caption.
    static constexpr const char *CaptionVersion = "5.8.2.1";
    // Units on each of the two buses, as the caption counts them.
    static constexpr int ControllerCount = 32;

    explicit TPortalisProMainForm(Station &station, QWidget *parent = nullptr);
    ~TPortalisProMainForm() override;

    Station &station() const { return m_station; }

    // ---- The frame.
    QFrame *TopPanel() const { return m_topPanel; }
    // "Latest Transaction List", "Latest Alarm List", "Door List",
    // "Controller List", "Floor Plan", "Card User Transaction"; each page
    // has a vertical layout for what fills it.
    QTabWidget *OnlinePages() const { return m_onlinePages; }
    QLabel *UserPanel() const { return m_userPanel; }
    QLabel *TimePanel() const { return m_timePanel; }
    QLabel *HDDLevel() const { return m_hddLevel; }
    // Polling activity of bus 0, bus 1 and the controllers reached over the
    // network, from the communication object's threads.
    QLabel *ScanPanel1() const { return m_scanPanel1; }
    QLabel *ScanPanel2() const { return m_scanPanel2; }
    QLabel *PanelSock() const { return m_panelSock; }
    QToolButton *spbNotOnPrint() const { return m_notOnPrint; }
    QToolButton *spbOnPrint() const { return m_onPrint; }
    QToolButton *OnlinePhotoButton() const { return m_onlinePhoto; }
    // The newest transaction of the live intake, on the top panel.
    TDBLabel3D *LastTran() const { return m_lastTran; }
    // Drains the live queue twice a second once the monitor runs.
    QTimer *OnlineTimer() const { return m_onlineTimer; }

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
    // 0 for no serial bus 0, else COM1 to COM8.
    int CommPort() const { return m_commPort; }
    int CommBaud() const { return m_commBaud; }
    int SecondPort() const { return m_secondPort; }
    bool BackupOnExit() const { return m_backupOnExit; }
    // No direct port I/O on this platform: tones go through the speaker layer.
    bool NTPlatform() const { return m_ntPlatform; }
    bool OnlinePrintingAllowed() const { return m_onlinePrintingAllowed; }
    // -1 until the start-up has read the system settings, then 0, 1 or 2.
    int BeepMode() const { return m_beepMode; }
    bool FloorPlanOnAlarm() const override { return m_floorPlanOnAlarm; }
    // The alarm sound button's state from TARVIN.INI (Beeper); 0 is off.
    int AlarmSoundMode() const { return m_alarmSoundMode; }
    // True once the start-up ended the program (Cancel, failed login).
    bool Terminated() const { return m_terminated; }

    // ---- The alarm sound (AlarmSounder's pattern on AlarmSoundOutput's
    // outputs, the mode on AlarmSoundButton) and the online printing switch
    // (OnlinePrintingSwitch).
    // Ticks the alarm sound pattern once a second from the window's creation.
    QTimer *BeeperTimer() const { return m_beeperTimer; }
    QToolButton *spbBeeper() const;
    QToolButton *spbNoBeeper() const;
    QMediaPlayer *MediaPlayer1() const;
    AlarmSounder &alarmSounder() { return *m_alarmSounder; }
    void BeeperTimerTimer();
    void spbBeeperClick();
    // sender: spbNotOnPrint or spbOnPrint.
    void spbNotOnPrintClick(QToolButton *sender);
    void SetOnlinePrinting();

    // ---- The window's own timers, running from its creation: the clock on
    // TimePanel and the floor plan's size line (1 s), the free space on
    // HDDLevel and the controller list (10 s), the scheduled tasks (60 s).
    QTimer *TimeTimer() const { return m_timeTimer; }
    QTimer *HDDTimer() const { return m_hddTimer; }
    QTimer *DataTimer() const { return m_dataTimer; }
    void TimeTimerTimer();
    // Returns at once while a run of its own is still going.
    void HDDTimerTimer();
    void DataTimerTimer();
    // The tasks of the system settings row, each given the time as "HH:mm"
    // (ScheduledTasks).
    void RunScheduledExport(const QString &now);
    void RunScheduledCardExpiry(const QString &now);
    void RunScheduledCardImport(const QString &now);
    bool ImportCardFile(const QString &path);
    // The clock was set: "Sj" with the user logged in (empty when none).
    void WMTimeChange();
    // Where HDDTimerTimer reads the bytes available, given the station
    // folder; GetDiskFreeSpace unless a test sets another.
    void setFreeSpaceSource(std::function<double(const QString &folder)> source);

    // ---- Start-up.
    // The start-up sequence, once; later activations return at once.
    void FormActivate();
    // Opens bus (0 or 1) on COM<port> at the rate of baudIndex (0..8 for
    // 2400..256000, anything else 2400); a port outside 1..8 opens nothing.
    // A port that cannot be opened is told in an error box and stays closed.
    // True when the port is open afterwards.
    bool OpenSerialChannel(int bus, int port, int baudIndex);
    // The second bus from T_PORT1 and T_BAUD1 of the system settings row,
    // which must be open: SecondPort and the station's SecondBusState, the
    // port opened when it is usable, T_PORT1 "0" when it is not.
    void SetupSecondBus();
    // The caption from the title, the version and T_COMP of the system
    // settings row (the company name and logo flag are taken from it too).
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
    // A screen smaller than 800 x 600 is told in an error box; true when
    // it is large enough.
    static bool CheckScreenResolution(const QSize &size, QWidget *owner = nullptr);

    // ---- The live lists.
    void ClearOnlineList();
    void ClearAlarmList();
    // Header texts and widths; again after a change of language.
    void SetOnlineListHeaders();
    void SetAlarmListHeaders();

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
    void ShapeDoorList();
    void ShapeControllerList();
    void CreateDoorIcons();
    void LoadSystemUsers();
    void LoadDoorCache();
    void ShowDoorList() override;
    void ShowControllerList();
    // The map, its door icons and the text switch on "Floor Plan".
    FloorPlanView &floorPlan() { return *m_floorPlan; }
    void LoadMapCache();
    void ShowFloorPlan() override;
    void FillMapChoice();
    void MapIDChange();
    // The floor plan's text switch: TextMsg and F3.
    void TextMsgClick();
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
    void TerminationRequested();
    // Every way of closing the window asks here first.
    void FormCloseQuery(bool &CanClose);
    // The progress window of the copy to BACKUP on exit.
    void ProgressStep(int position, const QString &text);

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
    void FormDestroy();
    void buildFrame();
    void makeTimers();
    void placeLiveMonitor();
    void makeAlarmSound(QBoxLayout *top);
    StationSession::Hooks sessionHooks();
    StationShutdown::Options shutdownOptions();
    // TARVIN.INI [Main], read and written back at once.
    void readMainSettings();
    void writeMainSettings();
    void saveSettings();
    void connectScanPanels();
    void connectSockPanel();
    // Step 11 and step 20 of the start-up on the system settings row.
    void storeBusZero();
    void readParams();
    // Ends the program once the activation returns.
    void Terminate();

    Station &m_station;

    QFrame *m_topPanel = nullptr;
    QTabWidget *m_onlinePages = nullptr;
    QLabel *m_userPanel = nullptr;
    QLabel *m_timePanel = nullptr;
    QLabel *m_hddLevel = nullptr;
    QLabel *m_scanPanel1 = nullptr;
    QLabel *m_scanPanel2 = nullptr;
    QLabel *m_panelSock = nullptr;
    QToolButton *m_notOnPrint = nullptr;
    QToolButton *m_onPrint = nullptr;
    QToolButton *m_onlinePhoto = nullptr;
    TDBLabel3D *m_lastTran = nullptr;
    QTimer *m_onlineTimer = nullptr;
    QTimer *m_beeperTimer = nullptr;
    QTimer *m_timeTimer = nullptr;
    QTimer *m_hddTimer = nullptr;
    QTimer *m_dataTimer = nullptr;
    bool m_hddRunning = false;
    std::function<double(const QString &folder)> m_freeSpace;
    std::unique_ptr<ScheduledTasks> m_tasks;
    ClockStepWatcher *m_clockWatcher = nullptr;
    AlarmSoundOutput *m_alarmOutput = nullptr;
    std::unique_ptr<AlarmSounder> m_alarmSounder;
    AlarmSoundButton *m_soundButton = nullptr;
    OnlinePrintingSwitch *m_printSwitch = nullptr;
    MainMenu *m_mainMenu = nullptr;
    DoorControllerLists *m_doorLists = nullptr;
    FloorPlanView *m_floorPlan = nullptr;
    DoorListCommands *m_doorCommands = nullptr;
    CardTransactionTab *m_cardTab = nullptr;

    bool m_startupEntered = false;
    bool m_monitorRunning = false;
    bool m_firstShow = true;
    bool m_terminated = false;
    int m_commPort = 0;
    int m_commBaud = 9600;
    int m_secondPort = 0;
    bool m_backupOnExit = false;
    bool m_ntPlatform = true;
    bool m_onlinePrintingAllowed = false;
    int m_beepMode = -1;
    bool m_floorPlanOnAlarm = false;
    int m_alarmSoundMode = 0;
    bool m_remoteTerminalNQB500 = true;

    // Made after the frame's members they reach: the hooks read them when called.
    StationSession m_session;
    StationShutdown m_shutdown;
    CommSysLiveLink m_liveLink;
    LiveOutputQueues m_liveOutputs;
    LiveMonitor m_monitor;
    LiveIntake m_intake;
};
