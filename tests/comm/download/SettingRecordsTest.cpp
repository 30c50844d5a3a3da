// The setting records of the reload-settings form, character by character,
// and their acceptance by the simulated controller.

#include "comm/download/SettingRecords.h"
#include "DownloadOpNames.h"
#include "SimRecords.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

namespace {

using Op = DownloadOp;

// The default target is an ordinary controller at bus 0, unit 3. Its name and address must agree
// with kPrefix, or expectAccepted rejects the lines built for it.
SettingTarget target(bool lift = false, bool fingerprint = false)
{
    SettingTarget t;
    t.name = QStringLiteral("CTRL-A");
    t.bus = 0;
    t.unit = 3;
    t.lift = lift;
    t.fingerprint = fingerprint;
    return t;
}

// Twelve columns of name, two digits of bus and two of unit. The tests cut these sixteen
// characters off with mid(16) to reach the record.
const QString kPrefix = QStringLiteral("CTRL-A      0003");

// The row is taken by value, so the shared rows such as kDoor and kUser stay as they are and each
// case starts from the same values.
SettingRow with(SettingRow row, const QList<std::pair<QString, QString>> &changes)
{
    for (const auto &[field, value] : changes)
        row.set(field, value);
    return row;
}

// The numbered settings: the line's type digit completes the command.
bool numbered(DownloadOp operation)
{
    return operation == Op::SendTimeSets || operation == Op::SendTimeZones || operation == Op::SendAccessLevels;
}

// Gives the command under which a record travels, so that the simulator can be asked about it. An
// operation that is not in the table gives an empty string, which expectAccepted treats as a
// failure.
QString command(DownloadOp operation, const QString &record)
{
    static const QMap<DownloadOp, QString> commands = { { Op::SendDoors, "10" }, { Op::SendHolidays1, "50" },
        { Op::SendHolidays2, "51" }, { Op::SendSecurityModeAllDoors, "61" }, { Op::SendGlobalDoor, "B0" },
        { Op::SendGsmPhoneBook, "B2" }, { Op::SendGsmMode, "B3" }, { Op::SendCards, "CB" }, { Op::SendSmsUsers, "CL" },
        { Op::UpdateSmsMessages, "CM" }, { Op::SendInterlockGroups, "D2" }, { Op::SendGTTimeSets, "E4" },
        { Op::SendGTRoutes, "E7" }, { Op::SendGTShifts, "EA" }, { Op::SendGTSchedules, "ED" },
        { Op::SendGPRelayTimeZones, "G2" }, { Op::SendEventRelays, "F1" }, { Op::SendFloorZones, "J0" },
        { Op::SendFloorAccessLevels, "J1" } };
    // The base digit is joined with the first character of the record: time set 002 goes under 20
    // and time set 150, written 250, under 22.
    if (numbered(operation))
        return QString::number(operation == Op::SendTimeSets ? 2
                       : operation == Op::SendTimeZones      ? 3
                                                             : 4)
            + record.left(1);
    return commands.value(operation);
}

// Every line of the download: the prefix of the target, and a record the
// simulated controller takes.
void expectAccepted(const SettingDownload &download)
{
    // Steps without lines pass through unchecked, and so does a download without steps. Tests that
    // depend on something being sent therefore check the steps or lines themselves. A failed
    // ASSERT leaves this helper but not the calling test.
    for (const DownloadStep &step : download.steps) {
        for (const QString &line : step.lines) {
            ASSERT_TRUE(line.startsWith(kPrefix)) << line.toStdString();
            QString record = line.mid(16);
            const QString cmd = command(step.operation, record);
            ASSERT_FALSE(cmd.isEmpty()) << testing::PrintToString(step.operation);
            // The first digit has moved into the command, so it is dropped from the record: 250
            // followed by the times is checked as command 22 with 50 and the times. An empty
            // record leaves the command one digit long and is not cut.
            if (cmd.size() == 2 && numbered(step.operation))
                record = record.mid(1);
            // The set mode goes in front on the wire.
            if (step.operation == Op::SendFloorZones || step.operation == Op::SendFloorAccessLevels)
                record.prepend(QLatin1Char('0'));
            // The simulator answers with a description of the fault, and an empty answer means
            // that it takes the record.
            EXPECT_EQ(sim::recordFault(cmd.toLatin1(), record.toLatin1()), QByteArray())
                << testing::PrintToString(step.operation);
        }
    }
}

// The order is kept, because a clear has to stand in front of the records that refill the setting.
QList<DownloadOp> operations(const SettingDownload &download)
{
    QList<DownloadOp> ops;
    for (const DownloadStep &step : download.steps)
        ops.append(step.operation);
    return ops;
}

// Joins the records with a bar, so that their number, order and content are compared in one go. A
// step without lines gives an empty string.
QString records(const DownloadStep &step)
{
    QStringList out;
    for (const QString &line : step.lines)
        out.append(line.mid(16));
    return out.join(QLatin1Char('|'));
}

// ---------------------------------------------------------------- doors

const SettingRow kDoor = {
    { "T_BUSNO", "0" },
    { "T_ADDR", "3" },
    { "T_DOORNO", "0" },
    { "T_LOCK", "5" },
    { "T_OPEN", "10" },
    { "T_INZONE", "1" },
    { "T_OUTZONE", "2" },
    { "T_FIREALM", "Y" },
    { "T_EPIN", "12" },
    { "T_MASTER", "123456" },
    { "T_ALRTZ", "005" },
    { "T_CPINTZ", "3" },
    { "T_EMER", "2" },
    { "T_PINM", "Y" },
    { "T_CPM", "N" },
    { "T_SEC", "Y" },
    { "T_COMM", "" },
    { "T_PIN1", "1234" },
    { "T_PIN1TZ", "1" },
    { "T_EBTZ", "4" },
    { "T_APEL", "30" },
    { "T_ARMTZ", "6" },
    { "T_ARMD", "15" },
    { "T_DARMD", "20" },
    { "T_ALM", "Y" },
    { "T_ALOTZ", "7" },
    { "T_APIN1", "9999" },
    { "T_APIN1TZ", "8" },
    { "T_APIN2", "5" },
    { "T_APIN2TZ", "9" },
    { "T_DCAM", "N" },
    { "T_INTER", "3" },
    { "T_ILGM", "Y" },
    { "T_COUNTM", "Y" },
    { "T_COUNTTZ", "10" },
    { "T_MAXCOUNT", "500" },
    { "T_CARDTZ", "11" },
    { "T_PINFPTZ", "12" },
    { "T_CARDFPTZ", "13" },
    { "T_CARDPINFPTZ", "14" },
    { "T_DUALPINFPTZ", "15" },
    { "T_PIN10", "42" },
    { "T_PIN10TZ", "16" },
    { "T_PASSWORD", "pass" },
};

// Numbers are filled with zeros on the left to the width of their field, flags become 1 for Y and
// 0 otherwise, and door 0 is sent as 01. T_ALRTZ is 005 in the row but 000 here, since the
// standard record does not carry it; the lift record does.
const QString kDoorRecord = QStringLiteral("01"
                                           "05"
                                           "10"
                                           "01"
                                           "02"
                                           "1"
                                           "0012"
                                           "123456"
                                           "000"
                                           "003"
                                           "2"
                                           "1"
                                           "0"
                                           "1"
                                           "0"
                                           "1234"
                                           "001"
                                           "0000"
                                           "000"
                                           "004"
                                           "30"
                                           "006"
                                           "15"
                                           "20"
                                           "1"
                                           "007"
                                           "9999"
                                           "008"
                                           "0005"
                                           "009"
                                           "0"
                                           "03"
                                           "1"
                                           "1"
                                           "010"
                                           "0500");

TEST(SettingRecords, StandardDoorRecordIsExact)
{
    const RecordResult r = doorRecord(kDoor, false);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.record, kDoorRecord);
    // The length matters on its own: the simulator refuses 87 characters for the same command.
    EXPECT_EQ(r.record.size(), 88);
}

