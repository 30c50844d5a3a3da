#include "attendance/AttendanceEngine.h"

#include "attendance/AttendanceTime.h"
#include "attendance/NormalSwipe.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
const QString kNoTime = QStringLiteral("00:00");

// The transaction codes attendance takes, with their direction.
QString directionOf(const QString &code)
{
    static const QHash<QString, QString> codes = {
        { QStringLiteral("Ca"), QStringLiteral("I") }, // valid card entry
        { QStringLiteral("Cb"), QStringLiteral("O") }, // valid card exit
        { QStringLiteral("Cn"), QStringLiteral("I") }, // valid dual-card entry
        { QStringLiteral("Co"), QStringLiteral("O") }, // valid dual-card exit
        { QStringLiteral("Ia"), QStringLiteral("I") }, // valid finger print entry
        { QStringLiteral("Ib"), QStringLiteral("O") }, // valid finger print exit
        { QStringLiteral("Ih"), QStringLiteral("I") }, // valid dual-finger entry
        { QStringLiteral("Ii"), QStringLiteral("O") }, // valid dual-finger exit
    };
    return codes.value(code);
}

QString text(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

// The fields of the card user table a new daily record copies.
struct CardUserHandles
{
    explicit CardUserHandles(DbfTable &users)
        : cardNo(users.fieldByName(QStringLiteral("T_CARDNO")))
        , staffCode(users.fieldByName(QStringLiteral("T_STAFFC")))
        , staffName(users.fieldByName(QStringLiteral("T_STAFFN")))
        , shift(users.fieldByName(QStringLiteral("T_SHIFT")))
        , depart(users.fieldByName(QStringLiteral("T_DEPART")))
        , title(users.fieldByName(QStringLiteral("T_TITLE")))
    { }
    DbfField cardNo, staffCode, staffName, shift, depart, title;
};

QDate dateOf(const QString &date)
{
    return QDate::fromString(date, kDateFormat);
}

QString nextDay(const QString &date)
{
    return dateOf(date).addDays(1).toString(kDateFormat);
}

// A swipe of a card user's day, as the overnight pass reads it.
struct WorkSwipe
{
    QString date;
    QString time;
    QString inOut;
    QString door;
};

// A swipe one record took from the next day, which that day's own record
// must not count again.
struct SwipeMemory
{
    bool set = false;
    QString date;
    QString cardNo;
    QString time;

    bool concerns(const DailyAttRecord &rec) const { return set && rec.DATEIN == date && rec.CARDNO == cardNo; }
};

// The meal break swipes after midnight that a night took: the record of
// that next day must not count them again.
struct NightBreakMemory
{
    QString date;
    QString cardNo;
    std::vector<std::pair<QString, QString>> swipes; // time, direction

    void remember(const QString &cardNumber, const WorkSwipe &s)
    {
        if (s.date != date || cardNumber != cardNo) {
            date = s.date;
            cardNo = cardNumber;
            swipes.clear();
        }
        swipes.emplace_back(s.time, s.inOut);
    }
    bool concerns(const DailyAttRecord &rec) const
    {
        return rec.DATEIN == date && rec.CARDNO == cardNo && !swipes.empty();
    }
    bool holds(const DailyAttRecord &rec, const WorkSwipe &s) const
    {
        return rec.DATEIN == date && rec.CARDNO == cardNo && s.date == date
            && std::find(swipes.begin(), swipes.end(), std::make_pair(s.time, s.inOut)) != swipes.end();
    }
};

constexpr int kDayMinutes = 1440;

// The meal break of a shift that crosses midnight, on the night's clock
// (ShiftClock). The break out is sought from the shift start to the meal
// break end, the break in from the meal break start to the shift end, each
// nearest to its end of the meal break.
class NightMealBreak
{
public:
    explicit NightMealBreak(const LoadedShift &shift)
        : m_clock(shift)
        , m_outLower(m_clock.minutes(shift.Start))
        , m_outUpper(m_clock.minutes(shift.BreakEnd))
        , m_inLower(m_clock.minutes(shift.BreakStart))
        , m_inUpper(m_clock.minutes(shift.End))
        , m_outReference(m_clock.text(shift.BreakStart))
        , m_inReference(m_clock.text(shift.BreakEnd))
    { }

    const ShiftClock &clock() const { return m_clock; }
    bool inWindow(bool breakIn, int at) const
    {
        return breakIn ? at >= m_inLower && at <= m_inUpper : at >= m_outLower && at <= m_outUpper;
    }
    // May replace best (a stored "HH:MM") with the swipe at minutes at of the
    // night's clock, when it lies in the window; true when it did.
    bool pick(bool breakIn, int at, QString &best) const
    {
        if (!inWindow(breakIn, at))
            return false;
        QString nightBest = m_clock.text(best);
        if (!PickNearestTime(breakIn, MinutesToText(at), breakIn ? m_inReference : m_outReference, nightBest))
            return false;
        best = MinutesToText(TimeToMinutes(nightBest) % kDayMinutes);
        return true;
    }

private:
    ShiftClock m_clock;
    int m_outLower;
    int m_outUpper;
    int m_inLower;
    int m_inUpper;
    QString m_outReference;
    QString m_inReference;
};

struct MealBreakSwipes
{
    QString out = kNoTime; // BTIMEOUT
    QString in = kNoTime; // BTIMEIN
};

// A night's meal break, picked once the walk over its swipes has settled its
// time in and time out, which are never its meal break swipes: from the
// swipes the night counted, on the night's clock, the break out nearest the
// meal break start and the break in nearest its end, each in its window, and
// no break in before the break out. Without an out reader every swipe is an
// in-swipe, and each is tried in both windows, as the normal pass does. A
// night without a time in has no meal break. The swipes of the next day it
// picks go to breaks, so that the next day's record does not count them
// again.
MealBreakSwipes pickNightMealBreak(const LoadedShift &shift, TransactionSource source, const DailyAttRecord &rec,
    const std::vector<WorkSwipe> &swipes, const std::vector<bool> &counted, NightBreakMemory &breaks)
{
    MealBreakSwipes picked;
    if (IsNoTime(rec.TIMEIN))
        return picked;
    const NightMealBreak night(shift);
    const bool inReaderOnly = source == TransactionSource::InReaderOnly;
    for (std::size_t i = 0; i < swipes.size(); ++i) {
        const WorkSwipe &s = swipes[i];
        const bool in = s.inOut == QLatin1String("I");
        const bool out = s.inOut == QLatin1String("O");
        if (!counted[i] || (!in && !out))
            continue;
        const bool timeIn = in && s.date == rec.DATEIN && s.time == rec.TIMEIN;
        const bool timeOut = out && !IsNoTime(rec.TIMEOUT) && s.date == rec.DATEOUT && s.time == rec.TIMEOUT;
        if (timeIn || timeOut)
            continue;
        const bool nextDay = s.date != rec.DATEIN;
        const int at = night.clock().minutes(s.time, nextDay);
        bool taken = false;
        if ((out || inReaderOnly) && night.inWindow(false, at)) {
            taken = night.pick(false, at, picked.out);
            if (out && !IsNoTime(picked.in) && night.clock().minutes(picked.out) > night.clock().minutes(picked.in))
                picked.in = kNoTime;
        }
        if (in && night.pick(true, at, picked.in))
            taken = true;
        if (taken && nextDay)
            breaks.remember(rec.CARDNO, s);
    }
    return picked;
}

// Which swipes of a record the night before took, by the memories that
// night left: its meal break swipes after midnight, and every swipe of the
// morning up to its time out (until an "I" swipe from the time out on), all
// of them between the night's time in and its time out. No swipe of the
// record's next day is the night before's.
std::vector<bool> takenByTheNightBefore(const DailyAttRecord &rec, const std::vector<WorkSwipe> &swipes,
    const SwipeMemory &timeOut, const NightBreakMemory &breaks)
{
    std::vector<bool> taken(swipes.size(), false);
    bool timeOutHolds = timeOut.concerns(rec);
    for (std::size_t i = 0; i < swipes.size(); ++i) {
        const WorkSwipe &s = swipes[i];
        if (s.time < kNoTime || s.time > QLatin1String("24:00"))
            continue;
        if (breaks.holds(rec, s)) {
            taken[i] = true;
        } else if (timeOutHolds && s.date == timeOut.date) {
            if (s.inOut == QLatin1String("O") && !(s.time > timeOut.time))
                taken[i] = true;
            else if (s.inOut == QLatin1String("I") && !(s.time < timeOut.time))
                timeOutHolds = false;
            else if (s.inOut == QLatin1String("I"))
                taken[i] = true;
        }
    }
    return taken;
}

HolidayLists cachedHolidays(TPortalisUtil &util)
{
    HolidayLists lists;
    for (int slot = 1; slot <= TPortalisUtil::HolidaySlots; ++slot) {
        lists.type1[slot - 1] = util.Holiday1Date(slot);
        lists.type2[slot - 1] = util.Holiday2Date(slot);
    }
    return lists;
}

CardUserFields cardUserOf(const CardUserHandles &users)
{
    CardUserFields user;
    user.cardNo = users.cardNo.asString();
    user.staffCode = users.staffCode.asString();
    user.staffName = users.staffName.asString();
    user.shift = users.shift.asString();
    user.depart = users.depart.asString();
    user.title = users.title.asString();
    return user;
}

CardUserFields cardUserOf(DbfTable &users)
{
    return cardUserOf(CardUserHandles(users));
}

} // namespace

