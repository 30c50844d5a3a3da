#pragma once
// The setting records of the reload-settings form: for each kind of setting,
// the fixed-width records that carry it to one controller, wrapped in download
// lines, and the order of operations (clear first, then the records) that the
// download dialog runs. Everything here is a pure function of table rows and
// of the controller it is meant for, so the records can be checked exactly.
//
// Rows come in as SettingRow values: a snapshot of a table's current row, or
// a field list made by hand. Builders take the rows of a whole table in the
// order the table is walked (rowsOf() walks a table component).
//
// A value that cannot go into its field (letters in a number, more digits
// than the field holds) is reported in SettingDownload::errors naming the
// field, and the record it belongs to is not sent; the other records are.

#include "comm/download/DownloadOperations.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DbfTable;
struct TController;

// The field values of one table row. Names are matched without regard to
// case, and a name longer than ten characters by its first ten, as the
// dBase files store them. A missing field reads as blank.
class SettingRow
{
public:
    SettingRow() = default;
    SettingRow(std::initializer_list<std::pair<QString, QString>> values);
    explicit SettingRow(const QHash<QString, QString> &values);
    // The current row of an open table.
    static SettingRow fromTable(DbfTable &table);

    // The field's text without trailing blanks.
    QString text(const QString &field) const;
    void set(const QString &field, const QString &value);

private:
    static QString key(const QString &field);
    QHash<QString, QString> m_values;
};

// Every row of an open table, from its first row in the order of its index.
QList<SettingRow> rowsOf(DbfTable &table);

// The controller the records are built for.
struct SettingTarget
{
    QString name;
    int bus = 0;
    int unit = 0;
    bool lift = false;
    bool fingerprint = false;

    static SettingTarget of(const TController &controller, int bus, int unit);
    // Name padded to 12, bus and unit as two digits each.
    QString linePrefix() const;
    QString line(const QString &record) const { return linePrefix() + record; }
    // The access level column of this controller: "C" + bus + unit.
    QString column() const;
};

// One record, or why it could not be made.
struct RecordResult
{
    QString record;
    QString error; // names the field; empty when the record is good
    bool ok() const { return error.isEmpty(); }
};

// One run of the download dialog.
struct DownloadStep
{
    DownloadOp operation = DownloadOp::SendDateTime;
    QStringList lines; // download lines
    QString singleData;
    bool onlyAfterSuccess = false; // skipped when the step before it failed
    bool nothingToSend = false; // warns "Nothing to send.." instead of running the dialog
};

struct SettingDownload
{
    QList<DownloadStep> steps;
    QStringList errors; // records left out, one text each
    QStringList missingAccessLevels; // cards whose access level is not in the table: "(T_ACCESS)"
};

// ---- Controller and doors.
RecordResult doorRecord(const SettingRow &door, bool lift);
RecordResult fpDoorRecord(const SettingRow &door);
// What a controller is sent for a deleted door: its door number (a lift
// controller's by the lift rule), 13 "0", the installation's six-digit door
// master PIN and 77 "0", 98 characters; a fingerprint controller's: the door
// number and 102 "0", 104 characters.
RecordResult doorDeleteRecord(const SettingRow &door, bool lift, const QString &masterPin);
RecordResult fpDoorDeleteRecord(const SettingRow &door);
RecordResult globalDoorRecord(const SettingRow &param, bool fingerprint);
// One record per entry 1..3.
QList<RecordResult> gsmPhoneBookRecords(const SettingRow &controller);
QString gsmModeRecord(const SettingRow &controller);
QString dateTimeData(const QDateTime &at);

SettingDownload SendClearMemory();
SettingDownload SendClearAntiPassback();
SettingDownload SendClearLockOut();
SettingDownload SendDateTime(); // the station's clock
SettingDownload SendLcdHeader(const SettingRow &controller);
SettingDownload SendGsmPhoneBook(const SettingTarget &target, const SettingRow &controller);
SettingDownload SendGsmMode(const SettingTarget &target, const SettingRow &controller);
SettingDownload SendSecurityMode(const SettingTarget &target, int mode);
SettingDownload SendDoorParams(const SettingTarget &target, const QList<SettingRow> &doors);
SettingDownload SendFPDoorParams(const SettingTarget &target, const QList<SettingRow> &doors);
SettingDownload SendGlobalDoor(const SettingTarget &target, const SettingRow &param);

// ---- Time sets, time zones, door access levels, holidays.
// The type digit and the number modulo 100 that lead these records.
QString numberedPrefix(int number);
RecordResult timeSetRecord(const SettingRow &timeSet, int number);
RecordResult timeZoneRecord(const SettingRow &timeZone, int number);
// What a controller is sent when a time set or time zone is deleted: the
// same record with every bound or day cleared to zeros.
QString clearedTimeSetRecord(int number);
QString clearedTimeZoneRecord(int number);
RecordResult accessLevelRecord(const SettingRow &level, int number, const SettingTarget &target);
// What a controller is sent when an access level is deleted: the number, both
// dates as eight zeros and every door's (or lift slot's) time zone "000".
QString clearedAccessLevelRecord(int number, const SettingTarget &target);
RecordResult holidayRecord(const QList<SettingRow> &holidays);

