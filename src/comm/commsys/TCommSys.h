#pragma once
// TCommSys: the communication object. One lives for the whole run, owned by
// the station (Station::comm()) and made after the data module. It owns the two
// bus links, the card holder and login user tables, the queue of live lines,
// and the controller and door name tables that the rest of the station reads;
// and every transaction of the installation, whether a controller reported it
// or the station produced it, is stored through its LogTransaction: once in
// the day file, in the card's tracking row, in the holder's last transaction
// and as a live line for the main window. The records of one poll reply go
// through LogReplyTransaction and reach the disk together, with the
// FlushTransactions that follows the reply's last record.
//
// Threads: the poll threads, the socket poll thread and the main thread all
// store transactions. LogTransaction lets one in at a time, under a lock that
// is waited for as long as it takes (a line goes to the text log at every
// step), never skipped. The controller and door name tables are read and
// written under a lock of their own and handed out as copies. Flags that the
// threads read are atomics. The poll threads stop at pollPause() while the
// card holder table is rebuilt. The threads are handed this object and
// reach the station's settings and data module through it.

#include "comm/commsys/DayFileHandle.h"
#include "comm/commsys/OnlineTransaction.h"
#include "comm/commsys/TController.h"
#include "comm/commsys/TKitMemDB.h"
#include "comm/commsys/TPrinterDrv.h"
#include "comm/link/BusLink.h"
#include "comm/link/UnitSockets.h"
#include "comm/poll/BusRequestSlots.h"
#include "comm/poll/PollPause.h"
#include "platform/TEvent.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class CommSignals;
class DbfTable;
class QWidget;
class Station;
class TPollThread;
class TPrinterThread;
class TRefreshThread;
class TSockPollThread;

class TCommSys
{
public:
    static constexpr int BusSlots = 2;
    static constexpr int UnitSlots = 16;
    static constexpr int DoorSlots = 32;
    static constexpr int CardHolderCapacity = 10000;
    static constexpr int LoginUserCapacity = 100;
    // How long LogTransaction waits for the transaction lock before it writes
    // a line to the text log and waits again.
    static constexpr std::chrono::milliseconds DefaultLockStep { 20000 };

    // Creates the tables, the bus links, the TCP sockets (scrambled as the
    // station's settings say) and the poll, clock, printer and socket poll
    // threads (idle until polling is enabled) and records "Sc". The station's
    // data module must exist. timer: the time source of the buses and the
    // threads (tests shorten it).
    explicit TCommSys(Station &station, std::chrono::milliseconds transactionLockStep = DefaultLockStep,
        CommTimer &timer = CommTimer::system());
    // Ends every thread and waits for it, records "Sd", then closes the ports
    // and the day files.
    ~TCommSys();
    TCommSys(const TCommSys &) = delete;
    TCommSys &operator=(const TCommSys &) = delete;

    // The station it was made on: its folders, settings and data module.
    Station &station() const { return m_station; }

    // ---- Run state. The main window sets the polling flags last at log-in,
    // and clears them at shutdown.
    std::atomic<bool> PollingEnabled { false };
    std::atomic<bool> PollingStarted { false };
    std::atomic<bool> RemoteCommandActive { false }; // a remote terminal's command runs
    std::atomic<quint8> CommShutdownState { 0 }; // 0 running, 1 closing, 2 poll threads end
    // Set by the first stored alarm, cleared by a stored "Sl".
    bool AlarmPending() const { return m_alarmPending.load(); }
    int BusCount() const { return m_busCount.load(); }
    // 1 or 2; anything else is ignored.
    void SetBusCount(int n);
    // LOGDATA of the station.
    const QString &DayFileFolder() const { return m_dayFileFolder; }

    // ---- Controller and door name tables.
    // Fills the controller table from the controller and site tables. A slot
    // that stays configured keeps its pointer and counters.
    void LoadControllers();
    // Fills the door name table from the door table; every alarm flag is cleared.
    void LoadDoorNames();
    // Whether a command may be sent to the controller now: a TCP unit while
    // it is online; a serial unit while it is configured, initialised and
    // online and its bus's port is open.
    bool IsUnitReady(int bus, int unit) const;
    // Copies of a slot; a slot outside the table is an empty one.
    TController Controller(int bus, int unit) const;
    TDoorNameEntry DoorName(int bus, int unit, int door) const;
    // Changes a slot under the table's lock (the poll threads' pointer and counters).
    void EditController(int bus, int unit, const std::function<void(TController &slot)> &change);
    void SetDoorAlarmFlag(int bus, int unit, int door, bool on);