TEST(SettingRecords, DoorRecordVariants)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QString, QString>> changes;
        bool lift;
        int pos; // 1-based
        QString expected; // at pos; empty: the record is refused
        QString errorField;
    };
    // Fields differ in how strict they are. Letters in a time zone or interlock group give zeros
    // and a blank T_PIN1 gives 0000, while letters in the lock time or T_EPIN refuse the whole
    // record, as does a value too long for its field. On a lift, doors 0 and 1 are sent as 01 and
    // 05.
    const Case cases[] = {
        { "lift door 0", {}, true, 1, "01", {} },
        { "lift door 1 answers as 5", { { "T_DOORNO", "1" } }, true, 1, "05", {} },
        { "lift keeps auto release zone", {}, true, 22, "005", {} },
        { "lift tail", {}, true, 47, QString(43, '0'), {} },
        { "door 1 standard", { { "T_DOORNO", "1" } }, false, 1, "02", {} },
        { "emergency 5 is off", { { "T_EMER", "5" } }, false, 28, "0", {} },
        { "emergency blank is off", { { "T_EMER", "" } }, false, 28, "0", {} },
        { "lower-case y is no", { { "T_FIREALM", "y" } }, false, 11, "0", {} },
        { "interlock group not a number", { { "T_INTER", "x" } }, false, 78, "00", {} },
        { "zone not a number is 0", { { "T_CPINTZ", "ab" } }, false, 25, "000", {} },
        { "blank PIN", { { "T_PIN1", "" } }, false, 33, "0000", {} },
        { "lock time with letters", { { "T_LOCK", "ab" } }, false, 0, {}, "T_LOCK" },
        { "lock time too long", { { "T_LOCK", "123" } }, false, 0, {}, "T_LOCK" },
        { "blank door number", { { "T_DOORNO", "" } }, false, 0, {}, "T_DOORNO" },
        { "PIN with letters", { { "T_EPIN", "12a" } }, false, 0, {}, "T_EPIN" },
        { "master PIN too long", { { "T_MASTER", "1234567" } }, false, 0, {}, "T_MASTER" },
        { "zone too long", { { "T_EBTZ", "1000" } }, false, 0, {}, "T_EBTZ" },
        { "blank max count", { { "T_MAXCOUNT", "" } }, false, 0, {}, "T_MAXCOUNT" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RecordResult r = doorRecord(with(kDoor, c.changes), c.lift);
        // A refused case has no position to look at; it must leave the record empty and begin its
        // error with the name of the field. The loop goes on here because the check for ok() below
        // would end the test.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(r.record.isEmpty());
            EXPECT_TRUE(r.error.startsWith(c.errorField)) << r.error.toStdString();
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // Both records share the layout of the first 46 characters. A standard door adds 42 more,
        // a lift adds 43 zeros.
        EXPECT_EQ(r.record.size(), c.lift ? 89 : 88);
        // Positions count from 1 as in a record layout, while mid counts from 0: position 78 with
        // an expected 00 reads mid(77, 2).
        EXPECT_EQ(r.record.mid(c.pos - 1, c.expected.size()), c.expected);
    }
}

TEST(SettingRecords, FingerprintDoorRecordIsExact)
{
    const RecordResult r = fpDoorRecord(kDoor);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Ten pairs of a four-digit PIN and a three-digit time zone. The row fills just the first and
    // the tenth, so eight pairs of zeros stand between 1234001 and 0042016.
    const QString pins = QStringLiteral("1234001") + QStringLiteral("0000000").repeated(8) + QStringLiteral("0042016");
    // This layout keeps T_ALRTZ as 005, unlike the standard record, and has its own order of time
    // zones: T_CARDTZ 011 comes before T_CPINTZ 003. The password is filled with blanks to ten
    // characters.
    EXPECT_EQ(r.record,
        QStringLiteral("01"
                       "05"
                       "10"
                       "01"
                       "02"
                       "1"
                       "2"
                       "1"
                       "005"
                       "004"
                       "011"
                       "003"
                       "012"
                       "013"
                       "014"
                       "015")
            + pins + QStringLiteral("pass      "));
    // 13 characters of door data, eight zones of three, 70 for the PIN pairs and 10 for the
    // password make 117.
    EXPECT_EQ(r.record.size(), 117);
}

TEST(SettingRecords, DoorParamsOnlyForTheControllersDoors)
{
    // Two doors belong to the target, the third sits at another address and the fourth has a lock
    // time with letters. The third is left out without an error, the fourth is left out and
    // reported.
    const QList<SettingRow> doors = { kDoor, with(kDoor, { { "T_DOORNO", "1" } }), with(kDoor, { { "T_ADDR", "4" } }),
        with(kDoor, { { "T_DOORNO", "2" }, { "T_LOCK", "xx" } }) };
    const SettingDownload lift = SendDoorParams(target(true), doors);
    ASSERT_EQ(operations(lift), QList<DownloadOp>({ Op::SendDoors }));
    ASSERT_EQ(lift.steps[0].lines.size(), 2);
    // The second line is door 1, which a lift controller knows as 05.
    EXPECT_TRUE(lift.steps[0].lines[1].startsWith(kPrefix + "05"));
    ASSERT_EQ(lift.errors.size(), 1);
    EXPECT_TRUE(lift.errors[0].startsWith("T_LOCK"));
    expectAccepted(lift);
    expectAccepted(SendDoorParams(target(), doors));
    expectAccepted(SendFPDoorParams(target(false, true), doors));
    // The bus has to match as well as the address, and with no door left there is no step at all.
    EXPECT_TRUE(SendDoorParams(target(), { with(kDoor, { { "T_BUSNO", "1" } }) }).steps.isEmpty());
}

