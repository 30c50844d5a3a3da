// The start of a run as the program makes it: the whole station on a
// temporary folder with the real main window, its first activation driven
// through the options and login dialogs by their object names, every box
// answered by the scripted message service, and the simulated controllers on
// pseudo-terminals as the serial ports.

#include "StartupStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TLoadCardHolderForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "platform/TerminationSignals.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuData.h"
#include "shell/TLoginForm.h"
#include "shell/TPortalisProMainForm.h"
#include "shell/TfrmStartupOp.h"
#include "shell/TitleText.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// Each test gets a station of its own from StartupStation. commandsOpen reduces the state of the
// menus and buttons to one set of names, which a test can compare with the empty set.
class MainFormStartupTest : public ::testing::Test, protected StartupStation
{
protected:
    // The rights-controlled items (every menu before Help) and buttons that are enabled.
    std::set<QString> commandsOpen()
    {
        MainMenu &menu = window().mainMenu();
        std::set<QString> names;
        // The comparison relies on the order of the menu enumeration: a menu placed after HelpMenu
        // would not be looked at.
        for (const mainmenu::MenuItem &item : mainmenu::menuItems())
            if (item.menu < mainmenu::HelpMenu && menu.action(QLatin1String(item.name))->isEnabled())
                names.insert(QLatin1String(item.name));
        // Buttons gated on the transaction server are skipped, so their state cannot disturb the
        // comparison with an empty set.
        for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
            if (button.gate != mainmenu::ButtonGate::TransactionServer
                && menu.button(QLatin1String(button.name))->isEnabled())
                names.insert(QLatin1String(button.name));
        return names;
    }
};

