/*
 * Does the calculations behind the guard tour setup and turns setting rows into lines for the
 * controllers. One part works out station time windows and moves stations between the existing and
 * the selected list, reporting through StationListOutcome what could not be done. The other part
 * builds a record from a row, stops with an error if the record is not valid, and otherwise writes
 * it once for each controller that doorControllers lets through. Nothing is sent here; the caller
 * gets the lines and errors back.
 */
#include "guardtour/GuardTourPlan.h"

#include "comm/download/CommandSender.h"

#include <algorithm>

namespace {

QString hhmm(int hour, int minute)
{
    return QString::asprintf("%02d:%02d", hour, minute);
}

// The number in the first two characters of a bus or unit field; -1 when there is none.
int addressOf(const QString &text)
{
    bool ok = false;
    // "07 Lobby" gives 7 and "1" gives 1, but "5-A" gives -1 because "5-" is not a number.
    const int value = text.left(2).trimmed().toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

// The controllers that take guard tour settings: ready, neither lift nor fingerprint.
QList<SettingTarget> doorControllers(const QList<SettingRow> &controllers, const CommandSender &sender)
{
    QList<SettingTarget> targets;
    for (const SettingRow &row : controllers) {
        SettingTarget target;
        target.name = row.text(QStringLiteral("T_NAME"));
        target.bus = addressOf(row.text(QStringLiteral("T_BUSNO")));
        target.unit = addressOf(row.text(QStringLiteral("T_ADDR")));
        // Rows without a readable address, like the controllers passed over below, are left out
        // without an error, so the resulting lines can be empty although nothing went wrong.
        if (target.bus < 0 || target.unit < 0)
            continue;
        if (sender.LiftController(target.bus, target.unit) || sender.FingerprintModel(target.bus, target.unit))
            continue;
        if (!sender.IsUnitReady(target.bus, target.unit))
            continue;
        targets << target;
    }
    return targets;
}

} // namespace

QList<GuardTourWindow> QuickSetupWindows(int hour, int minute, int pointToPoint, int stations)
{
    // Every slot starts as 00:00 to 00:00, and slots from stations upwards stay that way.
    QList<GuardTourWindow> windows(kMaxStations, { hhmm(0, 0), hhmm(0, 0) });
    int h = hour;
    int m = minute;
    int eh = h;
    // Each window starts one minute after the previous one ends. From 08:00 with 30 minutes the
    // windows are 08:00-08:30, 08:31-09:01 and 09:02-09:32. eh has to equal h at the start of each
    // pass, since the carry is added to it.
    for (int i = 0; i < std::min(stations, kMaxStations); ++i) {
        int em = m + pointToPoint;
        if (em > 59) {
            eh += em / 60;
            em %= 60;
        }
        // Going to 0 is the right wrap for steps of up to 60 minutes, where the hour passes 23 by
        // one at most: 23:50 plus 30 minutes gives hour 24, so the window ends at 00:20.
        if (eh > 23)
            eh = 0;
        windows[i] = { hhmm(h, m), hhmm(eh, em) };
        if (windows[i].second == QLatin1String("23:59")) {
            h = m = eh = 0;
        } else {
            h = eh;
            // An end at minute 59 makes this 60, which is carried into the next hour below.
            m = em + 1;
            if (m > 59) {
                h += m / 60;
                m %= 60;
                if (h > 23)
                    h = 0;
            }
            eh = h;
        }
    }
    return windows;
}

int PointToPointTime(int totalTime, int stations, int current)
{
    // The division drops the remainder: 480 minutes over 50 stations give 9. 600 over 5 give 120,
    // which is cut to 60. Without usable input the current value stays.
    if (totalTime > 0 && stations > 0)
        return std::clamp(totalTime / stations, 0, 60);
    return current;
}

int StationCount(int totalTime, int pointToPoint, int current)
{
    // A total shorter than one step divides to 0 and is raised to one station.
    if (pointToPoint > 0 && totalTime > 0)
        return std::clamp(totalTime / pointToPoint, 1, kMaxStations);
    return current;
}

StationListOutcome IncludeStations(const QStringList &existing, QList<int> chosen, QStringList &selected, int limit)
{
    StationListOutcome out;
    // Tested before the choice is looked at, so a full list reports limitReached even when nothing
    // was chosen.
    if (selected.size() >= limit) {
        out.limitReached = true;
        return out;
    }
    // Sorting makes the stations join in the order of the existing list, not in the order they
    // were picked.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [&](int i) { return i < 0 || i >= existing.size(); }),
        chosen.end());
    if (chosen.isEmpty()) {
        out.nothingChosen = true;
        return out;
    }
    for (int i : std::as_const(chosen)) {
        const QString name = existing.at(i).trimmed();
        // A station already selected is skipped without ending the loop, and just the first such
        // name is reported. This test comes before the limit test, so a duplicate does not count
        // as exceeding the limit.
        if (selected.contains(name)) {
            if (out.alreadyThere.isEmpty())
                out.alreadyThere = name;
            continue;
        }
        // What was added before the limit stays: with a limit of 32 and 31 selected, choosing
        // three new stations adds one and sets limitReached.
        if (selected.size() >= limit) {
            out.limitReached = true;
            break;
        }
        selected << name;
    }
    return out;
}

StationListOutcome IncludeAllStations(const QStringList &existing, QStringList &selected, int limit)
{
    // Replaces the previous selection instead of adding to it, and takes the entries as they are,
    // without trimming.
    selected = existing.mid(0, limit);
    return {};
}