TEST(SettingRecords, DoorRowsReadThroughTheTable)
{
    QTemporaryDir dir;
    // The row takes the way through a real table file, so the definition of the fields is tested
    // together with the record: a field too narrow for its value would change the result.
    const TableDef *def = FindTableDef(QStringLiteral("Kx7DOOR"));
    ASSERT_NE(def, nullptr);
    CreateStationTable(*def, dir.path(), QStringLiteral("Kx7DOOR"), true);
    DbfTable table;
    table.open(dir.path(), QStringLiteral("Kx7DOOR.DBF"), def->indexes);
    table.append();
    // These are the fields that carry the values the fingerprint record needs. A field left out
    // would stay blank in the table and the comparison with the row in memory would fail.
    for (const char *field : { "T_BUSNO", "T_ADDR", "T_DOORNO", "T_LOCK", "T_OPEN", "T_INZONE", "T_OUTZONE",
             "T_FIREALM", "T_EMER", "T_SEC", "T_ALRTZ", "T_EBTZ", "T_CARDTZ", "T_CPINTZ", "T_PINFPTZ", "T_CARDFPTZ",
             "T_CARDPINFPTZ", "T_DUALPINFPTZ", "T_PIN1", "T_PIN1TZ", "T_PIN10", "T_PIN10TZ", "T_PASSWORD" })
        table.fieldByName(QLatin1String(field)).setAsString(kDoor.text(QLatin1String(field)));
    // The appended row has to be posted before rowsOf reads the table.
    table.post();
    const SettingDownload download = SendFPDoorParams(target(false, true), rowsOf(table));
    ASSERT_EQ(download.steps.size(), 1);
    ASSERT_EQ(download.steps[0].lines.size(), 1);
    EXPECT_EQ(download.steps[0].lines[0].mid(16), fpDoorRecord(kDoor).record);
}

// ---------------------------------------------------------------- controller

TEST(SettingRecords, GlobalDoor)
{
    // Only the third of the ten PINs is set, which shows whether PINs and time zones land in their
    // own places.
    SettingRow param
        = { { "T_LO", "Y" }, { "T_ANTIPB", "N" }, { "T_CHKEXPR", "Y" }, { "T_PIN3", "12" }, { "T_PIN3TZ", "4" },
              { "T_FACCODE", "AB" }, { "T_GTMODE", "Y" }, { "T_GTTZ", "9" }, { "T_FPUSER1", "0000012345" } };
    const RecordResult standard = globalDoorRecord(param, false);
    ASSERT_TRUE(standard.ok());
    // Ten PINs of four characters come first, blank ones as spaces: 8 for the first two, "12  ",
    // then 28 for the other seven. Ten zones of three digits follow, the third being 004, then the
    // code filled to four characters, the mode and its zone.
    EXPECT_EQ(standard.record,
        QStringLiteral("1101") + QString(8, ' ') + "12  " + QString(28, ' ') + "000000004" + QString(21, '0') + "AB  "
            + "1" + "009");
    const RecordResult fp = globalDoorRecord(param, true);
    // A fingerprint controller gets ten user numbers of ten characters in place of the PINs; one
    // is set, so 90 blanks remain.
    EXPECT_EQ(fp.record, QStringLiteral("1101") + "0000012345" + QString(90, ' '));
    // The code has four places, and five characters are refused, not cut.
    EXPECT_FALSE(globalDoorRecord(with(param, { { "T_FACCODE", "ABCDE" } }), false).ok());
    expectAccepted(SendGlobalDoor(target(), param));
    expectAccepted(SendGlobalDoor(target(false, true), param));
}

TEST(SettingRecords, GsmAndHeader)
{
    struct Case
    {
        QString phone;
        QString record; // empty: refused
    };
    // An entry is its two-digit number and ten places for the phone. Short numbers are trimmed and
    // filled with N on the right, a blank or one with a dash becomes zeros, and eleven digits are
    // refused.
    const Case cases[] = { { "1234567", "011234567NNN" }, { "123-4567", "010000000000" }, { "", "010000000000" },
        { "0123456789", "010123456789" }, { " 42 ", "0142NNNNNNNN" }, { "01234567890", "" } };
    for (const Case &c : cases) {
        const RecordResult r = gsmPhoneBookRecords(SettingRow { { "T_EPHONE1", c.phone } }).at(0);
        EXPECT_EQ(r.record, c.record) << c.phone.toStdString();
        EXPECT_EQ(r.ok(), !c.record.isEmpty());
    }
    const SettingDownload book = SendGsmPhoneBook(target(), { { "T_EPHONE2", "555" } });
    // The three entries go out even if one phone is set, so the blank ones are sent as zeros and
    // do not leave a former number in place.
    EXPECT_EQ(records(book.steps.value(0)), "010000000000|02555NNNNNNN|030000000000");
    expectAccepted(book);

    // The mode is trimmed before it is compared, and the comparison is case-sensitive: " Y" turns
    // it on, "y" does not.
    EXPECT_EQ(gsmModeRecord({ { "T_GSMMODE", " Y" } }), "1");
    EXPECT_EQ(gsmModeRecord({ { "T_GSMMODE", "y" } }), "0");
    expectAccepted(SendGsmMode(target(), { { "T_GSMMODE", "Y" } }));

    EXPECT_TRUE(SendLcdHeader({ { "T_CHEADER", "   " } }).steps.isEmpty());
    // The header travels as single data and not as controller lines, trimmed at both ends. A
    // header of nothing but blanks gives no step.
    EXPECT_EQ(SendLcdHeader({ { "T_CHEADER", "  Welcome  " } }).steps.value(0).singleData, "Welcome");

    EXPECT_EQ(records(SendSecurityMode(target(), 1).steps.value(0)), "001");
    EXPECT_EQ(records(SendSecurityMode(target(), 0).steps.value(0)), "000");
    // Just 0 and 1 are modes; another number gives an empty download and not a record.
    EXPECT_TRUE(SendSecurityMode(target(), 2).steps.isEmpty());

    // The clock must be in place before SendDateTime is called, as the time is put into the step
    // when the step is built.
    FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ScopedClock scoped(clock);
    EXPECT_EQ(SendDateTime().steps.value(0).singleData, "20260102030405");
}

