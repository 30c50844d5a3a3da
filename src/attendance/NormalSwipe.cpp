/*
 * Moves the four times of one day for one swipe and reports which pair moved. ApplyNormalSwipe
 * settles the time in and out first, then offers the same swipe to the meal break windows, where
 * tryBreakOut and tryBreakIn test the range and leave the choice to PickNearestTime. Times are
 * compared as text, which gives clock order because hours and minutes keep their leading zeros.
 */
#include "attendance/NormalSwipe.h"

#include "attendance/AttendanceTime.h"

namespace {

const QString kNoTime = QStringLiteral("00:00");

// The break-out window runs from the shift start to the meal break end.
bool tryBreakOut(const LoadedShift &shift, const QString &t, SwipeDay &day)
{
    QString lower = shift.Start;
    QString upper = shift.BreakEnd;
    OrderTimeBounds(shift.BreakStart, lower, upper);
    if (t < lower || t > upper)
        return false;
    const bool picked = PickNearestTime(false, t, shift.BreakStart, day.breakOut);
    // This runs even when the swipe was not picked: a break in earlier than the break out cannot
    // belong to it. With a break in of 12:10, a break out of 12:30 puts the break in back to
    // "00:00" until a later swipe fills it.
    if (day.breakOut > day.breakIn)
        day.breakIn = kNoTime;
    return picked;
}

// The break-in window runs from the meal break start to the shift end.
bool tryBreakIn(const LoadedShift &shift, const QString &t, SwipeDay &day)
{
    QString lower = shift.BreakStart;
    QString upper = shift.End;
    OrderTimeBounds(QStringLiteral("23:59"), lower, upper);
    if (t < lower || t > upper)
        return false;
    return PickNearestTime(true, t, shift.BreakEnd, day.breakIn);
}

} // namespace

bool HasMealWindows(const LoadedShift &shift)
{
    return TimesValid(shift.Start, shift.End) && TimesValid(shift.BreakStart, shift.BreakEnd);
}

SwipeChange ApplyNormalSwipe(TransactionSource source, const QString &inOut, const QString &t, const LoadedShift &shift,
    SwipeDay &day, bool breaks)
{
    const bool mealWindows = breaks && HasMealWindows(shift);
    SwipeChange change;
    // An empty time sorts below "00:00" and so changes nothing; "24:00" itself is still accepted.
    if (t < kNoTime || t > QLatin1String("24:00"))
        return change;
    const bool in = inOut == QLatin1String("I");
    const bool out = inOut == QLatin1String("O");

    if (source == TransactionSource::InReaderOnly) {
        if (!in)
            return change;
        // Set before the tests below, so a swipe between the time in and out also has the day
        // evaluated again.
        change.times = true;
        if (IsNoTime(day.timeIn)) {
            day.timeIn = t;
        } else if (!(day.timeOut > t)) {
            // The swipe is not before the time out, which is also so while that is "00:00". With
            // 08:00 in and no out, 17:30 becomes the out, while 07:30 becomes the in and pushes
            // 08:00 to the out.
            if (t < day.timeIn) {
                day.timeOut = day.timeIn;
                day.timeIn = t;
            } else {
                day.timeOut = t;
            }
        } else if (!(day.timeIn < t)) {
            day.timeIn = t;
        }
        if (mealWindows) {
            // Without an out reader one swipe may be both the break out and
            // the break in.
            QString lower = shift.Start;
            QString upper = shift.BreakEnd;
            OrderTimeBounds(shift.BreakStart, lower, upper);
            if (t >= lower && t <= upper && PickNearestTime(false, t, shift.BreakStart, day.breakOut))
                change.breaks = true;
            if (tryBreakIn(shift, t, day))
                change.breaks = true;
        }
        return change;
    }

    if (out) {
        if (!(day.timeOut > t)) {
            day.timeOut = t;
            change.times = true;
        }
        if (mealWindows && tryBreakOut(shift, t, day))
            change.breaks = true;
    } else if (in) {
        if (IsNoTime(day.timeIn)) {
            day.timeIn = t;
            if (!IsNoTime(day.timeOut) && day.timeIn > day.timeOut)
                day.timeOut = kNoTime;
            change.times = true;
        } else if (!(day.timeIn < t)) {
            day.timeIn = t;
            change.times = true;
        } else if (t > day.timeOut) {
            // Coming in after the time out means that out did not end the day. With 08:00 to 12:00
            // stored, an "I" at 13:00 clears the out and keeps 08:00, and the next "O" fills the
            // out again.
            day.timeOut = kNoTime;
            change.times = true;
        }
        if (mealWindows && tryBreakIn(shift, t, day))
            change.breaks = true;
    }
    return change;
}
