#pragma once
// The evaluation of one day: once a pass (or the recalculation) has decided
// the day's time in and out and its meal break swipes, the evaluation works
// out the status flags and texts, the early and late minutes, the worked
// time, the overtime and the meal break lateness of the record.
//
// Three callers run it, and they differ in a few points (which status
// builder, how the time out is measured across midnight, when the worked
// time is computed, how the meal deduction is taken, the overtime base and
// when the meal break lateness counts): the normal pass, the overnight pass
// and the single-record recalculation. A DayEvaluation value says which
// caller runs it and holds what the day is judged against; its steps work on
// a record in memory, which the caller then stores.
//
// Whoever runs it, a night (a day whose hours cross midnight) gets no figure
// longer than it can be: a time out of its own date counts against the end
// on the next day, so it is an early out, of at most the night's length, and
// never overtime (one before the time in is of the next morning, and no
// later out than the night is long); no overtime of a night exceeds the time
// it worked.
//
// The steps, in the order the callers run them:
//   evaluateTimes     the day status, early and late minutes, worked time and
//                     overtime from the time in and out (and the day's leave)
//   evaluateMealBreak the meal break status and lateness
//   addMealBreakOverTime, sumLateness
//   agreeOverTimeFlag STATUS position 8 set exactly when OTH is not "00:00"

#include "attendance/AttendanceOptions.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/LoadedShift.h"
#include "attendance/StatusBuilder.h"

#include <functional>

enum class EvalCaller { NormalPass, OverNightPass, Recalculation };

// Records an overtime of minutes: OTH, STATUS position 8 and "+OT" on
// STATSTR (in meal break mode only when STATSTR does not end in "OT" yet).
void SetOverTime(DailyAttRecord &rec, StatusMode mode, int minutes);

struct DayEvaluation
{
    EvalCaller caller = EvalCaller::NormalPass;
    // The working hours the day is judged against.
    LoadedShift shift;
    OverTimeOptions overTime;
    // The card user's T_OT is "Y": overtime from the working hours and the
    // non-working day is recorded. A missing card user has none.
    bool overTimeAllowed = false;
    // Recalculation: the record takes the overnight path (its shift crosses
    // midnight, or its dates differ), and whether only by its dates.
    bool overnightPath = false;
    bool overnightByDatesOnly = false;
    // Overnight pass: the time out was taken from the next day; shift then
    // holds the values of the record's own day.
    bool nextDay = false;
    // The leave of a card's day; none when unset.
    std::function<LeaveOfDay(const QString &cardNo, const QString &date)> leave;

    // Whether the day is judged with the overnight status builder.
    bool usesOverNightBuilder() const;

    // Stores nothing of in and out itself (the caller stores the fields it
    // names); judges them against the record's DATEIN and DATEOUT.
    void evaluateTimes(DailyAttRecord &rec, const QString &in, const QString &out) const;
    // Stores the break times and judges them against mealShift's meal break,
    // on that shift's clock (the night's, when it crosses midnight).
    void evaluateMealBreak(
        DailyAttRecord &rec, const LoadedShift &mealShift, const QString &breakOut, const QString &breakIn) const;
    void addMealBreakOverTime(DailyAttRecord &rec) const;
    static void sumLateness(DailyAttRecord &rec);
    static void agreeOverTimeFlag(DailyAttRecord &rec);

private:
    // The day's own hours cross midnight (a night, not a day shift that is
    // overnight only by its dates); and their length in minutes.
    bool nightHours() const;
    int nightLength() const;
    StatusResult buildStatus(StatusMode mode, const DailyAttRecord &rec, const LoadedShift &s, const QString &in,
        const QString &minWorkText, const QString &end, const QString &start, const QString &out) const;
    int outAdjustment(const QString &in, const QString &out, bool datesDiffer) const;
    bool workedAcrossDates() const;
    int deduct(int worked, bool overTimeConsidered) const;
    int overTimeBase(int outMinutes, bool datesDiffer) const;
    void workedAndOverTime(DailyAttRecord &rec, const QString &in, const QString &out, bool datesDiffer) const;
};
