// The socket poll thread of the communication object against simulated
// controllers listening on loopback: polls over TCP, scrambled and plain,
// several units on one connection, a reply that comes after the station has
// stopped waiting for it, an address that does not answer, a command of the
// main thread in the middle of polling, and the reload of a lift and of a
// fingerprint controller through the communication object. Where the 30 s
// between reconnection passes matter, the threads run on a timer faster than
// real time; elsewhere they run at real time with the first 30 s skipped, so
// that no reply wait is shorter than on a station. Every check waits on a
// condition with a generous bound.

#include "CommSysFixture.h"
#include "DownloadOpNames.h"
#include "ReloadInstallation.h"
#include "ScaledCommTimer.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/link/FrameScrambler.h"
#include "comm/poll/CommThreads.h"
#include "comm/reload/ReloadCommands.h"
#include "comm/reload/ReloadSettings.h"
#include "dbase/DbfSync.h"
#include "store/Globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <mutex>
#include <thread>

namespace {

int commandCount(const sim::Bus &bus, int unit, const QByteArray &command)
{
    int count = 0;
    for (const sim::Frame &f : bus.frames())
        if (f.kind == sim::Frame::Command && f.unit == unit && f.command == command)
            ++count;
    return count;
}

sim::Event swipe(const char *card, int second = 30)
{
    return { QDateTime(QDate(2024, 3, 5), QTime(8, 59, second)), card, "0000", "01", "Ca" };
}

} // namespace

class SockPollThreadTest : public CommSysFixture
{
protected:
    ~SockPollThreadTest() override
    {
        // The threads use the timer and the sockets; they end first.
        comm.reset();
        if (sim)
            sim->stop();
    }

    // A network site at 127.0.0.1:port with the given units on bus 0.
    void addTcpUnits(int port, const QList<int> &units)
    {
        addRow(QStringLiteral("Kx7SITE.DBF"),
            { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "127.0.0.1" },
                { "T_PORTNO", QString::number(port) } });
        for (const int unit : units)
            addController("0", QString::asprintf("%02d", unit), QStringLiteral("TCP-%1").arg(unit), "0", "NET");
    }

    // The simulated controllers at the address; mask 0 talks plain.
    sim::Bus &listen(quint8 mask, int port = 0)
    {
        if (sim)
            sim->stop();
        tcp = new sim::TcpTransport(mask, port);
        sim = std::make_unique<sim::Bus>(std::unique_ptr<sim::Transport>(tcp));
        return *sim;
    }

    // scale 1: real time, the sockets connected at once.
    void start(bool scrambled = true, int scale = 50)
    {
        m_station.station().settings().writeString(
            QStringLiteral("WZ7301"), QStringLiteral("Encode"), scrambled ? "TRUE" : "FALSE");
        timer = std::make_unique<ScaledCommTimer>(scale, false);
        comm = std::make_unique<TCommSys>(m_station.station(), TCommSys::DefaultLockStep, *timer);
        comm->LoadControllers();
        if (sim)
            sim->start();
        drainLines(); // "Sc"
        if (scale == 1)
            timer->skip(UnitSockets::ReconnectIntervalMs);
        comm->PollingEnabled = true;
        comm->PollingStarted = true;
    }

    QList<Row> stored(const QString &code)
    {
        QList<Row> all = rows(QStringLiteral("TR"));
        all.removeIf([&](const Row &r) { return r["TRANS_CODE"] != code; });
        return all;
    }

    std::unique_ptr<sim::Bus> sim;
    sim::TcpTransport *tcp = nullptr; // owned by sim
    std::unique_ptr<ScaledCommTimer> timer;
};

// Parameter: scrambling on (the controllers use the station's mask) or off.
class SockPollScrambleTest : public SockPollThreadTest, public ::testing::WithParamInterface<bool>
{ };

