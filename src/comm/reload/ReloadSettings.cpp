/*
 * Runs one reload command over the ticked controllers and sends the result through the shared
 * engine. RunCommand looks each controller up into Name, Bus, Unit and the two flags, asks the
 * command's question, and lets RunBuilders pick the method that reads the tables and passes a
 * download to Hand. Hand shows the send dialog step by step, but while m_collected is set it only
 * stores the download; ReloadController uses this to read everything before it sends anything. The
 * builders work on the controller looked up last, so the look-up has to come before them.
 */
#include "comm/reload/ReloadSettings.h"

#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/reload/ReloadCommands.h"
#include "store/MessageService.h"
#include "store/TPortalisDB.h"
#include "store/TablePlace.h"
#include "store/Translate.h"

#include <QEventLoop>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <exception>
#include <optional>
#include <utility>

namespace {

// Unit lines go to the controller the engine is set to: the record alone.
QStringList unitLines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    // The first 16 characters of each line are dropped. A line no longer than that becomes an
    // empty string, so the number of lines stays the same.
    for (const QString &line : lines)
        out.append(line.mid(16));
    return out;
}

// Access levels and floor settings wait a moment after their clear.
bool pausedBefore(DownloadOp operation)
{
    return operation == DownloadOp::SendAccessLevels || operation == DownloadOp::SendFloorZones
        || operation == DownloadOp::SendFloorAccessLevels;
}

// The step that carries the records (or says there are none), as opposed to
// a clear that goes before it; -1 when there is none.
int recordStepOf(const SettingDownload &download)
{
    // A step marked onlyAfterSuccess wins at once; without one, the last step that has lines,
    // single data or nothingToSend is taken. A bare clear at index 0 followed by a step with lines
    // at index 1 gives 1 either way, and a lone clear gives -1.
    int last = -1;
    for (int i = 0; i < download.steps.size(); ++i) {
        const DownloadStep &step = download.steps[i];
        if (step.onlyAfterSuccess)
            return i;
        if (!step.lines.isEmpty() || !step.singleData.isEmpty() || step.nothingToSend)
            last = i;
    }
    return last;
}

// Opens a table for a walk and closes it afterwards when it was closed before.
class OpenedFor
{
public:
    // A null m_close marks a table that was open already: it is then neither opened here nor
    // closed at the end. If the opening throws, the object never came to exist, so its destructor
    // does not run and nothing is closed.
    OpenedFor(TPortalisDB &db, StationTable &table, void (TPortalisDB::*open)(), void (TPortalisDB::*close)())
        : m_db(db)
        , m_close(table.active() ? nullptr : close)
    {
        if (m_close)
            (db.*open)();
    }
    ~OpenedFor()
    {
        if (m_close)
            (m_db.*m_close)();
    }

private:
    TPortalisDB &m_db;
    void (TPortalisDB::*m_close)();
};

