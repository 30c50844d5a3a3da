// Controllers reached over TCP: the frames on the wire, how replies are
// collected through a unit socket (whole, late, in pieces, damaged, cut off),
// scrambling, the sharing of one connection by the units of an address, the
// reopening of sockets that are down, the bus link's TCP route, and two
// threads on one socket.

#include "TcpHarness.h"
#include "comm/link/BusLink.h"
#include "comm/link/FrameScrambler.h"
#include "comm/link/HostAddress.h"
#include "platform/IniFile.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The unit most of these tests talk to; its unit byte on the wire is 0x80 | 3 = 0x83.
constexpr int Unit = 3;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The reply as ReadReply hands it over: from STX up to the status, without checksum and ETX. Unit
// 3 answering "CA" gives 02 88 83 43 41 31. The address byte is fixed at 0x88, so this does not
// fit replies to commands sent with long card numbers, which carry 0x89.
QByteArray downloadReply(int unit, const QByteArray &command, char status = '1')
{
    return QByteArray("\x02\x88", 2) + char(0x80 | unit) + command + status;
}

// Real time for the two-thread test, which compares it with the times the bus puts on frames. The
// tests with a stepped timer measure on that timer instead.
qint64 realMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TEST(TcpFrames, FramesOnTheWire)
{
    // The serial frame without its trailing "3".
    EXPECT_EQ(TUnitSocket::Frame(0x89, 5, "A0", "000123", 0xAA).toHex(' '),
        hex("02 89 82 85 41 30 30 30 30 31 32 33 D7 03").toHex(' '));
    // The checksum starts from the seed and takes in every byte from STX on: AA ^ 02 ^ 88 ^ 82 ^
    // 83 ^ 38 ^ 30 = 29, and bit 7 set makes it A9.
    EXPECT_EQ(TUnitSocket::Frame(0x88, 3, "80", "", 0xAA).toHex(' '), hex("02 88 82 83 38 30 A9 03").toHex(' '));
    // The clock goes out as a raw frame with the station's seed 0xAA.
    const QByteArray clock = BusLink::ClockFrame(false, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(TUnitSocket::RawFrame(clock, TUnitSocket::ClockSeed).toHex(' '),
        hex("02 88 80 8F 30 30 32 30 32 34 30 33 30 35 31 34 30 37 30 39 A6 03").toHex(' '));

    // How long the line may stay quiet before a reply is given up. A poll has the shortest limit,
    // a listed group of commands gets 6000 ms, and other commands, even an empty one, fall back to
    // 3000 ms.
    struct Idle
    {
        const char *command;
        int ms;
    } idles[] = { { "A0", 2500 }, { "80", 6000 }, { "CA", 6000 }, { "CB", 6000 }, { "B0", 6000 }, { "CR", 6000 },
        { "CQ", 6000 }, { "CF", 6000 }, { "10", 3000 }, { "C0", 3000 }, { "", 3000 } };
    for (const Idle &c : idles)
        EXPECT_EQ(TUnitSocket::IdleLimitMs(c.command), c.ms) << c.command;

    // Blanks around the number are ignored. Zero, a negative number, an empty text or trailing
    // letters give the default port 7257 instead of an error.
    struct Port
    {
        const char *portNo;
        int port;
    } ports[]
        = { { "4001", 4001 }, { " 10001 ", 10001 }, { "0", 7257 }, { "-5", 7257 }, { "", 7257 }, { "12a", 7257 } };
    for (const Port &c : ports)
        EXPECT_EQ(TUnitSocket::SitePort(QString::fromLatin1(c.portNo)), c.port) << c.portNo;
}

TEST(TcpFrames, ScramblingSettings)
{
    // Without the Encode key scrambling is on; with it, the word true in any of the tested letter
    // cases keeps it on, while 1 turns it off. Section and key names match regardless of case, and
    // masks are read as hexadecimal, so "7" is 0x07 and "c3" is 0xC3.
    struct Case
    {
        const char *ini;
        bool on;
        quint8 mask1;
        quint8 mask2;
    } cases[] = {
        { "", true, FrameScrambler::DefaultMask1, FrameScrambler::DefaultMask2 },
        { "[wz7301]\nencode=true\nMask2=c3\n", true, FrameScrambler::DefaultMask1, 0xC3 },
        { "[WZ7301]\nEncode=FALSE\nMask1=7\n", false, 0x07, FrameScrambler::DefaultMask2 },
        { "[WZ7301]\nEncode=1\n", false, FrameScrambler::DefaultMask1, FrameScrambler::DefaultMask2 },
        // Not one or two hexadecimal digits: the default.
        { "[WZ7301]\nMask1=0x12\nMask2=G1\n", true, FrameScrambler::DefaultMask1, FrameScrambler::DefaultMask2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        IniFile ini;
        ini.setText(QString::fromLatin1(c.ini));
        const FrameScrambler scrambler = FrameScrambler::fromSettings(ini);
        EXPECT_EQ(scrambler.TcpScrambleOn(), c.on);
        EXPECT_EQ(scrambler.mask(FrameScrambler::DatagramMode), c.mask1);
        EXPECT_EQ(scrambler.mask(FrameScrambler::TcpMode), c.mask2);
        // Mode 3 is neither of the two known modes and gets mask 0, and XOR with 0 leaves a byte
        // as it is.
        EXPECT_EQ(scrambler.mask(3), 0);
    }

    // Both directions use the one mask: in undoes out, byte for byte.
    const FrameScrambler scrambler(true, 0x11, 0x5A);
    const QByteArray frame = TUnitSocket::Frame(0x88, 3, "A0", "000000", 0xAA);
    const QByteArray wire = scrambler.ScrambleOut(frame, FrameScrambler::TcpMode);
    ASSERT_EQ(wire.size(), frame.size());
    // The mask covers the framing bytes as well: STX 0x02 goes out as 0x02 ^ 0x5A = 0x58, so a
    // receiver has to unscramble before it can look for the start of a frame.
    for (qsizetype i = 0; i < frame.size(); ++i)
        EXPECT_EQ(quint8(wire[i]), quint8(frame[i]) ^ 0x5A);
    EXPECT_EQ(scrambler.ScrambleIn(wire, FrameScrambler::TcpMode), frame);
    EXPECT_EQ(scrambler.ScrambleByte(quint8(wire[0]), FrameScrambler::TcpMode), 0x02);
}

// One connected station socket with one simulated controller behind it, both talking plain. Time
// is that of the stepped timer in wire, so long idle limits pass without real waiting.
class TcpLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wire.bus.addController(Unit);
        // Set before anything is sent: the controller side has no mask here, and a scrambling
        // station would get timeouts instead of replies.
        wire.sockets.setScrambler(FrameScrambler(false, 0, 0));
        index = wire.connect();
        ASSERT_GE(index, 0);
        ASSERT_TRUE(socket().Connected());
    }

    TUnitSocket &socket() { return wire.sockets.socket(index); }
    sim::Controller &unit() { return *wire.bus.controller(Unit); }

    // Leaves its answer in the fixture's reply, replacing that of the command before. The seed for
    // checking the reply comes before the seed for the outgoing frame; other tests pass the same
    // two as 0x55 and 0xAA.
    CommResult send(const QByteArray &command, const QByteArray &data = QByteArray(), bool longCards = false)
    {
        return wire.sockets.SendCommand(
            index, Unit, longCards, reply, data, BusLink::ReplySeed, BusLink::SendSeed, command);
    }

    SteppedTcp wire;
    int index = -1;
    QByteArray reply;
};

