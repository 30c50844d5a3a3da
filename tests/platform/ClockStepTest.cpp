// The clock's step announcements: what FixedClock::step tells, what passing
// time does not, and the watcher that turns a step into a Qt signal.

#include "platform/Clock.h"
#include "platform/ClockStepWatcher.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2024, 3, 5), QTime(9, 0, 0));

TEST(ClockStepTest, OnlyAStepIsAnnouncedToTheListenersStillThere)
{
    FixedClock clock(kStart);
    int first = 0;
    int second = 0;
    const int a = Clock::addStepListener([&first] { ++first; });
    const int b = Clock::addStepListener([&second] { ++second; });
    clock.advanceMs(60000);
    // Setting the clock a whole day ahead is silent too: the call used makes a step, not how far
    // the time moves.
    clock.set(kStart.addDays(1));
    EXPECT_EQ(first + second, 0);

    clock.step(kStart.addSecs(-3600));
    EXPECT_EQ(clock.now(), kStart.addSecs(-3600));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    Clock::removeStepListener(a);
    clock.step(kStart);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Listeners are added to Clock itself rather than to this FixedClock, and the lambda refers to
    // a local counter, so it has to be removed before the test returns.
    Clock::removeStepListener(b);
}

TEST(ClockStepTest, TheWatcherSignalsEachStepOnceAndNothingAfterItIsGone)
{
    FixedClock clock(kStart);
    ScopedClock use(clock);
    auto watcher = std::make_unique<ClockStepWatcher>();
    QSignalSpy spy(watcher.get(), &ClockStepWatcher::stepped);
    clock.advanceMs(1000);
    EXPECT_EQ(spy.count(), 0);
    clock.step(kStart.addDays(2));
    clock.step(kStart);
    EXPECT_EQ(spy.count(), 2);

    int later = 0;
    // A plain listener beside the watcher shows that a step made after the watcher is destroyed is
    // still announced to the others.
    const int id = Clock::addStepListener([&later] { ++later; });
    watcher.reset();
    clock.step(kStart.addDays(1));
    EXPECT_EQ(later, 1);
    Clock::removeStepListener(id);
}

} // namespace
