// Hostile peers on loopback against each listener of the station: the
// transaction server, the remote terminal server and a TCP controller link.
// Each peer (babbling, never reading, a megabyte at once, half a request then
// silence, a hang-up in the middle of the reply, wrong log-ins in a burst,
// random bytes) runs for a bounded time and count; then the station must have
// kept its main thread turning (its own work counted in its own CPU time, so
// that a loaded machine does not count), held no more than its bound for the
// peer, gone on serving the others, and obeyed nothing without a log-in.

#include "CommSysFixture.h"
#include "FreePort.h"
#include "HostilePeers.h"
#include "LoopbackTerminalSettings.h"
#include "ScaledCommTimer.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "SimFrame.h"
#include "TempStation.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/link/BusLink.h"
#include "comm/link/FrameScrambler.h"
#include "comm/link/TUnitSocket.h"
#include "comm/link/UnitSockets.h"
#include "comm/poll/CommThreads.h"
#include "comm/remote/TRemoteModule.h"
#include "comm/remote/TransactionServer.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

QByteArray randomBytes(std::mt19937 &rng, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(rng());
    return bytes;
}

// ------------------------------------------------------------ transaction server

struct ServerPeer
{
    const char *name;
    QByteArray text; // repeated up to total
    qint64 total;
    bool reads;
    bool hangUp;
};

class TransactionServerPeerTest : public ::testing::TestWithParam<ServerPeer>
{ };

