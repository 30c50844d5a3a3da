// The end of a session and of a run, on a whole station with every table and
// a logged-in user: the refusal while an alarm is pending (also one that came
// in while the password was typed), the password asked again, the log-out
// that leads only to a new login, the close that stops polling, closes the
// tables and may copy the system files to BACKUP, and the last text log line.

#include "ShellTestSupport.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "shell/LoginCheck.h"
#include "shell/StationSession.h"
#include "shell/StationShutdown.h"
#include "shell/TLoginForm.h"
#include "shell/TPassWordEntryForm.h"
#include "shell/TitleText.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/TProgressForm.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("Morvek"); // Tarvin's initial password on a new station

// The main window as far as the end of a run goes: it forwards its close,
// its destruction and its Quit menu.
class EndingWindow : public QWidget
{
public:
    EndingWindow(Station &station, StationSession::Hooks hooks, StationShutdown::Options options)
        : session(station, this, std::move(hooks))
        , shutdown(station, this, session, std::move(options))
    { }
    ~EndingWindow() override { shutdown.FormDestroy(); }

    StationSession session;
    StationShutdown shutdown;

protected:
    void closeEvent(QCloseEvent *event) override { shutdown.CloseEvent(event); }
};

// A clock one second further at every reading, so that two events of the
// same kind are two rows of the day file (a row delivered twice is stored
// once). Threads read it too.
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

// What the communication object and the tables were like at one wait of the shutdown.
struct Wait
{
    int ms;
    bool pollingEnabled;
    int shutdownState;
    bool tablesOpen;
};

// Installed for a while in front of the scripted service: notes what the
// progress window showed when each box came.
class ProgressWatch : public MessageService
{
public:
    explicit ProgressWatch(ScriptedMessageService &inner)
        : m_inner(inner)
    {
        setCurrent(this);
    }
    ~ProgressWatch() override { setCurrent(&m_inner); }

    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override
    {
        seen << progressNow();
        m_inner.showMessageBox(title, lines, kind, owner);
    }
    int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override
    {
        return m_inner.askYesNo(title, lines, kind, owner);
    }

    // "position caption" of the visible progress window, or "none".
    static QString progressNow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TProgressForm *>(w); p && p->isVisible())
                return QStringLiteral("%1/%2 %3 %4")
                    .arg(p->ProgressBar()->value())
                    .arg(p->ProgressBar()->maximum())
                    .arg(p->TopMsg()->text(), p->BottomMsg()->text());
        return QStringLiteral("none");
    }

    QStringList seen;

private:
    ScriptedMessageService &m_inner;
};

class SessionShutdownTest : public ::testing::Test
{
protected:
    SessionShutdownTest()
    {
        // Every table of a new station, open as start-up leaves them.
        db().ValidateDataFiles();
        makeWindow();
        loginShowings.push_back({ QStringLiteral("Tarvin"), kPassword, true });
        EXPECT_TRUE(login());
        boxes().clear();
        calls.clear();
    }

    ~SessionShutdownTest() override { window.reset(); }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    TCommSys &comm() { return station().comm(); }
    ScriptedMessageService &boxes() { return whole.messages(); }

    void makeWindow()
    {
        StationSession::Hooks hooks;
        hooks.login = [this] { return login(); };
        hooks.disableMenus = [this] { calls << QStringLiteral("menus disabled [%1]").arg(CurrentUser().userId); };
        hooks.showLatestTransactions = [this] { calls << QStringLiteral("latest transactions"); };
        hooks.setUserPanel = [this](const QString &text) { calls << QStringLiteral("panel ") + text; };
        StationShutdown::Options options;
        options.backupOnExit = [this] { return backupOnExit; };
        options.wait = [this](int ms) {
            waits.push_back({ ms, comm().PollingEnabled, comm().CommShutdownState, db().ParamTable.isOpen() });
            QCoreApplication::processEvents();
        };
        window = std::make_unique<EndingWindow>(station(), hooks, options);
        window->show();
    }