    // ---- Card holders (key: card number; text: holder name, job title,
    // department and the card's last transaction) and login users.
    TKitMemDB &CardHolderTable() { return m_cardHolders; }
    TKitMemDB &LoginUserTable() { return m_loginUsers; }
    bool AddCardHolder(const QString &card, const QString &text);
    // Replaces the holder part (the first 59 characters) and keeps the last
    // transaction part; a card that is not there is not added.
    bool UpdateCardHolder(const QString &card, const QString &text);
    bool DeleteCardHolder(const QString &card);
    // text: the stored text, empty when the card is not there.
    bool FindCardHolder(const QString &card, QString &text);
    // Rebuilds the card holder table from the card users behind its progress
    // window, the poll threads held at their pause point all the while.
    void ShowLoadCardHolders(QWidget *owner = nullptr);
    PollPause &pollPause() { return m_pollPause; }

    // ---- Buses.
    BusLink &busLink(int bus) { return *m_buses.at(size_t(bus)); }
    // Closes bus's port and, when open, opens COM<port> at baud.
    void OpenBusPort(bool open, int bus, int port, int baud);
    // queued: the command is parked for the bus's poll thread, which runs it
    // between two polls; a command that thread does not take within the
    // longest reply wait (polling off) gets 2.
    CommResult SendCommand(int bus, int unit, bool queued, bool raw, bool retry, QByteArray &reply,
        const QByteArray &data, quint8 replySeed, quint8 sendSeed, const QByteArray &command);
    // The request slots of a bus; busy while a queued command is parked or runs.
    BusRequestSlots &Requests(int bus) { return m_requests.at(size_t(bus)); }
    bool BusBusy(int bus) const { return m_requests.at(size_t(bus)).BusBusy(); }

    // ---- Controllers reached over TCP.
    // How long a command to a TCP controller waits for the socket poll thread
    // to stand between two units (or to be busy on another socket), and in
    // which steps; 7 when it does not.
    static constexpr int SockPauseWaitMs = 4500;
    static constexpr int SockPauseStepMs = 20;
    // The unit's socket (also kept in its slot), -1 for a unit that is not
    // reached over TCP or when all sockets are taken.
    int ConnectUnitSocket(int bus, int unit);
    int FindUnitSocket(const QString &address, int port) { return m_sockets.FindUnitSocket(address, port); }
    UnitSockets &Sockets() { return m_sockets; }
    // A command to a TCP controller sets the stop event; the socket poll
    // thread takes it between two units and keeps the wait event set
    // whenever it stands between units. The command goes out once the wait
    // event is set, or at once while the thread is busy with a unit on
    // another socket (SockThreadSocket): frames on two connections never
    // meet, and a controller that talks on and on holds the thread in its
    // reply for longer than a command waits. The socket's own lock keeps
    // the two threads' frames apart on one connection in any case.
    TEvent EventStopSockThread { TEvent::AutoReset };
    TEvent EventWaitSockThread { TEvent::ManualReset, true };
    // The socket of the unit the socket poll thread is busy with; -1 while
    // it stands between units.
    std::atomic<int> SockThreadSocket { -1 };

    // ---- Threads.
    // What the threads tell the main window (the scan panels); connect in
    // the main thread.
    CommSignals &Signals() { return *m_signals; }
    // The line printer of online printing; the printer thread services it
    // every 200 ms.
    TPrinterDrv PrinterDrv1;
    // Asks every thread to end and waits for them (also done by destruction).
    void StopThreads();
    // The poll threads and the socket poll thread look at the polling flags
    // again at once instead of at the end of their idle pause (up to 5 s for
    // the socket poll thread). Start-up calls it once it has set
    // PollingEnabled and PollingStarted.
    void WakePollThreads();