// ---------------------------------------------------------------- numbered settings

TEST(SettingRecords, NumberedPrefix)
{
    // Below 100 the number is written with three digits; from 100 up the hundreds digit is raised
    // by one, so 150 becomes 250 and 255 becomes 355. A leading 1 does not occur: joined with the
    // base digit of the time sets it would make 21, the command that clears them.
    const std::pair<int, const char *> cases[] = { { 2, "002" }, { 5, "005" }, { 99, "099" }, { 100, "200" },
        { 150, "250" }, { 199, "299" }, { 200, "300" }, { 255, "355" } };
    for (const auto &[number, prefix] : cases)
        EXPECT_EQ(numberedPrefix(number), prefix) << number;
}

TEST(SettingRecords, TimeSets)
{
    // Sets 000 and 001, a number above 255 and a name that is no number are left out without an
    // error, so two of the six rows remain. The letters in T_START01 of set 150 give 0000 and do
    // not refuse the record.
    const QList<SettingRow> rows = { { { "T_NAME", "000" } }, { { "T_NAME", "001" } },
        { { "T_NAME", "002" }, { "T_START01", "800" }, { "T_END01", "1730" }, { "T_START03", "2000" },
            { "T_END03", "2359" } },
        { { "T_NAME", "150" }, { "T_START01", "ab" }, { "T_END01", "1200" } }, { { "T_NAME", "256" } },
        { { "T_NAME", "x" } } };
    const SettingDownload download = SendTimeSets(target(), rows);
    ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::SendTimeSets }));
    // After the number come three windows of start and end. 800 is filled to 0800, and the missing
    // second window stays 00000000 so that the third keeps its place.
    EXPECT_EQ(records(download.steps[0]),
        "002"
        "0800"
        "1730"
        "0000"
        "0000"
        "2000"
        "2359|"
        "250"
        "0000"
        "1200"
        "0000"
        "0000"
        "0000"
        "0000");
    expectAccepted(download);

    const SettingDownload none = SendTimeSets(target(), { { { "T_NAME", "000" } }, { { "T_NAME", "001" } } });
    ASSERT_EQ(none.steps.size(), 1);
    // With no set to send the step is still there but flagged, so the caller can tell this from a
    // download that was not built.
    EXPECT_TRUE(none.steps[0].nothingToSend);
    EXPECT_FALSE(timeSetRecord({ { "T_START02", "12345" } }, 5).ok());
}

TEST(SettingRecords, TimeZones)
{
    // The number 300 is above 255 and is there to show that such a time set number becomes 000
    // while the record is still sent.
    const SettingRow zone
        = { { "T_NAME", "012" }, { "T_SUN", "2" }, { "T_MON", "300" }, { "T_SAT", "7" }, { "T_HL2", "255" } };
    const RecordResult r = timeZoneRecord(zone, 12);
    EXPECT_EQ(r.record,
        "012"
        "002"
        "000"
        "000"
        "000"
        "000"
        "000"
        "007"
        "000"
        "255");
    // Three characters of number and six days of three make 21, so Saturday starts there when the
    // week begins on Sunday.
    EXPECT_EQ(r.record.mid(21, 3), "007");
    // Letters are treated more strictly than a number out of range: they refuse the record and the
    // error names the day.
    const RecordResult letters = timeZoneRecord(with(zone, { { "T_WED", "ab" } }), 12);
    EXPECT_FALSE(letters.ok());
    EXPECT_TRUE(letters.error.startsWith("T_WED"));
    const SettingDownload download = SendTimeZones(target(), { zone, with(zone, { { "T_NAME", "300" } }) });
    EXPECT_EQ(download.steps.value(0).lines.size(), 1);
    expectAccepted(download);
}

TEST(SettingRecords, AccessLevels)
{
    // The column C0003 belongs to bus 00, unit 03, and holds a three-digit time zone per door. The
    // last one, 300, is out of range.
    const SettingRow level = { { "T_NAME", "002" }, { "T_SDATE", "2003/01/01" }, { "T_EDATE", "2020/12/31" },
        { "C0003", "005006007300" } };
    const RecordResult standard = accessLevelRecord(level, 2, target());
    // Dates turn from year, month, day into day, month, year without slashes. The zones fill 32
    // places of three digits: four from the column, with 300 sent as 000, and 28 empty ones.
    EXPECT_EQ(standard.record,
        QStringLiteral("002"
                       "01012003"
                       "31122020"
                       "005006007000")
            + QString(84, '0'));
    const RecordResult lift = accessLevelRecord(level, 2, target(true));
    // A lift has eight places, and its two doors use the first and the fifth, in line with door
    // numbers 01 and 05. Zones 005 and 006 are taken from the column and the rest is not used.
    EXPECT_EQ(lift.record,
        QStringLiteral("002"
                       "01012003"
                       "31122020"
                       "005000000000006000000000"));
    EXPECT_FALSE(accessLevelRecord(with(level, { { "C0003", "005ab" } }), 2, target()).ok());
    EXPECT_FALSE(accessLevelRecord(with(level, { { "T_EDATE", "" } }), 2, target()).ok());

    const SettingDownload download = SendAccessLevels(target(true), { level, with(level, { { "T_NAME", "101" } }) });
    ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::ClearAccessLevels, Op::SendAccessLevels }));
    // The levels may go only when the clear before them has succeeded.
    EXPECT_TRUE(download.steps[1].onlyAfterSuccess);
    EXPECT_TRUE(download.steps[1].lines[1].mid(16).startsWith("201"));
    expectAccepted(download);
    expectAccepted(SendAccessLevels(target(), { level }));

    const SettingDownload none = SendAccessLevels(target(), { { { "T_NAME", "000" } }, { { "T_NAME", "001" } } });
    // The clear is sent even when no level is left to follow it, so that levels deleted at the
    // station disappear from the controller too.
    ASSERT_EQ(operations(none), QList<DownloadOp>({ Op::ClearAccessLevels, Op::SendAccessLevels }));
    EXPECT_TRUE(none.steps[1].nothingToSend);
    EXPECT_TRUE(none.steps[1].onlyAfterSuccess);
}

