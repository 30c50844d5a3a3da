// The poll, clock and printer threads of the communication object against
// simulated controllers on a pseudo-terminal, and the poll reply decoder.
// The threads run on a timer that runs faster than real time, so that the
// pauses between polls and the clock's minute cost little, except where a
// check needs every reply to come within the station's reply wait: those run
// on real time. Every check waits on a condition with a generous bound.

#include "CommSysFixture.h"
#include "HangBound.h"
#include "ScaledCommTimer.h"
#include "SimBus.h"
#include "comm/poll/CommThreads.h"
#include "dbase/DbfFile.h"
#include "dbase/DbfSync.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

class CommSysThreadAccess
{
public:
    static bool pollRunning(TCommSys &comm, int bus) { return comm.m_pollThreads[size_t(bus)]->isRunning(); }
    static bool clockRunning(TCommSys &comm, int bus) { return comm.m_clockThreads[size_t(bus)]->isRunning(); }
    static bool printerRunning(TCommSys &comm) { return comm.m_printerThread->isRunning(); }
};

namespace {

QList<sim::Frame> commandFrames(const sim::Bus &bus, int unit, const QByteArray &command = "A0")
{
    QList<sim::Frame> found;
    for (const sim::Frame &f : bus.frames()) {
        if (f.kind == sim::Frame::Command && f.unit == unit && f.command == command)
            found.append(f);
    }
    return found;
}

class PollThreadTest : public CommSysFixture
{
protected:
    ~PollThreadTest() override
    {
        // The threads use the timer and the line; they end first.
        comm.reset();
        bus.stop();
    }

    // Bus 0 on the simulator's line; the threads on a timer scale times real time.
    void start(int scale = 50)
    {
        m_station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        timer = std::make_unique<ScaledCommTimer>(scale);
        comm = std::make_unique<TCommSys>(m_station.station(), TCommSys::DefaultLockStep, *timer);
        comm->LoadControllers();
        comm->LoadDoorNames();
        comm->SetBusCount(1);
        comm->OpenBusPort(true, 0, 1, 9600);
        bus.start();
    }

    void startPolling()
    {
        comm->PollingEnabled = true;
        comm->PollingStarted = true;
    }

    // Controller 1 of bus 0, holding three swipes of card 12345.
    sim::Controller &controllerWithThreeSwipes()
    {
        addController("0", "01", "CTRL-A");
        sim::Controller &unit = bus.addController(1);
        for (int second = 0; second < 3; ++second)
            unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, second)), "12345", "0000", "01", "Ca" });
        return unit;
    }

    QList<Row> stored(const QString &code)
    {
        QList<Row> all = rows(QStringLiteral("TR"));
        all.removeIf([&](const Row &r) { return r["TRANS_CODE"] != code; });
        return all;
    }

    sim::Bus bus;
    std::unique_ptr<ScaledCommTimer> timer;
};

TEST_F(PollThreadTest, ASwipeReachesTheDayFileTheTrackingFileAndTheLiveQueue)
{
    addController("0", "01", "CTRL-A");
    addDoor("0", "01", "01", "DOOR-1");
    bus.addController(1).addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 30)), "12345", "0000", "01", "Ca" });
    start();

    QObject receiver;
    QList<std::tuple<int, int, bool>> panels;
    bool panelInMainThread = true;
    QObject::connect(&comm->Signals(), &CommSignals::scanPanel, &receiver, [&](int b, int u, bool online) {
        panels.append({ b, u, online });
        panelInMainThread = panelInMainThread && QThread::currentThread() == qApp->thread();
    });
    drainLines(); // "Sc"
    startPolling();

    ASSERT_TRUE(waitUntil([&] { return comm->Controller(0, 1).TransPointer == 1 && !panels.isEmpty(); }));
    const QList<Row> swipes = stored(QStringLiteral("Ca"));
    ASSERT_EQ(swipes.size(), 1);
    EXPECT_EQ(swipes[0]["CARDNO"], "0000012345");
    EXPECT_EQ(swipes[0]["TIME"], "08:59:30");
    EXPECT_EQ(swipes[0]["CONTNAME"], "CTRL-A");
    EXPECT_EQ(swipes[0]["READERNO"], "01");

    const QList<Row> tracking = rows(QStringLiteral("Tk"));
    ASSERT_EQ(tracking.size(), 1);
    EXPECT_EQ(tracking[0]["CARDNO"], "0000012345");

    QList<OnlineTransactionRecord> lines = drainLines();
    lines.removeIf([](const OnlineTransactionRecord &r) { return r.Code != "Ca"; });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Card, "0000012345");
    EXPECT_EQ(lines[0].Door, "DOOR-1");

    // The next poll acknowledges the record and nothing is stored twice.
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 3; }));
    EXPECT_EQ(commandFrames(bus, 1).first().data, "999999");
    EXPECT_EQ(commandFrames(bus, 1).at(2).data, "000001");
    EXPECT_EQ(stored(QStringLiteral("Ca")).size(), 1);
    EXPECT_EQ(panels.first(), std::make_tuple(0, 1, true));
    EXPECT_TRUE(panelInMainThread);
}