    // The main window's login, driven by the next scripted showing of the dialog.
    bool login()
    {
        const Showing s = loginShowings.empty() ? Showing { {}, {}, false } : loginShowings.front();
        if (!loginShowings.empty())
            loginShowings.erase(loginShowings.begin());
        calls << QStringLiteral("login [%1]").arg(CurrentUser().userId);
        if (++loginsAsked > 10) {
            ADD_FAILURE() << "the login is asked for ever";
            return true;
        }
        onNextModal<TLoginForm>([s](TLoginForm &form) {
            QTest::keyClicks(form.UserId(), s.userId);
            QTest::keyClicks(form.Password(), s.password);
            form.findChild<QPushButton *>(s.ok ? "bbnOK" : "bbnCancel")->click();
        });
        QString userId;
        QString password;
        if (!TLoginForm::AskUser(window.get(), userId, password)
            || !LoginCheck(db()).Login(userId, password, window.get()))
            return false;
        window->session.RecordEvent(QStringLiteral("Sa"));
        return true;
    }

    // The password dialog's next showing: what is typed, and what happens meanwhile.
    void typePassword(const QString &typed, std::function<void()> meanwhile = {})
    {
        onNextModal<TPassWordEntryForm>([typed, meanwhile](TPassWordEntryForm &form) {
            if (meanwhile)
                meanwhile();
            QTest::keyClicks(form.PasswordEntry(), typed);
            QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
        });
    }

    // A class 2 event, as the hard disk check stores it.
    void raiseAlarm()
    {
        comm().LogTransaction(QStringLiteral("Sg"), {}, {}, {}, {}, {}, {}, {});
        ASSERT_TRUE(comm().AlarmPending());
    }

    QStringList storedCodes()
    {
        QStringList codes;
        DbfTable table;
        table.open(logData, QStringLiteral("TR20240305.DBF"));
        for (table.first(); !table.eof(); table.next())
            codes << table.fieldByName(QStringLiteral("TRANS_CODE")).asString().trimmed();
        return codes;
    }

    int shutDownLines()
    {
        QFile log(textLog);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromLatin1(log.readAll()).count(QStringLiteral("[Application Shut Down]"));
    }

    QStringList backupFiles() const
    {
        return QDir(whole.path(QStringLiteral("BACKUP"))).entryList(QDir::Files, QDir::Name);
    }

    // Closes the window as its close button does; true when it closed.
    bool closeWindow()
    {
        window->close();
        return !window->isVisible();
    }

    struct Showing
    {
        QString userId;
        QString password;
        bool ok;
    };

    TickingClock clock;
    ScopedClock useClock { clock };
    WholeStation whole { WholeStation::Options { false, false } };
    const QString logData = whole.path(QStringLiteral("LOGDATA"));
    const QString textLog = whole.path(QStringLiteral("Portalisv5.Log"));
    ModalSafetyNet safetyNet;
    std::unique_ptr<EndingWindow> window;
    std::vector<Showing> loginShowings;
    int loginsAsked = 0;
    bool backupOnExit = false;
    QStringList calls;
    std::vector<Wait> waits;
};

TEST_F(SessionShutdownTest, APendingAlarmRefusesLogOutAndCloseAndYesAcknowledgesIt)
{
    for (const bool closing : { false, true })
        for (const int answer : { mrNo, mrYes }) {
            SCOPED_TRACE(closing ? "close" : "log out");
            SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
            if (!comm().AlarmPending())
                raiseAlarm();
            boxes().clear();
            boxes().answer(answer);
            if (closing)
                EXPECT_FALSE(closeWindow());
            else
                window->session.LogOut1Click();

            ASSERT_EQ(boxes().boxes().size(), 1u); // no password was asked
            const auto &box = boxes().boxes()[0];
            EXPECT_TRUE(box.question);
            EXPECT_EQ(box.kind, 0);
            EXPECT_EQ(box.text(), "Warning :\nPlease acknowledge the alarm first!");
            EXPECT_EQ(comm().AlarmPending(), answer != mrYes);
            EXPECT_EQ(CurrentUser().userId, "Tarvin");
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_FALSE(storedCodes().contains("Sb"));
        }
    // The user's ID goes with the acknowledgements.
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sg", "Sl", "Sg", "Sl" }));
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(comm().CommShutdownState, 0);
    EXPECT_TRUE(db().ParamTable.isOpen());
}