TEST_F(TcpLinkTest, ReplyReading)
{
    // Builds a reply from the defaults and lets the lambda change single fields, so each row
    // states just how its reply differs from a good one.
    auto with = [](auto change) {
        sim::Reply how;
        change(how);
        return how;
    };
    struct Case
    {
        const char *name;
        QByteArray command;
        sim::Reply how;
        CommResult result;
        qint64 elapsedMs; // of the station's clock; -1: not checked
    };
    // The elapsed times follow from the limit being checked every 200 ms and having to be
    // exceeded: a poll with 2500 ms ends at 2600, while 6000 and 3000 are themselves multiples of
    // 200 and end one look later, at 6200 and 3200. The rows with another command's reply show
    // that the checksum is judged before the command: a good foreign frame is passed over, a
    // damaged one ends the read with an error.
    const Case cases[] = {
        { "good reply", "CA", sim::Reply(), CommSuccess, -1 },
        { "bad checksum", "CA", with([](sim::Reply &r) { r.badChecksum = true; }), CommChecksumError, -1 },
        // Silence: the idle limit of the command, looked at every 200 ms.
        { "silent poll", "A0", with([](sim::Reply &r) { r.silent = true; }), CommTimeout, 2600 },
        { "silent memory clear", "80", with([](sim::Reply &r) { r.silent = true; }), CommTimeout, 6200 },
        { "silent other command", "10", with([](sim::Reply &r) { r.silent = true; }), CommTimeout, 3200 },
        { "reply of another command first", "CA",
            with([](sim::Reply &r) { r.garbage = sim::replyFrame(QByteArray("\x88\x83", 2) + "B01"); }), CommSuccess,
            -1 },
        { "a fragment of a frame first", "CA", with([](sim::Reply &r) { r.garbage = sim::replyFrame("\x88"); }),
            CommSuccess, -1 },
        { "another command's reply with a bad checksum", "CA",
            with([](sim::Reply &r) { r.garbage = sim::replyFrame(QByteArray("\x88\x83", 2) + "B01", true); }),
            CommChecksumError, -1 },
        { "second STX restarts", "CA", with([](sim::Reply &r) { r.falseStart = "\x88\x83"; }), CommSuccess, -1 },
        { "NUL bytes", "CA", with([](sim::Reply &r) { r.nulBytes = true; }), CommSuccess, -1 },
        { "pauses within the limit", "A0", with([](sim::Reply &r) {
             // Each pause of 2400 ms is under the 2500 ms limit although the two together are well
             // over it, so the limit has to start anew with every piece that arrives.
             r.text = QByteArray("\x88\x83", 2) + "A00000007";
             r.pieces = 3;
             r.gapMs = 2400;
         }),
            CommSuccess, -1 },
        { "a pause over the limit", "A0", with([](sim::Reply &r) {
             // Here the one pause is longer than 2500 ms, so the reading is over before the second
             // piece comes.
             r.pieces = 2;
             r.gapMs = 3000;
         }),
            CommTimeout, -1 },
        { "connection dropped instead of a reply", "CA", with([](sim::Reply &r) {
             // A closed connection is reported as lost at once and must not be mistaken for a unit
             // that stays silent.
             r.silent = true;
             r.hangUp = true;
         }),
            CommConnectionLost, -1 },
        { "reply, then the connection dropped", "CA", with([](sim::Reply &r) { r.hangUp = true; }), CommSuccess, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(socket().Connected());
        // A queued reply serves one command; after it the controller answers normally again.
        unit().queueReply(c.command, c.how);
        const qint64 start = wire.timer.elapsedMs();
        EXPECT_EQ(int(send(c.command, "000000")), int(c.result)); // as numbers in a failure message
        if (c.elapsedMs >= 0) {
            EXPECT_EQ(wire.timer.elapsedMs() - start, c.elapsedMs);
        }
        if (c.result == CommSuccess) {
            // Five bytes cover STX, address, unit and command. What follows differs by command: a
            // poll reply has its record count where the others have a status.
            EXPECT_EQ(reply.left(5), downloadReply(Unit, c.command).left(5));
        } else {
            // reply still holds the text of an earlier case when the command starts, so a failure
            // has to clear it rather than leave old or partial data to the caller.
            EXPECT_TRUE(reply.isEmpty());
        }
        // Whatever is left of this case's reply goes out on a connection that
        // the next case does not use.
        wire.timer.sleep(10000);
        socket().Close();
        wire.sockets.ReconnectSockets();
    }
}

TEST_F(TcpLinkTest, ReplyThatCameBeforeTheCloseIsRead)
{
    // The controller answers and closes before the station starts to read.
    sim::Reply how;
    how.hangUp = true;
    unit().setReply("CA", how);
    // Sending and reading are separate calls here, because SendCommand would leave no room to let
    // the controller answer and close in between.
    ASSERT_TRUE(socket().SendFrame(Unit, "", "CA", BusLink::SendSeed, BusLink::AddrNormal));
    ASSERT_GT(wire.bus.service(wire.timer.elapsedMs(), wire.stationSent(), kHangBoundMs), 0);
    // The stepped timer has no hold over the kernel, so a short real wait gives both the reply and
    // the close time to reach the station's socket.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(int(socket().ReadReply(reply, BusLink::ReplySeed, "CA")), int(CommSuccess));
    EXPECT_EQ(reply, downloadReply(Unit, "CA"));
    // The bytes received before the close still count as a good reply; after that the socket is
    // down, and a second read finds the connection lost.
    EXPECT_FALSE(socket().Active());
    EXPECT_EQ(int(socket().ReadReply(reply, BusLink::ReplySeed, "CA")), int(CommConnectionLost));
}

TEST_F(TcpLinkTest, PollReplyAndAddressByte)
{
    const QDateTime at(QDate(2024, 6, 1), QTime(8, 30, 0));
    unit().addEvent({ at, "12345", "0000", "01", "Ca" });
    unit().addEvent({ at.addSecs(5), "1234567890", "0002", "02", "Cb" });

    ASSERT_EQ(send("A0", "999999", true), CommSuccess);
    // STX, four bytes of address, unit and command, one digit for the record count, two records of
    // 34 bytes and six closing digits: 80 bytes in all.
    ASSERT_EQ(reply.size(), 1 + 4 + 1 + 2 * 34 + 6);
    EXPECT_EQ(quint8(reply[1]), 0x89); // the controller echoes the address byte
    EXPECT_EQ(quint8(reply[2]), BusLink::UnitByte(Unit));
    EXPECT_EQ(reply.mid(3, 3), "A02");
    // The first record starts with the 14 digits of date and time, 20240601083000, followed by the
    // card number filled up with zeros to ten digits, 0000012345.
    EXPECT_EQ(reply.mid(6, 24), "202406010830000000012345");
    EXPECT_EQ(reply.right(6), "000002");

    const QList<sim::Frame> frames = wire.bus.frames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_TRUE(frames[0].checksumOk);
    EXPECT_EQ(frames[0].address, 0x89);
    EXPECT_EQ(frames[0].data, "999999");
    EXPECT_EQ(frames[0].bytes.back(), BusLink::ETX); // no trailing "3" on TCP

    // The clock: a raw frame, no reply read.
    ASSERT_TRUE(socket().SendClock(false, at));
    // SendClock does not wait for an answer, so time has to be moved on here for the bus to take
    // the frame before it is counted.
    wire.timer.sleep(10);
    ASSERT_EQ(wire.bus.frameCount(), 2);
    const sim::Frame clock = wire.bus.frames().at(1);
    EXPECT_EQ(clock.kind, sim::Frame::Clock);
    EXPECT_TRUE(clock.checksumOk);
    EXPECT_EQ(clock.address, 0x88);
    // Two zeros stand before the 14 digits of the time.
    EXPECT_EQ(clock.clockText, "0020240601083000");
}

TEST_F(TcpLinkTest, LateReplyDoesNotPutTheConnectionOutOfStep)
{
    // Two units at the address; unit 3's poll reply comes 3.5 s late, after
    // the station has given up on it and asked unit 5.
    sim::Controller &five = wire.bus.addController(5);
    unit().addEvent({ QDateTime(QDate(2024, 6, 1), QTime(8, 30, 0)), "12345", "0000", "01", "Ca" });
    five.addEvent({ QDateTime(QDate(2024, 6, 1), QTime(8, 31, 0)), "54321", "0000", "01", "Ca" });
    sim::Reply late;
    // Past the 2500 ms idle limit of a poll: the station gives up after 2600 ms, and the reply
    // arrives some 900 ms later, when the connection already serves the next unit.
    late.delayMs = 3500;
    unit().queueReply("A0", late);
    ASSERT_EQ(send("A0", "999999"), CommTimeout);
    QByteArray fiveReply;
    ASSERT_EQ(wire.sockets.SendCommand(index, 5, false, fiveReply, "999999", 0x55, 0xAA, "A0"), CommSuccess);
    EXPECT_EQ(quint8(fiveReply[2]), BusLink::UnitByte(5)); // unit 3's reply, read meanwhile, is passed over
    EXPECT_EQ(fiveReply.mid(6, 24), "202406010831000000054321");
    // Unit 3 still has its event, so a second poll from 999999 brings the record that the first
    // one missed.
    ASSERT_EQ(send("A0", "999999"), CommSuccess);
    EXPECT_EQ(quint8(reply[2]), BusLink::UnitByte(Unit));
    EXPECT_EQ(reply.mid(6, 24), "202406010830000000012345");

    // A late reply that has come in between two commands is not taken for
    // the answer to the next one.
    sim::Reply refused;
    refused.delayMs = 3500;
    // The status tells the two replies apart: the late one carries 2, the fresh one 1, and both
    // have the same unit and command. Without the difference a stale answer would pass the check
    // below.
    refused.status = '2';
    unit().queueReply("10", refused);
    ASSERT_EQ(send("10", "0112"), CommTimeout);
    // The command gave up after 3200 ms, and its reply is due at 3500 ms. One more second lets it
    // arrive while no command is waiting.
    wire.timer.pass(1000);
    wire.settle();
    ASSERT_EQ(send("10", "0112"), CommSuccess);
    EXPECT_EQ(reply, downloadReply(Unit, "10", '1'));
}

TEST_F(TcpLinkTest, ReplyThatNeverEndsIsCutAsABadReply)
{
    // A poll reply that goes on streaming, 100 bytes every 100 ms, never
    // quiet long enough for the idle limit.
    sim::Reply endless;
    // 20000 bytes in 200 pieces would stream for about 20 seconds. The longest valid reply, with
    // nine records, is 6 + 9 * 34 + 6 = 318 bytes, which this stream passes in its fourth piece,
    // after some 400 ms.
    endless.runOnBytes = 20000;
    endless.pieces = 200;
    endless.gapMs = 100;
    unit().queueReply("A0", endless);
    const qint64 start = wire.timer.elapsedMs();
    EXPECT_EQ(int(send("A0", "000000")), int(CommChecksumError));
    EXPECT_TRUE(reply.isEmpty());
    // Cut once it is longer than the longest reply there is (a poll reply
    // with nine records), not when the stream ends.
    EXPECT_LT(wire.timer.elapsedMs() - start, TUnitSocket::PollIdleMs);
}

TEST_F(TcpLinkTest, ReplyThatNeverComesWhileThePeerTalksOnIsGivenUpInItsBound)
{
    // A peer that answers the poll with a minute of talk, never quiet for
    // the idle limit: restarted frames ("STX X"), or whole frames of another
    // command. The reply gets a bound of its own, and then the next unit.
    QByteArray restarts;
    QByteArray otherFrames;
    for (int i = 0; i < 600; ++i) {
        // Every STX starts the frame anew, so the collected text stays short and the length limit
        // that stops an endless reply does not apply here. A limit on the total time has to end
        // it.
        restarts += "\x02X";
        // The text is joined from two literals because B is a hexadecimal digit: written as one,
        // "\x83B01" would be read as a single escape sequence.
        otherFrames += sim::replyFrame(QByteArray("\x88\x83", 2) + "B01");
    }
    const struct
    {
        const char *name;
        QByteArray talk;
    } cases[] = { { "frames restarted", restarts }, { "frames of another command", otherFrames } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reply talking;
        talking.garbage = c.talk;
        // 600 pieces, 100 ms apart, make the minute of talk; no pause comes near the 2500 ms idle
        // limit.
        talking.pieces = 600;
        talking.gapMs = 100;
        unit().queueReply("A0", talking);
        const qint64 start = wire.timer.elapsedMs();
        EXPECT_EQ(int(send("A0", "000000")), int(CommTimeout));
        EXPECT_TRUE(reply.isEmpty());
        // The bound is looked at between read pauses, so the read may run over it by one pause at
        // most.
        EXPECT_LE(wire.timer.elapsedMs() - start, TUnitSocket::ReplyBoundMs("A0") + TUnitSocket::ReadPauseMs);
        // Longer than the 60 seconds of talk, so the controller has finished with this case before
        // the connection is replaced for the next one.
        wire.timer.sleep(70000);
        socket().Close();
        wire.sockets.ReconnectSockets();
    }
}

TEST(TcpLink, ScrambledAndPlainTraffic)
{
    // 0x3C is the datagram mask and plays no part on TCP; what has to match the controller is the
    // second mask.
    struct Case
    {
        const char *name;
        FrameScrambler station;
        quint8 controllerMask; // 0: plain
        CommResult result;
    } cases[] = {
        { "both plain", FrameScrambler(false, 0x3C, 0x5A), 0, CommSuccess },
        { "both scrambled", FrameScrambler(true, 0x3C, 0x5A), 0x5A, CommSuccess },
        { "another mask", FrameScrambler(true, 0x3C, 0xC3), 0xC3, CommSuccess },
        // One side scrambling alone: the controller finds no frame in what it gets.
        { "station scrambles", FrameScrambler(true, 0x3C, 0x5A), 0, CommTimeout },
        { "controller scrambles", FrameScrambler(false, 0x3C, 0x5A), 0x5A, CommTimeout },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bus and a new connection for each case, so the counts of connections and frames
        // below start from zero.
        SteppedTcp wire(c.controllerMask);
        wire.bus.addController(Unit);
        wire.sockets.setScrambler(c.station);
        const int index = wire.connect();
        ASSERT_GE(index, 0);
        QByteArray reply;
        EXPECT_EQ(wire.sockets.SendCommand(index, Unit, false, reply, "0112", 0x55, 0xAA, "10"), c.result);
        // One connection in the failing cases too: a command that times out does not make the
        // station drop the line and open another.
        EXPECT_EQ(wire.tcp->connectionCount(), 1);
        if (c.result == CommSuccess) {
            EXPECT_EQ(reply, downloadReply(Unit, "10"));
            ASSERT_EQ(wire.bus.frameCount(), 1);
            EXPECT_TRUE(wire.bus.frames().at(0).checksumOk);
            EXPECT_EQ(wire.bus.frames().at(0).data, "0112");
        }
    }
}

TEST(TcpLink, UnitsOfOneAddressShareOneSocket)
{
    SteppedTcp wire;
    wire.bus.addController(3);
    wire.bus.addController(5);
    UnitSockets &sockets = wire.sockets;
    sockets.setScrambler(FrameScrambler(false, 0, 0));

    // Addresses in different letter case are one address; the first port wins.
    EXPECT_EQ(sockets.FindUnitSocket(QString(), 7257), -1);
    const int named = sockets.FindUnitSocket(QStringLiteral("door-a.Site"), 7257);
    // Sockets are handed out in the order the addresses are first asked for. An address needs no
    // check at this point: a host name gets a place as well and fails later, when it is opened.
    EXPECT_EQ(named, 0);
    EXPECT_EQ(sockets.FindUnitSocket(QStringLiteral("DOOR-A.SITE"), 4001), named);
    EXPECT_EQ(sockets.socket(named).Port(), 7257);

    const int first = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), wire.port());
    // Asked for with port 9, the address still yields the existing socket, which keeps the port it
    // was reserved with.
    const int second = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), 9);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(sockets.socket(first).Port(), wire.port());

    // The name is no numeric address: that socket stays down.
    EXPECT_EQ(sockets.ReconnectSockets(), QList<int> { named });
    // Alternating between the units shows by the unit byte in each reply that answers on the
    // shared connection reach the command they belong to.
    for (const int unit : { 3, 5, 3 }) {
        QByteArray reply;
        EXPECT_EQ(sockets.SendCommand(first, unit, false, reply, "", 0x55, 0xAA, "C0"), CommSuccess);
        EXPECT_EQ(reply, downloadReply(unit, "C0"));
    }
    EXPECT_EQ(wire.tcp->connectionCount(), 1);

    // All 32 taken: no socket for another address.
    for (int i = 2; i < UnitSockets::SocketCount; ++i)
        EXPECT_EQ(sockets.FindUnitSocket(QStringLiteral("10.0.0.%1").arg(i), 7257), i);
    EXPECT_EQ(sockets.FindUnitSocket(QStringLiteral("10.0.1.1"), 7257), -1);
    // A full table refuses new addresses but still finds those it has.
    EXPECT_EQ(sockets.FindUnitSocket(QStringLiteral("10.0.0.2"), 7257), 2);
}

