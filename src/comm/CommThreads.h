#pragma once
// The threads of the communication object: per serial bus a poll thread,
// which asks every controller of the bus in turn for its new transactions
// and runs the commands the user interface parks for it, and a clock thread,
// which sets every controller's date and time once a minute; and one printer
// thread, which services the line printer. The communication object makes
// them with itself; they idle until polling is enabled and end when it is
// destroyed. None touches a widget: the scan panel is told through a signal
// that reaches the main thread as a queued call.
//
// Every pause is taken from the communication object's timer, in slices, so
// that a thread asked to end does so at once (real time) and a test's timer
// can shorten the minute of the clock thread without changing it.

#include "comm/CommResult.h"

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
};

class CommThread : public QThread
{
public:
    CommThread(TCommSys &comm, CommTimer &timer);
    // Asks the thread to end and wakes it from a pause.
    void stop();

protected:
    // Pauses ms on the timer; false when the thread is to end.
    bool pause(int ms);
    bool stopping() const;

    TCommSys &m_comm;
    CommTimer &m_timer;

private:
    mutable std::mutex m_stopLock;
    std::condition_variable m_stopWake;
    bool m_stop = false;
};

class TPollThread : public CommThread
{
public:
    static constexpr int OfflineFailCount = 20;
    static constexpr int OfflineSkipPasses = 10;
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
    // Stores the records of an "A0" reply of the unit and takes its pointer.
    // False (nothing stored) when it is not a whole poll reply of that unit:
    // too short, another unit or command, a count that is not a digit, fewer
    // characters than its records and pointer need, or a record whose date
    // and time are not all digits.
    static bool DecodePollReply(TCommSys &comm, int bus, int unit, const QByteArray &reply);

protected:
    void run() override;

private:
    void runPass();
    void pollUnit(int unit, bool &offlinePolled);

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
