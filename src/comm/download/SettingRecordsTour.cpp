// Interlocking groups, guard tour settings, relays, floor zones and floor access levels.

#include "comm/download/SettingRecordWriter.h"
#include "store/Translate.h"

namespace {

// Pads to two digits, both for field names such as "T_START01" and for record values. It does not
// shorten: 100 would come out as three characters and shift the fields after it, so callers must
// stay below that.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A guard tour window bound, HHMM.
void windowBound(RecordWriter &w, const SettingRow &row, const QString &field)
{
    // Blank becomes "0000". Up to four digits go through as a time, so "830" is taken as 830. Any
    // other text is handed on as it stands and is not replaced by zero.
    const QString text = row.text(field).trimmed();
    if (text.isEmpty())
        w.raw(QStringLiteral("0000"));
    else if (isDigitsOnly(text) && text.size() <= 4)
        w.timeOfDay(field, digitValue(text));
    else
        w.digits(field, text, 4);
}

// T_NAME of a guard tour setting that is sent: digits only and not "000".
bool isSentNumber(const SettingRow &row)
{
    const QString name = row.text(QStringLiteral("T_NAME"));
    return isDigitsOnly(name) && digitValue(name) != 0;
}

// "%03d" of a setting number in 1..255, else "000".
void settingRef(RecordWriter &w, const SettingRow &row, const QString &field)
{
    const QString text = row.text(field);
    const qint64 value = isDigitsOnly(text) ? digitValue(text) : 0;
    w.number(field, value >= 1 && value <= 255 ? value : 0, 3);
}

// Fingerprint targets get a download with no steps. The guard tour clear functions differ only in
// the operation they pass.
SettingDownload clearUnlessFingerprint(const SettingTarget &target, DownloadOp operation)
{
    SettingDownload download;
    if (!target.fingerprint)
        download.steps.append(bareStep(operation));
    return download;
}

// Clear, then the records when the clear went through.
SettingDownload clearThenSend(DownloadOp clearOp, DownloadOp recordOp, const SettingTarget &target,
    const QList<SettingRow> &rows, const std::function<bool(const SettingRow &)> &sent,
    const std::function<QList<RecordResult>(const SettingRow &)> &build, const QString &singleData = QString())
{
    SettingDownload download;
    DownloadStep clear = bareStep(clearOp);
    // Extra data that goes with the clearing step; it stays empty unless the caller gives some.
    clear.singleData = singleData;
    download.steps.append(clear);
    DownloadStep step = bareStep(recordOp);
    // Records must not be sent on top of settings that failed to clear, so this step depends on
    // the one before it.
    step.onlyAfterSuccess = true;
    for (const SettingRow &row : rows) {
        if (!sent(row))
            continue;
        // A row may need several records, and they are queued together or not at all. If one of
        // the two halves of a guard tour time set failed, sending the other would leave the set
        // incomplete. Each failed record adds its own error, and the loop carries on with the next
        // row.
        const QList<RecordResult> records = build(row);
        bool ok = true;
        for (const RecordResult &r : records) {
            if (!r.ok()) {
                download.errors.append(r.error);
                ok = false;
            }
        }
        if (ok)
            for (const RecordResult &r : records)
                step.lines.append(target.line(r.record));
    }
    // Without any usable row the clearing step still stands, so the download then just empties the
    // settings.
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

} // namespace

RecordResult interlockRecord(const SettingRow &group)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), group.text(QStringLiteral("T_NAME")), 2);
    // Five door slots are always written, in order, so an unused one is filled and not left out.
    for (int i = 1; i <= 5; ++i) {
        const QString number = group.text(QStringLiteral("T_DOOR%1NO").arg(i));
        const QString name = group.text(QStringLiteral("T_DOOR%1").arg(i));
        qint64 door = -1;
        // The name can overrule the number: a door whose name equals the translated "N/A" counts
        // as unused even if digits are stored beside it.
        if (isDigitsOnly(number) && name != Translate(QStringLiteral("N/A")))
            door = digitValue(number);
        // Stored doors count from 0 and the record counts from 1, which leaves "00" free for an
        // unused slot. "0" gives "01", "31" gives "32", and "32" is out of range and gives "00".
        w.raw(door >= 0 && door <= 31 ? two(int(door) + 1) : QStringLiteral("00"));
    }
    return w.result();
}