TEST(TcpLink, SocketsDownAreReopenedOnlyEveryThirtySeconds)
{
    // A port where nobody listens.
    int port = 0;
    {
        // The transport takes a port and gives it up at the end of this block, which leaves a port
        // number where a connection attempt is refused.
        sim::TcpTransport gone;
        port = gone.port();
    }
    SteppedSocketTimer timer;
    UnitSockets sockets(timer);
    const int index = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), port);
    // Not a valid address: the socket is reserved all the same and stays in the list of those down
    // through every pass of this test.
    const int invalid = sockets.FindUnitSocket(QStringLiteral("300.1.2.3"), 7257);
    TUnitSocket &socket = sockets.socket(index);

    EXPECT_FALSE(sockets.ReconnectDue());
    // Exactly 30000 ms is not yet enough; the pass is due one millisecond later.
    timer.pass(30000);
    EXPECT_FALSE(sockets.ReconnectDue());
    timer.pass(1);
    ASSERT_TRUE(sockets.ReconnectDue());
    const qint64 before = timer.elapsedMs();
    EXPECT_EQ(sockets.ReconnectSockets(), (QList<int> { index, invalid }));
    // Each of the two sockets down costs one settling time, also the one whose address cannot be
    // used.
    EXPECT_EQ(timer.elapsedMs() - before, 2 * UnitSockets::OpenSettleMs);
    EXPECT_FALSE(sockets.ReconnectDue());

    // Commands fail at once, without waiting for anything.
    QByteArray reply;
    const qint64 sendAt = timer.elapsedMs();
    EXPECT_EQ(sockets.SendCommand(index, Unit, false, reply, "", 0x55, 0xAA, "A0"), CommSocketUnavailable);
    EXPECT_EQ(sockets.SendCommand(-1, Unit, false, reply, "", 0x55, 0xAA, "A0"), CommSocketUnavailable);
    EXPECT_EQ(socket.Transact(Unit, reply, "", "A0", 0x55, 0xAA, 0x88), CommSocketUnavailable);
    // Reading on a socket that is down reports a lost connection, whereas sending on it reports an
    // unavailable socket.
    EXPECT_EQ(socket.ReadReply(reply, 0x55, "A0"), CommConnectionLost);
    EXPECT_FALSE(socket.SendClock(false, QDateTime::currentDateTime()));
    EXPECT_EQ(timer.elapsedMs(), sendAt);

    // The controller comes up; nothing tries it before the next pass is due.
    SteppedTcp wire(0, port);
    ASSERT_TRUE(wire.tcp->isListening());
    wire.bus.addController(Unit);
    timer.pass(29000);
    EXPECT_FALSE(sockets.ReconnectDue());
    EXPECT_EQ(sockets.SendCommand(index, Unit, false, reply, "", 0x55, 0xAA, "C0"), CommSocketUnavailable);
    // Gives the bus 50 ms of real time to accept a connection, so that the count of zero shows the
    // failed command did not try to open one.
    wire.bus.service(0, 0, 50);
    EXPECT_EQ(wire.tcp->connectionCount(), 0);
    // 29000 and 1001 make 30001 ms, just over the interval.
    timer.pass(1001);
    ASSERT_TRUE(sockets.ReconnectDue());
    EXPECT_EQ(sockets.ReconnectSockets(), QList<int> { invalid });
    EXPECT_TRUE(socket.Connected());
}

