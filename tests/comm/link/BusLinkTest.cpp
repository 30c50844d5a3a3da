// Controller transactions through simulated controllers on a pseudo-terminal:
// how replies are collected (whole, late, in pieces, damaged), tries, raw
// frames, the periodic reopening of the port, and where each command goes.

#include "WireHarness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int Unit = 3;

QByteArray downloadReply(const QByteArray &command, char status)
{
    return QByteArray("\x02\x88", 2) + char(0x80 | Unit) + command + status;
}

class BusLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wire.bus.addController(Unit);
        ASSERT_NO_THROW(wire.open());
        ASSERT_TRUE(wire.link.port().IsOpen());
    }

    CommResult send(
        const QByteArray &command, const QByteArray &data = QByteArray(), bool retry = false, bool raw = false)
    {
        return wire.link.SendCommand(
            Unit, false, raw, retry, reply, data, BusLink::ReplySeed, BusLink::SendSeed, command);
    }

    sim::Controller &unit() { return *wire.bus.controller(Unit); }

    SteppedWire wire;
    QByteArray reply;
};

TEST_F(BusLinkTest, ReplyReading)
{
    struct Case
    {
        const char *name;
        QByteArray command;
        sim::Reply how;
        CommResult result;
        qint64 elapsedMs; // of the link's clock, the pause after a failed try included; -1: not checked
    };
    auto with = [](auto change) {
        sim::Reply how;
        change(how);
        return how;
    };
    const Case cases[] = {
        { "good reply", "CA", sim::Reply(), CommSuccess, -1 },
        { "failure status is still a reply", "CA", with([](sim::Reply &r) { r.status = '0'; }), CommSuccess, -1 },
        { "silence", "CA", with([](sim::Reply &r) { r.silent = true; }), CommTimeout, 5000 + 400 },
        { "bad checksum", "CA", with([](sim::Reply &r) { r.badChecksum = true; }), CommChecksumError, -1 },
        { "garbage before STX", "CA", with([](sim::Reply &r) { r.garbage = QByteArray("xy\xff\x81z", 5); }),
            CommSuccess, -1 },
        { "second STX restarts", "CA", with([](sim::Reply &r) {
             r.falseStart = QByteArray("\x88\x85"
                                       "C",
                 3);
         }),
            CommSuccess, -1 },
        { "NUL bytes", "CA", with([](sim::Reply &r) { r.nulBytes = true; }), CommSuccess, -1 },
        { "in pieces", "CA", with([](sim::Reply &r) {
             r.pieces = 4;
             r.gapMs = 1000;
         }),
            CommSuccess, -1 },
        { "pause of 4.9 s", "CA", with([](sim::Reply &r) {
             r.pieces = 2;
             r.gapMs = 4900;
         }),
            CommSuccess, -1 },
        { "pause of 5.1 s", "CA", with([](sim::Reply &r) {
             r.pieces = 2;
             r.gapMs = 5100;
         }),
            CommTimeout, -1 },
        { "late start of 4.9 s", "CA", with([](sim::Reply &r) { r.delayMs = 4900; }), CommSuccess, -1 },
        { "clear memory: pause of 100 s", "80", with([](sim::Reply &r) {
             r.pieces = 3;
             r.gapMs = 100000;
         }),
            CommSuccess, -1 },
        { "clear memory: pause of 126 s", "80", with([](sim::Reply &r) {
             r.pieces = 2;
             r.gapMs = 126000;
         }),
            CommTimeout, -1 },
        { "clear memory: silence", "80", with([](sim::Reply &r) { r.silent = true; }), CommTimeout, 125000 + 400 },
        // Bytes that go on coming without ETX: cut once longer than the
        // longest reply there is (a poll reply with nine records), after a
        // second or so, rather than read for the 4 s of the stream.
        { "a reply that never ends", "CA", with([](sim::Reply &r) {
             r.runOnBytes = 4000;
             r.pieces = 40;
             r.gapMs = 100;
         }),
            CommChecksumError, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unit().queueReply(c.command, c.how);
        const qint64 start = wire.timer.elapsedMs();
        EXPECT_EQ(send(c.command), c.result);
        if (c.elapsedMs >= 0) {
            EXPECT_EQ(wire.timer.elapsedMs() - start, c.elapsedMs);
        }
        if (c.result == CommSuccess) {
            EXPECT_EQ(reply.toHex(' '), downloadReply(c.command, c.how.status).toHex(' '));
        } else {
            EXPECT_TRUE(reply.isEmpty());
        }

        // The controller side saw one well-made frame for its unit.
        const QList<sim::Frame> frames = wire.bus.frames();
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0].kind, sim::Frame::Command);
        EXPECT_TRUE(frames[0].checksumOk);
        EXPECT_TRUE(frames[0].trailerOk);
        EXPECT_EQ(frames[0].unit, Unit);
        EXPECT_EQ(frames[0].command, c.command);
        wire.bus.clearFrames();
        // Whatever of a late reply is still due goes before the next case.
        while (wire.bus.hasPending())
            wire.pump(wire.timer.elapsedMs() + 1000000);
    }
}

