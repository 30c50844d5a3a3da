// The "HH:MM" conventions of the daily record, its keys, the meal break
// swipe picking and the leave texts.

#include "attendance/AttendanceTime.h"
#include "attendance/AttendanceOptions.h"
#include "attendance/DailyAttRecord.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

// An hour counts 60, so "08:15" is 8 * 60 + 15 = 495. "24:00" is taken as 1440, one minute past
// the last time of the day, and is not wrapped to 0. An empty text and one without digits both
// give 0, so a caller cannot tell them from midnight by the result.
TEST(AttendanceTime, TextsToMinutesAndBack)
{
    const struct
    {
        const char *text;
        int minutes;
    } cases[] = {
        { "00:00", 0 },
        { "00:05", 5 },
        { "08:15", 495 },
        { "23:59", 1439 },
        { "24:00", 1440 },
        { "", 0 },
        { "ab:cd", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeToMinutes(QLatin1String(c.text)), c.minutes) << c.text;

    EXPECT_EQ(MinutesToText(0), QStringLiteral("00:00"));
    EXPECT_EQ(MinutesToText(5), QStringLiteral("00:05"));
    EXPECT_EQ(MinutesToText(495), QStringLiteral("08:15"));
    EXPECT_EQ(MinutesToText(610), QStringLiteral("10:10"));
    // A negative count is cut off at 00:00 and its size is lost. A signed difference that must
    // keep its size goes through StoreDifference instead.
    EXPECT_EQ(MinutesToText(-30), QStringLiteral("00:00")) << "a duration is never negative";
}

// The sign of the difference picks the field and its size becomes the text: -270 minutes is 4 * 60
// + 30, so the second field reads "04:30" while the first stays at "00:00". A difference of 0
// leaves both at "00:00".
TEST(AttendanceTime, NegativeDifferenceGoesToTheOppositeField)
{
    const struct
    {
        int diff;
        const char *positive;
        const char *negative;
    } cases[] = {
        { 5, "00:05", "00:00" },
        { 0, "00:00", "00:00" },
        { -270, "00:00", "04:30" },
    };
    for (const auto &c : cases) {
        QString early = QStringLiteral("00:00");
        QString late = QStringLiteral("00:00");
        StoreDifference(c.diff, early, late);
        EXPECT_EQ(early, QLatin1String(c.positive)) << c.diff;
        EXPECT_EQ(late, QLatin1String(c.negative)) << c.diff;
    }
}

// Each key is two fields joined with nothing between them. Date and card number have a fixed width
// of ten characters here, so "2024/03/05" + "0000000123" can still be split by position. IAFIELD
// takes just the first seven characters of the date, which groups the days of one month under one
// card.
TEST(AttendanceTime, KeysHoldNoSeparators)
{
    DailyAttRecord rec;
    rec.DATEIN = QStringLiteral("2024/03/05");
    rec.CARDNO = QStringLiteral("0000000123");
    rec.NAME = QStringLiteral("Ann Lee");
    rec.STAFFNO = QStringLiteral("S01");
    // The keys are stored copies, not computed on reading, so the fields they are made of have to
    // be filled before this call.
    rec.makeKeys();
    EXPECT_EQ(rec.IFIELD, QStringLiteral("2024/03/050000000123"));
    EXPECT_EQ(rec.IDFIELD, QStringLiteral("2024/03/050000000123"));
    EXPECT_EQ(rec.ICFIELD, QStringLiteral("00000001232024/03/05"));
    EXPECT_EQ(rec.IAFIELD, QStringLiteral("2024/030000000123"));
    EXPECT_EQ(rec.INFIELD, QStringLiteral("Ann Lee2024/03/05"));
    EXPECT_EQ(rec.ISFIELD, QStringLiteral("S012024/03/05"));
}

// The swipe replaces the best time when it lies nearer to the reference: 12:05 is 5 minutes from
// 12:00 and beats 11:50, which is 10 away. On equal distance the direction decides, so that the
// break comes out as long as possible: 12:10 loses to 11:50 for a break out, while 13:10 wins over
// 12:50 for a break in.
TEST(AttendanceTime, PickNearestTime)
{
    const struct
    {
        bool breakIn;
        const char *swipe;
        const char *reference;
        const char *best;
        bool replaced;
        const char *result;
    } cases[] = {
        { false, "12:10", "12:00", "11:50", false, "11:50" }, // tie: the earlier stays the break out
        { true, "13:10", "13:00", "12:50", true, "13:10" }, // tie: the later becomes the break in
        { false, "12:05", "12:00", "11:50", true, "12:05" }, { false, "11:55", "12:00", "11:50", true, "11:55" },
        { false, "11:45", "12:00", "11:50", false, "11:50" }, { false, "11:50", "12:00", "11:50", false, "11:50" },
        { true, "13:01", "13:00", "13:05", true, "13:01" }, { true, "13:06", "13:00", "13:05", false, "13:05" },
        { true, "12:55", "13:00", "13:02", false, "13:02" }, // best later, swipe earlier: stays
        { false, "12:01", "12:00", "12:00", false, "12:00" }, // best at the reference stays
        { false, "12:00", "12:00", "11:59", true, "12:00" }, // a swipe at the reference wins
        { true, "09:00", "13:00", "00:00", true, "09:00" }, // no best yet
    };
    for (const auto &c : cases) {
        // PickNearestTime writes the winner into this string, so each case needs its own copy. The
        // return value tells whether it was replaced, and the second check covers the text itself.
        QString best = QLatin1String(c.best);
        EXPECT_EQ(PickNearestTime(c.breakIn, QLatin1String(c.swipe), QLatin1String(c.reference), best), c.replaced)
            << c.swipe << " against " << c.best;
        EXPECT_EQ(best, QLatin1String(c.result)) << c.swipe << " against " << c.best;
    }
}

TEST(AttendanceTime, TimeBoundsAndValidity)
{
    // The upper bound 00:00 lies before the lower bound 12:00. It is moved to 23:59, the last
    // minute of the day, rather than exchanged with the lower one.
    QString lower = QStringLiteral("12:00");
    QString upper = QStringLiteral("00:00");
    OrderTimeBounds(QStringLiteral("23:59"), lower, upper);
    EXPECT_EQ(upper, QStringLiteral("23:59"));

    // A night shift 22:00 to 06:00 with its meal break 02:00 to 03:00: the
    // break-out window runs from 03:00 to 22:00.
    lower = QStringLiteral("22:00");
    // Here the upper bound is again earlier than the lower, but it is a real time, 03:00, and the
    // two bounds change places. Both strings are changed in place, so they are set anew before the
    // call.
    upper = QStringLiteral("03:00");
    OrderTimeBounds(QStringLiteral("02:00"), lower, upper);
    EXPECT_EQ(lower, QStringLiteral("03:00"));
    EXPECT_EQ(upper, QStringLiteral("22:00"));

    EXPECT_TRUE(TimesValid(QStringLiteral("08:00"), QStringLiteral("17:00")));
    // 00:00 is what a record holds when there is no time, so it does not pass as a start even
    // though it is a readable clock time. 25:00 fails for lying outside the day.
    EXPECT_FALSE(TimesValid(QStringLiteral("00:00"), QStringLiteral("17:00")));
    EXPECT_FALSE(TimesValid(QStringLiteral("08:00"), QStringLiteral("25:00")));
}

// STATUS is read by position counted from 1, so positions 9 to 11 are mid(8, 3). Position 9 is 1
// for a leave, position 10 is 1 for a full day and 2 for a half day, position 11 is 1 for paid and
// 2 for unpaid. A paid half day thus gives "121".
TEST(AttendanceTime, LeaveTextsAndMarking)
{
    const struct
    {
        const char *type;
        bool full;
        bool paid;
        const char *leaveStr;
        const char *positions; // 9 to 11
    } cases[] = {
        { "AL", true, true, "(AL)+F/Day+Pd", "111" }, { "AL", false, true, "(AL)+H/Day+Pd", "121" },
        { "SL", true, false, "(SL)+F/Day+U/Pd", "112" },
        { "", true, true, "", "000" }, // a row of an empty type is no leave
    };
    for (const auto &c : cases) {
        DailyAttRecord rec;
        rec.STATUS = QStringLiteral("000001000000000");
        // The first value says that a leave exists, and it is true in every case. The row with the
        // empty type therefore shows that the type text has to be filled as well.
        ApplyLeaveValues(rec, { true, QLatin1String(c.type), c.full, c.paid });
        EXPECT_EQ(rec.LEAVESTR, QLatin1String(c.leaveStr)) << c.type;
        EXPECT_EQ(rec.STATUS.mid(8, 3), QLatin1String(c.positions)) << c.type;
    }

    DailyAttRecord rec;
    InitDailyRecordValues(rec, true, QStringLiteral("2024/03/05"), nullptr);
    // Positions 1, 4, 5, 8, 12 and 13 are set here as marks of a worked day, so that the check
    // after marking can show them cleared.
    rec.STATUS = QStringLiteral("100110010002100");
    rec.TIMEIN = QStringLiteral("07:55");
    rec.OTH = QStringLiteral("01:00");
    rec.BLATEOUT = QStringLiteral("00:02");
    ApplyLeaveValues(rec, { true, QStringLiteral("AL"), false, true });
    // MarkLeaveValues relies on what ApplyLeaveValues has put into the record, so the order of the
    // two calls matters. It keeps positions 9 to 11, here "121", sets the other twelve to 0 and
    // puts the times back to 00:00. A day on leave so shows no attendance beside it.
    ASSERT_TRUE(MarkLeaveValues(rec));
    EXPECT_EQ(rec.STATUS, QStringLiteral("000000001210000"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("On-Leave"));
    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:00"));

    // A default LeaveOfDay means no leave: it empties LEAVESTR, and the marking then reports
    // false.
    ApplyLeaveValues(rec, LeaveOfDay());
    EXPECT_TRUE(rec.LEAVESTR.isEmpty());
    EXPECT_FALSE(MarkLeaveValues(rec));
}

// A reset drops swipes, leave and overtime but must not turn a non-working day into an absence.
// Position 7 therefore survives while the overtime mark in position 8 goes: "000000110000000"
// becomes "000000100000000". The other days fall back to position 6, "Absent".
TEST(AttendanceTime, ResetKeepsTheKindOfADayWithoutHours)
{
    const struct
    {
        const char *status;
        const char *statStr;
        const char *resetStatus;
        const char *resetStatStr;
    } cases[] = {
        { "100100010002100", "Early In+Late Out(Good)+OT", "000001000000000", "Absent" },
        { "000000110000000", "Non-Working Day+OT", "000000100000000", "Non-Working Day" },
        { "000001000000000", "Absent", "000001000000000", "Absent" },
    };
    for (const auto &c : cases) {
        DailyAttRecord rec;
        rec.STATUS = QLatin1String(c.status);
        rec.STATSTR = QLatin1String(c.statStr);
        rec.TIMEIN = QStringLiteral("09:00");
        rec.LEAVESTR = QStringLiteral("(AL)+F/Day+Pd");
        // The call passes an empty date and a null pointer, so the kind of day can come only from
        // the old STATUS and STATSTR. They have to be looked at before they are overwritten.
        InitDailyRecordValues(rec, false, QString(), nullptr);
        EXPECT_EQ(rec.STATUS, QLatin1String(c.resetStatus)) << c.status;
        EXPECT_EQ(rec.STATSTR, QLatin1String(c.resetStatStr)) << c.status;
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
        EXPECT_TRUE(rec.LEAVESTR.isEmpty());
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
    }
}

TEST(AttendanceTime, OverTimeKeysOfTheSettings)
{
    // An IniFile without text has none of the keys, so the first block of checks pins the
    // defaults: OTEI, OTLO and OTEIwMWT are on, the others off.
    IniFile ini;
    OverTimeOptions o = OverTimeOptions::fromSettings(ini);
    EXPECT_TRUE(o.OTEI);
    EXPECT_FALSE(o.OTEO);
    EXPECT_FALSE(o.OTLI);
    EXPECT_TRUE(o.OTLO);
    EXPECT_FALSE(o.OTLB);
    EXPECT_FALSE(o.OTNWD);
    EXPECT_TRUE(o.OTEIwMWT);
    EXPECT_FALSE(o.OTEIwoMWT);

    // A box is ticked exactly when its key is 1.
    ini.setText(QStringLiteral("[attendance]\notei=0\nOTEO=1\nOTLB=2\nOTNWD=1\nOTEIwMWT=x\nOTEIwoMWT=1\n"));
    // The options are a snapshot, so they are read again after the text has changed. "otei=0"
    // switches off OTEI, which shows that the key is found whatever its case. OTLB=2 is a number
    // other than 1 and gives off, while "x" is no number and leaves OTEIwMWT at its default of on.
    o = OverTimeOptions::fromSettings(ini);
    EXPECT_FALSE(o.OTEI);
    EXPECT_TRUE(o.OTEO);
    EXPECT_FALSE(o.OTLB);
    EXPECT_TRUE(o.OTNWD);
    EXPECT_TRUE(o.OTEIwMWT) << "a value that is no number gives the default";
    EXPECT_TRUE(o.OTEIwoMWT);
}

// An empty filter lets every name pass, and two filled filters must both match. With shift DAY and
// department ADM set, DAY in OPS is refused for its department alone.
TEST(AttendanceTime, SelectionRule)
{
    AttendanceRunOptions o;
    EXPECT_TRUE(o.selects(QStringLiteral("DAY"), QStringLiteral("OPS")));
    o.shiftName = QStringLiteral("DAY");
    EXPECT_TRUE(o.selects(QStringLiteral("DAY"), QStringLiteral("OPS")));
    EXPECT_FALSE(o.selects(QStringLiteral("NIGHT"), QStringLiteral("OPS")));
    o.deptName = QStringLiteral("ADM");
    EXPECT_FALSE(o.selects(QStringLiteral("DAY"), QStringLiteral("OPS")));
    EXPECT_TRUE(o.selects(QStringLiteral("DAY"), QStringLiteral("ADM")));
    // Clearing the shift widens the choice again, and the department goes on filtering by itself.
    o.shiftName.clear();
    EXPECT_TRUE(o.selects(QStringLiteral("NIGHT"), QStringLiteral("ADM")));
}
