/*
 * Converts shift times between text and numbers, does the meal break sums and builds a day's field
 * names, all without touching a table.
 */
#include "setup/WorkShiftTimes.h"

#include "setup/TimeZoneDays.h"

ShiftTime ShiftTime::fromText(const QString &text)
{
    // Blanks become zeros first, so " 8:30" is read as "08:30" and gives 8 and 30.
    const QString digits = QString(text).replace(u' ', u'0');
    return { digits.mid(0, 2).toInt(), digits.mid(3, 2).toInt() };
}

QString ShiftTime::text() const
{
    return QString::asprintf("%02d:%02d", hour, minute);
}

ShiftTime MealBreakLength(ShiftTime start, ShiftTime end)
{
    int hours = end.hour - start.hour;
    int minutes = end.minute - start.minute;
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    return { hours, minutes };
}

std::optional<ShiftTime> SynchronisedBreakEnd(ShiftTime start, ShiftTime deduction)
{
    // One carry is enough while both minutes are below 60: 12:45 with 00:30 makes 75, so 15 and
    // one hour more, 13:15.
    int minutes = start.minute + deduction.minute;
    int carry = 0;
    if (minutes >= 60) {
        minutes -= 60;
        carry = 1;
    }
    const int hours = start.hour + deduction.hour + carry;
    if (hours > 23)
        return std::nullopt;
    return ShiftTime { hours, minutes };
}

WorkShiftFields WorkShiftDayFields(int day)
{
    // Dropping "T_" leaves "SUN", which makes "T_SUNS" and "T_MBSUNDEDT"; at() throws for a day
    // outside 0 to 8.
    const QString d = QLatin1String(kTimeZoneDays.at(size_t(day)).field).mid(2);
    return { QStringLiteral("T_%1S").arg(d), QStringLiteral("T_%1E").arg(d), QStringLiteral("T_%1MINT").arg(d),
        QStringLiteral("T_MB%1S").arg(d), QStringLiteral("T_MB%1E").arg(d), QStringLiteral("T_MB%1DEDT").arg(d) };
}
