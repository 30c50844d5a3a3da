// The data module: the start-up set that open-all opens and close-all packs,
// pack failures, the table packs of single components, the day files, the
// look-ups on the controller and door tables and the station's accessor.

#include "store/TPortalisDB.h"
#include "ScriptedMessageService.h"
#include "TableFileHeader.h"
#include "TempStation.h"
#include "store/ProgressDisplay.h"
#include "store/TableStructures.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

namespace {

// What the progress window of the running job shows.
struct ShownProgress
{
    bool open = false;
    QString title;
    // -1 marks a record no window has written to; 0 would not do, since closing ends at position
    // 0.
    int maximum = -1;
    int position = -1;
    QString item;
};

// Stands in for the progress window and writes what it would show into a record owned by someone
// else. The record must outlive the display, because even the destructor writes to it.
class RecordingDisplay : public ProgressDisplay
{
public:
    RecordingDisplay(ShownProgress &shown, const QString &title, int maximum, int position)
        : m_shown(shown)
    {
        // The whole record is replaced, so no item text of an earlier window is left over.
        m_shown = ShownProgress { true, title, maximum, position, {} };
    }
    // Title, position and item stay as last shown; just the open mark goes, which lets a test see
    // that the window was closed.
    ~RecordingDisplay() override { m_shown.open = false; }
    void step(int position, const QString &item) override
    {
        m_shown.position = position;
        m_shown.item = item;
    }

private:
    ShownProgress &m_shown;
};

// Records every step of the progress window as the operator would see it.
class RecordingDB : public TPortalisDB
{
public:
    RecordingDB(const QString &sysDataPath, const QString &stationFolder)
        : TPortalisDB(sysDataPath, stationFolder)
    {
        // The maker captures this, and the displays it makes keep a reference to `shown`. It must
        // not be used after this object is gone.
        SetProgressDisplayMaker([this](const QString &title, int maximum, int position) {
            return std::make_unique<RecordingDisplay>(shown, title, maximum, position);
        });
    }
    // The maker is cleared here, while `shown` still exists, since members are destroyed before
    // the base class destructor runs.
    ~RecordingDB() override { SetProgressDisplayMaker({}); }
    using TPortalisDB::CheckOrCreate;

    struct Step
    {
        // Position and caption are the arguments of the call. The bar, title and item fields hold
        // what the window showed, so a test can compare the two.
        int position;
        QString caption;
        int bar;
        int barMaximum;
        QString title;
        QString item;
        // Names of the components open at the moment of the step, which lets a test check whether
        // a table opens or closes before or after its step.
        QStringList openTables;
    };
    std::vector<Step> steps;
    ShownProgress shown;

    void StepProgress(int Position, const QString &Caption) override
    {
        // The base routine goes first because it moves the window; a record taken before it would
        // show the previous step.
        TPortalisDB::StepProgress(Position, Caption);
        // Without a window the bar values stay -1 and the texts empty, so a step shown without its
        // window fails the comparison.
        Step s { Position, Caption, -1, -1, {}, {}, {} };
        if (progressDisplay() && shown.open) {
            s.bar = shown.position;
            s.barMaximum = shown.maximum;
            s.title = shown.title;
            s.item = shown.item;
        }
        for (StationTable *t : components())
            if (t->isOpen())
                s.openTables << t->name();
        steps.push_back(s);
    }
};

// Works on a temporary station through the recording data module. Message boxes go to a scripted
// service, so a test can count and read them. The table files do not come with the fixture: a test
// makes the full start-up set with createStartupFiles() or creates the few tables it needs.
class PortalisDBTest : public ::testing::Test
{
protected:
    PortalisDBTest()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
    { }

