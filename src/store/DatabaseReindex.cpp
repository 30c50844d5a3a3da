/*
 * Packs the station's tables in a fixed order taken from one table of captions and member
 * pointers. run() first notes how each table component stands, then gives each step to runStep(),
 * which makes the step's repairs before PackTable() works on the same table. A pack that reports
 * failure and an exception both end the run through putBack(), which uses the noted states. Card
 * users come before fingerprints, because the fingerprint repair looks its rows up in the user
 * table. The card views are left to reopenCardViews(), which the caller runs after either outcome.
 */
#include "store/DatabaseReindex.h"

#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"

namespace {

// The table is a pointer to member, so the list can stand as a constant without a database;
// stepTable() applies it to m_db.
struct Step
{
    const char *caption;
    StationTable TPortalisDB::*table;
};

using DB = TPortalisDB;
// Row order is step order, with step n in row n - 1. The size is fixed by StepCount, so a row
// taken out without lowering it would still compile and leave a null caption and a null member
// pointer at the end.
const Step kSteps[DatabaseReindex::StepCount] = {
    { "System Setting", &DB::ParamTable },
    { "Command Accessibility Setting", &DB::MenuTable },
    { "Command Accessibility Sub-Item Setting", &DB::MenuItemTable },
    { "Software User Setting", &DB::SysUserTable },
    { "Time Set Setting", &DB::TimeSetTable },
    { "Time Zone Setting", &DB::TimeZoneTable },
    { "Holiday Type I Setting", &DB::Holiday1Table },
    { "Holiday Type II Setting", &DB::Holiday2Table },
    { "Site Code Setting", &DB::SiteTable },
    { "Controller Setting", &DB::ControllerTable },
    { "Event Relay Setting", &DB::EventRelayTable },
    { "Door Setting", &DB::DoorTable },
    { "Door Interlocking Group Setting", &DB::DrInterTable },
    { "Door Accessibility Setting", &DB::AccessTable },
    { "Floor Plan Setting", &DB::MapTable },
    { "Department Setting", &DB::DepartTable },
    { "Job Title Setting", &DB::JobTable },
    { "Card User Setting", &DB::UserTable },
    { "Finger Print User Setting", &DB::FingerIDTable },
    { "Leave Type Setting", &DB::LeaveTypeTable },
    { "Leave Application Setting", &DB::LeaveTable },
    { "Working Shift Setting", &DB::TimeAttSettingListTable },
    { "Time Attendance Daily Log", &DB::TimeAttTable },
    { "Time Attendance Monthly Log", &DB::TimeAttMonthlyTable },
    { "Car Park Collection Setting", &DB::CarParkTable },
    { "SMS Message Setting", &DB::SMSTable },
    { "Guard Tour Time Set Setting", &DB::GTTimerTable },
    { "Guard Tour Route Set Setting", &DB::GTRouteTable },
    { "Guard Tour Shift Set Setting", &DB::GTShiftTable },
    { "Guard Tour Schedule Setting", &DB::GTSchedTable },
    { "Floor Zone Setting", &DB::FlrZoneTable },
    { "Floor Accessibility Setting", &DB::FlrAccTable },
};

// Step numbers count from 1: SiteStep 9 is kSteps[8], the site table. A row inserted or moved in
// kSteps must be followed here, or a repair would run before the pack of another table.
enum RepairStep { SiteStep = 9, DoorStep = 12, CardUserStep = 18, FingerprintStep = 19, DailyLogStep = 23 };

QString text(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

void set(DbfTable &table, const char *field, const QString &value)
{
    table.fieldByName(QLatin1String(field)).setAsString(value);
}

// The error as every table failure of the station is shown: the table
// family's message with its result number.
void showTableError(StationTable &table, const DbfError &error)
{
    try {
        // Check() is called for the EPackError it raises, which carries the text to show.
        table.Check(error);
    } catch (const EPackError &e) {
        ShowError(e.message());
    }
}

} // namespace

DatabaseReindex::DatabaseReindex(TPortalisDB &db)
    : m_db(db)
{ }

QString DatabaseReindex::stepCaption(int step)
{
    // Steps outside 1 to 32 give an empty caption, so this may be called with any number;
    // stepTable() has no such check.
    return step >= 1 && step <= StepCount ? QLatin1String(kSteps[step - 1].caption) : QString();
}

bool DatabaseReindex::run(const ShowStep &showStep)
{
    // Taken before the first step, since the steps close tables and change their index and
    // exclusive mode.
    const std::vector<OpenState> before = places();
    for (int step = 1; step <= StepCount; ++step) {
        if (showStep)
            showStep(step, stepCaption(step));
        // Stays false when runStep() throws, so an exception and a failed pack leave by the same
        // exit below.
        bool done = false;
        try {
            done = runStep(step);
        } catch (const DbfError &e) {
            showTableError(stepTable(step), e);
        } catch (const EPackError &e) {
            ShowError(e.message());
        } catch (const std::exception &e) {
            ShowError(QString::fromLocal8Bit(e.what()));
        }
        if (!done) {
            // The station works on with its tables as it had them.
            putBack(before);
            return false;
        }
    }
    return true;
}

std::vector<DatabaseReindex::OpenState> DatabaseReindex::places() const
{
    std::vector<OpenState> all;
    for (StationTable *t : m_db.components())
        all.push_back({ t, t->isOpen(), t->exclusive(), t->indexName() });
    return all;
}

// Brings each component back to its noted state: close it if it differs, set mode and index, then
// open it if it was open. For example, a table noted as open and shared that a step left open
// exclusively is closed, set to shared and opened again, while one still open in its old mode only
// gets its index back.
void DatabaseReindex::putBack(const std::vector<OpenState> &places)
{
    for (const OpenState &p : places) {
        StationTable &t = *p.table;
        // A table a step opened to itself, or opened at all, is closed first.
        if (t.isOpen() && (!p.open || t.exclusive() != p.exclusive))
            t.close();
        t.setExclusive(p.exclusive);
        if (t.indexName().compare(p.index, Qt::CaseInsensitive) != 0)
            t.setIndexName(p.index);
        // Nothing to open: the table was closed before the run, or it never had to be closed here.
        if (!p.open || t.isOpen())
            continue;
        // Caught for each table, so that one that cannot be opened does not keep the rest from
        // being put back.
        try {
            t.open();
        } catch (const DbfError &e) {
            // The step's box has told of the table; its users open it again.
            LogLine(QStringLiteral("%1 not opened again after the reindex: %2").arg(t.name(), e.message()));
        }
    }
}

void DatabaseReindex::reopenCardViews()
{
    for (StationTable *view : { &m_db.CardDispTable, &m_db.CardDBTable }) {
        // Each view has its own try, so a failure on the first still lets the second open.
        try {
            view->open();
        } catch (const DbfError &e) {
            showTableError(*view, e);
        }
    }
}

StationTable &DatabaseReindex::stepTable(int step) const
{
    // The step must be 1 to 32; it indexes kSteps unchecked.
    return m_db.*(kSteps[step - 1].table);
}

bool DatabaseReindex::runStep(int step)
{
    switch (step) {
    case SiteStep:
        repairSites();
        break;
    case DoorStep:
        repairDoors();
        break;
    case CardUserStep: {
        repairCardUsers();
        // The views hold the same file, which the pack needs to itself.
        m_db.CardDispTable.close();
        m_db.CardDBTable.close();
        // The result is kept rather than returned at once, so that the views are opened again
        // after a failed pack too. If the pack throws, these opens are skipped and putBack()
        // restores the views.
        const bool packed = PackTable(m_db.UserTable);
        m_db.CardDispTable.open();
        m_db.CardDBTable.open();
        return packed;
    }
    case FingerprintStep:
        repairFingerprints();
        // The repair leaves the table open, so it is closed before the pack below.
        m_db.FingerIDTable.close();
        break;
    case DailyLogStep:
        // The second component on the daily log stays closed for its users to open.
        m_db.CloseTimeAttTables();
        break;
    default:
        break;
    }
    return PackTable(stepTable(step));
}

void DatabaseReindex::repairSites()
{
    StationTable &sites = m_db.SiteTable;
    // The opener packs the table once more on the way.
    sites.close();
    m_db.OpenSiteTable();
    // With one field or none there are no columns to repair; the step still goes on to the pack.
    if (sites.fieldCount() <= 1)
        return;
    for (sites.first(); !sites.eof(); sites.next()) {
        const QString type = text(sites, "T_TYPE");
        // What is cleared depends on the type: "L" loses both the dial fields and the network
        // fields, "M" keeps its phone fields, and "N" keeps its address. Rows of other types are
        // not touched.
        if (type == u"L") {
            sites.edit();
            set(sites, "T_PHONE", QString());
            set(sites, "T_DIALMODE", QStringLiteral("N"));
            set(sites, "T_PREFIX", QString());
            set(sites, "T_IPADDR", QStringLiteral("0.0.0.0"));
            set(sites, "T_REMOTE", QString());
            sites.post();
        } else if (type == u"M") {
            sites.edit();
            set(sites, "T_IPADDR", QStringLiteral("0.0.0.0"));
            set(sites, "T_REMOTE", QString());
            sites.post();
        } else if (type == u"N") {
            sites.edit();
            set(sites, "T_PHONE", QString());
            set(sites, "T_DIALMODE", QStringLiteral("N"));
            set(sites, "T_PREFIX", QString());
            sites.post();
        }
    }
}

void DatabaseReindex::repairDoors()
{
    StationTable &doors = m_db.DoorTable;
    doors.close();
    doors.setExclusive(true);
    doors.setIndexName(QStringLiteral("I_NAME"));
    doors.open();
    if (doors.fieldCount() <= 1)
        return;
    // A door without its controller's bus or address belongs to no controller.
    doors.first();
    // Only a kept row calls next(): the loop relies on remove() leaving the cursor on the
    // following row. With rows A, B, C and B removed, the cursor is already on C, and another
    // next() would skip it.
    while (!doors.eof()) {
        if (text(doors, "T_BUSNO").isEmpty() || text(doors, "T_ADDR").isEmpty())
            doors.remove();
        else
            doors.next();
    }
}

void DatabaseReindex::repairCardUsers()
{
    StationTable &users = m_db.UserTable;
    m_db.CloseUserTables();
    m_db.OpenUserTable();
    if (users.fieldCount() <= 1)
        return;
    users.first();
    while (!users.eof()) {
        // The type is filled in before the row is judged, so a row lacking both its type and a
        // date is posted and then removed.
        if (text(users, "T_CARDTYPE").isEmpty()) {
            users.edit();
            set(users, "T_CARDTYPE", QStringLiteral("1"));
            users.post();
        }
        if (text(users, "T_SDATE").isEmpty() || text(users, "T_EDATE").isEmpty() || text(users, "T_ACTIVE").isEmpty())
            users.remove();
        else
            users.next();
    }
}

void DatabaseReindex::repairFingerprints()
{
    StationTable &users = m_db.UserTable;
    StationTable &fingers = m_db.FingerIDTable;
    m_db.OpenFingerTable();
    // findKey() searches the active index, so the user table must be on the card number before the
    // loop starts.
    users.setIndexName(QStringLiteral("I_CARDNO"));
    fingers.first();
    while (!fingers.eof()) {
        if (!users.findKey(text(fingers, "T_CARDNO")))
            fingers.remove();
        else
            fingers.next();
    }
    // Every card user's cells back to zero; a missing row is added.
    FingerCellTable cells(m_db);
    // Starts again from first(), because the lookups above have moved the user table's cursor. It
    // runs over all card users, with or without a fingerprint row.
    for (users.first(); !users.eof(); users.next())
        cells.setZero(text(users, "T_CARDNO"));
}

namespace {
ReindexRunner &runner()
{
    // A local static is made on first use, so a runner can be installed whatever the order in
    // which other static objects are built.
    static ReindexRunner r;
    return r;
}
} // namespace

void SetReindexRunner(ReindexRunner r)
{
    runner() = std::move(r);
}

void RunReindex(TPortalisDB &db, int tickInterval)
{
    // An empty function tests false and falls through to the run without a window. An installed
    // runner has to open the card views itself, as nothing follows its call here.
    if (const ReindexRunner &r = runner()) {
        r(db, tickInterval);
        return;
    }
    DatabaseReindex reindex(db);
    // The result is not needed: errors have been shown, and the views are opened after a failed
    // run as well.
    reindex.run();
    reindex.reopenCardViews();
}