SettingDownload SendClearTimeSets();
SettingDownload SendTimeSets(const SettingTarget &target, const QList<SettingRow> &timeSets);
SettingDownload SendClearTimeZones();
SettingDownload SendTimeZones(const SettingTarget &target, const QList<SettingRow> &timeZones);
SettingDownload SendAccessLevels(const SettingTarget &target, const QList<SettingRow> &levels);
SettingDownload SendHolidays(const SettingTarget &target, int type, const QList<SettingRow> &holidays);

// ---- Cards, SMS and fingerprints.
// The card number of a card user row, padded to 10.
RecordResult cardNumber(const SettingRow &user);
// today is "yyyy/mm/dd".
RecordResult cardRecord(const SettingRow &user, const SettingTarget &target, const QString &today);
RecordResult smsMailBoxRecord(const SettingRow &user, const QString &message);

SettingDownload SendClearCards();
// accessExists: whether the access level table holds the level of that name.
SettingDownload SendAllCards(const SettingTarget &target, const QList<SettingRow> &users,
    const std::function<bool(const QString &)> &accessExists);
SettingDownload SendClearSms();
SettingDownload SendSmsUsers(const SettingTarget &target, const QList<SettingRow> &users);
// smsText: T_DESC of the SMS message of that name, nothing when there is none.
SettingDownload SendSmsMailBox(const SettingTarget &target, const QList<SettingRow> &users,
    const std::function<std::optional<QString>(const QString &)> &smsText);
SettingDownload SendClearFPTemplates();
SettingDownload SynchronizeFPDatabase(); // sends nothing

// ---- The card update form's records: each begins with the card number
// (ten digits; the download dialog cuts it for a short-card controller).
// Fixed positions stay fixed: an empty field goes as zeros of its width, a
// match number or guard tour shift that is not all digits as zeros, a level
// that is not all digits as zeros; a value too wide for its field refuses
// the record. today is "yyyy/mm/dd".
// The card number as these records carry it: the field padded to ten with
// blanks and every blank made "0"; refused when that is not ten digits.
RecordResult updateCardNumber(const SettingRow &user);
// Install (29 characters; 31 for a fingerprint or a lift controller).
RecordResult cardInstallRecord(const SettingRow &user, const SettingTarget &target, const QString &today);
// Status (15 characters; 16 for a fingerprint controller).
RecordResult cardStatusRecord(const SettingRow &user, const SettingTarget &target, const QString &today);
RecordResult cardPinRecord(const SettingRow &user);
RecordResult cardDoorLevelRecord(const SettingRow &user);
RecordResult cardFloorLevelRecord(const SettingRow &user);
RecordResult cardDualCardRecord(const SettingRow &user);
// Fingerprint lines: read or delete ("0" + card; template IDs "1" in or
// "4" out + card), the user ID restored ("0" + card + T_RX7000_FPID), a
// template ID restored (side "1" in or "2" out, the count, the card, the
// template ID), the card of one fingerprint user ID ("2" + "%04d").
RecordResult fpUserIdReadLine(const SettingRow &user);
RecordResult fpTemplateIdReadLine(const SettingRow &user, bool outReader);
RecordResult fpUserIdRestoreLine(const SettingRow &user);
RecordResult fpTemplateIdRestoreLine(const SettingRow &user, bool outReader, int count, const QString &templateId);
RecordResult fpTemplateDeleteLine(const SettingRow &user);
QString fpCardQueryLine(int userId);

// ---- Interlocking, guard tour, relays, floors.
RecordResult interlockRecord(const SettingRow &group);
// Two lines per time set.
QList<RecordResult> gtTimeSetRecords(const SettingRow &timeSet);
RecordResult gtRouteRecord(const SettingRow &route);
RecordResult gtShiftRecord(const SettingRow &shift);
RecordResult gtScheduleRecord(const SettingRow &schedule);
// relay: the event relay row, none for relay "000" or a missing row.
RecordResult eventRelayRecord(const std::optional<SettingRow> &relay);
RecordResult floorZoneRecord(const SettingRow &zone);
RecordResult floorAccessRecord(const SettingRow &level, const SettingTarget &target);

SettingDownload SendClearInterlock();
SettingDownload SendInterlockGroups(const SettingTarget &target, const QList<SettingRow> &groups);
SettingDownload SendClearGTUsers(const SettingTarget &target);
SettingDownload SendClearGTTimeSets(const SettingTarget &target);
SettingDownload SendGTTimeSets(const SettingTarget &target, const QList<SettingRow> &timeSets);
SettingDownload SendClearGTRoutes(const SettingTarget &target);
SettingDownload SendGTRoutes(const SettingTarget &target, const QList<SettingRow> &routes);
SettingDownload SendClearGTShifts(const SettingTarget &target);
SettingDownload SendGTShifts(const SettingTarget &target, const QList<SettingRow> &shifts);
SettingDownload SendClearGTSchedules(const SettingTarget &target);
SettingDownload SendGTSchedules(const SettingTarget &target, const QList<SettingRow> &schedules);
SettingDownload SendGPRelayMode(int mode);
// controller: the controller's row, none when its name is no longer in the table.
SettingDownload SendGPRelayTimeZone(const SettingTarget &target, const std::optional<SettingRow> &controller);
// relayByName: the event relay row of that "%03d" name.
SettingDownload SendEventRelay(const SettingTarget &target, const std::optional<SettingRow> &controller,
    const std::function<std::optional<SettingRow>(const QString &)> &relayByName);
SettingDownload SendFloorZones(const SettingTarget &target, const QList<SettingRow> &zones);
SettingDownload SendFloorAccess(const SettingTarget &target, const QList<SettingRow> &levels);
