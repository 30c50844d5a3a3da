// The day and meal break status builders, with their renames and the
// overnight rule for the time out.

#include "attendance/StatusBuilder.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments for one call of a builder and the status and text it must
// give back. The string fields from in to out stand in the order the builders take them, so end
// comes before start. They share one type, so two swapped values still compile and only show as a
// wrong result.
struct StatusCase
{
    const char *name;
    // Day rows expect changes in positions 1 to 7 of the status, meal break rows in positions 12
    // and 13, where the first digit is the out and the second the in: 1 is early and 2 is late.
    StatusMode mode;
    bool overnight;
    // When false the text is "Unknown Shift" whatever the times say. In day mode the old position
    // 7 is cleared too.
    bool found;
    // "00:00" stands for no swipe, here and in out. One missing swipe gives an I/Complete text; in
    // day mode both missing give "Absent".
    const char *in;
    // Whatever the mode does not own must survive. In day mode "111111111211000" becomes
    // "100100011211000": the first seven positions are worked out again and the last eight stay.
    const char *oldStatus;
    // From 07:55 to 17:05 is 9:10 of work. A minimum of 09:00 is met and the day is good; with
    // 09:30 it is short, so the early out digit is set beside the late out digit and the text says
    // Early Out.
    const char *minWork;
    // With end and start both "00:00" there is nothing to compare with: day mode gives
    // "Non-Working Day" even with swipes at 09:00 and 12:00, and meal mode gives "No Meal Break".
    const char *end;
    const char *start;
    // Only the overnight builder receives this, so its value has no effect in the other rows.
    const char *dateOut;
    const char *out;
    const char *status;
    const char *text;
};

// Also the date of the time in for every overnight row, so a dateOut of kDay means in and out on
// one date.
const char *const kDay = "2024/03/05";
const char *const kNext = "2024/03/06";
const char *const kClear = "000000000000000";
constexpr StatusMode D = StatusMode::Day;
constexpr StatusMode M = StatusMode::MealBreak;