// A nested event loop that the timer ends after ms milliseconds; painting and other timers go on
// meanwhile. User input is held back until a later loop takes it, so no click can start a second
// command during the wait.
void waitKeepingWindowsPainted(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// An empty wait is replaced by the event loop wait above, so Hand can call m_wait without testing
// it. showDialog has no such replacement and must be given for anything to be sent.
ReloadSettings::ReloadSettings(
    TPortalisDB &db, SendDataEngine &engine, ShowDialog showDialog, Wait wait, QWidget *owner)
    : m_db(db)
    , m_engine(engine)
    , m_showDialog(std::move(showDialog))
    , m_wait(wait ? std::move(wait) : Wait(waitKeepingWindowsPainted))
    , m_owner(owner)
{ }

void ReloadSettings::ClearFlags()
{
    LiftController = false;
    FingerprintModel = false;
}

// Fills the members that the builders read. They belong to this item only after a true result: for
// a name that is not found, Bus and Unit keep the values of an earlier controller and the flags
// are worked out from those, so the caller has to skip the item.
bool ReloadSettings::LookupCheckedController(const Item &item)
{
    // Cleared ahead of the tick test, so that an unticked item does not leave the name of the
    // controller before it.
    Name.clear();
    if (!item.ticked)
        return false;
    Name = item.text;
    m_db.OpenFindControllerTable();
    StationTable &table = m_db.FindControllerTable;
    const bool found = table.findKey(Name);
    if (found) {
        Bus = quint16(table.fieldByName(QStringLiteral("T_BUSNO")).asInteger());
        Unit = quint16(table.fieldByName(QStringLiteral("T_ADDR")).asInteger());
    }
    const CommandSender &controllers = m_engine.Sender();
    LiftController = controllers.LiftController(Bus, Unit);
    FingerprintModel = controllers.FingerprintModel(Bus, Unit);
    return found;
}

void ReloadSettings::WarnNothingToSend()
{
    ShowMessageBox(ProductName(), { QStringLiteral("Warning :"), QStringLiteral("Nothing to send..") }, 2, m_owner);
}

// The free builder functions know nothing of this object, so the looked-up controller is given to
// them as a copy of these members.
SettingTarget ReloadSettings::target() const
{
    SettingTarget t;
    t.name = Name;
    t.bus = Bus;
    t.unit = Unit;
    t.lift = LiftController;
    t.fingerprint = FingerprintModel;
    return t;
}

// ---------------------------------------------------------------- the loop

bool ReloadSettings::Confirm(int k)
{
    // Command 29 has no question in the command table and would go unasked without this case,
    // which brings its own wording and box style.
    if (k == ReloadCommandNo::SynAllFP) {
        const TMsgBoxRec lines { Translate(QStringLiteral("Confirm to proceed with")) + u' '
                + Translate(QStringLiteral("Resynchronize Finger Print User-Template records?")),
            QStringLiteral("Continue?") };
        return AskYesNo(ProductName(), lines, 3, m_owner) == mrYes;
    }
    const ReloadCommand &command = ReloadCommandAt(k);
    // A row without a question counts as a yes: Update Date and Time goes straight on, while Clear
    // Memory asks first.
    if (!command.confirmation)
        return true;
    const TMsgBoxRec lines { QStringLiteral("Warning :"),
        Translate(QStringLiteral("Confirm to proceed with")) + u' '
            + Translate(QString::fromLatin1(command.confirmation)) };
    return AskYesNo(ProductName(), lines, 0, m_owner) == mrYes;
}

// Works controller by controller, question included, so a No leaves out just the one controller it
// was asked for.
void ReloadSettings::RunCommand(int k, const QList<Item> &items)
{
    using namespace ReloadCommandNo;
    const ReloadCommand &command = ReloadCommandAt(k);
    // The guard tour clears keep their table open while they run; it is
    // left as it was before, however the loop ends.
    struct GuardTourTable
    {
        StationTable TPortalisDB::*table;
        void (TPortalisDB::*open)();
        void (TPortalisDB::*close)();
    };
    // Keyed by command number, with pointers to members so that one piece of code serves all four
    // tables. For any other command the search finds nothing and no table is held open here.
    const QHash<int, GuardTourTable> guardTourTables {
        { ClrGTTimer, { &TPortalisDB::GTTimerTable, &TPortalisDB::OpenGTTimerTable, &TPortalisDB::CloseGTTimerTable } },
        { ClrGTRoute, { &TPortalisDB::GTRouteTable, &TPortalisDB::OpenGTRouteTable, &TPortalisDB::CloseGTRouteTable } },
        { ClrGTShift, { &TPortalisDB::GTShiftTable, &TPortalisDB::OpenGTShiftTable, &TPortalisDB::CloseGTShiftTable } },
        { ClrGTSchedule,
            { &TPortalisDB::GTSchedTable, &TPortalisDB::OpenGTSchedTable, &TPortalisDB::CloseGTSchedTable } },
    };
    std::optional<OpenedFor> guardTourTable;
    if (const auto table = guardTourTables.constFind(k); table != guardTourTables.cend()) {
        // The clear needs nothing of the table: one that cannot be opened is
        // told, and the clears go all the same.
        try {
            guardTourTable.emplace(m_db, m_db.*table->table, table->open, table->close);
        } catch (const std::exception &e) {
            // The table belongs to no single controller, so Tell gets an empty name and leaves the
            // brackets out.
            Tell(k, QString(), QString::fromLocal8Bit(e.what()));
        }
    }

    SentCount = 0;
    for (const Item &item : items) {
        // A controller that cannot be looked up, or a step that cannot be
        // sent, is told with its controller; the others are worked on.
        try {
            if (!LookupCheckedController(item))
                continue;
        } catch (const std::exception &e) {
            Tell(k, item.text, QString::fromLocal8Bit(e.what()));
            continue;
        }
        // This relies on the flags that the look-up has just set, so it cannot be moved ahead of
        // it. A controller the command does not suit is passed over without a message and is not
        // counted.
        if (!ReloadTargetTakes(command.target, LiftController, FingerprintModel))
            continue;
        if (Confirm(k)) {
            m_engine.BusNo = Bus;
            m_engine.UnitAddr = Unit;
            try {
                RunBuilders(k, item.text);
            } catch (const std::exception &e) {
                Tell(k, item.text, QString::fromLocal8Bit(e.what()));
            }
        }
        // Counts the controllers the command applied to, also when the answer was No or a builder
        // threw. With three ticked and found, one of them refused by the target, it ends at 2.
        ++SentCount;
    }
    // Ends the hold on the guard tour table before the warning box can come up; without a held
    // table this does nothing.
    guardTourTable.reset();
    // Zero means that no ticked controller was both found and suited to the command, not that the
    // operator declined.
    if (SentCount == 0)
        WarnNothingToSend();
}

void ReloadSettings::Tell(int k, const QString &controllerName, const QString &why)
{
    // The step as the operator knows it, the controller it was for, and why
    // (a table's own words name the table).
    QString what = Translate(QString::fromLatin1(ReloadCommandAt(k).rightsName));
    // With a name the text reads "Update Time Set (Gate 1): why", without one "Update Time Set:
    // why", before translation.
    if (!controllerName.isEmpty())
        what += QStringLiteral(" (%1)").arg(controllerName);
    ShowMessageBox(ProductName(), { QStringLiteral("Error :"), what + QStringLiteral(": ") + why }, 1, m_owner);
}

// Serves single commands as well as the steps of a reload, so both send the same thing for the
// same number. ReloadSteps lists neither Reload nor TotReload, which keeps ReloadController from
// calling itself through here. A number without a case does nothing.
void ReloadSettings::RunBuilders(int k, const QString &controllerName)
{
    using namespace ReloadCommandNo;
    switch (k) {
    case ClrMem:
        SendClearMemory();
        break;
    case ClrAPB:
        SendClearAntiPassback();
        break;
    case ClrLO:
        SendClearLockOut();
        break;
    case SetDate:
        SendDateTime();
        break;
    case SetLCD:
        SendLcdHeader();
        break;
    case UpdGSM:
        SendGsmMode();
        break;
    case EPhone:
        SendGsmPhoneBook();
        break;
    case Reload:
        ReloadController(false, controllerName);
        break;
    case TotReload:
        ReloadController(true, controllerName);
        break;
    case DrGlobal:
        SendGlobalDoor();
        break;
    case DrIndiv:
        // Both builders read the same door table but make different downloads, so the flag must be
        // that of the controller being worked on.
        FingerprintModel ? SendFPDoorParams() : SendDoorParams();
        break;
    case DrAcc:
        SendAccessLevels();
        break;
    case ClrInterlock:
        SendClearInterlock();
        break;
    case SetInterlock:
        SendInterlockGroups();
        break;
    case SetAllSecOff:
        SendSecurityMode(0);
        break;
    case SetAllSecOn:
        SendSecurityMode(1);
        break;
    case ClrTimer:
        SendClearTimeSets();
        break;
    case SetTimer:
        SendTimeSets();
        break;
    case ClrTimeZone:
        SendClearTimeZones();
        break;
    case SetTimeZone:
        SendTimeZones();
        break;
    case SetHol1:
        // The holiday types are passed as 1 and 2, unlike the tags of these two commands in the
        // table, which are 0 and 1.
        SendHolidays(1);
        break;
    case SetHol2:
        SendHolidays(2);
        break;
    case ClrCardUser:
        SendClearCards();
        break;
    case InsCardUser:
        SendAllCards();
        break;
    case ClrSMS:
        SendClearSms();
        break;
    case InsSMSUser:
        SendSmsUsers();
        break;
    case InsSMS:
        SendSmsMailBox();
        break;
    case ClrAllFP:
        SendClearFPTemplates();
        break;
    case SynAllFP:
        SynchronizeFPDatabase();
        break;
    case ClrGTUser:
        SendClearGTUsers();
        break;
    case ClrGTTimer:
        SendClearGTTimeSets();
        break;
    case SetGTTimer:
        SendGTTimeSets();
        break;
    case ClrGTRoute:
        SendClearGTRoutes();
        break;
    case SetGTRoute:
        SendGTRoutes();
        break;
    case ClrGTShift:
        SendClearGTShifts();
        break;
    case SetGTShift:
        SendGTShifts();
        break;
    case ClrGTSchedule:
        SendClearGTSchedules();
        break;
    case SetGTSchedule:
        SendGTSchedules();
        break;
    case SetGPRelayOff:
        SendGPRelayMode(0);
        break;
    case SetGPRelayOn:
        SendGPRelayMode(1);
        break;
    case SetGPRelayTZ:
        SendGPRelayTimeZone(controllerName);
        break;
    case SetEvnRelay:
        SendEventRelay(controllerName);
        break;
    case SetFlrZone:
        SendFloorZones();
        break;
    case SetFlrAcc:
        SendFloorAccess();
        break;
    default:
        break;
    }
}

// The list order is the sending order. Steps are chosen here by the two flags alone; the target
// column of the command table is not asked for them. A plain controller gets 17 steps in a reload
// and 24 in a total one.
QList<int> ReloadSettings::ReloadSteps(bool total) const
{
    using namespace ReloadCommandNo;
    const bool plain = !LiftController && !FingerprintModel;
    QList<int> steps;
    // The memory clear has to stay in front, as it would wipe out whatever was sent before it.
    if (total)
        steps << ClrMem;
    steps << ClrAPB << ClrLO << SetDate << DrIndiv << DrGlobal << DrAcc;
    if (plain)
        steps << SetInterlock;
    if (LiftController)
        steps << SetFlrZone << SetFlrAcc;
    steps << SetTimer << SetTimeZone << SetHol1 << SetHol2;
    // Cards, SMS, GSM and the fingerprint synchronization belong to the total reload only. The SMS
    // clear stands ahead of the users and messages that fill the box again.
    if (total) {
        steps << InsCardUser;
        if (plain)
            steps << ClrSMS << InsSMSUser << InsSMS << UpdGSM << EPhone;
        if (FingerprintModel)
            steps << SynAllFP;
    }
    if (plain)
        steps << SetGTTimer << SetGTRoute << SetGTShift << SetGTSchedule;
    steps << SetEvnRelay;
    if (!LiftController)
        steps << SetGPRelayTZ;
    return steps;
}

void ReloadSettings::ReloadController(bool total, const QString &controllerName)
{
    using namespace ReloadCommandNo;
    // Every step reads its tables before anything goes to the controller, so
    // that a clear is sent only when what refills it could be read: Clear
    // Memory when every step could, the SMS clears when the SMS users and
    // messages could. A step that could not is told, and the others go.
    struct Prepared
    {
        int k;
        QList<SettingDownload> downloads;
        QString error; // why the step's tables could not be read
    };
    QList<Prepared> steps;
    bool allRead = true;
    bool smsRead = true;
    for (const int k : ReloadSteps(total)) {
        Prepared step { k, {}, {} };
        struct Collect
        {
            // A reference to the member pointer itself, so that the destructor can set it back to
            // null. Being declared after step, collect is destroyed first, and m_collected never
            // points to a list that is gone.
            QList<SettingDownload> *&into;
            ~Collect() { into = nullptr; }
        } collect { m_collected = &step.downloads };
        try {
            RunBuilders(k, controllerName);
        } catch (const std::exception &e) {
            // Downloads stored before the failure are dropped, so that a step is not sent in part.
            step.downloads.clear();
            step.error = QString::fromLocal8Bit(e.what());
            allRead = false;
            // Only the two steps that refill the SMS data can turn this false. A door table that
            // cannot be read makes allRead false and leaves smsRead true.
            smsRead = smsRead && k != InsSMSUser && k != InsSMS;
        }
        // m_collected still points into step after the move, but nothing is handed over between
        // here and the end of the loop body, where it is set back.
        steps.append(std::move(step));
    }
    // From here on m_collected is null again, so Hand sends instead of storing.
    for (Prepared &step : steps) {
        if (!step.error.isEmpty()) {
            Tell(step.k, controllerName, step.error);
            continue;
        }
        // If only the door table failed, Clear Memory is held back while Clear SMS still goes, as
        // the door records are no part of what it clears.
        if ((step.k == ClrMem && !allRead) || (step.k == ClrSMS && !smsRead)) {
            Tell(step.k, controllerName,
                Translate(QStringLiteral("not sent, as what it clears cannot all be sent again")));
            continue;
        }
        // The SMS users go without the clear in front of them then (the box
        // of the SMS clear has said why).
        if (step.k == InsSMSUser && !smsRead)
            for (SettingDownload &download : step.downloads)
                download.steps.removeIf([](const DownloadStep &s) { return s.operation == DownloadOp::ClearSms; });
        // Each step has its own try, so a failure while sending is told and the steps behind it
        // still go.
        try {
            for (const SettingDownload &download : std::as_const(step.downloads))
                Hand(download);
        } catch (const std::exception &e) {
            Tell(step.k, controllerName, QString::fromLocal8Bit(e.what()));
        }
    }
}

// ---------------------------------------------------------------- hand-off

void ReloadSettings::Hand(const SettingDownload &download)
{
    // Storing ends here, without dialog, wait or message; record errors travel in the download and
    // are shown when it is really sent.
    if (m_collected) {
        m_collected->append(download);
        return;
    }
    const int recordStep = recordStepOf(download);
    // The outcome of the step sent last. A step with nothing to send leaves it as it was, and a
    // step without onlyAfterSuccess goes out even when it is true.
    bool failed = false;
    for (int i = 0; i < download.steps.size(); ++i) {
        const DownloadStep &step = download.steps[i];
        // The records of a kind go only into a controller whose clear of that kind went through.
        if (step.onlyAfterSuccess && failed)
            return;
        // The errors come up right before the records they concern, so after a clear. When a
        // failed clear has ended the download above, they are not shown.
        if (i == recordStep)
            ShowRecordErrors(download);
        if (pausedBefore(step.operation))
            m_wait(400);
        if (step.nothingToSend) {
            WarnNothingToSend();
            continue;
        }
        // The engine is shared and keeps its fields between steps, so every one is set anew;
        // otherwise lines or a reply of the step before would stand in this one.
        m_engine.ControllerLines = unitLines(step.lines);
        m_engine.SingleData = step.singleData;
        m_engine.ReplyText.clear();
        m_engine.OperationCode = step.operation;
        m_engine.BusNo = Bus;
        m_engine.UnitAddr = Unit;
        // SendFailed is read straight after this call, so the dialog callback must not return
        // before the sending has ended.
        m_showDialog();
        failed = m_engine.SendFailed;
    }
    // With no record step the loop had no place to show the errors, so they follow the last step.
    if (recordStep < 0)
        ShowRecordErrors(download);
}

// Each missing access level gets a box of its own, while the other errors share one, a line each:
// two missing levels and three errors make three boxes.
void ReloadSettings::ShowRecordErrors(const SettingDownload &download)
{
    for (const QString &level : download.missingAccessLevels)
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error :"), Translate(QStringLiteral("No record found!")) + u' ' + level }, 1, m_owner);
    if (!download.errors.isEmpty())
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), download.errors.join(u'\n') }, 1, m_owner);
}

