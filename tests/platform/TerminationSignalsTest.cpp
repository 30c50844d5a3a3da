// SIGTERM and SIGINT reach the program as a Qt signal in the main thread,
// wherever they are delivered, and the handling that was there before comes
// back when the object goes.

#include "HangBound.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include <signal.h>

namespace {

std::atomic<int> g_before { 0 };

void countBefore(int)
{
    ++g_before;
}

// The handling a test finds, and leaves, for each signal.
class TerminationSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = countBefore;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(::sigaction(kSignals[i], &action, &m_saved[i]), 0);
        g_before = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            ::sigaction(kSignals[i], &m_saved[i], nullptr);
    }

    static constexpr int kSignals[2] = { SIGTERM, SIGINT };

private:
    struct sigaction m_saved[2];
};

TEST_F(TerminationSignalsTest, EachSignalIsEmittedInTheMainThreadAndThePreviousHandlingComesBack)
{
    {
        TerminationSignals termination;
        QList<int> received;
        bool inMainThread = true;
        QObject::connect(&termination, &TerminationSignals::received, [&](int signalNumber) {
            received << signalNumber;
            inMainThread = inMainThread && QThread::currentThread() == qApp->thread();
        });
        QSignalSpy spy(&termination, &TerminationSignals::received);

        // Delivered to this thread, and to another one.
        ASSERT_EQ(::raise(SIGTERM), 0);
        std::thread other([] { ::raise(SIGINT); });
        other.join();
        while (spy.size() < 2)
            ASSERT_TRUE(spy.wait(kHangBoundMs));
        EXPECT_EQ(received, QList<int>({ SIGTERM, SIGINT }));
        EXPECT_TRUE(inMainThread);
        EXPECT_EQ(g_before, 0);

        EXPECT_THROW(TerminationSignals second, std::logic_error);
    }
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(g_before, 2);

    // Another object may be made once the first is gone.
    TerminationSignals again;
    QSignalSpy spy(&again, &TerminationSignals::received);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(spy.wait(kHangBoundMs));
    EXPECT_EQ(g_before, 2);
}

} // namespace