// While a pass runs, each shift and day type is read from the shift table once.
class ShiftsKept
{
public:
    explicit ShiftsKept(AttendanceEngine &engine)
        : m_engine(engine)
    {
        m_engine.m_keepShifts = true;
    }
    ~ShiftsKept()
    {
        m_engine.m_keepShifts = false;
        m_engine.m_loadedShifts.clear();
    }
    ShiftsKept(const ShiftsKept &) = delete;
    ShiftsKept &operator=(const ShiftsKept &) = delete;

private:
    AttendanceEngine &m_engine;
};

AttendanceEngine::AttendanceEngine(const QString &sysDataPath, const HolidayLists &holidays, const IniFile *settings)
    : m_sysDataPath(sysDataPath)
    , m_holidays(holidays)
    , m_settings(settings)
{ }

AttendanceEngine::AttendanceEngine(Station &station)
    : AttendanceEngine(station.portalisDB().SysDataPath(), cachedHolidays(station.portalisUtil()), &station.settings())
{
    m_logDataPath = station.filePath(QStringLiteral("LOGDATA"));
}

AttendanceEngine::~AttendanceEngine() = default;

DbfTable &AttendanceEngine::table(
    std::unique_ptr<DbfTable> &slot, const char *fileName, const char *index, bool exclusive)
{
    if (!slot)
        slot = std::make_unique<DbfTable>();
    if (!slot->isOpen()) {
        if (&slot == &m_days)
            m_dayFields.reset();
        const QString name = QLatin1String(fileName);
        // Only the tags the engine moves by: the others are built by the
        // handles that use them and are not kept up to date for nothing
        // while a rebuild writes the month's rows.
        const QStringList used = &slot == &m_days ? QStringList { QStringLiteral("I_INDEX"), QStringLiteral("I_CARD") }
                                                  : QStringList { QLatin1String(index) };
        DbfIndexDefs tags;
        if (const TableDef *def = FindTableDef(name))
            for (const DbfIndexDef &tag : def->indexes)
                if (used.contains(tag.tagName, Qt::CaseInsensitive))
                    tags << tag;
        slot->open(m_sysDataPath, name, tags, exclusive ? DbfTable::Exclusive : DbfTable::Shared);
    }
    if (slot->indexName() != QLatin1String(index))
        slot->setIndex(QLatin1String(index));
    return *slot;
}

DbfTable &AttendanceEngine::days()
{
    return table(m_days, "Kx7DTIME.DBF", "I_INDEX");
}

