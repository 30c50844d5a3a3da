/*
 * Turns the record's five-character times into minutes and back, and applies the rules for storing
 * differences and choosing between times. Arithmetic goes through TimeToMinutes and MinutesToText,
 * while earlier and later are tested directly on the texts. StoreDifference, OrderTimeBounds and
 * PickNearestTime hand back results by changing the strings passed to them.
 */
#include "attendance/AttendanceTime.h"

#include "store/TextUtils.h"

#include <cstdlib>

namespace {

// Past the end of text mid() gives an empty string, which does not convert, so a short or empty
// text counts 0.
int numberAt(const QString &text, int from)
{
    bool ok = false;
    const int value = text.mid(from, 2).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

int TimeToMinutes(const QString &text)
{
    return numberAt(text, 0) * 60 + numberAt(text, 3);
}

QString MinutesToText(int minutes)
{
    if (minutes < 0)
        minutes = 0;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void StoreDifference(int diff, QString &whenNotNegative, QString &whenNegative)
{
    if (diff >= 0)
        whenNotNegative = MinutesToText(diff);
    else
        whenNegative = MinutesToText(-diff);
}

bool TimesValid(const QString &a, const QString &b)
{
    return IsValidTimeText(a) && IsValidTimeText(b) && !IsNoTime(a) && !IsNoTime(b);
}

void OrderTimeBounds(const QString &def, QString &lower, QString &upper)
{
    if (IsNoTime(upper))
        upper = def;
    if (lower > upper)
        std::swap(lower, upper);
}

bool PickNearestTime(bool breakIn, const QString &swipe, const QString &reference, QString &best)
{
    if (IsNoTime(best) || swipe == reference) {
        best = swipe;
        return true;
    }
    // With reference 13:00 and best 12:50, a swipe at 13:10 ties at 10 minutes and wins only when
    // breakIn is set.
    const int ref = TimeToMinutes(reference);
    const int swipeDistance = std::abs(TimeToMinutes(swipe) - ref);
    const int bestDistance = std::abs(TimeToMinutes(best) - ref);
    bool replace = false;
    if (best < reference && swipe < reference)
        replace = swipeDistance < bestDistance;
    else if (best < reference && swipe > reference)
        replace = swipeDistance < bestDistance || (swipeDistance == bestDistance && breakIn);
    else if (best > reference && swipe > reference)
        replace = swipeDistance < bestDistance;
    if (replace)
        best = swipe;
    return replace;
}