    // Every table file of the start-up set, made as the start-up validation makes them.
    void createStartupFiles()
    {
        using DB = TPortalisDB;
        using Create = void (DB::*)(StationTable &, const QString &, bool);
        // These routines share one signature, so a table of member pointers and names can drive
        // them. The daily time attendance routine takes a further argument in front and is called
        // on its own after the loop.
        const std::pair<Create, const char *> routines[] = { { &DB::CreateParamTable, "Kx7PARAM" },
            { &DB::CreateMenuTable, "Kx7MENU" }, { &DB::CreateMenuItemTable, "Kx7MENUITEM" },
            { &DB::CreateSysUserTable, "Kx7SYSUSER" }, { &DB::CreateTimeSetTable, "Kx7TIMESET" },
            { &DB::CreateTimeZoneTable, "Kx7TIMEZONE" }, { &DB::CreateHoliday1Table, "Kx7HOLIDAY1" },
            { &DB::CreateHoliday2Table, "Kx7HOLIDAY2" }, { &DB::CreateSiteTable, "Kx7SITE" },
            { &DB::CreateControllerTable, "Kx7CTRLER" }, { &DB::CreateEventRelayTable, "Kx7EVNRELAY" },
            { &DB::CreateDoorTable, "Kx7DOOR" }, { &DB::CreateDrInterTable, "Kx7DRINTER" },
            { &DB::CreateAccessTable, "Kx7DACC" }, { &DB::CreateMapTable, "Kx7MAP" },
            { &DB::CreateDepartTable, "Kx7DEPART" }, { &DB::CreateJobTable, "Kx7JOB" },
            { &DB::CreateUserTable, "Kx7USER" }, { &DB::CreateFingerTable, "Kx7FINGER" },
            { &DB::CreateLeaveTypeTable, "Kx7LVTYPE" }, { &DB::CreateLeaveTable, "Kx7LEAVE" },
            { &DB::CreateShiftTable, "Kx7SHIFT" }, { &DB::CreateMonthlyTimeAttTable, "Kx7MTIME" },
            { &DB::CreateCarParkTable, "Kx7CARPARK" }, { &DB::CreateSMSTable, "Kx7SMS" },
            { &DB::CreateGTTimerTable, "Kx7GTTIMER" }, { &DB::CreateGTRouteTable, "Kx7GTROUTE" },
            { &DB::CreateGTShiftTable, "Kx7GTSHIFT" }, { &DB::CreateGTSchedTable, "Kx7GTSCHED" },
            { &DB::CreateFlrZoneTable, "Kx7FZONE" }, { &DB::CreateFlrAccTable, "Kx7FACC" } };
        // The files are made through a scratch component, which leaves the module's own components
        // closed for the tests.
        StationTable scratch;
        for (const auto &[create, name] : routines)
            (db.*create)(scratch, QLatin1String(name), true);
        db.CreateDailyTimeAttTable(false, scratch, QStringLiteral("Kx7DTIME"), true);
    }

    // Adds rows to a component's file through the component, then closes it.
    void addRows(StationTable &table, const QList<QList<std::pair<const char *, QString>>> &rows)
    {
        // The component must be able to find its file by its own table name, so the file is
        // created before this is called.
        table.open();
        for (const auto &row : rows) {
            table.append();
            for (const auto &[field, value] : row)
                table.fieldByName(QLatin1String(field)).setAsString(value);
            table.post();
        }
        table.close();
    }

    QString sysData(const QString &file) const { return station.path(QStringLiteral("SYSDATA/") + file); }