TEST_F(MainFormStartupTest, ATableThatCannotBeValidatedEndsTheStartUpAfterItsMessage)
{
    // Nobody has logged in: nothing is open from the moment the window is made.
    EXPECT_EQ(commandsOpen(), std::set<QString>());

    // A user table whose header is not a table's.
    QDir().mkpath(db().SysDataPath());
    // The file has to exist for this case, since a missing table is simply made new, as the first
    // run on an empty station shows. Its folder is made beforehand because opening a file for
    // writing creates no folders.
    QFile damaged(db().SysDataPath() + QStringLiteral("/Kx7USER.DBF"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(64, '\x7f'));
    // Closing flushes the bytes to the disk, where the start-up will read them.
    damaged.close();

    whole.messages().clear();
    scriptOptions({ 0 });
    // No login is asked for.
    startUp();

    EXPECT_TRUE(window().Terminated());
    EXPECT_FALSE(window().MonitorRunning());
    EXPECT_FALSE(comm().PollingEnabled);
    // An assertion and not an expectation, because back() on an empty list is undefined. Only the
    // last box is examined, as boxes about other tables may come before it.
    ASSERT_FALSE(whole.messages().boxes().empty());
    const auto &last = whole.messages().boxes().back();
    EXPECT_EQ(last.lines.Line2, "Report to System Support!");
    EXPECT_TRUE(last.lines.Line1.startsWith("Error :")) << last.lines.Line1.toStdString();
    EXPECT_EQ(window().UserPanel()->text(), "");
    EXPECT_EQ(commandsOpen(), std::set<QString>());
}

// Follows one complete start-up through its traces: the settings file, the parameter table, the
// table files, the day file, the window, the remote login table, the boxes and the text log. The
// last check needs the teardown, which writes the shut-down line.
TEST_F(MainFormStartupTest, FirstRunOnAnEmptyStation)
{
    whole.messages().clear();
    scriptOptions({ 0 });
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();

    EXPECT_TRUE(window().MonitorRunning());
    EXPECT_FALSE(window().Terminated());
    EXPECT_TRUE(comm().PollingEnabled);
    EXPECT_TRUE(comm().PollingStarted);

    // Every key of [Main] in the order of the table, and the scrambling key
    // only read.
    EXPECT_EQ(sectionOnDisk(QStringLiteral("Main")),
        QStringList({ "Beeper=0", "DoorLeftOpenAlarm=0", "ExportStartDelimitor=\"", "ExportEndDelimitor=\"",
            "CardTrExportFormat=TXT", "ExpoFileHeader=0", "RemoteTerminalNQB500=1", "CommPort=0", "CommBaud=9600",
            "RequestUpload=1", "ExpiryDuration=1" }));
    // The section is looked up during the start-up, but on a station that lacks it, it must not be
    // created.
    EXPECT_FALSE(ini().hasSection(QStringLiteral("WZ7301")));
    EXPECT_EQ(param("T_PORT"), "0");
    EXPECT_EQ(param("T_BAUD"), "9600");

    // Every table of the start-up set is open, and an independent reader reads its file.
    QStringList files;
    // The loop follows the program's own list, in which every step names its table by a member
    // pointer into the database object. Steps that OpenAll does not open are passed over, since
    // their tables need not be open here.
    for (const TPortalisDB::StartupStep &step : TPortalisDB::StartupSet()) {
        StationTable &table = db().*step.table;
        if (!step.openedByOpenAll)
            continue;
        EXPECT_TRUE(table.isOpen()) << table.name().toStdString();
        files << QDir(table.fileFolder()).filePath(table.fileName());
    }
    // Guards the loop above and the reader below against passing on an empty or much shortened
    // list.
    ASSERT_GE(files.size(), 25);
    QProcess python;
    // The paths follow the script on the command line and so become sys.argv[1:]. One record count
    // is printed per file, so the number of output lines must equal the number of files. With
    // strict decoding, a character that cannot be decoded raises an error and makes the exit code
    // non-zero.
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "for p in sys.argv[1:]:\n"
                           "    print(sum(1 for _ in dbfread.DBF(p, char_decode_errors='strict')))\n") }
            + files);
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(
        QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), files.size());

    // The communication object's start, then the login with the operator as holder.
    const QList<Row> rows = dayRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["TRANS_CODE"], "Sc");
    EXPECT_EQ(rows[1]["TRANS_CODE"], "Sa");
    EXPECT_EQ(rows[1]["NAME"], "Tarvin");
    EXPECT_EQ(CurrentUser().userId, "Tarvin");
    EXPECT_EQ(window().UserPanel()->text(), "User : [Tarvin]");
    EXPECT_EQ(
        window().windowTitle(), TitleText() + " -5.8.2.1 [32 Controller Version] " + station().globals().CompanyName);
    EXPECT_EQ(window().OnlinePages()->currentIndex(), 0);

    // The software users were copied into the remote terminals' login table.
    TKitMemRecord tarvin(QStringLiteral("Tarvin"), QString());
    // The record goes in with the user's name as its key and an empty text; the text compared
    // below is what the search put there.
    ASSERT_TRUE(comm().LoginUserTable().Execute(TKitMemDB::OpFind, tarvin));
    // The text is filled with blanks to 35 characters: a value of 8 characters is followed by 27
    // blanks.
    EXPECT_EQ(tarvin.Text(), CurrentUser().password.leftJustified(35, u' '));

    // The boxes of the run: one per table made, then the time
    // synchronisation notice; nothing was asked.
    auto boxes = whole.messages().boxes();
    ASSERT_GE(boxes.size(), 2u);
    // Taken as a copy, since pop_back below destroys the element that a reference would point to.
    const ScriptedMessageService::Box notice = boxes.back();
    EXPECT_EQ(
        notice.text(), "Auto Time Synchronization will be started in 1 minute time.\nPlease check your PC clock!");
    EXPECT_EQ(notice.kind, 2);
    boxes.pop_back();
    // There may be more boxes than files, because the file list leaves out the steps that OpenAll
    // does not open.
    EXPECT_GE(boxes.size(), files.size());
    for (const auto &box : boxes) {
        EXPECT_FALSE(box.question) << box.text().toStdString();
        EXPECT_TRUE(box.lines.Line1.endsWith(QStringLiteral(" table not found!"))) << box.text().toStdString();
        EXPECT_EQ(box.lines.Line2, "New table created.");
    }

    EXPECT_EQ(logLines(QStringLiteral("Application Start Up")), 1);
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 0);
    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
}

