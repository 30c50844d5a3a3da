#include "platform/Clock.h"

#include <atomic>

namespace {
SystemClock g_systemClock;
std::atomic<Clock *> g_clock { nullptr };
} // namespace

Clock &Clock::current()
{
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
