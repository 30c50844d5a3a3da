#pragma once
// TPortalisDB: the data module. It owns every table component of the station
// for the whole run, each set up with its file in SYSDATA and its index, and
// the families of small operations that open, close and pack them; it opens
// the start-up set of 32 tables behind a progress window, closes them all at
// shutdown (packing the 32 on the way), answers the look-ups on the
// controller and door tables, creates the table files, computes the
// calculated fields some components carry and keeps the fingerprint
// identifiers of the card and fingerprint-cell tables.
//
// The station owns the one data module (Station::portalisDB(); PortalisDB()
// reaches it). Every component is closed when it is made.
//
// The table engine keeps no machine-wide configuration and needs no raised
// limit of open files (all handles on one file share one descriptor), so the
// old engine's configuration entry has no counterpart here.
//
// Everything runs on the main thread except the fingerprint id updates, which
// the transaction storage calls from the poll threads: those work through
// handles of their own under a lock of the data module, never through the
// components the forms are standing on.

#include "dbase/DbfQuery.h"
#include "dbase/TQKV_FileCheck.h"
#include "store/ProgressDisplay.h"
#include "store/StationTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

struct TableDef;

// What a fingerprint controller reports of one card, handed to the
// fingerprint id updates.
struct FingerIdRecord
{
    quint8 bus = 0;
    quint8 unit = 0;
    QString card; // ten digits, filled on the left with "0"
    QString id; // up to four characters
    QString flag; // one character
};

class TPortalisDB
{
public:
    // One step of the start-up set: open-all and close-all run through the
    // 32 in this order.
    struct StartupStep
    {
        const char *caption; // the progress text, before translation
        StationTable TPortalisDB::*table; // the component close-all packs
        void (TPortalisDB::*open)();
        void (TPortalisDB::*close)();
        bool openedByOpenAll; // false: its users open it (SMS and guard tour tables)
    };

    // sysDataPath: the table folder; stationFolder: where the table file
    // check keeps its structure files.
    explicit TPortalisDB(const QString &sysDataPath, const QString &stationFolder = QString());
    virtual ~TPortalisDB(); // closes every table without packing
    TPortalisDB(const TPortalisDB &) = delete;
    TPortalisDB &operator=(const TPortalisDB &) = delete;

    const QString &SysDataPath() const { return m_sysDataPath; }
    static const QList<StartupStep> &StartupSet();
    // Every table component, start-up set first.
    QList<StationTable *> components();

    // The start-up dialog's two data-file options, read by ValidateDataFiles.
    bool ValidateOnStart = false;
    bool ReindexOnStart = false;

    TQKV_FileCheck QKV_FileCheck1;

    // ---- The start-up set (partner views beside their table).
    StationTable ParamTable { QStringLiteral("ParamTable") };
    StationTable MenuTable { QStringLiteral("MenuTable") };
    StationTable MenuItemTable { QStringLiteral("MenuItemTable") };
    StationTable SysUserTable { QStringLiteral("SysUserTable") };
    StationTable TimeSetTable { QStringLiteral("TimeSetTable") };
    StationTable TimeZoneTable { QStringLiteral("TimeZoneTable") };
    StationTable Holiday1Table { QStringLiteral("Holiday1Table") };
    StationTable Holiday2Table { QStringLiteral("Holiday2Table") };
    StationTable SiteTable { QStringLiteral("SiteTable") };
    StationTable ControllerTable { QStringLiteral("ControllerTable") };
    StationTable FindControllerTable { QStringLiteral("FindControllerTable") };
    StationTable EventRelayTable { QStringLiteral("EventRelayTable") };
    StationTable DoorTable { QStringLiteral("DoorTable") };
    StationTable DrInterTable { QStringLiteral("DrInterTable") };
    StationTable AccessTable { QStringLiteral("AccessTable") };
    StationTable MapTable { QStringLiteral("MapTable") };
    StationTable DepartTable { QStringLiteral("DepartTable") };
    StationTable JobTable { QStringLiteral("JobTable") };
    StationTable UserTable { QStringLiteral("UserTable") };
    StationTable CardDispTable { QStringLiteral("CardDispTable") }; // read-only
    StationTable CardDBTable { QStringLiteral("CardDBTable") };
    StationTable FingerIDTable { QStringLiteral("FingerIDTable") };
    StationTable LeaveTypeTable { QStringLiteral("LeaveTypeTable") };
    StationTable LeaveTable { QStringLiteral("LeaveTable") };
    StationTable TimeAttSettingListTable { QStringLiteral("TimeAttSettingListTable") };
    StationTable TimeAttTable { QStringLiteral("TimeAttTable") };
    StationTable DetailTimeAttTable { QStringLiteral("DetailTimeAttTable") };
    StationTable TimeAttMonthlyTable { QStringLiteral("TimeAttMonthlyTable") };
    StationTable CarParkTable { QStringLiteral("CarParkTable") };
    StationTable SMSTable { QStringLiteral("SMSTable") };
    StationTable GTTimerTable { QStringLiteral("GTTimerTable") };
    StationTable GTRouteTable { QStringLiteral("GTRouteTable") };
    StationTable GTShiftTable { QStringLiteral("GTShiftTable") };
    StationTable GTSchedTable { QStringLiteral("GTSchedTable") };
    StationTable FlrZoneTable { QStringLiteral("FlrZoneTable") };
    StationTable FlrAccTable { QStringLiteral("FlrAccTable") };