// Takes readings at two moments inside the start-up, at the login and at the time synchronisation
// notice. The port must already be open at the first, yet no frame may have passed by either.
// Afterwards the swipe shows that polling really began.
TEST_F(MainFormStartupTest, PollingStartsOnlyAtTheLastStep)
{
    addControllerRow("0", "01", "CTRL-A");
    sim::Bus bus;
    const QDateTime swipeAt(QDate(2024, 3, 5), QTime(8, 59, 30));
    // The swipe is waiting in the controller from the beginning, so that the polling has something
    // to fetch as soon as it is switched on.
    bus.addController(1).addEvent({ swipeAt, "12345", "0000", "01", "Ca" });
    bus.start();
    usePort(1, bus);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);

    // The starting values, false and -1, are not the expected ones, so a login handler that never
    // ran makes the checks fail.
    bool portOpenAtLogin = false;
    int framesAtLogin = -1;
    scriptOptions({});
    // The login is answered by hand instead of through scriptLogin, because the port and the frame
    // count have to be read while the dialog is still waiting.
    modals.on<TLoginForm>([&](TLoginForm &form) {
        portOpenAtLogin = comm().busLink(0).port().IsOpen();
        framesAtLogin = bus.frameCount();
        QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
        QTest::keyClicks(form.Password(), kInitialPassword);
        form.findChild<QPushButton *>("bbnOK")->click();
    });
    // The last box before the flags: the controller is loaded, polling not yet on.
    std::optional<bool> pollingAtNotice;
    int framesAtNotice = -1;
    bool controllerLoadedAtNotice = false;
    // Runs as a box is reported, in the middle of the start-up. Other boxes are ignored. Either of
    // the two polling flags counts as polling having begun, so both must still be off for the
    // check below to hold.
    whole.messages().onBox = [&](const ScriptedMessageService::Box &box) {
        if (box.lines.Line1.startsWith(QStringLiteral("Auto Time Synchronization"))) {
            pollingAtNotice = comm().PollingEnabled || comm().PollingStarted;
            framesAtNotice = bus.frameCount();
            controllerLoadedAtNotice = comm().Controller(0, 1).Configured;
        }
    };
    startUp();
    // The hook writes to local variables of this test; removing it keeps later boxes from changing
    // the readings.
    whole.messages().onBox = nullptr;

    EXPECT_TRUE(portOpenAtLogin);
    EXPECT_EQ(framesAtLogin, 0);
    ASSERT_TRUE(pollingAtNotice.has_value());
    EXPECT_FALSE(*pollingAtNotice);
    EXPECT_EQ(framesAtNotice, 0);
    EXPECT_TRUE(controllerLoadedAtNotice);
    EXPECT_TRUE(window().MonitorRunning());
    // The start-up showed the loaded controller on the page "Controller List".
    const auto *controllers = window().OnlinePages()->widget(3)->findChild<QTableWidget *>("ControllerListGrid");
    ASSERT_NE(controllers, nullptr);
    // The row follows the unit address: the controller at address 1 stands in row 1, and row 0,
    // for which no controller was added, shows a dash.
    EXPECT_EQ(controllers->item(1, 1)->text(), QStringLiteral("CTRL-A"));
    EXPECT_EQ(controllers->item(0, 1)->text(), QStringLiteral("-"));

    // The swipe the controller holds is polled and stored.
    const auto swipes = [&] {
        // Reads the day file again on each call and keeps only the Ca rows, so the start-up's own
        // rows cannot satisfy the wait.
        QList<Row> found = dayRows();
        found.removeIf([](const Row &r) { return r["TRANS_CODE"] != "Ca"; });
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return !swipes().isEmpty(); }));
    EXPECT_EQ(swipes()[0]["CARDNO"], "0000012345");
    // The scan panel of bus 0 showed the unit as it was polled.
    ASSERT_TRUE(waitUntil([&] { return window().ScanPanel1()->text() == " 01  "; }));

    // The station goes down before the bus stops, so the other end of its serial line is still
    // there while it closes.
    whole.tearDown();
    bus.stop();
}