TEST(TcpLink, DroppedConnectionWaitsForTheNextPass)
{
    SteppedTcp wire;
    wire.bus.addController(Unit);
    wire.sockets.setScrambler(FrameScrambler(false, 0, 0));
    const int index = wire.connect();
    TUnitSocket &socket = wire.sockets.socket(index);
    ASSERT_TRUE(socket.Connected());
    QByteArray reply;
    ASSERT_EQ(wire.sockets.SendCommand(index, Unit, false, reply, "", 0x55, 0xAA, "C0"), CommSuccess);

    // The other end goes away between commands: the socket notices it when
    // its messages are taken, and is down until the next pass.
    wire.tcp->hangUp();
    wire.timer.pass(20000);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangBoundMs);
    // The close arrives through the kernel in real time, so this loop waits on the real clock. The
    // stepped timer stays put meanwhile, which keeps the 20000 ms above exact.
    while (socket.Active() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wire.sockets.PumpSockets();
    }
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(wire.sockets.SendCommand(index, Unit, false, reply, "", 0x55, 0xAA, "C0"), CommSocketUnavailable);
    EXPECT_FALSE(wire.sockets.ReconnectDue());
    // Together with the 20000 ms before, this just passes the 30 seconds since the connecting
    // pass.
    wire.timer.pass(10001);
    ASSERT_TRUE(wire.sockets.ReconnectDue());
    EXPECT_TRUE(wire.sockets.ReconnectSockets().isEmpty());
    EXPECT_EQ(wire.sockets.SendCommand(index, Unit, false, reply, "", 0x55, 0xAA, "C0"), CommSuccess);
    // The first connection and the one opened by the pass; the refused command in between added
    // none.
    EXPECT_EQ(wire.tcp->connectionCount(), 2);
}