TEST_F(SessionShutdownTest, AnAlarmThatComesWhileThePasswordIsTypedStillRefuses)
{
    for (const bool closing : { false, true }) {
        SCOPED_TRACE(closing ? "close" : "log out");
        if (comm().AlarmPending())
            comm().LogTransaction(QStringLiteral("Sl"), {}, {}, {}, {}, {}, {}, {});
        boxes().clear();
        boxes().answer(mrNo);
        typePassword(kPassword, [this] { raiseAlarm(); });
        if (closing)
            EXPECT_FALSE(closeWindow());
        else
            window->session.LogOut1Click();
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().boxes()[0].lines.Line2, "Please acknowledge the alarm first!");
        EXPECT_EQ(CurrentUser().userId, "Tarvin");
        EXPECT_FALSE(storedCodes().contains("Sb"));
    }
    EXPECT_TRUE(waits.empty());
    // Refused, the close can be asked again at once and goes through.
    comm().LogTransaction(QStringLiteral("Sl"), {}, {}, {}, {}, {}, {}, {});
    typePassword(kPassword);
    EXPECT_TRUE(closeWindow());
}

TEST_F(SessionShutdownTest, TheRightPasswordIsNeededAgainUnlessBothAreBlank)
{
    const struct
    {
        const char *name;
        bool blankStored;
        QString typed;
        bool passes;
    } cases[] = {
        { "wrong password", false, QStringLiteral("morvek"), false },
        { "blank against a password", false, QString(), false },
        { "blank against blank", true, QString(), true },
        { "a password against blank", true, kPassword, false },
    };
    for (const bool closing : { false, true })
        for (const auto &c : cases) {
            SCOPED_TRACE(closing ? "close" : "log out");
            SCOPED_TRACE(c.name);
            boxes().clear();
            calls.clear();
            const QString stored = CurrentUser().password;
            if (c.blankStored)
                CurrentUser().password.clear();
            typePassword(c.typed);
            const qsizetype before = storedCodes().count("Sb");
            bool closed = false;
            if (closing) {
                closed = closeWindow();
            } else {
                loginShowings.push_back({ QStringLiteral("Tarvin"), kPassword, true });
                window->session.LogOut1Click();
                if (!c.passes)
                    loginShowings.clear();
            }
            CurrentUser().password = stored;

            EXPECT_EQ(boxes().errors(), c.passes ? QStringList() : QStringList { "Invalid Password!" });
            EXPECT_EQ(closed, closing && c.passes);
            if (!closing) {
                EXPECT_EQ(calls.isEmpty(), !c.passes);
            }
            EXPECT_EQ(storedCodes().count("Sb") - before, c.passes ? 1 : 0);
            if (closing && c.passes)
                break; // the run has ended
        }
}

