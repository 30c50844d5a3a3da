/*
 * Gives each table component its folder, file and index when the module is made, then runs the
 * open, close and pack operations on them. Most opens go through openPattern and most packs
 * through packPattern, which relies on the free PackTable at the end. The list in StartupSet
 * drives both OpenDatabaseFiles and CloseDatabaseFiles, which share the progress window held in
 * m_progress. The look-ups walk or search the same components the forms use, so they move the
 * current row and may change the index in force. The free functions at the end reach the data
 * through the current station, which must exist first.
 */
#include "store/TPortalisDB.h"

#include "dbase/DbfMaintenance.h"
#include "platform/FileLookup.h"
#include "store/MessageService.h"
#include "store/ProgressDisplay.h"
#include "store/Station.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoIndex;

// The file and index each component names until its user sets others.
struct DesignValues
{
    // A pointer to member rather than an address, so the one constant list can be applied to
    // whichever TPortalisDB object is being made or asked.
    StationTable TPortalisDB::*table;
    const char *file;
    const char *index;
};

// components() returns the tables in this order. Several components share one file, such as
// UserTable, CardDispTable and CardDBTable on Kx7USER.DBF, to keep separate row positions in it.
// OpenUserTable and OpenShiftTable open components without naming everything again, so the values
// here must agree with the names used in the open operations.
const DesignValues kDesign[] = {
    { &TPortalisDB::ParamTable, "Kx7PARAM.DBF", "" },
    { &TPortalisDB::MenuTable, "Kx7MENU.DBF", "I_NAME" },
    { &TPortalisDB::MenuItemTable, "Kx7MENUITEM.DBF", "I_FIELD" },
    { &TPortalisDB::SysUserTable, "Kx7SYSUSER.DBF", "I_USERID" },
    { &TPortalisDB::TimeSetTable, "Kx7TIMESET.DBF", "I_NAME" },
    { &TPortalisDB::TimeZoneTable, "Kx7TIMEZONE.DBF", "I_NAME" },
    { &TPortalisDB::Holiday1Table, "Kx7HOLIDAY1.DBF", "I_DATE" },
    { &TPortalisDB::Holiday2Table, "Kx7HOLIDAY2.DBF", "I_DATE" },
    { &TPortalisDB::SiteTable, "Kx7SITE.DBF", "I_NAME" },
    { &TPortalisDB::ControllerTable, "Kx7CTRLER.DBF", "I_NAME" },
    { &TPortalisDB::FindControllerTable, "Kx7CTRLER.DBF", "I_NAME" },
    { &TPortalisDB::EventRelayTable, "Kx7EVNRELAY.DBF", "I_NAME" },
    { &TPortalisDB::DoorTable, "Kx7DOOR.DBF", "I_NAME" },
    { &TPortalisDB::DrInterTable, "Kx7DRINTER.DBF", "I_NAME" },
    { &TPortalisDB::AccessTable, "Kx7DACC.DBF", "I_NAME" },
    { &TPortalisDB::MapTable, "Kx7MAP.DBF", "I_MAPID" },
    { &TPortalisDB::DepartTable, "Kx7DEPART.DBF", "I_NAME" },
    { &TPortalisDB::JobTable, "Kx7JOB.DBF", "I_NAME" },
    { &TPortalisDB::UserTable, "Kx7USER.DBF", "I_CARDNO" },
    { &TPortalisDB::CardDispTable, "Kx7USER.DBF", "I_CARDNO" },
    { &TPortalisDB::CardDBTable, "Kx7USER.DBF", "I_CARDNO" },
    { &TPortalisDB::FingerIDTable, "Kx7FINGER.DBF", "I_CARDNO" },
    { &TPortalisDB::LeaveTypeTable, "Kx7LVTYPE.DBF", "I_NAME" },
    { &TPortalisDB::LeaveTable, "Kx7LEAVE.DBF", "I_Name" },
    { &TPortalisDB::TimeAttSettingListTable, "Kx7SHIFT.DBF", "I_NAME" },
    { &TPortalisDB::TimeAttTable, "Kx7DTIME.DBF", "I_DATE" },
    { &TPortalisDB::DetailTimeAttTable, "Kx7DTIME.DBF", "I_DATE" },
    { &TPortalisDB::TimeAttMonthlyTable, "Kx7MTIME.DBF", "I_DATE" },
    { &TPortalisDB::CarParkTable, "Kx7CARPARK.DBF", "I_FIELD" },
    { &TPortalisDB::SMSTable, "Kx7SMS.DBF", "I_NAME" },
    { &TPortalisDB::GTTimerTable, "Kx7GTTIMER.DBF", "I_NAME" },
    { &TPortalisDB::GTRouteTable, "Kx7GTROUTE.DBF", "I_NAME" },
    { &TPortalisDB::GTShiftTable, "Kx7GTSHIFT.DBF", "I_NAME" },
    { &TPortalisDB::GTSchedTable, "Kx7GTSCHED.DBF", "I_NAME" },
    { &TPortalisDB::FlrZoneTable, "Kx7FZONE.DBF", "I_NAME" },
    { &TPortalisDB::FlrAccTable, "Kx7FACC.DBF", "I_NAME" },
    { &TPortalisDB::FPWorkTable, "Kx7FPWORK.DBF", "I_FIELD" },
    { &TPortalisDB::TimeAttDetailTable, "Kx7WTIME.DBF", "I_CDT" },
    { &TPortalisDB::TimeAttMasterTable, "Kx7XTIME.DBF", "I_DATE" },
    { &TPortalisDB::TimeAttMonthlyMasterTable, "Kx7ZTIME.DBF", "I_DATE" },
    { &TPortalisDB::TimeAttReportTable, "Kx7DTRPT.DBF", "I_INDEX" },
    { &TPortalisDB::TimeAttMonthlyReportTable, "Kx7MTRPT.DBF", "I_INDEX" },
    { &TPortalisDB::LeaveReportTable, "Kx7LVREPORT.DBF", "I_NAME" },
    { &TPortalisDB::TransReportTable, "Kx7REPORT.DBF", "" },
    { &TPortalisDB::tblReport, "Kx7REPORT.DBF", "" },
    { &TPortalisDB::CardDistTable, "Kx7REPORT.DBF", "I_FIELD1" },
    { &TPortalisDB::GTSumTable, "Kx7GTSUM.DBF", "" },
    { &TPortalisDB::GTLogTable, "Kx7GTLOG.DBF", "" },
    { &TPortalisDB::TransLogTable, "", "" },
    { &TPortalisDB::TrackLogTable, "", "" },
};

