#pragma once
// The status builders of a day: from a time in and a time out against a
// start and an end they give the STATUS flags and the readable text.
//
// Day mode judges the record's times against the shift's working hours: it
// clears positions 1 to 7 and keeps 8 to 15, and gives texts such as
// "Early In+Late Out(Good)" or "Late In+I/Complete(Warning)".
// Meal break mode judges the meal break swipes (in: the break in, out: the
// break out) against the meal break, the caller passing the meal break end as
// start and the meal break start as end; it sets only positions 12 and 13 and
// gives texts with the break-out part first ("Late Out+Early In(Good)").
//
// shiftFound is whether the shift of the day was found; a day without hours
// (start and end "00:00") is a non-working day, or has no meal break.

#include <QString>

enum class StatusMode { Day, MealBreak };

struct StatusResult
{
    QString status;
    QString text;
};

StatusResult BuildStatus(StatusMode mode, bool shiftFound, const QString &in, const QString &oldStatus,
    const QString &minWorkText, const QString &end, const QString &start, const QString &out);

// The same for times that may cross midnight: the time out is judged against
// a shift that may run past midnight (an out equal to the end is "Early
// Out"), and the worked time of the minimum-work test counts the day change
// (when out is below in, or when dateOut is not dateIn).
StatusResult BuildOverNightStatus(StatusMode mode, bool shiftFound, const QString &in, const QString &oldStatus,
    const QString &minWorkText, const QString &end, const QString &start, const QString &dateOut, const QString &dateIn,
    const QString &out);