// Port and speed are set up so that a start-up going on after Cancel would have a port to open.
// The closed port, the missing tables and the frame count of 0 show that it did not.
TEST_F(MainFormStartupTest, CancelInTheOptionsDialogEndsTheProgramBeforeAnyTableOrPort)
{
    sim::Bus bus;
    bus.start();
    usePort(1, bus);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommBaud"), 4800);

    int startLinesAtDialog = -1;
    modals.on<TfrmStartupOp>([&](TfrmStartupOp &form) {
        // Read while the dialog is open: the start line must already be in the text log before
        // anything is asked.
        startLinesAtDialog = logLines(QStringLiteral("Application Start Up"));
        // Port 3 is chosen only to be thrown away. Had Cancel stored the choice, the settings
        // would hold 3 instead of the 1 written above.
        form.rdgComm0()->setItemIndex(3);
        form.findChild<QPushButton *>("bbnCancel")->click();
    });
    startUp();

    EXPECT_EQ(startLinesAtDialog, 1);
    EXPECT_TRUE(window().Terminated());
    EXPECT_FALSE(window().MonitorRunning());
    EXPECT_FALSE(comm().PollingEnabled);
    EXPECT_FALSE(comm().busLink(0).port().IsOpen());
    EXPECT_EQ(sysDataTables(), "");
    // The port and speed as read, not as chosen in the dialog.
    EXPECT_EQ(ini().readString(QStringLiteral("Main"), QStringLiteral("CommPort")), "1");
    EXPECT_EQ(ini().readString(QStringLiteral("Main"), QStringLiteral("CommBaud")), "4800");

    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    // The communication object's start and end are recorded even in a run without a login; no Sa
    // or Sb stands between them.
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sd" }));
    EXPECT_EQ(bus.frameCount(), 0);
    bus.stop();
}

// A signal while the options are asked (a machine shutting down at the first
// start): no table exists yet, so the close may not try to pack any; the run
// ends as Cancel ends it, with no box and without waiting for an answer.
TEST_F(MainFormStartupTest, ATerminationRequestWhileTheOptionsAreAskedEndsTheProgramAsCancelDoes)
{
    // Must exist before the signal is raised: under the default action of SIGTERM the signal would
    // end the test process itself.
    TerminationSignals termination;
    // The window is the context object of the connection, so the connection ends with the window
    // when the teardown destroys it.
    QObject::connect(
        &termination, &TerminationSignals::received, &window(), [this](int) { window().TerminationRequested(); });
    whole.messages().clear();
    bool asked = false;
    modals.on<TfrmStartupOp>([&](TfrmStartupOp &) {
        asked = true;
        ::raise(SIGTERM);
    });
    // Inside the event loop, as the first activation runs.
    QTimer::singleShot(0, &window(), [this] { window().FormActivate(); });
    // The activation queued above runs only once this loop does. The call returns when the
    // application quits, so reaching the checks already shows that the request ended the run.
    EXPECT_EQ(qApp->exec(), 0);

    EXPECT_TRUE(asked);
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(window().Terminated());
    EXPECT_FALSE(window().MonitorRunning());
    EXPECT_TRUE(whole.messages().boxes().empty());
    EXPECT_EQ(sysDataTables(), "");

    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sd" }));
}