// ---------------------------------------------------------------- tables

QList<SettingRow> ReloadSettings::Rows(StationTable &table, void (TPortalisDB::*open)(), const QString &index)
{
    // A table opened here stays open afterwards, unlike one opened through OpenedFor.
    if (!table.active())
        (m_db.*open)();
    // A remote terminal asks for a reload while a form may stand on this table.
    const TablePlace keep(table);
    if (index.isEmpty() || table.indexName() == index)
        return rowsOf(table);
    // The index is put back on both ways out, after the walk and before an exception goes on, so
    // that a form on this table does not find its order changed. keep was made before the switch
    // and ends after the return to the old index, so it meets the same order at both ends.
    const QString previous = table.indexName();
    table.setIndexName(index);
    QList<SettingRow> rows;
    try {
        rows = rowsOf(table);
    } catch (...) {
        table.setIndexName(previous);
        throw;
    }
    table.setIndexName(previous);
    return rows;
}

// Moves the shared look-up table to the named row. An unknown name gives nullopt, and the caller
// decides whether that becomes an empty row or is passed on to the builder.
std::optional<SettingRow> ReloadSettings::ControllerRow(const QString &name)
{
    m_db.OpenFindControllerTable();
    StationTable &table = m_db.FindControllerTable;
    if (!table.findKey(name))
        return std::nullopt;
    return SettingRow::fromTable(table);
}