TEST(TcpLink, ConnectionAttemptThatHangsIsGivenUp)
{
    // A listener whose queue is full: the next attempt gets no answer at all.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    // The port was left at zero in bind, so the system chose one, and it has to be read back
    // before anything can connect to it.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    SteppedSocketTimer timer;
    UnitSockets fillers(timer);
    // Fill the queue until an attempt stays pending.
    int filler = 0;
    // The listener does not accept, so connections that succeed stay in its queue, and the sockets
    // in fillers keep them open. The first socket still unconnected after 20 ms of real time is
    // the pending one.
    for (; filler < 8; ++filler) {
        TUnitSocket &socket = fillers.socket(filler);
        socket.Reserve(QStringLiteral("127.0.0.1"), port);
        socket.Open();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        socket.Pump();
        if (!socket.Connected())
            break;
    }
    // All eight attempts were answered, so there is no pending connection on which the limit could
    // be tested.
    if (filler == 8) {
        ::close(listener);
        GTEST_SKIP() << "the system answers every connection attempt";
    }
    TUnitSocket &pending = fillers.socket(filler);
    EXPECT_TRUE(pending.Active());
    // The real sleeps above did not move the stepped timer, so the limit can be hit exactly: at
    // ConnectLimitMs the attempt is still alive, one millisecond later it is given up.
    timer.pass(TUnitSocket::ConnectLimitMs);
    pending.Pump();
    EXPECT_TRUE(pending.Active());
    timer.pass(1);
    pending.Pump();
    EXPECT_FALSE(pending.Active());
    ::close(listener);
}

