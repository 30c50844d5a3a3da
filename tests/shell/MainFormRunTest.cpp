// A run of the program's main window after its start-up, on a whole station
// with the real threads: live transactions from a simulated controller
// through the online and alarm lists, the door alarm flags, the
// acknowledgement and the queues of the transaction server and the remote
// terminals; and the window's close, refused while an alarm waits and
// otherwise ending the run.

#include "StartupStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/remote/TRemoteModule.h"
#include "comm/remote/TransactionServer.h"
#include "dbase/DbfRefusal.h"
#include "platform/TerminationSignals.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"
#include "shell/TLoginForm.h"
#include "shell/TPassWordEntryForm.h"
#include "store/Globals.h"
#include "ui/TDBLabel3D.h"

#include <QLabel>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>

#include <csignal>

namespace {

using Column = LiveTransactionModel::Column;

// The text of one column of every row a live grid shows, read through its model.
QStringList columnOf(const QTableView *grid, Column column)
{
    QStringList texts;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// The codes of the rows a live grid shows: "(Ca) Valid Access" gives "Ca".
QStringList codesOf(const QTableView *grid)
{
    QStringList codes;
    for (const QString &text : columnOf(grid, LiveTransactionModel::TransactionColumn))
        if (text.startsWith(u'('))
            codes << text.mid(1, text.indexOf(u')') - 1);
    return codes;
}

// Takes every line a queue holds, oldest first.
QStringList takeAll(OnlineLineQueue &queue)
{
    QStringList lines;
    QString line;
    while (queue.Pop(line))
        lines << line;
    return lines;
}

class MainFormRunTest : public ::testing::Test, protected StartupStation
{ };

// The servers may run: the transaction server and the remote terminals take
// every live transaction.
class MainFormLiveTest : public ::testing::Test, protected StartupStation
{
protected:
    MainFormLiveTest()
        : StartupStation(true)
    { }
};

TEST_F(MainFormRunTest, TheWindowsCloseIsRefusedWhileAnAlarmIsPendingAndOtherwiseEndsTheRun)
{
    scriptOptions({ 0, QString() });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    window().show();

    // A class 2 event, as the hard disk check stores it.
    comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
    ASSERT_TRUE(comm().AlarmPending());
    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        whole.messages().clear();
        whole.messages().answer(answer);
        EXPECT_FALSE(window().close());
        EXPECT_TRUE(window().isVisible());
        ASSERT_EQ(whole.messages().boxes().size(), 1u); // no password was asked
        EXPECT_TRUE(whole.messages().boxes()[0].question);
        EXPECT_EQ(whole.messages().boxes()[0].text(), "Warning :\nPlease acknowledge the alarm first!");
        // Yes acknowledges through the window's own acknowledgement.
        EXPECT_EQ(comm().AlarmPending(), answer == mrNo);
    }
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Sg", "Sl" }));
    EXPECT_EQ(dayRows().last()["NAME"], "Tarvin");
    EXPECT_EQ(comm().CommShutdownState, 0);

    modals.on<TPassWordEntryForm>([](TPassWordEntryForm &form) {
        QTest::keyClicks(form.PasswordEntry(), kInitialPassword);
        QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
    });
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(comm().PollingEnabled);
    EXPECT_EQ(comm().CommShutdownState, 2);
    EXPECT_FALSE(db().ParamTable.isOpen());
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Sg", "Sl", "Sb" }));

    // The last text log line comes with the window's destruction, once; the
    // communication object's end is recorded after the operator's.
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 0);
    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Sg", "Sl", "Sb", "Sd" }));
}