TEST_F(BusLinkTest, PollReplyCarriesTheEventLog)
{
    const QDateTime at(QDate(2024, 2, 29), QTime(23, 59, 58));
    unit().addEvent({ at, "12345678", "0001", "02", "Ca" });
    unit().addEvent({ at.addSecs(1), "9876543210", "0000", "01", "Dk" });

    ASSERT_EQ(send("A0", "999999"), CommSuccess);
    EXPECT_EQ(reply,
        QByteArray("\x02\x88\x83"
                   "A02",
            6)
            + "20240229235958"
              "0012345678"
              "0001"
              "02"
              "4361"
            + "20240229235959"
              "9876543210"
              "0000"
              "01"
              "446B"
            + "000002");

    // The pointer acknowledges what the station has taken.
    ASSERT_EQ(send("A0", "000002"), CommSuccess);
    EXPECT_EQ(reply,
        QByteArray("\x02\x88\x83"
                   "A00"
                   "000002",
            12));
    EXPECT_EQ(unit().nextRecord(), 2);
}

TEST_F(BusLinkTest, RetriesWaitBetweenTriesAndKeepTheLastResult)
{
    unit().setReply("CB", [] {
        sim::Reply silent;
        silent.silent = true;
        return silent;
    }());
    EXPECT_EQ(send("CB", "data", true), CommTimeout);
    EXPECT_EQ(wire.timer.elapsedMs(), 3 * 5000 + 3 * 400);
    EXPECT_EQ(wire.bus.frameCount(), 3);

    // A bad checksum is tried again; the second try's good reply ends it.
    sim::Reply damaged;
    damaged.badChecksum = true;
    unit().queueReply("CC", damaged);
    const qint64 start = wire.timer.elapsedMs();
    EXPECT_EQ(send("CC", QByteArray(), true), CommSuccess);
    EXPECT_EQ(wire.bus.frameCount(), 5);
    EXPECT_GE(wire.timer.elapsedMs() - start, 400);

    // Without retry one bad reply is the answer.
    unit().queueReply("CC", damaged);
    EXPECT_EQ(send("CC"), CommChecksumError);
    EXPECT_EQ(wire.bus.frameCount(), 6);
}

TEST_F(BusLinkTest, RawFramesAreSentAndNeverAnswered)
{
    const QByteArray payload = BusLink::ClockFrame(false, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // To a unit that exists and to one that does not: accepted either way.
    for (const int target : { Unit, 9 }) {
        const qint64 start = wire.timer.elapsedMs();
        EXPECT_EQ(wire.link.SendCommand(
                      target, false, true, true, reply, payload, BusLink::ReplySeed, BusLink::SendSeed, QByteArray()),
            CommSuccess);
        EXPECT_EQ(wire.timer.elapsedMs() - start, 25);
        EXPECT_TRUE(reply.isEmpty());
    }
    wire.pump(wire.timer.elapsedMs());
    const QList<sim::Frame> frames = wire.bus.frames();
    ASSERT_EQ(frames.size(), 2);
    for (const sim::Frame &frame : frames) {
        EXPECT_EQ(frame.kind, sim::Frame::Clock);
        EXPECT_TRUE(frame.checksumOk);
        EXPECT_EQ(frame.clockText, "0020240305140709");
    }
    EXPECT_EQ(wire.bus.sentCount(), 0u);
}

TEST_F(BusLinkTest, ModemLinesOfAnyKindLeaveTheTransactionAlone)
{
    // At a modem site the lines, and NoDTR with them, stay as they were.
    struct Case
    {
        bool lineMode;
        bool modemSite;
        bool noDtr;
    } cases[] = { { false, false, false }, { true, false, true }, { false, true, true }, { false, false, false },
        { true, true, false } };
    for (const Case &c : cases) {
        wire.link.setSerialLineMode(c.lineMode);
        wire.link.setUnitLookup([&](int) { return UnitRoute { false, true, c.modemSite, false }; });
        EXPECT_EQ(send("CD"), CommSuccess) << c.lineMode << c.modemSite;
        EXPECT_EQ(wire.link.port().NoDTR(), c.noDtr) << c.lineMode << c.modemSite;
    }
    // The long-card address byte reached the controller.
    EXPECT_EQ(wire.bus.frames().back().address, 0x89);

    // The mode is an installation setting.
    EXPECT_FALSE(BusLink(1).SerialLineMode());
    wire.station.station().settings().writeBool(QStringLiteral("Ports"), QStringLiteral("SerialLineMode"), true);
    EXPECT_TRUE(BusLink(1).SerialLineMode());
}

TEST_F(BusLinkTest, PortIsReopenedEvery401stTransaction)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("bus0"));
    ASSERT_TRUE(QFile::link(wire.bus.deviceName(), link));
    wire.station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), link);
    ASSERT_NO_THROW(wire.open());
    EXPECT_EQ(wire.link.ReopenCountdown(), 400);
    EXPECT_EQ(BusLink(1).ReopenCountdown(), 0);

    // Count 0: this transaction opens the port afresh and starts over at 400.
    wire.link.setReopenCountdown(0);
    EXPECT_EQ(send("CD"), CommSuccess);
    EXPECT_EQ(wire.link.ReopenCountdown(), 400);

    // With the device gone, the port carries on until the next reopening...
    wire.link.setReopenCountdown(1);
    ASSERT_TRUE(QFile::remove(link));
    EXPECT_EQ(send("CD"), CommSuccess);
    EXPECT_EQ(wire.link.ReopenCountdown(), 0);
    // ...which fails and leaves it closed.
    EXPECT_EQ(send("CD"), CommPortClosed);
    EXPECT_FALSE(wire.link.port().IsOpen());
    EXPECT_EQ(send("CD"), CommPortClosed);
    EXPECT_EQ(wire.bus.frameCount(), 2);
}

