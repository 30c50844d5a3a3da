// The main window's own timers on a temporary station with a fixed clock:
// the clock panel and the floor plan's size line, the free space and the
// controller list, the three scheduled tasks with their events and dates,
// the card import file, and the record of a setting of the clock.

#include "StartupStation.h"
#include "TextLog.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfRefusal.h"
#include "shell/DoorControllerLists.h"
#include "shell/FloorPlanView.h"
#include "shell/ScheduledTasks.h"
#include "shell/StatusTexts.h"
#include "shell/TPassWordEntryForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr double kMB = 1048576.0;

// The fields of every row of a table file, read by an independent dBase
// reader, each row its values joined by "|".
QStringList rowsOnDisk(const QString &file, const QStringList &fields)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    print('|'.join((r[f] or '') for f in sys.argv[2:]))\n"),
            file }
            + fields);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A line of the default import layout.
QString importLine(const QString &card, const QString &code, const QString &name)
{
    return card.leftJustified(10) + code.leftJustified(15) + name.leftJustified(35)
        + QStringLiteral("2024/01/012024/12/311");
}

const QStringList kTaskCodes { "Sm", "x60", "Sn", "So", "x74", "Sj" };

class MainTimersTest : public ::testing::Test, protected StartupStation
{
protected:
    ~MainTimersTest() override
    {
        UnregisterOpener(ScheduledTasks::AutoExportKey);
        UnregisterOpener(ScheduledTasks::AutoCardUpdateKey);
    }

    void start()
    {
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    void writeRow(const Row &fields)
    {
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // The day file's rows of the codes recorded here: the code and the card
    // number column, which holds the user ID filled to ten characters (an
    // error event keeps its unit there instead).
    QStringList taskEvents()
    {
        QStringList events;
        for (const Row &r : dayRows())
            if (kTaskCodes.contains(r["TRANS_CODE"]))
                events << r["TRANS_CODE"] + u' ' + r["CARDNO"];
        return events;
    }

    // The task dates as Kx7PARAM.DBF holds them, through a handle of its own.
    QString datesOnDisk()
    {
        DbfTable table;
        table.open(db().SysDataPath(), QStringLiteral("Kx7PARAM.DBF"));
        table.first();
        QStringList dates;
        for (const char *field : { "T_ATREXDATE", "T_ACDEXDATE", "T_ACDIMDATE" })
            dates << table.fieldByName(QLatin1String(field)).asString();
        return dates.join(u'|');
    }

    QStringList usersOnDisk()
    {
        return rowsOnDisk(whole.path(QStringLiteral("SYSDATA/Kx7USER.DBF")), { "T_CARDNO", "T_STAFFC", "T_STAFFN" });
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir files;
};

// ---------------------------------------------------------------- the due test

TEST(ScheduledTaskDueTest, FlagDateAndTimeAgainstNow)
{
    const struct
    {
        bool open;
        const char *flag;
        const char *last;
        const char *time;
        const char *now;
        bool due;
    } cases[] = {
        { true, "Y", "", "00:00", "00:00", true }, // the first tick of the day
        { true, "Y", "20240304", "08:00", "08:00", true },
        { true, "Y", "20240304", "08:00", "09:30", true }, // started after the time
        { true, "Y", "20240304", "08:01", "08:00", false },
        { true, "Y", "20240304", "23:59", "23:58", false },
        { true, "Y", "20240304", "23:59", "23:59", true },
        { true, "Y", "20240305", "00:00", "23:59", false }, // ran today
        { true, "Y", "20240306", "00:00", "23:59", false }, // a date ahead of the clock
        { true, "N", "", "00:00", "12:00", false },
        { true, "", "", "00:00", "12:00", false },
        { false, "Y", "", "00:00", "12:00", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.last + " " + c.time + " at " + c.now + (c.open ? "" : " closed"));
        EXPECT_EQ(ScheduledTasks::TaskDue(c.open, QLatin1String(c.flag), QLatin1String(c.last), QLatin1String(c.time),
                      QStringLiteral("20240305"), QLatin1String(c.now)),
            c.due);
    }
}

// ---------------------------------------------------------------- the panels

TEST(StatusTextsTest, FreeSpaceInMegabytesUpTo1024AndGigabytesAbove)
{
    const struct
    {
        double bytes;
        const char *text;
    } cases[] = {
        { 0, "Free Space : 0.00    MB " },
        { 1024.00 * kMB, "Free Space : 1024.00 MB " },
        { 1024.01 * kMB, "Free Space : 1.00    GB " },
        { 1536 * kMB, "Free Space : 1.50    GB " },
        { 123456.0 * 1024 * kMB, "Free Space : 123456.00GB " },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FreeSpaceText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST(StatusTextsTest, TheClockIsInEnglishWithTwelveHours)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        QDateTime at;
        const char *text;
    } cases[] = {
        { QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)), "Tue 05/03/2024 09:00:00 AM" },
        { QDateTime(QDate(2024, 3, 5), QTime(21, 5, 7)), "Tue 05/03/2024 09:05:07 PM" },
        { QDateTime(QDate(2024, 12, 1), QTime(0, 0, 59)), "Sun 01/12/2024 12:00:59 AM" },
        { QDateTime(QDate(2024, 12, 1), QTime(12, 30, 0)), "Sun 01/12/2024 12:30:00 PM" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimePanelText(c.at), QLatin1String(c.text));
    QLocale::setDefault(before);
}

TEST(StatusTextsTest, TheDiskIsTheOneThatHoldsTheFolder)
{
    QTemporaryDir folder;
    const DiskSpace space = GetDiskFreeSpace(folder.path());
    EXPECT_EQ(space.totalBytes, double(QStorageInfo(folder.path()).bytesTotal()));
    EXPECT_GT(space.availableBytes, 0);
    EXPECT_LE(space.availableBytes, space.totalBytes);
}

TEST_F(MainTimersTest, TheTimersRunFromTheWindowsCreation)
{
    const struct
    {
        QTimer *timer;
        const char *name;
        int interval;
    } timers[] = {
        { window().TimeTimer(), "TimeTimer", 1000 },
        { window().HDDTimer(), "HDDTimer", 10000 },
        { window().DataTimer(), "DataTimer", 60000 },
    };
    for (const auto &t : timers) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.timer->objectName(), QLatin1String(t.name));
        EXPECT_EQ(t.timer->interval(), t.interval);
        EXPECT_TRUE(t.timer->isActive());
    }
}