TEST_F(MainFormRunTest, AnAcknowledgementADayFileHeldElsewhereRefusesIsToldAndTheNextPressStoresIt)
{
    scriptOptions({ 0, QString() });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    window().show();
    comm().LogTransaction(
        QStringLiteral("Ag"), {}, {}, {}, {}, QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("01"));
    ASSERT_TRUE(comm().AlarmPending());

    // F8, and the close that offers the acknowledgement first: each refusal
    // is told once, and the alarm stays pending, so the close stays refused.
    const std::function<void()> presses[] = { [&] { window().sbAcknowClick(); },
        [&] {
            whole.messages().answer(mrYes);
            EXPECT_FALSE(window().close());
        } };
    for (const auto &press : presses) {
        whole.messages().clear();
        {
            const DbfRefusal::Scoped held(QStringLiteral("TR20240305.DBF"), DbfError::FileInUse);
            press();
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        EXPECT_TRUE(comm().AlarmPending());
        const QStringList errors = whole.messages().errors();
        ASSERT_EQ(errors.size(), 1) << whole.messages().boxes().size();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("TR20240305.DBF"))) << errors[0].toStdString();
        const auto &box = whole.messages().boxes().back();
        EXPECT_EQ(box.lines.Line1, "Alarm Acknowledged not recorded!");
    }
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Ag" }));

    whole.messages().clear();
    window().sbAcknowClick();
    EXPECT_FALSE(comm().AlarmPending());
    EXPECT_TRUE(whole.messages().boxes().empty());
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Ag", "Sl" }));
}

// The README's first run: the simulator's line as COM1, "Serial Com. Port 1"
// chosen in the start-up options, then, with the station running, two
// one-door controllers on bus 0 at the simulator's units and the first one's
// door, as the forms write them, loaded as the hardware menu loads them. The
// generated swipes come on the door that a one-door controller has.
TEST_F(MainFormRunTest, TheReadmeFirstRunShowsTheSimulatorsSwipesLive)
{
    sim::Bus bus;
    for (const int unit : { 0, 1 }) {
        sim::Controller &controller = bus.addController(unit);
        controller.setClock([at = QDateTime(QDate(2024, 3, 5), QTime(9, 0, 10))]() mutable {
            at = at.addSecs(1);
            return at;
        });
        controller.addSwipes(2);
    }
    bus.start();
    usePort(1, bus);
    scriptOptions({ 1, QString() });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());

    for (const char *unit : { "0", "1" })
        addRow("Kx7CTRLER.DBF",
            { { "T_NAME", QStringLiteral("CTRL") + QLatin1String(unit) }, { "T_TYPE", "0" }, { "T_DMODE", "0" },
                { "T_CMODE", "0" }, { "T_SITE", "Local" }, { "T_BUSNO", "0" }, { "T_ADDR", unit },
                { "T_CHEADER", "TARVIN CONTROLS" }, { "T_EVNRELAY", "000" }, { "T_GPRTZ", "000" },
                { "T_GSMMODE", "N" } });
    addRow("Kx7DOOR.DBF",
        { { "T_NAME", "DOOR0" }, { "T_CTRLTAG", "CTRL0" }, { "T_BUSNO", "0" }, { "T_ADDR", "0" },
            { "T_DOORNO", "0" } });
    comm().LoadControllers();
    comm().LoadDoorNames();

    auto *online = window().findChild<LiveTransactionGrid *>(QStringLiteral("OnlineTransactionScreen"));
    ASSERT_TRUE(online);
    ASSERT_TRUE(waitUntil([&] { return codesOf(online).count(QStringLiteral("Ca")) == 4; }))
        << codesOf(online).join(u' ').toStdString();
    QStringList swipes;
    for (int row = 0; row < online->model()->rowCount(); ++row) {
        QStringList cells;
        for (const Column column : { LiveTransactionModel::TimeColumn, LiveTransactionModel::ControllerColumn,
                 LiveTransactionModel::DoorColumn, LiveTransactionModel::ReaderColumn,
                 LiveTransactionModel::CardColumn })
            cells << online->model()->index(row, column).data().toString();
        if (online->model()->index(row, LiveTransactionModel::TransactionColumn).data().toString().startsWith("(Ca)"))
            swipes << cells.join(u' ');
    }
    swipes.sort();
    EXPECT_EQ(swipes,
        QStringList({ "09:00:11 CTRL0 DOOR0 00 0000001000", "09:00:11 CTRL1 Door?? 00 0000001000",
            "09:00:12 CTRL0 DOOR0 00 0000001001", "09:00:12 CTRL1 Door?? 00 0000001001" }));

    whole.tearDown();
    bus.stop();
}