// Where a failed engine call becomes the box the operator sees: the table
// family's own message ("Table Pack Error: 10253.  ...").
void reportTableError(StationTable &table, const DbfError &error)
{
    // Check is called for the EPackError it raises, since that exception carries the wording for
    // this table. If it returns without raising, no box is shown, and an exception of another type
    // passes on to the caller.
    try {
        table.Check(error);
    } catch (const EPackError &e) {
        ShowError(e.message());
    }
}

// The progress window of one open-all or close-all, shown for the job and
// freed when it ends, however it ends.
class ProgressJob
{
public:
    // The window is stored in the caller's own pointer, not in the job, so StepProgress can reach
    // it through m_progress while the job lives. The job keeps only a reference and must not
    // outlive that pointer.
    ProgressJob(std::unique_ptr<ProgressDisplay> &display, const QString &title, int maximum, int position)
        : m_display(display)
    {
        m_display = ShowProgressDisplay(Translate(title), maximum, position);
    }
    ~ProgressJob() { m_display.reset(); }

private:
    std::unique_ptr<ProgressDisplay> &m_display;
};

// A text field read as a number; anything else matches no number.
int numberOf(DbfTable &table, const char *field)
{
    // The default of -1 works because callers compare the result with quint8 values, which are
    // widened to int and lie between 0 and 255. A field holding "A1" gives -1 and so equals no
    // bus, address or door number, not even 0.
    return StrToIntDefault(table.fieldByName(QLatin1String(field)).asString().trimmed(), -1);
}

} // namespace

// ---- creation

TPortalisDB::TPortalisDB(const QString &sysDataPath, const QString &stationFolder)
    : m_sysDataPath(sysDataPath)
{
    // The components are only set up here and nothing is opened, so making the module needs no
    // table file to be present yet.
    for (const DesignValues &v : kDesign) {
        StationTable &table = this->*v.table;
        table.setDatabasePath(m_sysDataPath);
        table.setTableName(QLatin1String(v.file));
        table.setIndexName(QLatin1String(v.index));
    }
    // CardDispTable stands on the same file as UserTable and CardDBTable; changes to card rows
    // have to go through one of those two.
    CardDispTable.setReadOnly(true);

    // The start-up validation turns on only pack and regenerate index.
    QKV_FileCheck1.DeleteToRecycleBin = true;
    QKV_FileCheck1.ProgramDirectory = stationFolder;
    // The check passes a full path, while the definitions are found by bare file name. A file
    // without a definition gets an empty list of indexes instead of a null access.
    QKV_FileCheck1.TableIndexes = [](const QString &tablePath) {
        const TableDef *def = FindTableDef(QFileInfo(tablePath).fileName());
        return def ? def->indexes : DbfIndexDefs();
    };
    // The handler receives the text first and the caption second, the reverse of the order
    // ShowMessageBox takes them in.
    QKV_FileCheck1.MessageHandler = [](const QString &text, const QString &caption) {
        ShowMessageBox(caption, TMsgBoxRec { text, QString() }, 1);
    };

    installCalcFields();
}

TPortalisDB::~TPortalisDB()
{
    // With false the call returns before its progress part, so the virtual StepProgress is not
    // reached from the destructor, where an override in a derived class would no longer be called.
    try {
        CloseDatabaseFiles(false);
    } catch (...) {
        // Closing never fails; nothing may leave a destructor anyway.
    }
}