// ---------------------------------------------------------------- builders

void ReloadSettings::SendClearMemory()
{
    // The leading :: picks the free function that makes the download; the plain name would find
    // this member, which returns nothing. The methods below follow the same pattern, so whether
    // something is sent now or stored is decided in Hand alone.
    Hand(::SendClearMemory());
}

void ReloadSettings::SendClearAntiPassback()
{
    Hand(::SendClearAntiPassback());
}

void ReloadSettings::SendClearLockOut()
{
    Hand(::SendClearLockOut());
}

void ReloadSettings::SendDateTime()
{
    Hand(::SendDateTime());
}

// The LCD header and the GSM settings read the row the controller's look-up
// stands on.
void ReloadSettings::SendLcdHeader()
{
    // A controller without a row still gets a download, built from an empty row.
    Hand(::SendLcdHeader(ControllerRow(Name).value_or(SettingRow())));
}

void ReloadSettings::SendGsmPhoneBook()
{
    Hand(::SendGsmPhoneBook(target(), ControllerRow(Name).value_or(SettingRow())));
}

void ReloadSettings::SendGsmMode()
{
    Hand(::SendGsmMode(target(), ControllerRow(Name).value_or(SettingRow())));
}

void ReloadSettings::SendSecurityMode(int mode)
{
    Hand(::SendSecurityMode(target(), mode));
}

