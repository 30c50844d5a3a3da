/*
 * Turns table rows into the fixed-width text records that carry settings to a controller, and
 * wraps them as steps for the download dialog. A row is first copied into a SettingRow; a record
 * function then reads its fields by name and appends them in order to a RecordWriter, whose
 * result() gives either the whole record or the first error. Records bound for a named controller
 * get its line prefix, and a refused one leaves its error in the download instead of a line. The
 * order of the append calls is the record layout, so moving or dropping one shifts everything
 * behind it. Nothing is kept between calls, but SendDateTime() reads the clock and rowsOf() moves
 * the table's cursor.
 */
#include "comm/download/SettingRecords.h"

#include "comm/commsys/TController.h"
#include "comm/download/SettingRecordWriter.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"

#include <limits>

// ---------------------------------------------------------------- rows

SettingRow::SettingRow(std::initializer_list<std::pair<QString, QString>> values)
{
    for (const auto &[field, value] : values)
        set(field, value);
}

SettingRow::SettingRow(const QHash<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        set(it.key(), it.value());
}

// Copies the texts out, so the result keeps its values when the table moves on to another row.
SettingRow SettingRow::fromTable(DbfTable &table)
{
    SettingRow row;
    for (int i = 0; i < table.fieldCount(); ++i)
        row.set(table.fieldDef(i).name, table.field(i).asString());
    return row;
}

// Both set() and text() go through this, so a long name finds its value: "T_CARDPINFPTZ" is stored
// and looked up as "T_CARDPINF". Two names with the same first ten characters share one entry, and
// the last one set stays.
QString SettingRow::key(const QString &field)
{
    return field.left(10).toUpper();
}

