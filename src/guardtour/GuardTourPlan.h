#pragma once
// The plain rules of the guard tour setup forms: the windows the quick setup
// makes of a start time, a travelling time and a number of stations; the
// recalculation of the quick setup dialog; the station list operations of
// the route form (which the schedule form reuses with its own limit); the
// download lines of a time set, a route, a shift and a schedule.

#include "comm/download/SettingRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CommandSender;

// One window as the forms show it: start and end "HH:MM".
using GuardTourWindow = QPair<QString, QString>;

// The 32 windows of a quick setup: window 1 starts at hour:minute and each
// lasts pointToPoint minutes; the next one starts a minute after the previous
// end, times wrap to 00:00 after 23:59 (an end may pass midnight). Windows
// after the last station are "00:00" - "00:00".
QList<GuardTourWindow> QuickSetupWindows(int hour, int minute, int pointToPoint, int stations);

// The quick setup dialog: the point to point time for a total travelling
// time over a number of stations (0..60), and the number of stations for a
// total travelling time at a point to point time (1..32). Unchanged (the
// current value) when either input is not positive.
int PointToPointTime(int totalTime, int stations, int current);
int StationCount(int totalTime, int pointToPoint, int current);

// The station lists of a route: existing (the doors of the controller) and
// selected (the stations, in order, at most 32).
constexpr int kMaxStations = 32;

struct StationListOutcome
{
    bool limitReached = false; // "Maximum record limit exceeded!"
    bool nothingChosen = false; // "No item selected!"
    bool noRecord = false; // "No record found!"
    QString alreadyThere; // the first chosen entry that was passed over
};

// Appends the chosen entries of existing (indexes, in list order) to
// selected; entries already there are passed over, appending stops at limit.
StationListOutcome IncludeStations(
    const QStringList &existing, QList<int> chosen, QStringList &selected, int limit = kMaxStations);
// Selected becomes the first limit entries of existing.
StationListOutcome IncludeAllStations(const QStringList &existing, QStringList &selected, int limit = kMaxStations);
// Removes the chosen entries of selected.
StationListOutcome ExcludeStations(QList<int> chosen, QStringList &selected);
// Hands back to existing the selected entries it lacks, then empties selected.
StationListOutcome ExcludeAllStations(QStringList &existing, QStringList &selected);

// The tag of a row: trimmed, left-padded with "0" to three characters.
QString PaddedTag(const QString &text);

// A shift's patrol mode: entry 0 "Sequential" or 1 "Random" of the mode box;
// a stored mode that is not "0" or "1" shows entry 0.
int ShiftModeEntry(const QString &stored);
// The listing's text of a stored mode: "Sequential", "Random", else "N/A" (untranslated).
QString ShiftModeText(const QString &stored);

// The shifts of one schedule (at most 50): T_COUNT and T_SHIFT01..T_SHIFT50,
// each "%03d" of the number in the first three characters of an entry, "000"
// after the count.
constexpr int kMaxScheduleShifts = 50;
struct ScheduleShifts
{
    int count = 0;
    QStringList tags; // 50 tags
};
ScheduleShifts ScheduleShiftSlots(const QStringList &selected);

struct GuardTourLines
{
    QStringList lines;
    QStringList errors;
};

// Operation 56 (two lines per controller, halves "1" and "2") or, deleting,
// 55 (the tag) for every ready controller that is neither lift nor fingerprint.
GuardTourLines TimeSetLines(
    const SettingRow &timeSet, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender);
// Operation 60 (tag and stations) or, deleting, 59 (the tag) for the route's
// own controller only, when it is ready and neither lift nor fingerprint.
GuardTourLines RouteLines(
    const SettingRow &route, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender);
// Operation 64 (tag, mode, time set, route) or, deleting, 63 (the tag) for
// every ready controller that is neither lift nor fingerprint.
GuardTourLines ShiftLines(
    const SettingRow &shift, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender);
// Operation 68 (day type, count, 50 shifts) for the same controllers.
GuardTourLines ScheduleLines(
    const SettingRow &schedule, const QList<SettingRow> &controllers, const CommandSender &sender);
