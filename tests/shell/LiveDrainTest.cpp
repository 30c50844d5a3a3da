// Drains of the live intake into the real online and alarm lists: an empty
// queue, a repeat, the same record in two drains, the 201st record and the
// 51st alarm.

#include "LiveTestDoubles.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "shell/LiveIntake.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"

#include <gtest/gtest.h>

namespace {

// Runs the intake against a real LiveMonitor, with scripted or recording doubles on the other
// sides. Members are built in the order they are declared, so comm, outputs and window must stay
// above monitor and intake, which are handed them at construction.
class LiveDrainTest : public ::testing::Test
{
protected:
    LiveDrainTest()
    {
        // The tests count rows from zero, so both lists are emptied before the first drain.
        monitor.ClearOnlineList();
        monitor.ClearAlarmList();
    }

    LiveTransactionGrid &grid() { return *monitor.OnlineTransactionScreen(); }
    QString timeAt(int row) const { return monitor.OnlineList().Entry(row).Time; }
    static QString timeOf(int n)
    {
        // The time n seconds after 08:00:00, so n = 200 gives 08:03:20. Differing times keep
        // queued records from counting as repeats, which would end a drain early.
        return QStringLiteral("08:%1:%2").arg(n / 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
    }

    TempStation station;
    ScriptedMessageService boxes;
    ScriptedCommLink comm;
    RecordingOutputs outputs;
    RecordingWindow window;
    LiveMonitor monitor { comm };
    LiveIntake intake { comm, outputs, monitor, window };
};

TEST_F(LiveDrainTest, AnEmptyQueueProcessesNothingAndKeepsTheSelection)
{
    for (int n = 0; n < 3; ++n)
        comm.push(liveRecord(QStringLiteral("Ca"), timeOf(n)));
    intake.OnlineTimerTimer();
    grid().SelectRow(0);
    window.calls.clear();
    intake.OnlineTimerTimer();
    // The first drain reads three records and then finds the queue empty, which makes four reads;
    // the second finds it empty at once, the fifth.
    EXPECT_EQ(comm.reads, 5);
    EXPECT_EQ(window.calls, QStringList());
    EXPECT_EQ(grid().CurrentRow(), 0);
}

TEST_F(LiveDrainTest, ARepeatEndsTheDrainAndIsDropped)
{
    const OnlineTransactionRecord a = liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:30"));
    const OnlineTransactionRecord b = liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:31"));
    comm.push(a);
    comm.push(a);
    comm.push(b);
    intake.OnlineTimerTimer();
    EXPECT_EQ(monitor.OnlineCount(), 1);
    // The repeat of a is taken off the queue and ends the drain, so b waits for the next tick.
    EXPECT_EQ(comm.queue.size(), 1u);
    intake.OnlineTimerTimer();
    ASSERT_EQ(monitor.OnlineCount(), 2);
    EXPECT_EQ(timeAt(1), b.Time);
    EXPECT_EQ(grid().CurrentRow(), 1);
    // The same record in another drain is new again.
    comm.push(b);
    intake.OnlineTimerTimer();
    EXPECT_EQ(monitor.OnlineCount(), 3);
    EXPECT_EQ(outputs.serverLines.size(), 3);
}

TEST_F(LiveDrainTest, The201stRecordPushesTheOldestOut)
{
    for (int n = 0; n < 201; ++n)
        comm.push(liveRecord(QStringLiteral("Ca"), timeOf(n)));
    intake.OnlineTimerTimer();
    ASSERT_EQ(monitor.OnlineCount(), 200);
    EXPECT_EQ(monitor.OnlineList().rowCount(), 200);
    // Records 0 to 200 went in and record 0 was pushed out, so row 0 holds record 1 and row 199
    // holds record 200.
    EXPECT_EQ(timeAt(0), timeOf(1));
    EXPECT_EQ(timeAt(199), timeOf(200));
    EXPECT_EQ(grid().CurrentRow(), 199);
    EXPECT_EQ(grid().model()->index(199, LiveTransactionModel::TimeColumn).data().toString(), timeOf(200));
}

TEST_F(LiveDrainTest, The51stAlarmPushesTheOldestAlarmOut)
{
    for (int n = 0; n < 51; ++n)
        comm.push(liveRecord(QStringLiteral("Ag"), timeOf(n)));
    intake.OnlineTimerTimer();
    const LiveTransactionModel &alarms = monitor.AlarmList();
    ASSERT_EQ(monitor.AlarmCount(), 50);
    EXPECT_EQ(alarms.rowCount(), 50);
    EXPECT_EQ(alarms.Entry(0).Time, timeOf(1));
    EXPECT_EQ(alarms.Entry(49).Time, timeOf(50));
    EXPECT_EQ(monitor.OnlineAlarmMonitor()->CurrentRow(), 49);
    // Alarms enter the online list too, and its limit of 200 keeps the one that the alarm list
    // dropped.
    EXPECT_EQ(monitor.OnlineCount(), 51);
}

} // namespace