TEST_F(MainTimersTest, TheClockPanelAndTheFloorPlanSize)
{
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16)));
    window().floorPlan().MapPanel()->setFixedSize(640, 480);
    window().TimeTimerTimer();
    EXPECT_EQ(window().TimePanel()->text(), "Tue 05/03/2024 02:15:16 PM");
    EXPECT_EQ(window().floorPlan().MapTopPanel()->text(), "Floor Plan Size -> 640 x 480");
}

TEST_F(MainTimersTest, TheFreeSpaceOfTheStationFolderThenTheControllerList)
{
    QStringList asked;
    int calls = 0;
    window().setFreeSpaceSource([&](const QString &folder) {
        asked << folder;
        // A tick that comes while the panel is being filled goes by.
        if (++calls == 1)
            window().HDDTimerTimer();
        return 2048 * kMB;
    });
    QTableWidget *grid = window().doorLists().ControllerListGrid();
    if (grid->item(0, 0))
        grid->item(0, 0)->setText(QString());

    window().HDDTimerTimer();
    EXPECT_EQ(asked, QStringList { station().folder() });
    EXPECT_EQ(window().HDDLevel()->text(), "Free Space : 2.00    GB ");
    ASSERT_TRUE(grid->item(0, 0));
    EXPECT_EQ(grid->item(0, 0)->text(), "1");
    EXPECT_EQ(window().HDDLevel()->palette().color(QPalette::Window), QColor(128, 0, 128));

    // The guard is down again for the next tick.
    window().HDDTimerTimer();
    EXPECT_EQ(asked.size(), 2);
}