TEST(SettingRecords, Holidays)
{
    // Twenty-eight days per month keep every generated date a real one. Index 49 gives month 1 +
    // 49 / 28 = 2 and day 1 + 49 % 28 = 22, the 02/22 expected at the end of the record.
    QList<SettingRow> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.append({ { "T_DATE",
            QStringLiteral("%1/%2").arg(1 + i / 28, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0')) } });
    const RecordResult r = holidayRecord(sixty);
    // Fifty dates of four digits; the remaining ten are dropped without an error.
    ASSERT_EQ(r.record.size(), 200);
    EXPECT_EQ(r.record.left(8), "01010102");
    EXPECT_EQ(r.record.right(4), "0222"); // the 50th by date
    // An empty list is a full record of zeros, not a missing one, so it can be sent like any
    // other.
    EXPECT_EQ(holidayRecord({}).record, QString(200, '0'));
    // Month and day need two digits each, so 1/5 is refused and not filled up.
    EXPECT_FALSE(holidayRecord({ { { "T_DATE", "1/5" } } }).ok());
    // The number of the list selects the operation; there are lists 1 and 2, and 3 gives no step.
    EXPECT_EQ(operations(SendHolidays(target(), 2, sixty)), QList<DownloadOp>({ Op::SendHolidays2 }));
    EXPECT_TRUE(SendHolidays(target(), 3, sixty).steps.isEmpty());
    expectAccepted(SendHolidays(target(), 1, sixty));
}

// From a restored or foreign table: a time that is no time of day and a date
// that does not exist are refused with the field named, as letters are, and
// never sent.
TEST(SettingRecords, ImpossibleTimesAndDatesAreRefusedWithTheFieldNamed)
{
    // Both rows are valid as they stand, so a refusal in the cases below comes from the one field
    // that is changed.
    const SettingRow timeSet = { { "T_NAME", "002" }, { "T_START01", "0800" }, { "T_END01", "1730" } };
    const SettingRow level = { { "T_NAME", "002" }, { "T_SDATE", "2024/02/29" }, { "T_EDATE", "2026/12/31" } };
    struct Case
    {
        const char *field;
        const char *value;
        bool ok;
    };
    // The day ends at 2359, so 2400 is refused. 960 is read as 0960 and fails on its 60 minutes,
    // although three digits are allowed in themselves.
    const Case times[] = { { "T_END01", "2500", false }, { "T_END01", "1275", false }, { "T_END01", "2400", false },
        { "T_END01", "2359", true }, { "T_START01", "0000", true }, { "T_START01", "960", false } };
    for (const Case &c : times) {
        const RecordResult r = timeSetRecord(with(timeSet, { { c.field, c.value } }), 2);
        EXPECT_EQ(r.ok(), c.ok) << c.value;
        if (!c.ok)
            EXPECT_TRUE(r.error.startsWith(QLatin1String(c.field))) << r.error.toStdString();
    }
    // The leap day of 2024 is the valid case; 30 February, month 13, 31 April and month 00 have
    // the right form but do not exist.
    const Case dates[] = { { "T_SDATE", "2026/02/30", false }, { "T_EDATE", "2026/13/01", false },
        { "T_EDATE", "2026/04/31", false }, { "T_SDATE", "2026/00/10", false }, { "T_SDATE", "2024/02/29", true } };
    for (const Case &c : dates) {
        const RecordResult r = accessLevelRecord(with(level, { { c.field, c.value } }), 2, target());
        EXPECT_EQ(r.ok(), c.ok) << c.value;
        if (!c.ok)
            EXPECT_TRUE(r.error.startsWith(QLatin1String(c.field))) << r.error.toStdString();
    }
    for (const char *day : { "02/30", "13/01", "04/31", "00/10", "12/00" }) {
        // The good date in front does not help: one impossible date refuses the whole list.
        const RecordResult r = holidayRecord({ { { "T_DATE", "01/01" } }, { { "T_DATE", QLatin1String(day) } } });
        EXPECT_FALSE(r.ok()) << day;
        EXPECT_TRUE(r.error.startsWith("T_DATE")) << r.error.toStdString();
    }
    // A holiday has no year, so 29 February has to be accepted.
    EXPECT_TRUE(holidayRecord({ { { "T_DATE", "02/29" } } }).ok());
    const QList<RecordResult> windows = gtTimeSetRecords({ { "T_NAME", "001" }, { "T_END05", "2460" } });
    // A good guard tour time set gives two records; a refused one gives a single result that holds
    // the error.
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0].error.startsWith("T_END05")) << windows[0].error.toStdString();

    // The record is left out and named; the good ones still go.
    const SettingDownload download
        = SendTimeSets(target(), { timeSet, with(timeSet, { { "T_NAME", "003" }, { "T_END01", "2500" } }) });
    ASSERT_EQ(download.steps.size(), 1);
    EXPECT_EQ(download.steps[0].lines.size(), 1);
    // The message gives the field, the value as it was found, and the reason.
    EXPECT_EQ(download.errors, QStringList { "T_END01 \"2500\": not a time of day" });
}

// ---------------------------------------------------------------- cards

const SettingRow kUser = { { "T_CARDNO", "1234567" }, { "T_ACCESS", "002" }, { "T_ACTIVE", "Y" },
    { "T_SDATE", "2026/01/01" }, { "T_EDATE", "2026/12/31" } };
// Lies between the start and end date of kUser, so the card records below are not marked as
// expired unless a case changes that.
const QString kToday = QStringLiteral("2026/06/15");

TEST(SettingRecords, CardRecords)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QString, QString>> changes;
        bool lift, fingerprint;
        QString record; // empty: refused
    };
    // After the ten-digit card come the access level, the matching card and five flags:
    // fingerprint master, dual card, inactive, outside its dates, guard tour. The shift number
    // closes the common part. A lift adds a two-digit floor level and ignores the matching card; a
    // fingerprint controller adds two digits. Numbers out of range give zeros, but letters in the
    // card or shift refuse the record.
    const Case cases[] = {
        { "standard", {}, false, false,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "0"
            "0"
            "0"
            "000" },
        { "fingerprint master, card only", { { "T_FPMAST", "Y" }, { "T_CARDTYPE", "0" } }, false, true,
            "0001234567"
            "002"
            "000"
            "1"
            "0"
            "0"
            "0"
            "0"
            "000"
            "0"
            "0" },
        { "fingerprint card type blank", {}, false, true,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "0"
            "0"
            "0"
            "000"
            "0"
            "1" },
        { "lift floor level", { { "T_FLRACC", "3" }, { "T_DCMATCHNO", "5" } }, true, false,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "0"
            "0"
            "0"
            "000"
            "03" },
        { "lift floor level above 99", { { "T_FLRACC", "100" } }, true, false,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "0"
            "0"
            "0"
            "000"
            "00" },
        { "dual card", { { "T_DCMATCHNO", "5" } }, false, false,
            "0001234567"
            "002"
            "005"
            "0"
            "1"
            "0"
            "0"
            "0"
            "000" },
        { "inactive", { { "T_ACTIVE", "N" } }, false, false,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "1"
            "0"
            "0"
            "000" },
        { "access above 255", { { "T_ACCESS", "300" } }, false, false,
            "0001234567"
            "000"
            "000"
            "0"
            "0"
            "0"
            "0"
            "0"
            "000" },
        { "guard tour", { { "T_GTMODE", "Y" }, { "T_GTSHIFTNO", "7" } }, false, false,
            "0001234567"
            "002"
            "000"
            "0"
            "0"
            "0"
            "0"
            "1"
            "007" },
        { "guard tour shift with letters", { { "T_GTSHIFTNO", "ab" } }, false, false, {} },
        { "card with letters", { { "T_CARDNO", "12a" } }, false, false, {} },
        { "card too long", { { "T_CARDNO", "12345678901" } }, false, false, {} },
        { "blank card", { { "T_CARDNO", "" } }, false, false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The day is handed in as text, so this test needs no fixed clock.
        const RecordResult r = cardRecord(with(kUser, c.changes), target(c.lift, c.fingerprint), kToday);
        EXPECT_EQ(r.record, c.record);
        EXPECT_EQ(r.ok(), !c.record.isEmpty()) << r.error.toStdString();
    }
}

TEST(SettingRecords, CardExpiryAroundToday)
{
    // One minute before midnight shows that the date alone counts: a card ending today is still
    // good at 23:59.
    FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(23, 59)));
    ScopedClock scoped(clock);
    struct Case
    {
        const char *start, *end, *expired;
    };
    // Start and end day both belong to the valid time. The card is marked from the day after its
    // end date, and also before its start date.
    const Case cases[] = { { "2026/06/16", "2026/12/31", "1" }, { "2026/06/15", "2026/12/31", "0" },
        { "2026/01/01", "2026/06/14", "1" }, { "2026/01/01", "2026/06/15", "0" }, { "2026/01/01", "2026/06/16", "0" } };
    for (const Case &c : cases) {
        const SettingRow user = with(kUser, { { "T_SDATE", c.start }, { "T_EDATE", c.end } });
        const SettingDownload download = SendAllCards(target(), { user }, [](const QString &) { return true; });
        ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::ClearCards, Op::SendCards }));
        // The flag sits behind the card (10), access level (3), matching card (3) and three other
        // flags, at index 19.
        EXPECT_EQ(records(download.steps[1]).mid(19, 1), c.expired) << c.start << " " << c.end;
        expectAccepted(download);
    }
}

