// The evaluation of a day: worked time, overtime, meal break lateness and
// the points where the normal pass, the overnight pass and the
// recalculation differ.

#include "attendance/DayEvaluation.h"
#include "attendance/AttendanceTime.h"

#include <gtest/gtest.h>

namespace {

// The date in of the records built here. Passing kNext as the date out turns the same pair of
// clock times into a span across midnight, which is how the cases below tell a night worked over
// two dates from one kept on a single date.
const QString kDay = QStringLiteral("2024/03/05");
const QString kNext = QStringLiteral("2024/03/06");

// Builds a shift as if it had been loaded, from clock texts and plain minutes. The meal break is
// 12:00 to 13:00 unless a test gives its own, so the night shifts below that leave it out carry a
// midday break too.
LoadedShift shiftOf(const char *start, const char *end, const char *minWork, int grace, int deduction,
    const char *breakStart = "12:00", const char *breakEnd = "13:00")
{
    LoadedShift s;
    s.Found = true;
    s.Start = QLatin1String(start);
    s.End = QLatin1String(end);
    s.MinWorkText = QLatin1String(minWork);
    // The minutes are derived from the text, so the two forms of the minimum cannot disagree:
    // "08:00" gives 480, and "00:00" gives 0, which the cases use for a shift without minimum
    // work.
    s.MinWorkMinutes = TimeToMinutes(s.MinWorkText);
    s.GraceMinutes = grace;
    s.DeductionMinutes = deduction;
    s.BreakStart = QLatin1String(breakStart);
    s.BreakEnd = QLatin1String(breakEnd);
    // Comparing the texts works because the times are zero-padded "hh:mm" of equal length. "22:00"
    // > "06:00" makes a night; equal texts, such as the "00:00" to "00:00" of a non-working day,
    // do not.
    s.OverNight = s.Start > s.End;
    return s;
}

// A record before its evaluation. The 15 characters of the status are flags counted from 1: the
// default has position 6 set, the flag of an absent day, so a test with both times also shows that
// the evaluation takes that flag away.
DailyAttRecord dayRecord(const QString &dateOut = kDay, const char *status = "000001000000000")
{
    DailyAttRecord rec;
    InitDailyRecordValues(rec, true, kDay, nullptr);
    // Set after InitDailyRecordValues so that the test's own date out, card and status are what
    // remains in the record.
    rec.DATEOUT = dateOut;
    rec.CARDNO = QStringLiteral("0000000123");
    rec.STATUS = QLatin1String(status);
    return rec;
}

// Sets up the evaluation the way the given caller would. Members not assigned here keep the
// defaults of DayEvaluation, and several tests overwrite the path members afterwards to reach a
// particular branch.
DayEvaluation evaluation(EvalCaller caller, const LoadedShift &shift, bool overTimeAllowed = true)
{
    DayEvaluation e;
    e.caller = caller;
    e.shift = shift;
    e.overTimeAllowed = overTimeAllowed;
    // For the recalculation the path follows from the shift: a night takes the overnight path
    // because of its hours, not merely because its two dates differ. A test for a day shift that
    // is overnight by its dates has to set both members itself.
    if (caller == EvalCaller::Recalculation) {
        e.overnightPath = shift.OverNight;
        e.overnightByDatesOnly = false;
    }
    return e;
}

// The day's times, then what the passes run after them.
DailyAttRecord evaluate(const DayEvaluation &e, const char *in, const char *out, DailyAttRecord rec = dayRecord())
{
    // The order matters. The times give the overtime of the working hours, the meal break's share
    // is added to that, and the flag is settled last because it has to agree with the final OTH.
    // The record is a copy, so the caller's own stays as it was unless the result is assigned
    // back.
    e.evaluateTimes(rec, QLatin1String(in), QLatin1String(out));
    e.addMealBreakOverTime(rec);
    DayEvaluation::sumLateness(rec);
    DayEvaluation::agreeOverTimeFlag(rec);
    return rec;
}

} // namespace