// A signal while the start-up's login waits: the tables are open, so the run
// ends as a confirmed close ends it; but nobody has logged in, so there is no
// "Log Out" to record, only the communication object's end.
TEST_F(MainFormStartupTest, ATerminationRequestWhileTheStartUpLoginIsShownRecordsNoLogOut)
{
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::received, &window(), [this](int) { window().TerminationRequested(); });
    scriptOptions({ 0 });
    bool loginShown = false;
    // The signal is raised from inside the login's handler, the moment at which the tables are
    // open but no user is set. The dialog gets no other answer.
    modals.on<TLoginForm>([&](TLoginForm &) {
        loginShown = true;
        ::raise(SIGTERM);
    });
    QTimer::singleShot(0, &window(), [this] { window().FormActivate(); });
    EXPECT_EQ(qApp->exec(), 0);

    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(window().MonitorRunning());
    // The same final state as after a confirmed close of the window, together with the closed
    // parameter table.
    EXPECT_EQ(comm().CommShutdownState, 2);
    EXPECT_FALSE(db().ParamTable.isOpen());
    // Only the start is recorded so far. Sd is added by the teardown, which ends the communication
    // object, and is checked after it.
    EXPECT_EQ(dayCodes(), QStringList({ "Sc" }));

    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sd" }));
}

TEST_F(MainFormStartupTest, FailedLoginEndsTheProgramWithNoControllerLoaded)
{
    // With a controller in the table, the check that none is configured means something: on an
    // empty station it would hold anyway.
    addControllerRow("0", "01", "CTRL-A");
    scriptOptions({ 0 });
    scriptLogin(QStringLiteral("Tarvin"), QStringLiteral("wrong"));
    startUp();

    EXPECT_TRUE(window().Terminated());
    EXPECT_FALSE(window().MonitorRunning());
    EXPECT_FALSE(comm().PollingEnabled);
    EXPECT_FALSE(comm().Controller(0, 1).Configured);
    // On a first run the notes about newly made tables are listed among the errors too, so only
    // the last entry is compared.
    EXPECT_EQ(whole.messages().errors().last(), "Invalid password!");
    EXPECT_EQ(window().UserPanel()->text(), "");

    whole.tearDown();
    EXPECT_EQ(logLines(QStringLiteral("Application Shut Down")), 1);
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sd" }));
}

TEST_F(MainFormStartupTest, ALaterActivationDoesNothing)
{
    scriptOptions({ 0, QString(), false });
    startUp();
    // Asserted first, because the second activation proves nothing unless the first one was
    // counted.
    ASSERT_TRUE(window().StartupEntered());
    window().FormActivate(); // no dialog: the script would fail on a second one
    EXPECT_TRUE(modals.done());
}