QString SettingRow::text(const QString &field) const
{
    // A missing field gives an empty string here, so callers cannot tell it from a blank one.
    // Leading blanks are kept; callers that must ignore them trim the text themselves.
    QString value = m_values.value(key(field));
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

void SettingRow::set(const QString &field, const QString &value)
{
    m_values.insert(key(field), value);
}

// Leaves the table at its end; a caller that needs its old row must go back to it.
QList<SettingRow> rowsOf(DbfTable &table)
{
    QList<SettingRow> rows;
    for (table.first(); !table.eof(); table.next())
        rows.append(SettingRow::fromTable(table));
    return rows;
}

// ---------------------------------------------------------------- target

SettingTarget SettingTarget::of(const TController &controller, int bus, int unit)
{
    SettingTarget target;
    target.name = controller.Name;
    target.bus = bus;
    target.unit = unit;
    target.lift = controller.LiftController;
    target.fingerprint = controller.FingerprintModel;
    return target;
}

QString SettingTarget::linePrefix() const
{
    // The last argument of leftJustified cuts a longer name to 12, so the address always starts at
    // the same position. "LOBBY" on bus 3, unit 12 gives "LOBBY", seven blanks and "0312". Two is
    // only a minimum width for bus and unit: a value of 100 or more would push the record to the
    // right.
    return name.leftJustified(12, QLatin1Char(' '), true)
        + QStringLiteral("%1%2").arg(bus, 2, 10, QLatin1Char('0')).arg(unit, 2, 10, QLatin1Char('0'));
}

QString SettingTarget::column() const
{
    // Bus 3, unit 12 gives "C0312".
    return QStringLiteral("C%1%2").arg(bus, 2, 10, QLatin1Char('0')).arg(unit, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- fields

bool isDigitsOnly(const QString &text)
{
    // Without this check an empty text would pass the loop and count as the number 0.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Expects a text that isDigitsOnly() accepted; other characters would be reckoned in as if they
// were digits.
qint64 digitValue(const QString &text)
{
    qint64 value = 0;
    for (QChar c : text) {
        // Tests before multiplying, since signed overflow is undefined. The limit leaves room for
        // a last digit of 9, and the saturated value has 19 digits, so number() refuses it for any
        // narrower field.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Blank or malformed zones become 0 without an error, unlike the fields read by numberOf(). A
// leading blank also makes the text malformed, as nothing is trimmed here.
qint64 zoneValue(const QString &text)
{
    return isDigitsOnly(text) ? digitValue(text) : 0;
}

QString yesNo(const QString &text)
{
    return text == QLatin1String("Y") ? QStringLiteral("1") : QStringLiteral("0");
}

bool isTimeOfDay(qint64 hhmm)
{
    // 1275 fails on its minutes (75) and 2400 on its hours (24). The sign needs its own test: -5 /
    // 100 is 0 and -5 % 100 is -5, which would pass both other limits.
    return hhmm >= 0 && hhmm / 100 <= 23 && hhmm % 100 <= 59;
}

void RecordWriter::timeOfDay(const QString &field, qint64 hhmm)
{
    if (!isTimeOfDay(hhmm))
        fail(field, QStringLiteral("%1").arg(hhmm, 4, 10, QLatin1Char('0')), QStringLiteral("not a time of day"));
    else
        number(field, hhmm, 4);
}

void RecordWriter::fail(const QString &field, const QString &value, const QString &why)
{
    // Later failures of the same record are dropped, so the message names the first bad field in
    // record order. The three texts go in with a single arg() call, so a "%" sequence inside a
    // field's value is not replaced in turn.
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 \"%2\": %3").arg(field, value, why);
}

void RecordWriter::number(const QString &field, qint64 value, int width)
{
    const QString digits = QString::number(value);
    // The number is never cut to fit: 7 at width 3 becomes "007", while 1000 at width 3 fails. A
    // negative value takes the same path, as its sign has no place in the record.
    if (value < 0 || digits.size() > width) {
        fail(field, digits, QStringLiteral("more than %1 digits").arg(width));
        m_record += QString(width, QLatin1Char('0'));
        return;
    }
    m_record += digits.rightJustified(width, QLatin1Char('0'));
}

void RecordWriter::numberOf(const QString &field, const QString &text, int width)
{
    const QString trimmed = text.trimmed();
    if (!isDigitsOnly(trimmed)) {
        fail(field, text, QStringLiteral("not a number"));
        m_record += QString(width, QLatin1Char('0'));
        return;
    }
    // The value counts here, not the length of the text: "0007" fits a width of 2 as "07", whereas
    // digits() would refuse it.
    number(field, digitValue(trimmed), width);
}

// Works on the text itself, so its length is what must fit. At width 4, "42" becomes "0042", blank
// becomes "0000" and "00042" is refused although its value is small.
void RecordWriter::digits(const QString &field, const QString &text, int width)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !isDigitsOnly(trimmed)) {
        fail(field, text, QStringLiteral("not a number"));
        m_record += QString(width, QLatin1Char('0'));
    } else if (trimmed.size() > width) {
        fail(field, text, QStringLiteral("more than %1 digits").arg(width));
        m_record += QString(width, QLatin1Char('0'));
    } else {
        m_record += trimmed.rightJustified(width, QLatin1Char('0'));
    }
}

// Too long a value is refused rather than cut, and letters are accepted.
void RecordWriter::text(const QString &field, const QString &value, int width)
{
    if (value.size() > width) {
        fail(field, value, QStringLiteral("more than %1 characters").arg(width));
        m_record += QString(width, QLatin1Char(' '));
        return;
    }
    m_record += value.leftJustified(width, QLatin1Char(' '));
}

RecordResult RecordWriter::result() const
{
    // A failed record is handed back empty, so a half-right record cannot reach a line; the filler
    // written after a failure is dropped with it.
    if (failed())
        return { QString(), m_error };
    return { m_record, QString() };
}

DownloadStep bareStep(DownloadOp operation)
{
    DownloadStep step;
    step.operation = operation;
    return step;
}

// Puts the result in exactly one place, so one bad row does not hold back the others of the same
// step.
void addRecord(SettingDownload &download, DownloadStep &step, const SettingTarget &target, const RecordResult &r)
{
    if (r.ok())
        step.lines.append(target.line(r.record));
    else
        download.errors.append(r.error);
}

int addressValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // At most four digits are accepted, which keeps the value well inside an int. Leading zeros do
    // not matter: "03" and "3" both give 3.
    return isDigitsOnly(trimmed) && trimmed.size() <= 4 ? int(digitValue(trimmed)) : -1;
}

// Compares numbers, not texts, so "01" in the table matches bus 1. A row with an unreadable
// address gives -1, matches no real controller and is passed over without an error.
bool isOnController(const SettingRow &row, const SettingTarget &target, const QString &unitField)
{
    return addressValue(row.text(QStringLiteral("T_BUSNO"))) == target.bus
        && addressValue(row.text(unitField)) == target.unit;
}

namespace {

SettingDownload single(const DownloadStep &step)
{
    SettingDownload download;
    download.steps.append(step);
    return download;
}

// T_EMER: the modes the controllers know, anything else off.
QString emergencyMode(const QString &text)
{
    // Only the first character decides: "25" gives "2", while blank, "7" and a text with a leading
    // blank give "0".
    const QString first = text.left(1);
    return (first >= QLatin1String("0") && first <= QLatin1String("3") && first.size() == 1) ? first
                                                                                             : QStringLiteral("0");
}

// Nine characters, four numbers of two digits and one flag, shared by the door records of both
// controller kinds. A blank number refuses the record.
void doorHead(RecordWriter &w, const SettingRow &door)
{
    for (const char *field : { "T_LOCK", "T_OPEN", "T_INZONE", "T_OUTZONE" })
        w.numberOf(QLatin1String(field), door.text(QLatin1String(field)), 2);
    w.raw(yesNo(door.text(QStringLiteral("T_FIREALM"))));
}

void zone(RecordWriter &w, const SettingRow &row, const QString &field)
{
    // Blank gives "000" and "12" gives "012"; a zone of four significant digits refuses the
    // record.
    w.number(field, zoneValue(row.text(field)), 3);
}

} // namespace

// ---------------------------------------------------------------- records

RecordResult doorRecord(const SettingRow &door, bool lift)
{
    RecordWriter w;
    // Checked here rather than by numberOf(), because the number is changed before it is written.
    const QString doorText = door.text(QStringLiteral("T_DOORNO")).trimmed();
    if (!isDigitsOnly(doorText)) {
        w.fail(QStringLiteral("T_DOORNO"), doorText, QStringLiteral("not a number"));
        return w.result();
    }
    qint64 doorNo = digitValue(doorText);
    // The lift board answers on its fifth door position for every car door.
    if (lift && doorNo != 0)
        doorNo = 4;
    // Door 2 goes out as "03" on an ordinary controller and as "05" on a lift. A lift's door 0
    // keeps its own position, "01".
    w.number(QStringLiteral("T_DOORNO"), doorNo + 1, 2);
    doorHead(w, door);
    w.digits(QStringLiteral("T_EPIN"), door.text(QStringLiteral("T_EPIN")), 4);
    w.digits(QStringLiteral("T_MASTER"), door.text(QStringLiteral("T_MASTER")), 6);
    // The zeros hold the place of the zone on controllers without a lift, so that T_CPINTZ and the
    // fields behind it stay in position.
    if (lift)
        zone(w, door, QStringLiteral("T_ALRTZ"));
    else
        w.raw(QStringLiteral("000"));
    zone(w, door, QStringLiteral("T_CPINTZ"));
    w.raw(emergencyMode(door.text(QStringLiteral("T_EMER"))));
    for (const char *field : { "T_PINM", "T_CPM", "T_SEC", "T_COMM" })
        w.raw(yesNo(door.text(QLatin1String(field))));
    for (int n = 1; n <= 2; ++n) {
        w.digits(QStringLiteral("T_PIN%1").arg(n), door.text(QStringLiteral("T_PIN%1").arg(n)), 4);
        zone(w, door, QStringLiteral("T_PIN%1TZ").arg(n));
    }
    // The fields below are not read for a lift, so a blank T_APEL, which refuses an ordinary
    // door's record, does not matter here.
    if (lift) {
        w.raw(QString(43, QLatin1Char('0')));
        return w.result();
    }
    zone(w, door, QStringLiteral("T_EBTZ"));
    w.numberOf(QStringLiteral("T_APEL"), door.text(QStringLiteral("T_APEL")), 2);
    zone(w, door, QStringLiteral("T_ARMTZ"));
    w.numberOf(QStringLiteral("T_ARMD"), door.text(QStringLiteral("T_ARMD")), 2);
    w.numberOf(QStringLiteral("T_DARMD"), door.text(QStringLiteral("T_DARMD")), 2);
    w.raw(yesNo(door.text(QStringLiteral("T_ALM"))));
    zone(w, door, QStringLiteral("T_ALOTZ"));
    for (int n = 1; n <= 2; ++n) {
        w.digits(QStringLiteral("T_APIN%1").arg(n), door.text(QStringLiteral("T_APIN%1").arg(n)), 4);
        zone(w, door, QStringLiteral("T_APIN%1TZ").arg(n));
    }
    w.raw(yesNo(door.text(QStringLiteral("T_DCAM"))));
    // Read like a zone, so blank gives "00" instead of an error, but with two digits: 100 is
    // refused.
    w.number(QStringLiteral("T_INTER"), zoneValue(door.text(QStringLiteral("T_INTER"))), 2);
    w.raw(yesNo(door.text(QStringLiteral("T_ILGM"))));
    w.raw(yesNo(door.text(QStringLiteral("T_COUNTM"))));
    zone(w, door, QStringLiteral("T_COUNTTZ"));
    w.numberOf(QStringLiteral("T_MAXCOUNT"), door.text(QStringLiteral("T_MAXCOUNT")), 4);
    return w.result();
}

namespace {

// The door number as the controller counts (from 1); a lift board answers on
// its fifth door position for every car door.
void doorNumber(RecordWriter &w, const SettingRow &door, bool lift)
{
    // Returns at once on a bad number; the caller goes on appending, and result() then drops the
    // whole record.
    const QString doorText = door.text(QStringLiteral("T_DOORNO")).trimmed();
    if (!isDigitsOnly(doorText)) {
        w.fail(QStringLiteral("T_DOORNO"), doorText, QStringLiteral("not a number"));
        return;
    }
    qint64 doorNo = digitValue(doorText);
    if (lift && doorNo != 0)
        doorNo = 4;
    w.number(QStringLiteral("T_DOORNO"), doorNo + 1, 2);
}

} // namespace

// The 13 zeros put the master PIN where doorRecord() has T_MASTER: 2 + 13 is 15 characters, the
// same as 2 for the door, 9 for the door head and 4 for T_EPIN.
RecordResult doorDeleteRecord(const SettingRow &door, bool lift, const QString &masterPin)
{
    RecordWriter w;
    doorNumber(w, door, lift);
    w.raw(QString(13, QLatin1Char('0')));
    w.digits(QStringLiteral("DoorMasterPIN"), masterPin, 6);
    w.raw(QString(77, QLatin1Char('0')));
    return w.result();
}

RecordResult fpDoorDeleteRecord(const SettingRow &door)
{
    RecordWriter w;
    doorNumber(w, door, false);
    w.raw(QString(102, QLatin1Char('0')));
    return w.result();
}

RecordResult fpDoorRecord(const SettingRow &door)
{
    RecordWriter w;
    // This first writer only checks the stored number, and its text is not used. It limits the
    // number to two digits before 1 is added; 99 passes here but fails below, as 100 does not fit.
    w.numberOf(QStringLiteral("T_DOORNO"), door.text(QStringLiteral("T_DOORNO")), 2);
    if (w.failed())
        return w.result();
    // The stored door number counts from 0, the controller's from 1.
    RecordWriter n;
    const qint64 doorNo = digitValue(door.text(QStringLiteral("T_DOORNO")).trimmed());
    n.number(QStringLiteral("T_DOORNO"), doorNo + 1, 2);
    doorHead(n, door);
    n.raw(emergencyMode(door.text(QStringLiteral("T_EMER"))));
    n.raw(yesNo(door.text(QStringLiteral("T_SEC"))));
    for (const char *field :
        { "T_ALRTZ", "T_EBTZ", "T_CARDTZ", "T_CPINTZ", "T_PINFPTZ", "T_CARDFPTZ", "T_CARDPINFPTZ", "T_DUALPINFPTZ" })
        zone(n, door, QLatin1String(field));
    // Each PIN is followed directly by its own zone, seven characters a pair.
    for (int pin = 1; pin <= 10; ++pin) {
        n.digits(QStringLiteral("T_PIN%1").arg(pin), door.text(QStringLiteral("T_PIN%1").arg(pin)), 4);
        zone(n, door, QStringLiteral("T_PIN%1TZ").arg(pin));
    }
    n.text(QStringLiteral("T_PASSWORD"), door.text(QStringLiteral("T_PASSWORD")), 10);
    return n.result();
}

RecordResult globalDoorRecord(const SettingRow &param, bool fingerprint)
{
    RecordWriter w;
    w.raw(yesNo(param.text(QStringLiteral("T_LO"))));
    w.raw(QStringLiteral("1"));
    w.raw(yesNo(param.text(QStringLiteral("T_ANTIPB"))));
    w.raw(yesNo(param.text(QStringLiteral("T_CHKEXPR"))));
    // This form is 104 characters long, 4 leading ones and ten user fields of 10; the other form
    // below is 82.
    if (fingerprint) {
        for (int n = 1; n <= 10; ++n)
            w.text(QStringLiteral("T_FPUSER%1").arg(n), param.text(QStringLiteral("T_FPUSER%1").arg(n)), 10);
        return w.result();
    }
    // Written as text, not with digits(): "12" goes out with two blanks behind it instead of as
    // "0012", and letters are not refused.
    for (int n = 1; n <= 10; ++n)
        w.text(QStringLiteral("T_PIN%1").arg(n), param.text(QStringLiteral("T_PIN%1").arg(n)), 4);
    // The ten zones follow as a block after the ten PINs, not in pairs as in the door records.
    for (int n = 1; n <= 10; ++n)
        zone(w, param, QStringLiteral("T_PIN%1TZ").arg(n));
    w.text(QStringLiteral("T_FACCODE"), param.text(QStringLiteral("T_FACCODE")), 4);
    w.raw(yesNo(param.text(QStringLiteral("T_GTMODE"))));
    zone(w, param, QStringLiteral("T_GTTZ"));
    return w.result();
}

QList<RecordResult> gsmPhoneBookRecords(const SettingRow &controller)
{
    QList<RecordResult> records;
    for (int n = 1; n <= 3; ++n) {
        const QString field = QStringLiteral("T_EPHONE%1").arg(n);
        const QString phone = controller.text(field).trimmed();
        RecordWriter w;
        w.number(QStringLiteral("entry"), n, 2);
        // An entry that is blank or holds anything but digits is not an error: it goes out as ten
        // zeros. Only too many digits refuse the record.
        if (!isDigitsOnly(phone))
            w.raw(QString(10, QLatin1Char('0')));
        else if (phone.size() > 10)
            w.fail(field, phone, QStringLiteral("more than 10 digits"));
        else
            w.raw(phone.leftJustified(10, QLatin1Char('N')));
        records.append(w.result());
    }
    return records;
}

QString gsmModeRecord(const SettingRow &controller)
{
    // Trimmed first because yesNo() accepts nothing but an exact "Y".
    return yesNo(controller.text(QStringLiteral("T_GSMMODE")).trimmed());
}

QString dateTimeData(const QDateTime &at)
{
    // Fourteen digits with the year first and a 24-hour clock; an invalid time gives an empty
    // text.
    return at.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// ---------------------------------------------------------------- builders

SettingDownload SendClearMemory()
{
    // The step has neither lines nor data and so names no controller; whoever runs it must supply
    // the address.
    return single(bareStep(DownloadOp::ClearMemory));
}

SettingDownload SendClearAntiPassback()
{
    return single(bareStep(DownloadOp::ClearAntiPassback));
}

SettingDownload SendClearLockOut()
{
    return single(bareStep(DownloadOp::ClearLockOut));
}

SettingDownload SendDateTime()
{
    DownloadStep step = bareStep(DownloadOp::SendDateTime);
    // The time is taken when the step is built, not when it is sent, so a step that waits carries
    // an old time.
    step.singleData = dateTimeData(Clock::current().now());
    return single(step);
}

SettingDownload SendLcdHeader(const SettingRow &controller)
{
    const QString header = controller.text(QStringLiteral("T_CHEADER")).trimmed();
    // A blank header is no error: the download comes back without steps, so nothing is sent.
    if (header.isEmpty())
        return {};
    SettingDownload download;
    RecordWriter w;
    // The width is the header's own length up to 20, so a short header gets no blanks behind it.
    // One of 25 characters is measured against 20 and refused.
    w.text(QStringLiteral("T_CHEADER"), header, header.size() > 20 ? 20 : header.size());
    const RecordResult r = w.result();
    if (!r.ok()) {
        download.errors.append(r.error);
        return download;
    }
    DownloadStep step = bareStep(DownloadOp::SendLcdHeader);
    step.singleData = r.record;
    download.steps.append(step);
    return download;
}

SettingDownload SendGsmPhoneBook(const SettingTarget &target, const SettingRow &controller)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::SendGsmPhoneBook);
    // Entries are judged one by one, so a number that is too long does not keep the other two from
    // being sent.
    for (const RecordResult &r : gsmPhoneBookRecords(controller))
        addRecord(download, step, target, r);
    download.steps.append(step);
    return download;
}

SettingDownload SendGsmMode(const SettingTarget &target, const SettingRow &controller)
{
    DownloadStep step = bareStep(DownloadOp::SendGsmMode);
    step.lines.append(target.line(gsmModeRecord(controller)));
    return single(step);
}

SettingDownload SendSecurityMode(const SettingTarget &target, int mode)
{
    // Any other mode gives an empty download with no step and no error, so the caller gets no
    // message.
    if (mode != 0 && mode != 1)
        return {};
    DownloadStep step = bareStep(DownloadOp::SendSecurityModeAllDoors);
    step.lines.append(target.line(mode == 1 ? QStringLiteral("001") : QStringLiteral("000")));
    return single(step);
}

namespace {

// Filters the doors by address and gathers their records into one step; build makes the record for
// the kind of controller.
SettingDownload doorParams(const SettingTarget &target, const QList<SettingRow> &doors,
    const std::function<RecordResult(const SettingRow &)> &build)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::SendDoors);
    bool pending = false;
    for (const SettingRow &door : doors) {
        if (!isOnController(door, target, QStringLiteral("T_ADDR")))
            continue;
        pending = true;
        addRecord(download, step, target, build(door));
    }
    // When no door matches or each one is refused, no step is added, but the errors are still
    // returned.
    if (pending && !step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

} // namespace

SettingDownload SendDoorParams(const SettingTarget &target, const QList<SettingRow> &doors)
{
    // The lift rule comes from the target, not from the door row. The lambda may hold target by
    // reference because doorParams() calls it only before returning.
    return doorParams(target, doors, [&](const SettingRow &door) { return doorRecord(door, target.lift); });
}

// Takes no notice of target.lift, as fpDoorRecord() has no lift form.
SettingDownload SendFPDoorParams(const SettingTarget &target, const QList<SettingRow> &doors)
{
    return doorParams(target, doors, [](const SettingRow &door) { return fpDoorRecord(door); });
}

SettingDownload SendGlobalDoor(const SettingTarget &target, const SettingRow &param)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::SendGlobalDoor);
    addRecord(download, step, target, globalDoorRecord(param, target.fingerprint));
    // There is only one record, so a refused one leaves an error and no step.
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}
