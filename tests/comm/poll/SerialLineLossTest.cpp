// A serial line that goes away and comes back, as a USB adapter pulled out
// and plugged in again: simulated controllers on a pseudo-terminal, reached
// through a link as a station names an adapter, under the poll threads on
// real time. The controller of the lost line goes offline once ("Se", the
// alarm of a silent controller), nothing is written to the dead port, the
// bus's port is opened again by itself once the line is back, the first
// reply brings the controller back once ("Sf") and every swipe it kept
// meanwhile is stored once; the other bus goes on all the while. Every check
// waits on a condition with a generous bound.

#include "CommSysFixture.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "comm/poll/CommThreads.h"
#include "store/Globals.h"
#include "store/Station.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>

namespace {

// One second further at every reading, so that two events of one kind are
// two rows of the day file (a row delivered twice is stored once) and a
// second "Se" or "Sf" could not hide behind the first. Threads read it too.
class TickingClock : public Clock
{
public:
    QDateTime now() const override
    {
        return QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)).addSecs(m_seconds.fetch_add(1));
    }

private:
    mutable std::atomic<int> m_seconds { 0 };
};

// What Qt says while it is installed of a device used while it is not open
// ("QIODevice::write (QSerialPort): device not open").
class WarningWatch
{
public:
    WarningWatch() { s_previous = qInstallMessageHandler(&WarningWatch::handle); }
    ~WarningWatch() { qInstallMessageHandler(s_previous); }

    static QStringList seen()
    {
        const QMutexLocker lock(&s_lock);
        return s_seen;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.contains(QLatin1String("not open"))) {
            const QMutexLocker lock(&s_lock);
            s_seen << text;
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_lock;
    static inline QStringList s_seen;
};

sim::Event swipe(const QByteArray &card, int minute)
{
    return { QDateTime(QDate(2024, 3, 5), QTime(8, minute, 0)), card, "0000", "01", "Ca" };
}

// The unit of each bus's controller.
constexpr int kUnit[2] = { 1, 2 };
// The reopen period, shortened (the station's is 30 s).
constexpr int kReopenMs = 500;

// Parameter: the bus whose line goes away.
class SerialLineLossTest : public CommSysFixture, public ::testing::WithParamInterface<int>
{
protected:
    SerialLineLossTest()
    {
        for (int bus = 0; bus < 2; ++bus) {
            auto pty = std::make_unique<sim::PtyTransport>();
            pty->setLink(m_station.path(QStringLiteral("line%1").arg(bus)));
            line[bus] = pty.get();
            sims[bus] = std::make_unique<sim::Bus>(std::move(pty));
            m_station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(bus + 1),
                m_station.path(QStringLiteral("line%1").arg(bus)));
        }
    }
    ~SerialLineLossTest() override
    {
        // The threads use the lines and the clock; they end first.
        comm.reset();
        for (auto &bus : sims)
            bus->stop();
    }

    void start()
    {
        for (int bus = 0; bus < 2; ++bus)
            addController(
                QString::number(bus), QString::asprintf("%02d", kUnit[bus]), QStringLiteral("BUS%1").arg(bus));
        comm = std::make_unique<TCommSys>(m_station.station(), TCommSys::DefaultLockStep, CommTimer::system());
        comm->LoadControllers();
        comm->LoadDoorNames();
        comm->SetBusCount(2);
        for (int bus = 0; bus < 2; ++bus) {
            comm->busLink(bus).setReopenInterval(kReopenMs);
            comm->OpenBusPort(true, bus, bus + 1, 9600);
            sims[bus]->start();
        }
        m_station.station().globals().SecondBusState = 2;
        comm->PollingEnabled = true;
        comm->PollingStarted = true;
    }