TEST_F(SessionShutdownTest, LogOutEmptiesTheWindowAndOnlyANewLoginLeadsBack)
{
    typePassword(kPassword);
    loginShowings = { { QStringLiteral("Tarvin"), kPassword, false }, { QStringLiteral("Tarvin"), "wrong", true },
        { QStringLiteral("Nobody"), kPassword, true }, { QStringLiteral("Tarvin"), kPassword, true } };
    window->session.LogOut1Click();

    EXPECT_EQ(calls,
        (QStringList { "latest transactions", "menus disabled [Tarvin]", "panel User : []", "login []", "login []",
            "login []", "login []" }));
    EXPECT_EQ(boxes().errors(), (QStringList { "Invalid password!", "No record found!" }));
    EXPECT_EQ(CurrentUser().userId, "Tarvin");
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sb", "Sa" }));
    // Polling and the run went on.
    EXPECT_EQ(comm().CommShutdownState, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SessionShutdownTest, ShutDownAsksThenTheCloseStopsPollingClosesTheTablesAndEndsTheThreads)
{
    MarkingTranslator translator;
    comm().SetBusCount(1);
    comm().PollingEnabled = true;
    comm().PollingStarted = true;

    boxes().answer(mrNo);
    window->shutdown.ShutDown1Click();
    EXPECT_TRUE(window->isVisible());

    boxes().answer(mrYes);
    typePassword(kPassword);
    window->shutdown.ShutDown1Click();
    EXPECT_FALSE(window->isVisible());

    ASSERT_EQ(boxes().boxes().size(), 2u);
    for (const auto &box : boxes().boxes()) {
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.kind, 3);
        EXPECT_EQ(box.lines.Line1, "<Confirm to shut down> " + TitleText());
        EXPECT_EQ(box.lines.Line2, "");
    }
    // Polling is off and the threads told to close before the first wait;
    // the tables are closed between the two; the threads end after the last.
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].ms, 2000);
    EXPECT_FALSE(waits[0].pollingEnabled);
    EXPECT_EQ(waits[0].shutdownState, 1);
    EXPECT_TRUE(waits[0].tablesOpen);
    EXPECT_EQ(waits[1].ms, 1000);
    EXPECT_EQ(waits[1].shutdownState, 1);
    EXPECT_FALSE(waits[1].tablesOpen);
    EXPECT_EQ(comm().CommShutdownState, 2);
    EXPECT_FALSE(db().CardDispTable.isOpen());
    EXPECT_TRUE(backupFiles().isEmpty()); // no copy on exit was set: nothing asked, nothing copied
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sb" }));

    // Asked again once the run has ended, the close is allowed without a question.
    window->show();
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(boxes().boxes().size(), 2u);
    EXPECT_EQ(waits.size(), 2u);

    // The last text log line comes with the window's destruction, once.
    EXPECT_EQ(shutDownLines(), 0);
    window->shutdown.FormDestroy();
    window.reset();
    EXPECT_EQ(shutDownLines(), 1);
    whole.tearDown();
    // The station's end comes after the operator's.
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sb", "Sd" }));
}

TEST_F(SessionShutdownTest, ATerminationRequestEndsTheRunAsACloseWithoutAQuestion)
{
    // Neither the pending alarm nor the copy on exit holds it up.
    backupOnExit = true;
    comm().SetBusCount(1);
    comm().PollingEnabled = true;
    comm().PollingStarted = true;
    raiseAlarm();
    window->shutdown.EndRun();

    EXPECT_TRUE(boxes().boxes().empty());
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_FALSE(waits[0].pollingEnabled);
    EXPECT_EQ(waits[0].shutdownState, 1);
    EXPECT_TRUE(waits[0].tablesOpen);
    EXPECT_FALSE(waits[1].tablesOpen);
    EXPECT_EQ(comm().CommShutdownState, 2);
    EXPECT_TRUE(backupFiles().isEmpty());
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sg", "Sb" }));

    // Once only; the window then closes at once.
    window->shutdown.EndRun();
    EXPECT_EQ(waits.size(), 2u);
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(boxes().boxes().empty());
    window.reset();
    EXPECT_EQ(shutDownLines(), 1);
}

TEST_F(SessionShutdownTest, ATerminationRequestWhileThePasswordIsAskedEndsTheRunAndThatCloseGoesThrough)
{
    typePassword(kPassword, [this] { window->shutdown.EndRun(); });
    EXPECT_TRUE(closeWindow());
    // No second "Sb", no further question, no second stop.
    EXPECT_EQ(storedCodes(), (QStringList { "Sc", "Sa", "Sb" }));
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(waits.size(), 2u);
    EXPECT_EQ(comm().CommShutdownState, 2);
}

TEST_F(SessionShutdownTest, ARefusedCloseLeavesNoShutDownLine)
{
    typePassword(QStringLiteral("wrong"));
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(shutDownLines(), 0);
    EXPECT_EQ(comm().CommShutdownState, 0);
    window.reset();
    EXPECT_EQ(shutDownLines(), 1);
}