TEST_P(SockPollScrambleTest, PollsStoreRecordsOverOneSharedConnection)
{
    const bool scrambled = GetParam();
    sim::Bus &bus = listen(scrambled ? FrameScrambler::DefaultMask2 : 0);
    bus.addController(3).addEvent(swipe("11111"));
    bus.addController(5).addEvent(swipe("22222"));
    addTcpUnits(tcp->port(), { 3, 5 });
    start(scrambled);

    const int index = comm->Controller(0, 3).SocketIndex;
    EXPECT_GE(index, 0);
    EXPECT_EQ(comm->Controller(0, 5).SocketIndex, index);

    ASSERT_TRUE(waitUntil(
        [&] { return comm->Controller(0, 3).TransPointer == 1 && comm->Controller(0, 5).TransPointer == 1; }));
    QStringList cards;
    for (const Row &r : stored(QStringLiteral("Ca")))
        cards << r["CARDNO"] + u'/' + r["UNITNO"];
    cards.sort();
    EXPECT_EQ(cards, (QStringList { "0000011111/03", "0000022222/05" }));
    EXPECT_EQ(tcp->connectionCount(), 1);
    EXPECT_EQ(comm->Controller(0, 3).FailCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Traffic, SockPollScrambleTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Scrambled" : "Plain"; });

TEST_F(SockPollThreadTest, TheControllerIsToldToMoveOnOnlyOnceItsRecordsAreOnTheDisk)
{
    sim::Bus &bus = listen(0);
    sim::Controller &unit = bus.addController(3);
    for (int second = 0; second < 3; ++second)
        unit.addEvent(swipe("11111", second));
    addTcpUnits(tcp->port(), { 3 });

    // The disk refuses the first sync of the day file that the socket poll
    // thread asks for. At every sync of it, how many polls have told the
    // controller that the records are stored.
    const auto polledPointers = [&bus] {
        QList<QByteArray> pointers;
        for (const sim::Frame &f : bus.frames())
            if (f.kind == sim::Frame::Command && f.command == "A0")
                pointers << f.data;
        return pointers;
    };
    std::mutex lock;
    bool refuse = true;
    QList<int> movedOnBySync;
    DbfSync::Scoped counting([&](int fd, const QString &path) {
        if (QThread::currentThread() == qApp->thread() || !QFileInfo(path).fileName().startsWith(QStringLiteral("TR")))
            return DbfSync::system(fd, path);
        const std::lock_guard guard(lock);
        movedOnBySync << int(polledPointers().count("000003"));
        return std::exchange(refuse, false) ? EIO : DbfSync::system(fd, path);
    });
    start(false);

    ASSERT_TRUE(waitUntil([&] { return unit.nextRecord() == 3; }));
    const QList<QByteArray> pointers = polledPointers();
    ASSERT_GE(pointers.size(), 3);
    EXPECT_EQ(pointers.mid(0, 3), (QList<QByteArray> { "999999", "999999", "000003" }));
    EXPECT_EQ(stored(QStringLiteral("Ca")).size(), 3);
    {
        const std::lock_guard guard(lock);
        ASSERT_GE(movedOnBySync.size(), 2);
        EXPECT_EQ(movedOnBySync.mid(0, 2), QList<int>({ 0, 0 }));
    }
    // The threads end before the counting does.
    comm.reset();
}

TEST_F(SockPollThreadTest, DeadAddressTakesItsUnitsOfflineOnceAndTheyReturn)
{
    int port = 0;
    {
        sim::TcpTransport gone;
        port = gone.port();
    }
    addTcpUnits(port, { 3, 5 });
    start();

    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("Se")).size() == 2; }));
    for (const int unit : { 3, 5 }) {
        EXPECT_EQ(comm->Controller(0, unit).FailCount, 21);
        EXPECT_EQ(comm->Controller(0, unit).TransPointer, comm->Controller(0, unit).TransPointerMax);
    }
    // Two more reconnection passes change nothing.
    const qint64 seen = timer->elapsedMs();
    ASSERT_TRUE(waitUntil([&] { return timer->elapsedMs() - seen > 2 * UnitSockets::ReconnectIntervalMs + 1000; }));
    EXPECT_EQ(stored(QStringLiteral("Se")).size(), 2);

    // The controllers come up: the next pass connects and the first reply brings each back.
    sim::Bus &bus = listen(FrameScrambler::DefaultMask2, port);
    bus.addController(3);
    bus.addController(5);
    bus.start();
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("Sf")).size() == 2; }));
    EXPECT_EQ(comm->Controller(0, 3).FailCount, 0);
    EXPECT_EQ(comm->Controller(0, 5).FailCount, 0);
    EXPECT_EQ(stored(QStringLiteral("Se")).size(), 2);
    EXPECT_EQ(tcp->connectionCount(), 1);
}

