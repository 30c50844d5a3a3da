// The remote terminal server over loopback: terminals log in, poll, read the
// lists and send commands through real datagram sockets, scrambled as the
// terminals scramble them.

#include "HostilePeers.h"
#include "TempStation.h"
#include "WaitUntil.h"
#include "comm/remote/TRemoteModule.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/Globals.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr quint8 Key = 0x3C;

struct Event
{
    QString code, card, bus;
    bool operator==(const Event &) const = default;
};

// A terminal's socket: sends scrambled requests, reads scrambled replies.
class Terminal
{
public:
    explicit Terminal(const QHostAddress &address = QHostAddress::AnyIPv4) { EXPECT_TRUE(socket.bind(address, 0)); }
    quint16 port() const { return socket.localPort(); }
    void send(quint16 to, const QString &text)
    {
        socket.writeDatagram(TRemoteModule::ScrambleText(text.toLatin1(), Key), QHostAddress::LocalHost, to);
    }
    // The next reply, unscrambled; empty when none came.
    QString receive(int waitMs = kHangBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!socket.hasPendingDatagrams() && timer.elapsed() < waitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!socket.hasPendingDatagrams())
            return QString();
        lastRaw = socket.receiveDatagram().data();
        return QString::fromLatin1(TRemoteModule::ScrambleText(lastRaw, Key));
    }
    QUdpSocket socket;
    QByteArray lastRaw;
};

QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString loginRequest(const QString &user, const QString &password)
{
    return u'X' + field(user, 12) + field(password, 12);
}

QString slotRequest(int slot, QChar letter, const QString &text1 = QString(), const QString &text2 = QString())
{
    return QString::number(slot) + letter + field(text1, 12) + field(text2, 12);
}

QString remoteLine(const QString &code, const QString &card, const QString &name)
{
    return field(code, 3) + QStringLiteral("2024/03/05") + QStringLiteral("09:15:02") + field(card, 10)
        + field(name, 30) + QStringLiteral("01") + QStringLiteral("02") + field(QStringLiteral("CTRL-A"), 12)
        + field(QStringLiteral("Main Door"), 12) + field(QStringLiteral("Access granted"), 30);
}

class RemoteModuleTest : public ::testing::Test
{
protected:
    RemoteModuleTest()
    {
        TPortalisDB &db = PortalisDB();
        db.CreateSysUserTable(db.SysUserTable, QStringLiteral("Kx7SYSUSER"), true);
        addUser(QStringLiteral("ALICE"), QStringLiteral("secret"), QStringLiteral("Y"));
        addUser(QStringLiteral("BOB"), QStringLiteral("secret"), QStringLiteral("N"));
        addUser(QStringLiteral("CAROL"), QStringLiteral("pw3"), QStringLiteral("Y"));
        addUser(QStringLiteral("DAVE"), QStringLiteral("pw4"), QStringLiteral("Y"));
        addUser(QStringLiteral("ERIN"), QStringLiteral("pw5"), QStringLiteral("Y"));
        Globals().TransactionServerEnabled = true;

        RemoteTerminalSettings settings;
        settings.address = QHostAddress::LocalHost;
        settings.mainPort = settings.transPort = settings.cmdPort = 0;
        settings.mainReplyPort = main.port();
        settings.transReplyPort = trans.port();
        settings.cmdReplyPort = cmd.port();
        settings.scrambleKey = Key;
        module = std::make_unique<TRemoteModule>(settings);
        EXPECT_TRUE(module->listening());
        module->setLogoutPause(0);
        module->setEventSink([this](const QString &code, const QString &card, const QString &bus) {
            events.push_back({ code, card, bus });
        });
        module->setControllerList([](int row, int column) {
            return column == 1 ? QStringLiteral("CTRL-%1").arg(row) : QStringLiteral("c%1").arg(column);
        });
    }
    ~RemoteModuleTest() override { Globals().TransactionServerEnabled = false; }

    static void addUser(const QString &id, const QString &password, const QString &remote)
    {
        DbfTable table;
        table.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"),
            FindTableDef(QStringLiteral("Kx7SYSUSER.DBF"))->indexes);
        table.append();
        table.fieldByName(QStringLiteral("T_USERID")).setAsString(id);
        table.fieldByName(QStringLiteral("T_REMOTE")).setAsString(remote);
        table.fieldByName(QStringLiteral("T_PASS")).setAsString(HashPassword(password));
        table.post();
    }

    QString login(const QString &user, const QString &password)
    {
        main.send(module->mainPort(), loginRequest(user, password));
        return main.receive();
    }
    QString request(const QString &text, Terminal *from = nullptr)
    {
        (from ? *from : trans).send(module->transPort(), text);
        return trans.receive();
    }
    // Reserves slot 0 for ALICE and logs it in from the terminal's trans socket.
    void logInAlice()
    {
        ASSERT_EQ(login(QStringLiteral("ALICE"), QStringLiteral("secret")), QStringLiteral("OK0"));
        trans.send(module->transPort(), slotRequest(0, u'I', QStringLiteral("op1"), QStringLiteral("desk")));
        ASSERT_TRUE(waitUntil([&] { return module->slot(0).SlotLoggedIn; }));
    }

    TempStation m_station;
    Terminal main, trans, cmd;
    std::unique_ptr<TRemoteModule> module;
    std::vector<Event> events;
};