TEST_F(PollThreadTest, TheControllerIsToldToMoveOnOnlyOnceItsRecordsAreOnTheDisk)
{
    sim::Controller &unit = controllerWithThreeSwipes();
    // Real time: the order of the polls below holds only when every reply
    // comes within the station's own reply wait, which a faster clock would
    // shrink to a span a busy machine can miss.
    start(1);

    // The disk refuses the first sync of the day file. At every sync of it,
    // how many polls have told the controller that the records are stored.
    std::mutex lock;
    bool refuse = true;
    QList<int> movedOnBySync;
    const auto movedOn = [&] {
        const QList<sim::Frame> polls = commandFrames(bus, 1);
        return int(std::count_if(polls.begin(), polls.end(), [](const sim::Frame &f) { return f.data == "000003"; }));
    };
    DbfSync::Scoped counting([&](int fd, const QString &path) {
        if (!QFileInfo(path).fileName().startsWith(QStringLiteral("TR")))
            return DbfSync::system(fd, path);
        const std::lock_guard guard(lock);
        movedOnBySync << movedOn();
        return std::exchange(refuse, false) ? EIO : DbfSync::system(fd, path);
    });
    startPolling();

    ASSERT_TRUE(waitUntil([&] { return unit.nextRecord() == 3; }));
    // The refused reply leaves the pointer; the controller hands the records
    // over again, they are stored once and synced, and only the poll after
    // that carries the new pointer.
    const QList<sim::Frame> polls = commandFrames(bus, 1);
    ASSERT_GE(polls.size(), 3);
    EXPECT_EQ(polls[0].data, "999999");
    EXPECT_EQ(polls[1].data, "999999");
    EXPECT_EQ(polls[2].data, "000003");
    EXPECT_EQ(stored(QStringLiteral("Ca")).size(), 3);
    {
        const std::lock_guard guard(lock);
        ASSERT_GE(movedOnBySync.size(), 2);
        EXPECT_EQ(movedOnBySync.mid(0, 2), QList<int>({ 0, 0 }));
    }
    QFile log(m_station.path(QStringLiteral("Portalisv5.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Transactions not flushed to the disk"));
    // The threads end before the counting does.
    comm.reset();
}

// Another program holds the day file's lock of writes and does not let go
// (stopped in a debugger): the reply is not stored and the controller is not
// told to move on; once the other lets go, the records are stored once and
// the next poll carries the new pointer.
TEST_F(PollThreadTest, TheControllerIsNotToldToMoveOnWhileAnotherProgramHoldsTheDayFile)
{
    sim::Controller &unit = controllerWithThreeSwipes();
    start(1);
    struct RestoreWait
    {
        std::chrono::milliseconds usual = DbfTable::waitForOtherPrograms();
        ~RestoreWait() { DbfTable::setWaitForOtherPrograms(usual); }
    } restore;
    DbfTable::setWaitForOtherPrograms(std::chrono::milliseconds(300));
    const QString day = dayFile(QStringLiteral("TR"));
    // Made as the first swipe of the day makes it (the start-up's own event may have).
    CreateDayFile(TransLogTableDef(QStringLiteral("TR20240305")), QFileInfo(day).path(), QStringLiteral("TR20240305"));
    const int before = int(stored(QStringLiteral("Ca")).size());
    // The lock as another program holds it: on a descriptor of its own.
    const int other = ::open(QFile::encodeName(day).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = DbfFile::kAppendLockByte;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    startPolling();

    // Two polls that found the file held.
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 3; }));
    EXPECT_EQ(unit.nextRecord(), 0);
    EXPECT_EQ(stored(QStringLiteral("Ca")).size(), before);
    ::close(other);

    ASSERT_TRUE(waitUntil([&] { return unit.nextRecord() == 3; }));
    const QList<sim::Frame> polls = commandFrames(bus, 1);
    for (const sim::Frame &poll : polls.mid(0, polls.size() - 1))
        EXPECT_EQ(poll.data, "999999");
    EXPECT_EQ(polls.last().data, "000003");
    EXPECT_EQ(stored(QStringLiteral("Ca")).size(), before + 3);
    QFile log(m_station.path(QStringLiteral("Portalisv5.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("another program holds the table"));
    comm.reset();
}

// A thread that only pauses, each time a hundred times as long as the
// socket poll thread idles while polling is off.
class PausingThread : public CommThread
{
public:
    using CommThread::CommThread;
    std::atomic<int> pausesEnded { 0 };

protected:
    void run() override
    {
        while (pause(TSockPollThread::DisabledMs * 100))
            ++pausesEnded;
    }
};

TEST_F(PollThreadTest, AWakeEndsOnePauseAtOnceOnRealTimeAndOnATestTimer)
{
    makeCommSys();
    ScaledCommTimer scaled(1);
    for (CommTimer *timer : { &CommTimer::system(), static_cast<CommTimer *>(&scaled) }) {
        PausingThread thread(*comm, *timer);
        thread.start();
        thread.wake();
        ASSERT_TRUE(waitUntil([&] { return thread.pausesEnded == 1; }));
        thread.stop();
        ASSERT_TRUE(thread.wait(kHangBoundMs));
        EXPECT_EQ(thread.pausesEnded, 1); // the next pause was not cut short
    }
}

TEST_F(PollThreadTest, FailedPollsTakeAUnitOfflineOnceAndOneGoodReplyBringsItBack)
{
    // Unit 1 fails its first 15 polls, then answers; units 2 and 3 never
    // answer well; unit 5 answers every poll and marks the end of each pass.
    for (const char *unit : { "01", "02", "03", "05" })
        addController("0", unit, QStringLiteral("U") + unit);
    sim::Reply bad;
    bad.badChecksum = true;
    for (int i = 0; i < 15; ++i)
        bus.addController(1).queueReply("A0", bad);
    bus.addController(2).setReply("A0", bad);
    bus.addController(3).setReply("A0", bad);
    bus.addController(5);
    start();
    startPolling();

    ASSERT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("Sf")).size() == 1 && commandFrames(bus, 2).size() >= 17
            && commandFrames(bus, 3).size() >= 17;
    }));

    const QList<Row> se = stored(QStringLiteral("Se"));
    ASSERT_EQ(se.size(), 3);
    EXPECT_EQ(comm->Controller(0, 1).FailCount, 0);
    EXPECT_EQ(comm->Controller(0, 2).FailCount, 20);

    // Unit 1's first retry asks from 999999 after exactly 15 failures, and
    // comes after ten skipped passes.
    const QList<sim::Frame> all = bus.frames();
    int seen1 = 0;
    int passesBetween = -1;
    for (const sim::Frame &f : all) {
        if (f.kind != sim::Frame::Command || f.command != "A0")
            continue;
        if (f.unit == 1 && ++seen1 == 16) {
            EXPECT_EQ(f.data, "999999");
            break;
        }
        if (f.unit == 5 && seen1 == 15)
            ++passesBetween;
    }
    EXPECT_EQ(seen1, 16);
    EXPECT_EQ(passesBetween, 10);

    // Once offline, at most one of them is tried between two polls of unit 5.
    QMap<int, int> polls;
    int offlineThisPass = 0;
    for (const sim::Frame &f : all) {
        if (f.kind != sim::Frame::Command || f.command != "A0")
            continue;
        if (f.unit == 5) {
            offlineThisPass = 0;
            continue;
        }
        const int n = ++polls[f.unit];
        const bool offlineTry = f.unit == 1 ? n == 16 : n >= 16;
        if (offlineTry) {
            EXPECT_LE(++offlineThisPass, 1) << "unit " << f.unit << " poll " << n;
        }
    }
}