const QList<TPortalisDB::StartupStep> &TPortalisDB::StartupSet()
{
    using DB = TPortalisDB;
    // Built once on the first call and shared by all instances, which is why the entries hold
    // member pointers. Each step names one component to pack even where its open and close handle
    // several: the Card User step closes three components, but Kx7USER.DBF is packed once, through
    // UserTable. A new step also lengthens the progress count, which is taken from the size of
    // this list.
    static const QList<StartupStep> steps {
        { "System Setting", &DB::ParamTable, &DB::OpenParamTable, &DB::CloseParamTable, true },
        { "Command Accessibility Setting", &DB::MenuTable, &DB::OpenMenuTable, &DB::CloseMenuTable, true },
        { "Command Accessibility Sub-Item Setting", &DB::MenuItemTable, &DB::OpenMenuItemTable, &DB::CloseMenuItemTable,
            true },
        { "Software User Setting", &DB::SysUserTable, &DB::OpenSysUserTable, &DB::CloseSysUserTable, true },
        { "Time Set Setting", &DB::TimeSetTable, &DB::OpenTimeSetTable, &DB::CloseTimeSetTable, true },
        { "Time Zone Setting", &DB::TimeZoneTable, &DB::OpenTimeZoneTable, &DB::CloseTimeZoneTable, true },
        { "Holiday Type I Setting", &DB::Holiday1Table, &DB::OpenHoliday1Table, &DB::CloseHoliday1Table, true },
        { "Holiday Type II Setting", &DB::Holiday2Table, &DB::OpenHoliday2Table, &DB::CloseHoliday2Table, true },
        { "Site Code Setting", &DB::SiteTable, &DB::OpenSiteTable, &DB::CloseSiteTable, true },
        { "Controller Setting", &DB::ControllerTable, &DB::OpenControllerTables, &DB::CloseControllerTables, true },
        { "Event Relay Setting", &DB::EventRelayTable, &DB::OpenEventRelayTable, &DB::CloseEventRelayTable, true },
        { "Door Setting", &DB::DoorTable, &DB::OpenDoorTable, &DB::CloseDoorTable, true },
        { "Door Interlocking Group Setting", &DB::DrInterTable, &DB::OpenDrInterTable, &DB::CloseDrInterTable, true },
        { "Door Accessibility Setting", &DB::AccessTable, &DB::OpenAccessTable, &DB::CloseAccessTable, true },
        { "Floor Plan Setting", &DB::MapTable, &DB::OpenMapTable, &DB::CloseMapTable, true },
        { "Department Setting", &DB::DepartTable, &DB::OpenDepartTable, &DB::CloseDepartTable, true },
        { "Job Title Setting", &DB::JobTable, &DB::OpenJobTable, &DB::CloseJobTable, true },
        { "Card User Setting", &DB::UserTable, &DB::OpenUserTable, &DB::CloseUserTables, true },
        { "Finger Print User Setting", &DB::FingerIDTable, &DB::OpenFingerTable, &DB::CloseFingerTable, true },
        { "Leave Type Setting", &DB::LeaveTypeTable, &DB::OpenLeaveTypeTable, &DB::CloseLeaveTypeTable, true },
        { "Leave Application Setting", &DB::LeaveTable, &DB::OpenLeaveTable, &DB::CloseLeaveTable, true },
        { "Working Shift Setting", &DB::TimeAttSettingListTable, &DB::OpenShiftTable, &DB::CloseShiftTable, true },
        { "Time Attendance Daily Log", &DB::TimeAttTable, &DB::OpenTimeAttTables, &DB::CloseTimeAttTables, true },
        { "Time Attendance Monthly Log", &DB::TimeAttMonthlyTable, &DB::OpenTimeAttMonthlyTable,
            &DB::CloseTimeAttMonthlyTable, true },
        { "Car Park Collection Setting", &DB::CarParkTable, &DB::OpenCarParkTable, &DB::CloseCarParkTable, true },
        { "SMS Message Setting", &DB::SMSTable, &DB::OpenSMSTable, &DB::CloseSMSTable, false },
        { "Guard Tour Time Set Setting", &DB::GTTimerTable, &DB::OpenGTTimerTable, &DB::CloseGTTimerTable, false },
        { "Guard Tour Route Set Setting", &DB::GTRouteTable, &DB::OpenGTRouteTable, &DB::CloseGTRouteTable, false },
        { "Guard Tour Shift Set Setting", &DB::GTShiftTable, &DB::OpenGTShiftTable, &DB::CloseGTShiftTable, false },
        { "Guard Tour Schedule Setting", &DB::GTSchedTable, &DB::OpenGTSchedTable, &DB::CloseGTSchedTable, false },
        { "Floor Zone Setting", &DB::FlrZoneTable, &DB::OpenFlrZoneTable, &DB::CloseFlrZoneTable, true },
        { "Floor Accessibility Setting", &DB::FlrAccTable, &DB::OpenFlrAccTable, &DB::CloseFlrAccTable, true },
    };
    return steps;
}