TEST(SettingRecords, AllCards)
{
    const auto exists = [](const QString &name) { return name != QLatin1String("009"); };
    // A card whose access level does not exist is left out and the level is listed. The clear
    // still goes, so the controller ends up without the card.
    const SettingDownload onlyMissing = SendAllCards(target(), { with(kUser, { { "T_ACCESS", "009" } }) }, exists);
    EXPECT_EQ(operations(onlyMissing), QList<DownloadOp>({ Op::ClearCards }));
    EXPECT_EQ(onlyMissing.missingAccessLevels, QStringList({ "(009)" }));

    // Two cards come twice. 1234567 gives one line, and the row of card 22 that fails on level 009
    // does not keep the later row of the same card from being sent. 33x is the one error.
    const QList<SettingRow> users
        = { kUser, with(kUser, { { "T_ACCESS", "003" } }), with(kUser, { { "T_CARDNO", "22" }, { "T_ACCESS", "009" } }),
              with(kUser, { { "T_CARDNO", "22" } }), with(kUser, { { "T_CARDNO", "33x" } }) };
    const SettingDownload download = SendAllCards(target(false, true), users, exists);
    ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::ClearCards, Op::SendCards }));
    // Unlike the access levels, the cards do not wait for the clear to have succeeded.
    EXPECT_FALSE(download.steps[1].onlyAfterSuccess);
    ASSERT_EQ(download.steps[1].lines.size(), 2);
    EXPECT_TRUE(download.steps[1].lines[1].mid(16).startsWith("0000000022"));
    EXPECT_EQ(download.errors.size(), 1);
    expectAccepted(download);
    expectAccepted(SendAllCards(target(true), users, exists));
}

TEST(SettingRecords, SmsRecords)
{
    const SettingRow user = with(kUser, { { "T_SMSMODE", "Y" }, { "T_SMSDATA", "MSG" } });
    // The text is cut to fifty characters and its length written in front with two digits.
    // Trimming comes before counting, so " Hi there " is sent as 08.
    EXPECT_EQ(smsMailBoxRecord(user, QString(60, 'x')).record,
        "0001234567"
        "50" + QString(50, 'x'));
    EXPECT_EQ(smsMailBoxRecord(user, "  ").record,
        "0001234567"
        "00");
    EXPECT_EQ(smsMailBoxRecord(user, " Hi there ").record,
        "0001234567"
        "08"
        "Hi there");

    // The second user has no SMS mode and is left out of both downloads. The third has the mode
    // but no message to be found, so he appears among the users and not in the mail box.
    const QList<SettingRow> users = { user, kUser, with(user, { { "T_CARDNO", "5" }, { "T_SMSDATA", "NONE" } }) };
    const SettingDownload smsUsers = SendSmsUsers(target(), users);
    ASSERT_EQ(operations(smsUsers), QList<DownloadOp>({ Op::ClearSms, Op::SendSmsUsers }));
    EXPECT_EQ(records(smsUsers.steps[1]), "0001234567|0000000005");
    expectAccepted(smsUsers);

    // An empty optional stands for a message name that is unknown, and such a user gets no record.
    const SettingDownload mailBox = SendSmsMailBox(target(), users, [](const QString &name) -> std::optional<QString> {
        if (name == QLatin1String("MSG"))
            return QStringLiteral("Door open");
        return std::nullopt;
    });
    EXPECT_EQ(records(mailBox.steps.value(0)),
        "0001234567"
        "09"
        "Door open");
    expectAccepted(mailBox);
    EXPECT_TRUE(
        SendSmsMailBox(target(), { kUser }, [](const QString &) { return QStringLiteral("x"); }).steps.isEmpty());
    // This operation builds no steps.
    EXPECT_TRUE(SynchronizeFPDatabase().steps.isEmpty());
}