TEST_F(PollThreadTest, AQueuedCommandIsRunByThePollThreadBetweenPolls)
{
    addController("0", "01", "CTRL-A");
    sim::Reply answer;
    answer.data = "XYZ";
    bus.addController(1).setReply("CA", answer);
    start(20);
    startPolling();
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 2; }));

    QByteArray reply;
    const CommResult result = comm->SendCommand(0, 1, true, false, false, reply, "DATA", 0x55, 0xAA, "CA");
    EXPECT_EQ(result, CommSuccess);
    EXPECT_EQ(reply.mid(2), QByteArray(1, char(0x81)) + "CA1XYZ");
    EXPECT_FALSE(comm->BusBusy(0));

    // Polls went on around it.
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 4; }));
    const QList<sim::Frame> sent = bus.frames();
    const auto at = std::find_if(sent.begin(), sent.end(), [](const sim::Frame &f) { return f.command == "CA"; });
    ASSERT_NE(at, sent.end());
    EXPECT_EQ(at->data, "DATA");
    EXPECT_NE(at, sent.begin());
    EXPECT_TRUE(std::any_of(at + 1, sent.end(), [](const sim::Frame &f) { return f.command == "A0"; }));
}

TEST_F(PollThreadTest, AQueuedCommandWithPollingOffTimesOutAfterTheLongestReplyWait)
{
    addController("0", "01", "CTRL-A");
    bus.addController(1);
    start(500);

    QByteArray reply;
    const qint64 before = timer->elapsedMs();
    const CommResult result = comm->SendCommand(0, 1, true, false, false, reply, "DATA", 0x55, 0xAA, "CA");
    EXPECT_EQ(result, CommTimeout);
    EXPECT_GE(timer->elapsedMs() - before, qint64(BusLink::LongIdlePasses) * BusLink::PassMs);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_FALSE(comm->BusBusy(0));

    // Withdrawn: polling that starts later does not send it.
    startPolling();
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 2; }));
    EXPECT_TRUE(commandFrames(bus, 1, "CA").isEmpty());
}