TEST_F(RemoteModuleTest, LoginAnswersEachCaseAndReservesSlotsInOrder)
{
    struct Case
    {
        const char *user;
        const char *password;
        const char *reply;
    };
    const Case cases[] = {
        { "NOBODY", "x", "KO" }, // not in the table
        { "BOB", "secret", "KO" }, // no remote access
        { "ALICE", "wrong", "WP" },
        { "ALICE", "secret", "OK0" },
        { "ALICE", "wrong", "EX" }, // already holds a slot, password not looked at
        { "CAROL", "pw3", "OK1" },
        { "DAVE", "pw4", "OK2" },
        { "ERIN", "pw5", "FL" },
        { "NOBODY", "x", "FL" },
    };
    // The right password at once after a wrong one, from the same terminal.
    module->setWrongLoginDelay(0);
    for (const Case &c : cases)
        EXPECT_EQ(login(QString::fromLatin1(c.user), QString::fromLatin1(c.password)), QString::fromLatin1(c.reply))
            << c.user << " / " << c.password;
    EXPECT_EQ(module->slot(1).SlotUser, QStringLiteral("CAROL"));
    EXPECT_FALSE(module->slot(1).SlotLoggedIn); // reserved until "I"
    EXPECT_TRUE(events.empty());
}

// A burst of wrong passwords from one sender: each is answered "WP", the
// main thread goes on turning, and the password is checked again once the
// sender has kept quiet for the delay.
TEST_F(RemoteModuleTest, WrongLogInsInABurstAreAnsweredWithoutHoldingUpTheStation)
{
    module->setWrongLoginDelay(300);
    MainThreadGapWatch watch;
    constexpr int Burst = 100;
    for (int i = 0; i < Burst; ++i)
        main.send(module->mainPort(), loginRequest(QStringLiteral("ALICE"), QStringLiteral("wrong%1").arg(i)));
    watch.run(1500);
    EXPECT_LT(watch.longestMs(), 100);
    // A password check costs about 0.1 s: the main thread made none of them.
    EXPECT_LT(watch.totalMs(), 1000);
    QStringList replies;
    for (QString reply; replies.size() < Burst && !(reply = main.receive(10000)).isEmpty();)
        replies << reply;
    EXPECT_EQ(replies, QStringList(Burst, QStringLiteral("WP")));
    EXPECT_EQ(module->slot(0).SlotUser, QString());

    EXPECT_EQ(login(QStringLiteral("ALICE"), QStringLiteral("secret")), QStringLiteral("OK0"));
}

TEST_F(RemoteModuleTest, TrafficIsScrambledBothWaysWithTheKey)
{
    // A request in the clear means nothing to the server.
    main.socket.writeDatagram(loginRequest(QStringLiteral("ALICE"), QStringLiteral("secret")).toLatin1(),
        QHostAddress::LocalHost, module->mainPort());
    EXPECT_EQ(main.receive(300), QString());

    EXPECT_EQ(login(QStringLiteral("ALICE"), QStringLiteral("secret")), QStringLiteral("OK0"));
    EXPECT_NE(main.lastRaw, QByteArray("OK0"));
    EXPECT_EQ(main.lastRaw, TRemoteModule::ScrambleText("OK0", Key));
}

