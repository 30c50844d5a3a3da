// Events between threads: what a set event lets through, and how auto and
// manual reset differ when several threads wait.

#include "platform/TEvent.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Takes both modes through both starting states. WaitFor(0) returns at once with the state, and in
// auto mode a look that succeeds also uses the event up: an auto event set at the start gives
// true, then false, a manual one true twice.
TEST(TEvent, SetResetAndLook)
{
    struct Case
    {
        TEvent::ResetMode mode;
        bool initiallySet;
        bool firstLook; // WaitFor(0) right away
        bool secondLook; // and once more
    } cases[] = {
        { TEvent::AutoReset, false, false, false },
        { TEvent::AutoReset, true, true, false },
        { TEvent::ManualReset, false, false, false },
        { TEvent::ManualReset, true, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " set " << c.initiallySet);
        TEvent event(c.mode, c.initiallySet);
        EXPECT_EQ(event.WaitFor(0), c.firstLook);
        EXPECT_EQ(event.WaitFor(0), c.secondLook);

        event.SetEvent();
        event.SetEvent(); // setting a set event changes nothing
        EXPECT_TRUE(event.WaitFor(0));
        EXPECT_EQ(event.WaitFor(0), c.mode == TEvent::ManualReset);

        // A reset before anyone waits takes the set back in both modes, so the wait runs out its
        // 20 ms.
        event.SetEvent();
        event.ResetEvent();
        EXPECT_FALSE(event.WaitFor(20));
    }
}

TEST(TEvent, WaitIsEndedBySetFromAnotherThread)
{
    TEvent event(TEvent::AutoReset);
    std::atomic<bool> passed { false };
    std::thread waiter([&] { passed = event.WaitFor(-1); });
    // Time for the waiter to block first. If it is late, the set is still there for it, so the
    // outcome stays the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.SetEvent();
    waiter.join();
    EXPECT_TRUE(passed);
    // The waiter's own wait has used up the single set.
    EXPECT_FALSE(event.WaitFor(0));
}

TEST(TEvent, OneSetLetsOneAutoWaiterButEveryManualWaiterThrough)
{
    for (const TEvent::ResetMode mode : { TEvent::AutoReset, TEvent::ManualReset }) {
        SCOPED_TRACE(mode);
        TEvent event(mode);
        std::atomic<int> through { 0 };
        std::vector<std::thread> waiters;
        for (int i = 0; i < 3; ++i)
            waiters.emplace_back([&] {
                // The limit ends the two auto waiters that get nothing; without it the joins below
                // would hang.
                if (event.WaitFor(300))
                    ++through;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event.SetEvent();
        for (std::thread &waiter : waiters)
            waiter.join();
        EXPECT_EQ(through.load(), mode == TEvent::AutoReset ? 1 : 3);
    }
}

} // namespace