TEST_F(PollThreadTest, ClockFramesGoToEveryConfiguredSerialUnit)
{
    addRow(QStringLiteral("Kx7SITE.DBF"), { { "T_NAME", "MODEM" }, { "T_TYPE", "M" }, { "T_REMOTE", "A" } });
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "NET" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "10.0.0.5" } });
    addController("0", "01", "PLAIN");
    addRow(QStringLiteral("Kx7CTRLER.DBF"),
        { { "T_NAME", "LONG" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_TYPE", "0" }, { "T_CMODE", "1" } });
    addController("0", "03", "MODEM", "0", "MODEM");
    addController("0", "04", "TCP", "0", "NET");
    start(500);
    // Polls held, so that the line carries the clock frames alone.
    PollPause::Guard hold(comm->pollPause());
    startPolling();

    ASSERT_TRUE(waitUntil([&] {
        const QList<sim::Frame> all = bus.frames();
        return std::count_if(all.begin(), all.end(), [](const sim::Frame &f) { return f.kind == sim::Frame::Clock; })
            >= 3;
    }));
    QList<sim::Frame> clocks = bus.frames();
    clocks.removeIf([](const sim::Frame &f) { return f.kind != sim::Frame::Clock; });
    const quint8 addresses[] = { 0x88, 0x89, 0x88 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clocks[i].address, addresses[i]);
        EXPECT_EQ(clocks[i].clockText, "0020240305090000");
        EXPECT_TRUE(clocks[i].checksumOk);
    }
    EXPECT_FALSE(bus.hasPending());
}

TEST_F(PollThreadTest, ShutdownStateTwoEndsThePollThreadsAndDestructionEndsTheRest)
{
    addController("0", "01", "CTRL-A");
    bus.addController(1);
    // The printer on a plain file: the printer thread passes a queued line on.
    const QString printerFile = m_station.path(QStringLiteral("printer.out"));
    m_station.station().settings().writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), printerFile);
    QFile(printerFile).open(QIODevice::WriteOnly);
    start();
    comm->PrinterDrv1.setPrinterPort(PLPT1);
    comm->PrinterDrv1.setEnablePrinting(true);
    comm->PrinterDrv1.PrintLine(QStringLiteral("LINE ONE"));
    startPolling();
    ASSERT_TRUE(waitUntil([&] { return commandFrames(bus, 1).size() >= 2; }));
    ASSERT_TRUE(waitUntil([&] {
        QFile file(printerFile);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "LINE ONE\r\n";
    }));

    // As the main window closes: closing, polling off, then state 2.
    comm->CommShutdownState = 1;
    comm->PollingEnabled = false;
    comm->CommShutdownState = 2;
    ASSERT_TRUE(waitUntil(
        [&] { return !CommSysThreadAccess::pollRunning(*comm, 0) && !CommSysThreadAccess::pollRunning(*comm, 1); }));
    EXPECT_TRUE(CommSysThreadAccess::clockRunning(*comm, 0));
    EXPECT_TRUE(CommSysThreadAccess::printerRunning(*comm));

    comm->StopThreads();
    EXPECT_FALSE(CommSysThreadAccess::clockRunning(*comm, 0));
    EXPECT_FALSE(CommSysThreadAccess::clockRunning(*comm, 1));
    EXPECT_FALSE(CommSysThreadAccess::printerRunning(*comm));
}