    // The rows of the day file with this code from this bus's controller.
    int stored(const QString &code, int bus)
    {
        int count = 0;
        for (const Row &r : rows(QStringLiteral("TR")))
            count += r["TRANS_CODE"] == code && r["UNITNO"] == QString::asprintf("%02d", kUnit[bus]) ? 1 : 0;
        return count;
    }
    QStringList cards(int bus)
    {
        QStringList found;
        for (const Row &r : rows(QStringLiteral("TR")))
            if (r["TRANS_CODE"] == "Ca" && r["UNITNO"] == QString::asprintf("%02d", kUnit[bus]))
                found << r["CARDNO"];
        found.sort();
        return found;
    }
    sim::Controller &controller(int bus) { return *sims[bus]->controller(kUnit[bus]); }

    TickingClock ticking;
    ScopedClock useTicking { ticking };
    WarningWatch warnings;
    sim::PtyTransport *line[2] = {}; // owned by sims
    std::unique_ptr<sim::Bus> sims[2];
};

TEST_P(SerialLineLossTest, TheLineComesBackByItselfAndNothingIsLostOrStoredTwice)
{
    const int lost = GetParam();
    const int other = 1 - lost;
    for (int bus = 0; bus < 2; ++bus) {
        sim::Controller &unit = sims[bus]->addController(kUnit[bus]);
        unit.addEvent(swipe(QByteArray::number(bus * 100 + 1), 1));
        unit.addEvent(swipe(QByteArray::number(bus * 100 + 2), 2));
    }
    start();
    ASSERT_TRUE(waitUntil([&] { return controller(0).nextRecord() == 2 && controller(1).nextRecord() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return cards(0).size() == 2 && cards(1).size() == 2; }));
    EXPECT_FALSE(comm->AlarmPending());

    // The line goes away; its controller keeps the swipes of the meantime,
    // and the other bus's controller has one more.
    sims[lost]->stop();
    line[lost]->unplug();
    for (int minute = 3; minute <= 5; ++minute)
        controller(lost).addEvent(swipe(QByteArray::number(lost * 100 + minute), minute));
    controller(other).addEvent(swipe(QByteArray::number(other * 100 + 3), 3));

    // Counted as failed polls: offline after the usual count, with the
    // alarm of a controller that has gone silent; no command may wait on it.
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("Se"), lost) == 1; }));
    EXPECT_GE(comm->Controller(lost, kUnit[lost]).FailCount, CommThread::OfflineFailCount);
    EXPECT_TRUE(comm->AlarmPending());
    EXPECT_FALSE(comm->busLink(lost).port().IsOpen());
    EXPECT_FALSE(comm->IsUnitReady(lost, kUnit[lost]));
    // The other bus goes on.
    ASSERT_TRUE(waitUntil([&] { return cards(other).size() == 3; }));
    EXPECT_TRUE(comm->IsUnitReady(other, kUnit[other]));

    // Twenty more polls of the other bus (at least 4 s, several reopening
    // periods) with no line: nothing changes.
    const int otherFrames = sims[other]->frameCount();
    ASSERT_TRUE(waitUntil([&] { return sims[other]->frameCount() >= otherFrames + 20; }));
    EXPECT_EQ(stored(QStringLiteral("Se"), lost), 1);
    EXPECT_EQ(stored(QStringLiteral("Sf"), lost), 0);
    EXPECT_FALSE(comm->busLink(lost).port().IsOpen());

    // The line comes back (another device behind the same link): the port
    // is opened again by itself and the first reply brings the controller
    // back, with what it kept.
    const int framesBefore = sims[lost]->frameCount();
    ASSERT_TRUE(line[lost]->plugIn());
    sims[lost]->start();
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("Sf"), lost) == 1 && cards(lost).size() == 5; }));
    ASSERT_TRUE(waitUntil([&] { return controller(lost).nextRecord() == 5; }));
    EXPECT_GT(sims[lost]->frameCount(), framesBefore);
    EXPECT_TRUE(comm->busLink(lost).port().IsOpen());
    EXPECT_EQ(comm->Controller(lost, kUnit[lost]).FailCount, 0);
    EXPECT_TRUE(comm->IsUnitReady(lost, kUnit[lost]));

    QStringList expected;
    for (int n = 1; n <= 5; ++n)
        expected << QString::asprintf("%010d", lost * 100 + n);
    EXPECT_EQ(cards(lost), expected);
    EXPECT_EQ(stored(QStringLiteral("Se"), lost), 1);
    EXPECT_EQ(stored(QStringLiteral("Sf"), lost), 1);
    EXPECT_EQ(stored(QStringLiteral("Se"), other), 0);
    EXPECT_EQ(stored(QStringLiteral("Sf"), other), 0);
    for (const sim::Frame &f : sims[lost]->frames())
        EXPECT_TRUE(f.checksumOk);

    // Nothing was ever written to the port while it was gone.
    comm.reset();
    for (const QString &warning : WarningWatch::seen())
        ADD_FAILURE() << qPrintable(warning);
}

