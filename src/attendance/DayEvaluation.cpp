#include "attendance/DayEvaluation.h"

#include "attendance/AttendanceTime.h"

#include <algorithm>

namespace {

const QString kNoTime = QStringLiteral("00:00");
constexpr int kDay = 1440;

} // namespace

void SetOverTime(DailyAttRecord &rec, StatusMode mode, int minutes)
{
    rec.OTH = MinutesToText(minutes);
    if (IsNoTime(rec.OTH)) {
        rec.setStatus(8, QLatin1Char('0'));
        return;
    }
    rec.setStatus(8, QLatin1Char('1'));
    const QString text = rec.STATSTR.trimmed();
    if (mode == StatusMode::Day || !(text.size() > 3 && text.endsWith(QLatin1String("OT"))))
        rec.STATSTR += QStringLiteral("+OT");
}

bool DayEvaluation::usesOverNightBuilder() const
{
    switch (caller) {
    case EvalCaller::NormalPass:
        return shift.OverNight;
    case EvalCaller::OverNightPass:
        return true;
    case EvalCaller::Recalculation:
        return overnightPath;
    }
    return false;
}

StatusResult DayEvaluation::buildStatus(StatusMode mode, const DailyAttRecord &rec, const LoadedShift &s,
    const QString &in, const QString &minWorkText, const QString &end, const QString &start, const QString &out) const
{
    if (usesOverNightBuilder())
        return BuildOverNightStatus(
            mode, s.Found, in, rec.STATUS, minWorkText, end, start, rec.DATEOUT, rec.DATEIN, out);
    return BuildStatus(mode, s.Found, in, rec.STATUS, minWorkText, end, start, out);
}

int DayEvaluation::outAdjustment(const QString &in, const QString &out, bool datesDiffer) const
{
    // A night's time out of its own date is measured against the end on the
    // next day: it comes before the night's end. Only one before the time in
    // cannot be of that evening, and reads as the next morning's.
    const int oneDate = out < in ? 0 : -kDay;
    switch (caller) {
    case EvalCaller::NormalPass:
        return shift.OverNight && !datesDiffer ? oneDate : 0;
    case EvalCaller::OverNightPass:
        if (nextDay && datesDiffer)
            return kDay;
        return datesDiffer ? 0 : oneDate;
    case EvalCaller::Recalculation:
        if (!overnightPath)
            return 0;
        if (shift.Start < shift.End && datesDiffer)
            return kDay;
        if (nightHours() && !datesDiffer)
            return oneDate;
        return 0;
    }
    return 0;
}

bool DayEvaluation::workedAcrossDates() const
{
    return caller == EvalCaller::OverNightPass || (caller == EvalCaller::Recalculation && overnightPath);
}

int DayEvaluation::deduct(int worked, bool overTimeConsidered) const
{
    const int ded = shift.DeductionMinutes;
    // A night takes it as the overnight pass does, whoever judges it, so that
    // its rebuild and its recalculation agree.
    const bool onlyWhenSmaller = !nightHours()
        && (caller == EvalCaller::NormalPass
            || (caller == EvalCaller::Recalculation && overnightPath && overTimeConsidered));
    if (onlyWhenSmaller)
        return ded > 0 && ded < worked ? worked - ded : worked;
    return std::max(0, worked - ded);
}

int DayEvaluation::overTimeBase(int outMinutes, bool datesDiffer) const
{
    const int endMinutes = TimeToMinutes(shift.End);
    switch (caller) {
    case EvalCaller::NormalPass:
        // A night judged on one date ends the next day: no time out of its
        // own date is after its end.
        return nightHours() && !datesDiffer ? 0 : outMinutes - endMinutes;
    case EvalCaller::OverNightPass:
        if (nextDay)
            return outMinutes - endMinutes + (datesDiffer ? kDay : 0);
        return datesDiffer ? outMinutes - endMinutes : 0;
    case EvalCaller::Recalculation:
        if (!overnightPath)
            return outMinutes - endMinutes;
        if (overnightByDatesOnly)
            return outMinutes - endMinutes + (datesDiffer ? kDay : 0);
        return datesDiffer ? outMinutes - endMinutes : 0;
    }
    return 0;
}