void ReloadSettings::SendDoorParams()
{
    Hand(::SendDoorParams(target(), Rows(m_db.DoorTable, &TPortalisDB::OpenDoorTable)));
}

void ReloadSettings::SendFPDoorParams()
{
    Hand(::SendFPDoorParams(target(), Rows(m_db.DoorTable, &TPortalisDB::OpenDoorTable)));
}

void ReloadSettings::SendGlobalDoor()
{
    const QList<SettingRow> params = Rows(m_db.ParamTable, &TPortalisDB::OpenParamTable);
    // Only the first parameter row counts. value(0) gives an empty row when the table has none,
    // where indexing would be out of range.
    Hand(::SendGlobalDoor(target(), params.value(0)));
}

void ReloadSettings::SendClearTimeSets()
{
    Hand(::SendClearTimeSets());
}

void ReloadSettings::SendTimeSets()
{
    const QList<SettingRow> rows = Rows(m_db.TimeSetTable, &TPortalisDB::OpenTimeSetTable, QStringLiteral("I_NAME"));
    Hand(::SendTimeSets(target(), rows));
}

void ReloadSettings::SendClearTimeZones()
{
    Hand(::SendClearTimeZones());
}

void ReloadSettings::SendTimeZones()
{
    const QList<SettingRow> rows = Rows(m_db.TimeZoneTable, &TPortalisDB::OpenTimeZoneTable, QStringLiteral("I_NAME"));
    Hand(::SendTimeZones(target(), rows));
}

