#pragma once
// The start of a run at the main window, as far as it needs no widget: the
// [Main] section of TARVIN.INI, the serial buses (bus 0 from the options
// dialog, the second from the system settings row), the caption, the
// communication object's tables and caches after the login, the switches of
// the system settings row, and the flags that let polling run. It holds the
// run's settings that the window and its pieces read.
//
// The window keeps the dialogs, the pages and the lists, and calls these
// steps in the order of its first activation (FormActivate) and again after
// the system settings form (ReloadAfterSystemSetting).

#include "shell/TfrmStartupOp.h"

#include <QString>

#include <optional>

class QSize;
class QWidget;
class Station;

class MainStartup
{
public:
    // The product version shown in the caption.
    static constexpr const char *CaptionVersion = "5.8.2.1";
    // Units on each of the two buses, as the caption counts them.
    static constexpr int ControllerCount = 32;

    explicit MainStartup(Station &station);

    // At the window's creation: the station's folders (one removed since
    // the station made them is made again), and the first line of the run
    // in the text log.
    void makeFolders();
    void logStart();

    // 0 for no serial bus 0, else COM1 to COM8.
    int CommPort() const { return m_commPort; }
    int CommBaud() const { return m_commBaud; }
    int SecondPort() const { return m_secondPort; }
    bool BackupOnExit() const { return m_backupOnExit; }
    // -1 until the system settings row was read, then 0, 1 or 2.
    int BeepMode() const { return m_beepMode; }
    bool FloorPlanOnAlarm() const { return m_floorPlanOnAlarm; }
    void setFloorPlanOnAlarm(bool on) { m_floorPlanOnAlarm = on; }
    // The alarm sound button's state (Beeper); 0 is off.
    int AlarmSoundMode() const { return m_alarmSoundMode; }
    void setAlarmSoundMode(int mode) { m_alarmSoundMode = mode; }

    // [Main] read, written back at once (every key in its place, the
    // scrambling key only read), then a bus 0 port outside 0..8 taken as 0.
    void loadMainSettings();
    // The options dialog's outcome (nullptr for Cancel): with OK its port,
    // speed, table checks and backup flag are taken; either way the port and
    // speed are stored in [Main].
    void storeOptions(const TfrmStartupOp::Choice *choice);

    // Both buses made, bus 0 opened on the chosen port, the tables checked,
    // bus 0 stored on the system settings row and the second bus set up.
    void openBusesAndTables();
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
    QString readCaption();

    // The login went through: "Sa" with the user ID, and the status line's text.
    void recordLogin(const QString &userId);
    static QString userPanelText(const QString &userId);
    // The communication object's controllers, door names and card holders
    // (its progress window over owner).
    void loadCommunication(QWidget *owner);
    // The time sets, time zones and holidays, read anew.
    void loadTimeCaches();
    // The alarm sound, floor plan and photo switches of the system settings
    // row; returns whether the online photo button is shown.
    bool readParams();
    // After the system settings form: bus 0 reopened when its port changed,
    // the switches again and both buses' ports reopened before their next
    // exchange. Returns the photo switch, nothing when the row is not there.
    std::optional<bool> reloadAfterSystemSetting();
    // The last step of the start-up: the poll threads may run.
    void startPolling();
    // A screen smaller than 800 x 600 is told in an error box; true when it
    // is large enough.
    static bool CheckScreenResolution(const QSize &size, QWidget *owner = nullptr);
    // The clock was set: "Sj" with the user logged in (empty when none).
    void recordClockChange();

private:
    Station &m_station;
    int m_commPort = 0;
    int m_commBaud = 9600;
    int m_secondPort = 0;
    bool m_backupOnExit = false;
    int m_beepMode = -1;
    bool m_floorPlanOnAlarm = false;
    int m_alarmSoundMode = 0;
    bool m_remoteTerminalNQB500 = true;
};