DbfTable &AttendanceEngine::passDays(const char *index)
{
    // A pass writes the records alone: it takes the table's lock of writes
    // once, not for every record it makes or changes (closeTables() lets it
    // go). Other programs still read the table meanwhile.
    DbfTable &t = table(m_days, "Kx7DTIME.DBF", index);
    if (!t.inRun())
        t.beginRun();
    return t;
}

DbfTable &AttendanceEngine::swipes()
{
    return table(m_swipes, "Kx7WTIME.DBF", "I_CDT");
}

DbfTable &AttendanceEngine::leave()
{
    return table(m_leave, "Kx7LEAVE.DBF", "I_Name");
}

DbfTable &AttendanceEngine::shifts()
{
    return table(m_shifts, "Kx7SHIFT.DBF", "I_NAME");
}

DbfTable &AttendanceEngine::users()
{
    return table(m_users, "Kx7USER.DBF", "I_CARDNO");
}

const DailyAttRecord::Fields &AttendanceEngine::dayFields()
{
    if (!m_dayFields)
        m_dayFields = std::make_unique<DailyAttRecord::Fields>(*m_days);
    return *m_dayFields;
}

void AttendanceEngine::closeTables()
{
    m_dayFields.reset();
    for (std::unique_ptr<DbfTable> *slot : { &m_days, &m_swipes, &m_leave, &m_shifts, &m_users })
        if (*slot)
            (*slot)->close();
}

void AttendanceEngine::progress(const QString &step, const QString &date, const QString &cardNo)
{
    if (m_progress)
        m_progress(step, date, cardNo);
}

// ---------------------------------------------------------------- shift lookup

LoadedShift AttendanceEngine::LoadShiftForDay(
    const QString &dayKey, const QString &shiftName, int year, int month, int day)
{
    Q_UNUSED(year)
    const QString dayType = DayTypeOf(dayKey, month, day, m_holidays);
    const QString key = shiftName + QLatin1Char('\n') + dayType;
    if (m_keepShifts) {
        const auto known = m_loadedShifts.constFind(key);
        if (known != m_loadedShifts.constEnd())
            return known.value();
    }
    DbfTable &t = shifts();
    LoadedShift loaded;
    if (t.findKey(shiftName)) {
        if (dayType.isEmpty())
            loaded.Found = true;
        else
            loaded = LoadedShift::fromRow(t, dayType);
    }
    if (m_keepShifts)
        m_loadedShifts.insert(key, loaded);
    return loaded;
}

LoadedShift AttendanceEngine::LoadShiftForDay(const QString &shiftName, const QDate &date)
{
    return LoadShiftForDay(DayKeyOf(date), shiftName, date.year(), date.month(), date.day());
}

// ---------------------------------------------------------------- leave

LeaveOfDay AttendanceEngine::leaveOf(const QString &cardNo, const QString &date)
{
    LeaveOfDay result;
    DbfTable &t = leave();
    if (!t.findKey(cardNo + date))
        return result;
    result.found = true;
    result.type = text(t, "T_TYPE");
    result.full = text(t, "T_FULL") == QLatin1String("Y");
    result.paid = text(t, "T_PAID") == QLatin1String("Y");
    return result;
}

bool AttendanceEngine::ApplyLeave(DailyAttRecord &rec)
{
    return ApplyLeaveValues(rec, leaveOf(rec.CARDNO, rec.DATEIN));
}

bool AttendanceEngine::overTimeAllowed(const QString &cardNo)
{
    DbfTable &t = users();
    return t.findKey(cardNo) && text(t, "T_OT") == QLatin1String("Y");
}

DayEvaluation AttendanceEngine::evaluationFor(EvalCaller caller, const LoadedShift &shift, const QString &cardNo)
{
    DayEvaluation eval;
    eval.caller = caller;
    eval.shift = shift;
    eval.overTime = m_options.overTime;
    eval.overTimeAllowed = overTimeAllowed(cardNo);
    eval.leave = [this](const QString &card, const QString &date) { return leaveOf(card, date); };
    return eval;
}

// ---------------------------------------------------------------- the whole rebuild

void AttendanceEngine::Rebuild()
{
    const AttendanceRunOptions o = m_options;
    const bool overNight = overNightPassRuns();
    QString lastSwipeDay = o.toDate;
    if (overNight && !(o.fromDate > o.toDate))
        lastSwipeDay = nextDay(o.toDate);
    BuildWorkTransactions(o.fromDate, lastSwipeDay, o.firstCard, o.lastCard);
    CreateDailyRecords(o.fromDate, o.toDate, o.firstCard, o.lastCard);
    ProcessNormalRecords();
    if (overNight)
        ProcessOverNightRecords(o.fromDate, o.toDate);
    ProcessLeaveRecords();
}

QStringList AttendanceEngine::AttendanceDoorList()
{
    QStringList names;
    DbfTable doors;
    doors.open(m_sysDataPath, QStringLiteral("Kx7DOOR.DBF"), {}, DbfTable::ReadOnly);
    for (doors.first(); !doors.eof() && doors.hasRecord(); doors.next())
        if (text(doors, "T_TIMEATT") == QLatin1String("Y"))
            names << text(doors, "T_NAME");
    return names;
}

// ---------------------------------------------------------------- work transactions

void AttendanceEngine::BuildWorkTransactions(
    const QString &fromDate, const QString &toDate, const QString &firstCard, const QString &lastCard)
{
    const QString step = QStringLiteral("Updating");
    progress(step);
    if (m_swipes)
        m_swipes->close();
    const TableDef *def = FindTableDef(QStringLiteral("Kx7WTIME"));
    CreateStationTable(*def, m_sysDataPath, QStringLiteral("Kx7WTIME"), true);
    // Made anew just now, while no one had it open: the rows go to the file
    // in runs, all of them before the table is closed at the end.
    DbfTable &work = table(m_swipes, "Kx7WTIME.DBF", "I_CDT", true);
    m_unreadable.clear();
    // Listed once for the run: most days have no TC file.
    const FileLookup::Listing listing(m_logDataPath);
    const QDate last = dateOf(toDate);
    const QDate rangeEnd = dateOf(m_options.toDate);
    for (QDate day = dateOf(fromDate); day.isValid() && last.isValid() && day <= last; day = day.addDays(1)) {
        const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
        const bool pastRange = rangeEnd.isValid() && day > rangeEnd;
        readDayFile(work, listing, QStringLiteral("TR%1.DBF").arg(stamp), pastRange, true, firstCard, lastCard);
        readDayFile(work, listing, QStringLiteral("TC%1.DBF").arg(stamp), pastRange, false, firstCard, lastCard);
    }
    closeTables();
}