StationListOutcome ExcludeStations(QList<int> chosen, QStringList &selected)
{
    StationListOutcome out;
    std::sort(chosen.begin(), chosen.end());
    // An index given twice would otherwise remove the entry that moved up into its place.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [&](int i) { return i < 0 || i >= selected.size(); }),
        chosen.end());
    if (chosen.isEmpty()) {
        out.nothingChosen = true;
        return out;
    }
    // Removing from the highest index down keeps the remaining indexes valid: 1 and 3 out of A, B,
    // C, D leave A and C.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it)
        selected.removeAt(*it);
    return out;
}

StationListOutcome ExcludeAllStations(QStringList &existing, QStringList &selected)
{
    StationListOutcome out;
    if (selected.isEmpty()) {
        out.noRecord = true;
        return out;
    }
    // Names go back to the end of existing, and those it still holds are not added a second time.
    for (const QString &entry : std::as_const(selected)) {
        const QString name = entry.trimmed();
        if (!existing.contains(name))
            existing << name;
    }
    selected.clear();
    return out;
}

QString PaddedTag(const QString &text)
{
    // "7" becomes "007" and an empty text "000"; a text longer than three characters is kept
    // whole.
    return text.trimmed().rightJustified(3, u'0');
}

GuardTourLines TimeSetLines(
    const SettingRow &timeSet, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    GuardTourLines out;
    const QString tag = PaddedTag(timeSet.text(QStringLiteral("T_NAME")));
    // A deletion needs no records, just the tag, so a row with invalid settings can still be
    // deleted.
    const QList<RecordResult> halves = deleting ? QList<RecordResult>() : gtTimeSetRecords(timeSet);
    for (const RecordResult &half : halves)
        if (!half.ok() && !out.errors.contains(half.error))
            out.errors << half.error;
    // All records are checked before the first line is written, so one bad record keeps the whole
    // set back from every controller.
    if (!out.errors.isEmpty())
        return out;
    for (const SettingTarget &target : doorControllers(controllers, sender)) {
        if (deleting) {
            out.lines << target.line(tag);
            continue;
        }
        for (const RecordResult &half : halves)
            out.lines << target.line(half.record);
    }
    return out;
}

GuardTourLines RouteLines(
    const SettingRow &route, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    GuardTourLines out;
    const int bus = addressOf(route.text(QStringLiteral("T_BUSNO")));
    const int unit = addressOf(route.text(QStringLiteral("T_UNITNO")));
    if (bus < 0 || unit < 0)
        return out; // the fixed route names no controller
    const QString tag = PaddedTag(route.text(QStringLiteral("T_NAME")));
    RecordResult record { tag, QString() };
    if (!deleting) {
        record = gtRouteRecord(route);
        if (!record.ok()) {
            out.errors << record.error;
            return out;
        }
    }
    // A route goes to the one address it names, unlike time sets, shifts and schedules. If that
    // controller is not among the door controllers, the result has neither lines nor errors.
    for (const SettingTarget &target : doorControllers(controllers, sender))
        if (target.bus == bus && target.unit == unit)
            out.lines << target.line(record.record);
    return out;
}

int ShiftModeEntry(const QString &stored)
{
    // Anything but "1" selects entry 0, even a blank that ShiftModeText shows as "N/A".
    return stored == QLatin1String("1") ? 1 : 0;
}

QString ShiftModeText(const QString &stored)
{
    if (stored == QLatin1String("0"))
        return QStringLiteral("Sequential");
    if (stored == QLatin1String("1"))
        return QStringLiteral("Random");
    return QStringLiteral("N/A");
}

ScheduleShifts ScheduleShiftSlots(const QStringList &selected)
{
    ScheduleShifts out;
    out.count = int(selected.size());
    for (int n = 0; n < kMaxScheduleShifts; ++n) {
        int number = 0;
        if (n < selected.size()) {
            bool ok = false;
            // The first three characters must hold the number and nothing else: "007 Night" gives
            // "007" and "12 A" gives "012", but "5 Day" is read as "5 D" and ends up as "000".
            // Slots beyond the selection are filled with "000" too.
            number = selected.at(n).left(3).trimmed().toInt(&ok);
            if (!ok || number < 0)
                number = 0;
        }
        out.tags << QString::asprintf("%03d", number);
    }
    return out;
}

GuardTourLines ShiftLines(
    const SettingRow &shift, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    GuardTourLines out;
    // For a deletion the tag alone is the record; otherwise gtShiftRecord replaces it below.
    RecordResult record { PaddedTag(shift.text(QStringLiteral("T_NAME"))), QString() };
    if (!deleting) {
        record = gtShiftRecord(shift);
        if (!record.ok()) {
            out.errors << record.error;
            return out;
        }
    }
    for (const SettingTarget &target : doorControllers(controllers, sender))
        out.lines << target.line(record.record);
    return out;
}

GuardTourLines ScheduleLines(
    const SettingRow &schedule, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    GuardTourLines out;
    const RecordResult record = gtScheduleRecord(schedule);
    // An invalid record ends here, before any controller is looked at, so errors and lines do not
    // come back together.
    if (!record.ok()) {
        out.errors << record.error;
        return out;
    }
    for (const SettingTarget &target : doorControllers(controllers, sender))
        out.lines << target.line(record.record);
    return out;
}