// One time set makes two records. Its 32 windows, each a start and an end of four digits, come to
// 256 characters; these are split in half, and each half repeats the set number behind a leading
// "1" or "2".
QList<RecordResult> gtTimeSetRecords(const SettingRow &timeSet)
{
    RecordWriter windows;
    for (int n = 1; n <= 32; ++n) {
        windowBound(windows, timeSet, QStringLiteral("T_START%1").arg(two(n)));
        windowBound(windows, timeSet, QStringLiteral("T_END%1").arg(two(n)));
    }
    RecordWriter number;
    number.numberOf(QStringLiteral("T_NAME"), timeSet.text(QStringLiteral("T_NAME")), 3);
    // A failure is returned as a single result, which clearThenSend turns into an error. The
    // windows are checked first, so when both are wrong only the window error is reported.
    if (windows.failed())
        return { windows.result() };
    if (number.failed())
        return { number.result() };
    const QString all = windows.result().record;
    const QString name = number.result().record;
    // The cut at 128 falls between windows 16 and 17 because each window takes eight characters. A
    // change to the window width or count must move it as well.
    return { RecordResult { QStringLiteral("1") + name + all.left(128), QString() },
        RecordResult { QStringLiteral("2") + name + all.mid(128), QString() } };
}

// The route number is followed by 32 stops in order. Unused stops are written as "00", so later
// ones keep their position.
RecordResult gtRouteRecord(const SettingRow &route)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), route.text(QStringLiteral("T_NAME")), 3);
    for (int n = 1; n <= 32; ++n) {
        const QString name = route.text(QStringLiteral("T_DRNAME%1").arg(two(n)));
        const QString number = route.text(QStringLiteral("T_DRNO%1").arg(two(n)));
        // A stop needs both a name and a door number below 32. The number is raised by one as in
        // interlockRecord, so door 5 becomes "06" and "00" means no stop.
        if (!name.trimmed().isEmpty() && isDigitsOnly(number) && digitValue(number) < 32)
            w.raw(two(int(digitValue(number)) + 1));
        else
            w.raw(QStringLiteral("00"));
    }
    return w.result();
}

RecordResult gtShiftRecord(const SettingRow &shift)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), shift.text(QStringLiteral("T_NAME")), 3);
    const QString mode = shift.text(QStringLiteral("T_MODE"));
    // A mode that is not digits, or starts with a digit other than 0 or 1, falls back to "0"; "2"
    // is sent as "0".
    if (isDigitsOnly(mode) && (mode.startsWith(QLatin1Char('0')) || mode.startsWith(QLatin1Char('1'))))
        w.number(QStringLiteral("T_MODE"), digitValue(mode), 1);
    else
        w.raw(QStringLiteral("0"));
    // The time set comes before the route. A reference outside 1 to 255 becomes "000" and does not
    // fail the shift.
    settingRef(w, shift, QStringLiteral("T_TSNO"));
    settingRef(w, shift, QStringLiteral("T_RTNO"));
    return w.result();
}

RecordResult gtScheduleRecord(const SettingRow &schedule)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), schedule.text(QStringLiteral("T_NAME")), 1);
    // The count is taken from the row and not worked out from the filled shifts; the fifty slots
    // below are written whatever it says.
    w.numberOf(QStringLiteral("T_COUNT"), schedule.text(QStringLiteral("T_COUNT")), 2);
    for (int n = 1; n <= 50; ++n) {
        const QString field = QStringLiteral("T_SHIFT%1").arg(two(n));
        const QString text = schedule.text(field);
        w.number(field, isDigitsOnly(text) ? digitValue(text) : 0, 3);
    }
    return w.result();
}

RecordResult eventRelayRecord(const std::optional<SettingRow> &relay)
{
    // The empty record has the same length as a full one: four digits of duration and twenty codes
    // of two characters make 44.
    if (!relay)
        return { QString(44, QLatin1Char('0')), QString() };
    RecordWriter w;
    const QString duration = relay->text(QStringLiteral("T_DURA"));
    w.number(QStringLiteral("T_DURA"), isDigitsOnly(duration) ? digitValue(duration) : 0, 4);
    for (int n = 1; n <= 20; ++n) {
        // These field names carry no leading zero, T_TRCODE1 and not T_TRCODE01, so two() must not
        // be used here.
        const QString field = QStringLiteral("T_TRCODE%1").arg(n);
        const QString code = relay->text(field);
        // A blank code still fills its slot, so the codes after it keep their place.
        if (code.trimmed().isEmpty())
            w.raw(QStringLiteral("00"));
        else
            w.text(field, code, 2);
    }
    return w.result();
}