void AttendanceEngine::readDayFile(DbfTable &work, const FileLookup::Listing &listing, const QString &fileName,
    bool pastRange, bool keepDoor, const QString &firstCard, const QString &lastCard)
{
    if (m_logDataPath.isEmpty() || !listing.exists(fileName))
        return;
    DbfTable day;
    std::optional<DbfField> dayCode, dayDoor, dayCard, dayDate, dayTime;
    int lastRow = 0;
    try {
        // The second file has the layout of the first, which is all that is read.
        day.open(m_logDataPath, QFileInfo(listing.resolve(fileName)).fileName(), {}, DbfTable::ReadOnly);
        // Only the rows stored when the file was opened: polling may go on
        // appending to today's file meanwhile.
        day.last();
        lastRow = day.hasRecord() ? day.recNo() : 0;
        day.first();
        if (day.eof() || !day.hasRecord())
            return;
        // The fields of the day file, looked up once for the file.
        dayCode = day.fieldByName(QStringLiteral("TRANS_CODE"));
        dayDoor = day.fieldByName(QStringLiteral("DRNAME"));
        dayCard = day.fieldByName(QStringLiteral("CARDNO"));
        dayDate = day.fieldByName(QStringLiteral("DATE"));
        dayTime = day.fieldByName(QStringLiteral("TIME"));
    } catch (const DbfError &error) {
        // A day of the range cannot be rebuilt without its file; the day
        // after gives only the last nights' times out, which they then lack.
        if (!pastRange)
            throw;
        m_unreadable << fileName + QStringLiteral(" : ") + error.detail();
        LogLine(QStringLiteral("%1 not read: %2; the nights of %3 get no time out from it")
                    .arg(fileName, error.detail(), m_options.toDate));
        return;
    }
    const QString step = QStringLiteral("Updating");
    DbfField tDate = work.fieldByName(QStringLiteral("TDATE"));
    DbfField tTime = work.fieldByName(QStringLiteral("TTIME"));
    DbfField tCard = work.fieldByName(QStringLiteral("CARDNO"));
    DbfField tDoor = work.fieldByName(QStringLiteral("DRNAME"));
    DbfField tInOut = work.fieldByName(QStringLiteral("INOUT"));
    DbfField tIcdt = work.fieldByName(QStringLiteral("ICDT"));
    DbfField tIdtc = work.fieldByName(QStringLiteral("IDTC"));
    DbfField tIdc = work.fieldByName(QStringLiteral("IDC"));
    for (; !day.eof() && day.hasRecord() && day.recNo() <= lastRow; day.next()) {
        const QString inOut = directionOf(dayCode->asString());
        if (inOut.isEmpty())
            continue;
        const QString door = dayDoor->asString();
        if (!m_options.doorCounts(door))
            continue;
        const QString card = dayCard->asString();
        if (card < firstCard || card > lastCard)
            continue;
        const QString date = dayDate->asString();
        const QString time = dayTime->asString();
        progress(step, date + QLatin1Char(' ') + time, card);
        work.append();
        tDate.setAsString(date);
        tTime.setAsString(time.left(5));
        tCard.setAsString(card);
        tDoor.setAsString(keepDoor ? door : QString());
        tInOut.setAsString(inOut);
        // The keys are made of what the row stores.
        const QString storedDate = tDate.asString();
        const QString storedTime = tTime.asString();
        const QString storedCard = tCard.asString();
        tIcdt.setAsString(storedCard + storedDate + storedTime);
        tIdtc.setAsString(storedDate + storedTime + storedCard);
        tIdc.setAsString(storedDate + storedCard);
        work.post();
    }
}

// ---------------------------------------------------------------- creation

void AttendanceEngine::InitDailyRecord(bool insert, const QString &date)
{
    DbfTable &t = days();
    DailyAttRecord rec;
    if (insert) {
        const CardUserFields user = cardUserOf(users());
        InitDailyRecordValues(rec, true, date, &user);
        t.append();
        rec.writeValues(dayFields());
        rec.writeKeys(dayFields());
    } else {
        rec.read(dayFields());
        InitDailyRecordValues(rec, false, date, nullptr);
        t.edit();
        rec.writeValues(dayFields());
    }
    t.post();
}