    // ---- Components outside the start-up set; their users open them.
    StationTable FPWorkTable { QStringLiteral("FPWorkTable") };
    StationTable TimeAttDetailTable { QStringLiteral("TimeAttDetailTable") };
    StationTable TimeAttMasterTable { QStringLiteral("TimeAttMasterTable") };
    StationTable TimeAttMonthlyMasterTable { QStringLiteral("TimeAttMonthlyMasterTable") };
    StationTable TimeAttReportTable { QStringLiteral("TimeAttReportTable") };
    StationTable TimeAttMonthlyReportTable { QStringLiteral("TimeAttMonthlyReportTable") };
    StationTable LeaveReportTable { QStringLiteral("LeaveReportTable") };
    StationTable TransReportTable { QStringLiteral("TransReportTable") };
    StationTable tblReport { QStringLiteral("tblReport") };
    StationTable CardDistTable { QStringLiteral("CardDistTable") };
    StationTable GTSumTable { QStringLiteral("GTSumTable") };
    StationTable GTLogTable { QStringLiteral("GTLogTable") };
    StationTable TransLogTable { QStringLiteral("TransLogTable") }; // its user names the day file
    StationTable TrackLogTable { QStringLiteral("TrackLogTable") }; // its user names the day file
    DbfQuery CardTransQuery; // the card tab's transactions of one card
    DbfQuery qryWork; // report selections

    // Gives a component the station's table folder, file order unless an
    // index is named, shared use. Callers then set its file name with ".DBF".
    bool SelectTableDatabase(StationTable &Table);