TEST(TcpLink, AZeroFilledAddressIsReadGroupByGroupAsDecimal)
{
    // Common address parsers take a leading zero as octal and would turn 010 into 8; here it has
    // to be 10. An IPv4 text needs four groups of one to three decimal digits, each at most 255.
    // Blanks around it are dropped, and a name or a hexadecimal group gives an empty result.
    struct Case
    {
        const char *stored;
        const char *numeric; // empty: no address
    } cases[] = {
        { "127.000.000.010", "127.0.0.10" },
        { "192.168.001.010", "192.168.1.10" },
        { "010.000.000.001", "10.0.0.1" },
        { "127.000.000.009", "127.0.0.9" },
        { " 127.0.0.1 ", "127.0.0.1" },
        { "127.0. 0.1", "" }, // a blank inside stands for no digit
        { "255.255.255.255", "255.255.255.255" },
        { "::1", "::1" },
        { "::ffff:7f00:a", "127.0.0.10" }, // an IPv4 address written as IPv6
        { "localhost", "" },
        { "256.000.000.001", "" },
        { "127.0.1", "" },
        { "127.0.0.0.1", "" },
        { "0x7f.0.0.1", "" },
        { "127.0.0.0010", "" },
        { "127..0.1", "" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumericHostAddress(QString::fromLatin1(c.stored)), QString::fromLatin1(c.numeric)) << c.stored;

    // A listener on 127.0.0.10 alone: the socket of the stored form reaches it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    // Bound to this one address, the listener would not be reached by a socket that read 010 as
    // octal and went to 127.0.0.8.
    ASSERT_EQ(::inet_pton(AF_INET, "127.0.0.10", &address.sin_addr), 1);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);

    SteppedSocketTimer timer;
    UnitSockets sockets(timer);
    TUnitSocket &socket = sockets.socket(0);
    socket.Reserve(QStringLiteral("127.000.000.010"), ntohs(address.sin_port));
    ASSERT_TRUE(socket.Open());
    struct pollfd ready = { listener, POLLIN, 0 };
    // A connection waiting in the queue makes the listener readable, so the arrival is seen
    // without a blocking accept; the five seconds are real time.
    const bool reached = ::poll(&ready, 1, 5000) == 1;
    if (reached) {
        const int accepted = ::accept(listener, nullptr, nullptr);
        EXPECT_GE(accepted, 0);
        if (accepted >= 0)
            ::close(accepted);
    }
    socket.Close();
    ::close(listener);
    EXPECT_TRUE(reached) << "nothing reached 127.0.0.10";
}