    // Comes before db so that the folder is there when the data module is built and is removed
    // after it.
    TempStation station;
    ScriptedMessageService boxes;
    RecordingDB db;
};

TEST_F(PortalisDBTest, OpenAllOpensExactlyTheStartupSetBehindItsProgressWindow)
{
    createStartupFiles();
    db.OpenDatabaseFiles();

    const QList<TPortalisDB::StartupStep> &set = TPortalisDB::StartupSet();
    // The sizes are asserted first because the loop below indexes the catalogue and the recorded
    // steps together.
    ASSERT_EQ(set.size(), 32);
    ASSERT_EQ(db.steps.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(set[i].caption);
        // Opening counts up from 1 to 32, so the bar is full at the last step.
        EXPECT_EQ(db.steps[size_t(i)].position, i + 1);
        EXPECT_EQ(db.steps[size_t(i)].bar, i + 1);
        EXPECT_EQ(db.steps[size_t(i)].barMaximum, 32);
        EXPECT_EQ(db.steps[size_t(i)].title, "Opening Database Files");
        EXPECT_EQ(db.steps[size_t(i)].item, QLatin1String(set[i].caption));
        // A step shows its caption before its table opens.
        EXPECT_FALSE(db.steps[size_t(i)].openTables.contains((db.*set[i].table).name()));
    }
    // The loop compares captions with the catalogue itself and would follow a changed order. These
    // two fixed captions, at positions 8 and 25, would not.
    EXPECT_EQ(db.steps[8].item, "Site Code Setting");
    EXPECT_EQ(db.steps[25].item, "SMS Message Setting");
    // Both sides are checked: the module no longer holds a display, and the display's destructor
    // has run.
    EXPECT_EQ(db.progressDisplay(), nullptr);
    EXPECT_FALSE(db.shown.open);

    // The catalogue's steps, the partner views the opens bring with them,
    // and nothing else.
    std::set<QString> expected { "CardDispTable", "CardDBTable", "DetailTimeAttTable" };
    // A step can be shown without its table being opened: of the 32 steps, 27 carry the mark
    // openedByOpenAll.
    for (const TPortalisDB::StartupStep &step : set)
        if (step.openedByOpenAll)
            expected.insert((db.*step.table).name());
    // The 27 tables and three partner views must have different names; a repeated name would make
    // the set smaller than 30.
    EXPECT_EQ(expected.size(), 27u + 3u);
    // The comparison works both ways: a table that should be open but is closed fails, and so does
    // one that is open without being expected.
    for (StationTable *table : db.components())
        EXPECT_EQ(table->isOpen(), expected.count(table->name()) == 1) << table->name().toStdString();

    // Each on the index of its step; the card display view read-only.
    EXPECT_EQ(db.UserTable.indexName(), "I_CARDNO");
    // Open-all selects the index per table: the map table stands on I_MAPID, while the parameter
    // table has none.
    EXPECT_EQ(db.MapTable.indexName(), "I_MAPID");
    EXPECT_EQ(db.ParamTable.indexName(), "");
    EXPECT_EQ(db.TimeAttSettingListTable.indexName(), "I_NAME");
    EXPECT_EQ(db.CardDispTable.mode(), DbfTable::ReadOnly);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Closing runs in two parts: the tables are closed first, then the 32 catalogue tables are packed
// one after another behind the progress window.
TEST_F(PortalisDBTest, CloseAllPacksTheThirtyTwoAndClosesEveryTable)
{
    createStartupFiles();
    // A deleted row in a table open-all leaves closed and in one it opens.
    addRows(db.GTShiftTable, { { { "T_NAME", "000" } }, { { "T_NAME", "001" } } });
    addRows(db.DepartTable, { { { "T_NAME", "N/A" } }, { { "T_NAME", "OLD" } } });
    // remove() leaves the row in the file until a pack. Each table has two rows and the last one
    // is removed, so one row in the file afterwards shows that the pack took place.
    for (StationTable *t : { &db.GTShiftTable, &db.DepartTable }) {
        t->open();
        t->last();
        t->remove();
        t->close();
    }
    db.OpenDatabaseFiles();
    // The fingerprint work table is no part of the start-up set, so it is made and opened here to
    // show what close-all leaves alone.
    db.CreateFPWorkTable(db.FPWorkTable, "Kx7FPWORK", true);
    db.OpenFPWorkTable(); // not among the tables close-all closes
    // The opening left 32 steps of its own; without this the indexes below would point at those.
    db.steps.clear();

    // The result is the number of tables packed, here the whole catalogue.
    EXPECT_EQ(db.CloseDatabaseFiles(true), 32);

    const QList<TPortalisDB::StartupStep> &set = TPortalisDB::StartupSet();
    ASSERT_EQ(db.steps.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(set[i].caption);
        // The bar counts down from 31 to 0 while the captions still follow the catalogue from
        // front to back.
        EXPECT_EQ(db.steps[size_t(i)].position, 31 - i);
        EXPECT_EQ(db.steps[size_t(i)].bar, 31 - i);
        EXPECT_EQ(db.steps[size_t(i)].barMaximum, 32);
        EXPECT_EQ(db.steps[size_t(i)].title, "Closing Database Files");
        EXPECT_EQ(db.steps[size_t(i)].item, QLatin1String(set[i].caption));
    }
    // Every table was closed before the packs began.
    EXPECT_EQ(db.steps[0].openTables, QStringList { "FPWorkTable" });

    // The fingerprint work table must still be open and each other component closed, including
    // GTShiftTable, which open-all had not opened.
    for (StationTable *table : db.components())
        EXPECT_EQ(table->isOpen(), table == &db.FPWorkTable) << table->name().toStdString();
    EXPECT_EQ(rowsInFile(sysData("Kx7GTSHIFT.DBF")), 1u);
    EXPECT_EQ(rowsInFile(sysData("Kx7DEPART.DBF")), 1u);
    EXPECT_EQ(db.progressDisplay(), nullptr);
    EXPECT_FALSE(db.shown.open);
    EXPECT_TRUE(boxes.boxes().empty());
}

// One table that cannot be packed must not stop the rest. The failure gives an error box and
// lowers the count, and the table is closed all the same.
TEST_F(PortalisDBTest, AFailedPackIsReportedAndNotCountedDone)
{
    createStartupFiles();
    addRows(db.JobTable, { { { "T_NAME", "N/A" } }, { { "T_NAME", "OLD" } } });
    db.JobTable.open();
    db.JobTable.last();
    db.JobTable.remove();
    db.JobTable.close();

    // Another program's handle keeps the job table from being packed.
    DbfTable other;
    other.open(station.path("SYSDATA"), "Kx7JOB.DBF");
    // 32 tables less the job table. The other handle was opened after the component was closed, so
    // nothing but that handle is in the way.
    EXPECT_EQ(db.CloseDatabaseFiles(true), 31);

    // Asserted, not just expected, because the next lines read the first entry.
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Error :");
    EXPECT_TRUE(boxes.errors()[0].startsWith("Table Pack Error: 10253.")) << boxes.errors()[0].toStdString();
    // rowsInFile counts the removed row too, so 2 means that the file was left as it was.
    EXPECT_EQ(rowsInFile(sysData("Kx7JOB.DBF")), 2u);
    EXPECT_FALSE(db.JobTable.isOpen());
    // DepartTable is checked as a second table, one whose pack nothing disturbs.
    EXPECT_FALSE(db.DepartTable.isOpen());

    // The family's own pack says so too, and keeps the table's state.
    boxes.clear();
    EXPECT_FALSE(db.PackJobTable());
    // The table was closed before the failed pack and must be closed after it, with one further
    // error box for the call.
    EXPECT_FALSE(db.JobTable.isOpen());
    EXPECT_EQ(boxes.errors().size(), 1);
    // With the other handle closed the same call succeeds, so the handle was the cause of the
    // failure.
    other.close();
    boxes.clear();
    EXPECT_TRUE(db.PackJobTable());
    EXPECT_FALSE(db.JobTable.isOpen());
    EXPECT_EQ(rowsInFile(sysData("Kx7JOB.DBF")), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Packing comes in three forms with different results for the open state: the open operation of
// the site table, the free routine PackTable, and the module's own pack members.
TEST_F(PortalisDBTest, PacksKeepOrLeaveTheTableOpenAsTheySay)
{
    createStartupFiles();
    addRows(db.SiteTable, { { { "T_NAME", "Local" } }, { { "T_NAME", "Remote" } } });
    db.SiteTable.open();
    db.SiteTable.last();
    db.SiteTable.remove();
    db.SiteTable.close();

    // Opening the site table packs it, and it stands on its first row.
    db.OpenSiteTable();
    // No pack was asked for by name here; the removed row is gone from the file because
    // OpenSiteTable packs on its own.
    EXPECT_EQ(rowsInFile(sysData("Kx7SITE.DBF")), 1u);
    ASSERT_TRUE(db.SiteTable.isOpen());
    EXPECT_EQ(db.SiteTable.fieldByName("T_NAME").asString(), "Local");
    EXPECT_EQ(db.SiteTable.indexName(), "I_NAME");

    // The routine leaves a closed table open; the family member keeps it closed.
    db.CloseSiteTable();
    // The same closed table goes through both forms in turn. PackTable leaves it open, so it is
    // closed again before PackSiteTable is tried.
    EXPECT_TRUE(PackTable(db.SiteTable));
    EXPECT_TRUE(db.SiteTable.isOpen());
    db.CloseSiteTable();
    EXPECT_TRUE(db.PackSiteTable());
    EXPECT_FALSE(db.SiteTable.isOpen());

    // The card table's pack needs its two views closed and opens them again.
    db.OpenUserTable();
    // The card table was open, so the pack must bring it back open together with CardDispTable and
    // CardDBTable, which share its file.
    EXPECT_TRUE(db.PackUserTable());
    EXPECT_TRUE(db.UserTable.isOpen());
    EXPECT_TRUE(db.CardDispTable.isOpen());
    EXPECT_TRUE(db.CardDBTable.isOpen());

    // A table whose file is missing is reported, not packed.
    QFile::remove(sysData("Kx7MAP.DBF"));
    EXPECT_FALSE(db.PackMapTable());
    // One error in the whole test: the packs above it raised no box.
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors()[0].startsWith("Table Pack Error: 10024.")) << boxes.errors()[0].toStdString();
}

// A day file collects rows over many calls, so its create routine must make it when missing and
// otherwise leave it alone. An index file without its table is cleared away first.
TEST_F(PortalisDBTest, ADayFileIsMadeOnceAndKeepsItsRows)
{
    const QString logData = station.path("LOGDATA");
    QFile stray(logData + "/TR20261217.MDX");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    // The handle is closed so that it cannot hold the file when the create routine removes it.
    stray.close();

    db.CreateTransLogTable(db.TransLogTable, "TR20261217", logData);
    EXPECT_FALSE(QFile::exists(logData + "/TR20261217.MDX"));
    // The create routine leaves the component pointed at the file but closed; opening it is the
    // caller's task.
    EXPECT_FALSE(db.TransLogTable.isOpen());
    db.TransLogTable.open();
    db.TransLogTable.append();
    db.TransLogTable.fieldByName("IFIELD").setAsString("2026/12/1708:00:00Aa000101");
    db.TransLogTable.post();
    db.TransLogTable.close();

    // A second call of the day, with the folder spelt either way, keeps the file.
    for (const QString &folder : { logData, logData + "/" }) {
        db.CreateTransLogTable(db.TransLogTable, "TR20261217", folder);
        db.TransLogTable.open();
        EXPECT_EQ(db.TransLogTable.recordCount(), 1);
        // The path has a single slash whether or not the folder was given with one at its end.
        EXPECT_EQ(db.TransLogTable.filePath(), logData + "/TR20261217.DBF");
        db.TransLogTable.close();
    }

    db.CreateTrackLogTable(db.TrackLogTable, "TK20261217", logData + "/");
    db.TrackLogTable.open();
    EXPECT_EQ(db.TrackLogTable.filePath(), logData + "/TK20261217.DBF");
    EXPECT_EQ(db.TrackLogTable.indexDefs().size(), 1);
}

// With the index flag set, a create routine starts the station's own table afresh even when the
// file exists. That is the opposite of the day files, which keep their rows.
TEST_F(PortalisDBTest, CreateRoutinesPointTheComponentAtTheNewTable)
{
    db.CreateUserTable(db.UserTable, "Kx7USER", true);
    addRows(db.UserTable, { { { "T_CARDNO", "0000000001" } } });

    // The station's own table is made afresh, with its indexes.
    db.CreateUserTable(db.UserTable, "Kx7USER", true);
    EXPECT_FALSE(db.UserTable.isOpen());
    EXPECT_EQ(db.UserTable.tableName(), "Kx7USER.DBF");
    db.OpenUserTable();
    // The row added above is gone: the second create replaced the file and did not just reopen it.
    EXPECT_EQ(db.UserTable.recordCount(), 0);
    EXPECT_EQ(db.UserTable.indexName(), "I_CARDNO");
    // Taken while the table is open, to compare the exported copy with it later.
    const DbfFieldDefs userFields = db.UserTable.fieldDefs();
    db.CloseUserTables();

    // A structure-only copy goes where its full name says, without indexes.
    const QString copy = station.path("EXPORT") + "/USER.DBF";
    StationTable exported;
    db.CreateUserTable(exported, copy, false);
    // A full path stays as the component's table name, where a plain name such as Kx7USER gets the
    // extension added.
    EXPECT_EQ(exported.tableName(), copy);
    exported.open();
    EXPECT_EQ(exported.fieldDefs(), userFields);
    // The last argument was false, so the copy has the fields and no index definitions.
    EXPECT_TRUE(exported.indexDefs().isEmpty());

    // The scratch report table opens with the indexes of the layout it was made in.
    db.CreateCardFPSummaryTable(db.tblReport, "Kx7REPORT", true);
    db.tblReport.open();
    db.tblReport.setIndexName("I_CARDNO");
    EXPECT_EQ(db.tblReport.indexName(), "I_CARDNO");
    db.tblReport.close();
    // The next create routine keeps a file it finds. Without this removal the report table would
    // still have the card summary layout, and IFIELD would be missing.
    QFile::remove(sysData("Kx7REPORT.DBF"));
    db.CreateTransLogTable(db.TransReportTable, "Kx7REPORT", station.path("SYSDATA"));
    db.TransReportTable.open();
    EXPECT_EQ(db.TransReportTable.fieldByName("IFIELD").def().width, 40);
    // Asserted because the next line reads the first index definition.
    ASSERT_EQ(db.TransReportTable.indexDefs().size(), 1);
    EXPECT_FALSE(db.TransReportTable.indexDefs()[0].unique);
}

TEST_F(PortalisDBTest, TheCheckRoutinesCreateAMissingTableAndSaySo)
{
    // No file has been made yet, so the check has to create it, and it returns true in this case
    // too.
    EXPECT_TRUE(db.CheckMonthlyHistoryTable());
    EXPECT_TRUE(QFile::exists(sysData("Kx7ZTIME.DBF")));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, 1);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Time Attendance Monthly History Log table not found!");
    EXPECT_EQ(boxes.boxes()[0].lines.Line2, "New table created.");

    // A table that exists is left alone; the component knows its file either way.
    db.OpenMonthlyHistoryTable();
    // An otherwise empty row serves as the mark: if the second check made the table again, the row
    // would be gone.
    db.TimeAttMonthlyMasterTable.append();
    db.TimeAttMonthlyMasterTable.post();
    db.CloseMonthlyHistoryTable();
    EXPECT_TRUE(db.CheckMonthlyHistoryTable());
    // The boxes were not cleared, so still one box means that the second check said nothing.
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(db.TimeAttMonthlyMasterTable.tableName(), "Kx7ZTIME.DBF");
    db.OpenMonthlyHistoryTable();
    EXPECT_EQ(db.TimeAttMonthlyMasterTable.recordCount(), 1);
}

// Two stations start on one new table folder: another program makes the
// missing table, and puts a row in it, after this one found it missing and
// before its create. The table made meanwhile is kept with its row, and no
// box says that this one made it.
TEST_F(PortalisDBTest, ATableAnotherProgramMadeMeanwhileIsKept)
{
    const QString name = QStringLiteral("Kx7CARPARK");
    // The last argument is the create step, which runs after the table was found missing. Putting
    // the other program's work into it places that work exactly between the check and the create.
    EXPECT_TRUE(db.CheckOrCreate(
        db.CarParkTable, name, "Car Park Collection Setting", [&](StationTable &t, const QString &n, bool i) {
            ASSERT_TRUE(CreateStationTable(*FindTableDef(name), station.path("SYSDATA"), name, true));
            DbfTable other;
            other.open(station.path("SYSDATA"), name + ".DBF");
            other.append();
            other.post();
            other.close();
            // The real create routine then runs with the arguments it was handed, so it meets a
            // file that was not there at the check.
            db.CreateCarParkTable(t, n, i);
        }));
    // No box, because the message would claim that this station made the table.
    EXPECT_TRUE(boxes.boxes().empty());
    db.CarParkTable.open();
    EXPECT_EQ(db.CarParkTable.recordCount(), 1);
}

// The look-ups go by stored text that may be blank, short or not a number. Besides the answer, the
// test fixes the position and index a look-up leaves behind, since callers read the found row from
// the same component.
TEST_F(PortalisDBTest, ControllerAndDoorLookUps)
{
    createStartupFiles();
    addRows(db.ControllerTable,
        { { { "T_NAME", "C1" }, { "T_BUSNO", "00" }, { "T_ADDR", "01" } },
            { { "T_NAME", "C2" }, { "T_BUSNO", "01" }, { "T_ADDR", "15" } },
            { { "T_NAME", "C3" }, { "T_BUSNO", "" }, { "T_ADDR", "03" } },
            { { "T_NAME", "C4" }, { "T_BUSNO", "1" }, { "T_ADDR", "2" } } });
    // T_FIELD is bus, address and door number written together: "00", "01" and "03" make "000103".
    addRows(db.DoorTable,
        { { { "T_NAME", "Lobby" }, { "T_BUSNO", "00" }, { "T_ADDR", "01" }, { "T_DOORNO", "03" },
              { "T_FIELD", "000103" } },
            { { "T_NAME", "Store" }, { "T_BUSNO", "01" }, { "T_ADDR", "15" }, { "T_DOORNO", "12" },
                { "T_FIELD", "011512" } },
            { { "T_NAME", "Blank" }, { "T_BUSNO", "00" }, { "T_ADDR", "02" }, { "T_DOORNO", "" },
                { "T_FIELD", "0002" } },
            { { "T_NAME", "Letter" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" }, { "T_DOORNO", "1A" },
                { "T_FIELD", "00031A" } } });
    db.OpenControllerTables();
    db.OpenDoorTable();

    struct ControllerCase
    {
        quint8 bus, addr;
        const char *found; // nullptr: none
    };
    // Bus 1, address 2 finds C4, stored as "1" and "2", so the digits need not be filled to two.
    // C3 has a blank bus and is not taken for bus 0. Bus 1, address 1 mixes values of different
    // rows and finds nothing.
    const ControllerCase controllers[]
        = { { 0, 1, "C1" }, { 1, 15, "C2" }, { 1, 2, "C4" }, { 0, 3, nullptr }, { 1, 1, nullptr }, { 0, 0, nullptr } };
    for (const ControllerCase &c : controllers) {
        SCOPED_TRACE(testing::Message() << int(c.bus) << "/" << int(c.addr));
        EXPECT_EQ(db.ControllerExists(c.bus, c.addr), c.found != nullptr);
        // On a hit the table stands on the found row and its fields can be read; on a miss it
        // stands at the end.
        if (c.found)
            EXPECT_EQ(db.ControllerTable.fieldByName("T_NAME").asString(), c.found);
        else
            EXPECT_TRUE(db.ControllerTable.eof());
        // The index is by name after hits and misses alike.
        EXPECT_EQ(db.ControllerTable.indexName(), "I_NAME");
    }

    struct DoorCase
    {
        quint8 bus, addr, door;
        bool exists;
    };
    // Door 0 at address 2 does not exist: the row "Blank" has the field "0002", with no door
    // number, and does not count as door 0.
    const DoorCase doors[] = { { 0, 1, 3, true }, { 1, 15, 12, true }, { 0, 1, 4, false }, { 0, 2, 0, false } };
    for (const DoorCase &c : doors)
        EXPECT_EQ(db.DoorExists(c.bus, c.addr, c.door), c.exists) << int(c.bus) << int(c.addr) << int(c.door);

    struct NameCase
    {
        const char *name;
        bool exists;
        quint16 doorNo;
    };
    // The name must match in full and in case, so "lobby", "Lobb" and "Lobby and more" fail. A
    // blank number and "1A" both give 0, the same as an unknown name, so 0 alone does not tell
    // whether the door exists.
    const NameCase names[] = { { "Lobby", true, 3 }, { "Store", true, 12 }, { "Blank", true, 0 }, { "Letter", true, 0 },
        { "lobby", false, 0 }, { "Lobb", false, 0 }, { "", false, 0 }, { "Lobby and more", false, 0 } };
    for (const NameCase &c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db.DoorNameExists(c.name), c.exists);
        // The two look-ups leave different indexes, I_NAME after DoorNameExists and I_FIELD after
        // GetDoorNoByName, so this check and the row's name come before the second call.
        EXPECT_EQ(db.DoorTable.indexName(), "I_NAME");
        if (c.exists) {
            EXPECT_EQ(db.DoorTable.fieldByName("T_NAME").asString(), c.name);
        }
        EXPECT_EQ(db.GetDoorNoByName(c.name), c.doorNo);
        EXPECT_EQ(db.DoorTable.indexName(), "I_FIELD");
        EXPECT_TRUE(db.DoorTable.isOpen());
    }
}

// A move is a copy followed by removal of the source, and the source goes only once the copy is
// there.
TEST_F(PortalisDBTest, MoveFileMovesOnlyWhatItCanCopy)
{
    const QString logData = station.path("LOGDATA");
    const QString oldData = station.path("OLDDATA");
    QFile source(logData + "/TR20260101.DBF");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("rows");
    source.close();

    // The source is given in lower case while the file on disk is in upper case; it is found all
    // the same, and the copy takes the spelling of the target.
    db.MoveFile(logData + "/tr20260101.dbf", oldData + "/TR20260101.DBF");
    EXPECT_FALSE(QFile::exists(logData + "/TR20260101.DBF"));
    QFile moved(oldData + "/TR20260101.DBF");
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "rows");

    db.MoveFile(logData + "/TR20260101.DBF", oldData + "/again.DBF"); // gone: nothing happens
    EXPECT_FALSE(QFile::exists(oldData + "/again.DBF"));

    // A copy that cannot be written keeps the source.
    db.MoveFile(oldData + "/TR20260101.DBF", station.folder() + "/no such folder/TR20260101.DBF");
    // The target folder does not exist, so the copy fails and the file must stay where it was.
    EXPECT_TRUE(QFile::exists(oldData + "/TR20260101.DBF"));
    // A single error covers the test so far: the missing source before it was passed over without
    // a box.
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Error :");
}

// The free functions PortalisDB() and SysDataPath() must lead to the data module of the current
// station, so they are compared with what the station itself hands out.
TEST(PortalisDBStationTest, TheStationOwnsOneDataModuleOnItsTableFolder)
{
    TempStation station;
    TPortalisDB &db = station.station().portalisDB();
    // Addresses are compared, which shows that it is one and the same object and not an equal one.
    EXPECT_EQ(&PortalisDB(), &db);
    EXPECT_EQ(db.SysDataPath(), station.path("SYSDATA"));
    EXPECT_EQ(SysDataPath(), station.path("SYSDATA"));
    // Building the station opens no table; that waits for the open operations.
    for (StationTable *table : db.components())
        EXPECT_FALSE(table->isOpen());
    // The component knows its folder and file name from the start, before a create routine has
    // pointed it anywhere.
    EXPECT_EQ(db.UserTable.fileFolder(), station.path("SYSDATA"));
    EXPECT_EQ(db.UserTable.fileName(), "Kx7USER.DBF");
}

} // namespace