// ---------------------------------------------------------------- the scheduled tasks

TEST_F(MainTimersTest, EachTaskRunsOnceADayWithItsEventAndDate)
{
    start();
    const QString cards = writeFile(QStringLiteral("cards.txt"),
        (importLine("101", "S101", "TAN AH KOW") + "\r\n" + importLine("102", "S102", "LIM BEE LENG") + "\r\n")
            .toLatin1());
    writeRow({ { "T_ATREXFLAG", "Y" }, { "T_ATREXDATE", "" }, { "T_ATREXTIME", "08:00" }, { "T_ACDEXFLAG", "Y" },
        { "T_ACDEXDATE", "" }, { "T_ACDEXTIME", "09:00" }, { "T_ACDIMFLAG", "Y" }, { "T_ACDIMDATE", "20240304" },
        { "T_ACDIMTIME", "09:01" }, { "T_ACDIMPATH", cards } });
    QStringList opened;
    RegisterOpener(ScheduledTasks::AutoExportKey, [&](QWidget *owner) {
        EXPECT_EQ(owner, &window());
        opened << (station().globals().AutoExportOk ? "export, flag set" : "export, flag clear");
        return true;
    });
    RegisterOpener(ScheduledTasks::AutoCardUpdateKey, [&](QWidget *) {
        opened << "card update";
        return true;
    });

    // 09:00: the export; the card update finds no card user; the import's time has not come.
    ASSERT_EQ(db().UserTable.recordCount(), 0);
    window().DataTimerTimer();
    EXPECT_EQ(opened, QStringList { "export, flag set" });
    EXPECT_EQ(taskEvents(), QStringList { "Sm 0000Tarvin" });
    EXPECT_EQ(datesOnDisk(), "20240305||20240304");

    // 09:01: the card update, still due, still finds none; the import.
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 1)));
    window().DataTimerTimer();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(taskEvents(), QStringList({ "Sm 0000Tarvin", "So 0000Tarvin" }));
    EXPECT_EQ(datesOnDisk(), "20240305||20240305");
    EXPECT_EQ(usersOnDisk(), QStringList({ "0000000101|S101|TAN AH KOW", "0000000102|S102|LIM BEE LENG" }));

    // A card update form the operator has open holds the task back.
    QWidget operatorsForm;
    operatorsForm.setObjectName(QStringLiteral("frmUpdCard"));
    operatorsForm.show();
    window().DataTimerTimer();
    EXPECT_EQ(opened.size(), 1);
    operatorsForm.hide();

    window().DataTimerTimer();
    EXPECT_EQ(opened, QStringList({ "export, flag set", "card update" }));
    EXPECT_EQ(taskEvents(), QStringList({ "Sm 0000Tarvin", "So 0000Tarvin", "Sn 0000Tarvin" }));
    EXPECT_EQ(datesOnDisk(), "20240305|20240305|20240305");

    // Once a day: the later ticks of the day run nothing.
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    window().DataTimerTimer();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(taskEvents().size(), 3);

    // Without their forms in the program the two tasks do nothing and write nothing.
    UnregisterOpener(ScheduledTasks::AutoExportKey);
    UnregisterOpener(ScheduledTasks::AutoCardUpdateKey);
    writeRow({ { "T_ATREXDATE", "" }, { "T_ACDEXDATE", "" } });
    window().DataTimerTimer();
    EXPECT_EQ(taskEvents().size(), 3);
    EXPECT_EQ(datesOnDisk(), "||20240305");
}