TEST(DayEvaluation, OverTimeWithAndWithoutMinimumWork)
{
    struct Case
    {
        const char *name;
        const char *minWork;
        bool withMinEarly; // OTEIwMWT
        bool withoutMinEarly; // OTEIwoMWT
        const char *oth;
    };
    const Case cases[] = {
        { "minimum work, early in counted", "08:00", true, false, "01:55" }, // 610 - 480 - 15 = 115
        { "minimum work, early in left out", "08:00", false, false, "01:45" }, // 600 - 480 - 15 = 105
        { "no minimum work", "00:00", true, false, "01:45" }, // 120 - 15 = 105
        { "no minimum work, early in counted", "00:00", true, true, "01:55" }, // 130 - 15 = 115
    };
    for (const Case &c : cases) {
        DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", c.minWork, 15, 60));
        // Each box acts in its own situation only: the third case has OTEIwMWT set but no minimum
        // work, and the 10 early minutes stay out of the overtime because OTEIwoMWT is off.
        e.overTime.OTEIwMWT = c.withMinEarly;
        e.overTime.OTEIwoMWT = c.withoutMinEarly;
        const DailyAttRecord rec = evaluate(e, "07:50", "19:00");
        // 07:50 to 19:00 is 670 minutes; less the deduction of 60 that leaves 610, or 10:10. The
        // boxes change the overtime but not the worked time, so this value is the same in all four
        // cases.
        EXPECT_EQ(rec.WORKEDH, QStringLiteral("10:10")) << c.name;
        EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:10")) << c.name;
        EXPECT_EQ(rec.LATEOUT, QStringLiteral("02:00")) << c.name;
        EXPECT_EQ(rec.OTH, QLatin1String(c.oth)) << c.name;
        // Position 1 stands for the early in, 4 for the late out and 8 for the overtime. Position
        // 6, set in the starting record, is gone.
        EXPECT_EQ(rec.STATUS, QStringLiteral("100100010000000")) << c.name;
        EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT")) << c.name;
    }
}

TEST(DayEvaluation, NoOverTimeConsidered)
{
    DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "08:00", 15, 60));
    // With these four boxes off, neither end of the day may bring overtime, whatever the minimum
    // work says.
    e.overTime.OTEI = e.overTime.OTEO = e.overTime.OTLI = e.overTime.OTLO = false;
    // The record starts with position 8 set, as if an earlier evaluation had found overtime, so
    // the test also proves that the flag is cleared. 08:30 to 16:00 is 450 minutes, less 60 makes
    // 390, or 06:30.
    const DailyAttRecord rec = evaluate(e, "08:30", "16:00", dayRecord(kDay, "000000010000000"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("06:30"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Late In+Early Out"));
}

TEST(DayEvaluation, GraceSwallowsASmallOverTime)
{
    const DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "00:00", 15, 60));
    // Leaving at 17:10 is 10 minutes late, less than the grace of 15, so the overtime stops at
    // zero instead of going negative. The late minutes themselves are still recorded in full.
    // Arriving exactly at 08:00 counts as early in.
    const DailyAttRecord rec = evaluate(e, "08:00", "17:10", dayRecord(kDay, "000000010000000"));
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:10"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)"));
}