void AttendanceEngine::CreateDailyRecords(
    const QString &fromDate, const QString &toDate, const QString &firstCard, const QString &lastCard)
{
    const ShiftsKept keptShifts(*this);
    // The card users the creation makes records for, in table order.
    std::vector<CardUserFields> selected;
    QSet<QString> selectedCards;
    DbfTable &u = users();
    const CardUserHandles userFields(u);
    for (u.first(); !u.eof() && u.hasRecord(); u.next()) {
        const CardUserFields user = cardUserOf(userFields);
        if (user.cardNo < firstCard || user.cardNo > lastCard || !m_options.selects(user.shift, user.depart))
            continue;
        selected.push_back(user);
        selectedCards.insert(user.cardNo);
    }

    m_madeCards = selectedCards;

    progress(QStringLiteral("Deleting"));
    DbfTable &t = passDays("I_INDEX");
    const DbfField tDate = t.fieldByName(QStringLiteral("DATEIN"));
    const DbfField tCard = t.fieldByName(QStringLiteral("CARDNO"));
    bool keptSome = false;
    t.first();
    while (!t.eof() && t.hasRecord()) {
        const QString date = tDate.asString();
        const QString card = tCard.asString();
        // With a shift or a department chosen, the other card users' days
        // keep what was authorised on them.
        const bool inRange = !(date < fromDate) && !(date > toDate) && !(card < firstCard) && !(card > lastCard);
        if (inRange && (!m_options.narrowed() || selectedCards.contains(card))) {
            progress(QStringLiteral("Deleting"), date, card);
            // A row that stays (refused) is stepped over; a deletion moves on by itself.
            if (writeDay(t, date, card, [&] { t.remove(); }))
                continue;
            keptSome = true;
        }
        t.next();
    }

    progress(QStringLiteral("Creating"));
    const QDate last = dateOf(toDate);
    for (QDate day = dateOf(fromDate); day.isValid() && last.isValid() && day <= last; day = day.addDays(1)) {
        const QString date = day.toString(kDateFormat);
        const QString dayKey = DayKeyOf(day);
        for (const CardUserFields &user : selected) {
            progress(QStringLiteral("Creating"), date, user.cardNo);
            DailyAttRecord rec;
            InitDailyRecordValues(rec, true, date, &user);
            const LoadedShift shift = LoadShiftForDay(dayKey, user.shift, day.year(), day.month(), day.day());
            NewDayKind kind = NewDayKind::AbsentWorkingDay;
            if (!shift.Found)
                kind = NewDayKind::ShiftNotFound;
            else if (IsNoTime(shift.Start) && IsNoTime(shift.End))
                kind = NewDayKind::NonWorkingDay;
            switch (m_options.rebuildOption) {
            case 1:
            case 2:
                rec.OVERNIGHT = shift.OverNight ? QStringLiteral("Y") : QStringLiteral("N");
                break;
            case 3:
                rec.OVERNIGHT = QStringLiteral("Y");
                break;
            default:
                rec.OVERNIGHT = QStringLiteral("N");
                break;
            }
            SetNewDayKind(rec, kind);
            if (kind == NewDayKind::AbsentWorkingDay)
                ApplyLeave(rec);
            // A day whose record another station kept from the deletion is
            // not made a second time (the pass holds the table: the look-up
            // is of the file as it is).
            if (keptSome && t.findKey(date + user.cardNo))
                continue;
            writeDay(t, date, user.cardNo, [&] {
                t.append();
                rec.writeValues(dayFields());
                rec.writeKeys(dayFields());
                t.post();
            });
        }
    }
    closeTables();
}

bool AttendanceEngine::madeByCreation(const QString &card) const
{
    return !m_options.narrowed() || !m_madeCards || m_madeCards->contains(card);
}

// ---------------------------------------------------------------- normal pass

void AttendanceEngine::ProcessNormalRecords()
{
    const ShiftsKept keptShifts(*this);
    const QString step = QStringLiteral("Non-OverNight Record");
    progress(step);
    DbfTable &w = swipes();
    DbfTable &t = passDays("I_INDEX");
    const DbfField wDate = w.fieldByName(QStringLiteral("TDATE"));
    const DbfField wCard = w.fieldByName(QStringLiteral("CARDNO"));
    const DbfField wDoor = w.fieldByName(QStringLiteral("DRNAME"));
    const DbfField wInOut = w.fieldByName(QStringLiteral("INOUT"));
    const DbfField wTime = w.fieldByName(QStringLiteral("TTIME"));
    for (w.first(); !w.eof() && w.hasRecord(); w.next()) {
        const QString date = wDate.asString();
        const QString card = wCard.asString();
        progress(step, date, card);
        // The day after the range is read by the overnight pass only; a
        // swipe dated before the range (a damaged row) builds no day at all.
        if (!m_options.toDate.isEmpty() && date > m_options.toDate)
            continue;
        if (!m_options.fromDate.isEmpty() && date < m_options.fromDate)
            continue;
        if (!m_options.doorCounts(wDoor.asString()))
            continue;
        if (!t.findKey(date + card))
            continue;
        DailyAttRecord rec;
        rec.read(dayFields());
        if (m_options.rebuildOption == 0 && rec.OVERNIGHT == QLatin1String("Y"))
            continue;
        if (m_options.rebuildOption == 1 && rec.OVERNIGHT == QLatin1String("N"))
            continue;
        if (!m_options.selects(rec.SHIFT, rec.DEPT) || !madeByCreation(card))
            continue;
        const LoadedShift shift = LoadShiftForDay(rec.SHIFT, dateOf(date));

        if (!applyNormalSwipe(rec, shift, card, wInOut.asString(), wTime.asString()))
            continue;
        writeDay(t, date, card, [&] {
            t.edit();
            rec.writeValues(dayFields());
            t.post();
        });
    }
    closeTables();
}

// ---------------------------------------------------------------- overnight pass

bool AttendanceEngine::NextDateString(const QString &date, const QString &base, QString &result)
{
    const QString next = nextDay(base);
    if (result == QLatin1String("SET"))
        result = next;
    return !(date > next);
}

bool AttendanceEngine::applyNormalSwipe(
    DailyAttRecord &rec, const LoadedShift &shift, const QString &card, const QString &inOut, const QString &time)
{
    SwipeDay day { rec.TIMEIN, rec.TIMEOUT, rec.BTIMEOUT, rec.BTIMEIN };
    // A night's meal break runs over midnight: where the overnight pass
    // follows, it picks the break on the night's clock instead.
    const bool breaks = !(overNightPassRuns() && shift.OverNight);
    const SwipeChange change = ApplyNormalSwipe(m_options.source, inOut, time.left(5), shift, day, breaks);
    if (!change.times && !change.breaks)
        return false;
    const DayEvaluation eval = evaluationFor(EvalCaller::NormalPass, shift, card);
    if (change.times) {
        rec.TIMEIN = day.timeIn;
        rec.TIMEOUT = day.timeOut;
        rec.ATIMEIN = day.timeIn;
        rec.ATIMEOUT = day.timeOut;
        eval.evaluateTimes(rec, rec.TIMEIN, rec.TIMEOUT);
    }
    if (change.breaks)
        eval.evaluateMealBreak(rec, shift, day.breakOut, day.breakIn);
    if (change.times) {
        eval.addMealBreakOverTime(rec);
        DayEvaluation::sumLateness(rec);
    }
    DayEvaluation::agreeOverTimeFlag(rec);
    return true;
}