TEST_F(MainFormRunTest, ATerminationRequestWhileTheLoginIsShownAfterALogOutEndsTheRun)
{
    scriptOptions({ 0, QString() });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    window().show();

    // Wired as the program wires it: SIGTERM reaches the window as a
    // termination request.
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::received, &window(), [this](int) { window().TerminationRequested(); });
    // The log-out: the password again, then the login; the signal comes
    // while nobody is logged in and the login waits for somebody.
    modals.on<TPassWordEntryForm>([](TPassWordEntryForm &form) {
        QTest::keyClicks(form.PasswordEntry(), kInitialPassword);
        QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
    });
    bool loginShown = false;
    modals.on<TLoginForm>([&](TLoginForm &) {
        loginShown = true;
        clock.advanceMs(1000); // a second "Sb" would be a row of its own
        ::raise(SIGTERM);
    });
    // Inside the event loop, as a menu click runs.
    QTimer::singleShot(0, &window(), [this] { window().LogOut1Click(); });
    EXPECT_EQ(qApp->exec(), 0);

    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(CurrentUser().userId.isEmpty());
    EXPECT_FALSE(comm().PollingEnabled);
    EXPECT_EQ(comm().CommShutdownState, 2);
    EXPECT_FALSE(db().ParamTable.isOpen());
    // The log-out's "Sb" only: nobody was logged in when the run ended.
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Sb" }));
    EXPECT_EQ(dayRows().last()["NAME"], "Tarvin");

    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    EXPECT_TRUE(textLog().trimmed().endsWith(QStringLiteral("[Application Shut Down]")));
}