    // ---- Transactions.
    // Stores one transaction. code: two characters, or "x01".."x74"; date
    // "yyyy/mm/dd" (empty: now, time too); time "hh:mm:ss"; card as reported,
    // or the user ID of a software event; aux: a poll record's auxiliary
    // field; bus and unit two digits; reader two decimal or hexadecimal
    // characters. True when it was processed. A date that is not a real day
    // goes to the text log and to no file (false). Every row written is on
    // the disk when it returns (FlushTransactions; a flush the disk refuses
    // is written to the text log, and the next flush tries again). Engine
    // errors are raised, the lock released.
    bool LogTransaction(const QString &code, const QString &date, const QString &time, const QString &card,
        const QString &aux, const QString &bus, const QString &unit, const QString &reader);
    // How a station event the day file does not take is told.
    enum class EventFailure {
        // A day file another program deleted a row of or holds
        // (RefusedWrite.h) is a line in the text log; any other engine error
        // (a disk that takes no more, a damaged day file) is a line in the
        // text log and one box to the operator: "<the event> not recorded!"
        // with the engine's message.
        Logged,
        // Any engine error is a line in the text log and that one box. For an
        // event the operator waits on, such as the acknowledgement.
        Told,
        // Any engine error is a line in the text log: nobody is there to be
        // told (the log-out of a termination request).
        Unattended,
    };
    // One of the station's own events (a log-in, a task's run, the printer
    // switched) with the user ID as its card: stored as LogTransaction
    // stores it, but a day file that does not take it loses the event,
    // told as failure says, and what the operator or the task is doing goes
    // on: no engine error is raised. False then. On a disk that takes no
    // more (a write or a new day file that fails) the event takes effect
    // all the same: an acknowledgement clears the pending alarm, and its
    // live line is queued. A tracking file of the day that cannot be made
    // is only a line in the text log, as the event has no tracking row.
    bool LogStationEvent(const QString &code, const QString &userId, EventFailure failure = EventFailure::Logged);
    // One record of a poll reply: stored as LogTransaction stores it, under
    // the lock one record at a time, but put on the disk only by the
    // FlushTransactions that follows the reply's last record, so that a
    // reply of nine records waits for the disk once per day file, not nine
    // times.
    bool LogReplyTransaction(const QString &code, const QString &date, const QString &time, const QString &card,
        const QString &aux, const QString &bus, const QString &unit, const QString &reader);
    // Puts every row stored so far on the disk: one data sync of each day
    // file written since its last flush, none for a file with nothing new.
    // False when the disk refuses: the text log says so, and the next flush
    // syncs again.
    bool FlushTransactions();
    // The card's row of the tracking file LOGDATA/name.DBF (made when
    // missing); the tracking report's rebuild calls it too.
    void UpdateDailyTracking(const QString &name, const QString &time, const QString &controller, const QString &door,
        const QString &description, const QString &code, const QString &job, const QString &department,
        const QString &holderName, const QString &card);
    // The oldest live line, split; record.Date is empty when none waits.
    void ReadOnlineTransaction(OnlineTransactionRecord &record);
    // Flushes and closes the day files the storage keeps open, so that
    // another user can have one to itself; the next transaction opens them
    // again.
    void ReleaseDayFiles();
    // Runs work under the transaction lock with the day files released, so
    // that a tool may replace a day or tracking file whole (its rebuild) while
    // no transaction is stored; a transaction that arrives meanwhile waits and
    // then goes to the file work left. Exceptions of work pass through, the
    // lock released.
    void RunWithDayFilesReleased(const std::function<void()> &work);

    // The queue of live lines.
    OnlineLineQueue OnlineTransBuffer;

private:
    friend class CommSysLockAccess;
    friend class CommSysThreadAccess;
    struct Transaction;

    void lockTransactions();
    // LogTransaction, LogReplyTransaction and LogStationEvent: stores the
    // transaction under the lock, then flushes when flushNow.
    bool logTransaction(bool flushNow, bool stationEvent, const QString &code, const QString &date, const QString &time,
        const QString &card, const QString &aux, const QString &bus, const QString &unit, const QString &reader);
    bool StoreTransaction(Transaction &t);
    void applyDoorRules(Transaction &t);
    void applyHolderRules(Transaction &t);
    void updateFingerprintIds(const Transaction &t);
    // The day file and the tracking file as the handles gave them for this
    // transaction (the handles look at the disk once per transaction).
    bool storeDayRow(const Transaction &t, StationTable &table);
    bool updateDailyTracking(StationTable &table, const QString &time, const QString &controller, const QString &door,
        const QString &description, const QString &code, const QString &job, const QString &department,
        const QString &holderName, const QString &card);
    void SetTrackGroup(DbfTable &table, int group, const QString &time, const QString &controller, const QString &door,
        const QString &description, const QString &code);
    void recordSoftwareEvent(const QString &code);
    // Under the transaction lock. A flush that fails is written to the text log.
    bool flushDayFiles();
    void closeDayFiles();
    // Gives every configured TCP unit its socket.
    void connectTcpUnits();
    // The TCP route of the buses: route, once the socket poll thread stands
    // aside or is busy on another socket than socketIndex, the unit's.
    CommResult PausedSocketCommand(
        const BusLink::Route &route, const CommandRequest &request, QByteArray &reply, int socketIndex);

    Station &m_station;
    std::timed_mutex m_transLock;
    const std::chrono::milliseconds m_lockStep;
    std::atomic<bool> m_alarmPending { false };
    std::atomic<int> m_busCount { 0 };
    QString m_dayFileFolder;
    DayFileHandle m_transLog;
    DayFileHandle m_trackLog;

    mutable std::mutex m_tableLock;
    std::array<std::array<TController, UnitSlots>, BusSlots> m_controllers;
    std::array<std::array<std::array<TDoorNameEntry, DoorSlots>, UnitSlots>, BusSlots> m_doorNames;

    TKitMemDB m_cardHolders;
    TKitMemDB m_loginUsers;
    PollPause m_pollPause;
    CommTimer &m_timer;
    std::array<std::unique_ptr<BusLink>, BusSlots> m_buses;
    std::array<BusRequestSlots, BusSlots> m_requests;
    UnitSockets m_sockets;

    std::unique_ptr<CommSignals> m_signals;
    std::array<std::unique_ptr<TPollThread>, BusSlots> m_pollThreads;
    std::array<std::unique_ptr<TRefreshThread>, BusSlots> m_clockThreads;
    std::unique_ptr<TPrinterThread> m_printerThread;
    std::unique_ptr<TSockPollThread> m_sockPollThread;
};
