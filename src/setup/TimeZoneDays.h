#pragma once
// The nine days of a time zone, in the order of its fields and of the
// download record: Sunday to Saturday, holiday type I, holiday type II; and
// the interval text a day's time set is shown with.

#include <QString>

#include <array>

struct TimeZoneDay
{
    const char *field; // "T_SUN"
    const char *suffix; // of the component names: "Sun" (btnTSSun), "Hl1"
    const char *label; // "Sunday", "Holiday I"
    const char *pickerName; // of the time zone list's rows: "Sunday" (SundayTimeSet), "Holiday1"
    const char *reportLabel; // "Sunday :", "Holiday Type I :"
};

extern const std::array<TimeZoneDay, 9> kTimeZoneDays;

// The intervals of time set n from the time set cache, "00:00 - 23:59,
// 00:00 - 00:00, 00:00 - 00:00".
QString TimeSetIntervalText(int number);