TEST_F(SockPollThreadTest, LateReplyLeavesBothUnitsOfTheConnectionOnline)
{
    sim::Bus &bus = listen(FrameScrambler::DefaultMask2);
    sim::Controller &three = bus.addController(3);
    sim::Controller &five = bus.addController(5);
    three.addEvent(swipe("31", 1));
    three.addEvent(swipe("32", 2));
    five.addEvent(swipe("51", 3));
    // Unit 3's first poll reply comes only once the station has given up on
    // it and polled unit 5.
    sim::Reply late;
    late.holdUntilNextFrame = true;
    three.queueReply("A0", late);
    addTcpUnits(tcp->port(), { 3, 5 });
    start(true, 1);

    auto cards = [&] {
        QStringList found;
        for (const Row &r : stored(QStringLiteral("Ca")))
            found << r["CARDNO"].right(2) + u'/' + r["UNITNO"];
        found.sort();
        return found;
    };
    ASSERT_TRUE(waitUntil(
        [&] { return comm->Controller(0, 3).TransPointer == 2 && comm->Controller(0, 5).TransPointer == 1; }));
    // The late reply's events are stored once: the poll after the failed
    // one asks again from the same pointer.
    EXPECT_EQ(cards(), (QStringList { "31/03", "32/03", "51/05" }));
    QList<QByteArray> pointers;
    for (const sim::Frame &f : bus.frames())
        if (f.kind == sim::Frame::Command && f.unit == 3 && f.command == "A0")
            pointers << f.data;
    ASSERT_GE(pointers.size(), 2);
    EXPECT_EQ(pointers[1], pointers[0]);

    // Later events arrive.
    three.addEvent(swipe("33", 4));
    five.addEvent(swipe("52", 5));
    ASSERT_TRUE(waitUntil(
        [&] { return comm->Controller(0, 3).TransPointer == 3 && comm->Controller(0, 5).TransPointer == 2; }));
    EXPECT_EQ(cards(), (QStringList { "31/03", "32/03", "33/03", "51/05", "52/05" }));
    EXPECT_TRUE(stored(QStringLiteral("Se")).isEmpty());

    // A download to each unit goes through.
    CommSysSender sender(*comm);
    SendDataEngine engine(sender, [](int) {});
    for (sim::Controller *unit : { &three, &five }) {
        SCOPED_TRACE(unit->unit());
        EXPECT_TRUE(sender.IsUnitReady(0, unit->unit()));
        engine.OperationCode = DownloadOp::SendLcdHeader;
        engine.BusNo = 0;
        engine.UnitAddr = unit->unit();
        engine.SingleData = QStringLiteral("LOBBY %1").arg(unit->unit());
        engine.Run();
        EXPECT_FALSE(engine.SendFailed);
        EXPECT_EQ(unit->setting("lcd header"), "LOBBY " + QByteArray::number(unit->unit()));
    }
    EXPECT_TRUE(stored(QStringLiteral("Se")).isEmpty());
}

TEST_F(SockPollThreadTest, CommandFromTheMainThreadPausesPolling)
{
    sim::Bus &bus = listen(FrameScrambler::DefaultMask2);
    bus.addController(3);
    addTcpUnits(tcp->port(), { 3 });
    start(true, 1);
    ASSERT_TRUE(waitUntil([&] { return commandCount(bus, 3, "A0") >= 2; }));

    QByteArray reply;
    EXPECT_EQ(comm->SendCommand(0, 3, false, false, false, reply, "0112", 0x55, 0xAA, "10"), CommSuccess);
    EXPECT_EQ(reply.mid(3, 2), "10");
    EXPECT_EQ(commandCount(bus, 3, "10"), 1);
    // The stop request is withdrawn and polling goes on.
    EXPECT_FALSE(comm->EventStopSockThread.WaitFor(0));
    const int polls = commandCount(bus, 3, "A0");
    ASSERT_TRUE(
        waitUntil([&] { return commandCount(bus, 3, "A0") > polls + 1 && comm->Controller(0, 3).FailCount == 0; }));
    for (const sim::Frame &f : bus.frames())
        EXPECT_TRUE(f.checksumOk);
}

