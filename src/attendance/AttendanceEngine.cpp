#include "attendance/AttendanceEngine.h"

#include "attendance/AttendanceTime.h"
#include "attendance/NormalSwipe.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <QSet>

#include <vector>

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QString text(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

QDate dateOf(const QString &date)
{
    return QDate::fromString(date, kDateFormat);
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

CardUserFields cardUserOf(DbfTable &users)
{
    CardUserFields user;
    user.cardNo = text(users, "T_CARDNO");
    user.staffCode = text(users, "T_STAFFC");
    user.staffName = text(users, "T_STAFFN");
    user.shift = text(users, "T_SHIFT");
    user.depart = text(users, "T_DEPART");
    user.title = text(users, "T_TITLE");
    return user;
}

} // namespace

AttendanceEngine::AttendanceEngine(const QString &sysDataPath, const HolidayLists &holidays, const IniFile *settings)
    : m_sysDataPath(sysDataPath)
    , m_holidays(holidays)
    , m_settings(settings)
{ }

AttendanceEngine::AttendanceEngine(Station &station)
    : AttendanceEngine(station.portalisDB().SysDataPath(), cachedHolidays(station.portalisUtil()), &station.settings())
{ }

AttendanceEngine::~AttendanceEngine() = default;

DbfTable &AttendanceEngine::table(std::unique_ptr<DbfTable> &slot, const char *fileName, const char *index)
{
    if (!slot)
        slot = std::make_unique<DbfTable>();
    if (!slot->isOpen()) {
        const QString name = QLatin1String(fileName);
        const TableDef *def = FindTableDef(name);
        slot->open(m_sysDataPath, name, def ? def->indexes : DbfIndexDefs());
    }
    if (slot->indexName() != QLatin1String(index))
        slot->setIndex(QLatin1String(index));
    return *slot;
}

DbfTable &AttendanceEngine::days()
{
    return table(m_days, "Kx7DTIME.DBF", "I_INDEX");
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

void AttendanceEngine::closeTables()
{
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
    DbfTable &t = shifts();
    if (!t.findKey(shiftName))
        return LoadedShift();
    if (dayType.isEmpty()) {
        LoadedShift none;
        none.Found = true;
        return none;
    }
    return LoadedShift::fromRow(t, dayType);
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

// ---------------------------------------------------------------- creation

void AttendanceEngine::InitDailyRecord(bool insert, const QString &date)
{
    DbfTable &t = days();
    DailyAttRecord rec;
    if (insert) {
        const CardUserFields user = cardUserOf(users());
        InitDailyRecordValues(rec, true, date, &user);
        t.append();
        rec.writeValues(t);
        rec.writeKeys(t);
    } else {
        rec.read(t);
        InitDailyRecordValues(rec, false, date, nullptr);
        t.edit();
        rec.writeValues(t);
    }
    t.post();
}

void AttendanceEngine::CreateDailyRecords(
    const QString &fromDate, const QString &toDate, const QString &firstCard, const QString &lastCard)
{
    // The card users the creation makes records for, in table order.
    std::vector<CardUserFields> selected;
    QSet<QString> selectedCards;
    DbfTable &u = users();
    for (u.first(); !u.eof() && u.hasRecord(); u.next()) {
        const CardUserFields user = cardUserOf(u);
        if (user.cardNo < firstCard || user.cardNo > lastCard || !m_options.selects(user.shift, user.depart))
            continue;
        selected.push_back(user);
        selectedCards.insert(user.cardNo);
    }

    progress(QStringLiteral("Deleting"));
    DbfTable &t = days();
    t.first();
    while (!t.eof() && t.hasRecord()) {
        const QString date = text(t, "DATEIN");
        const QString card = text(t, "CARDNO");
        // With a shift or a department chosen, the other card users' days
        // keep what was authorised on them.
        const bool inRange = !(date < fromDate) && !(date > toDate) && !(card < firstCard) && !(card > lastCard);
        if (inRange && (!m_options.narrowed() || selectedCards.contains(card))) {
            progress(QStringLiteral("Deleting"), date, card);
            t.remove();
            continue;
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
            t.append();
            rec.writeValues(t);
            rec.writeKeys(t);
            t.post();
        }
    }
    closeTables();
}

// ---------------------------------------------------------------- normal pass

void AttendanceEngine::ProcessNormalRecords()
{
    const QString step = QStringLiteral("Non-OverNight Record");
    progress(step);
    DbfTable &w = swipes();
    DbfTable &t = days();
    for (w.first(); !w.eof() && w.hasRecord(); w.next()) {
        const QString date = text(w, "TDATE");
        const QString card = text(w, "CARDNO");
        progress(step, date, card);
        if (!m_options.doorCounts(text(w, "DRNAME")))
            continue;
        if (!t.findKey(date + card))
            continue;
        DailyAttRecord rec;
        rec.read(t);
        if (m_options.rebuildOption == 0 && rec.OVERNIGHT == QLatin1String("Y"))
            continue;
        if (m_options.rebuildOption == 1 && rec.OVERNIGHT == QLatin1String("N"))
            continue;
        if (!m_options.selects(rec.SHIFT, rec.DEPT))
            continue;
        const LoadedShift shift = LoadShiftForDay(rec.SHIFT, dateOf(date));

        SwipeDay day { rec.TIMEIN, rec.TIMEOUT, rec.BTIMEOUT, rec.BTIMEIN };
        const SwipeChange change
            = ApplyNormalSwipe(m_options.source, text(w, "INOUT"), text(w, "TTIME").left(5), shift, day);
        if (!change.times && !change.breaks)
            continue;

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
        t.edit();
        rec.writeValues(t);
        t.post();
    }
    closeTables();
}

// ---------------------------------------------------------------- leave marking

void AttendanceEngine::ProcessLeaveRecords()
{
    const QString step = QStringLiteral("On-Leave");
    progress(step);
    DbfTable &t = days();
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        DailyAttRecord rec;
        rec.read(t);
        progress(step, rec.DATEIN, rec.CARDNO);
        if (!MarkLeaveValues(rec))
            continue;
        t.edit();
        rec.writeValues(t);
        t.post();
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
    rec.read(t);

    LoadedShift shift = LoadShiftForDay(rec.SHIFT, dateOf(rec.DATEIN));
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
    rec.writeValues(t);
    t.post();
    return true;
}