// ---------------------------------------------------------------- interlocking, guard tour, relays, floors

TEST(SettingRecords, InterlockGroups)
{
    // Each door shows one rule: 0 and 2 are sent one higher as 01 and 03, a door named N/A gives
    // 00 whatever its number, and 32 is beyond the last door. The fifth place has no fields and is
    // 00 too.
    const SettingRow group = { { "T_NAME", "3" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" }, { "T_DOOR1", "Front" },
        { "T_DOOR1NO", "0" }, { "T_DOOR2", "Back" }, { "T_DOOR2NO", "2" }, { "T_DOOR3", "N/A" }, { "T_DOOR3NO", "4" },
        { "T_DOOR4", "Far" }, { "T_DOOR4NO", "32" } };
    EXPECT_EQ(interlockRecord(group).record,
        "03"
        "01"
        "03"
        "00"
        "00"
        "00");
    EXPECT_FALSE(interlockRecord(with(group, { { "T_NAME", "x" } })).ok());
    const SettingDownload download = SendInterlockGroups(target(), { group, with(group, { { "T_ADDR", "2" } }) });
    EXPECT_EQ(download.steps.value(0).lines.size(), 1);
    expectAccepted(download);
    // No groups means no step, while time sets without rows give a flagged one.
    EXPECT_TRUE(SendInterlockGroups(target(), {}).steps.isEmpty());
}

TEST(SettingRecords, GuardTourTimeSets)
{
    const SettingRow timeSet = { { "T_NAME", "001" }, { "T_START01", "0800" }, { "T_END01", "0815" } };
    const QList<RecordResult> halves = gtTimeSetRecords(timeSet);
    // Thirty-two windows do not go into one record. Each half starts with 1 or 2, then the name,
    // then sixteen windows of eight digits, 128 in all.
    ASSERT_EQ(halves.size(), 2);
    EXPECT_EQ(halves[0].record,
        "1001"
        "08000815"
            + QString(120, '0'));
    EXPECT_EQ(halves[1].record, "2001" + QString(128, '0'));
    // The bad time lies in the second half, yet the first result already reports it, so no half of
    // a faulty set is sent alone.
    EXPECT_FALSE(gtTimeSetRecords(with(timeSet, { { "T_END32", "8:15" } })).at(0).ok());

    const SettingDownload download = SendGTTimeSets(target(), { { { "T_NAME", "000" } }, timeSet });
    ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::ClearGTTimeSets, Op::SendGTTimeSets }));
    EXPECT_TRUE(download.steps[1].onlyAfterSuccess);
    EXPECT_EQ(download.steps[1].lines.size(), 2);
    expectAccepted(download);
    // A fingerprint controller gets no guard tour operation, and so nothing to clear.
    EXPECT_TRUE(SendClearGTTimeSets(target(false, true)).steps.isEmpty());
    EXPECT_EQ(operations(SendClearGTUsers(target())), QList<DownloadOp>({ Op::ClearGTUsers }));
}