TEST_F(RemoteModuleTest, PollingDrainsTheQueueInOrderThenCyclesControllerRows)
{
    logInAlice();
    EXPECT_EQ(events, (std::vector<Event> { { "IL", "op1", "desk" } }));
    module->QueueTransaction(remoteLine(QStringLiteral("Ca"), QStringLiteral("0001234567"), QStringLiteral("John")));
    module->QueueTransaction(remoteLine(QStringLiteral("x05"), QStringLiteral("0007654321"), QStringLiteral("Mary")));

    const QString first = request(slotRequest(0, u'P'));
    ASSERT_EQ(first.size(), TRemoteModule::WireLength);
    EXPECT_EQ(first.left(2 + 10 + 8 + 6), QStringLiteral("Ca2024/03/0509:15:02234567"));
    EXPECT_EQ(first.mid(26), remoteLine(QString(), QString(), QStringLiteral("John")).mid(31));
    const QString second = request(slotRequest(0, u'P'));
    EXPECT_EQ(second.left(26), QStringLiteral("x02024/03/0509:15:02654321"));

    // An empty queue: controller rows 1, 2, ... in turn.
    const QString row1 = request(slotRequest(0, u'P'));
    ASSERT_EQ(row1.size(), 73);
    EXPECT_EQ(row1.left(14), QStringLiteral("01CTRL-1      "));
    EXPECT_EQ(request(slotRequest(0, u'P')).left(8), QStringLiteral("02CTRL-2"));

    // Log-out frees the slot and still answers like a poll.
    EXPECT_EQ(request(slotRequest(0, u'O', QStringLiteral("op1"), QStringLiteral("desk"))).left(8),
        QStringLiteral("03CTRL-3"));
    EXPECT_EQ(events.back(), (Event { "OL", "op1", "desk" }));
    EXPECT_TRUE(module->slot(0).SlotUser.isEmpty());
    EXPECT_FALSE(module->slot(0).SlotLoggedIn);
    // ... and the slot answers no more.
    EXPECT_EQ(request(slotRequest(0, u'P')), QStringLiteral("KO"));
}

TEST_F(RemoteModuleTest, ControllerAndDoorRowsAnswerOnlyInRange)
{
    logInAlice();
    module->setDoorList(
        [](int row, int column) { return QStringLiteral("d%1-%2").arg(row).arg(column); }, [] { return 4; });
    EXPECT_EQ(request(QStringLiteral("9C16")).left(9), QStringLiteral("16CTRL-16"));
    const QString last = request(QStringLiteral("0D03"));
    ASSERT_EQ(last.size(), 59);
    EXPECT_EQ(last.left(14), QStringLiteral("03d3-1        "));
    EXPECT_EQ(last.right(6), QStringLiteral("000004"));
    EXPECT_EQ(request(QStringLiteral("0D01")).right(6), QStringLiteral("020004"));
    // Out of range, or not two digits: no reply; the next answer is the next request's.
    for (const char *ignored : { "0C00", "0C17", "0D04", "0C1" }) {
        trans.send(module->transPort(), QString::fromLatin1(ignored));
        EXPECT_EQ(request(QStringLiteral("0C05")).left(8), QStringLiteral("05CTRL-5")) << ignored;
    }
}

TEST_F(RemoteModuleTest, StrangersGetTheNotLoggedInAnswerAndChangeNothing)
{
    logInAlice();
    module->QueueTransaction(remoteLine(QStringLiteral("Ca"), QStringLiteral("0001234567"), QStringLiteral("John")));
    events.clear();

    Terminal samePortless; // same address, another port
    Terminal elsewhere(QHostAddress(QStringLiteral("127.0.0.2"))); // another address
    for (Terminal *stranger : { &samePortless, &elsewhere }) {
        EXPECT_EQ(request(slotRequest(0, u'P'), stranger), QStringLiteral("KO"));
        EXPECT_EQ(
            request(slotRequest(0, u'O', QStringLiteral("x"), QStringLiteral("y")), stranger), QStringLiteral("KO"));
        EXPECT_EQ(
            request(slotRequest(0, u'I', QStringLiteral("x"), QStringLiteral("y")), stranger), QStringLiteral("KO"));
        EXPECT_EQ(request(QStringLiteral("0C01"), stranger), QStringLiteral("KO"));
    }
    EXPECT_EQ(module->TransBuffer1.Count(), 1);
    EXPECT_TRUE(module->slot(0).SlotLoggedIn);

    // A slot reserved from one address cannot be logged in from another.
    ASSERT_EQ(login(QStringLiteral("CAROL"), QStringLiteral("pw3")), QStringLiteral("OK1"));
    EXPECT_EQ(request(slotRequest(1, u'I'), &elsewhere), QStringLiteral("KO"));
    EXPECT_FALSE(module->slot(1).SlotLoggedIn);

    // A command from an address without a logged-in slot is refused.
    elsewhere.send(module->cmdPort(), QStringLiteral("D01") + field(QStringLiteral("CTRL-1"), 36));
    EXPECT_EQ(cmd.receive(), QStringLiteral("KO"));
    EXPECT_TRUE(events.empty());

    // The terminal itself is still served.
    EXPECT_EQ(request(slotRequest(0, u'P')).left(2), QStringLiteral("Ca"));
}

TEST_F(RemoteModuleTest, SilentSlotTimesOutAfterSixtyOneTicks)
{
    logInAlice();
    for (int i = 0; i < 30; ++i)
        module->Timer1Timer();
    request(slotRequest(0, u'P')); // the poll starts the minute again
    for (int i = 0; i < TRemoteModule::SlotTimeoutSeconds; ++i)
        module->Timer1Timer();
    EXPECT_TRUE(module->slot(0).SlotLoggedIn);
    module->Timer1Timer();
    EXPECT_FALSE(module->slot(0).SlotLoggedIn);
    EXPECT_TRUE(module->slot(0).SlotUser.isEmpty());
    EXPECT_EQ(events.size(), 1u); // the log-in only
    EXPECT_EQ(request(slotRequest(0, u'P')), QStringLiteral("KO"));
    EXPECT_EQ(login(QStringLiteral("ALICE"), QStringLiteral("secret")), QStringLiteral("OK0"));
}