QList<StationTable *> TPortalisDB::components()
{
    // The pointers lead to members of this object and are valid only as long as it lives.
    QList<StationTable *> all;
    for (const DesignValues &v : kDesign)
        all.append(&(this->*v.table));
    return all;
}

bool TPortalisDB::SelectTableDatabase(StationTable &Table)
{
    // Only the folder and the sharing mode are set here; file and index are left to the caller.
    // The result is true in every case, and the callers in this class do not look at it.
    Table.setDatabasePath(m_sysDataPath);
    Table.setExclusive(false);
    return true;
}

// ---- open, close and pack

void TPortalisDB::openPattern(StationTable &table, const QString &fileName, const QString &indexName)
{
    // Closing first lets the folder, file and index be set on a closed component. It also means
    // that calling an open operation on a table already open starts it afresh, and the row it
    // stood on is lost. An engine error from open() passes to the caller.
    table.close();
    SelectTableDatabase(table);
    table.setTableName(fileName);
    table.setIndexName(indexName);
    table.open();
    table.first();
}

bool TPortalisDB::packPattern(StationTable &table)
{
    // The state has to be read before the pack, because PackTable closes the component and then
    // tries to open it whatever its state was. A table that was closed is closed again below; one
    // that was open stays open but has lost its former row.
    const bool wasOpen = table.isOpen();
    const bool packed = PackTable(table);
    if (!wasOpen)
        table.close();
    return packed;
}

void TPortalisDB::OpenParamTable()
{
    openPattern(ParamTable, QStringLiteral("Kx7PARAM.DBF"), kNoIndex);
}

void TPortalisDB::CloseParamTable()
{
    ParamTable.close();
}