void ReloadSettings::SendAccessLevels()
{
    Hand(::SendAccessLevels(target(), Rows(m_db.AccessTable, &TPortalisDB::OpenAccessTable)));
}

void ReloadSettings::SendHolidays(int type)
{
    // Any other type sends nothing, so the choice below can treat everything but 1 as type 2.
    if (type != 1 && type != 2)
        return;
    const QList<SettingRow> rows = type == 1
        ? Rows(m_db.Holiday1Table, &TPortalisDB::OpenHoliday1Table, QStringLiteral("I_DATE"))
        : Rows(m_db.Holiday2Table, &TPortalisDB::OpenHoliday2Table, QStringLiteral("I_DATE"));
    Hand(::SendHolidays(target(), type, rows));
}

void ReloadSettings::SendClearCards()
{
    Hand(::SendClearCards());
}

void ReloadSettings::SendAllCards()
{
    // The level names are gathered once, so the check for each card is a set look-up instead of a
    // walk through the table. The callback refers to this local set and must not be kept beyond
    // the call.
    QSet<QString> levels;
    for (const SettingRow &level : Rows(m_db.AccessTable, &TPortalisDB::OpenAccessTable))
        levels.insert(level.text(QStringLiteral("T_NAME")));
    const QList<SettingRow> users = Rows(m_db.UserTable, &TPortalisDB::OpenUserTable, QStringLiteral("I_CARDNO"));
    // The cards go whatever their clear returned.
    Hand(::SendAllCards(target(), users, [&](const QString &name) { return levels.contains(name); }));
}

