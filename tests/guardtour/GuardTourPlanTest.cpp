// The plain rules of the guard tour setup: the quick setup's windows and
// recalculation, the route's station list operations, and the download
// lines of a time set and a route for a set of controllers.

#include "ScriptedSender.h"

#include "guardtour/GuardTourPlan.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a start time, a point to point time and a station count. A window lasts the
// point to point time and the next one starts a minute after it ends, so a station uses up one
// minute more than the time given: 08:00 to 08:10 is followed by 08:11 to 08:21.
TEST(GuardTourPlanTest, QuickSetupWindows)
{
    const struct
    {
        const char *name;
        int hour, minute, pointToPoint, stations;
        // Holds as many windows as the case has stations, because the loop below expects the
        // unused ones to start right after them.
        QList<GuardTourWindow> first; // the windows expected from window 1
    } cases[] = {
        { "three stations ten minutes apart", 8, 0, 10, 3,
            { { "08:00", "08:10" }, { "08:11", "08:21" }, { "08:22", "08:32" } } },
        { "across midnight", 23, 30, 60, 2, { { "23:30", "00:30" }, { "00:31", "01:31" } } },
        { "a window ending 23:59", 23, 0, 59, 2, { { "23:00", "23:59" }, { "00:00", "00:59" } } },
        { "a minute's wrap of the start", 22, 58, 1, 2, { { "22:58", "22:59" }, { "23:00", "23:01" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<GuardTourWindow> windows = QuickSetupWindows(c.hour, c.minute, c.pointToPoint, c.stations);
        // The result has 32 windows however few stations are asked for. The check is fatal because
        // windows.at() below would run past the end of a shorter list.
        ASSERT_EQ(windows.size(), 32);
        EXPECT_EQ(windows.mid(0, c.first.size()), c.first);
        for (int i = c.stations; i < 32; ++i)
            EXPECT_EQ(windows.at(i), GuardTourWindow("00:00", "00:00")) << "window " << i + 1;
    }
    // 32 stations of 44 minutes fill the day; of 50 minutes they wrap past midnight.
    const QList<GuardTourWindow> day = QuickSetupWindows(0, 0, 44, 32);
    EXPECT_EQ(day.at(0), GuardTourWindow("00:00", "00:44"));
    // Window i starts at minute i * 45 here, 44 minutes plus the one between windows. The last
    // starts at 31 * 45 = 1395, which is 23:15, and ends at 23:59, the last minute of the day.
    EXPECT_EQ(day.at(31), GuardTourWindow("23:15", "23:59"));
    const QList<GuardTourWindow> wrapped = QuickSetupWindows(0, 0, 50, 32);
    // With 50 minutes the step is 51, so window 28 starts at 28 * 51 = 1428, which is 23:48, and
    // its end is the first to pass midnight.
    EXPECT_EQ(wrapped.at(28), GuardTourWindow("23:48", "00:38"));
    // 31 * 51 = 1581 minutes, less the 1440 of a day, leaves 141, which is 02:21.
    EXPECT_EQ(wrapped.at(31), GuardTourWindow("02:21", "03:11"));
    EXPECT_EQ(QuickSetupWindows(8, 0, 10, 40).size(), 32) << "at most 32 stations";
}

TEST(GuardTourPlanTest, QuickSetupRecalculation)
{
    // The division drops the remainder: 60 / 7 is 8.57 and gives 8. The third argument is the
    // present value, which comes back only when nothing can be worked out; 99 makes such a return
    // easy to spot.
    EXPECT_EQ(PointToPointTime(60, 7, 99), 8);
    EXPECT_EQ(PointToPointTime(1440, 1, 99), 60) << "at most 60 minutes";
    EXPECT_EQ(PointToPointTime(0, 7, 12), 12) << "unchanged without a total";
    // 1440 / 1 would be 1440 stations, so the count is cut to the 32 a route can hold.
    EXPECT_EQ(StationCount(1440, 1, 5), 32);
    EXPECT_EQ(StationCount(60, 7, 5), 8);
    // 10 / 60 is 0 in whole numbers and is raised to 1.
    EXPECT_EQ(StationCount(10, 60, 5), 1) << "at least one station";
    EXPECT_EQ(StationCount(60, 0, 5), 5) << "unchanged without a point to point time";
}

// The names count from 1 while list positions count from 0, so position 3 of the result is "D4".
QStringList names(int count, const char *prefix = "D")
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    return out;
}

TEST(GuardTourPlanTest, IncludeChecksEveryChosenEntry)
{
    const QStringList existing = names(40);
    const struct
    {
        const char *name;
        QStringList selected;
        // Positions in the existing list, not names. They are given out of order in the first
        // case: 3 and 1 must still append "D2" before "D4".
        QList<int> chosen;
        QStringList after;
        bool limit;
        bool nothing;
        // The first name passed over as a duplicate, empty if there was none. A duplicate does not
        // stop the others: positions 0 to 3 on top of "D2" and "D4" still add "D1" and "D3".
        const char *already;
    } cases[] = {
        { "two appended in list order", { "D9" }, { 3, 1 }, { "D9", "D2", "D4" }, false, false, "" },
        { "duplicates passed over, the first named", { "D2", "D4" }, { 0, 1, 2, 3 }, { "D2", "D4", "D1", "D3" }, false,
            false, "D2" },
        { "the same entry chosen twice", {}, { 1, 1 }, { "D2" }, false, false, "D2" },
        { "none chosen", { "D1" }, {}, { "D1" }, false, true, "" },
        { "already 32", names(32), { 35 }, names(32), true, false, "" },
        { "appending stops at 32", names(30), { 30, 31, 32, 33 }, names(32), true, false, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since IncludeStations changes the list it is given.
        QStringList selected = c.selected;
        const StationListOutcome out = IncludeStations(existing, c.chosen, selected);
        EXPECT_EQ(selected, c.after);
        EXPECT_EQ(out.limitReached, c.limit);
        EXPECT_EQ(out.nothingChosen, c.nothing);
        EXPECT_EQ(out.alreadyThere, QLatin1String(c.already));
    }
}

TEST(GuardTourPlanTest, IncludeAllExcludeAndExcludeAll)
{
    QStringList selected { "X" };
    IncludeAllStations(names(40), selected);
    // The old content is replaced, not added to: "X" is gone, and the 40 names are cut to the
    // first 32.
    EXPECT_EQ(selected, names(32));

    selected = QStringList { "A", "B", "C", "D" };
    // Both positions refer to the list as it was before the call, so "D" and "B" go whatever the
    // order of removal.
    EXPECT_FALSE(ExcludeStations({ 3, 1 }, selected).nothingChosen);
    EXPECT_EQ(selected, QStringList({ "A", "C" }));
    EXPECT_TRUE(ExcludeStations({}, selected).nothingChosen);
    EXPECT_EQ(selected.size(), 2);

    // Names of another controller go back to the existing list.
    QStringList existing { "A", "C" };
    selected = QStringList { "C", "OTHER-1", "A", "OTHER-2" };
    EXPECT_FALSE(ExcludeAllStations(existing, selected).noRecord);
    // "C" and "A" are already in the existing list and are not doubled; the two others are
    // appended in the order they had among the selected.
    EXPECT_EQ(existing, QStringList({ "A", "C", "OTHER-1", "OTHER-2" }));
    EXPECT_TRUE(selected.isEmpty());
    // The call before emptied the selected list, so there is nothing left to hand back.
    EXPECT_TRUE(ExcludeAllStations(existing, selected).noRecord);
}

SettingRow controller(const char *name, const char *bus, const char *unit)
{
    return SettingRow { { "T_NAME", name }, { "T_BUSNO", bus }, { "T_ADDR", unit } };
}

// The rows carry no controller type, so "FP" and "LIFT" can be told from door controllers only by
// asking the sender. The expected lines below follow this order.
const QList<SettingRow> kControllers { controller("CTRL-A", "0", "2"), controller("CTRL-B", "0", "3"),
    controller("FP", "0", "4"), controller("LIFT", "0", "5"), controller("CTRL-C", "1", "1") };

ScriptedSender fingerprintAndLift()
{
    ScriptedSender sender;
    sender.fingerprints = { { 0, 4 } };
    sender.lifts = { { 0, 5 } };
    return sender;
}

TEST(GuardTourPlanTest, TimeSetLinesGoToEveryReadyDoorController)
{
    SettingRow timeSet { { "T_NAME", "007" } };
    for (int n = 1; n <= 32; ++n) {
        // The first start has only three digits, to show that it is padded to "0800" in the line.
        timeSet.set(QString::asprintf("T_START%02d", n), n == 1 ? "800" : "0000");
        timeSet.set(QString::asprintf("T_END%02d", n), n == 32 ? "2359" : "0000");
    }
    const ScriptedSender sender = fingerprintAndLift();
    const GuardTourLines out = TimeSetLines(timeSet, false, kControllers, sender);
    // Three door controllers with two lines each.
    ASSERT_EQ(out.lines.size(), 6);
    EXPECT_TRUE(out.errors.isEmpty());
    const QString zeros(124, u'0');
    // The name is padded to 12 characters and followed by two digits each of bus and unit, 16 in
    // all. Then come the record's number, 1 or 2, the tag, and 32 times of four digits: 4 + 128 =
    // 132.
    EXPECT_EQ(out.lines.at(0), "CTRL-A      0002" + QStringLiteral("10070800") + zeros);
    EXPECT_EQ(out.lines.at(1), "CTRL-A      0002" + QStringLiteral("2007") + QString(124, u'0') + "2359");
    EXPECT_EQ(out.lines.at(5).left(20), "CTRL-C      01012007");
    for (const QString &line : out.lines)
        EXPECT_EQ(line.size(), 16 + 132);

    const GuardTourLines deleted = TimeSetLines(timeSet, true, kControllers, sender);
    // Deleting takes a single line for each controller, with the tag alone after the address.
    EXPECT_EQ(deleted.lines, QStringList({ "CTRL-A      0002007", "CTRL-B      0003007", "CTRL-C      0101007" }));

    ScriptedSender onlyOthers = fingerprintAndLift();
    // This leaves only the fingerprint controller and the lift ready, and neither may get a time
    // set.
    onlyOthers.notReady = { { 0, 2 }, { 0, 3 }, { 1, 1 } };
    EXPECT_TRUE(TimeSetLines(timeSet, false, kControllers, onlyOthers).lines.isEmpty());
}

TEST(GuardTourPlanTest, RouteLinesGoToTheRoutesOwnControllerOnly)
{
    SettingRow route { { "T_NAME", "005" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" } };
    const char *stations[][2] = { { "00", "A-0" }, { "05", "A-5" }, { "31", "A-31" } };
    for (int n = 1; n <= 32; ++n) {
        // The unused stations hold the same "00" as the real door 0 in the first station; only the
        // empty name tells them apart.
        route.set(QString::asprintf("T_DRNO%02d", n), n <= 3 ? stations[n - 1][0] : "00");
        route.set(QString::asprintf("T_DRNAME%02d", n), n <= 3 ? stations[n - 1][1] : "");
    }
    const ScriptedSender sender = fingerprintAndLift();
    const GuardTourLines out = RouteLines(route, false, kControllers, sender);
    ASSERT_EQ(out.lines.size(), 1);
    // Door numbers go out one higher, so that "00" can mean no station: 0, 5 and 31 become 01, 06
    // and 32, and the 29 empty stations give 58 zeros.
    EXPECT_EQ(out.lines.first(), "CTRL-B      0003005010632" + QString(58, u'0'));
    EXPECT_EQ(out.lines.first().size(), 16 + 67);
    EXPECT_EQ(RouteLines(route, true, kControllers, sender).lines, QStringList { "CTRL-B      0003005" });

    ScriptedSender offline = fingerprintAndLift();
    offline.notReady = { { 0, 3 } };
    EXPECT_TRUE(RouteLines(route, false, kControllers, offline).lines.isEmpty()) << "sent nowhere else";
    route.set("T_UNITNO", "4");
    EXPECT_TRUE(RouteLines(route, false, kControllers, sender).lines.isEmpty()) << "a fingerprint controller";
    const SettingRow fixed { { "T_NAME", "000" }, { "T_BUSNO", "" }, { "T_UNITNO", "" } };
    EXPECT_TRUE(RouteLines(fixed, false, kControllers, sender).lines.isEmpty()) << "the fixed route";
}

TEST(GuardTourPlanTest, ShiftAndScheduleRecords)
{
    const struct
    {
        // The record is the tag, one digit of mode, the time set and the route: "007", "0", "003"
        // and "012" make "0070003012".
        const char *name, *timeSet, *route, *mode, *record;
    } shifts[] = {
        { "007", "003", "012", "0", "0070003012" }, { "001", "000", "000", "0", "0010000000" }, // saved without picks
        { "009", "004", "002", "1", "0091004002" }, // Random
        { "010", "004", "002", "5", "0100004002" }, // a stray mode goes as Sequential
    };
    const ScriptedSender sender = fingerprintAndLift();
    for (const auto &c : shifts) {
        SCOPED_TRACE(c.name);
        const SettingRow shift { { "T_NAME", c.name }, { "T_TSNO", c.timeSet }, { "T_RTNO", c.route },
            { "T_MODE", c.mode } };
        const GuardTourLines out = ShiftLines(shift, false, kControllers, sender);
        EXPECT_EQ(out.lines,
            QStringList({ "CTRL-A      0002" + QLatin1String(c.record), "CTRL-B      0003" + QLatin1String(c.record),
                "CTRL-C      0101" + QLatin1String(c.record) }));
        EXPECT_EQ(
            ShiftLines(shift, true, kControllers, sender).lines.first(), "CTRL-A      0002" + QLatin1String(c.name));
    }

    const struct
    {
        const char *stored;
        int entry;
        // An unknown mode is treated differently here: the form falls back on entry 0, but the
        // listing prints "N/A" and not "Sequential".
        const char *printed;
    } modes[] = { { "0", 0, "Sequential" }, { "1", 1, "Random" }, { "5", 0, "N/A" }, { "", 0, "N/A" } };
    for (const auto &m : modes) {
        EXPECT_EQ(ShiftModeEntry(QLatin1String(m.stored)), m.entry) << m.stored;
        EXPECT_EQ(ShiftModeText(QLatin1String(m.stored)), QLatin1String(m.printed)) << m.stored;
    }

    const ScheduleShifts monday = ScheduleShiftSlots({ "002", "010" });
    EXPECT_EQ(monday.count, 2);
    // Free slots are filled with "000" up to 50, so count is what tells how many shifts were
    // really picked.
    EXPECT_EQ(monday.tags.mid(0, 3), QStringList({ "002", "010", "000" }));
    EXPECT_EQ(monday.tags.size(), 50);
    SettingRow schedule { { "T_NAME", "2" }, { "T_COUNT", "2" } };
    for (int n = 1; n <= 50; ++n)
        schedule.set(QString::asprintf("T_SHIFT%02d", n), monday.tags.at(n - 1));
    const GuardTourLines out = ScheduleLines(schedule, kControllers, sender);
    ASSERT_EQ(out.lines.size(), 3);
    // One digit of schedule, two of count and 50 tags of three digits: 1 + 2 + 150 = 153
    // characters, whatever the number of shifts.
    EXPECT_EQ(out.lines.first(), "CTRL-A      0002" + QStringLiteral("202002010") + QString(48 * 3, u'0'));
    EXPECT_EQ(out.lines.first().size(), 16 + 153);

    ScriptedSender others = fingerprintAndLift();
    others.notReady = { { 0, 2 }, { 0, 3 }, { 1, 1 } };
    EXPECT_TRUE(ScheduleLines(schedule, kControllers, others).lines.isEmpty());

    // The schedule lists stop at 50.
    QStringList sixty;
    for (int i = 1; i <= 60; ++i)
        sixty << QString::asprintf("%03d", i);
    QStringList selected;
    IncludeAllStations(sixty, selected, kMaxScheduleShifts);
    EXPECT_EQ(selected.size(), 50);
    // Position 55 is "056", which is not among the first 50, so the refusal comes from the limit
    // and not from a duplicate.
    EXPECT_TRUE(IncludeStations(sixty, { 55 }, selected, kMaxScheduleShifts).limitReached);
    EXPECT_EQ(selected.size(), 50);
}

} // namespace