void DayEvaluation::evaluateTimes(DailyAttRecord &rec, const QString &in, const QString &out) const
{
    const StatusResult r = buildStatus(StatusMode::Day, rec, shift, in, shift.MinWorkText, shift.End, shift.Start, out);
    rec.STATUS = r.status;
    rec.STATSTR = r.text;
    for (QString *time : { &rec.WORKEDH, &rec.OTH, &rec.LIH, &rec.EARLYIN, &rec.EARLYOUT, &rec.LATEIN, &rec.LATEOUT })
        *time = kNoTime;
    if (leave)
        ApplyLeaveValues(rec, leave(rec.CARDNO, rec.DATEIN));

    const bool datesDiffer = rec.DATEOUT != rec.DATEIN;
    const int inMinutes = TimeToMinutes(in);
    const int outMinutes = TimeToMinutes(out);
    if (!rec.statusSet(7)) {
        if (!IsNoTime(in))
            StoreDifference(TimeToMinutes(shift.Start) - inMinutes, rec.EARLYIN, rec.LATEIN);
        if (!IsNoTime(out)) {
            StoreDifference(
                outMinutes - TimeToMinutes(shift.End) + outAdjustment(in, out, datesDiffer), rec.LATEOUT, rec.EARLYOUT);
            // An exit before the night began misses the whole night, no more;
            // nor is a night judged on one date later out than it is long.
            if (nightHours()) {
                if (TimeToMinutes(rec.EARLYOUT) > nightLength())
                    rec.EARLYOUT = MinutesToText(nightLength());
                if (!datesDiffer && TimeToMinutes(rec.LATEOUT) > nightLength())
                    rec.LATEOUT = MinutesToText(nightLength());
            }
        }
    } else if ((IsNoTime(in) || IsNoTime(out)) && caller != EvalCaller::OverNightPass) {
        rec.setStatus(8, QLatin1Char('0'));
    }

    bool runs = true;
    if (caller == EvalCaller::NormalPass || (caller == EvalCaller::Recalculation && !overnightPath))
        runs = outMinutes >= inMinutes;
    if (runs)
        workedAndOverTime(rec, in, out, datesDiffer);
}

void DayEvaluation::workedAndOverTime(
    DailyAttRecord &rec, const QString &in, const QString &out, bool datesDiffer) const
{
    const int inMinutes = TimeToMinutes(in);
    const int outMinutes = TimeToMinutes(out);
    const int startMinutes = TimeToMinutes(shift.Start);
    int worked = std::max(0, outMinutes - inMinutes + (workedAcrossDates() && datesDiffer ? kDay : 0));

    if (rec.statusSet(7)) {
        if (IsNoTime(in))
            worked = 0;
        rec.WORKEDH = MinutesToText(worked);
        if (overTime.OTNWD && worked > 0 && overTimeAllowed)
            SetOverTime(rec, StatusMode::Day, worked);
        if (caller == EvalCaller::OverNightPass && worked < 1)
            rec.setStatus(8, QLatin1Char('0'));
        return;
    }

    const bool considered = (overTime.OTEI || overTime.OTEO || overTime.OTLI || overTime.OTLO)
        && (rec.statusSet(1) || rec.statusSet(3)) && (rec.statusSet(2) || rec.statusSet(4));
    if (!considered) {
        const bool shiftKnown = shift.Found || (caller == EvalCaller::Recalculation && overnightPath);
        if (shiftKnown && !IsNoTime(in) && !IsNoTime(out)) {
            rec.WORKEDH = MinutesToText(deduct(worked, false));
            rec.setStatus(8, QLatin1Char('0'));
        }
        return;
    }

    worked = deduct(worked, true);
    rec.WORKEDH = MinutesToText(worked);
    const bool earlyBeforeStart = rec.statusSet(1) && in < shift.Start;
    int overtime = 0;
    if (!IsNoTime(shift.MinWorkText)) {
        if (worked < shift.MinWorkMinutes)
            return;
        if (!overTime.OTEIwMWT && earlyBeforeStart)
            worked -= startMinutes - inMinutes;
        overtime = worked - shift.MinWorkMinutes - shift.GraceMinutes;
    } else {
        overtime = std::max(0, overTimeBase(outMinutes, datesDiffer));
        if (overTime.OTEIwoMWT && earlyBeforeStart)
            overtime += startMinutes - inMinutes;
        overtime -= shift.GraceMinutes;
    }
    // An early arrival counted as overtime never makes a night's overtime
    // longer than the time it worked.
    if (nightHours())
        overtime = std::min(overtime, worked);
    if (overtime < 1)
        rec.setStatus(8, QLatin1Char('0'));
    else if (overTimeAllowed)
        SetOverTime(rec, StatusMode::Day, overtime);
}

