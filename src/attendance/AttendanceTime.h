#pragma once
// The "HH:MM" texts of the daily attendance record: times of day and
// durations, both held as five characters and turned into minutes to compute.
// "00:00" means none. Times compare as text, which orders them because they
// are zero-padded. A duration is never negative: a negative difference is
// stored, as its absolute value, in the field of the opposite meaning.

#include <QString>

// Hours times 60 plus minutes, read from characters 1-2 and 4-5; a part that
// is not a number counts 0.
int TimeToMinutes(const QString &text);
// "%02.2d:%02.2d" of minutes div 60 and minutes mod 60; below 0 gives "00:00".
QString MinutesToText(int minutes);
// The opposite-field rule: diff not below 0 goes into whenNotNegative,
// otherwise its absolute value into whenNegative. The other field is left
// as it is.
void StoreDifference(int diff, QString &whenNotNegative, QString &whenNegative);

// A time of the record that holds no time.
inline bool IsNoTime(const QString &text)
{
    return text == QLatin1String("00:00");
}

// Both are valid "hh:mm" times and neither is "00:00".
bool TimesValid(const QString &a, const QString &b);
// When upper is "00:00" it becomes def; then lower and upper are exchanged
// when lower is later.
void OrderTimeBounds(const QString &def, QString &lower, QString &upper);
// Meal break swipe picking: may replace best with swipe, the swipe nearest to
// reference winning; on a tie across the reference the earlier swipe stays
// the break out and the later one becomes the break in. True when best was
// replaced.
bool PickNearestTime(bool breakIn, const QString &swipe, const QString &reference, QString &best);