// The keys of [Main] as the options dialog shows them and as Cancel stores them.
TEST(MainFormSettingsTest, MainKeyCases)
{
    // Each case writes a settings file, starts a station on it and cancels the options dialog. The
    // expected lines are in file order: keys already present keep their place and missing ones
    // follow in the program's order. Thus "CommPort=9" becomes "CommPort=0" but stays first, ahead
    // of Beeper.
    const struct
    {
        const char *name;
        QString main; // the [Main] section before the run, empty for none
        int shownPort;
        QStringList stored;
    } cases[] = {
        { "no section", QString(), 0,
            { "Beeper=0", "DoorLeftOpenAlarm=0", "ExportStartDelimitor=\"", "ExportEndDelimitor=\"",
                "CardTrExportFormat=TXT", "ExpoFileHeader=0", "RemoteTerminalNQB500=1", "CommPort=0", "CommBaud=9600",
                "RequestUpload=1", "ExpiryDuration=1" } },
        { "port 9", "CommPort=9", 0,
            { "CommPort=0", "Beeper=0", "DoorLeftOpenAlarm=0", "ExportStartDelimitor=\"", "ExportEndDelimitor=\"",
                "CardTrExportFormat=TXT", "ExpoFileHeader=0", "RemoteTerminalNQB500=1", "CommBaud=9600",
                "RequestUpload=1", "ExpiryDuration=1" } },
        { "port -1", "CommPort=-1", 0,
            { "CommPort=0", "Beeper=0", "DoorLeftOpenAlarm=0", "ExportStartDelimitor=\"", "ExportEndDelimitor=\"",
                "CardTrExportFormat=TXT", "ExpoFileHeader=0", "RemoteTerminalNQB500=1", "CommBaud=9600",
                "RequestUpload=1", "ExpiryDuration=1" } },
        { "every key set, speed 1200, an unknown key kept",
            "Beeper=2\r\nDoorLeftOpenAlarm=TRUE\r\nExportStartDelimitor=<\r\nExportEndDelimitor=>\r\n"
            "CardTrExportFormat=CSV\r\nExpoFileHeader=1\r\nRemoteTerminalNQB500=0\r\nCommPort=4\r\nCommBaud=1200\r\n"
            "RequestUpload=0\r\nExpiryDuration=300\r\nOther=x",
            4,
            { "Beeper=2", "DoorLeftOpenAlarm=1", "ExportStartDelimitor=<", "ExportEndDelimitor=>",
                "CardTrExportFormat=CSV", "ExpoFileHeader=1", "RemoteTerminalNQB500=0", "CommPort=4", "CommBaud=1200",
                "RequestUpload=0", "ExpiryDuration=1", "Other=x" } },
    };
    // The last case shows the conversions: TRUE is stored as 1 and an ExpiryDuration of 300 as 1,
    // while the speed 1200 is kept although the dialog shows 9600.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            QFile file(dir.filePath(QStringLiteral("TARVIN.INI")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // This section stands in every case's file and must come out unchanged, whatever
            // happens to [Main].
            QByteArray text = "[WZ7301]\r\nEncode=FALSE\r\n";
            if (!c.main.isEmpty())
                text += "[Main]\r\n" + c.main.toLatin1() + "\r\n";
            file.write(text);
        }
        ModalSafetyNet safetyNet;
        ScriptedMessageService boxes;
        boxes.answer(mrNo);
        Station station(dir.path());
        StationOptions options;
        // The builder calls this function to make the window, which puts the real main window on
        // the station. It holds the station by reference, so the station has to outlive it.
        options.mainWindow = [&station] { return std::make_unique<TPortalisProMainForm>(station); };
        StationBuilder::Build(station, options);
        auto &window = *qobject_cast<TPortalisProMainForm *>(station.mainWindow());

        // Differs from every port expected below and from -1, the usual index for no selection, so
        // a dialog that never opened cannot pass for a result.
        int shownPort = -2;
        QString shownBaud;
        onNextModal<TfrmStartupOp>([&](TfrmStartupOp &form) {
            shownPort = form.rdgComm0()->itemIndex();
            shownBaud = form.cmbBaud()->currentText();
            form.findChild<QPushButton *>("bbnCancel")->click();
        });
        window.FormActivate();
        EXPECT_EQ(shownPort, c.shownPort);
        EXPECT_EQ(shownBaud, "9600");
        // Works for the port cases as well: their first stored line is CommPort, not Beeper, and
        // the mode expected there is 0.
        EXPECT_EQ(window.AlarmSoundMode(), c.stored[0] == "Beeper=2" ? 2 : 0);

        const QString ini = dir.filePath(QStringLiteral("TARVIN.INI"));
        EXPECT_EQ(iniSectionOnDisk(ini, QStringLiteral("Main")), c.stored);
        EXPECT_EQ(iniSectionOnDisk(ini, QStringLiteral("WZ7301")), QStringList { "Encode=FALSE" });
    }
}

// Separates three values of one setting: the dialog first shows 9600, the settings and the
// parameter table keep 1200 as entered, and the port itself runs at 2400.
TEST_F(MainFormStartupTest, ASpeedNotAmongTheNineIsStoredAndOpensBusZeroAt2400)
{
    // The bus is never started; only its device is needed, so that the port can be opened.
    sim::Bus bus;
    usePort(1, bus);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommBaud"), 1200);
    QString shownBaud;
    modals.on<TfrmStartupOp>([&](TfrmStartupOp &form) {
        shownBaud = form.cmbBaud()->currentText();
        // The list does not offer this speed, and a combo box takes text from outside its list
        // only when it is editable.
        form.cmbBaud()->setCurrentText(QStringLiteral("1200"));
        form.findChild<QPushButton *>("bbnOK")->click();
    });
    // The login is not completed, which ends the run. By then bus 0 is already open, and that is
    // what the checks need.
    scriptLogin(QString(), QString(), false);
    startUp();

    EXPECT_EQ(shownBaud, "9600");
    EXPECT_EQ(ini().readString(QStringLiteral("Main"), QStringLiteral("CommBaud")), "1200");
    EXPECT_EQ(param("T_PORT"), "1");
    EXPECT_EQ(param("T_BAUD"), "1200");
    ASSERT_TRUE(comm().busLink(0).port().IsOpen());
    EXPECT_EQ(comm().busLink(0).port().devicePath(), bus.deviceName());
    EXPECT_EQ(comm().busLink(0).port().BaudRate(), br2400);
    EXPECT_TRUE(window().Terminated());
}

