// Every write of the station's background jobs, of the door and map
// commands and of Change Password meets the engine's refusals: each job is run with its first, its
// second ... write (of whichever table) refused as if another program had
// deleted the row (RecordGone) or held the table (FileInUse), until the job
// makes no write that many. Whatever write is refused, nothing escapes the
// job, no box says "Report to System Support!", and nothing reaches the
// window system's last resort. What each job then writes and tells is
// checked with the job's own tests.

#include "StartupStation.h"

#include "attendance/AttendanceEngine.h"
#include "attendance/LeaveService.h"
#include "attendance/MonthlyAtt.h"
#include "cards/BatchAddCards.h"
#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfRefusal.h"
#include "setup/TChgPassForm.h"
#include "shell/DoorCommands.h"
#include "shell/MapSetting.h"
#include "shell/PortalisApplication.h"
#include "shell/ScheduledTasks.h"
#include "store/PasswordHash.h"
#include "store/StationTable.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr int kMostWrites = 40;

class RefusalSweep : public ::testing::Test, protected StartupStation
{
protected:
    ~RefusalSweep() override { UnregisterOpener(ScheduledTasks::AutoExportKey); }

    void SetUp() override
    {
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        for (bool (TPortalisDB::*check)() : { &TPortalisDB::CheckTimeAttTable, &TPortalisDB::CheckTimeAttMonthlyTable,
                 &TPortalisDB::CheckLeaveTable, &TPortalisDB::CheckShiftTable, &TPortalisDB::CheckMapTable,
                 &TPortalisDB::CheckDepartTable, &TPortalisDB::CheckJobTable })
            (db().*check)();
        for (const char *card : { "0000000001", "0000000002", "0000000003" })
            addRow("Kx7USER.DBF", { { "T_CARDNO", card }, { "T_STAFFN", "User" }, { "T_SHIFT", "Default" } });
        addRow("Kx7DOOR.DBF", { { "T_NAME", "DOOR-1" }, { "T_BUSNO", "0" }, { "T_ADDR", "1" } });
        addRow("Kx7MAP.DBF", { { "MAPID", "LOBBY" }, { "T_DESC", "Lobby" } });
        RegisterOpener(ScheduledTasks::AutoExportKey, [](QWidget *) { return true; });
        QFile cards(files.filePath(QStringLiteral("cards.txt")));
        ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
        for (const char *card : { "0000000011", "0000000001" })
            cards.write((QString::fromLatin1(card).leftJustified(10) + QStringLiteral("S1").leftJustified(15)
                + QStringLiteral("NAME").leftJustified(35) + QStringLiteral("2024/01/012024/12/311\r\n"))
                            .toLatin1());
    }