// A task whose form takes minutes ends on another day than its tick began:
// every task of the tick is judged on the one reading of the clock, and the
// day of that reading is stored.
TEST_F(MainTimersTest, ATickJudgesEveryTaskOnOneReadingOfTheClockAndStoresItsDay)
{
    start();
    StationTable &users = db().UserTable;
    users.append();
    users.fieldByName("T_CARDNO").setAsString(QStringLiteral("0000000101"));
    users.post();
    const QString cards = writeFile(QStringLiteral("cards.txt"), importLine("102", "S102", "LIM BEE LENG").toLatin1());
    // The card tasks ran at noon; the export's time is a minute before midnight.
    writeRow({ { "T_ATREXFLAG", "Y" }, { "T_ATREXDATE", "20240304" }, { "T_ATREXTIME", "23:59" },
        { "T_ACDEXFLAG", "Y" }, { "T_ACDEXDATE", "20240305" }, { "T_ACDEXTIME", "12:00" }, { "T_ACDIMFLAG", "Y" },
        { "T_ACDIMDATE", "20240305" }, { "T_ACDIMTIME", "12:00" }, { "T_ACDIMPATH", cards } });
    QStringList opened;
    RegisterOpener(ScheduledTasks::AutoExportKey, [&](QWidget *) {
        opened << clock.now().toString(QStringLiteral("yyyyMMdd HH:mm 'export'"));
        clock.advanceMs(2 * 60 * 1000); // the export takes two minutes
        return true;
    });
    RegisterOpener(ScheduledTasks::AutoCardUpdateKey, [&](QWidget *) {
        opened << clock.now().toString(QStringLiteral("yyyyMMdd HH:mm 'card update'"));
        return true;
    });

    clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    window().DataTimerTimer();
    EXPECT_EQ(opened, QStringList { "20240305 23:59 export" });
    EXPECT_EQ(datesOnDisk(), "20240305|20240305|20240305");

    // The next day: the card tasks at noon, the export at 23:59.
    for (const QTime at : { QTime(0, 2), QTime(12, 0), QTime(23, 59) }) {
        clock.set(QDateTime(QDate(2024, 3, 6), at));
        window().DataTimerTimer();
    }
    EXPECT_EQ(opened, QStringList({ "20240305 23:59 export", "20240306 12:00 card update", "20240306 23:59 export" }));
    EXPECT_EQ(datesOnDisk(), "20240306|20240306|20240306");
}

TEST_F(MainTimersTest, ANestedTickLeavesTheExportAloneAndAFailedExportGivesx60)
{
    start();
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "export fails" : "export succeeds");
        writeRow({ { "T_ATREXFLAG", "Y" }, { "T_ATREXDATE", "20240304" }, { "T_ATREXTIME", "09:00" },
            { "T_ACDEXFLAG", "N" }, { "T_ACDIMFLAG", "N" } });
        int opened = 0;
        bool flagAfterNestedTick = false;
        RegisterOpener(ScheduledTasks::AutoExportKey, [&](QWidget *owner) {
            ++opened;
            QDialog form(owner);
            form.setObjectName(QStringLiteral("ExportForm"));
            QTimer::singleShot(0, &form, [&] {
                // The next minute comes while the export runs.
                window().DataTimerTimer();
                flagAfterNestedTick = station().globals().AutoExportOk;
                if (fails)
                    station().globals().AutoExportOk = false;
                form.accept();
            });
            form.exec();
            return true;
        });
        const qsizetype before = taskEvents().size();
        window().DataTimerTimer();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(flagAfterNestedTick);
        EXPECT_EQ(taskEvents().mid(before), QStringList { fails ? "x60 0000000000" : "Sm 0000Tarvin" });
        EXPECT_EQ(datesOnDisk().section(u'|', 0, 0), "20240305");
    }
}

TEST_F(MainTimersTest, ADateAnotherProgramKeepsFromBeingStoredStillRunsTheTaskOnceADay)
{
    start();
    writeRow({ { "T_ATREXFLAG", "Y" }, { "T_ATREXDATE", "20240304" }, { "T_ATREXTIME", "08:00" },
        { "T_ACDEXFLAG", "N" }, { "T_ACDIMFLAG", "N" } });
    int opened = 0;
    RegisterOpener(ScheduledTasks::AutoExportKey, [&](QWidget *) {
        ++opened;
        return true;
    });
    {
        DbfRefusal::Scoped held(QStringLiteral("Kx7PARAM.DBF"), DbfError::FileInUse);
        window().DataTimerTimer();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(datesOnDisk().section(u'|', 0, 0), "20240304");
    EXPECT_TRUE(ReadTextLog(station()).contains(QStringLiteral("T_ATREXDATE not written")));
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 1)));
    window().DataTimerTimer();
    EXPECT_EQ(opened, 1) << "once per due date";

    clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    window().DataTimerTimer();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(datesOnDisk().section(u'|', 0, 0), "20240306");
}