bool AttendanceEngine::writeDay(
    DbfTable &t, const QString &date, const QString &card, const std::function<void()> &write)
{
    return WriteOrLog(t, QStringLiteral("Daily attendance %1 card %2").arg(date, card), write);
}

void AttendanceEngine::resetRecord(DbfTable &t, DailyAttRecord &rec)
{
    InitDailyRecordValues(rec, false, rec.DATEIN, nullptr);
    // The reset clears the leave text; the day's leave holds all the same.
    ApplyLeave(rec);
    writeDay(t, rec.DATEIN, rec.CARDNO, [&] {
        t.edit();
        rec.writeValues(dayFields());
        t.post();
    });
}

void AttendanceEngine::ProcessOverNightRecords(const QString &fromDate, const QString &toDate)
{
    const ShiftsKept keptShifts(*this);
    const QString step = QStringLiteral("OverNight Record");
    progress(step);
    DbfTable &t = passDays("I_CARD");
    DbfTable &w = swipes();
    DbfTable &u = users();

    // The records of the range in card and date order, walked by a handle of
    // their own while t takes each one in turn by its key: the pass changes
    // no key, so the walk sees the order the pass began with, and no list of
    // the month's records is held.
    DbfTable walk;
    walk.open(m_sysDataPath, QStringLiteral("Kx7DTIME.DBF"), t.indexDefs(), DbfTable::ReadOnly);
    walk.setIndex(QStringLiteral("I_CARD"));
    const DbfField walkDate = walk.fieldByName(QStringLiteral("DATEIN"));
    const DbfField walkKey = walk.fieldByName(QStringLiteral("ICFIELD"));

    const bool inAndOut = m_options.source == TransactionSource::InAndOutReader;
    std::vector<WorkSwipe> daySwipes;
    // Resets the record and applies again, by the rules of the normal pass,
    // the swipes of its own day that leftOut does not mark.
    const auto rebuildDayWithout = [&](DailyAttRecord &rec, const std::vector<bool> &leftOut) {
        resetRecord(t, rec);
        const LoadedShift shift = LoadShiftForDay(rec.SHIFT, dateOf(rec.DATEIN));
        for (std::size_t i = 0; i < daySwipes.size(); ++i) {
            const WorkSwipe &s = daySwipes[i];
            if (leftOut[i] || s.date != rec.DATEIN || !m_options.doorCounts(s.door))
                continue;
            applyNormalSwipe(rec, shift, rec.CARDNO, s.inOut, s.time);
        }
        writeDay(t, rec.DATEIN, rec.CARDNO, [&] {
            t.edit();
            rec.writeValues(dayFields());
            t.post();
        });
    };

    // The memories carry a card user's day d over to the record of d+1.
    SwipeMemory dayShiftMemory;
    SwipeMemory overNightMemory;
    NightBreakMemory nightBreaks;
    for (walk.first(); !walk.eof() && walk.hasRecord(); walk.next()) {
        const QString date = walkDate.asString();
        if (date < fromDate || date > toDate)
            continue;
        if (!t.findKey(walkKey.asString()))
            continue;
        DailyAttRecord rec;
        rec.read(dayFields());
        // Option 2 passes over a day shift's record, but for the swipes the
        // night before took from it, which it must not count again.
        const bool onlyTheNightBefores = m_options.rebuildOption == 2 && rec.OVERNIGHT == QLatin1String("N");
        if (onlyTheNightBefores && !overNightMemory.concerns(rec) && !nightBreaks.concerns(rec))
            continue;
        if (!m_options.selects(rec.SHIFT, rec.DEPT) || !madeByCreation(rec.CARDNO))
            continue;
        progress(step, rec.DATEIN, rec.CARDNO);

        // The swipes of the day and of the next day, by card, date and time.
        const QString d1 = nextDay(rec.DATEIN);
        daySwipes.clear();
        w.setRange(rec.CARDNO + rec.DATEIN, rec.CARDNO + d1 + QStringLiteral("99:99"));
        for (w.first(); !w.eof() && w.hasRecord(); w.next())
            daySwipes.push_back({ text(w, "TDATE"), text(w, "TTIME"), text(w, "INOUT"), text(w, "DRNAME") });
        w.cancelRange();

        // The swipes the night before took count for that night only. Where
        // the normal pass counted some of them for this day, the day is
        // built again from its other swipes.
        const std::vector<bool> taken = takenByTheNightBefore(rec, daySwipes, overNightMemory, nightBreaks);
        bool rebuilt = false;
        const bool normalPassCounted = !(m_options.rebuildOption == 1 && rec.OVERNIGHT == QLatin1String("N"));
        for (std::size_t i = 0; i < daySwipes.size() && normalPassCounted && !rebuilt; ++i)
            rebuilt = taken[i] && daySwipes[i].date == rec.DATEIN;
        if (rebuilt && u.findKey(rec.CARDNO))
            rebuildDayWithout(rec, taken);
        else
            rebuilt = false;
        if (onlyTheNightBefores)
            continue;

        bool nextDayTaken = false;
        bool shiftLoaded = false;
        bool nightOfItsOwnDay = false; // the shift of the record's own day crosses midnight
        // Who the next day's in-swipes so far were for, as a night reads them:
        // one from the night's end on is an arrival for the next day, whose
        // later swipes are that day's; one before it right after an exit is
        // a return into the night; any other leaves it unclear whose the
        // exits after it are.
        bool nextDayArrived = false;
        bool nextDayUnclearIn = false;
        bool lastWasOut = false;
        LoadedShift shift;
        LoadedShift dayShift; // the record's own day, once a next-day swipe is taken
        std::vector<bool> counted(daySwipes.size(), false); // the swipes the rules below saw
        for (std::size_t i = 0; i < daySwipes.size(); ++i) {
            const WorkSwipe &s = daySwipes[i];
            const QString &tm = s.time;
            if (tm < kNoTime || tm > QLatin1String("24:00"))
                continue;
            const bool in = s.inOut == QLatin1String("I");
            const bool out = s.inOut == QLatin1String("O");
            rec.read(dayFields());

            if (dayShiftMemory.concerns(rec)) {
                if (out && !(tm > dayShiftMemory.time) && !(tm < rec.TIMEIN))
                    resetRecord(t, rec);
                else if (in && !(tm < dayShiftMemory.time))
                    dayShiftMemory.set = false;
            }
            if (nightBreaks.holds(rec, s))
                continue;
            // The night before took swipes of this day only: the next
            // morning's are this record's own.
            if (overNightMemory.concerns(rec) && s.date == overNightMemory.date) {
                if (out && !(tm > overNightMemory.time)) {
                    if (!(rebuilt && taken[i]) && !(tm < rec.TIMEIN))
                        resetRecord(t, rec);
                    continue;
                }
                if (in && !(tm < overNightMemory.time))
                    overNightMemory.set = false;
                else if (in)
                    continue; // inside the night before
            }
            if (!m_options.doorCounts(s.door))
                continue;
            if (!u.findKey(rec.CARDNO))
                break;
            const QString userShift = text(u, "T_SHIFT");
            if (!shiftLoaded) {
                // A night is judged on its own day's hours, also when its
                // first swipe is of the next morning (nobody clocked in).
                const LoadedShift own = LoadShiftForDay(userShift, dateOf(rec.DATEIN));
                nightOfItsOwnDay = own.OverNight;
                shift = nightOfItsOwnDay || s.date == rec.DATEIN ? own : LoadShiftForDay(userShift, dateOf(s.date));
                shiftLoaded = true;
            }
            counted[i] = true;
            if (nightOfItsOwnDay && in && s.date != rec.DATEIN) {
                if (!(tm < shift.End))
                    nextDayArrived = true;
                else if (!lastWasOut)
                    nextDayUnclearIn = true;
            }
            lastWasOut = out;

            bool timesChanged = false;
            bool breakChanged = false;
            bool takenNow = false;
            QString dateOut = rec.DATEOUT;
            QString timeIn = rec.TIMEIN;
            QString timeOut = rec.TIMEOUT;
            QString breakIn = rec.BTIMEIN;
            QString breakOut = rec.BTIMEOUT;

            if (!shift.OverNight) {
                const bool take = inAndOut && out && s.date > rec.DATEIN && (dateOut != s.date || timeOut == tm)
                    && !IsNoTime(timeIn) && tm < shift.Start;
                if (!take)
                    continue;
                timeOut = tm;
                dateOut = s.date;
                takenNow = true;
                dayShiftMemory = { true, dateOut, rec.CARDNO, tm };
                if (!nextDayTaken)
                    dayShift = shift;
                nextDayTaken = true;
                // The remaining swipes are judged against the next day's shift.
                shift = LoadShiftForDay(
                    u.findKey(rec.CARDNO) ? text(u, "T_SHIFT") : QStringLiteral("Default"), dateOf(dateOut));
            }

            // The shift the day is evaluated against: the record's own day
            // once a next-day swipe was taken.
            const LoadedShift &ev = nextDayTaken ? dayShift : shift;
            // A night's meal break is picked once its time in and time out
            // are known, after the walk.
            const bool mealWindows = HasMealWindows(ev) && !ev.OverNight;
            const bool onDateIn = s.date == rec.DATEIN;
            if (in) {
                if (IsNoTime(timeIn) && IsNoTime(timeOut) && onDateIn) {
                    timeIn = tm;
                    timesChanged = true;
                } else if (tm < timeIn && onDateIn) {
                    timeIn = tm;
                    timesChanged = true;
                } else if (tm > timeOut && onDateIn) {
                    timeOut = kNoTime;
                    timesChanged = true;
                }
                // The swipe that is the time in is not also the return from
                // the meal break.
                if (!IsNoTime(timeIn) && tm != timeIn && mealWindows) {
                    QString lower = ev.BreakStart;
                    QString upper = QStringLiteral("23:59");
                    OrderTimeBounds(QStringLiteral("23:59"), lower, upper);
                    if (!(tm < lower) && !(tm > upper) && PickNearestTime(true, tm, ev.BreakEnd, breakIn))
                        breakChanged = true;
                }
            } else if (out) {
                QString unused;
                const auto beforeTheNextDaysHours = [&]() {
                    const LoadedShift next = LoadShiftForDay(userShift, dateOf(s.date));
                    return !next.Found || (IsNoTime(next.Start) && IsNoTime(next.End)) || tm < next.Start;
                };
                // A night's exits of the next day are the night's up to its
                // own start while nobody has arrived for that day, also once
                // that day's own hours have begun; after an arrival they are
                // that day's. Where an in-swipe before them is nobody's for
                // sure, and at the very minute the night began a day before,
                // the next day's own hours end the night's morning.
                const auto countsAsOut = [&]() {
                    if (onDateIn)
                        return true;
                    if (nightOfItsOwnDay) {
                        if (nextDayArrived)
                            return false;
                        if ((nextDayUnclearIn || tm == ev.Start) && !beforeTheNextDaysHours())
                            return false;
                    }
                    return IsNoTime(ev.Start) || !(tm > ev.Start);
                };
                // A night nobody clocked in to still ends in the morning:
                // its time out is taken as a night with a time in takes it.
                const bool ends = !IsNoTime(timeIn) || (nightOfItsOwnDay && !onDateIn);
                // A time out of 00:00 taken from the next day reads as none:
                // the next swipe of that day goes by the rules below, which
                // remember it for that day's record.
                if (!IsNoTime(timeIn) && IsNoTime(timeOut) && s.date == dateOut && onDateIn) {
                    timeOut = tm;
                    dateOut = s.date;
                    timesChanged = true;
                } else if (ends
                    && ((!(tm < timeOut) && !(s.date < rec.DATEIN) && NextDateString(s.date, rec.DATEIN, unused))
                        || (tm < timeOut && !(s.date < dateOut)))) {
                    timeOut = tm;
                    dateOut = s.date;
                    timesChanged = countsAsOut();
                    // Only a swipe of the next day is one that day's own
                    // record must not count again.
                    if (timesChanged && shift.OverNight && !onDateIn)
                        overNightMemory = { true, s.date, rec.CARDNO, tm };
                }
                if (mealWindows) {
                    QString lower = ev.Start;
                    QString upper = ev.BreakEnd;
                    OrderTimeBounds(ev.BreakStart, lower, upper);
                    if (!(tm < lower) && !(tm > upper)) {
                        if (PickNearestTime(false, tm, ev.BreakStart, breakOut))
                            breakChanged = true;
                        if (breakOut > breakIn)
                            breakIn = kNoTime;
                    }
                }
            }
            if (!onDateIn)
                breakChanged = false;
            if (!timesChanged && !breakChanged && !takenNow)
                continue;

            DayEvaluation eval = evaluationFor(EvalCaller::OverNightPass, ev, rec.CARDNO);
            eval.nextDay = nextDayTaken;
            if (timesChanged) {
                rec.DATEOUT = dateOut;
                rec.TIMEIN = timeIn;
                rec.TIMEOUT = timeOut;
                rec.ATIMEIN = timeIn;
                rec.ATIMEOUT = timeOut;
                eval.evaluateTimes(rec, rec.TIMEIN, rec.TIMEOUT);
            }
            if (breakChanged)
                eval.evaluateMealBreak(rec, ev, breakOut, breakIn);
            if (timesChanged || takenNow)
                eval.addMealBreakOverTime(rec);
            if (timesChanged || breakChanged)
                DayEvaluation::sumLateness(rec);
            DayEvaluation::agreeOverTimeFlag(rec);
            writeDay(t, rec.DATEIN, rec.CARDNO, [&] {
                t.edit();
                rec.writeValues(dayFields());
                t.post();
            });
        }

        const LoadedShift &evaluated = nextDayTaken ? dayShift : shift;
        if (!shiftLoaded || !evaluated.OverNight || !HasMealWindows(evaluated))
            continue;
        rec.read(dayFields());
        const MealBreakSwipes picked
            = pickNightMealBreak(evaluated, m_options.source, rec, daySwipes, counted, nightBreaks);
        if (picked.out == rec.BTIMEOUT && picked.in == rec.BTIMEIN)
            continue;
        // The night had no meal break until now (neither pass picks one
        // before): its lateness and overtime are added once.
        const DayEvaluation eval = evaluationFor(EvalCaller::OverNightPass, evaluated, rec.CARDNO);
        eval.evaluateMealBreak(rec, evaluated, picked.out, picked.in);
        eval.addMealBreakOverTime(rec);
        DayEvaluation::sumLateness(rec);
        DayEvaluation::agreeOverTimeFlag(rec);
        writeDay(t, rec.DATEIN, rec.CARDNO, [&] {
            t.edit();
            rec.writeValues(dayFields());
            t.post();
        });
    }
    closeTables();
}

