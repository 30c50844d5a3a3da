// Time sets, time zones, door access levels and holidays.

#include "comm/download/SettingRecordWriter.h"

#include <QDate>

#include <iterator>

namespace {

// The holiday record has a fixed size: 50 slots of four digits, 200 characters, however many
// holidays are given.
constexpr int kHolidaySlots = 50;

// The order is the field order in the time zone record, and the count sets the length of the
// cleared record, so both change with this table.
const char *const kDays[] = { "T_SUN", "T_MON", "T_TUE", "T_WED", "T_THU", "T_FRI", "T_SAT", "T_HL1", "T_HL2" };

// Text that is not digits becomes 0 instead of an error, so a blank bound does not stop the time
// set from being sent.
void boundOrZero(RecordWriter &w, const SettingRow &row, const QString &field)
{
    const QString text = row.text(field);
    w.timeOfDay(field, isDigitsOnly(text) ? digitValue(text) : 0);
}

// The date "yyyy/mm/dd" as ddmmyyyy.
void dayMonthYear(RecordWriter &w, const SettingRow &row, const QString &field)
{
    const QString date = row.text(field);
    // "2024/03/15" is cut into "15", "03" and "2024" and joined as "15032024". The separators are
    // skipped by position, not checked.
    const QString out = date.mid(8, 2) + date.mid(5, 2) + date.left(4);
    // The size test catches short dates, and QDate catches digits that form no real day:
    // 2023/02/30 gives "30022023" but is refused.
    if (out.size() != 8 || !isDigitsOnly(out)
        || !QDate(date.left(4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt()).isValid())
        w.fail(field, date, QStringLiteral("not a date"));
    else
        w.raw(out);
}

} // namespace

// Three characters: a leading digit for the hundred, then the last two digits. From 100 up the
// leading digit is one higher than the hundreds: 99 gives "099", 100 gives "200", 255 gives "355".
QString numberedPrefix(int number)
{
    const int type = number / 100 + (number >= 100 ? 1 : 0);
    return QString::number(type) + QStringLiteral("%1").arg(number % 100, 2, 10, QLatin1Char('0'));
}

// Three start and end pairs follow the prefix, read from T_START01, T_END01 and so on up to 03.
// The order must match the board's start-then-end layout that clearedTimeSetRecord blanks as six
// bounds.
RecordResult timeSetRecord(const SettingRow &timeSet, int number)
{
    RecordWriter w;
    w.raw(numberedPrefix(number));
    for (int n = 1; n <= 3; ++n) {
        boundOrZero(w, timeSet, QStringLiteral("T_START%1").arg(n, 2, 10, QLatin1Char('0')));
        boundOrZero(w, timeSet, QStringLiteral("T_END%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    return w.result();
}

RecordResult timeZoneRecord(const SettingRow &timeZone, int number)
{
    RecordWriter w;
    w.raw(numberedPrefix(number));
    for (const char *day : kDays) {
        const QString field = QLatin1String(day);
        // Only the first three characters of a day count. Blank gives "000", other text that is
        // not digits fails the record, and a number above 255 is sent as 0.
        const QString entry = timeZone.text(field).left(3);
        if (entry.trimmed().isEmpty())
            w.raw(QStringLiteral("000"));
        else if (!isDigitsOnly(entry))
            w.fail(field, entry, QStringLiteral("not a time set number"));
        else
            w.number(field, digitValue(entry) > 255 ? 0 : digitValue(entry), 3);
    }
    return w.result();
}

QString clearedTimeSetRecord(int number)
{
    // Six bounds of four digits each, 24 zeros after the prefix.
    return numberedPrefix(number) + QString(6 * 4, u'0');
}

QString clearedTimeZoneRecord(int number)
{
    // Nine days of three digits each, 27 zeros after the prefix.
    return numberedPrefix(number) + QString(std::size(kDays) * 3, u'0');
}

// The prefix is followed by both dates and then the time zones. The dates have no fallback, so a
// blank or impossible one fails the whole level.
RecordResult accessLevelRecord(const SettingRow &level, int number, const SettingTarget &target)
{
    RecordWriter w;
    w.raw(numberedPrefix(number));
    dayMonthYear(w, level, QStringLiteral("T_SDATE"));
    dayMonthYear(w, level, QStringLiteral("T_EDATE"));
    // One text holds the zones of the target's doors in groups of three characters; door 2 is read
    // from offset 6. Past the end mid() gives an empty string, so a short text leaves the
    // remaining doors at 0.
    const QString column = level.text(target.column());
    qint64 zones[32] = {};
    for (int door = 0; door < 32; ++door) {
        const QString group = column.mid(3 * door, 3).trimmed();
        if (group.isEmpty())
            continue;
        if (!isDigitsOnly(group)) {
            // The door number in the message counts from 0. The loop goes on to the next door.
            w.fail(target.column(), group, QStringLiteral("not a time zone number (door %1)").arg(door));
            continue;
        }
        zones[door] = digitValue(group) > 255 ? 0 : digitValue(group);
    }
    if (target.lift) {
        // The lift board keeps four slots per car door; only the first of each is used.
        for (int slot = 0; slot < 8; ++slot)
            w.number(target.column(), slot == 0 ? zones[0] : slot == 4 ? zones[1] : 0, 3);
    } else {
        for (qint64 zone : zones)
            w.number(target.column(), zone, 3);
    }
    return w.result();
}

QString clearedAccessLevelRecord(int number, const SettingTarget &target)
{
    // The 16 zeros cover two dates of eight digits. The zones take 24 zeros on a lift and 96 on
    // other boards, matching the slots that accessLevelRecord writes.
    return numberedPrefix(number) + QString(16, u'0') + QString((target.lift ? 8 : 32) * 3, u'0');
}

// Unused slots are filled with "0000", and holidays past the fiftieth are not read.
RecordResult holidayRecord(const QList<SettingRow> &holidays)
{
    RecordWriter w;
    for (int k = 0; k < kHolidaySlots; ++k) {
        if (k >= holidays.size()) {
            w.raw(QStringLiteral("0000"));
            continue;
        }
        const QString date = holidays.at(k).text(QStringLiteral("T_DATE"));
        // The date starts with the month: "12/25" gives "1225", the separator being skipped by
        // position.
        const QString mmdd = date.left(2) + date.mid(3, 2);
        // Any year: a leap year's, so that 02/29 is a day.
        if (mmdd.size() != 4 || !isDigitsOnly(mmdd)
            || !QDate(2000, date.left(2).toInt(), date.mid(3, 2).toInt()).isValid())
            w.fail(QStringLiteral("T_DATE"), date, QStringLiteral("not a month and day"));
        else
            w.raw(mmdd);
    }
    return w.result();
}

SettingDownload SendClearTimeSets()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearTimeSets));
    return download;
}

SettingDownload SendClearTimeZones()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearTimeZones));
    return download;
}