// Six zones follow the number, each as a start and an end floor.
RecordResult floorZoneRecord(const SettingRow &zone)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), zone.text(QStringLiteral("T_NAME")), 2);
    for (int n = 1; n <= 6; ++n) {
        for (const QString &field :
            { QStringLiteral("T_START%1").arg(two(n)), QStringLiteral("T_END%1").arg(two(n)) }) {
            const QString text = zone.text(field);
            // The -1 marks text that is not digits, so that it ends up as 0 together with floors
            // above 96: "96" is kept, "97" becomes 0.
            const qint64 floor = isDigitsOnly(text) ? digitValue(text) : -1;
            w.number(field, floor >= 0 && floor <= 96 ? floor : 0, 2);
        }
    }
    return w.result();
}

RecordResult floorAccessRecord(const SettingRow &level, const SettingTarget &target)
{
    RecordWriter w;
    w.numberOf(QStringLiteral("T_NAME"), level.text(QStringLiteral("T_NAME")), 2);
    // The stored text has three characters for each panel while the record has two digits:
    // "012045" gives 12 and 45.
    const QString column = level.text(target.column());
    for (int panel = 0; panel < 2; ++panel) {
        const QString text = column.mid(3 * panel, 3);
        // The 100 stands for unreadable text, so that the single test below turns it and a too
        // large zone into 0. A text too short for the second panel also ends there.
        const qint64 zone = isDigitsOnly(text) ? digitValue(text) : 100;
        w.number(target.column(), zone < 100 ? zone : 0, 2);
    }
    return w.result();
}

SettingDownload SendClearInterlock()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearInterlock));
    return download;
}

// Only groups whose T_ADDR matches this controller are sent, and no clearing step is queued ahead
// of them.
SettingDownload SendInterlockGroups(const SettingTarget &target, const QList<SettingRow> &groups)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::SendInterlockGroups);
    for (const SettingRow &group : groups)
        if (isOnController(group, target, QStringLiteral("T_ADDR")))
            addRecord(download, step, target, interlockRecord(group));
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

SettingDownload SendClearGTUsers(const SettingTarget &target)
{
    return clearUnlessFingerprint(target, DownloadOp::ClearGTUsers);
}

SettingDownload SendClearGTTimeSets(const SettingTarget &target)
{
    return clearUnlessFingerprint(target, DownloadOp::ClearGTTimeSets);
}

SettingDownload SendClearGTRoutes(const SettingTarget &target)
{
    return clearUnlessFingerprint(target, DownloadOp::ClearGTRoutes);
}

SettingDownload SendClearGTShifts(const SettingTarget &target)
{
    return clearUnlessFingerprint(target, DownloadOp::ClearGTShifts);
}

SettingDownload SendClearGTSchedules(const SettingTarget &target)
{
    return clearUnlessFingerprint(target, DownloadOp::ClearGTSchedules);
}

SettingDownload SendGTTimeSets(const SettingTarget &target, const QList<SettingRow> &timeSets)
{
    return clearThenSend(
        DownloadOp::ClearGTTimeSets, DownloadOp::SendGTTimeSets, target, timeSets, isSentNumber, gtTimeSetRecords);
}

// A route must pass two tests: a number other than zero, and a T_UNITNO that belongs to this
// controller.
SettingDownload SendGTRoutes(const SettingTarget &target, const QList<SettingRow> &routes)
{
    return clearThenSend(
        DownloadOp::ClearGTRoutes, DownloadOp::SendGTRoutes, target, routes,
        [&](const SettingRow &row) {
            return isSentNumber(row) && isOnController(row, target, QStringLiteral("T_UNITNO"));
        },
        [](const SettingRow &row) { return QList<RecordResult> { gtRouteRecord(row) }; });
}

SettingDownload SendGTShifts(const SettingTarget &target, const QList<SettingRow> &shifts)
{
    return clearThenSend(DownloadOp::ClearGTShifts, DownloadOp::SendGTShifts, target, shifts, isSentNumber,
        [](const SettingRow &row) { return QList<RecordResult> { gtShiftRecord(row) }; });
}

