#pragma once
// The threads of the communication object: per serial bus a poll thread,
// which asks every controller of the bus in turn for its new transactions,
// runs the commands the user interface parks for it and opens the bus's port
// again while its device has failed (every 30 s), and a clock thread,
// which sets every controller's date and time once a minute; one printer
// thread, which services the line printer; and one socket poll thread, which
// does both jobs for the controllers reached over TCP and keeps their
// sockets connected. The communication object makes
// them with itself; they idle until polling is enabled and end when it is
// destroyed. None touches a widget: the scan panel is told through a signal
// that reaches the main thread as a queued call.
//
// Every pause is taken from the communication object's timer, in slices, so
// that a thread asked to end (or woken) does so at once (real time) and a
// test's timer can shorten the minute of the clock thread without changing
// it.

#include "comm/link/CommResult.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

class CommTimer;
class TCommSys;

// What the threads tell the main window. Lives in the main thread; the
// threads emit, so every connection runs queued in the receiver's thread.
class CommSignals : public QObject
{
    Q_OBJECT

signals:
    // The poll thread of bus is about to poll unit; online: the unit is not
    // offline (the panel's font is yellow, else red).
    void scanPanel(int bus, int unit, bool online);
    // The socket poll thread is about to poll or set the clock of a TCP
    // unit (the TCP scan panel shows "bus - unit").
    void sockScanPanel(int bus, int unit);
};

class CommThread : public QThread
{
public:
    CommThread(TCommSys &comm, CommTimer &timer);
    // Asks the thread to end and wakes it from a pause.
    void stop();
    // Ends the pause the thread is in (or its next one) at once, so that it
    // looks at the flags again now.
    void wake();

    static constexpr int OfflineFailCount = 20;
    static constexpr int OfflineSkipPasses = 10;

protected:
    // Whether the threads of a bus may talk to its controllers now, and
    // otherwise why not, in the order the reasons are looked at.
    enum class BusGate {
        Disabled, // polling is not enabled
        NoBus, // the station has fewer buses
        SecondBusClosed, // bus 1 is configured but its port is not open yet
        NotStarted, // enabled, but the start-up has not let polling start
        Open
    };
    // The one "may I poll now" check of the poll and clock threads.
    BusGate busGate(int bus) const;

    // Pauses ms on the timer; false when the thread is to end.
    bool pause(int ms);
    bool stopping() const;
    // The fail and skip counters after a poll of the unit: an accepted reply
    // brings it back online ("Sf" when it was offline); the twentieth failure
    // in a row takes it offline ("Se", its pointer set to ask the controller
    // for what it holds), and an offline unit sits out the next passes.
    void CountPoll(int bus, int unit, bool answered);
    // Records a communication event of the unit ("Se", "Sf").
    void RecordUnitEvent(const QString &code, int bus, int unit);

    TCommSys &m_comm;
    CommTimer &m_timer;

private:
    bool takeWake();

    mutable std::mutex m_stopLock;
    std::condition_variable m_stopWake;
    bool m_stop = false;
    bool m_wake = false;
};

class TPollThread : public CommThread
{
public:
    static constexpr int IdleMs = 100;
    static constexpr int SecondBusWaitMs = 2500;
    static constexpr int OfflineBusyMs = 100;
    static constexpr int UnitPauseMs = 125;
    static constexpr int UnitPauseLineModeMs = 100;
    static constexpr int PassPauseMs = 75;
    static constexpr int RecordLength = 34;

    TPollThread(TCommSys &comm, int bus, CommTimer &timer);

    int bus() const { return m_bus; }

    // Runs the unit's parked command; true when there was one.
    bool RunQueuedRequest(int unit);
    // Stores the records of an "A0" reply of the unit, flushes them to the
    // disk once, and only then takes its pointer (a flush the disk refuses
    // leaves the pointer where it was, so that the controller hands the
    // records over again). False (nothing stored) when it is not a whole
    // poll reply of that unit: too short, another unit or command, a count
    // that is not a digit, or fewer characters than its records and pointer
    // need.
    // A record whose date and time are not all digits may be line noise
    // that the checksum let through, so the reply is refused and asked
    // again; when the controller sends the very same reply
    // UnreadableRepeats times in a row, the record is what the controller
    // holds: it goes to the text log and, as "x18", to the day file, the
    // other records are stored and the pointer moves past it, so that one
    // bad record does not hold back the unit's backlog for ever.
    static bool DecodePollReply(TCommSys &comm, int bus, int unit, const QByteArray &reply);
    static constexpr int UnreadableRepeats = 3;

protected:
    void run() override;

private:
    void runPass();
    void pollUnit(int unit, bool &offlinePolled);
    // The bus's port, when it should be open and is not, opened again once
    // its interval has passed; true when this call opened it.
    bool reopenPort();

    const int m_bus;
};

class TRefreshThread : public CommThread
{
public:
    static constexpr int MinuteMs = 60000;
    static constexpr int StartCheckMs = 100;
    static constexpr int DisabledMs = 10;
    static constexpr int IdleMs = 100;
    static constexpr int SecondBusWaitMs = 2500;

    TRefreshThread(TCommSys &comm, int bus, CommTimer &timer);

    // One clock frame to every configured serial unit of the bus.
    void SendClock();

protected:
    void run() override;

private:
    const int m_bus;
};

class TPrinterThread : public CommThread
{
public:
    static constexpr int ServiceMs = 200;

    TPrinterThread(TCommSys &comm, CommTimer &timer);

protected:
    void run() override;
};

// The controllers reached over TCP: every 30 s the sockets that are down are
// opened again (the units of one that stays down go offline at once, each
// with one "Se", and are not polled until it is up); every 50 ms a pass polls
// each TCP unit whose socket is up with "A0" and the serial poll decoder; once
// a minute a pass sets their clocks. Between units the thread keeps
// EventWaitSockThread set, and while it is busy with a unit it names that
// unit's socket (SockThreadSocket); a command of the user interface sets
// EventStopSockThread, which the thread takes by skipping the unit it was
// about to visit.
class TSockPollThread : public CommThread
{
public:
    static constexpr int DisabledMs = 5000;
    static constexpr int ClockMs = 60000;
    static constexpr int PollMs = 50;
    static constexpr int LoopMs = 10;
    static constexpr int UnitPauseMs = 50;

    TSockPollThread(TCommSys &comm, CommTimer &timer);

    void ReconnectSockets();
    void PollUnits();
    void SendClock();
    static bool DecodePollReply(TCommSys &comm, int bus, int unit, const QByteArray &reply)
    {
        return TPollThread::DecodePollReply(comm, bus, unit, reply);
    }

protected:
    void run() override;

private:
    bool passAllowed() const;
    // Each TCP unit whose socket is up, through the stop and busy handshake;
    // work runs for a unit whose skip counter has run out.
    template<typename Work> void visitUnits(const char *what, Work work);
};