    // ---- Open, close and pack, one operation per table. An open closes the
    // component, sets its folder, file and index, opens it and stands on its
    // first row; engine errors are raised. A pack keeps the component's open
    // state and returns whether the table was packed (a failure has been
    // shown in an error box).
    void OpenParamTable();
    void CloseParamTable();
    void OpenMenuTable();
    void CloseMenuTable();
    bool PackMenuTable();
    void OpenMenuItemTable();
    void CloseMenuItemTable();
    void OpenSysUserTable();
    void CloseSysUserTable();
    bool PackSysUserTable();
    void OpenTimeSetTable();
    void CloseTimeSetTable();
    bool PackTimeSetTable();
    void OpenTimeZoneTable();
    void CloseTimeZoneTable();
    bool PackTimeZoneTable();
    void OpenHoliday1Table();
    void CloseHoliday1Table();
    bool PackHoliday1Table();
    void OpenHoliday2Table();
    void CloseHoliday2Table();
    void OpenSiteTable(); // packs the site table as well
    void CloseSiteTable();
    bool PackSiteTable();
    void OpenControllerTables(); // FindControllerTable is set up and left closed
    // Opens FindControllerTable on the name index when it is closed.
    void OpenFindControllerTable();
    // The controller names in name order, read through FindControllerTable.
    QStringList ControllerNames();
    void CloseControllerTables();
    bool PackControllerTable();
    void OpenEventRelayTable();
    void CloseEventRelayTable();
    bool PackEventRelayTable();
    void OpenDoorTable();
    void CloseDoorTable();
    bool PackDoorTable();
    void OpenDrInterTable();
    void CloseDrInterTable();
    bool PackDrInterTable();
    void OpenAccessTable();
    void CloseAccessTable();
    bool PackAccessTable();
    void OpenMapTable();
    void CloseMapTable();
    bool PackMapTable();
    void OpenDepartTable();
    void CloseDepartTable();
    bool PackDepartTable();
    void OpenJobTable();
    void CloseJobTable();
    bool PackJobTable();
    void OpenUserTable(); // with CardDispTable and CardDBTable
    void CloseUserTables();
    bool PackUserTable();
    void OpenCardDisplayTables();
    void OpenFingerTable();
    void CloseFingerTable();
    void OpenLeaveTypeTable();
    void CloseLeaveTypeTable();
    bool PackLeaveTypeTable();
    void OpenLeaveTable();
    void CloseLeaveTable();
    bool PackLeaveTable();
    void OpenShiftTable(); // keeps the component's own index
    void CloseShiftTable();
    bool PackShiftTable();
    void OpenTimeAttTables(); // TimeAttTable and DetailTimeAttTable
    void CloseTimeAttTables();
    void OpenTimeAttMonthlyTable();
    void CloseTimeAttMonthlyTable();
    void OpenCarParkTable();
    void CloseCarParkTable();
    bool PackCarParkTable();
    void OpenSMSTable();
    void CloseSMSTable();
    bool PackSMSTable();
    void OpenGTTimerTable();
    void CloseGTTimerTable();
    bool PackGTTimerTable();
    void OpenGTRouteTable();
    void CloseGTRouteTable();
    bool PackGTRouteTable();
    void OpenGTShiftTable();
    void CloseGTShiftTable();
    bool PackGTShiftTable();
    void OpenGTSchedTable();
    void CloseGTSchedTable();
    void OpenFlrZoneTable();
    void CloseFlrZoneTable();
    bool PackFlrZoneTable();
    void OpenFlrAccTable();
    void CloseFlrAccTable();
    bool PackFlrAccTable();
    void OpenFPWorkTable();
    void CloseFPWorkTable();
    void CloseDailyDetailTable();
    void OpenDailyHistoryTable();
    void CloseDailyHistoryTable();
    void OpenMonthlyHistoryTable();
    void CloseMonthlyHistoryTable();

    // Role, role item, time set, time zone and both holiday tables, in this order.
    void OpenCommonSettingTables();
    void CloseCommonSettingTables();

    // Opens the start-up set behind a progress window of its own (the SMS
    // and guard tour steps show their captions and open nothing).
    void OpenDatabaseFiles();
    // Closes every table; with ShowProgress packs the 32 tables of the
    // start-up set behind a progress window first, and returns how many were
    // packed (a failed pack is shown in an error box and not counted).
    int CloseDatabaseFiles(bool ShowProgress);
    // One step of the running job's progress window.
    virtual void StepProgress(int Position, const QString &Caption);
    // The progress window of the running open-all or close-all, else nullptr
    // (also while no window is installed: see store/ProgressDisplay.h).
    ProgressDisplay *progressDisplay() const { return m_progress.get(); }

    // ---- Look-ups. The walks leave the table on the row found (or past the
    // last); a row whose numbers are not numbers matches nothing.
    bool ControllerExists(quint8 Bus, quint8 Addr);
    bool DoorExists(quint8 Bus, quint8 Addr, quint8 DoorNo);
    // Leaves the door table on I_NAME, on the door found.
    bool DoorNameExists(const QString &Name);
    // The door's number, 0 for no such door or a number that is not all
    // digits; leaves the door table on I_FIELD.
    quint16 GetDoorNoByName(const QString &Name);

    // Copies Source to Dest and removes Source once the copy is whole; a
    // missing Source does nothing, a failed copy (shown in its box) keeps it.
    void MoveFile(const QString &Source, const QString &Dest);