TEST_F(RemoteModuleTest, CommandsRecordTheirEventsAndRunTheReload)
{
    logInAlice();
    events.clear();
    QStringList reloaded;
    module->setReloadHandler([&](const QString &name) {
        reloaded << name;
        return true;
    });
    bool downloading = false;
    int downloadAsked = 0;
    module->setDownloadRunning([&] {
        ++downloadAsked;
        return downloading;
    });
    auto send = [&](const QString &letter, const QString &number) {
        cmd.send(module->cmdPort(),
            letter + number + field(QStringLiteral("CTRL-7"), 12) + field("busop", 12) + field("cardop", 12));
    };
    // A command carried out records two events: they tell that it was taken.
    auto command = [&](const QString &letter, const QString &number) {
        const size_t before = events.size();
        send(letter, number);
        EXPECT_TRUE(waitUntil([&] { return events.size() >= before + 2; }));
    };

    command(QStringLiteral("D"), QStringLiteral("01"));
    EXPECT_EQ(events, (std::vector<Event> { { "BY", "cardop", "busop" }, { "EY", "cardop", "busop" } }));
    EXPECT_TRUE(reloaded.isEmpty());

    events.clear();
    command(QStringLiteral("C"), QStringLiteral("03"));
    EXPECT_EQ(events, (std::vector<Event> { { "B3", "cardop", "busop" }, { "E3", "cardop", "busop" } }));
    EXPECT_EQ(reloaded, QStringList { QStringLiteral("CTRL-7") });

    // While a download runs, a reload is dropped; so is a number that is not two
    // digits. The commands are taken in turn: once the one after them has
    // recorded its events, they have been taken too.
    events.clear();
    downloading = true;
    const int asked = downloadAsked;
    send(QStringLiteral("C"), QStringLiteral("03"));
    EXPECT_TRUE(waitUntil([&] { return downloadAsked > asked; }));
    downloading = false;
    send(QStringLiteral("C"), QStringLiteral("3x"));
    command(QStringLiteral("D"), QStringLiteral("01"));
    EXPECT_EQ(events, (std::vector<Event> { { "BY", "cardop", "busop" }, { "EY", "cardop", "busop" } }));
    EXPECT_EQ(reloaded.size(), 1);
    EXPECT_EQ(cmd.receive(100), QString()); // commands are never answered

    // Without a reload form installed the reload fails, with both events.
    module->setReloadHandler({});
    events.clear();
    command(QStringLiteral("C"), QStringLiteral("01"));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RemoteModuleTest, NothingIsAnsweredWhileTheServersAreDisabled)
{
    Globals().TransactionServerEnabled = false;
    main.send(module->mainPort(), loginRequest(QStringLiteral("ALICE"), QStringLiteral("secret")));
    EXPECT_EQ(main.receive(300), QString());
    EXPECT_TRUE(module->slot(0).SlotUser.isEmpty());
}

TEST(RemoteTerminalSettingsTest, ReadsPortsAddressAndKeyWithDefaults)
{
    IniFile ini;
    ini.setText(QStringLiteral("[RemoteTerminal]\nAddress=127.0.0.1\nTransPort=9017\nCmdPort=0\nScrambleKey=5a\n"));
    const RemoteTerminalSettings s = RemoteTerminalSettings::fromSettings(ini);
    EXPECT_EQ(s.address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(s.mainPort, 8016);
    EXPECT_EQ(s.transPort, 9017);
    EXPECT_EQ(s.cmdPort, 8018); // 0 is no port
    EXPECT_EQ(s.transReplyPort, 3848);
    EXPECT_EQ(s.scrambleKey, 0x5A);

    ini.setText(QStringLiteral("[RemoteTerminal]\nScrambleKey=XYZ\n"));
    EXPECT_EQ(RemoteTerminalSettings::fromSettings(ini).scrambleKey, RemoteTerminalSettings::DefaultScrambleKey);
    EXPECT_EQ(RemoteTerminalSettings::fromSettings(ini).address, QHostAddress(QHostAddress::Any));

    // A zero-filled address is read as decimal, not octal.
    ini.setText(QStringLiteral("[RemoteTerminal]\nAddress=127.000.000.010\n"));
    EXPECT_EQ(RemoteTerminalSettings::fromSettings(ini).address, QHostAddress(QStringLiteral("127.0.0.10")));
}

} // namespace