void TPortalisDB::OpenMenuTable()
{
    openPattern(MenuTable, QStringLiteral("Kx7MENU.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseMenuTable()
{
    MenuTable.close();
}

bool TPortalisDB::PackMenuTable()
{
    return packPattern(MenuTable);
}

void TPortalisDB::OpenMenuItemTable()
{
    openPattern(MenuItemTable, QStringLiteral("Kx7MENUITEM.DBF"), QStringLiteral("I_FIELD"));
}

void TPortalisDB::CloseMenuItemTable()
{
    MenuItemTable.close();
}

void TPortalisDB::OpenSysUserTable()
{
    openPattern(SysUserTable, QStringLiteral("Kx7SYSUSER.DBF"), QStringLiteral("I_USERID"));
}

void TPortalisDB::CloseSysUserTable()
{
    SysUserTable.close();
}

bool TPortalisDB::PackSysUserTable()
{
    return packPattern(SysUserTable);
}

void TPortalisDB::OpenTimeSetTable()
{
    openPattern(TimeSetTable, QStringLiteral("Kx7TIMESET.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseTimeSetTable()
{
    TimeSetTable.close();
}

bool TPortalisDB::PackTimeSetTable()
{
    return packPattern(TimeSetTable);
}

void TPortalisDB::OpenTimeZoneTable()
{
    openPattern(TimeZoneTable, QStringLiteral("Kx7TIMEZONE.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseTimeZoneTable()
{
    TimeZoneTable.close();
}

bool TPortalisDB::PackTimeZoneTable()
{
    return packPattern(TimeZoneTable);
}

void TPortalisDB::OpenHoliday1Table()
{
    openPattern(Holiday1Table, QStringLiteral("Kx7HOLIDAY1.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseHoliday1Table()
{
    Holiday1Table.close();
}

bool TPortalisDB::PackHoliday1Table()
{
    return packPattern(Holiday1Table);
}

void TPortalisDB::OpenHoliday2Table()
{
    openPattern(Holiday2Table, QStringLiteral("Kx7HOLIDAY2.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseHoliday2Table()
{
    Holiday2Table.close();
}

void TPortalisDB::OpenSiteTable()
{
    // Every open of the site table removes its deleted rows.
    SiteTable.close();
    SelectTableDatabase(SiteTable);
    SiteTable.setTableName(QStringLiteral("Kx7SITE.DBF"));
    SiteTable.setIndexName(QStringLiteral("I_NAME"));
    SiteTable.open();
    // PackTable closes and reopens the component itself. A failure to pack is shown in a box and
    // not raised, so the site table remains usable with its deleted rows still in the file. A
    // failure of the open above is raised to the caller instead.
    PackTable(SiteTable);
    // PackTable reports a failed reopen without raising it, so the table can be closed at this
    // point and first() must not be called blindly.
    if (SiteTable.isOpen())
        SiteTable.first();
}

void TPortalisDB::CloseSiteTable()
{
    SiteTable.close();
}

bool TPortalisDB::PackSiteTable()
{
    return packPattern(SiteTable);
}

void TPortalisDB::OpenControllerTables()
{
    openPattern(ControllerTable, QStringLiteral("Kx7CTRLER.DBF"), QStringLiteral("I_NAME"));
    // The second component on the controller file is only pointed at it. OpenFindControllerTable
    // opens it on first need, so searches through it do not move the row on which ControllerTable
    // stands.
    FindControllerTable.close();
    SelectTableDatabase(FindControllerTable);
    FindControllerTable.setTableName(QStringLiteral("Kx7CTRLER.DBF"));
    FindControllerTable.setIndexName(QStringLiteral("I_NAME"));
}

void TPortalisDB::OpenFindControllerTable()
{
    // An active component is left on whatever row and index it has, so a caller must position it
    // before reading.
    if (FindControllerTable.active())
        return;
    SelectTableDatabase(FindControllerTable);
    FindControllerTable.setTableName(QStringLiteral("Kx7CTRLER.DBF"));
    FindControllerTable.setIndexName(QStringLiteral("I_NAME"));
    FindControllerTable.open();
    FindControllerTable.first();
}

QStringList TPortalisDB::ControllerNames()
{
    OpenFindControllerTable();
    QStringList names;
    // The explicit first() is needed because the table may have been open already, standing on any
    // row. After the walk the component stays open, past its last row.
    for (FindControllerTable.first(); !FindControllerTable.eof(); FindControllerTable.next())
        names.append(FindControllerTable.fieldByName(QStringLiteral("T_NAME")).asString().trimmed());
    return names;
}

void TPortalisDB::CloseControllerTables()
{
    ControllerTable.close();
    FindControllerTable.close();
}

bool TPortalisDB::PackControllerTable()
{
    return packPattern(ControllerTable);
}

void TPortalisDB::OpenEventRelayTable()
{
    openPattern(EventRelayTable, QStringLiteral("Kx7EVNRELAY.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseEventRelayTable()
{
    EventRelayTable.close();
}

bool TPortalisDB::PackEventRelayTable()
{
    return packPattern(EventRelayTable);
}

// Besides opening the table, this puts it back on I_NAME after GetDoorNoByName has left it on
// I_FIELD.
void TPortalisDB::OpenDoorTable()
{
    openPattern(DoorTable, QStringLiteral("Kx7DOOR.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseDoorTable()
{
    DoorTable.close();
}

bool TPortalisDB::PackDoorTable()
{
    return packPattern(DoorTable);
}

void TPortalisDB::OpenDrInterTable()
{
    openPattern(DrInterTable, QStringLiteral("Kx7DRINTER.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseDrInterTable()
{
    DrInterTable.close();
}

bool TPortalisDB::PackDrInterTable()
{
    return packPattern(DrInterTable);
}

void TPortalisDB::OpenAccessTable()
{
    openPattern(AccessTable, QStringLiteral("Kx7DACC.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseAccessTable()
{
    AccessTable.close();
}

bool TPortalisDB::PackAccessTable()
{
    return packPattern(AccessTable);
}

void TPortalisDB::OpenMapTable()
{
    openPattern(MapTable, QStringLiteral("Kx7MAP.DBF"), QStringLiteral("I_MAPID"));
}

void TPortalisDB::CloseMapTable()
{
    MapTable.close();
}

bool TPortalisDB::PackMapTable()
{
    // The create routines can leave a component pointing at another file, so the file and index
    // are named again here and the pack works on the map table itself.
    MapTable.setTableName(QStringLiteral("Kx7MAP.DBF"));
    MapTable.setIndexName(QStringLiteral("I_MAPID"));
    return packPattern(MapTable);
}

void TPortalisDB::OpenDepartTable()
{
    openPattern(DepartTable, QStringLiteral("Kx7DEPART.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseDepartTable()
{
    DepartTable.close();
}

bool TPortalisDB::PackDepartTable()
{
    return packPattern(DepartTable);
}

void TPortalisDB::OpenJobTable()
{
    openPattern(JobTable, QStringLiteral("Kx7JOB.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseJobTable()
{
    JobTable.close();
}

bool TPortalisDB::PackJobTable()
{
    return packPattern(JobTable);
}

void TPortalisDB::OpenUserTable()
{
    // All three components on Kx7USER.DBF are closed before any is opened, so that none keeps an
    // older handle on the file while UserTable is set up again.
    CardDispTable.close();
    CardDBTable.close();
    UserTable.close();
    openPattern(UserTable, QStringLiteral("Kx7USER.DBF"), QStringLiteral("I_CARDNO"));
    // The two views are opened with the folder, file and index they already have, from the
    // constructor or OpenCardDisplayTables. Whoever points one of them elsewhere has to set it
    // back before this runs.
    CardDispTable.open();
    CardDBTable.open();
}

void TPortalisDB::CloseUserTables()
{
    CardDispTable.close();
    CardDBTable.close();
    UserTable.close();
}

bool TPortalisDB::PackUserTable()
{
    // The two views hold the same file, which the pack needs to itself.
    CardDispTable.close();
    CardDBTable.close();
    const bool packed = packPattern(UserTable);
    // UserTable returns to its earlier state through packPattern, but the views are opened again
    // whether or not they were open before. They are opened after a failed pack too.
    CardDispTable.open();
    CardDBTable.open();
    return packed;
}

void TPortalisDB::OpenCardDisplayTables()
{
    // UserTable is not touched, so its current row is kept. Unlike openPattern, the loop does not
    // call first() after opening.
    for (StationTable *view : { &CardDispTable, &CardDBTable }) {
        view->close();
        SelectTableDatabase(*view);
        view->setTableName(QStringLiteral("Kx7USER.DBF"));
        view->setIndexName(QStringLiteral("I_CARDNO"));
        view->open();
    }
}

void TPortalisDB::OpenFingerTable()
{
    openPattern(FingerIDTable, QStringLiteral("Kx7FINGER.DBF"), QStringLiteral("I_CARDNO"));
}

void TPortalisDB::CloseFingerTable()
{
    FingerIDTable.close();
}

void TPortalisDB::OpenLeaveTypeTable()
{
    openPattern(LeaveTypeTable, QStringLiteral("Kx7LVTYPE.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseLeaveTypeTable()
{
    LeaveTypeTable.close();
}

bool TPortalisDB::PackLeaveTypeTable()
{
    return packPattern(LeaveTypeTable);
}

void TPortalisDB::OpenLeaveTable()
{
    // The index name is spelled I_Name both here and in kDesign, unlike the I_NAME of the other
    // tables; keep the two places alike.
    openPattern(LeaveTable, QStringLiteral("Kx7LEAVE.DBF"), QStringLiteral("I_Name"));
}

void TPortalisDB::CloseLeaveTable()
{
    LeaveTable.close();
}

bool TPortalisDB::PackLeaveTable()
{
    return packPattern(LeaveTable);
}

void TPortalisDB::OpenShiftTable()
{
    TimeAttSettingListTable.close();
    SelectTableDatabase(TimeAttSettingListTable);
    // No index is set, which is why openPattern is not used: an index chosen on the component
    // since it was made stays in force when the table is reopened.
    TimeAttSettingListTable.setTableName(QStringLiteral("Kx7SHIFT.DBF"));
    TimeAttSettingListTable.open();
    TimeAttSettingListTable.first();
}

void TPortalisDB::CloseShiftTable()
{
    TimeAttSettingListTable.close();
}

bool TPortalisDB::PackShiftTable()
{
    return packPattern(TimeAttSettingListTable);
}

void TPortalisDB::OpenTimeAttTables()
{
    openPattern(TimeAttTable, QStringLiteral("Kx7DTIME.DBF"), QStringLiteral("I_DATE"));
    // The second component on the daily file has its own current row, so moving through the
    // details leaves TimeAttTable where it is.
    openPattern(DetailTimeAttTable, QStringLiteral("Kx7DTIME.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseTimeAttTables()
{
    TimeAttTable.close();
    DetailTimeAttTable.close();
}

void TPortalisDB::OpenTimeAttMonthlyTable()
{
    openPattern(TimeAttMonthlyTable, QStringLiteral("Kx7MTIME.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseTimeAttMonthlyTable()
{
    TimeAttMonthlyTable.close();
}

void TPortalisDB::OpenCarParkTable()
{
    openPattern(CarParkTable, QStringLiteral("Kx7CARPARK.DBF"), QStringLiteral("I_FIELD"));
}

void TPortalisDB::CloseCarParkTable()
{
    CarParkTable.close();
}

bool TPortalisDB::PackCarParkTable()
{
    return packPattern(CarParkTable);
}

// OpenDatabaseFiles skips this table and the four guard tour tables, so their users must call the
// open themselves. CloseDatabaseFiles still closes all five and, when it packs, packs their files
// as well.
void TPortalisDB::OpenSMSTable()
{
    openPattern(SMSTable, QStringLiteral("Kx7SMS.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseSMSTable()
{
    SMSTable.close();
}

bool TPortalisDB::PackSMSTable()
{
    return packPattern(SMSTable);
}

void TPortalisDB::OpenGTTimerTable()
{
    openPattern(GTTimerTable, QStringLiteral("Kx7GTTIMER.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseGTTimerTable()
{
    GTTimerTable.close();
}

bool TPortalisDB::PackGTTimerTable()
{
    return packPattern(GTTimerTable);
}

void TPortalisDB::OpenGTRouteTable()
{
    openPattern(GTRouteTable, QStringLiteral("Kx7GTROUTE.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseGTRouteTable()
{
    GTRouteTable.close();
}

bool TPortalisDB::PackGTRouteTable()
{
    return packPattern(GTRouteTable);
}

void TPortalisDB::OpenGTShiftTable()
{
    openPattern(GTShiftTable, QStringLiteral("Kx7GTSHIFT.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseGTShiftTable()
{
    GTShiftTable.close();
}

bool TPortalisDB::PackGTShiftTable()
{
    return packPattern(GTShiftTable);
}

void TPortalisDB::OpenGTSchedTable()
{
    openPattern(GTSchedTable, QStringLiteral("Kx7GTSCHED.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseGTSchedTable()
{
    GTSchedTable.close();
}

void TPortalisDB::OpenFlrZoneTable()
{
    openPattern(FlrZoneTable, QStringLiteral("Kx7FZONE.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseFlrZoneTable()
{
    FlrZoneTable.close();
}

bool TPortalisDB::PackFlrZoneTable()
{
    return packPattern(FlrZoneTable);
}

void TPortalisDB::OpenFlrAccTable()
{
    openPattern(FlrAccTable, QStringLiteral("Kx7FACC.DBF"), QStringLiteral("I_NAME"));
}

void TPortalisDB::CloseFlrAccTable()
{
    FlrAccTable.close();
}

bool TPortalisDB::PackFlrAccTable()
{
    return packPattern(FlrAccTable);
}

void TPortalisDB::OpenFPWorkTable()
{
    openPattern(FPWorkTable, QStringLiteral("Kx7FPWORK.DBF"), QStringLiteral("I_FIELD"));
}

void TPortalisDB::CloseFPWorkTable()
{
    FPWorkTable.close();
}

// CloseDatabaseFiles calls this and the two history closes below whether or not the tables were
// ever opened.
void TPortalisDB::CloseDailyDetailTable()
{
    TimeAttDetailTable.close();
}

void TPortalisDB::OpenDailyHistoryTable()
{
    openPattern(TimeAttMasterTable, QStringLiteral("Kx7XTIME.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseDailyHistoryTable()
{
    TimeAttMasterTable.close();
}

void TPortalisDB::OpenMonthlyHistoryTable()
{
    openPattern(TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME.DBF"), QStringLiteral("I_DATE"));
}

void TPortalisDB::CloseMonthlyHistoryTable()
{
    TimeAttMonthlyMasterTable.close();
}

void TPortalisDB::OpenCommonSettingTables()
{
    // An engine error in one open is raised at once: the tables before it stay open and those
    // after it are not opened. A caller that catches the error can use CloseCommonSettingTables to
    // clear up.
    OpenMenuTable();
    OpenMenuItemTable();
    OpenTimeSetTable();
    OpenTimeZoneTable();
    OpenHoliday1Table();
    OpenHoliday2Table();
}

void TPortalisDB::CloseCommonSettingTables()
{
    CloseMenuTable();
    CloseMenuItemTable();
    CloseTimeSetTable();
    CloseTimeZoneTable();
    CloseHoliday1Table();
    CloseHoliday2Table();
}

// ---- open-all and close-all

void TPortalisDB::OpenDatabaseFiles()
{
    const QList<StartupStep> &steps = StartupSet();
    // The job must stay a named local. It removes the window when the method is left, also when an
    // open raises an engine error halfway; the tables opened up to then remain open.
    const ProgressJob job(m_progress, QStringLiteral("Opening Database Files"), int(steps.size()), 0);
    for (int i = 0; i < steps.size(); ++i) {
        // The step is shown before the work, so the caption names the table being opened. With 32
        // steps the position runs from 1 to 32, the skipped steps included, and 27 steps really
        // open something.
        StepProgress(i + 1, QLatin1String(steps[i].caption));
        if (steps[i].openedByOpenAll)
            (this->*steps[i].open)();
    }
}

void TPortalisDB::StepProgress(int Position, const QString &Caption)
{
    // Translation is done here, so callers pass the untranslated caption. The pointer is empty
    // outside a job and when no window is installed, and the step then does nothing.
    if (m_progress)
        m_progress->step(Position, Translate(Caption));
}

int TPortalisDB::CloseDatabaseFiles(bool ShowProgress)
{
    const QList<StartupStep> &steps = StartupSet();
    // Run twice below: first to release every handle on the files before packing, including second
    // components such as FindControllerTable, and again afterwards because PackTable leaves each
    // table open.
    auto closeStartupSet = [&] {
        for (const StartupStep &step : steps)
            (this->*step.close)();
    };
    closeStartupSet();
    CloseDailyDetailTable();
    CloseDailyHistoryTable();
    CloseMonthlyHistoryTable();
    // The query and the report table belong to no start-up step, so they have to be closed by
    // name.
    CardTransQuery.close();
    tblReport.close();
    if (!ShowProgress)
        return 0;

    const int count = int(steps.size());
    // The window starts full and counts down: with 32 steps it opens at 32, the first table shows
    // 31 and the last shows 0.
    const ProgressJob job(m_progress, QStringLiteral("Closing Database Files"), count, count);
    int packed = 0;
    for (int i = 0; i < count; ++i) {
        StepProgress(count - (i + 1), QLatin1String(steps[i].caption));
        // A table that cannot be packed does not stop the run. With one failure among 32 the
        // operator sees one error box and the result is 31.
        if (PackTable(this->*steps[i].table))
            ++packed;
    }
    closeStartupSet();
    return packed;
}

// ---- look-ups

bool TPortalisDB::ControllerExists(quint8 Bus, quint8 Addr)
{
    // The walk goes through the rows one by one, so it needs no particular index, but
    // ControllerTable must be open and its current row is lost.
    for (ControllerTable.first(); !ControllerTable.eof(); ControllerTable.next()) {
        if (numberOf(ControllerTable, "T_BUSNO") == Bus && numberOf(ControllerTable, "T_ADDR") == Addr)
            return true;
    }
    return false;
}

bool TPortalisDB::DoorExists(quint8 Bus, quint8 Addr, quint8 DoorNo)
{
    for (DoorTable.first(); !DoorTable.eof(); DoorTable.next()) {
        // All three numbers must match, because the same door number can occur on different
        // controllers. Asking for bus 1, address 2, door 3 passes over a row with bus 1, address
        // 4, door 3.
        if (numberOf(DoorTable, "T_BUSNO") == Bus && numberOf(DoorTable, "T_ADDR") == Addr
            && numberOf(DoorTable, "T_DOORNO") == DoorNo)
            return true;
    }
    return false;
}

bool TPortalisDB::DoorNameExists(const QString &Name)
{
    // findKey searches the index in force, and GetDoorNoByName leaves this table on I_FIELD, so
    // the table is reopened on I_NAME before the search. The file name is not set here, so the
    // component must still point at the door file.
    DoorTable.close();
    DoorTable.setIndexName(QStringLiteral("I_NAME"));
    DoorTable.open();
    return DoorTable.findKey(Name);
}

quint16 TPortalisDB::GetDoorNoByName(const QString &Name)
{
    DoorTable.close();
    DoorTable.setIndexName(QStringLiteral("I_NAME"));
    DoorTable.open();
    quint16 doorNo = 0;
    if (DoorTable.findKey(Name)) {
        const QString text = DoorTable.fieldByName(QStringLiteral("T_DOORNO")).asString();
        // The whole text has to be digits before it is converted: "12" gives 12, while "1A" leaves
        // the result at 0, the same answer as for an unknown name.
        if (IsDigitString(text, int(text.size())))
            doorNo = quint16(text.toUInt());
    }
    // The number has been copied out by now, so the table can be closed. The switch to I_FIELD
    // happens whether or not the door was found, and the found row is not kept.
    DoorTable.close();
    DoorTable.setIndexName(QStringLiteral("I_FIELD"));
    DoorTable.open();
    return doorNo;
}

void TPortalisDB::MoveFile(const QString &Source, const QString &Dest)
{
    const QFileInfo source(Source);
    const QString found = FileLookup::resolve(source.absolutePath(), source.fileName());
    // Besides a missing source this also stops at a folder of that name, since only a plain file
    // passes.
    if (!QFileInfo(found).isFile())
        return;
    const QFileInfo dest(Dest);
    // CopyFileChecked takes the destination first and the source second. The source is removed
    // only on a true result, so the order of copy and removal must stay as it is.
    if (CopyFileChecked(FileLookup::resolve(dest.absolutePath(), dest.fileName()), found))
        QFile::remove(found);
}

// ---- the pack routine of any table component

bool PackTable(StationTable &Table)
{
    bool packed = true;
    // The pack works on the file by folder and name, not through the component, so the component's
    // own handle is released first. Other components on the same file are the caller's concern, as
    // PackUserTable shows.
    Table.close();
    try {
        DbfMaintenance::pack(Table.fileFolder(), Table.fileName());
    } catch (const DbfError &e) {
        reportTableError(Table, e);
        packed = false;
    }
    // The open builds every index afresh from the packed rows.
    Table.setExclusive(false);
    // The reopen is tried after a failed pack as well, so that the forms get their table back, in
    // shared mode.
    try {
        Table.open();
    } catch (const DbfError &e) {
        // Only the first failure of a call is shown, which spares the operator a second box when a
        // damaged file can be neither packed nor opened.
        if (packed)
            reportTableError(Table, e);
        // A table that was packed but cannot be opened again also counts as not packed. Callers
        // must therefore not assume after a false result that the table is open.
        packed = false;
    }
    return packed;
}

// ---- the station's data module

QString SysDataPath()
{
    // The station is asked on each call and nothing is kept here. Inside TPortalisDB the plain
    // name means the member function, which returns the folder given to the constructor instead.
    Station *station = Station::current();
    if (!station)
        qFatal("SysDataPath() called before the station was made");
    return station->filePath(QStringLiteral("SYSDATA"));
}

TPortalisDB &PortalisDB()
{
    Station *station = Station::current();
    // qFatal ends the program, so the line after it runs only with a station. The reference
    // returned belongs to that station and must not be kept beyond its life.
    if (!station)
        qFatal("PortalisDB() called before the station was made");
    return station->portalisDB();
}
