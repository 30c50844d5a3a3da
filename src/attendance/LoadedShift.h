#pragma once
// The working hours a shift gives one day: what the shift lookup returns and
// every evaluation of a day is judged against. Built from a Kx7SHIFT row and
// the day type (weekday, holiday type I or II).

#include <QDate>
#include <QString>

#include <array>

class DbfTable;

struct LoadedShift
{
    QString Start = QStringLiteral("00:00");
    QString End = QStringLiteral("00:00");
    QString MinWorkText = QStringLiteral("00:00"); // "00:00" when blank
    int MinWorkMinutes = 0;
    int GraceMinutes = 0;
    QString BreakStart = QStringLiteral("00:00");
    QString BreakEnd = QStringLiteral("00:00");
    int DeductionMinutes = 0;
    bool Found = false;
    // Start later than End (as text): the shift crosses midnight.
    bool OverNight = false;

    // The values of day type dayType ("Sun" ... "Sat", "Hl1", "Hl2") of the
    // shift row table stands on.
    static LoadedShift fromRow(DbfTable &table, const QString &dayType);
};

// The clock a shift's day is read on. A shift that crosses midnight runs
// from its start into the next morning, and on its clock the next morning's
// times count 24 hours more, so that its meal break and the swipes of its
// night compare in the order they happen. A swipe says by its date which
// day it is; a stored time without a date (a meal break swipe, a bound of
// the meal break) is placed by the night's hours: from the start to 23:59 it
// is the first day's, from midnight to the end the next morning's, and
// outside the shift (an arrival before the start) it reads as it is. Any
// other shift's times count as they read.
class ShiftClock
{
public:
    explicit ShiftClock(const LoadedShift &shift);

    bool crossesMidnight() const { return m_night; }
    // Minutes of a swipe at time of the record's own day, or of the next
    // day (24 hours more).
    int minutes(const QString &time, bool nextDay) const;
    // Minutes of a stored "HH:MM" without a date, placed by the night's hours.
    int minutes(const QString &time) const;
    // The same as "HH:MM", the next morning's hours from 24 on; "00:00", no
    // time, stays "00:00".
    QString text(const QString &time) const;

private:
    QString m_end;
    bool m_night = false;
};

// The two holiday lists of the configuration caches: up to 50 "mm/dd" texts
// each, "00/00" in a slot without a holiday.
struct HolidayLists
{
    std::array<QString, 50> type1;
    std::array<QString, 50> type2;

    HolidayLists();
    // "00/00" matches nothing.
    bool IsHolidayType1(const QString &monthDay) const;
    bool IsHolidayType2(const QString &monthDay) const;
};

// The day key of a date: "SUN" to "SAT" from its weekday, whatever the
// language of the system.
QString DayKeyOf(const QDate &date);
// The day type of a date: holiday type I wins over type II, which wins over
// the weekday of dayKey ("SUN" ... "SAT" in any case, or "1" for Sunday to
// "7" for Saturday). Empty for a key that names no day.
QString DayTypeOf(const QString &dayKey, int month, int day, const HolidayLists &holidays);