TEST_F(BusLinkTest, RoutesOfCommands)
{
    // A TCP unit without a socket route: 7, nothing on the bus.
    wire.link.setUnitLookup([](int unit) { return UnitRoute { false, false, false, unit == 7 }; });
    EXPECT_EQ(wire.link.SendCommand(7, true, false, true, reply, "x", 0x55, 0xAA, "CA"), CommSocketUnavailable);

    // Installed routes get the whole request.
    CommandRequest seen;
    auto route = [&](CommResult result) {
        return [&seen, result](const CommandRequest &request, QByteArray &out) {
            seen = request;
            out = "routed";
            return result;
        };
    };
    wire.link.setTcpRoute(route(CommConnectionLost));
    EXPECT_EQ(wire.link.SendCommand(7, false, true, true, reply, "x", 0x55, 0xAA, "CA"), CommConnectionLost);
    EXPECT_EQ(seen.unit, 7);
    EXPECT_TRUE(seen.raw);
    EXPECT_EQ(reply, "routed");

    // Queued without a poll thread's route: run on the bus right away.
    EXPECT_EQ(wire.link.SendCommand(Unit, true, false, false, reply, "d", 0x55, 0xAA, "CE"), CommSuccess);
    EXPECT_EQ(wire.bus.frameCount(), 1);
    wire.link.setQueuedRoute(route(CommTimeout));
    EXPECT_EQ(wire.link.SendCommand(Unit, true, false, true, reply, "d", 0x55, 0xAA, "CE"), CommTimeout);
    EXPECT_EQ(seen.unit, Unit);
    EXPECT_TRUE(seen.retry);
    EXPECT_EQ(seen.data, "d");
    EXPECT_EQ(seen.command, "CE");
    EXPECT_EQ(wire.bus.frameCount(), 1);
}

TEST_F(BusLinkTest, OpenBusPortOutsideCom1To8OnlyCloses)
{
    for (const int port : { 0, 9 }) {
        ASSERT_NO_THROW(wire.open());
        EXPECT_NO_THROW(wire.link.OpenBusPort(true, port, 9600));
        EXPECT_FALSE(wire.link.port().IsOpen()) << port;
    }
    wire.open();
    wire.link.OpenBusPort(false, 1, 9600);
    EXPECT_FALSE(wire.link.port().IsOpen());
    EXPECT_EQ(send("CA"), CommPortClosed);

    // The baud number picks the port's ordinal; unknown numbers give 2400.
    wire.link.OpenBusPort(true, 1, 57600);
    EXPECT_EQ(wire.link.port().BaudRate(), br2400);
    wire.station.station().settings().writeString(
        QStringLiteral("Ports"), QStringLiteral("COM2"), QDir::temp().filePath(QStringLiteral("no-such-device")));
    try {
        wire.link.OpenBusPort(true, 2, 9600);
        ADD_FAILURE() << "opened a missing device";
    } catch (const ECommsError &error) {
        EXPECT_STREQ(error.what(), "Error Opening Comm Port(COM2)!");
    }
}

// Real time end to end: the simulator answers from its own thread, the link
// waits on the port, a reply in pieces is put together.
TEST(BusLinkRealTime, PollsAndPiecesOnTheRealClock)
{
    TempStation station;
    sim::Bus bus;
    sim::Controller &controller = bus.addController(0);
    station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
    bus.start();
    BusLink link(0);
    link.OpenBusPort(true, 1, 38400);

    QByteArray reply;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(link.SendCommand(0, false, false, false, reply, "000000", 0x55, 0xAA, "A0"), CommSuccess);
        EXPECT_EQ(reply,
            QByteArray("\x02\x88\x80"
                       "A00"
                       "000000",
                12));
    }
    sim::Reply pieces;
    pieces.pieces = 5;
    pieces.gapMs = 20;
    pieces.nulBytes = true;
    controller.queueReply("B1", pieces);
    ASSERT_EQ(link.SendCommand(0, false, false, false, reply, "HEADER", 0x55, 0xAA, "B1"), CommSuccess);
    EXPECT_EQ(reply,
        QByteArray("\x02\x88\x80"
                   "B11",
            6));
    bus.stop();
}

} // namespace