TEST_F(MainTimersTest, TheImportFileItsExtensionAndWhatFails)
{
    start();
    const QByteArray line = importLine("301", "S301", "NG").toLatin1();
    const struct
    {
        const char *name;
        QByteArray content; // a null array: no file
        const char *event;
    } cases[] = {
        { "cards.txt", line, "So 0000Tarvin" },
        { "CARDS.TXT", line + "\n" + importLine("302", "S302", "HO").toLatin1(), "So 0000Tarvin" },
        { "cards.csv", importLine("303", "S303", "KOH").toLatin1(), "x74 0000000000" },
        { "missing.txt", QByteArray(), "x74 0000000000" },
        { "empty.txt", QByteArray(""), "x74 0000000000" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path
            = c.content.isNull() ? files.filePath(QLatin1String(c.name)) : writeFile(QLatin1String(c.name), c.content);
        writeRow(
            { { "T_ACDIMFLAG", "Y" }, { "T_ACDIMDATE", "" }, { "T_ACDIMTIME", "00:00" }, { "T_ACDIMPATH", path } });
        const qsizetype before = taskEvents().size();
        clock.advanceMs(1000); // the same event twice in a second is stored once
        window().scheduledTasks().RunScheduledCardImport(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        EXPECT_EQ(taskEvents().mid(before), QStringList { QLatin1String(c.event) });
        EXPECT_EQ(datesOnDisk().section(u'|', 2, 2), "20240305") << "written after a failure too";
    }
    EXPECT_EQ(usersOnDisk(), QStringList({ "0000000301|S301|NG", "0000000302|S302|HO" }));
    // Swipes of an imported card carry its holder's name at once.
    QString holder;
    ASSERT_TRUE(station().comm().FindCardHolder(QStringLiteral("0000000302"), holder));
    EXPECT_TRUE(holder.startsWith(QStringLiteral("HO").leftJustified(35))) << holder.toStdString();

    // A short line fills the first fields; a width of 0 takes nothing.
    ASSERT_TRUE(window().scheduledTasks().ImportCardFile(writeFile(QStringLiteral("short.txt"), "0000000401S401")));
    ini().writeInteger(QStringLiteral("CardImport"), QStringLiteral("StaffCode"), 0);
    ASSERT_TRUE(window().scheduledTasks().ImportCardFile(writeFile(QStringLiteral("nocode.txt"), "0000000402WEE KIM")));
    EXPECT_EQ(usersOnDisk().mid(2), QStringList({ "0000000401|S401|", "0000000402||WEE KIM" }));
}

// ---------------------------------------------------------------- the clock set

TEST_F(MainTimersTest, ASettingOfTheClockIsRecordedWithTheUserLoggedIn)
{
    start();
    clock.advanceMs(60000);
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_TRUE(taskEvents().isEmpty()) << "time passing is no setting";

    clock.step(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    EXPECT_EQ(taskEvents(), QStringList { "Sj 0000Tarvin" });

    // Logged out, the login dialog waits: nobody's setting.
    modals.on<TPassWordEntryForm>([](TPassWordEntryForm &form) {
        QTest::keyClicks(form.PasswordEntry(), kInitialPassword);
        QTest::keyClick(form.PasswordEntry(), Qt::Key_Return);
    });
    modals.on<TLoginForm>([this](TLoginForm &form) {
        clock.step(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        QTest::keyClicks(form.UserId(), QStringLiteral("Tarvin"));
        QTest::keyClicks(form.Password(), kInitialPassword);
        form.findChild<QPushButton *>("bbnOK")->click();
    });
    window().LogOut1Click();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(taskEvents(), QStringList({ "Sj 0000Tarvin", "Sj 0000000000" }));
}

} // namespace
