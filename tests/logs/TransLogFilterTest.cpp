// The selection of the transaction log report: the time window, the type
// list, the name lists and the card and name ranges, as tables of cases.

#include "logs/TransLogFilter.h"
#include "logs/TransLogRecord.h"

#include <gtest/gtest.h>

namespace {

// Builds one fixed record and asks a filter whether it keeps it, changing only the part under
// test: time, code, department, or card and name. Window, type and list tests go through passes(),
// the range test through passesRanges() and condition(). Every test starts from a fresh filter,
// and those that set no window rely on it letting 08:00:00 through. Most cases stand in tables,
// whose loops report the failing row by its values or its label.
TransLogRecord record(const char *time, const char *code = "Ca", const char *dept = "IT")
{
    TransLogRecord r;
    r.DATE = QStringLiteral("2005/09/15");
    r.TIME = QLatin1String(time);
    r.TRANS_CODE = QLatin1String(code);
    r.DEPT = QLatin1String(dept);
    r.JOB = QStringLiteral("ENG");
    r.CONTNAME = QStringLiteral("CTRL1");
    r.DRNAME = QStringLiteral("DOOR-A");
    r.CARDNO = QStringLiteral("0000000123");
    r.NAME = QStringLiteral("ALI");
    return r;
}

struct WindowCase
{
    // From hour and minute, then to hour and minute. The window has no seconds, while the record's
    // time does.
    int fh, fm, th, tm;
    const char *time;
    bool kept;
};

TEST(TransLogFilter, TimeWindowEdges)
{
    // Both ends belong to the window, and the end minute counts in full. A window of 8:00 to 8:00
    // therefore keeps 08:00:00 up to 08:00:59 and drops 08:01:00.
    const WindowCase cases[] = {
        { 0, 0, 23, 59, "00:00:00", true },
        { 0, 0, 23, 59, "23:59:59", true },
        { 8, 0, 8, 0, "07:59:59", false },
        { 8, 0, 8, 0, "08:00:00", true },
        { 8, 0, 8, 0, "08:00:59", true },
        { 8, 0, 8, 0, "08:01:00", false },
        { 8, 30, 17, 0, "17:00:59", true },
        { 8, 30, 17, 0, "08:29:59", false },
    };
    for (const WindowCase &c : cases) {
        TransLogFilter f;
        f.setWindow(c.fh, c.fm, c.th, c.tm);
        EXPECT_EQ(f.passes(record(c.time)), c.kept)
            << c.fh << ":" << c.fm << "-" << c.th << ":" << c.tm << " " << c.time;
    }
}

TEST(TransLogFilter, ToBeforeFromNamesTheEditThatTakesTheFocus)
{
    using F = TransLogFilter::WindowFault;
    // The hour is at fault when it alone is already too late, 8 against 7. With equal hours the
    // minute is named, 30 against 29. Equal times are a valid window.
    EXPECT_EQ(TransLogFilter::checkWindow(8, 0, 7, 59), F::FromHour);
    EXPECT_EQ(TransLogFilter::checkWindow(8, 30, 8, 29), F::FromMinute);
    EXPECT_EQ(TransLogFilter::checkWindow(8, 30, 8, 30), F::None);
    EXPECT_EQ(TransLogFilter::checkWindow(0, 0, 23, 59), F::None);
}

TEST(TransLogFilter, TypeListDropsReaderCardCodesAndUntickedTypes)
{
    TransLogFilter f;
    // A new filter already carries its full type list, so the test only sets ticks and adds no
    // entries.
    ASSERT_EQ(f.types.size(), TransLogFilter::TypeCount);
    for (auto &e : f.types)
        e.ticked = true;
    f.typeFilterOn = true;
    // These codes are dropped even with every entry ticked, as long as the type filter is on.
    for (const char *code : { "Ra", "Rb", "Rc", "Rd", "Re", "Rf" })
        EXPECT_FALSE(f.passes(record("08:00:00", code))) << code;
    EXPECT_TRUE(f.passes(record("08:00:00", "Ca")));
    EXPECT_TRUE(f.passes(record("08:00:00", "Sa")));
    // Leaves Cb as the only ticked type, so Ca, kept a moment ago, must now go.
    for (auto &e : f.types)
        e.ticked = e.name == QLatin1String("Cb");
    EXPECT_FALSE(f.passes(record("08:00:00", "Ca")));
    EXPECT_TRUE(f.passes(record("08:00:00", "Cb")));
    // With the type filter off the ticks no longer count, and even a reader card code passes.
    f.typeFilterOn = false;
    EXPECT_TRUE(f.passes(record("08:00:00", "Ra")));
}

struct NameCase
{
    const char *what;
    QList<TransLogFilter::Entry> entries;
    const char *dept;
    bool kept;
};

TEST(TransLogFilter, DepartmentList)
{
    using E = TransLogFilter::Entry;
    // A record is kept when a ticked entry has its department's exact name. Blanks after the
    // record's value are ignored, so "IT  " matches "IT", but case is not. A blank name closes the
    // list: in HR, blank, IT the ticked IT is never reached.
    const NameCase cases[] = {
        { "none ticked drops all", { E { "IT", false }, E { "HR", false } }, "IT", false },
        { "ticked keeps", { E { "IT", true }, E { "HR", false } }, "IT", true },
        { "exact case", { E { "it", true } }, "IT", false },
        { "not listed", { E { "HR", true } }, "IT", false },
        { "list ends at a blank name", { E { "HR", true }, E { "", true }, E { "IT", true } }, "IT", false },
        { "blank padded value", { E { "IT", true } }, "IT  ", true },
    };
    for (const NameCase &c : cases) {
        TransLogFilter f;
        f.departments.on = true;
        f.departments.entries = c.entries;
        EXPECT_EQ(f.passes(record("08:00:00", "Ca", c.dept)), c.kept) << c.what;
    }
    // The list is left switched off here, so its unticked HR entry has no effect on an IT record.
    TransLogFilter off;
    off.departments.entries = { E { "HR", false } };
    EXPECT_TRUE(off.passes(record("08:00:00"))) << "Don't Care keeps every department";
}

TEST(TransLogFilter, JobControllerAndDoorListsFollowTheSameRule)
{
    using E = TransLogFilter::Entry;
    TransLogFilter f;
    // Each list is given as its switch followed by its entries.
    f.jobs = { true, { E { "ENG", true } } };
    f.controllers = { true, { E { "CTRL1", true } } };
    f.doors = { true, { E { "DOOR-A", true } } };
    EXPECT_TRUE(f.passes(record("08:00:00")));
    // Job and controller still match, yet the unticked door alone drops the record: all the lists
    // must agree.
    f.doors.entries[0].ticked = false;
    EXPECT_FALSE(f.passes(record("08:00:00")));
}

struct RangeCase
{
    const char *what;
    bool cardOn;
    const char *cardFrom, *cardTo;
    bool nameOn;
    const char *nameFrom, *nameTo;
    const char *card, *name;
    bool kept;
};

TEST(TransLogFilter, CardAndNameRanges)
{
    // Bounds are inclusive and compared as text: ALI lies between A and B but not between B and C.
    // A range that is switched off is ignored, whatever its bounds. With both on, each must hold,
    // so the last case fails on the name although the card fits. The apostrophe in O'NEIL must
    // count as part of the name.
    const RangeCase cases[] = {
        { "card inside", true, "0000000100", "0000000200", false, "", "", "0000000123", "ALI", true },
        { "card at bound", true, "0000000123", "0000000123", false, "", "", "0000000123", "ALI", true },
        { "card outside", true, "0000000124", "0000000200", false, "", "", "0000000123", "ALI", false },
        { "name inside", false, "", "", true, "A", "B", "0000000123", "ALI", true },
        { "name outside", false, "", "", true, "B", "C", "0000000123", "ALI", false },
        { "name with a quote", false, "", "", true, "O'NEIL", "O'NEIL", "1", "O'NEIL", true },
        { "both", true, "0000000100", "0000000200", true, "B", "C", "0000000123", "ALI", false },
    };
    for (const RangeCase &c : cases) {
        TransLogFilter f;
        f.cardRangeOn = c.cardOn;
        f.cardFrom = QLatin1String(c.cardFrom);
        f.cardTo = QLatin1String(c.cardTo);
        f.nameRangeOn = c.nameOn;
        f.nameFrom = QLatin1String(c.nameFrom);
        f.nameTo = QLatin1String(c.nameTo);
        TransLogRecord r = record("08:00:00");
        r.CARDNO = QLatin1String(c.card);
        r.NAME = QLatin1String(c.name);
        EXPECT_EQ(f.passesRanges(r), c.kept) << c.what;
        // As soon as one range is on, the condition may no longer stand for every record.
        EXPECT_EQ(f.condition().isEvery(), !c.cardOn && !c.nameOn) << c.what;
    }
}

} // namespace