// Which texts name one host the station may connect to, and which address
// a server's setting gives it to listen on.
TEST(TcpLink, AnAddressNamesOneHostOrSaysWhyNot)
{
    // A host may be zero-filled or IPv6. The addresses that stand for any interface, for broadcast
    // or for a multicast group are valid numbers but are refused, each kind with its own text. The
    // message quotes the text without its outer blanks.
    const struct
    {
        const char *text;
        const char *problem; // empty: a host
    } hosts[] = {
        { "127.000.000.010", "" },
        { "::1", "" },
        { "0.0.0.0", "\"0.0.0.0\" names no host" },
        { "::", "\"::\" names no host" },
        { "255.255.255.255", "\"255.255.255.255\" is not the address of one host" },
        { "224.0.0.1", "\"224.0.0.1\" is not the address of one host" },
        { " 127.0.0.1x ", "\"127.0.0.1x\" is not a numeric IP address" },
    };
    for (const auto &h : hosts)
        EXPECT_EQ(HostAddressProblem(QLatin1String(h.text)), QLatin1String(h.problem)) << h.text;

    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("TARVIN.INI")));
    const struct
    {
        const char *setting; // nullptr: no key
        const char *address; // empty: none; "any": every address
        const char *problem;
    } settings[] = {
        { nullptr, "any", "" }, // as documented
        { "", "any", "" },
        { "  ", "any", "" },
        { "127.000.000.001", "127.0.0.1", "" },
        { "localhost", "", "[Srv] Address \"localhost\" is not a numeric IP address" },
        { "999.0.0.1", "", "[Srv] Address \"999.0.0.1\" is not a numeric IP address" },
    };
    // The rows share one settings object and each overwrites the key, so the row without a key has
    // to come first.
    for (const auto &c : settings) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        if (c.setting)
            ini.writeString(QStringLiteral("Srv"), QStringLiteral("Address"), QLatin1String(c.setting));
        // A value no row asks for: it shows whether the address was written, and a refused setting
        // must leave it alone.
        QHostAddress address(QStringLiteral("10.9.9.9"));
        QString problem;
        // Success is expected in the rows that name an address. An empty or blank setting counts
        // as success and means every address.
        EXPECT_EQ(ReadListenAddress(ini, QStringLiteral("Srv"), address, problem), *c.address != '\0');
        EXPECT_EQ(problem, QLatin1String(c.problem));
        if (QLatin1String(c.address) == u"any")
            EXPECT_EQ(address, QHostAddress(QHostAddress::Any));
        else if (*c.address)
            EXPECT_TRUE(address.isEqual(QHostAddress(QLatin1String(c.address)))) << address.toString().toStdString();
        else
            EXPECT_EQ(address, QHostAddress(QStringLiteral("10.9.9.9"))) << "untouched";
    }
}