namespace {

// Shared by time sets and time zones. Rows whose T_NAME is not a number from 2 to 255 are skipped
// without an error; the others go through build.
SettingDownload numberedSettings(DownloadOp operation, const SettingTarget &target, const QList<SettingRow> &rows,
    RecordResult (*build)(const SettingRow &, int))
{
    SettingDownload download;
    DownloadStep step = bareStep(operation);
    bool pending = false;
    for (const SettingRow &row : rows) {
        const QString name = row.text(QStringLiteral("T_NAME"));
        if (!isDigitsOnly(name))
            continue;
        const qint64 number = digitValue(name);
        if (number < 2 || number > 255)
            continue;
        // Set before the record is built, so that a download in which every eligible row failed is
        // not reported as having nothing to send.
        pending = true;
        addRecord(download, step, target, build(row, int(number)));
    }
    if (!step.lines.isEmpty())
        download.steps.append(step);
    else if (!pending) {
        step.nothingToSend = true;
        download.steps.append(step);
    }
    return download;
}

} // namespace

SettingDownload SendTimeSets(const SettingTarget &target, const QList<SettingRow> &timeSets)
{
    return numberedSettings(DownloadOp::SendTimeSets, target, timeSets, timeSetRecord);
}

SettingDownload SendTimeZones(const SettingTarget &target, const QList<SettingRow> &timeZones)
{
    return numberedSettings(DownloadOp::SendTimeZones, target, timeZones, timeZoneRecord);
}

// Unlike numberedSettings, this clears the old levels first and reports a T_NAME that is not a
// number. A blank name counts as 0 and is skipped quietly.
SettingDownload SendAccessLevels(const SettingTarget &target, const QList<SettingRow> &levels)
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearAccessLevels));
    DownloadStep step = bareStep(DownloadOp::SendAccessLevels);
    // Ties the new levels to the clearing step queued before them.
    step.onlyAfterSuccess = true;
    bool pending = false;
    for (const SettingRow &level : levels) {
        const QString name = level.text(QStringLiteral("T_NAME")).trimmed();
        if (!name.isEmpty() && !isDigitsOnly(name)) {
            download.errors.append(QStringLiteral("T_NAME \"%1\": not a number").arg(name));
            continue;
        }
        const qint64 number = name.isEmpty() ? 0 : digitValue(name);
        if (number < 2 || number > 255)
            continue;
        pending = true;
        addRecord(download, step, target, accessLevelRecord(level, int(number), target));
    }
    if (step.lines.isEmpty() && !pending)
        step.nothingToSend = true;
    if (!step.lines.isEmpty() || step.nothingToSend)
        download.steps.append(step);
    return download;
}

// An empty list still gives one record, made of "0000" slots. A type other than 1 or 2 gives a
// download without steps.
SettingDownload SendHolidays(const SettingTarget &target, int type, const QList<SettingRow> &holidays)
{
    if (type != 1 && type != 2)
        return {};
    SettingDownload download;
    DownloadStep step = bareStep(type == 1 ? DownloadOp::SendHolidays1 : DownloadOp::SendHolidays2);
    addRecord(download, step, target, holidayRecord(holidays));
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}