TEST_F(SockPollThreadTest, ReloadOfALiftAndOfAFingerprintControllerTakesTheirOwnSequence)
{
    // The reload installation, its lift and fingerprint controllers at a
    // network address; the communication object tells what each one is
    // from the controller table.
    sim::Bus &bus = listen(FrameScrambler::DefaultMask2);
    sim::Controller &lift = bus.addController(5); // LIFT-B, bus 0
    sim::Controller &finger = bus.addController(2); // FP-C, bus 1
    const QString sysData = m_station.path(QStringLiteral("SYSDATA"));
    reload::fillInstallation(sysData);
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "127.0.0.1" },
            { "T_PORTNO", QString::number(tcp->port()) } });
    {
        DbfTable controllers;
        controllers.open(sysData, QStringLiteral("Kx7CTRLER.DBF"));
        for (controllers.first(); !controllers.eof(); controllers.next()) {
            const QString name = controllers.fieldByName("T_NAME").asString();
            if (name == reload::Lift || name == reload::Finger) {
                controllers.edit();
                controllers.fieldByName("T_SITE").setAsString(QStringLiteral("NET"));
                controllers.post();
            }
        }
    }
    start(true, 1);
    ASSERT_TRUE(waitUntil([&] { return commandCount(bus, 5, "A0") >= 1 && commandCount(bus, 2, "A0") >= 1; }));

    CommSysSender sender(*comm);
    EXPECT_TRUE(sender.LiftController(0, 5));
    EXPECT_TRUE(sender.FingerprintModel(1, 2));
    SendDataEngine engine(sender, [](int) {});
    QList<DownloadOp> ops;
    bool failed = false;
    ReloadSettings reloader(
        PortalisDB(), engine,
        [&] {
            ops << engine.OperationCode;
            engine.Run();
            failed = failed || engine.SendFailed;
        },
        [](int) {});
    ScriptedMessageService messages;
    messages.answer(mrYes);
    CurrentUser().userId = QStringLiteral("OPER1");
    struct Logout
    {
        ~Logout() { CurrentUser().reset(); }
    } logout;

    reloader.RunCommand(ReloadCommandNo::Reload, { { reload::Lift, true } });
    // The floor settings after the access levels; no interlocking, guard tour or relay time zone.
    EXPECT_EQ(ops,
        (QList<DownloadOp> { DownloadOp::ClearAntiPassback, DownloadOp::ClearLockOut, DownloadOp::SendDateTime,
            DownloadOp::SendDoors, DownloadOp::SendGlobalDoor, DownloadOp::ClearAccessLevels,
            DownloadOp::SendAccessLevels, DownloadOp::ClearFloorZones, DownloadOp::SendFloorZones,
            DownloadOp::ClearFloorAccessLevels, DownloadOp::SendFloorAccessLevels, DownloadOp::SendTimeSets,
            DownloadOp::SendTimeZones, DownloadOp::SendHolidays1, DownloadOp::SendHolidays2,
            DownloadOp::SendEventRelays }));
    EXPECT_FALSE(lift.settings("floor zone").isEmpty());
    EXPECT_FALSE(lift.settings("floor access").isEmpty());
    EXPECT_TRUE(lift.settings("interlock").isEmpty());

    ops.clear();
    messages.answer(mrYes);
    reloader.RunCommand(ReloadCommandNo::TotReload, { { reload::Finger, true } });
    // Fingerprint door records and cards; no SMS, GSM or guard tour.
    EXPECT_EQ(ops,
        (QList<DownloadOp> { DownloadOp::ClearMemory, DownloadOp::ClearAntiPassback, DownloadOp::ClearLockOut,
            DownloadOp::SendDateTime, DownloadOp::SendDoors, DownloadOp::SendGlobalDoor, DownloadOp::ClearAccessLevels,
            DownloadOp::SendAccessLevels, DownloadOp::SendTimeSets, DownloadOp::SendTimeZones,
            DownloadOp::SendHolidays1, DownloadOp::SendHolidays2, DownloadOp::ClearCards, DownloadOp::SendCards,
            DownloadOp::SendEventRelays, DownloadOp::SendGPRelayTimeZones }));
    EXPECT_FALSE(finger.settings("door").isEmpty());
    EXPECT_TRUE(finger.settings("gt route").isEmpty());
    EXPECT_TRUE(finger.settings("sms user").isEmpty());

    EXPECT_FALSE(failed);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'|').toStdString();
    EXPECT_TRUE(lift.recordFaults().isEmpty());
    EXPECT_TRUE(finger.recordFaults().isEmpty());
}