// Each schedule row is taken, unlike time sets, routes and shifts, which skip a zero or unreadable
// number. Here T_NAME is left for gtScheduleRecord to deal with.
SettingDownload SendGTSchedules(const SettingTarget &target, const QList<SettingRow> &schedules)
{
    return clearThenSend(
        DownloadOp::ClearGTSchedules, DownloadOp::SendGTSchedules, target, schedules,
        [](const SettingRow &) { return true; },
        [](const SettingRow &row) { return QList<RecordResult> { gtScheduleRecord(row) }; });
}

// A mode other than 0 or 1 gives a download without steps.
SettingDownload SendGPRelayMode(int mode)
{
    SettingDownload download;
    if (mode == 0 || mode == 1)
        download.steps.append(bareStep(mode == 1 ? DownloadOp::SendGPRelayModeOn : DownloadOp::SendGPRelayModeOff));
    return download;
}

// With no controller or no numeric T_GPRTZ the download stays empty, with neither a step nor an
// error. SendEventRelay instead queues a step marked as having nothing to send.
SettingDownload SendGPRelayTimeZone(const SettingTarget &target, const std::optional<SettingRow> &controller)
{
    SettingDownload download;
    if (!controller)
        return download;
    const QString zone = controller->text(QStringLiteral("T_GPRTZ"));
    if (!isDigitsOnly(zone))
        return download;
    DownloadStep step = bareStep(DownloadOp::SendGPRelayTimeZones);
    RecordWriter w;
    w.number(QStringLiteral("T_GPRTZ"), digitValue(zone), 3);
    addRecord(download, step, target, w.result());
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

SettingDownload SendEventRelay(const SettingTarget &target, const std::optional<SettingRow> &controller,
    const std::function<std::optional<SettingRow>(const QString &)> &relayByName)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::SendEventRelays);
    // A missing controller is treated like a controller whose relay field is empty.
    const QString relay = controller ? controller->text(QStringLiteral("T_EVNRELAY")) : QString();
    if (!isDigitsOnly(relay)) {
        step.nothingToSend = true;
        download.steps.append(step);
        return download;
    }
    // The number is padded to three digits before the lookup, so "7" is looked up as "007". If it
    // cannot be written, the error is kept and no step is queued.
    RecordWriter name;
    name.number(QStringLiteral("T_EVNRELAY"), digitValue(relay), 3);
    if (name.failed()) {
        download.errors.append(name.result().error);
        return download;
    }
    // The row stays empty for relay 0 and also when the lookup finds nothing. In both cases
    // eventRelayRecord supplies zeros, so a record is still sent.
    std::optional<SettingRow> row;
    if (digitValue(relay) != 0)
        row = relayByName(name.result().record);
    addRecord(download, step, target, eventRelayRecord(row));
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

namespace {

// Floor zones and floor access levels share this path and differ in operations, lowest number and
// builder. The lambdas hold references, which is enough because clearThenSend calls them before it
// returns.
SettingDownload floorSettings(DownloadOp clearOp, DownloadOp recordOp, const SettingTarget &target,
    const QList<SettingRow> &rows, qint64 lowest, const std::function<RecordResult(const SettingRow &)> &build)
{
    return clearThenSend(
        clearOp, recordOp, target, rows,
        [lowest](const SettingRow &row) {
            const QString name = row.text(QStringLiteral("T_NAME"));
            // The upper limit is 99 because the records carry the number in two digits. Rows
            // outside the range are skipped without an error.
            return isDigitsOnly(name) && digitValue(name) >= lowest && digitValue(name) <= 99;
        },
        [&](const SettingRow &row) { return QList<RecordResult> { build(row) }; }, QStringLiteral("1"));
}

} // namespace

SettingDownload SendFloorZones(const SettingTarget &target, const QList<SettingRow> &zones)
{
    return floorSettings(DownloadOp::ClearFloorZones, DownloadOp::SendFloorZones, target, zones, 1, floorZoneRecord);
}

// Level numbers start at 2, while zones start at 1. The lambda adds the target, which
// floorAccessRecord needs in order to pick the column.
SettingDownload SendFloorAccess(const SettingTarget &target, const QList<SettingRow> &levels)
{
    return floorSettings(DownloadOp::ClearFloorAccessLevels, DownloadOp::SendFloorAccessLevels, target, levels, 2,
        [&](const SettingRow &row) { return floorAccessRecord(row, target); });
}