// ---- The gate of the poll and clock threads

// The check both threads of a bus make before they talk to its controllers.
class GateProbe : public CommThread
{
public:
    using CommThread::BusGate;
    using CommThread::busGate;
    using CommThread::CommThread;
};

class PollGateTest : public CommSysFixture
{
protected:
    ~PollGateTest() override
    {
        if (comm) {
            comm->PollingEnabled = false;
            comm->PollingStarted = false;
        }
    }
};

TEST_F(PollGateTest, ABusIsTalkedToOnlyWhenEverythingLetsIt)
{
    using Gate = GateProbe::BusGate;
    struct Case
    {
        const char *what;
        bool enabled;
        int buses;
        quint8 secondBus;
        bool started;
        int bus;
        Gate expected;
    };
    const Case cases[] = {
        { "polling off", false, 2, 2, true, 0, Gate::Disabled },
        { "a bus the station does not have", true, 1, 2, true, 1, Gate::NoBus },
        { "bus 1 configured, port not open", true, 2, 1, true, 1, Gate::SecondBusClosed },
        { "bus 0 does not wait for bus 1", true, 2, 1, true, 0, Gate::Open },
        { "enabled, start-up not done", true, 2, 2, false, 1, Gate::NotStarted },
        { "bus 1 open", true, 2, 2, true, 1, Gate::Open },
    };
    makeCommSys();
    GateProbe gate(*comm, CommTimer::system());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        comm->PollingEnabled = c.enabled;
        comm->SetBusCount(c.buses);
        Globals().SecondBusState = c.secondBus;
        comm->PollingStarted = c.started;
        EXPECT_EQ(gate.busGate(c.bus), c.expected);
    }
}

// ---- Poll reply decoding

class PollReplyTest : public CommSysFixture
{
protected:
    void SetUp() override
    {
        addController("0", "03", "CTRL-3");
        makeCommSys();
        comm->LoadControllers();
    }

    // The rows of the day file that came from poll records.
    QList<Row> swipes() const
    {
        QList<Row> all = rows(QStringLiteral("TR"));
        all.removeIf([](const Row &r) { return r["TRANS_CODE"] == "x18" || r["TRANS_CODE"] == "Sc"; });
        return all;
    }
    qsizetype errorEvents() const
    {
        const QList<Row> all = rows(QStringLiteral("TR"));
        return std::count_if(all.begin(), all.end(), [](const Row &r) { return r["TRANS_CODE"] == "x18"; });
    }

