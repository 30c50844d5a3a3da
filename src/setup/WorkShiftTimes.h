#pragma once
// The times of a working shift and their arithmetic, apart from the form
// that edits them. A shift keeps, for each of nine day types (Sunday to
// Saturday, holiday types I and II, in the order of kTimeZoneDays), its
// working hours, minimum work time, meal break and meal break deduction, all
// as "HH:MM" texts in the fields T_<day>S, T_<day>E, T_<day>MINT, T_MB<day>S,
// T_MB<day>E and T_MB<day>DEDT (<day> SUN .. HL2).

#include <QString>

#include <array>
#include <optional>

// A time of day or a duration in hours and minutes.
struct ShiftTime
{
    int hour = 0;
    int minute = 0;

    // An "HH:MM" text: hours from its characters 1 to 2, minutes from 4 to 5,
    // a blank read as "0"; what is no number reads as 0.
    static ShiftTime fromText(const QString &text);
    // "HH:MM".
    QString text() const;
    bool operator==(const ShiftTime &) const = default;
};

// The length of a meal break: hours and minutes taken apart, one hour
// borrowed when the end's minute is smaller (12:45 to 13:30 gives 00:45).
ShiftTime MealBreakLength(ShiftTime start, ShiftTime end);

// The end of a meal break made to last `deduction` from its start, the
// minutes carried into the hour (12:30 with 00:45 gives 13:15). None when the
// end would pass 23:59: no break of a day runs past midnight.
std::optional<ShiftTime> SynchronisedBreakEnd(ShiftTime start, ShiftTime deduction);

// The six times of one day type, as the form edits and the table keeps them.
struct WorkShiftDay
{
    QString start = QStringLiteral("00:00");
    QString end = QStringLiteral("00:00");
    QString minimum = QStringLiteral("00:00");
    QString breakStart = QStringLiteral("00:00");
    QString breakEnd = QStringLiteral("00:00");
    QString deduction = QStringLiteral("00:00");
};

// The six field names of day type d (0 Sunday .. 8 holiday type II).
struct WorkShiftFields
{
    QString start, end, minimum, breakStart, breakEnd, deduction;
};
WorkShiftFields WorkShiftDayFields(int day);

using WorkShiftWeek = std::array<WorkShiftDay, 9>;