TEST(TcpLink, BusLinkRoutesTcpUnitsThroughTheirSocket)
{
    SteppedTcp wire;
    wire.bus.addController(Unit);
    wire.sockets.setScrambler(FrameScrambler(false, 0, 0));
    const int index = wire.connect();
    ASSERT_TRUE(wire.sockets.socket(index).Connected());

    BusLink link(1, wire.timer);
    link.setUnitLookup([](int unit) {
        UnitRoute route;
        // Units 3 and 4 are both marked as TCP units, but the lookup below has a socket for unit 3
        // alone; unit 4 stands for a TCP unit with no connection assigned.
        route.TcpRoute = unit == Unit || unit == 4;
        route.LongCardNumbers = true;
        return route;
    });
    link.setTcpRoute(wire.sockets.tcpRoute([index](int unit) {
        // Index -1 is the mark for no socket, the same value FindUnitSocket returns when it has
        // none to give.
        return TcpUnitRoute { unit == Unit ? index : -1, unit == Unit };
    }));

    // Raw and retry have no effect on TCP: one framed command, its reply read.
    QByteArray reply;
    EXPECT_EQ(link.SendCommand(Unit, false, true, true, reply, "0101", 0x55, 0xAA, "10"), CommSuccess);
    // The long card numbers of the route make the address byte 0x89, so downloadReply with its
    // fixed 0x88 cannot be used; "101" is command "10" followed by status 1.
    EXPECT_EQ(reply, QByteArray("\x02\x89", 2) + char(0x80 | Unit) + "101");
    ASSERT_EQ(wire.bus.frameCount(), 1);
    EXPECT_EQ(wire.bus.frames().at(0).kind, sim::Frame::Command);
    EXPECT_EQ(wire.bus.frames().at(0).address, 0x89);

    // A TCP unit without a socket.
    EXPECT_EQ(link.SendCommand(4, false, false, false, reply, "", 0x55, 0xAA, "10"), CommSocketUnavailable);
    EXPECT_TRUE(reply.isEmpty());
}

TEST(TcpLink, SecondThreadWaitsForTheTransactionOnItsSocket)
{
    // The bus takes ownership of the transport; the plain pointer is kept to ask for its port and
    // is valid as long as bus lives.
    sim::TcpTransport *tcp = new sim::TcpTransport;
    sim::Bus bus { std::unique_ptr<sim::Transport>(tcp) };
    sim::Reply late;
    // In real time here: no stepped timer is passed to UnitSockets. The 300 ms are well within the
    // 6000 ms limit of "CA", yet long enough for the second thread to come in while the reply is
    // pending.
    late.delayMs = 300;
    bus.addController(1).setReply("CA", late);
    bus.addController(2);
    bus.start();

    UnitSockets sockets;
    sockets.setScrambler(FrameScrambler(false, 0, 0));
    const int index = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), tcp->port());
    ASSERT_TRUE(sockets.ReconnectSockets().isEmpty());

    CommResult firstResult = CommTimeout;
    CommResult secondResult = CommTimeout;
    QByteArray firstReply;
    QByteArray secondReply;
    std::thread first([&] { firstResult = sockets.SendCommand(index, 1, false, firstReply, "", 0x55, 0xAA, "CA"); });
    // Once the bus has seen the first frame, the first thread is in the middle of its transaction,
    // so the second one is certain to find the socket busy or about to be released.
    ASSERT_TRUE(bus.waitForFrames(1, kHangBoundMs));
    const qint64 secondStart = realMs();
    std::thread second([&] { secondResult = sockets.SendCommand(index, 2, false, secondReply, "", 0x55, 0xAA, "C0"); });
    first.join();
    second.join();
    bus.stop();

    EXPECT_EQ(firstResult, CommSuccess);
    EXPECT_EQ(firstReply, downloadReply(1, "CA"));
    EXPECT_EQ(secondResult, CommSuccess);
    EXPECT_EQ(secondReply, downloadReply(2, "C0"));
    const QList<sim::Frame> frames = bus.frames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].unit, 1);
    EXPECT_EQ(frames[1].unit, 2);
    // The second frame left only after the first reply was in, although the
    // second thread asked for the socket before that.
    EXPECT_GE(frames[1].atMs, frames[0].atMs + late.delayMs);
    // Guards the check above: had the second thread started after the first reply was due, the
    // order of the frames would prove nothing about waiting.
    EXPECT_LT(secondStart, frames[0].atMs + late.delayMs);
}

} // namespace