    // ---- Table creation. Each setup table has its routine: with
    // WithIndexes the SYSDATA file of Name (and any .MDX) is replaced by an
    // empty table with the table's indexes; without, an empty copy of the
    // structure is made at Name as passed (a full path), with no index. The
    // component is left closed, pointing at the new file. Engine errors are raised.
    void CreateUserTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateFingerTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateShiftTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateDepartTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateJobTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateLeaveTypeTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateMapTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateHoliday1Table(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateHoliday2Table(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateTimeSetTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateTimeZoneTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateAccessTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateControllerTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateDoorTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateEventRelayTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateParamTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateSysUserTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateMenuTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateMenuItemTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateSiteTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateLeaveTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateCarParkTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateSMSTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateDrInterTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTTimerTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTRouteTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTShiftTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTSchedTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateFlrZoneTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateFlrAccTable(StationTable &Table, const QString &Name, bool WithIndexes);

    // Log, report, history and work tables.
    // Folder/Name.DBF (a day file, or the transaction report layout when Name
    // is "Kx7REPORT"), made only when missing: an existing day file and its
    // rows are kept. The component is left closed, pointing at the file.
    void CreateTransLogTable(StationTable &Table, const QString &Name, const QString &Folder);
    void CreateTrackLogTable(StationTable &Table, const QString &Name, const QString &Folder);
    void CreateAccessReportTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateCardFPSummaryTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateLeaveReportTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateFPWorkTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateDailyTimeAttTable(bool ReportLayout, StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateMonthlyTimeAttTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateDailyDetailTimeAttTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTSumTable(StationTable &Table, const QString &Name, bool WithIndexes);
    void CreateGTLogTable(StationTable &Table, const QString &Name, bool WithIndexes);

    // Check-or-create: point the component at its file and, when the file is
    // missing, create it and say so in an error box. Always true.
    bool CheckDailyDetailTable();
    bool CheckDailyHistoryTable();
    bool CheckMonthlyHistoryTable();
    bool CheckCarParkTable();

    // ---- Start-up validation (TPortalisDBValidate.cpp).
    // Once per start, before the login: packs and reindexes the existing
    // table files when ValidateOnStart is set and the operator agrees, makes
    // every missing table file with its default rows, runs the full reindex
    // when ReindexOnStart is set and the operator agrees, and opens the
    // start-up set and the card views. Engine errors are raised.
    void ValidateDataFiles();
    // The reindex dialog's tick in milliseconds (tests make it 0); see
    // RunReindex (store/DatabaseReindex.h).
    int ReindexTickInterval = 1000;
    // The rest of the check-or-create family, in the order ValidateDataFiles
    // runs it. A table made new receives its default rows; the floor zone and
    // floor access tables get their "000" and "001" rows back at every run.
    bool CheckParamTable();
    bool CheckMenuTable();
    bool CheckMenuItemTable();
    bool CheckSysUserTable();
    bool CheckTimeSetTable();
    bool CheckTimeZoneTable();
    bool CheckHoliday1Table();
    bool CheckHoliday2Table();
    bool CheckSiteTable();
    bool CheckControllerTable();
    bool CheckEventRelayTable();
    bool CheckDoorTable();
    bool CheckDrInterTable();
    bool CheckAccessTable();
    bool CheckMapTable();
    bool CheckDepartTable();
    bool CheckJobTable();
    bool CheckUserTable();
    bool CheckFingerTable();
    bool CheckFPWorkTable();
    bool CheckLeaveTypeTable();
    bool CheckLeaveTable();
    bool CheckShiftTable();
    bool CheckTimeAttTable();
    bool CheckTimeAttMonthlyTable();
    bool CheckSMSTable();
    bool CheckGTTimerTable();
    bool CheckGTRouteTable();
    bool CheckGTShiftTable();
    bool CheckGTSchedTable();
    bool CheckGTSumTable();
    bool CheckGTLogTable();
    bool CheckFlrZoneTable();
    bool CheckFlrAccTable();

    // ---- Fingerprint identifiers. A card missing from the table concerned
    // is passed over; engine errors are raised. Safe to call from any thread.
    // Kind 0 the card's T_FPUID, 1 the in half, 2 the out half of T_FPTID.
    void SetCardFingerprintId(quint8 Kind, const FingerIdRecord &Record);
    // The card's T_RX7000_FPID, the card found by its key (ten characters).
    void SetCardRx7000FpId(const QString &CardNo, const QString &Id);
    // Kind 0 the F cell; 1/3 the first/second in-reader finger, 2/4 the
    // first/second out-reader finger: T, E and R cells of the record's
    // controller in the card's Kx7FINGER row. Never adds a row.
    void UpdateFingerCell(quint8 Kind, const FingerIdRecord &Record, quint8 FingerCount, bool Increment);
    // The template cell (in half, out half) with the in half (kind 1 or 3)
    // or the out half (any other kind) replaced by Id.
    static QString MergeTemplateId(quint8 Kind, const QString &Id, const QString &Cell);
    // Finds or adds the card's Kx7FINGER row and sets one kind of cell (0 F,
    // 1 T, 2 E, 3 R) of all 32 controllers to Value.
    void SetFingerCells(quint8 Kind, const QString &CardNo, const QString &Value);
    // The calculated INTERVAL1..3 of TimeSetTable on another handle of the
    // time set file (a picker's, a report's look-up).
    static void AddTimeSetIntervals(DbfTable &table);

protected:
    // The check-or-create pattern, for the start-up validation too.
    using CreateRoutine = std::function<void(StationTable &Table, const QString &Name, bool WithIndexes)>;
    // Fill: writes the default rows into the table just made, before the box
    // tells of it. The rows go only into a file this run made, so a start
    // ended while the box is shown must not leave it empty; a fill that fails
    // takes the file away again, to be made whole at the next start.
    using FillRoutine = std::function<void()>;
    bool CheckOrCreate(StationTable &Table, const QString &TableName, const char *Caption, const CreateRoutine &Create,
        const FillRoutine &Fill = {});

private:
    void openPattern(StationTable &table, const QString &fileName, const QString &indexName);
    bool packPattern(StationTable &table);
    void createTable(const TableDef &def, StationTable &table, const QString &name, bool withIndexes);
    void createFromDef(const QString &defName, StationTable &table, const QString &name, bool withIndexes);
    void createDayFile(const TableDef &def, StationTable &table, const QString &name, const QString &folder);
    void installCalcFields();
    // CheckOrCreate for the validation; true when this program made the file
    // now. With restore, a file that was there gets back the rows of fill it
    // lost (fill adds only the rows it does not find): the fixed rows the
    // station cannot run without, which another tool may have deleted or
    // emptied. What was put back is told once, in a box and the text log.
    using CreateMember = void (TPortalisDB::*)(StationTable &, const QString &, bool);
    enum class Restore { No, Yes };
    bool createIfMissing(StationTable &table, const char *tableName, const char *caption, CreateMember create,
        const FillRoutine &fill = {}, Restore restore = Restore::No);
    void restoreDefaultRows(StationTable &table, const char *caption, const FillRoutine &fill);

    QString m_sysDataPath;
    // While CheckOrCreate makes a missing table: the create routines keep a
    // table another program made meanwhile, and say whether they made it.
    bool m_keepExisting = false;
    bool m_madeNow = false;
    std::unique_ptr<ProgressDisplay> m_progress;
    std::mutex m_fingerLock;
    friend class FingerCellTable;
};

// Kx7FINGER open for a run of cards (an import, a batch add): its open reads
// the whole table and builds its index, which a run does once rather than
// once for each card.
class FingerCellTable
{
public:
    explicit FingerCellTable(TPortalisDB &db);
    // Finds or adds the card's row and sets, for each (kind, value), that
    // kind of cell (0 F, 1 T, 2 E, 3 R) of all 32 controllers, in one write
    // of the row.
    void set(const QString &CardNo, std::initializer_list<std::pair<quint8, QString>> values);
    // The cells of a card new to them: every F cell "00000", T cell
    // "00000000", E cell "0000", R cell "00".
    void setZero(const QString &CardNo);
    // setZero for a card that has no row yet; a card's existing row keeps
    // its cells. True when a row was added.
    bool addZero(const QString &CardNo);

private:
    TPortalisDB &m_db;
    DbfTable m_table;
};

// The station's table folder (SYSDATA).
QString SysDataPath();
// The data module of the current station.
TPortalisDB &PortalisDB();

// Removes the deleted rows of the table's file for good, the indexes being
// built afresh; the table is open (shared) afterwards, also after a failure.
// A failure is shown in an "Error :" box; the result says whether it was packed.
bool PackTable(StationTable &Table);