TEST(DayEvaluation, NonWorkingDayOverTime)
{
    for (const bool nonWorkingBox : { true, false }) {
        // A shift from 00:00 to 00:00 without deduction, as a non-working day has it. The grace of
        // 15 is given on purpose: the expected overtime is the full 180 minutes, so grace must not
        // be taken off on such a day.
        DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("00:00", "00:00", "00:00", 15, 0));
        e.overTime.OTNWD = nonWorkingBox;
        const DailyAttRecord rec = evaluate(e, "09:00", "12:00", dayRecord(kDay, "000000100000000"));
        EXPECT_EQ(rec.WORKEDH, QStringLiteral("03:00"));
        EXPECT_EQ(rec.OTH, nonWorkingBox ? QStringLiteral("03:00") : QStringLiteral("00:00"));
        EXPECT_EQ(
            rec.STATSTR, nonWorkingBox ? QStringLiteral("Non-Working Day+OT") : QStringLiteral("Non-Working Day"));
        // The overtime flag at position 8 is added beside the non-working flag at position 7 and
        // does not replace it. With the box off the status stays as it came in.
        EXPECT_EQ(rec.STATUS, nonWorkingBox ? QStringLiteral("000000110000000") : QStringLiteral("000000100000000"));
        EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:00")) << "no early or late minutes on a non-working day";
    }
}

TEST(DayEvaluation, MealBreakOverTimeAddsOTOnce)
{
    // 08:00 to 18:15 without minimum work: 75 - 15 = 60 minutes; the break
    // out at 12:20 adds its 20 minutes.
    for (const bool overTimeAllowed : { true, false }) {
        DayEvaluation e
            = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "00:00", 15, 60), overTimeAllowed);
        // Lets the late minutes of the break out count as overtime; they come from BLATEOUT.
        e.overTime.OTLB = true;
        DailyAttRecord rec = dayRecord();
        // The steps are called one by one here because evaluateMealBreak has to run between the
        // two that evaluate() calls in a row: addMealBreakOverTime needs the BLATEOUT that it
        // fills in.
        e.evaluateTimes(rec, QStringLiteral("08:00"), QStringLiteral("18:15"));
        e.evaluateMealBreak(rec, e.shift, QStringLiteral("12:20"), QStringLiteral("13:00"));
        EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:20"));
        e.addMealBreakOverTime(rec);
        DayEvaluation::agreeOverTimeFlag(rec);
        if (overTimeAllowed) {
            EXPECT_EQ(rec.OTH, QStringLiteral("01:20"));
            // The working hours and the meal break both bring overtime, yet "+OT" may appear a
            // single time in the text.
            EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT"));
        } else {
            // T_OT "N": no overtime from the working hours, the meal break's still counts.
            EXPECT_EQ(rec.OTH, QStringLiteral("00:20"));
            EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT"));
        }
        // 08:00 to 18:15 is 615 minutes, less 60 makes 555. Neither the late break nor the card
        // user's overtime setting changes the worked time.
        EXPECT_EQ(rec.WORKEDH, QStringLiteral("09:15"));
        EXPECT_EQ(rec.status(8), QLatin1Char('1'));
    }
}

TEST(DayEvaluation, OverTimeNotAllowedForTheCardUser)
{
    // The same shift and times as in the first test, where they bring at least 01:45 of overtime.
    // The last argument alone takes it away, together with the flag and the "+OT", while worked
    // time and late out remain.
    const DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "08:00", 15, 60), false);
    const DailyAttRecord rec = evaluate(e, "07:50", "19:00");
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("10:10"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)"));
}