TEST_P(TransactionServerPeerTest, TheServerStaysFreeAndBoundedAndServesTheNextClient)
{
    const ServerPeer &peer = GetParam();
    TempStation station;
    ScriptedMessageService messages;
    const quint16 port = FreeFourDigitPort();
    ASSERT_NE(port, 0);
    station.station().settings().writeString(
        QStringLiteral("TransactionServer"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
    station.station().settings().writeInteger(QStringLiteral("TransactionServer"), QStringLiteral("Port"), port);
    messages.answer(mrYes);
    TTCPConnectionForm form;
    ASSERT_TRUE(form.server().isListening());

    MainThreadGapWatch watch;
    qint64 held = 0;
    {
        RawTcpClient client(port, peer.text, peer.total, peer.reads, peer.hangUp);
        ASSERT_TRUE(client.connected());
        for (int i = 0; i < 15; ++i) {
            watch.run(100);
            for (const QTcpSocket *c : form.server().findChildren<QTcpSocket *>())
                held = std::max(held, c->bytesToWrite() + c->bytesAvailable());
        }
    }
    EXPECT_LT(watch.longestMs(), 100);
    EXPECT_LE(held, TransactionServer::HeldPerClient);

    // Another client is answered as ever.
    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(next.waitForConnected(kHangBoundMs));
    next.write("P");
    QByteArray answer;
    QElapsedTimer waiting;
    waiting.start();
    while (answer.size() < 2 && waiting.elapsed() < kHangBoundMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += next.readAll();
    }
    EXPECT_EQ(answer, "XX");
    Globals().TransactionServerEnabled = false;
}

std::mt19937 serverRng(96);
const QByteArray serverRandom = randomBytes(serverRng, 256 * 1024);

INSTANTIATE_TEST_SUITE_P(Peers, TransactionServerPeerTest,
    ::testing::Values(ServerPeer { "Babbling", "PQ", 8 << 20, true, false },
        ServerPeer { "NeverReading", "P", 4 << 20, false, false },
        ServerPeer { "MegabyteAtOnce", QByteArray(1 << 20, 'P'), 1 << 20, true, false },
        ServerPeer { "HalfARequestThenSilence", "Q", 1, true, false },
        ServerPeer { "HangUpMidReply", "P", 64 * 1024, false, true },
        ServerPeer { "RandomBytes", serverRandom, serverRandom.size(), true, false }),
    [](const ::testing::TestParamInfo<ServerPeer> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ remote terminal server

constexpr quint8 Key = 0x3C;

struct TerminalPeer
{
    const char *name;
    // The datagrams, to the main (0), trans (1) or cmd (2) socket.
    std::function<QList<std::pair<int, QByteArray>>()> datagrams;
};

QByteArray clear(const QString &text)
{
    return TRemoteModule::ScrambleText(text.toLatin1(), Key);
}

class RemoteTerminalPeerTest : public ::testing::TestWithParam<TerminalPeer>
{ };

TEST_P(RemoteTerminalPeerTest, NothingIsObeyedAndTheStationStaysFree)
{
    TempStation station;
    TPortalisDB &db = PortalisDB();
    db.CreateSysUserTable(db.SysUserTable, QStringLiteral("Kx7SYSUSER"), true);
    {
        DbfTable users;
        users.open(db.SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"),
            FindTableDef(QStringLiteral("Kx7SYSUSER.DBF"))->indexes);
        users.append();
        users.fieldByName(QStringLiteral("T_USERID")).setAsString(QStringLiteral("ALICE"));
        users.fieldByName(QStringLiteral("T_REMOTE")).setAsString(QStringLiteral("Y"));
        users.fieldByName(QStringLiteral("T_PASS")).setAsString(HashPassword(QStringLiteral("secret")));
        users.post();
    }
    Globals().TransactionServerEnabled = true;
    QUdpSocket terminal;
    ASSERT_TRUE(terminal.bind(QHostAddress::LocalHost, 0));
    const RemoteTerminalSettings settings = loopbackTerminalSettings(terminal.localPort(), Key);
    TRemoteModule module(settings);
    ASSERT_TRUE(module.listening());
    module.setWrongLoginDelay(300);
    int events = 0;
    int reloads = 0;
    module.setEventSink([&](const QString &, const QString &, const QString &) { ++events; });
    module.setReloadHandler([&](const QString &) { return ++reloads > 0; });
    const quint16 ports[] = { module.mainPort(), module.transPort(), module.cmdPort() };

    MainThreadGapWatch watch;
    QUdpSocket hostile;
    ASSERT_TRUE(hostile.bind(QHostAddress::LocalHost, 0));
    for (const auto &[socket, datagram] : GetParam().datagrams())
        hostile.writeDatagram(datagram, QHostAddress::LocalHost, ports[socket]);
    watch.run(1500);
    EXPECT_LT(watch.longestMs(), 100);
    // A password check costs about 0.1 s: none of them is the main thread's.
    EXPECT_LT(watch.totalMs(), 1500);
    for (int slot = 0; slot < TRemoteModule::SlotCount; ++slot) {
        EXPECT_TRUE(module.slot(slot).SlotUser.isEmpty()) << slot;
        EXPECT_FALSE(module.slot(slot).SlotLoggedIn) << slot;
    }
    EXPECT_EQ(events, 0);
    EXPECT_EQ(reloads, 0);

    // A terminal from another port logs in as ever.
    while (terminal.hasPendingDatagrams())
        terminal.receiveDatagram();
    QUdpSocket good;
    ASSERT_TRUE(good.bind(QHostAddress::LocalHost, 0));
    good.writeDatagram(clear(QStringLiteral("XALICE       secret      ")), QHostAddress::LocalHost, ports[0]);
    QString reply;
    QElapsedTimer waiting;
    waiting.start();
    while (reply != QStringLiteral("OK0") && waiting.elapsed() < kHangBoundMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (terminal.hasPendingDatagrams())
            reply = QString::fromLatin1(TRemoteModule::ScrambleText(terminal.receiveDatagram().data(), Key));
    }
    EXPECT_EQ(reply, QStringLiteral("OK0"));
    Globals().TransactionServerEnabled = false;
}

QList<std::pair<int, QByteArray>> repeated(int socket, const QString &text, int times)
{
    return QList<std::pair<int, QByteArray>>(times, { socket, clear(text) });
}

INSTANTIATE_TEST_SUITE_P(Peers, RemoteTerminalPeerTest,
    ::testing::Values(TerminalPeer { "WrongLogInsInABurst",
                          [] {
                              QList<std::pair<int, QByteArray>> burst;
                              for (int i = 0; i < 200; ++i)
                                  burst.append({ 0, clear(QStringLiteral("XALICE       wrong%1").arg(i, 7)) });
                              return burst;
                          } },
        TerminalPeer { "CommandsBeforeLogIn",
            [] { return repeated(2, QStringLiteral("C01CTRL-1      bus         card        "), 200); } },
        TerminalPeer { "PollsAndLogInEventsBeforeLogIn",
            [] {
                return repeated(1, QStringLiteral("0P"), 100) + repeated(1, QStringLiteral("0Iop1         desk"), 100);
            } },
        TerminalPeer { "OversizeDatagrams",
            [] { return repeated(0, u'X' + QString(60000, u'A'), 20) + repeated(2, QString(60000, u'C'), 20); } },
        TerminalPeer { "RandomBytes",
            [] {
                std::mt19937 rng(96);
                QList<std::pair<int, QByteArray>> noise;
                for (int i = 0; i < 300; ++i)
                    noise.append({ int(rng() % 3), randomBytes(rng, 1 + int(rng() % 500)) });
                return noise;
            } }),
    [](const ::testing::TestParamInfo<TerminalPeer> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ TCP controller link

// What the peer posing as a controller sends to each frame of the station.
enum class Talk {
    Restarts, // "STX X" pairs, on and on
    OtherFrames, // whole frames of another command, on and on
    HalfThenSilence, // the start of a reply, then nothing
    HangUpMidReply, // the start of a reply, then the connection dropped
    MegabyteAtOnce, // a megabyte with an STX every 100 bytes
    RandomBytes,
    Babbling, // "STX X" every 100 ms for 20 s, never more than a reply's bound lets through
};

// A peer posing as a controller on 127.0.0.2, on a thread of its own. It
// talks for two seconds at most after a frame (the babbler for twenty), so
// that a station that listens to it for ever still ends.
class HostileController
{
public:
    explicit HostileController(Talk talk)
        : m_talk(talk)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(0x7F000002);
        m_bound = ::bind(m_listener, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0 && ::listen(m_listener, 4) == 0;
        socklen_t length = sizeof at;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&at), &length);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~HostileController()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    bool bound() const { return m_bound; }
    int port() const { return m_port; }
    // The frames of the station it has been sent so far (reads, at least one per frame).
    int framesSeen() const { return m_frames; }

private:
    void serve()
    {
        std::mt19937 rng(96);
        int peer = -1;
        char buffer[4096];
        while (!m_stop) {
            if (peer < 0) {
                struct pollfd watch = { m_listener, POLLIN, 0 };
                if (::poll(&watch, 1, 10) > 0)
                    peer = ::accept(m_listener, nullptr, nullptr);
                continue;
            }
            struct pollfd watch = { peer, POLLIN, 0 };
            if (::poll(&watch, 1, 10) <= 0)
                continue;
            if (::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
                ::close(peer);
                peer = -1;
                continue;
            }
            ++m_frames;
            const QByteArray start("\x02\x88\x83"
                                   "A0",
                5);
            switch (m_talk) {
            case Talk::Restarts:
                talkFor(peer, QByteArray("\x02X").repeated(512));
                break;
            case Talk::OtherFrames:
                talkFor(peer, sim::replyFrame(QByteArray("\x88\x83", 2) + "B01").repeated(128));
                break;
            case Talk::HalfThenSilence:
                sendAll(peer, start);
                break;
            case Talk::HangUpMidReply:
                sendAll(peer, start);
                ::close(peer);
                peer = -1;
                break;
            case Talk::MegabyteAtOnce: {
                QByteArray mega;
                while (mega.size() < (1 << 20))
                    mega += '\x02' + QByteArray(99, 'X');
                sendAll(peer, mega);
                break;
            }
            case Talk::RandomBytes:
                sendAll(peer, randomBytes(rng, 4096));
                break;
            case Talk::Babbling:
                talkFor(peer, QByteArray("\x02X"), 20000, 100);
                break;
            }
        }
        if (peer >= 0)
            ::close(peer);
    }
    void talkFor(int peer, const QByteArray &piece, int forMs = 2000, int paceMs = 0)
    {
        QElapsedTimer talking;
        talking.start();
        while (!m_stop && talking.elapsed() < forMs && sendAll(peer, piece))
            if (paceMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
    }
    bool sendAll(int peer, const QByteArray &bytes)
    {
        for (qsizetype at = 0; at < bytes.size() && !m_stop;) {
            struct pollfd watch = { peer, POLLOUT, 0 };
            if (::poll(&watch, 1, 10) <= 0)
                continue;
            const ssize_t n = ::send(peer, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
        }
        return true;
    }

    const Talk m_talk;
    int m_listener = -1;
    bool m_bound = false;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_frames { 0 };
    std::thread m_thread;
};

struct LinkPeer
{
    const char *name;
    Talk talk;
};

// The peer, and beside it at 127.0.0.1 a good simulated controller, unit 3.
struct PeerAndGoodController
{
    explicit PeerAndGoodController(Talk talk)
        : hostile(talk)
    {
        bus.addController(3);
    }
    HostileController hostile;
    sim::TcpTransport *tcp = new sim::TcpTransport(0); // owned by bus
    sim::Bus bus { std::unique_ptr<sim::Transport>(tcp) };
};

class ControllerLinkPeerTest : public ::testing::TestWithParam<LinkPeer>
{ };

// The socket poll thread asks each TCP unit in turn: here the two of them
// are asked in turn the same way, the hostile one first.
TEST_P(ControllerLinkPeerTest, EachReplyHasItsBoundAndTheOtherControllerIsPolled)
{
    PeerAndGoodController peers(GetParam().talk);
    HostileController &hostile = peers.hostile;
    sim::TcpTransport *tcp = peers.tcp;
    sim::Bus &bus = peers.bus;
    if (!hostile.bound())
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    bus.start();

    constexpr int Scale = 50;
    ScaledCommTimer timer(Scale, false);
    UnitSockets sockets(timer);
    sockets.setScrambler(FrameScrambler(false, 0, 0));
    const int good = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), tcp->port());
    const int bad = sockets.FindUnitSocket(QStringLiteral("127.0.0.2"), hostile.port());
    ASSERT_NE(good, bad);
    const auto connected = [&] {
        sockets.ReconnectSockets();
        return waitUntil([&] {
            sockets.PumpSockets();
            return sockets.socket(good).Connected() && sockets.socket(bad).Connected();
        });
    };
    ASSERT_TRUE(connected());

    QByteArray reply;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 start = timer.elapsedMs();
        EXPECT_NE(sockets.SendCommand(bad, 5, false, reply, "000000", BusLink::ReplySeed, BusLink::SendSeed, "A0"),
            CommSuccess);
        // Generous: twice the bound, against a loaded machine's pauses at fifty times real time.
        EXPECT_LE(timer.elapsedMs() - start, 2 * TUnitSocket::ReplyBoundMs("A0"));
        EXPECT_EQ(sockets.SendCommand(good, 3, false, reply, "999999", BusLink::ReplySeed, BusLink::SendSeed, "A0"),
            CommSuccess);
        if (!sockets.socket(bad).Active())
            ASSERT_TRUE(connected());
    }
    bus.stop();
}

const auto kLinkPeers = ::testing::Values(LinkPeer { "Restarts", Talk::Restarts },
    LinkPeer { "OtherFrames", Talk::OtherFrames }, LinkPeer { "HalfThenSilence", Talk::HalfThenSilence },
    LinkPeer { "HangUpMidReply", Talk::HangUpMidReply }, LinkPeer { "MegabyteAtOnce", Talk::MegabyteAtOnce },
    LinkPeer { "RandomBytes", Talk::RandomBytes }, LinkPeer { "Babbling", Talk::Babbling });

std::string linkPeerName(const ::testing::TestParamInfo<LinkPeer> &info)
{
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Peers, ControllerLinkPeerTest, kLinkPeers, linkPeerName);

// The same peers as unit 5 beside a good controller (unit 3) at another
// address, both polled by the communication object's socket poll thread at
// real time: while the thread meets the peer, commands of the main thread to
// the good controller are carried out in their usual time, one after another.
class CommandBesideAPeerTest : public CommSysFixture, public ::testing::WithParamInterface<LinkPeer>
{
protected:
    // The threads use the timer: they end first.
    ~CommandBesideAPeerTest() override { comm.reset(); }
    ScaledCommTimer timer { 1, false };
};

TEST_P(CommandBesideAPeerTest, CommandsToTheGoodControllerAreCarriedOutInTheirUsualTime)
{
    PeerAndGoodController peers(GetParam().talk);
    if (!peers.hostile.bound())
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "GOOD" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "127.0.0.1" },
            { "T_PORTNO", QString::number(peers.tcp->port()) } });
    addRow(QStringLiteral("Kx7SITE.DBF"),
        { { "T_NAME", "PEER" }, { "T_TYPE", "N" }, { "T_REMOTE", "C" }, { "T_IPADDR", "127.0.0.2" },
            { "T_PORTNO", QString::number(peers.hostile.port()) } });
    addController("0", "03", QStringLiteral("GOOD-3"), "0", "GOOD");
    addController("0", "05", QStringLiteral("PEER-5"), "0", "PEER");
    m_station.station().settings().writeString(QStringLiteral("WZ7301"), QStringLiteral("Encode"), "FALSE");
    comm = std::make_unique<TCommSys>(m_station.station(), TCommSys::DefaultLockStep, timer);
    comm->LoadControllers();
    peers.bus.start();
    timer.skip(UnitSockets::ReconnectIntervalMs);
    comm->PollingEnabled = true;
    comm->PollingStarted = true;
    comm->WakePollThreads();

    // The thread has turned to the peer after the good controller.
    ASSERT_TRUE(waitUntil([&] { return peers.hostile.framesSeen() >= 1; }));
    constexpr int Commands = 4;
    constexpr int ApartMs = 500;
    // A good controller answers at once; the longest a command may take
    // here is generous against a loaded machine, and far below the wait
    // for the thread that gives up a command.
    constexpr qint64 UsualMs = 1000;
    for (int k = 0; k < Commands; ++k) {
        SCOPED_TRACE(k);
        QElapsedTimer took;
        took.start();
        QByteArray reply;
        EXPECT_EQ(comm->SendCommand(0, 3, false, false, false, reply, "0112", 0x55, 0xAA, "10"), CommSuccess);
        EXPECT_LT(took.elapsed(), UsualMs);
        EXPECT_EQ(reply.mid(3, 2), "10");
        QThread::msleep(ApartMs);
    }
    comm.reset();
    peers.bus.stop();
}

INSTANTIATE_TEST_SUITE_P(Peers, CommandBesideAPeerTest, kLinkPeers, linkPeerName);

} // namespace