void ReloadSettings::SendClearSms()
{
    Hand(::SendClearSms());
}

void ReloadSettings::SendSmsUsers()
{
    Hand(::SendSmsUsers(target(), Rows(m_db.UserTable, &TPortalisDB::OpenUserTable)));
}

void ReloadSettings::SendSmsMailBox()
{
    // Messages by name; when two rows share a name, the text of the later one replaces the
    // earlier.
    QHash<QString, QString> messages;
    for (const SettingRow &sms : Rows(m_db.SMSTable, &TPortalisDB::OpenSMSTable))
        messages.insert(sms.text(QStringLiteral("T_NAME")), sms.text(QStringLiteral("T_DESC")));
    const QList<SettingRow> users = Rows(m_db.UserTable, &TPortalisDB::OpenUserTable);
    Hand(::SendSmsMailBox(target(), users, [&](const QString &name) -> std::optional<QString> {
        const auto found = messages.constFind(name);
        // nullopt tells a message that does not exist from one whose text is empty.
        if (found == messages.cend())
            return std::nullopt;
        return *found;
    }));
}

void ReloadSettings::SendClearFPTemplates()
{
    Hand(::SendClearFPTemplates());
}

void ReloadSettings::SynchronizeFPDatabase()
{
    Hand(::SynchronizeFPDatabase());
}

void ReloadSettings::SendClearInterlock()
{
    Hand(::SendClearInterlock());
}

void ReloadSettings::SendInterlockGroups()
{
    // The interlocking groups in name order; a table a form has open is read
    // where it stands, never opened again (a file another program holds
    // would leave the form without its table).
    Hand(::SendInterlockGroups(
        target(), Rows(m_db.DrInterTable, &TPortalisDB::OpenDrInterTable, QStringLiteral("I_NAME"))));
}

void ReloadSettings::SendClearGTUsers()
{
    Hand(::SendClearGTUsers(target()));
}

