// Table creation of the data module: one routine per table, each made from
// the station's definition of that table, and the check-or-create routines of
// the attendance work and history tables.

#include "store/TPortalisDB.h"

#include "dbase/TableFileRoutines.h"
#include "platform/FileLookup.h"
#include "store/MessageService.h"
#include "store/TableStructures.h"
#include "store/Translate.h"

#include <QDir>
#include <QFile>

namespace {

// Makes the station's DBF tables, either as indexed tables in SYSDATA or as structure-only copies
// at a path the caller gives. A public routine picks a definition, by name or from a definition
// function, and passes it to createTable, which repoints the caller's component and has the file
// written. Day files go through createDayFile instead, which leaves an existing file alone.
// CheckOrCreate wraps a create routine and talks to createTable through two shared members:
// m_keepExisting carries the request in and m_madeNow brings the result out, so the first must be
// set before the routine runs and the second read after it.
const TableDef &definitionOf(const QString &name)
{
    const TableDef *def = FindTableDef(name);
    if (!def)
        throw DbfError(DbfError::BadFieldDef, name, QStringLiteral("the station has no definition of this table"));
    return *def;
}

} // namespace

void TPortalisDB::createTable(const TableDef &def, StationTable &table, const QString &name, bool withIndexes)
{
    // The component lets go of its current table before its name and indexes change and the file
    // is written.
    table.close();
    if (withIndexes) {
        // The station's own table, made afresh in SYSDATA.
        SelectTableDatabase(table);
        table.setTableName(name + QStringLiteral(".DBF"));
        table.setIndexDefs(def.indexes);
    } else {
        // A structure-only copy: the name is the whole path of the copy.
        table.setTableName(name);
    }
    // The name goes on without ".DBF" in both cases; the component alone was given the extension
    // above. CheckOrCreate reads the result to learn whether this call made the file.
    m_madeNow = CreateStationTable(def, m_sysDataPath, name, withIndexes, m_keepExisting);
}

void TPortalisDB::createFromDef(const QString &defName, StationTable &table, const QString &name, bool withIndexes)
{
    createTable(definitionOf(defName), table, name, withIndexes);
}

// The definition name is fixed per routine while Name stays with the caller, so one definition can
// serve several files. The lookup happens at the call, so a missing definition shows up as a
// DbfError from that routine.
#define PORTALIS_CREATE_ROUTINE(Routine, DefName)                                                                      \
    void TPortalisDB::Routine(StationTable &Table, const QString &Name, bool WithIndexes)                              \
    {                                                                                                                  \
        createFromDef(QStringLiteral(DefName), Table, Name, WithIndexes);                                              \
    }