TEST(DayEvaluation, OverTimeFlagAgreesWithOTH)
{
    // A time out cleared after an overtime was recorded: the old flag goes.
    const DayEvaluation e = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "00:00", 15, 60));
    DailyAttRecord rec = evaluate(e, "07:00", "19:00");
    // The second half means nothing unless the first evaluation really set the flag, so the test
    // stops here if it did not.
    ASSERT_EQ(rec.status(8), QLatin1Char('1'));
    // The evaluated record goes in again, with its old overtime and flag. "00:00" as time out
    // means that there is none, so the day turns incomplete and nothing of the earlier overtime
    // may survive.
    rec = evaluate(e, "07:00", "00:00", rec);
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+I/Complete(Warning)"));

    // Worked time short of the minimum: no overtime, and no flag either.
    const DayEvaluation withMinimum = evaluation(EvalCaller::NormalPass, shiftOf("08:00", "17:00", "09:00", 15, 60));
    // 07:55 to 17:30 is 575 minutes, less 60 makes 515, short of the minimum of 540. The 30
    // minutes after the shift end exceed the grace of 15 but still bring no overtime, and the flag
    // set beforehand goes.
    rec = evaluate(withMinimum, "07:55", "17:30", dayRecord(kDay, "000000010000000"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("08:35"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
}

TEST(DayEvaluation, StatusBuilderOfEachCaller)
{
    // A time out equal to the shift end is "Late Out" for BuildStatus and
    // "Early Out" for the overnight builder.
    const struct
    {
        const char *name;
        EvalCaller caller;
        LoadedShift shift;
        bool overnightPath;
        QString dateOut;
        const char *in;
        const char *out;
        const char *text;
    } cases[] = {
        { "normal pass, day shift", EvalCaller::NormalPass, shiftOf("08:00", "17:00", "00:00", 0, 0), false, kDay,
            "07:55", "17:00", "Early In+Late Out(Good)" },
        { "normal pass, night shift", EvalCaller::NormalPass, shiftOf("22:00", "06:00", "00:00", 0, 0), false, kDay,
            "21:55", "06:00", "Early In+Early Out" },
        { "overnight pass, day shift", EvalCaller::OverNightPass, shiftOf("08:00", "17:00", "00:00", 0, 0), false, kDay,
            "07:55", "17:00", "Early In+Early Out" },
        { "recalculation, day shift", EvalCaller::Recalculation, shiftOf("08:00", "17:00", "00:00", 0, 0), false, kDay,
            "07:55", "17:00", "Early In+Late Out(Good)" },
        { "recalculation, overnight by dates", EvalCaller::Recalculation, shiftOf("08:00", "17:00", "00:00", 0, 0),
            true, kNext, "07:55", "17:00", "Early In+Early Out" },
    };
    for (const auto &c : cases) {
        DayEvaluation e = evaluation(c.caller, c.shift);
        // This assignment replaces what evaluation() set, so its rule for the recalculation is
        // repeated here; otherwise a night among the cases would lose its overnight path. The
        // builder then depends on path and shift as well as on the caller: a night's 06:00 is
        // "Early Out" in the normal pass too.
        e.overnightPath = c.overnightPath || (c.caller == EvalCaller::Recalculation && c.shift.OverNight);
        DailyAttRecord rec = dayRecord(c.dateOut);
        e.evaluateTimes(rec, QLatin1String(c.in), QLatin1String(c.out));
        EXPECT_EQ(rec.STATSTR, QLatin1String(c.text)) << c.name;
    }
}

TEST(DayEvaluation, TimeOutAcrossMidnightByCaller)
{
    // Grace and deduction are zero in these shifts, so the expected minutes are plain distances
    // between the time out and the shift end.
    const LoadedShift night = shiftOf("22:00", "06:00", "00:00", 0, 0);
    const LoadedShift day = shiftOf("08:00", "17:00", "00:00", 0, 0);
    const LoadedShift longDay = shiftOf("08:00", "18:00", "00:00", 0, 0);
    const struct
    {
        const char *name;
        EvalCaller caller;
        LoadedShift shift;
        bool overnightPath;
        bool byDates;
        bool nextDay;
        QString dateOut;
        const char *in;
        const char *out;
        const char *earlyOut;
        const char *lateOut;
        const char *statStr;
    } cases[] = {
        { "normal pass, night shift out on the day", EvalCaller::NormalPass, night, false, false, false, kDay, "21:50",
            "23:30", "06:30", "00:00", "Early In+Early Out" },
        { "overnight pass, out on the next day", EvalCaller::OverNightPass, night, false, false, false, kNext, "21:50",
            "06:05", "00:00", "00:05", "Early In+Late Out(Good)" },
        { "overnight pass, out on the day", EvalCaller::OverNightPass, night, false, false, false, kDay, "21:50",
            "23:30", "06:30", "00:00", "Early In+Early Out" },
        { "overnight pass, next-day swipe of a day shift", EvalCaller::OverNightPass, longDay, false, false, true,
            kNext, "07:30", "06:00", "00:00", "12:00", "Early In+Late Out(Good)" },
        { "recalculation, day shift out on the next day", EvalCaller::Recalculation, day, true, true, false, kNext,
            "21:00", "05:00", "00:00", "12:00", "Late In+Late Out" },
        // Across midnight on one date: a time out not before the shift start
        // counts against the end on the next day.
        { "recalculation, night shift out before midnight", EvalCaller::Recalculation, night, true, false, false, kDay,
            "21:50", "23:30", "06:30", "00:00", "Early In+Early Out" },
        { "recalculation, night shift out after the end", EvalCaller::Recalculation, night, true, false, false, kDay,
            "21:50", "06:30", "00:00", "00:30", "Early In+Late Out(Good)" },
    };
    for (const auto &c : cases) {
        // Overtime is switched off so that no "+OT" joins the texts; these cases are about which
        // day the time out and the shift end are counted on.
        DayEvaluation e = evaluation(c.caller, c.shift, false);
        e.overnightPath = c.overnightPath;
        // True for the day shift whose dates, not its hours, make it overnight. Its OverNight is
        // then set by hand, because 08:00 to 17:00 gave false in shiftOf().
        e.overnightByDatesOnly = c.byDates;
        // Marks a time out taken from a swipe of the following day. For the long day shift 06:00
        // then reads as 30:00, which is 12 hours after the end at 18:00.
        e.nextDay = c.nextDay;
        if (c.byDates)
            e.shift.OverNight = true;
        DailyAttRecord rec = dayRecord(c.dateOut);
        e.evaluateTimes(rec, QLatin1String(c.in), QLatin1String(c.out));
        // A night's end at 06:00 lies on the next day, at 30:00. Out at 23:30 on the first day is
        // therefore 06:30 early, and out at 06:05 on the next day is 5 minutes late. One of the
        // two values is zero in each case.
        EXPECT_EQ(rec.EARLYOUT, QLatin1String(c.earlyOut)) << c.name;
        EXPECT_EQ(rec.LATEOUT, QLatin1String(c.lateOut)) << c.name;
        EXPECT_EQ(rec.STATSTR, QLatin1String(c.statStr)) << c.name;
    }
}

TEST(DayEvaluation, WorkedTimeAndDeductionByCaller)
{
    // A deduction of 60 without grace: OTH can be read directly as minutes after the shift end,
    // and WORKEDH as the span less an hour.
    const LoadedShift day = shiftOf("08:00", "17:00", "00:00", 0, 60);
    const LoadedShift night = shiftOf("22:00", "06:00", "00:00", 0, 60);
    const struct
    {
        const char *name;
        EvalCaller caller;
        LoadedShift shift;
        bool overnightPath;
        QString dateOut;
        const char *in;
        const char *out;
        const char *worked;
        const char *oth;
    } cases[] = {
        // 50 minutes against a deduction of 60.
        { "normal pass keeps a deduction larger than the time", EvalCaller::NormalPass, day, false, kDay, "08:00",
            "08:50", "00:50", "00:00" },
        { "recalculation takes it down to zero", EvalCaller::Recalculation, day, false, kDay, "08:00", "08:50", "00:00",
            "00:00" },
        { "overnight pass takes it down to zero", EvalCaller::OverNightPass, night, false, kDay, "22:00", "22:50",
            "00:00", "00:00" },
        // A night's deduction is taken as the overnight pass takes it, so
        // that its recalculation stores what its rebuild stored.
        { "recalculation of a night takes it down to zero", EvalCaller::Recalculation, night, true, kDay, "21:50",
            "22:40", "00:00", "00:00" },
        // A night worked across the dates.
        { "normal pass, out before in: nothing worked", EvalCaller::NormalPass, night, false, kDay, "21:50", "06:05",
            "00:00", "00:00" },
        { "overnight pass counts the day change", EvalCaller::OverNightPass, night, false, kNext, "21:50", "06:45",
            "07:55", "00:45" },
        { "recalculation, overnight path counts it", EvalCaller::Recalculation, night, true, kNext, "21:50", "06:45",
            "07:55", "00:45" },
        // Overtime base on one date for a night shift: none.
        { "overnight pass on one date: no overtime base", EvalCaller::OverNightPass, night, false, kDay, "21:50",
            "23:50", "01:00", "00:00" },
    };
    for (const auto &c : cases) {
        DayEvaluation e = evaluation(c.caller, c.shift);
        e.overnightPath = c.overnightPath;
        DailyAttRecord rec = dayRecord(c.dateOut);
        // For the night across the dates, 21:50 to 06:45 is 535 minutes, less 60 makes 475, or
        // 07:55, and the 45 minutes after 06:00 are the overtime. For 21:50 to 23:50 on one date
        // 120 less 60 leaves 01:00, without overtime.
        e.evaluateTimes(rec, QLatin1String(c.in), QLatin1String(c.out));
        DayEvaluation::agreeOverTimeFlag(rec);
        EXPECT_EQ(rec.WORKEDH, QLatin1String(c.worked)) << c.name;
        EXPECT_EQ(rec.OTH, QLatin1String(c.oth)) << c.name;
    }
}

TEST(DayEvaluation, MealBreakLatenessByCaller)
{
    // The overnight builder calls a break out at 13:30 early (position 12
    // "1"): the overnight pass still counts its lateness; the recalculation
    // counts only a late one, but for a night, which it judges as the
    // overnight pass does (a day shift overnight by its dates keeps its rule).
    const LoadedShift night = shiftOf("22:00", "06:00", "00:00", 0, 0);
    // A day shift worked across two dates: OverNight is true although its hours do not cross
    // midnight. This is what separates the two rules of the recalculation below.
    LoadedShift dayByDates = shiftOf("08:00", "17:00", "00:00", 0, 0);
    dayByDates.OverNight = true;
    for (const bool isNight : { true, false })
        for (const EvalCaller caller : { EvalCaller::OverNightPass, EvalCaller::Recalculation }) {
            SCOPED_TRACE(isNight ? "night" : "day shift by its dates");
            const LoadedShift &shift = isNight ? night : dayByDates;
            DayEvaluation e = evaluation(caller, shift);
            e.overnightPath = true;
            e.overnightByDatesOnly = !isNight;
            // Evaluating the times is skipped; the status is given as an early in and a late out,
            // so that the break is judged on a day with both times.
            DailyAttRecord rec = dayRecord(kNext, "100100000000000");
            e.evaluateMealBreak(rec, shift, QStringLiteral("13:30"), QStringLiteral("13:40"));
            EXPECT_EQ(rec.status(12), QLatin1Char('1'));
            // 13:30 is 90 minutes after the break start at 12:00. Only the recalculation of the
            // day shift leaves them out. The text is converted so that both sides compare and
            // print as plain strings.
            EXPECT_EQ(rec.BLATEOUT.toStdString(), isNight || caller == EvalCaller::OverNightPass ? "01:30" : "00:00");
            EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:40"));
        }

    // A non-working day has no meal break.
    const LoadedShift free = shiftOf("00:00", "00:00", "00:00", 0, 0, "00:00", "00:00");
    for (const EvalCaller caller : { EvalCaller::NormalPass, EvalCaller::Recalculation }) {
        const DayEvaluation e = evaluation(caller, free);
        DailyAttRecord rec = dayRecord(kDay, "000000100000000");
        e.evaluateMealBreak(rec, free, QStringLiteral("12:20"), QStringLiteral("13:25"));
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
        EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:00"));
    }

    // Meal break 12:00 to 13:00, break 12:20 to 13:25.
    const DayEvaluation e = evaluation(EvalCaller::Recalculation, shiftOf("08:00", "17:00", "00:00", 0, 60));
    DailyAttRecord rec = dayRecord(kDay, "001100000000000");
    // Filled in by hand because evaluateTimes is not called; sumLateness needs it.
    rec.LATEIN = QStringLiteral("00:10");
    e.evaluateMealBreak(rec, e.shift, QStringLiteral("12:20"), QStringLiteral("13:25"));
    DayEvaluation::sumLateness(rec);
    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Late In"));
    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:20"));
    EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:25"));
    // 10 minutes late in the morning and 25 late back from the break make 35. The 20 minutes of
    // the late break out are not part of the sum.
    EXPECT_EQ(rec.LIH, QStringLiteral("00:35"));
}

TEST(DayEvaluation, ANightsMealBreakIsJudgedOnTheNightsClock)
{
    // On a shift that crosses midnight a time from midnight to the shift end
    // is one of the next morning, for the break's bounds and its swipes
    // alike; a time outside the shift, such as an arrival before it, reads
    // as it is.
    const struct
    {
        const char *name;
        const char *start;
        const char *end;
        const char *breakStart;
        const char *breakEnd;
        const char *out;
        const char *in;
        const char *bStatStr;
        const char *bLateOut;
        const char *bLateIn;
    } cases[] = {
        { "across midnight, back before it", "22:00", "06:00", "23:30", "00:30", "23:35", "23:55",
            "Late Out+Early In(Good)", "00:05", "00:00" },
        { "across midnight, out and back after it", "22:00", "06:00", "23:30", "00:30", "00:10", "00:50",
            "Late Out+Late In", "00:40", "00:20" },
        { "across midnight, out on time", "22:00", "06:00", "23:30", "00:30", "23:30", "00:30", "Early Out+Early In",
            "00:00", "00:00" },
        { "before midnight, back after it", "22:00", "06:00", "23:00", "23:45", "23:05", "00:10", "Late Out+Late In",
            "00:05", "00:25" },
        { "after midnight, out before it", "22:00", "06:00", "02:00", "03:00", "23:50", "02:55", "Early Out+Early In",
            "00:00", "00:00" },
        { "after midnight", "22:00", "06:00", "02:00", "03:00", "02:05", "03:10", "Late Out+Late In", "00:05",
            "00:10" },
        { "a 21:00 night, across midnight, back before the end", "21:00", "05:00", "23:00", "01:00", "23:05", "00:10",
            "Late Out+Early In(Good)", "00:05", "00:00" },
        { "a 21:00 night, out and back after midnight", "21:00", "05:00", "23:00", "01:00", "00:20", "01:15",
            "Late Out+Late In", "01:20", "00:15" },
        { "an arrival before the shift as the only break swipe", "20:00", "04:00", "21:00", "21:30", "00:00", "19:55",
            "I/Complete+Early In(Warning)", "00:00", "00:00" },
        { "out before the shift, back late", "20:00", "04:00", "21:00", "21:30", "19:50", "21:35", "Early Out+Late In",
            "00:00", "00:05" },
    };
    for (const auto &c : cases) {
        // The clock depends on the hours of the shift, so every case builds its own night with its
        // own break.
        const LoadedShift night = shiftOf(c.start, c.end, "00:00", 0, 30, c.breakStart, c.breakEnd);
        // The three callers share one expectation per case: the night's clock may not depend on
        // which pass asks.
        for (const EvalCaller caller :
            { EvalCaller::NormalPass, EvalCaller::OverNightPass, EvalCaller::Recalculation }) {
            SCOPED_TRACE(static_cast<int>(caller));
            const DayEvaluation e = evaluation(caller, night);
            DailyAttRecord rec = dayRecord(kNext, "100100000000000");
            // With a break of 23:30 to 00:30, a break out at 00:10 reads 24:10, 40 minutes after
            // the start, and a return at 00:50 reads 24:50, 20 minutes after 24:30. An arrival at
            // 19:55 before a 20:00 shift is not moved, so it stays earlier than the break end.
            e.evaluateMealBreak(rec, night, QLatin1String(c.out), QLatin1String(c.in));
            EXPECT_EQ(rec.BSTATSTR, QLatin1String(c.bStatStr)) << c.name;
            EXPECT_EQ(rec.BLATEOUT, QLatin1String(c.bLateOut)) << c.name;
            EXPECT_EQ(rec.BLATEIN, QLatin1String(c.bLateIn)) << c.name;
            EXPECT_EQ(rec.BTIMEOUT, QLatin1String(c.out)) << "the stored times stay on the day's clock";
            EXPECT_EQ(rec.BTIMEIN, QLatin1String(c.in));
        }
    }

    // A day shift whose meal break swipes lie before its start keeps the
    // day's clock.
    const LoadedShift dayShift = shiftOf("08:00", "17:00", "00:00", 0, 60);
    const DayEvaluation e = evaluation(EvalCaller::OverNightPass, dayShift);
    DailyAttRecord rec = dayRecord(kDay, "100100000000000");
    // Read as a time of the next morning, 07:00 would become 31:00 and count as very late. A shift
    // that does not cross midnight moves no time, so it is an early out, and 13:10 is 10 minutes
    // after the break end.
    e.evaluateMealBreak(rec, dayShift, QStringLiteral("07:00"), QStringLiteral("13:10"));
    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Early Out+Late In"));
    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:10"));
}

TEST(ShiftClock, ASwipeCountsByItsDayAStoredTimeByTheNightsWindow)
{
    const ShiftClock night(shiftOf("20:00", "04:00", "00:00", 0, 30));
    const ShiftClock day(shiftOf("08:00", "17:00", "00:00", 0, 60));
    EXPECT_TRUE(night.crossesMidnight());
    EXPECT_FALSE(day.crossesMidnight());

    // A swipe of the record's own day reads as it is, one of the next day
    // 24 hours later, whatever the hours of the shift.
    const struct
    {
        const char *time;
        bool nextDay;
        int minutes;
    } swipes[] = {
        { "19:55", false, 19 * 60 + 55 },
        { "03:00", false, 3 * 60 },
        { "23:59", false, 23 * 60 + 59 },
        { "03:00", true, 27 * 60 },
        { "19:55", true, 43 * 60 + 55 },
    };
    for (const auto &s : swipes) {
        // Here the caller knows the day, so nothing is inferred from the shift: 03:00 is 180
        // minutes on the own day and 1620, or 27:00, on the next. Night and day shift must agree.
        EXPECT_EQ(night.minutes(QLatin1String(s.time), s.nextDay), s.minutes) << s.time << " " << s.nextDay;
        EXPECT_EQ(day.minutes(QLatin1String(s.time), s.nextDay), s.minutes) << s.time << " " << s.nextDay;
    }

    // A time without a date: from the start to 23:59 the first day's, from
    // midnight to the end the next day's, outside the shift as it reads.
    const struct
    {
        const char *time;
        const char *onNight;
    } stored[] = {
        { "20:00", "20:00" }, { "23:59", "23:59" }, { "00:01", "24:01" }, { "04:00", "28:00" }, { "04:01", "04:01" },
        { "19:55", "19:55" }, { "00:00", "00:00" }, // no time
    };
    for (const auto &s : stored) {
        // Both ends of the window belong to the shift: 20:00 stays and 04:00 becomes 28:00, while
        // 04:01 is already outside. "00:00" is the mark for no time and must not turn into 24:00.
        // The day shift returns each text unchanged.
        EXPECT_EQ(night.text(QLatin1String(s.time)), QLatin1String(s.onNight)) << s.time;
        EXPECT_EQ(day.text(QLatin1String(s.time)), QLatin1String(s.time)) << s.time;
    }
}