// The simulator ended and started again on the same link, as an operator
// does to have more swipes: the station may not notice the line drop and
// polls the new run with the old run's pointer. Every swipe of each new run
// is stored, whether the restart took 0.4 s or 1.3 s.
TEST_F(SerialLineLossTest, EverySwipeOfARestartedSimulatorIsStored)
{
    sims[1]->addController(kUnit[1]);
    sim::Controller *unit = &sims[0]->addController(kUnit[0]);
    unit->addEvent(swipe("1", 1));
    unit->addEvent(swipe("2", 2));
    start();
    ASSERT_TRUE(waitUntil([&] { return unit->nextRecord() == 2; }));

    QStringList expected { "0000000001", "0000000002" };
    int minute = 10;
    for (const int gapMs : { 400, 1300 }) {
        SCOPED_TRACE(gapMs);
        sims[0].reset();
        QElapsedTimer gap;
        gap.start();
        waitUntil([&] { return gap.elapsed() >= gapMs; });
        auto pty = std::make_unique<sim::PtyTransport>();
        pty->setLink(m_station.path(QStringLiteral("line0")));
        line[0] = pty.get();
        sims[0] = std::make_unique<sim::Bus>(std::move(pty));
        unit = &sims[0]->addController(kUnit[0]);
        for (int n = 0; n < 3; ++n, ++minute) {
            unit->addEvent(swipe(QByteArray::number(minute), minute));
            expected << QString::asprintf("%010d", minute);
        }
        sims[0]->start();
        // The station's last poll acknowledges all three.
        ASSERT_TRUE(waitUntil([&] { return unit->nextRecord() == 3; }));
        EXPECT_EQ(cards(0).join(u' '), expected.join(u' '));
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, SerialLineLossTest, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int> &info) { return QStringLiteral("Bus%1").arg(info.param).toStdString(); });

// A second bus whose device was missing when the station opened it comes
// into use once the device is there.
TEST_F(SerialLineLossTest, ASecondBusThatFailedToOpenIsTakenIntoUseWhenItsLineComesUp)
{
    sims[1]->addController(kUnit[1]).addEvent(swipe("201", 1));
    sims[0]->addController(kUnit[0]);
    line[1]->unplug();
    for (int bus = 0; bus < 2; ++bus)
        addController(QString::number(bus), QString::asprintf("%02d", kUnit[bus]), QStringLiteral("BUS%1").arg(bus));
    comm = std::make_unique<TCommSys>(m_station.station(), TCommSys::DefaultLockStep, CommTimer::system());
    comm->LoadControllers();
    comm->SetBusCount(2);
    comm->busLink(1).setReopenInterval(kReopenMs);
    comm->OpenBusPort(true, 0, 1, 9600);
    EXPECT_THROW(comm->OpenBusPort(true, 1, 2, 9600), ECommsError);
    m_station.station().globals().SecondBusState = 1; // as the start-up leaves a bus it could not open
    sims[0]->start();
    comm->PollingEnabled = true;
    comm->PollingStarted = true;
    EXPECT_FALSE(comm->IsUnitReady(1, kUnit[1]));

    ASSERT_TRUE(line[1]->plugIn());
    sims[1]->start();
    ASSERT_TRUE(waitUntil([&] { return cards(1).size() == 1; }));
    EXPECT_EQ(m_station.station().globals().SecondBusState.load(), 2);
    EXPECT_TRUE(comm->IsUnitReady(1, kUnit[1]));
}

} // namespace
