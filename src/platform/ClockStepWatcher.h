#pragma once
// Tells the thread that made it when the clock was set: an operator or a
// time service stepping the system clock, or a test stepping its FixedClock
// (Clock::announceStep). The slow corrections a time service makes to keep
// the clock in step are no change of the time and are not told.
//
// For the system clock it keeps a timer on the real-time clock that the
// kernel cancels whenever that clock is set; the cancel is the signal. While
// a test clock is installed, only the steps announced through Clock count.

#include <QObject>

class QSocketNotifier;

class ClockStepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ClockStepWatcher(QObject *parent = nullptr);
    ~ClockStepWatcher() override;

signals:
    // The clock was set; emitted in the object's thread, once per step.
    void stepped();

private:
    void armTimer();
    void timerCancelled();
    void stepAnnounced();

    int m_listener = 0;
    int m_timerFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
