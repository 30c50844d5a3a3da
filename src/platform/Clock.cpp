/*
 * Holds the process-wide current clock and the listeners told when the time is set. A null pointer
 * stands for the system clock. The listeners sit apart under their own lock, so installing another
 * clock neither drops nor calls them.
 */
#include "platform/Clock.h"

#include <QList>

#include <atomic>
#include <mutex>
#include <utility>

namespace {
SystemClock g_systemClock;
std::atomic<Clock *> g_clock { nullptr };

struct StepListeners
{
    std::mutex lock;
    int lastId = 0;
    QList<std::pair<int, Clock::StepListener>> listeners;
};

StepListeners &stepListeners()
{
    static StepListeners listeners;
    return listeners;
}
} // namespace

Clock &Clock::current()
{
    // Pairs with the release in setCurrent: a thread that gets the pointer also sees the clock as
    // built before it was installed.
    Clock *c = g_clock.load(std::memory_order_acquire);
    return c ? *c : g_systemClock;
}

void Clock::setCurrent(Clock *clock)
{
    g_clock.store(clock, std::memory_order_release);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

// Numbers rise from 1, so the 0 a ClockStepWatcher starts with matches no listener.
int Clock::addStepListener(StepListener listener)
{
    StepListeners &all = stepListeners();
    std::lock_guard guard(all.lock);
    all.listeners.append({ ++all.lastId, std::move(listener) });
    return all.lastId;
}

void Clock::removeStepListener(int id)
{
    StepListeners &all = stepListeners();
    std::lock_guard guard(all.lock);
    all.listeners.removeIf([id](const auto &entry) { return entry.first == id; });
}

void Clock::announceStep()
{
    // Called outside the lock: a listener may add or remove listeners.
    QList<std::pair<int, StepListener>> listeners;
    {
        StepListeners &all = stepListeners();
        std::lock_guard guard(all.lock);
        listeners = all.listeners;
    }
    for (const auto &entry : listeners)
        entry.second();
}
