/*
 * Turns a shift row and a day's type into the hours that day is judged by. DayKeyOf gives the key
 * of a date, DayTypeOf turns the key with its month and day into a day type, holidays first, and
 * LoadedShift::fromRow builds the field names it reads from that type. ShiftClock then puts times
 * on one running scale, so that the hours after midnight of a night shift come after those before
 * it.
 */
#include "attendance/LoadedShift.h"

#include "attendance/AttendanceTime.h"
#include "dbase/DbfTable.h"

namespace {

const QString kNoHoliday = QStringLiteral("00/00");

bool inList(const std::array<QString, 50> &list, const QString &monthDay)
{
    // Free slots hold this same text, so without the check "00/00" would match the first free
    // slot.
    if (monthDay == kNoHoliday)
        return false;
    for (const QString &entry : list)
        if (entry == monthDay)
            return true;
    return false;
}

// A time field of the row; a blank one holds no time.
QString timeField(DbfTable &table, const QString &name)
{
    const QString value = table.fieldByName(name).asString().trimmed();
    return value.isEmpty() ? QStringLiteral("00:00") : value;
}

} // namespace

// The day type goes into the field names as it stands: "Mon" reads T_MonS, T_MonE, T_MonMinT and
// T_MBMonS.
LoadedShift LoadedShift::fromRow(DbfTable &table, const QString &dayType)
{
    LoadedShift s;
    s.Found = true;
    s.Start = timeField(table, QStringLiteral("T_%1S").arg(dayType));
    s.End = timeField(table, QStringLiteral("T_%1E").arg(dayType));
    s.MinWorkText = timeField(table, QStringLiteral("T_%1MinT").arg(dayType));
    s.MinWorkMinutes = TimeToMinutes(s.MinWorkText);
    bool ok = false;
    const int grace = table.fieldByName(QStringLiteral("T_GRACE")).asString().trimmed().toInt(&ok);
    s.GraceMinutes = ok ? grace : 0;
    s.BreakStart = timeField(table, QStringLiteral("T_MB%1S").arg(dayType));
    s.BreakEnd = timeField(table, QStringLiteral("T_MB%1E").arg(dayType));
    s.DeductionMinutes = TimeToMinutes(timeField(table, QStringLiteral("T_MB%1DedT").arg(dayType)));
    // Compared as text, which orders times only while both have two-digit hours; equal times do
    // not cross midnight.
    s.OverNight = s.Start > s.End;
    return s;
}

ShiftClock::ShiftClock(const LoadedShift &shift)
    : m_end(shift.End)
    , m_night(shift.Start > shift.End)
{ }

int ShiftClock::minutes(const QString &time, bool nextDay) const
{
    return TimeToMinutes(time) + (nextDay ? 24 * 60 : 0);
}

int ShiftClock::minutes(const QString &time) const
{
    // With a shift from 22:00 to 06:00, 23:30 gives 1410, 05:00 gives 300 + 1440 = 1740, and 06:00
    // itself still belongs to the next morning, 1800.
    return minutes(time, m_night && !(time > m_end));
}

QString ShiftClock::text(const QString &time) const
{
    return IsNoTime(time) ? time : MinutesToText(minutes(time));
}

HolidayLists::HolidayLists()
{
    type1.fill(kNoHoliday);
    type2.fill(kNoHoliday);
}

bool HolidayLists::IsHolidayType1(const QString &monthDay) const
{
    return inList(type1, monthDay);
}

bool HolidayLists::IsHolidayType2(const QString &monthDay) const
{
    return inList(type2, monthDay);
}

QString DayKeyOf(const QDate &date)
{
    static const char *const kKeys[] = { "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN" };
    // An invalid date gives 0 here and so an empty key.
    const int weekday = date.dayOfWeek(); // 1 Monday .. 7 Sunday
    return weekday >= 1 && weekday <= 7 ? QLatin1String(kKeys[weekday - 1]) : QString();
}

QString DayTypeOf(const QString &dayKey, int month, int day, const HolidayLists &holidays)
{
    // Sunday stands first because the numeric keys count from it: "1" matches i = 0.
    static const char *const kNames[] = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT" };
    static const char *const kTypes[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    QString type;
    const QString upper = dayKey.toUpper();
    const QString trimmed = dayKey.trimmed();
    for (int i = 0; i < 7; ++i)
        if (upper == QLatin1String(kNames[i]) || trimmed == QString::number(i + 1))
            type = QLatin1String(kTypes[i]);
    const QString monthDay
        = QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    if (holidays.IsHolidayType1(monthDay))
        type = QStringLiteral("Hl1");
    else if (holidays.IsHolidayType2(monthDay))
        type = QStringLiteral("Hl2");
    return type;
}