TEST_F(MainFormLiveTest, LiveTransactionsReachTheListsTheDoorFlagsAndEveryQueue)
{
    addControllerRow("0", "01", "CTRL-A");
    sim::Bus bus;
    sim::Controller &unit = bus.addController(1);
    unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 30)), "12345", "0000", "01", "Ca" });
    unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 40)), "0", "0000", "05", "Ag" });
    // The controller refuses the date and time: the download's error code.
    sim::Reply refused;
    refused.status = '0';
    unit.setReply("00", refused);
    bus.start();
    startUpOnCom1(bus);
    ASSERT_TRUE(window().MonitorRunning());
    ASSERT_TRUE(station().remoteModule());

    // Where the monitor's widgets are.
    auto *online = window().findChild<LiveTransactionGrid *>(QStringLiteral("OnlineTransactionScreen"));
    auto *alarms = window().findChild<LiveTransactionGrid *>(QStringLiteral("OnlineAlarmMonitor"));
    auto *acknow = window().TopPanel()->findChild<QToolButton *>(QStringLiteral("sbAcknow"));
    ASSERT_TRUE(online && alarms && acknow);
    EXPECT_TRUE(window().OnlinePages()->widget(0)->isAncestorOf(online));
    EXPECT_TRUE(window().OnlinePages()->widget(1)->isAncestorOf(alarms));
    EXPECT_TRUE(window().OnlinePages()->widget(1)->findChild<QLabel *>(QStringLiteral("AlarmTitle")));

    // The swipe and the door alarm, polled by the bus's thread.
    ASSERT_TRUE(waitUntil([&] { return codesOf(online).contains("Ag"); }));
    EXPECT_EQ(codesOf(online), QStringList({ "Sc", "Sa", "Ca", "Ag" }));
    EXPECT_EQ(columnOf(online, LiveTransactionModel::CardColumn)[2], "0000012345");
    EXPECT_EQ(columnOf(online, LiveTransactionModel::ControllerColumn)[2], "CTRL-A");
    EXPECT_EQ(columnOf(online, LiveTransactionModel::ReaderColumn)[3], "05");
    EXPECT_EQ(codesOf(alarms), QStringList({ "Ag" }));
    EXPECT_TRUE(window().isMaximized());
    EXPECT_TRUE(comm().DoorName(0, 1, 5).AlarmFlag);
    EXPECT_FALSE(comm().DoorName(0, 1, 1).AlarmFlag);
    EXPECT_TRUE(comm().AlarmPending());
    EXPECT_TRUE(window().LastTran()->text().startsWith(
        QString::fromUtf16(u"Last\u00A0Trans.\u00A0: 2024/03/05 08:59:40 CTRL-A")))
        << window().LastTran()->text().toStdString();
    EXPECT_EQ(window().LastTran()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // A download the controller refuses leaves its error code.
    SendDataEngine &engine = station().sendDataForm().engine();
    engine.BusNo = 0;
    engine.UnitAddr = 1;
    engine.OperationCode = DownloadOp::SendDateTime;
    engine.SingleData = QStringLiteral("20240305090000");
    engine.Run(&window());
    EXPECT_TRUE(engine.SendFailed);
    EXPECT_TRUE(std::any_of(bus.frames().cbegin(), bus.frames().cend(),
        [](const sim::Frame &f) { return f.kind == sim::Frame::Command && f.command == "00"; }));
    ASSERT_TRUE(waitUntil([&] { return codesOf(online).contains("x01"); }));
    EXPECT_EQ(codesOf(alarms), QStringList({ "Ag" }));
    // A warning makes no beep while an alarm waits.
    EXPECT_EQ(whole.messages().beeps(), 0);
    EXPECT_EQ(window().LastTran()->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // The acknowledgement is stored at once and clears the flags and the
    // alarm list when it comes back through the live queue.
    acknow->click();
    EXPECT_FALSE(comm().AlarmPending());
    ASSERT_TRUE(waitUntil([&] { return codesOf(online).endsWith("Sl"); }));
    EXPECT_EQ(columnOf(online, LiveTransactionModel::HolderColumn).last(), "Tarvin");
    EXPECT_EQ(alarms->model()->rowCount(), 1);
    EXPECT_EQ(columnOf(alarms, LiveTransactionModel::TransactionColumn), QStringList({ "" }));
    EXPECT_FALSE(comm().DoorName(0, 1, 5).AlarmFlag);

    // Every record's line in the queues of the remote terminals (119
    // characters) and of the transaction server (74), in the order listed.
    const QStringList listed = codesOf(online);
    EXPECT_EQ(listed, QStringList({ "Sc", "Sa", "Ca", "Ag", "x01", "Sl" }));
    const auto codesOfLines = [](const QStringList &lines, int length) {
        QStringList codes;
        for (const QString &line : lines) {
            EXPECT_EQ(line.size(), length) << line.toStdString();
            codes << line.left(3).trimmed();
        }
        return codes;
    };
    TRemoteModule &remote = *station().remoteModule();
    for (OnlineLineQueue *queue : { &remote.TransBuffer1, &remote.TransBuffer2, &remote.TransBuffer3 })
        EXPECT_EQ(codesOfLines(takeAll(*queue), TRemoteModule::LineLength), listed);
    OnlineLineQueue &serverQueue = station().transactionServer().TransBuffer();
    const QStringList serverLines = takeAll(serverQueue);
    EXPECT_EQ(codesOfLines(serverLines, TransactionServer::LineLength), listed);
    for (const QString &line : serverLines)
        serverQueue.Push(line);

    // A client of the transaction server polls them out, the swipe among them.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, station().transactionServer().server().port());
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    QStringList received;
    for (int poll = 0; poll <= serverLines.size(); ++poll) {
        QByteArray reply;
        client.write("P");
        ASSERT_TRUE(waitUntil([&] {
            reply += client.readAll();
            return reply == "XX" || reply.size() >= TransactionServer::WireLength;
        }));
        if (reply == "XX")
            break;
        received << QString::fromLatin1(reply);
    }
    ASSERT_EQ(received.size(), serverLines.size());
    EXPECT_TRUE(received[2].startsWith(QStringLiteral("Ca20240305085930012345"))) << received[2].toStdString();

    whole.tearDown();
    bus.stop();
}

} // namespace