PORTALIS_CREATE_ROUTINE(CreateUserTable, "Kx7USER")
PORTALIS_CREATE_ROUTINE(CreateFingerTable, "Kx7FINGER")
PORTALIS_CREATE_ROUTINE(CreateShiftTable, "Kx7SHIFT")
PORTALIS_CREATE_ROUTINE(CreateDepartTable, "Kx7DEPART")
PORTALIS_CREATE_ROUTINE(CreateJobTable, "Kx7JOB")
PORTALIS_CREATE_ROUTINE(CreateLeaveTypeTable, "Kx7LVTYPE")
PORTALIS_CREATE_ROUTINE(CreateMapTable, "Kx7MAP")
PORTALIS_CREATE_ROUTINE(CreateHoliday1Table, "Kx7HOLIDAY1")
PORTALIS_CREATE_ROUTINE(CreateHoliday2Table, "Kx7HOLIDAY2")
PORTALIS_CREATE_ROUTINE(CreateTimeSetTable, "Kx7TIMESET")
PORTALIS_CREATE_ROUTINE(CreateTimeZoneTable, "Kx7TIMEZONE")
PORTALIS_CREATE_ROUTINE(CreateAccessTable, "Kx7DACC")
PORTALIS_CREATE_ROUTINE(CreateControllerTable, "Kx7CTRLER")
PORTALIS_CREATE_ROUTINE(CreateDoorTable, "Kx7DOOR")
PORTALIS_CREATE_ROUTINE(CreateEventRelayTable, "Kx7EVNRELAY")
PORTALIS_CREATE_ROUTINE(CreateParamTable, "Kx7PARAM")
PORTALIS_CREATE_ROUTINE(CreateSysUserTable, "Kx7SYSUSER")
PORTALIS_CREATE_ROUTINE(CreateMenuTable, "Kx7MENU")
PORTALIS_CREATE_ROUTINE(CreateMenuItemTable, "Kx7MENUITEM")
PORTALIS_CREATE_ROUTINE(CreateSiteTable, "Kx7SITE")
PORTALIS_CREATE_ROUTINE(CreateLeaveTable, "Kx7LEAVE")
PORTALIS_CREATE_ROUTINE(CreateCarParkTable, "Kx7CARPARK")
PORTALIS_CREATE_ROUTINE(CreateSMSTable, "Kx7SMS")
PORTALIS_CREATE_ROUTINE(CreateDrInterTable, "Kx7DRINTER")
PORTALIS_CREATE_ROUTINE(CreateGTTimerTable, "Kx7GTTIMER")
PORTALIS_CREATE_ROUTINE(CreateGTRouteTable, "Kx7GTROUTE")
PORTALIS_CREATE_ROUTINE(CreateGTShiftTable, "Kx7GTSHIFT")
PORTALIS_CREATE_ROUTINE(CreateGTSchedTable, "Kx7GTSCHED")
PORTALIS_CREATE_ROUTINE(CreateFlrZoneTable, "Kx7FZONE")
PORTALIS_CREATE_ROUTINE(CreateFlrAccTable, "Kx7FACC")
PORTALIS_CREATE_ROUTINE(CreateLeaveReportTable, "Kx7LVREPORT")
PORTALIS_CREATE_ROUTINE(CreateFPWorkTable, "Kx7FPWORK")
PORTALIS_CREATE_ROUTINE(CreateMonthlyTimeAttTable, "Kx7MTIME")
PORTALIS_CREATE_ROUTINE(CreateDailyDetailTimeAttTable, "Kx7WTIME")
PORTALIS_CREATE_ROUTINE(CreateGTSumTable, "Kx7GTSUM")
PORTALIS_CREATE_ROUTINE(CreateGTLogTable, "Kx7GTLOG")

#undef PORTALIS_CREATE_ROUTINE

void TPortalisDB::CreateAccessReportTable(StationTable &Table, const QString &Name, bool WithIndexes)
{
    createTable(AccessReportTableDef(), Table, Name, WithIndexes);
}

void TPortalisDB::CreateCardFPSummaryTable(StationTable &Table, const QString &Name, bool WithIndexes)
{
    createTable(CardFPSummaryTableDef(), Table, Name, WithIndexes);
}

// The definition depends on both the table name and the layout, so it is requested per call rather
// than looked up by a fixed name.
void TPortalisDB::CreateDailyTimeAttTable(bool ReportLayout, StationTable &Table, const QString &Name, bool WithIndexes)
{
    createTable(DailyTimeAttTableDef(Name, ReportLayout), Table, Name, WithIndexes);
}

// ---- day files

void TPortalisDB::createDayFile(const TableDef &def, StationTable &table, const QString &name, const QString &folder)
{
    QString dir = folder;
    // Trailing separators of either kind go, so "/data/days//" becomes "/data/days". The size test
    // keeps a lone "/" from shrinking to an empty path.
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    // An existing day file is never replaced: it holds the day's rows. Its
    // users point the component at it themselves.
    if (FileLookup::exists(dir, name + QStringLiteral(".DBF")))
        return;
    table.close();
    table.setTableName(QDir(dir).absoluteFilePath(name + QStringLiteral(".DBF")));
    table.setIndexDefs(def.indexes);
    CreateDayFile(def, dir, name);
}