TEST_F(SessionShutdownTest, TheCopyToBackupOnExitIsAskedAndNoCopiesNothing)
{
    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        boxes().clear();
        boxes().answer(answer);
        typePassword(kPassword);
        StationShutdown::Options options;
        options.backupOnExit = [] { return true; };
        options.wait = [](int) {};
        StationShutdown shutdown(station(), window.get(), window->session, options);
        bool canClose = false;
        shutdown.FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().boxes()[0].kind, 3);
        EXPECT_EQ(boxes().boxes()[0].text(), "Confirm to save the system files to the Backup folder?");
        EXPECT_TRUE(boxes().errors().isEmpty());
        // No copies nothing; Yes copies the tables.
        EXPECT_EQ(backupFiles().isEmpty(), answer == mrNo);
        EXPECT_EQ(backupFiles().contains("Kx7PARAM.DBF"), answer == mrYes);
    }
}

TEST_F(SessionShutdownTest, BackupCopiesEveryTableAndGoesOnPastAFileItCannotRead)
{
    db().CloseDatabaseFiles(false);
    const QString sysData = whole.path(QStringLiteral("SYSDATA"));
    // Index files where an older station left them; the settings table's is not copied.
    for (const char *name : { "Kx7PARAM.MDX", "Kx7DOOR.MDX" }) {
        QFile mdx(sysData + u'/' + QLatin1String(name));
        ASSERT_TRUE(mdx.open(QIODevice::WriteOnly));
        mdx.write("index");
    }
    // A missing table, and one that cannot be read (a folder stands in its
    // place, since tests may run as root).
    ASSERT_TRUE(QFile::remove(sysData + QStringLiteral("/Kx7SMS.DBF")));
    ASSERT_TRUE(QFile::remove(sysData + QStringLiteral("/Kx7JOB.DBF")));
    ASSERT_TRUE(QDir(sysData).mkdir(QStringLiteral("Kx7JOB.DBF")));
    boxes().clear();

    {
        MarkingTranslator translator;
        ProgressWatch watch(boxes());
        window->shutdown.BackupSystemFiles();
        EXPECT_EQ(watch.seen, QStringList { "17/35 <Copying Data Files...> <Job Title Setting>" });
    }
    EXPECT_EQ(ProgressWatch::progressNow(), "none");
    EXPECT_EQ(boxes().errors(), QStringList { "<Unable to read> " + sysData + "/Kx7JOB.DBF" });

    // Every table of the station but the work and log tables that are never
    // copied, the missing one and the unreadable one; byte for byte.
    QStringList expected;
    for (const QString &file : QDir(sysData).entryList({ "*.DBF", "*.MDX" }, QDir::Files, QDir::Name))
        if (!QStringList { "Kx7FPWORK.DBF", "Kx7GTSUM.DBF", "Kx7GTLOG.DBF", "Kx7PARAM.MDX" }.contains(file))
            expected << file;
    EXPECT_EQ(expected.size(), 34); // 33 tables and one index file
    EXPECT_EQ(backupFiles(), expected);
    const QString backup = whole.path(QStringLiteral("BACKUP"));
    for (const QString &file : expected) {
        QFile a(sysData + u'/' + file);
        QFile b(backup + u'/' + file);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
    }

    // Another dBase reader opens every copy.
    QStringList arguments = { "-c",
        "import runpy, sys\n"
        "script = sys.argv[1]\n"
        "for table in sys.argv[2:]:\n"
        "    sys.argv = [script, table]\n"
        "    runpy.run_path(script, run_name='__main__')\n",
        QStringLiteral(PORTALIS_SOURCE_DIR "/tests/dbase/dbf_read.py") };
    for (const QString &file : expected)
        if (file.endsWith(QLatin1String(".DBF")))
            arguments << backup + u'/' + file;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 33);
    // The settings table holds the station's one settings row.
    EXPECT_EQ(QJsonDocument::fromJson(lines[expected.indexOf("Kx7PARAM.DBF")]).object()["records"].toArray().size(), 1);
}

TEST(StationShutdownWaitTest, TheWaitLetsTheTimersRun)
{
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
    timer.start(0);
    StationShutdown::RunEventsFor(1);
    EXPECT_TRUE(fired);
}

} // namespace