    // Blank fields the card holder load repairs, and a due export.
    void prepare()
    {
        DbfTable users;
        users.open(db().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
        for (users.first(); !users.eof(); users.next()) {
            users.edit();
            users.fieldByName(QStringLiteral("T_FLRACC")).setAsString(QString());
            users.post();
        }
        setParams({ { "T_ATREXFLAG", "Y" }, { "T_ATREXDATE", "" }, { "T_ATREXTIME", "08:00" } });
        DbfTable softwareUsers;
        softwareUsers.open(db().SysDataPath(), QStringLiteral("Kx7SYSUSER.DBF"));
        for (softwareUsers.first(); !softwareUsers.eof(); softwareUsers.next())
            if (softwareUsers.fieldByName(QStringLiteral("T_USERID")).asString() == u"Tarvin") {
                softwareUsers.edit();
                softwareUsers.fieldByName(QStringLiteral("T_PASS")).setAsString(HashPassword(kInitialPassword));
                softwareUsers.post();
            }
        // A new day: a task whose date could not be stored is due again.
        clock.set(clock.now().addDays(1));
    }

    QTemporaryDir files;
};

TEST_F(RefusalSweep, EveryWriteOfEveryJobMeetsBothRefusals)
{
    const PollPause::Guard quiet(comm().pollPause());
    int batchFrom = 50;
    const struct
    {
        const char *name;
        std::function<void()> run;
    } jobs[] = {
        { "card holder load", [&] { CardHolderLoader::LoadStationCardUsers(comm().CardHolderTable()); } },
        { "scheduled export", [&] { window().DataTimerTimer(); } },
        { "card import",
            [&] { window().scheduledTasks().ImportCardFile(files.filePath(QStringLiteral("cards.txt"))); } },
        { "attendance rebuild",
            [&] {
                AttendanceEngine engine(station());
                AttendanceRunOptions options;
                options.fromDate = QStringLiteral("2024/03/04");
                options.toDate = QStringLiteral("2024/03/05");
                engine.setOptions(options);
                engine.CreateDailyRecords(options.fromDate, options.toDate, options.firstCard, options.lastCard);
                engine.ProcessNormalRecords();
                engine.ProcessLeaveRecords();
            } },
        { "leave recalculation",
            [&] { LeaveService(station()).RebuildAttendanceDay(QStringLiteral("2024/03/050000000001")); } },
        { "monthly roll-up", [&] { MonthlyAtt::RebuildMonth(db(), 3, 2024); } },
        { "batch add",
            [&] {
                // New cards at every run.
                BatchAddRequest request;
                request.fromCard = QString::number(batchFrom);
                request.toCard = QString::number(batchFrom + 2);
                batchFrom += 3;
                const std::unique_ptr<StationTable> users = db().UserTable.openOwnHandle(QStringLiteral("I_CARDNO"));
                GenerateBatchCards(
                    request, *users, db().DepartTable, db().JobTable, {}, {}, [](const QString &, const DbfError &) {});
            } },
        { "door mode",
            [&] {
                doorcommands::WriteMode(db(), QStringLiteral("DOOR-1"), doorcommands::SecurityField, true, &window());
            } },
        { "map description",
            [&] {
                MapSetting maps(station(), &window());
                maps.maps().setIndex(QStringLiteral("I_MAPID"));
                if (maps.maps().findKey(QStringLiteral("LOBBY"))) {
                    maps.holdCurrent();
                    maps.describeHeldMap(QStringLiteral("Main lobby"));
                }
            } },
        { "change password",
            [&] {
                TChgPassForm dialog(&window());
                dialog.show();
                for (const QString &typed : { kInitialPassword, QStringLiteral("new"), QStringLiteral("new") }) {
                    QTest::keyClicks(dialog.Password(), typed);
                    QTest::keyClick(dialog.Password(), Qt::Key_Return);
                }
            } },
    };
    if (!db().DepartTable.isOpen())
        db().OpenDepartTable();
    if (!db().JobTable.isOpen())
        db().OpenJobTable();
    for (const auto &job : jobs) {
        // Once as it runs without a refusal, for the rows the next runs rewrite or delete.
        prepare();
        job.run();
        for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
            int n = 1;
            for (; n <= kMostWrites; ++n) {
                SCOPED_TRACE(
                    std::string(job.name) + ", " + DbfError::codeName(code) + " at write " + std::to_string(n));
                prepare();
                whole.messages().clear();
                const int lastResort = PortalisApplication::LastResortReports();
                DbfRefusal::arm(QString(), code, n);
                try {
                    job.run();
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "escaped the job: " << e.what();
                }
                const bool reached = DbfRefusal::fired() == 1;
                DbfRefusal::disarm();
                for (const auto &box : whole.messages().boxes())
                    EXPECT_NE(box.lines.Line2, "Report to System Support!") << box.text().toStdString();
                EXPECT_EQ(PortalisApplication::LastResortReports(), lastResort);
                if (!reached)
                    break;
            }
            // Every write can meet FileInUse; a job that only adds rows meets no RecordGone.
            if (code == DbfError::FileInUse)
                EXPECT_GT(n, 1) << job.name << " made no write";
        }
    }
}

} // namespace