// The bounds differ between the builders. BuildStatus takes an out at 17:00 on a 17:00 end as
// late, while the overnight builder takes an out at 06:00 on a 06:00 end as early and 06:05 as
// late. Work is counted across the dates: 07:00 to 07:30 on the next day is 24:30, well over the
// minimum of 09:00.
const StatusCase kCases[] = {
    // Day mode, shift 08:00 to 17:00.
    { "good day", D, false, true, "07:55", kClear, "00:00", "17:00", "08:00", kDay, "17:10", "100100000000000",
        "Early In+Late Out(Good)" },
    { "times equal to the bounds", D, false, true, "08:00", kClear, "00:00", "17:00", "08:00", kDay, "17:00",
        "100100000000000", "Early In+Late Out(Good)" },
    { "early in, early out", D, false, true, "07:50", kClear, "08:00", "17:00", "08:00", kDay, "16:00",
        "110000000000000", "Early In+Early Out" },
    { "short of the minimum work", D, false, true, "07:55", kClear, "09:30", "17:00", "08:00", kDay, "17:05",
        "110100000000000", "Early In+Early Out" },
    { "minimum work reached", D, false, true, "07:55", kClear, "09:00", "17:00", "08:00", kDay, "17:05",
        "100100000000000", "Early In+Late Out(Good)" },
    { "late in, late out", D, false, true, "08:10", kClear, "00:00", "17:00", "08:00", kDay, "17:00", "001100000000000",
        "Late In+Late Out" },
    { "late in, early out", D, false, true, "08:10", kClear, "00:00", "17:00", "08:00", kDay, "16:00",
        "011000000000000", "Late In+Early Out" },
    { "single early swipe", D, false, true, "07:00", kClear, "00:00", "17:00", "08:00", kDay, "00:00",
        "100010000000000", "Early In+I/Complete(Warning)" },
    { "single late swipe", D, false, true, "12:30", kClear, "00:00", "17:00", "08:00", kDay, "00:00", "001010000000000",
        "Late In+I/Complete(Warning)" },
    { "only an early out", D, false, true, "00:00", kClear, "00:00", "17:00", "08:00", kDay, "16:00", "010010000000000",
        "I/Complete+Early Out(Warning)" },
    { "only a late out", D, false, true, "00:00", kClear, "00:00", "17:00", "08:00", kDay, "17:30", "000110000000000",
        "I/Complete+Late Out(Warning)" },
    { "absent", D, false, true, "00:00", kClear, "00:00", "17:00", "08:00", kDay, "00:00", "000001000000000",
        "Absent" },
    { "non-working day", D, false, true, "09:00", kClear, "00:00", "00:00", "00:00", kDay, "12:00", "000000100000000",
        "Non-Working Day" },
    { "unknown shift", D, false, false, "09:00", "000000100000000", "00:00", "00:00", "00:00", kDay, "12:00", kClear,
        "Unknown Shift" },
    { "positions 8 to 15 carried over", D, false, true, "07:55", "111111111211000", "00:00", "17:00", "08:00", kDay,
        "17:10", "100100011211000", "Early In+Late Out(Good)" },
    // Overnight builder.
    { "night shift, out at the end", D, true, true, "21:50", kClear, "00:00", "06:00", "22:00", kNext, "06:00",
        "110000000000000", "Early In+Early Out" },
    { "night shift, late out", D, true, true, "21:50", kClear, "00:00", "06:00", "22:00", kNext, "06:05",
        "100100000000000", "Early In+Late Out(Good)" },
    { "night shift, short across midnight", D, true, true, "21:50", kClear, "08:30", "06:00", "22:00", kNext, "06:05",
        "110100000000000", "Early In+Early Out" },
    { "night shift, out before midnight", D, true, true, "21:50", kClear, "00:00", "06:00", "22:00", kDay, "23:30",
        "110000000000000", "Early In+Early Out" },
    { "night shift, out after the end", D, true, true, "21:50", kClear, "00:00", "06:00", "22:00", kDay, "06:30",
        "100100000000000", "Early In+Late Out(Good)" },
    { "day shift, out on the next day", D, true, true, "21:00", kClear, "00:00", "17:00", "08:00", kNext, "05:00",
        "001100000000000", "Late In+Late Out" },
    { "day shift, out within the hours", D, true, true, "07:00", kClear, "00:00", "17:00", "08:00", kDay, "12:00",
        "110000000000000", "Early In+Early Out" },
    { "day shift, out worked across the dates", D, true, true, "07:00", kClear, "09:00", "17:00", "08:00", kNext,
        "07:30", "100100000000000", "Early In+Late Out(Good)" },
    // Meal break mode, meal break 12:00 to 13:00: start is its end, end its start.
    { "meal: late out, early in", M, false, true, "12:58", "100100000000000", "00:00", "12:00", "13:00", kDay, "12:02",
        "100100000002100", "Late Out+Early In(Good)" },
    { "meal: late out, late in", M, false, true, "13:25", kClear, "00:00", "12:00", "13:00", kDay, "12:20",
        "000000000002200", "Late Out+Late In" },
    { "meal: early out, early in", M, false, true, "12:50", kClear, "00:00", "12:00", "13:00", kDay, "11:50",
        "000000000001100", "Early Out+Early In" },
    { "meal: early out, late in", M, false, true, "13:10", kClear, "00:00", "12:00", "13:00", kDay, "11:50",
        "000000000001200", "Early Out+Late In" },
    { "meal: only a late out", M, false, true, "00:00", kClear, "00:00", "12:00", "13:00", kDay, "12:02",
        "000000000002000", "Late Out+I/Complete(Warning)" },
    { "meal: only an early out", M, false, true, "00:00", kClear, "00:00", "12:00", "13:00", kDay, "11:50",
        "000000000001000", "Early Out+I/Complete(Warning)" },
    { "meal: only an early in", M, false, true, "12:58", kClear, "00:00", "12:00", "13:00", kDay, "00:00",
        "000000000000100", "I/Complete+Early In(Warning)" },
    { "meal: only a late in", M, false, true, "13:10", kClear, "00:00", "12:00", "13:00", kDay, "00:00",
        "000000000000200", "I/Complete+Late In(Warning)" },
    { "meal: none", M, false, true, "00:00", "100100000002100", "00:00", "12:00", "13:00", kDay, "00:00",
        "100100000000000", "No Meal Break" },
    { "meal: the shift has none", M, false, true, "12:58", kClear, "00:00", "00:00", "00:00", kDay, "12:02", kClear,
        "No Meal Break" },
    { "meal: unknown shift", M, false, false, "12:58", kClear, "00:00", "12:00", "13:00", kDay, "12:02", kClear,
        "Unknown Shift" },
};

} // namespace

TEST(StatusBuilder, TableOfCases)
{
    for (const StatusCase &c : kCases) {
        // Both calls take the same leading arguments; the overnight one adds the out date and the
        // in date before the out time.
        const StatusResult r = c.overnight
            ? BuildOverNightStatus(c.mode, c.found, QLatin1String(c.in), QLatin1String(c.oldStatus),
                QLatin1String(c.minWork), QLatin1String(c.end), QLatin1String(c.start), QLatin1String(c.dateOut),
                QLatin1String(kDay), QLatin1String(c.out))
            : BuildStatus(c.mode, c.found, QLatin1String(c.in), QLatin1String(c.oldStatus), QLatin1String(c.minWork),
                QLatin1String(c.end), QLatin1String(c.start), QLatin1String(c.out));
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it, and the
        // name tells which row failed.
        EXPECT_EQ(r.status, QLatin1String(c.status)) << c.name;
        EXPECT_EQ(r.text, QLatin1String(c.text)) << c.name;
    }
}