// ---------------------------------------------------------------- leave marking

void AttendanceEngine::ProcessLeaveRecords()
{
    const QString step = QStringLiteral("On-Leave");
    progress(step);
    DbfTable &t = passDays("I_INDEX");
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        DailyAttRecord rec;
        rec.read(dayFields());
        progress(step, rec.DATEIN, rec.CARDNO);
        if (!MarkLeaveValues(rec))
            continue;
        writeDay(t, rec.DATEIN, rec.CARDNO, [&] {
            t.edit();
            rec.writeValues(dayFields());
            t.post();
        });
    }
    closeTables();
}

// ---------------------------------------------------------------- recalculation

bool AttendanceEngine::RecalculateRecord(const QString &CardNo, const QString &DateIn, const QString &DateOut,
    const QString &TimeIn, const QString &TimeOut, const QString &Remarks, const QString &BreakOut,
    const QString &BreakIn)
{
    struct Closer
    {
        AttendanceEngine *engine;
        ~Closer() { engine->closeTables(); }
    } closer { this };

    if (!users().findKey(CardNo))
        return false;
    DbfTable &t = days();
    if (!t.findKey(DateIn + CardNo))
        return false;
    DailyAttRecord rec;
    rec.read(dayFields());

    // The card user's shift as it is now, as a rebuild of the day would take it.
    LoadedShift shift = LoadShiftForDay(text(users(), "T_SHIFT"), dateOf(rec.DATEIN));
    DayEvaluation eval = evaluationFor(EvalCaller::Recalculation, shift, CardNo);
    eval.overTime = m_settings ? OverTimeOptions::fromSettings(*m_settings) : OverTimeOptions();
    eval.overnightPath = shift.OverNight;
    if (!shift.OverNight && DateIn < DateOut) {
        eval.overnightPath = true;
        eval.overnightByDatesOnly = true;
        eval.shift.OverNight = true;
    }

    if (eval.overnightPath)
        rec.DATEIN = DateIn;
    rec.DATEOUT = DateOut;
    rec.ATIMEIN = TimeIn;
    rec.ATIMEOUT = TimeOut;
    rec.REMARKS = Remarks;
    eval.evaluateTimes(rec, TimeIn, TimeOut);
    eval.evaluateMealBreak(rec, eval.shift, BreakOut, BreakIn);
    eval.addMealBreakOverTime(rec);
    DayEvaluation::sumLateness(rec);
    DayEvaluation::agreeOverTimeFlag(rec);
    // Every other row was marked when it was last evaluated.
    MarkLeaveValues(rec);

    t.edit();
    try {
        rec.writeValues(dayFields());
        // The remark is what the operator typed: whole or not at all.
        const DbfWholeTextOnly whole(t);
        t.fieldByName(QStringLiteral("REMARKS")).setAsString(Remarks);
        t.post();
    } catch (const DbfError &) {
        t.cancel();
        throw;
    }
    return true;
}