void ReloadSettings::SendClearGTTimeSets()
{
    Hand(::SendClearGTTimeSets(target()));
}

void ReloadSettings::SendClearGTRoutes()
{
    Hand(::SendClearGTRoutes(target()));
}

void ReloadSettings::SendClearGTShifts()
{
    Hand(::SendClearGTShifts(target()));
}

void ReloadSettings::SendClearGTSchedules()
{
    Hand(::SendClearGTSchedules(target()));
}

namespace {

QList<SettingRow> guardTourRows(
    TPortalisDB &db, StationTable &table, void (TPortalisDB::*open)(), void (TPortalisDB::*close)())
{
    // The order of these two matters: keep ends first, while the table is still open, and only
    // then does opened close it. The rows have been read into the returned list by that time.
    OpenedFor opened(db, table, open, close);
    const TablePlace keep(table);
    return rowsOf(table);
}

} // namespace

void ReloadSettings::SendGTTimeSets()
{
    Hand(::SendGTTimeSets(target(),
        guardTourRows(m_db, m_db.GTTimerTable, &TPortalisDB::OpenGTTimerTable, &TPortalisDB::CloseGTTimerTable)));
}

void ReloadSettings::SendGTRoutes()
{
    Hand(::SendGTRoutes(target(),
        guardTourRows(m_db, m_db.GTRouteTable, &TPortalisDB::OpenGTRouteTable, &TPortalisDB::CloseGTRouteTable)));
}

void ReloadSettings::SendGTShifts()
{
    Hand(::SendGTShifts(target(),
        guardTourRows(m_db, m_db.GTShiftTable, &TPortalisDB::OpenGTShiftTable, &TPortalisDB::CloseGTShiftTable)));
}

void ReloadSettings::SendGTSchedules()
{
    Hand(::SendGTSchedules(target(),
        guardTourRows(m_db, m_db.GTSchedTable, &TPortalisDB::OpenGTSchedTable, &TPortalisDB::CloseGTSchedTable)));
}

void ReloadSettings::SendGPRelayMode(int mode)
{
    Hand(::SendGPRelayMode(mode));
}

void ReloadSettings::SendGPRelayTimeZone(const QString &controllerName)
{
    // The optional is passed on as it is, so the builder can tell a missing controller row from an
    // empty one. The name is the item's text, the same that the look-up put into Name.
    Hand(::SendGPRelayTimeZone(target(), ControllerRow(controllerName)));
}

void ReloadSettings::SendEventRelay(const QString &controllerName)
{
    const std::optional<SettingRow> controller = ControllerRow(controllerName);
    QHash<QString, SettingRow> relays;
    {
        // The inner block closes the relay table, if it was opened here, before Hand may bring up
        // the dialog. The builder therefore looks relays up in the hash and not in the table.
        OpenedFor opened(
            m_db, m_db.EventRelayTable, &TPortalisDB::OpenEventRelayTable, &TPortalisDB::CloseEventRelayTable);
        for (const SettingRow &relay : rowsOf(m_db.EventRelayTable))
            relays.insert(relay.text(QStringLiteral("T_NAME")), relay);
    }
    Hand(::SendEventRelay(target(), controller, [&](const QString &name) -> std::optional<SettingRow> {
        const auto found = relays.constFind(name);
        // An unknown relay name is reported to the builder as nullopt instead of as an empty row.
        if (found == relays.cend())
            return std::nullopt;
        return *found;
    }));
}

void ReloadSettings::SendFloorZones()
{
    // Command 43 takes lift controllers only, and ReloadSteps adds it just for them, ahead of the
    // floor access.
    Hand(::SendFloorZones(target(), Rows(m_db.FlrZoneTable, &TPortalisDB::OpenFlrZoneTable, QStringLiteral("I_NAME"))));
}

void ReloadSettings::SendFloorAccess()
{
    Hand(::SendFloorAccess(target(), Rows(m_db.FlrAccTable, &TPortalisDB::OpenFlrAccTable, QStringLiteral("I_NAME"))));
}
