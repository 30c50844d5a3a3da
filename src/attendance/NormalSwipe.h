#pragma once
// The swipe rules of the normal pass: how one swipe of a card user's day
// moves the day's time in and out and its meal break swipes. The day's
// fields are copied in, changed here, and stored by the pass only when the
// rules say they changed.

#include "attendance/AttendanceOptions.h"
#include "attendance/LoadedShift.h"

#include <QString>

struct SwipeDay
{
    QString timeIn; // TIMEIN
    QString timeOut; // TIMEOUT
    QString breakOut; // BTIMEOUT
    QString breakIn; // BTIMEIN
};

struct SwipeChange
{
    bool times = false; // the time in or out changed: the day is evaluated again
    bool breaks = false; // a meal break swipe was taken
};

// The shift's working hours and meal break are both set: its swipes may
// be meal break swipes.
bool HasMealWindows(const LoadedShift &shift);

// Applies the swipe at t ("HH:MM") with direction inOut ("I" or "O") under
// the transaction source, with the meal break windows of shift. "In Reader
// Only" counts "I" swipes only and tries both meal break windows for each;
// "In and Out Reader" feeds an "O" to the time out and the break out and an
// "I" to the time in and the break in, a later "I" clearing the time out.
// Without breaks the swipe moves the time in and out only.
SwipeChange ApplyNormalSwipe(TransactionSource source, const QString &inOut, const QString &t, const LoadedShift &shift,
    SwipeDay &day, bool breaks);