void DayEvaluation::evaluateMealBreak(
    DailyAttRecord &rec, const LoadedShift &mealShift, const QString &breakOut, const QString &breakIn) const
{
    rec.BTIMEOUT = breakOut;
    rec.BTIMEIN = breakIn;
    rec.BLATEOUT = kNoTime;
    rec.BLATEIN = kNoTime;
    if (caller != EvalCaller::Recalculation && rec.statusSet(7)) {
        rec.BSTATSTR = DayKind::NoMealBreak;
        return;
    }
    // The break of a night, and its swipes, are judged on the night's clock,
    // on which a break across midnight ends after it starts; the stored
    // times stay as they read.
    const ShiftClock clock(mealShift);
    const StatusResult r = buildStatus(StatusMode::MealBreak, rec, mealShift, clock.text(breakIn),
        mealShift.MinWorkText, clock.text(mealShift.BreakStart), clock.text(mealShift.BreakEnd), clock.text(breakOut));
    rec.STATUS = r.status;
    rec.BSTATSTR = r.text;

    const auto counts = [&](int pos) {
        // A night's break lateness counts as the overnight pass counts it,
        // whoever judges it: a break out at the very end of its meal break
        // is late by the whole break, whatever its status says.
        if (nightHours())
            return !rec.statusSet(7);
        switch (caller) {
        case EvalCaller::NormalPass:
            return !rec.statusSet(7) && rec.status(pos) == QLatin1Char('2');
        case EvalCaller::OverNightPass:
            return !rec.statusSet(7);
        case EvalCaller::Recalculation:
            return rec.status(pos) == QLatin1Char('2');
        }
        return false;
    };
    if (counts(12) && !IsNoTime(breakOut)) {
        const int d = clock.minutes(breakOut) - clock.minutes(mealShift.BreakStart);
        if (d > 0)
            rec.BLATEOUT = MinutesToText(d);
    }
    if (counts(13) && !IsNoTime(breakIn)) {
        const int d = clock.minutes(breakIn) - clock.minutes(mealShift.BreakEnd);
        if (d > 0)
            rec.BLATEIN = MinutesToText(d);
    }
}

void DayEvaluation::addMealBreakOverTime(DailyAttRecord &rec) const
{
    if (!overTime.OTLB || !(rec.BLATEOUT > kNoTime))
        return;
    int minutes = TimeToMinutes(rec.OTH) + TimeToMinutes(rec.BLATEOUT);
    if (nightHours())
        minutes = std::min(minutes, TimeToMinutes(rec.WORKEDH));
    SetOverTime(rec, StatusMode::MealBreak, minutes);
}

bool DayEvaluation::nightHours() const
{
    return shift.Start > shift.End;
}

int DayEvaluation::nightLength() const
{
    return TimeToMinutes(shift.End) + kDay - TimeToMinutes(shift.Start);
}

void DayEvaluation::sumLateness(DailyAttRecord &rec)
{
    rec.LIH = MinutesToText(TimeToMinutes(rec.LATEIN) + TimeToMinutes(rec.BLATEIN));
}

void DayEvaluation::agreeOverTimeFlag(DailyAttRecord &rec)
{
    rec.setStatus(8, IsNoTime(rec.OTH) ? QLatin1Char('0') : QLatin1Char('1'));
}