TEST(SettingRecords, GuardTourRoutesShiftsSchedules)
{
    // The route is tied to its controller by T_UNITNO, where the doors and interlock groups use
    // T_ADDR.
    SettingRow route = { { "T_NAME", "001" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" } };
    for (int n = 1; n <= 4; ++n) {
        route.set(QStringLiteral("T_DRNAME%1").arg(n, 2, 10, QChar('0')), QStringLiteral("D%1").arg(n));
        route.set(QStringLiteral("T_DRNO%1").arg(n, 2, 10, QChar('0')), QString::number(n - 1));
    }
    route.set("T_DRNO05", "5"); // no door name
    // Thirty-two places of two digits, with door numbers counted from 1. The fifth door has a
    // number but no name and stays 00.
    EXPECT_EQ(gtRouteRecord(route).record,
        "001"
        "01020304"
            + QString(56, '0'));
    const SettingDownload routes = SendGTRoutes(target(), { route, with(route, { { "T_UNITNO", "4" } }) });
    ASSERT_EQ(operations(routes), QList<DownloadOp>({ Op::ClearGTRoutes, Op::SendGTRoutes }));
    EXPECT_EQ(routes.steps[1].lines.size(), 1);
    expectAccepted(routes);

    // The blank time set gives 000 and the record still goes, as a shift need not have one.
    const SettingRow shift = { { "T_NAME", "5" }, { "T_MODE", "1" }, { "T_TSNO", "" }, { "T_RTNO", "7" } };
    EXPECT_EQ(gtShiftRecord(shift).record,
        "005"
        "1"
        "000"
        "007");
    // Just 1 counts as the mode being on, so 2 is sent as 0; time set 256 is out of range and
    // becomes 000.
    EXPECT_EQ(gtShiftRecord(with(shift, { { "T_MODE", "2" }, { "T_TSNO", "256" } })).record,
        "005"
        "0"
        "000"
        "007");
    expectAccepted(SendGTShifts(target(), { shift }));

    const SettingRow schedule = { { "T_NAME", "0" }, { "T_COUNT", "3" }, { "T_SHIFT01", "1" }, { "T_SHIFT02", "2" },
        { "T_SHIFT03", "3" }, { "T_SHIFT04", "x" } };
    // One digit of name, two of count and fifty shifts of three digits. The fourth shift, beyond
    // the count of 3, holds a letter and comes out as 000.
    EXPECT_EQ(gtScheduleRecord(schedule).record,
        "0"
        "03"
        "001002003"
            + QString(141, '0'));
    // A blank count refuses the record, and so does a name of two digits, since the record has one
    // place for it.
    EXPECT_FALSE(gtScheduleRecord(with(schedule, { { "T_COUNT", "" } })).ok());
    EXPECT_FALSE(gtScheduleRecord(with(schedule, { { "T_NAME", "10" } })).ok());
    expectAccepted(SendGTSchedules(target(), { schedule }));
}

TEST(SettingRecords, Relays)
{
    // The lookup knows the name with three digits, so the case "5" finds its relay only if the
    // number is filled to 005 before the call.
    const auto relays = [](const QString &name) -> std::optional<SettingRow> {
        if (name == QLatin1String("005"))
            return SettingRow { { "T_NAME", "005" }, { "T_DURA", "10" }, { "T_TRCODE1", "Ca" }, { "T_TRCODE3", "A1" } };
        return std::nullopt;
    };
    struct Case
    {
        std::optional<QString> relay; // none: the controller is gone
        QString record; // empty: "Nothing to send.."
    };
    // A record has four digits of duration and twenty codes of two characters. Relay 000 and one
    // that is not found give 44 zeros, which still go out; letters, a blank or a missing
    // controller leave nothing to send.
    const Case cases[] = { { "000", QString(44, '0') },
        { "5",
            "0010"
            "Ca"
            "00"
            "A1" + QString(34, '0') },
        { "007", QString(44, '0') }, { "ab", {} }, { "", {} }, { std::nullopt, {} } };
    for (const Case &c : cases) {
        std::optional<SettingRow> controller;
        if (c.relay)
            controller = SettingRow { { "T_EVNRELAY", *c.relay } };
        const SettingDownload download = SendEventRelay(target(), controller, relays);
        ASSERT_EQ(operations(download), QList<DownloadOp>({ Op::SendEventRelays }));
        EXPECT_EQ(download.steps[0].nothingToSend, c.record.isEmpty());
        // With nothing to send the step has no lines, so its joined records equal the empty text
        // of the case.
        EXPECT_EQ(records(download.steps[0]), c.record);
        expectAccepted(download);
    }
    EXPECT_EQ(records(SendGPRelayTimeZone(target(), SettingRow { { "T_GPRTZ", "12" } }).steps.value(0)), "012");
    // A blank time zone or a missing controller gives no step here, where the event relay returns
    // a flagged one.
    EXPECT_TRUE(SendGPRelayTimeZone(target(), SettingRow { { "T_GPRTZ", "" } }).steps.isEmpty());
    EXPECT_TRUE(SendGPRelayTimeZone(target(), std::nullopt).steps.isEmpty());
    EXPECT_EQ(operations(SendGPRelayMode(1)), QList<DownloadOp>({ Op::SendGPRelayModeOn }));
    EXPECT_EQ(operations(SendGPRelayMode(0)), QList<DownloadOp>({ Op::SendGPRelayModeOff }));
    EXPECT_TRUE(SendGPRelayMode(2).steps.isEmpty());
}

TEST(SettingRecords, Floors)
{
    // The zone numbers its floors up to two digits and has six windows. 97 is out of range and
    // becomes 00 while the start 11 beside it is kept, which gives 1100.
    const SettingRow zone = { { "T_NAME", "002" }, { "T_START01", "1" }, { "T_END01", "10" }, { "T_START02", "11" },
        { "T_END02", "97" }, { "T_START03", "x" } };
    EXPECT_EQ(floorZoneRecord(zone).record,
        "02"
        "0110"
        "1100"
            + QString(16, '0'));
    const SettingDownload zones = SendFloorZones(
        target(true), { { { "T_NAME", "000" } }, { { "T_NAME", "001" } }, zone, { { "T_NAME", "100" } } });
    // Floor zone 001 is sent like 002, unlike time set 001; 000 and 100 are left out.
    ASSERT_EQ(operations(zones), QList<DownloadOp>({ Op::ClearFloorZones, Op::SendFloorZones }));
    // The 1 is the mode that clears. Records of the same command are sent with 0 in that place.
    EXPECT_EQ(zones.steps[0].singleData, "1");
    EXPECT_EQ(records(zones.steps[1]).left(3),
        "01"
        "0");
    EXPECT_EQ(zones.steps[1].lines.size(), 2);
    expectAccepted(zones);

    const SettingRow level = { { "T_NAME", "003" }, { "C0003", "003004" } };
    // Two digits of level and two per lift door: 003 and 004 from the column become 03 and 04.
    EXPECT_EQ(floorAccessRecord(level, target(true)).record, "030304");
    // A malformed column gives zeros for both doors and not an error, unlike the column of the
    // access levels.
    EXPECT_EQ(floorAccessRecord(with(level, { { "C0003", "1x" } }), target(true)).record, "030000");
    const SettingDownload access
        = SendFloorAccess(target(true), { { { "T_NAME", "001" } }, level, { { "T_NAME", "100" } } });
    ASSERT_EQ(operations(access), QList<DownloadOp>({ Op::ClearFloorAccessLevels, Op::SendFloorAccessLevels }));
    EXPECT_EQ(records(access.steps[1]), "030304");
    expectAccepted(access);
    // Level 001 is not sent. With no record left the clear stands alone, without a flagged step
    // behind it.
    EXPECT_EQ(operations(SendFloorAccess(target(true), { { { "T_NAME", "001" } } })),
        QList<DownloadOp>({ Op::ClearFloorAccessLevels }));
}

TEST(SettingRecords, SimulatorRefusesMalformedRecords)
{
    // One character short of the standard door record.
    EXPECT_FALSE(sim::recordFault("10", QByteArray(87, '0')).isEmpty());
    // A deleted door: 13 zeros, the master PIN, 77 zeros; a fingerprint door's 102 zeros.
    EXPECT_TRUE(sim::recordFault("10", "05" + QByteArray(13, '0') + "580947" + QByteArray(77, '0')).isEmpty());
    // The same length with ones in place of the zeros is refused, so the short form is accepted
    // for a deleted door alone.
    EXPECT_FALSE(sim::recordFault("10", "05" + QByteArray(13, '1') + "580947" + QByteArray(77, '0')).isEmpty());
    EXPECT_TRUE(sim::recordFault("10", "03" + QByteArray(102, '0')).isEmpty());
    EXPECT_FALSE(sim::recordFault("D2", "03010300000a").isEmpty());
    // The length of the text has to agree with its two digits: 05 in front of Hi is a fault, 02 is
    // not.
    EXPECT_FALSE(sim::recordFault("CM", "000123456705Hi").isEmpty());
    EXPECT_TRUE(sim::recordFault("CM", "000123456702Hi").isEmpty());
    // A0 passes with a plain x, so an empty answer does not show for each command that the form of
    // the record was checked.
    EXPECT_TRUE(sim::recordFault("A0", "x").isEmpty());
    // Floor frames carry a mode in front of the record.
    EXPECT_TRUE(sim::recordFault("J1", "1").isEmpty());
    // Mode 0 is followed by the record 030304, while mode 1 stands alone as the clear. Without the
    // mode the record is one character short, which is why expectAccepted puts the 0 in front.
    EXPECT_TRUE(sim::recordFault("J1", "0030304").isEmpty());
    EXPECT_FALSE(sim::recordFault("J1", "030304").isEmpty());
    EXPECT_FALSE(sim::recordFault("J0", "2").isEmpty());
}

} // namespace