// The second bus from T_PORT1 and T_BAUD1, bus 0 on COM1.
TEST(MainFormSecondBusTest, SecondBusCases)
{
    const struct
    {
        const char *name;
        QString port1;
        QString baud1;
        // As the cases show, 0 stands for no second port entered, 1 for one that was entered but
        // not opened, and 2 for an open one.
        quint8 state;
        int secondPort;
        // A port that is out of range or already used by bus 0 is reset to "0" in the table: "9"
        // becomes "0", although the window still reports 9. A bad speed leaves the port as it was,
        // so "2" stays "2".
        QString storedPort1;
        bool open;
    } cases[] = {
        { "no second port", "", "9600", 0, 0, "", false },
        { "port 0", "0", "9600", 1, 0, "0", false },
        { "the port of bus 0", "1", "9600", 1, 1, "0", false },
        { "a port above 8", "9", "9600", 1, 9, "0", false },
        { "too fast", "2", "38400", 1, 2, "2", false },
        { "a speed that is not digits", "2", "fast", 1, 2, "2", false },
        { "opened", "2", "19200", 2, 2, "2", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartupStation s;
        sim::Bus bus0;
        sim::Bus bus1;
        s.usePort(1, bus0);
        s.usePort(2, bus1);
        // Written before the start-up, which reads both fields when it decides about the second
        // bus.
        s.setParams({ { "T_PORT1", c.port1 }, { "T_BAUD1", c.baud1 } });
        s.scriptOptions({ 1 });
        s.scriptLogin(QString(), QString(), false);
        s.startUp();

        EXPECT_EQ(s.station().globals().SecondBusState.load(), c.state);
        EXPECT_EQ(s.window().SecondPort(), c.secondPort);
        EXPECT_EQ(s.param("T_PORT1"), c.storedPort1);
        EXPECT_TRUE(s.comm().busLink(0).port().IsOpen());
        TSxComm32 &port = s.comm().busLink(1).port();
        EXPECT_EQ(port.IsOpen(), c.open);
        if (c.open) {
            EXPECT_EQ(port.devicePath(), bus1.deviceName());
            EXPECT_EQ(port.BaudRate(), br19200);
        }
        QStringList errors = s.whole.messages().errors();
        // Notes about new tables are counted as errors and belong to any first run. With them
        // removed the list must be empty: a second port that is turned down is passed over without
        // a message.
        errors.removeAll(QStringLiteral("New table created."));
        EXPECT_EQ(errors, QStringList());
    }
}

TEST_F(MainFormStartupTest, OpenSerialChannelCases)
{
    sim::Bus bus;
    usePort(1, bus);
    // COM3 is mapped to a device that does not exist, so opening it is really attempted and fails,
    // unlike the ports that are rejected by their number.
    ini().writeString(QStringLiteral("Ports"), QStringLiteral("COM3"), folder + QStringLiteral("/no-such-tty"));
    whole.messages().clear();
    const struct
    {
        const char *name;
        int port;
        // A position in the list of nine speeds: 4 gives 19200, while 12 lies outside the list and
        // falls back to 2400.
        int baudIndex;
        bool open;
        TBaudRate rate;
        // Tells the two kinds of failure apart: an attempt that fails reports one error box, while
        // a port number outside 1 to 8 is passed over in silence.
        bool refused;
    } cases[] = {
        { "no port", 0, 2, false, br9600, false },
        { "a port above 8", 9, 2, false, br9600, false },
        { "COM1 at 19200", 1, 4, true, br19200, false },
        { "an index outside the nine", 1, 12, true, br2400, false },
        { "a port that cannot be opened", 3, 2, false, br9600, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        whole.messages().clear();
        // Closes bus 0 again, so that a port left open by the previous case cannot be taken for
        // this one's result.
        comm().OpenBusPort(false, 0, 0, 0);
        EXPECT_EQ(window().startup().OpenSerialChannel(0, c.port, c.baudIndex), c.open);
        TSxComm32 &port = comm().busLink(0).port();
        EXPECT_EQ(port.IsOpen(), c.open);
        if (c.open)
            EXPECT_EQ(port.BaudRate(), c.rate);
        if (!c.refused) {
            EXPECT_TRUE(whole.messages().boxes().empty());
            continue;
        }
        ASSERT_EQ(whole.messages().boxes().size(), 1u);
        const auto &box = whole.messages().boxes()[0];
        EXPECT_EQ(box.kind, 1);
        EXPECT_TRUE(box.lines.Line1.startsWith(QStringLiteral("Error : "))) << box.lines.Line1.toStdString();
        EXPECT_TRUE(box.lines.Line1.contains(QStringLiteral("COM3"))) << box.lines.Line1.toStdString();
        EXPECT_EQ(box.lines.Line2, "Report to System Support!");
    }
    // The port is closed before the simulated bus, a local object, disappears at the end of the
    // test.
    comm().OpenBusPort(false, 0, 0, 0);
}

TEST_F(MainFormStartupTest, WindowTitleCases)
{
    // Puts translated text in angle brackets. The expected title therefore shows that only
    // "Controller Version" goes through translation, and neither the program's name nor the
    // company's does.
    MarkingTranslator translator;
    // No start-up runs in this test, so the parameter table is made and opened by hand before its
    // record can be edited.
    db().CheckParamTable();
    db().OpenParamTable();
    // With an empty name the title ends in the blank that precedes it. The second name holds a
    // percent sign, which must reach the title unchanged.
    for (const QString &company : { QString(), QStringLiteral("Harbour Works 100%") }) {
        SCOPED_TRACE(company.toStdString());
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        t.fieldByName(QStringLiteral("T_COMP")).setAsString(company);
        t.fieldByName(QStringLiteral("T_COMPLOGO")).setAsString(QStringLiteral("Y"));
        t.post();
        window().SetWindowTitle();
        EXPECT_EQ(window().windowTitle(), "Portalis Ovren Pro -5.8.2.1 [32 <Controller Version>] " + company);
        EXPECT_EQ(station().globals().CompanyName, company);
        EXPECT_EQ(station().globals().CompanyLogoFlag, "Y");
    }
}

TEST(MainFormScreenTest, ScreenSizeCases)
{
    MarkingTranslator translator;
    // The limits, 800 by 600, are inclusive and apply to each side separately: 1024 x 599 fails on
    // its height alone and 799 x 768 on its width alone.
    const struct
    {
        QSize size;
        bool accepted;
    } cases[] = {
        { { 800, 600 }, true },
        { { 1024, 600 }, true },
        { { 1024, 599 }, false },
        { { 799, 768 }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        // Created before the check, so that its message is recorded here, and anew for each size,
        // so that the counts do not add up.
        ScriptedMessageService boxes;
        EXPECT_EQ(MainStartup::CheckScreenResolution(c.size), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        // The size stands outside the brackets, so only the sentence is translated: 1024 x 599
        // gives "<Invalid screen resolution!>(1024 x 599)".
        EXPECT_EQ(boxes.errors(),
            QStringList {
                QStringLiteral("<Invalid screen resolution!>(%1 x %2)").arg(c.size.width()).arg(c.size.height()) });
    }
}

} // namespace