void TPortalisDB::CreateTransLogTable(StationTable &Table, const QString &Name, const QString &Folder)
{
    createDayFile(TransLogTableDef(Name), Table, Name, Folder);
}

void TPortalisDB::CreateTrackLogTable(StationTable &Table, const QString &Name, const QString &Folder)
{
    createDayFile(TrackLogTableDef(Name), Table, Name, Folder);
}

// ---- check-or-create

bool TPortalisDB::CheckOrCreate(StationTable &Table, const QString &TableName, const char *Caption,
    const CreateRoutine &Create, const FillRoutine &Fill)
{
    SelectTableDatabase(Table);
    Table.setTableName(TableName + QStringLiteral(".DBF"));
    // Cleared first, so that a value left by an earlier creation cannot pass for this one's.
    m_madeNow = false;
    // The component already points at the table here, so the caller can use it whether the file
    // was found or is made below.
    if (FileLookup::exists(m_sysDataPath, TableName + QStringLiteral(".DBF")))
        return true;
    // Made because it was missing: two stations starting on one new folder
    // both find it missing, and the one that comes second keeps the table
    // the first made (with the rows the first put in it already).
    m_keepExisting = true;
    try {
        // The routine is expected to end in createTable, which reads m_keepExisting and sets
        // m_madeNow.
        Create(Table, TableName, true);
    } catch (...) {
        // The flag is a member, so it must be cleared on the failing way out too; otherwise a
        // later direct create call would also keep an existing file.
        m_keepExisting = false;
        throw;
    }
    m_keepExisting = false;
    // False here means the file turned up between the check and the creation: it gets no second
    // set of default rows and no message.
    if (!m_madeNow)
        return true;
    // Only into the file this run made: its default rows go in before the
    // box, and a fill that fails takes that file away again.
    if (Fill) {
        try {
            Fill();
        } catch (...) {
            // Closed before the removal, because Windows can refuse to delete a file that is still
            // open.
            Table.close();
            // If the file stayed, the next check would find it and return early, and the default
            // rows would never be added.
            QFile::remove(ExistingFileName(QDir(m_sysDataPath).filePath(TableName + QStringLiteral(".DBF"))));
            throw;
        }
    }
    ShowMessageBox(ProductName(),
        TMsgBoxRec { Translate(QLatin1String(Caption)) + u' ' + Translate(QStringLiteral("table not found!")),
            QStringLiteral("New table created.") },
        1);
    // Every normal way out returns true; failures reach the caller as exceptions.
    return true;
}

// Passes no fill routine, as do the three checks below, so a newly made table gets no default rows
// here.
bool TPortalisDB::CheckDailyDetailTable()
{
    return CheckOrCreate(TimeAttDetailTable, QStringLiteral("Kx7WTIME"), "Time Attendance Daily Detail Log",
        [this](StationTable &t, const QString &n, bool i) { CreateDailyDetailTimeAttTable(t, n, i); });
}

bool TPortalisDB::CheckDailyHistoryTable()
{
    // False selects the layout that is not the report's, and the definition is requested under the
    // name Kx7XTIME.
    return CheckOrCreate(TimeAttMasterTable, QStringLiteral("Kx7XTIME"), "Time Attendance Daily History Log",
        [this](StationTable &t, const QString &n, bool i) { CreateDailyTimeAttTable(false, t, n, i); });
}

bool TPortalisDB::CheckMonthlyHistoryTable()
{
    // The file is Kx7ZTIME, but its structure comes from the Kx7MTIME definition, which the create
    // routine looks up whatever name it is given.
    return CheckOrCreate(TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), "Time Attendance Monthly History Log",
        [this](StationTable &t, const QString &n, bool i) { CreateMonthlyTimeAttTable(t, n, i); });
}

bool TPortalisDB::CheckCarParkTable()
{
    return CheckOrCreate(CarParkTable, QStringLiteral("Kx7CARPARK"), "Car Park Collection Setting",
        [this](StationTable &t, const QString &n, bool i) { CreateCarParkTable(t, n, i); });
}
