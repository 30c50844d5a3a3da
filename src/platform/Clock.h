#pragma once
// The one clock every part of the station reads the date and time from.
// Production code uses the system clock; tests install a FixedClock so that
// day files, stamps and schedules come out the same on every run.

#include <QDateTime>

#include <functional>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The clock in use; the system clock unless one was installed.
    static Clock &current();
    // Installs a clock (not owned); nullptr goes back to the system clock.
    static void setCurrent(Clock *clock);

    // Whoever wants to know that the clock was set (a step, not a slow
    // correction): ClockStepWatcher for the system clock, FixedClock::step
    // in tests. Listeners run on the thread that announces the step.
    using StepListener = std::function<void()>;
    // Returns the listener's number for removeStepListener.
    static int addStepListener(StepListener listener);
    static void removeStepListener(int id);
    // Tells every listener that the clock was set.
    static void announceStep();
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

// A clock that stands still until a test moves it.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &at)
        : m_now(at)
    { }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &at) { m_now = at; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    // Sets the clock as an operator sets the system clock: the listeners
    // hear of it. set() and advanceMs() are time passing and tell nobody.
    void step(const QDateTime &at)
    {
        m_now = at;
        announceStep();
    }

private:
    QDateTime m_now;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock &clock) { Clock::setCurrent(&clock); }
    ~ScopedClock() { Clock::setCurrent(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};