    QString textLog() const
    {
        QFile file(m_station.path(QStringLiteral("Portalisv5.Log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

QByteArray record(const QByteArray &stamp, const char *card = "0000012345", const char *code = "4361")
{
    return stamp + card + "0001" + "02" + code;
}

TEST_F(PollReplyTest, RepliesAsATable)
{
    const QByteArray head = QByteArray("\x02\x88") + char(0x83) + "A0";
    // Every record its own time: the day file keeps one row per transaction.
    const QByteArray good = record("20240305080000");
    const QByteArray good2 = record("20240305080100");
    QByteArray nine;
    for (int i = 0; i < 9; ++i)
        nine += record(QByteArray("2024030508100" + QByteArray::number(i)).constData());

    struct Case
    {
        const char *name;
        QByteArray reply;
        bool accepted;
        int stored;
        int pointer;
        int times = 1; // the same reply sent so many times in a row; the last one counts
    };
    const Case cases[] = {
        { "none", head + "0" + "000123", true, 0, 123 },
        { "one", head + "1" + good + "000124", true, 1, 124 },
        { "nine", head + "9" + nine + "000133", true, 9, 133 },
        { "another unit", QByteArray("\x02\x88") + char(0x84) + "A0" + "0" + "000123", false, 0, 999999 },
        { "another command", QByteArray("\x02\x88") + char(0x83) + "A1" + "0" + "000123", false, 0, 999999 },
        { "fewer records than announced", head + "2" + good + "000124", false, 0, 999999 },
        { "no room for the pointer", head + "1" + good + "0001", false, 0, 999999 },
        { "count not a digit", head + "x" + good + "000124", false, 0, 999999 },
        { "pointer not digits", head + "1" + good2 + "00A124", true, 1, 999999 },
        { "a record with a bad date, once", head + "2" + good + record("2024O305080000") + "000124", false, 0, 999999 },
        { "a record with a bad date, sent again and again",
            head + "2" + record("20240305080200") + record("2024O305080000") + "000124", true, 1, 124,
            TPollThread::UnreadableRepeats },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        comm->EditController(0, 3, [](TController &s) { s.TransPointer = 999999; });
        const qsizetype before = swipes().size();
        for (int i = 1; i < c.times; ++i)
            EXPECT_FALSE(TPollThread::DecodePollReply(*comm, 0, 3, c.reply));
        EXPECT_EQ(TPollThread::DecodePollReply(*comm, 0, 3, c.reply), c.accepted);
        EXPECT_EQ(swipes().size() - before, c.stored);
        EXPECT_EQ(comm->Controller(0, 3).TransPointer, c.pointer);
    }
}

TEST_F(PollReplyTest, AnUnreadableRecordAtAnyPlaceHoldsBackNoOtherRecord)
{
    const QByteArray head = QByteArray("\x02\x88") + char(0x83) + "A0";
    const QByteArray unreadable[] = { "20240305O80000",
        QByteArray("2024\0"
                   "305080000",
            14),
        "2024 305080000", "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2" };
    int pointer = 200;
    for (const int count : { 1, 3, 9 }) {
        for (int bad = 0; bad < count; ++bad) {
            for (const QByteArray &stamp : unreadable) {
                SCOPED_TRACE(QStringLiteral("%1 records, unreadable at %2, stamp %3")
                                 .arg(count)
                                 .arg(bad)
                                 .arg(QString::fromLatin1(stamp.toHex()))
                                 .toStdString());
                // Every record of the table a second of its own, so that
                // each stored row is told apart from the others.
                QByteArray records;
                QStringList expected;
                for (int k = 0; k < count; ++k) {
                    const QTime time = QTime(8, 0).addSecs(pointer * 10 + k);
                    if (k == bad) {
                        records += record(stamp);
                    } else {
                        records += record("20240305" + time.toString(QStringLiteral("HHmmss")).toLatin1());
                        expected << time.toString(QStringLiteral("HH:mm:ss"));
                    }
                }
                const QByteArray reply
                    = head + char('0' + count) + records + QByteArray::number(pointer + count).rightJustified(6, '0');
                comm->EditController(0, 3, [&](TController &s) { s.TransPointer = pointer; });
                // Each error event at a second of its own, as the day file keeps one of each.
                m_clock.advanceMs(1000);
                const QList<Row> before = swipes();
                const qsizetype errorsBefore = errorEvents();

                // Noise is asked again: refused, nothing stored, the pointer stays.
                for (int i = 1; i < TPollThread::UnreadableRepeats; ++i) {
                    EXPECT_FALSE(TPollThread::DecodePollReply(*comm, 0, 3, reply));
                    EXPECT_EQ(swipes().size(), before.size());
                    EXPECT_EQ(comm->Controller(0, 3).TransPointer, pointer);
                }
                // The same record again and again is what the controller holds.
                ASSERT_TRUE(TPollThread::DecodePollReply(*comm, 0, 3, reply));
                QStringList stored;
                for (const Row &r : swipes().mid(before.size()))
                    stored << r["TIME"];
                EXPECT_EQ(stored, expected);
                EXPECT_EQ(errorEvents() - errorsBefore, 1);
                EXPECT_EQ(comm->Controller(0, 3).TransPointer, pointer + count);
                pointer += count;
            }
        }
    }
    EXPECT_TRUE(textLog().contains("record not readable, not stored [20240305O80000"));
    EXPECT_TRUE(textLog().contains("record not readable, not stored [2024<00>305080000"));
    const QList<Row> all = rows(QStringLiteral("TR"));
    const auto error = std::find_if(all.begin(), all.end(), [](const Row &r) { return r["TRANS_CODE"] == "x18"; });
    ASSERT_NE(error, all.end());
    EXPECT_TRUE((*error)["CARDNO"].endsWith("B0 U03"));
}

TEST_F(PollReplyTest, AnUnreadableRecordThatIsNotSentAgainWasNoise)
{
    const QByteArray head = QByteArray("\x02\x88") + char(0x83) + "A0";
    const QByteArray clean = head + "2" + record("20240305080000") + record("20240305080001") + "000002";
    const QByteArray noisy = head + "2" + record("20240305080000") + record("2024030508O001") + "000002";
    comm->EditController(0, 3, [](TController &s) { s.TransPointer = 0; });
    // Refusals of a reply that changes in between are not counted together.
    for (int i = 0; i < TPollThread::UnreadableRepeats; ++i) {
        EXPECT_FALSE(TPollThread::DecodePollReply(*comm, 0, 3, noisy));
        EXPECT_TRUE(TPollThread::DecodePollReply(*comm, 0, 3, QByteArray(head + "0" + "000000")));
    }
    EXPECT_TRUE(swipes().isEmpty());
    ASSERT_TRUE(TPollThread::DecodePollReply(*comm, 0, 3, clean));
    EXPECT_EQ(swipes().size(), 2);
    EXPECT_EQ(errorEvents(), 0);
    EXPECT_EQ(comm->Controller(0, 3).TransPointer, 2);
}

TEST_F(PollReplyTest, ARecordBecomesOneTransaction)
{
    const QByteArray reply
        = QByteArray("\x02\x88") + char(0x83) + "A0" + "1" + record("20240305081502", "    123456", "2041") + "000007";
    ASSERT_TRUE(TPollThread::DecodePollReply(*comm, 0, 3, reply));
    QList<Row> all = rows(QStringLiteral("TR"));
    all.removeIf([](const Row &r) { return r["TRANS_CODE"] == "Sc"; });
    ASSERT_EQ(all.size(), 1);
    // A blank and a letter: the code is "A" padded with "9".
    EXPECT_EQ(all[0]["TRANS_CODE"], "9A");
    EXPECT_EQ(all[0]["DATE"], "2024/03/05");
    EXPECT_EQ(all[0]["TIME"], "08:15:02");
    EXPECT_EQ(all[0]["CARDNO"], "0000123456");
    EXPECT_EQ(all[0]["READERNO"], "02");
    EXPECT_EQ(all[0]["CONTNAME"], "CTRL-3");
}

} // namespace
