/*
 * Names the days by position and fetches a time set's interval text from the station's cache.
 */
#include "setup/TimeZoneDays.h"

#include "store/Station.h"
#include "store/TPortalisUtil.h"

// The row position is the day number: WorkShiftDayFields(8) takes "T_HL2" from here, so moving a
// row would point a shift's day at other fields.
const std::array<TimeZoneDay, 9> kTimeZoneDays { {
    { "T_SUN", "Sun", "Sunday", "Sunday", "Sunday :" },
    { "T_MON", "Mon", "Monday", "Monday", "Monday :" },
    { "T_TUE", "Tue", "Tuesday", "Tuesday", "Tuesday :" },
    { "T_WED", "Wed", "Wednesday", "Wednesday", "Wednesday :" },
    { "T_THU", "Thu", "Thursday", "Thursday", "Thursday :" },
    { "T_FRI", "Fri", "Friday", "Friday", "Friday :" },
    { "T_SAT", "Sat", "Saturday", "Saturday", "Saturday :" },
    { "T_HL1", "Hl1", "Holiday I", "Holiday1", "Holiday Type I :" },
    { "T_HL2", "Hl2", "Holiday II", "Holiday2", "Holiday Type II :" },
} };

QString TimeSetIntervalText(int number)
{
    QString text;
    Station::current()->portalisUtil().TimeSetCache(2, number, text);
    return text;
}
