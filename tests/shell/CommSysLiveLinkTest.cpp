// The live monitor over the program's own links: transactions stored by a
// communication object on a temporary station come through its live queue,
// set and clear its door alarm flags, and land in the transaction server's
// queue, the remote terminals' queues and the printer's queue.

#include "LiveTestDoubles.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/commsys/TPrinterDrv.h"
#include "comm/remote/TRemoteModule.h"
#include "comm/remote/TransactionServer.h"
#include "shell/CommSysLiveLink.h"
#include "shell/LiveIntake.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveOutputQueues.h"
#include "shell/LiveTransactionModel.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Loopback address and 0 for all three ports: a socket bound to port 0 gets a free port from the
// system, so no fixed number has to be available.
RemoteTerminalSettings loopbackRemote()
{
    RemoteTerminalSettings settings;
    settings.address = QHostAddress::LocalHost;
    settings.mainPort = settings.transPort = settings.cmdPort = 0;
    return settings;
}

class CommSysLiveLinkTest : public ::testing::Test
{
protected:
    // Each object is built on the one before: the tables first, then the communication object on
    // the station, the link over it, and the monitor and the intake over the link. All four are
    // members declared in that order, so they are destroyed in reverse and the references between
    // them stay valid.
    CommSysLiveLinkTest()
    {
        station.makeCommTables();
        comm = std::make_unique<TCommSys>(station.station());
        link = std::make_unique<CommSysLiveLink>(*comm);
        monitor = std::make_unique<LiveMonitor>(*link);
        monitor->setHooks({ [] { return true; }, {}, {}, {} });
        monitor->ClearOnlineList();
        monitor->ClearAlarmList();
        intake = std::make_unique<LiveIntake>(*link, outputs, *monitor, window);
        CurrentUser().userId = QStringLiteral("TARVIN");
        printer.setEnablePrinting(true);
    }

    bool doorAlarm(int bus, int unit, int door) const { return comm->DoorName(bus, unit, door).AlarmFlag; }

    TempStation station;
    ScriptedMessageService boxes;
    std::unique_ptr<TCommSys> comm;
    std::unique_ptr<CommSysLiveLink> link;
    TransactionServer server;
    TRemoteModule remote { loopbackRemote() };
    TPrinterDrv printer;
    // Takes the addresses of the server, the remote and the printer, so it has to stay declared
    // after them: members are initialised in declaration order.
    LiveOutputQueues outputs { &server.TransBuffer, &remote, &printer };
    RecordingWindow window;
    std::unique_ptr<LiveMonitor> monitor;
    std::unique_ptr<LiveIntake> intake;
};

TEST_F(CommSysLiveLinkTest, AStoredAlarmIsFlaggedListedCopiedAndAcknowledged)
{
    // Set before the transactions are logged, because the lift flag changes how a reader maps to a
    // door: on unit 4 reader 08 flags door 1, while on the ordinary unit 3 reader 0C flags door
    // 12, its hexadecimal value.
    comm->EditController(1, 4, [](TController &slot) { slot.LiftController = true; });
    EXPECT_TRUE(link->IsLiftController(1, 4));
    EXPECT_FALSE(link->IsLiftController(1, 3));

    comm->LogTransaction(QStringLiteral("Ag"), QStringLiteral("2024/03/05"), QStringLiteral("10:00:00"),
        QStringLiteral("0000000042"), QString(), QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("0C"));
    comm->LogTransaction(QStringLiteral("Dd"), QStringLiteral("2024/03/05"), QStringLiteral("10:00:01"),
        QStringLiteral("0000000042"), QString(), QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("08"));
    ASSERT_TRUE(link->AlarmPending());
    intake->OnlineTimerTimer();

    EXPECT_TRUE(doorAlarm(1, 3, 12));
    EXPECT_TRUE(doorAlarm(1, 4, 1)); // the lift's reader 8
    EXPECT_EQ(monitor->AlarmCount(), 2);
    // "Sc" of the start, then the two alarms.
    ASSERT_EQ(monitor->OnlineCount(), 3);
    // Entries count from 0 and "Sc" is entry 0, so entry 1 is the first alarm. The list keeps the
    // reader as its hexadecimal text, not as the door number 12.
    EXPECT_EQ(monitor->OnlineList().Entry(1).Reader, QStringLiteral("0C"));
    EXPECT_EQ(server.TransBuffer.Count(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        OnlineLineQueue &q = slot == 0 ? remote.TransBuffer1 : slot == 1 ? remote.TransBuffer2 : remote.TransBuffer3;
        EXPECT_EQ(q.Count(), 3);
    }
    EXPECT_EQ(printer.queuedLines(), 3);
    QString line;
    // The first Pop takes "Sc" off the queue, the second returns the "Ag" line. In it the date and
    // time have lost their separators: 2024/03/05 and 10:00:00 become 20240305100000, followed by
    // the ten-digit card number.
    server.TransBuffer.Pop(line);
    server.TransBuffer.Pop(line);
    EXPECT_EQ(line.size(), TransactionServer::LineLength);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Ag 20240305100000"
                                               "0000000042")));

    // The pending state ends with the click itself; the door flags, the alarm count and the new
    // "Sl" entry are checked after a further timer run. Its holder is the user id set in the
    // constructor.
    monitor->sbAcknowClick();
    EXPECT_FALSE(link->AlarmPending());
    intake->OnlineTimerTimer();
    EXPECT_FALSE(doorAlarm(1, 3, 12));
    EXPECT_FALSE(doorAlarm(1, 4, 1));
    EXPECT_EQ(monitor->AlarmCount(), 0);
    ASSERT_EQ(monitor->OnlineCount(), 4);
    EXPECT_EQ(monitor->OnlineList().Entry(3).Code, QStringLiteral("Sl"));
    EXPECT_EQ(monitor->OnlineList().Entry(3).Holder, QStringLiteral("TARVIN"));
}

TEST_F(CommSysLiveLinkTest, PrintingOffQueuesNothingForThePrinter)
{
    // The fixture switches printing on, so it is switched off before the first line arrives. The
    // server's count of 1 shows that the line did come through.
    printer.setEnablePrinting(false);
    intake->OnlineTimerTimer(); // "Sc"
    EXPECT_EQ(printer.queuedLines(), 0);
    EXPECT_EQ(server.TransBuffer.Count(), 1);
}

} // namespace
