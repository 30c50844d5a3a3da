// The records of the card update form, character by character, for one card
// user on a door, a fingerprint and a lift controller, and their acceptance
// by the simulated controller; and the fingerprint lines.

#include "SimRecords.h"
#include "comm/download/SettingRecords.h"

#include <gtest/gtest.h>

namespace {

// Builds card records and fingerprint lines from one stored card user and compares each with a
// literal string, or checks that a refusal names the offending field. A table case gives changes
// to the base user, a kind of controller and a record; with() applies the changes, target()
// describes the controller and build() picks the function under test. The later tests call the
// record and line functions directly but start from the same user, so a new value in kUser shifts
// expected strings in several tests at once.
enum class Kind { Door, Fingerprint, Lift };
enum class Record { Install, Status, Pin, DoorLevel, FloorLevel, DualCard };

// A door controller is the one with both flags false; it has no flag of its own. The bus is not
// set here and keeps what SettingTarget starts with.
SettingTarget target(Kind kind)
{
    SettingTarget t;
    t.name = QStringLiteral("CTRL-A");
    t.unit = 3;
    t.lift = kind == Kind::Lift;
    t.fingerprint = kind == Kind::Fingerprint;
    return t;
}

// Passing a fixed day as today keeps the validity digit independent of the clock. The day lies
// inside kUser's span of 2024/01/01 to 2024/12/31. A span that starts on this very day already
// counts as valid, while one that ended on 2024/05/14 turns the install flags into 0001.
const QString kToday = QStringLiteral("2024/05/15");

// T_FPUID and T_RX7000_FPID both hold 00042 but feed different functions: the install record takes
// the first, the user ID restore line the second. A case that changes the wrong one still sees
// 00042 and proves nothing.
const SettingRow kUser { { "T_CARDNO", "0012345678" }, { "T_ACCESS", "005" }, { "T_DCMATCHNO", "000" },
    { "T_ACTIVE", "Y" }, { "T_SDATE", "2024/01/01" }, { "T_EDATE", "2024/12/31" }, { "T_GTMODE", "Y" },
    { "T_GTSHIFTNO", "007" }, { "T_FPUID", "00042" }, { "T_FPMAST", "Y" }, { "T_DUALFPMAST", "Y" },
    { "T_CARDTYPE", "1" }, { "T_FLRACC", "003" }, { "T_PIN", "1234" }, { "T_RX7000_FPID", "00042" } };

// The row comes in by value, so the changes go into a copy and each case starts again from the
// untouched kUser.
SettingRow with(SettingRow row, const QList<std::pair<QString, QString>> &changes)
{
    for (const auto &[field, value] : changes)
        row.set(field, value);
    return row;
}

RecordResult build(Record record, const SettingRow &user, Kind kind)
{
    // Only the install and status records depend on the controller and the day. For the other four
    // the kind given in a case has no effect on the result.
    switch (record) {
    case Record::Install:
        return cardInstallRecord(user, target(kind), kToday);
    case Record::Status:
        return cardStatusRecord(user, target(kind), kToday);
    case Record::Pin:
        return cardPinRecord(user);
    case Record::DoorLevel:
        return cardDoorLevelRecord(user);
    case Record::FloorLevel:
        return cardFloorLevelRecord(user);
    case Record::DualCard:
        return cardDualCardRecord(user);
    }
    // Reached only by a value outside the enum. The empty record returned then matches no accepted
    // case of the table.
    return {};
}

struct RecordCase
{
    const char *what;
    QList<std::pair<QString, QString>> changes;
    // The same user gives different records by kind. A door or lift install carries guard tour
    // flag 1 and shift 007, a fingerprint install 0 and 000. The fingerprint record ends in the
    // dual master digit and the card type digit: 11, or 01 once T_DUALFPMAST is N. The lift record
    // ends in the floor level in two digits, so 003 goes as 03 and 100 is refused because it does
    // not fit.
    Kind kind;
    // The flags sit in different places by record. Status has five after the card: an inactive
    // master user on a fingerprint controller gives 01010, the second digit for inactive and the
    // fourth for master, and a dual-card match sets the fifth. Install has four: master is the
    // first, dual-card the second and validity the fourth.
    Record record;
    const char *expected; // the record, or the field its refusal names
    bool refused = false;
};

// Install: card, level, match, master, dual-card, inactive, validity, guard
// tour flag and shift, fingerprint user ID, then the controller's own part.
const RecordCase kRecordCases[] = {
    { "door install", {}, Kind::Door, Record::Install,
        "0012345678"
        "005"
        "000"
        "0000"
        "1"
        "007"
        "00042" },
    { "fingerprint install", {}, Kind::Fingerprint, Record::Install,
        "0012345678"
        "005"
        "000"
        "1000"
        "0"
        "000"
        "00042"
        "11" },
    { "lift install", {}, Kind::Lift, Record::Install,
        "0012345678"
        "005"
        "000"
        "0000"
        "1"
        "007"
        "00042"
        "03" },
    { "door status", {}, Kind::Door, Record::Status,
        "0012345678"
        "00000" },
    { "fingerprint status", {}, Kind::Fingerprint, Record::Status,
        "0012345678"
        "00010"
        "1" },
    { "starts today", { { "T_SDATE", "2024/05/15" } }, Kind::Door, Record::Status,
        "0012345678"
        "00000" },
    { "ended yesterday", { { "T_EDATE", "2024/05/14" } }, Kind::Door, Record::Install,
        "0012345678"
        "005"
        "000"
        "0001"
        "1"
        "007"
        "00042" },
    { "inactive", { { "T_ACTIVE", "N" } }, Kind::Fingerprint, Record::Status,
        "0012345678"
        "01010"
        "1" },
    { "card type 2 goes as 1", { { "T_CARDTYPE", "2" }, { "T_DUALFPMAST", "N" } }, Kind::Fingerprint, Record::Install,
        "0012345678"
        "005"
        "000"
        "1000"
        "0"
        "000"
        "00042"
        "01" },
    { "empty fingerprint user ID", { { "T_FPUID", "" }, { "T_GTMODE", "N" } }, Kind::Door, Record::Install,
        "0012345678"
        "005"
        "000"
        "0000"
        "0"
        "007"
        "00000" },
    { "empty PIN", { { "T_PIN", "" } }, Kind::Door, Record::Pin,
        "0012345678"
        "0000" },
    { "PIN", {}, Kind::Door, Record::Pin,
        "0012345678"
        "1234" },
    { "dual-card match", { { "T_DCMATCHNO", "12" } }, Kind::Door, Record::Install,
        "0012345678"
        "005"
        "012"
        "0100"
        "1"
        "007"
        "00042" },
    { "dual-card status", { { "T_DCMATCHNO", "012" } }, Kind::Door, Record::Status,
        "0012345678"
        "00001" },
    { "dual-card record", { { "T_DCMATCHNO", "12" } }, Kind::Door, Record::DualCard,
        "0012345678"
        "012" },
    { "match and shift not numbers go as zeros", { { "T_DCMATCHNO", "A1" }, { "T_GTSHIFTNO", "X" } }, Kind::Door,
        Record::Install,
        "0012345678"
        "005"
        "000"
        "0000"
        "1000"
        "00042" },
    { "door level", { { "T_ACCESS", "9" } }, Kind::Door, Record::DoorLevel,
        "0012345678"
        "009" },
    { "door level not a number", { { "T_ACCESS", "AB" } }, Kind::Door, Record::DoorLevel,
        "0012345678"
        "000" },
    { "floor level", {}, Kind::Lift, Record::FloorLevel,
        "0012345678"
        "03" },
    { "three-digit floor level refused", { { "T_FLRACC", "100" } }, Kind::Lift, Record::Install, "T_FLRACC", true },
    { "three-digit floor record refused", { { "T_FLRACC", "100" } }, Kind::Lift, Record::FloorLevel, "T_FLRACC", true },
    { "letters in the PIN refused", { { "T_PIN", "12A4" } }, Kind::Door, Record::Pin, "T_PIN", true },
    { "short card padded", { { "T_CARDNO", "       123" } }, Kind::Door, Record::DoorLevel,
        "0000000123"
        "005" },
};

TEST(CardUpdateRecordsTest, RecordsOfOneCardUser)
{
    for (const RecordCase &c : kRecordCases) {
        SCOPED_TRACE(c.what);
        const RecordResult r = build(c.record, with(kUser, c.changes), c.kind);
        if (c.refused) {
            EXPECT_FALSE(r.ok());
            // A refusal is checked by the field name inside its error text, not by the whole text,
            // so the wording can change as long as the field is still named.
            EXPECT_TRUE(r.error.contains(QLatin1String(c.expected))) << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.record, QLatin1String(c.expected));
        }
    }
}

TEST(CardUpdateRecordsTest, InstallLengthsAndTheSimulatorTakesThem)
{
    const struct
    {
        Kind kind;
        // The install lengths are sums of fixed widths: 10 for the card, 3 level, 3 match, 4
        // flags, 1 and 3 for the guard tour, 5 for the user ID, which makes 29. Fingerprint and
        // lift controllers add two characters of their own, hence 31.
        int length;
    } kinds[] = { { Kind::Door, 29 }, { Kind::Fingerprint, 31 }, { Kind::Lift, 31 } };
    for (const auto &k : kinds) {
        const QString record = cardInstallRecord(kUser, target(k.kind), kToday).record;
        EXPECT_EQ(record.size(), k.length);
        // An empty text from recordFault means the simulator found nothing wrong. The six-digit
        // form checked next drops the first four characters: 0012345678 becomes 345678 and all
        // that follows the card stays.
        EXPECT_TRUE(sim::recordFault("CB", record.toLatin1()).isEmpty());
        // A controller of six-digit cards gets the last six digits only.
        EXPECT_TRUE(sim::recordFault("CB", (record.mid(4, 6) + record.mid(10)).toLatin1()).isEmpty());
    }
}

TEST(CardUpdateRecordsTest, FingerprintLines)
{
    const SettingRow cardOnly = with(kUser, { { "T_CARDTYPE", "0" } });
    const SettingRow noId = with(kUser, { { "T_RX7000_FPID", "00000" } });
    // Each line opens with a digit for its kind, and the same digit can mean different things:
    // reading an out template ID starts with 4, restoring one with 2. In a template restore the
    // number argument follows in two digits, then the card and the ID, so 11 and 0300 give 2, 11,
    // 0012345678, 0300.
    const struct
    {
        const char *what;
        RecordResult line;
        const char *expected;
    } cases[] = {
        { "retrieve user ID", fpUserIdReadLine(kUser), "00012345678" },
        { "retrieve in template ID", fpTemplateIdReadLine(kUser, false), "10012345678" },
        { "retrieve out template ID", fpTemplateIdReadLine(kUser, true), "40012345678" },
        { "restore user ID", fpUserIdRestoreLine(kUser), "0001234567800042" },
        { "restore user ID 00000 still goes", fpUserIdRestoreLine(noId), "0001234567800000" },
        { "restore in template ID", fpTemplateIdRestoreLine(kUser, false, 2, "0107"), "10200123456780107" },
        { "restore out template ID", fpTemplateIdRestoreLine(kUser, true, 11, "0300"), "21100123456780300" },
        { "delete templates", fpTemplateDeleteLine(cardOnly), "00012345678" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line.record, QLatin1String(c.expected)) << c.line.error.toStdString();
    }
    // The query digit 2 is followed by the number filled to four digits, so 1 gives 20001.
    EXPECT_EQ(fpCardQueryLine(1), QStringLiteral("20001"));
    EXPECT_EQ(fpCardQueryLine(123), QStringLiteral("20123"));
}

// Identifiers are numbers and keep their value on the wire, filled on the
// left; a PIN is a code whose blank positions are zeros where they stand.
TEST(CardUpdateRecordsTest, IdentifiersAreFilledOnTheLeftAndPinsByPosition)
{
    const auto restoreUserId = [](const char *id) {
        return fpUserIdRestoreLine(with(kUser, { { "T_RX7000_FPID", QLatin1String(id) } }));
    };
    const auto installedUserId = [](const char *id) {
        const RecordResult r
            = cardInstallRecord(with(kUser, { { "T_FPUID", QLatin1String(id) } }), target(Kind::Fingerprint), kToday);
        // Only the five characters of the user ID are kept. They start at 24, after card, level,
        // match, flags, tour flag and shift (10 + 3 + 3 + 4 + 1 + 3). A refusal is handed on
        // whole, so its error can still be checked.
        return r.ok() ? RecordResult { r.record.mid(24, 5), {} } : r;
    };
    const auto restoreTemplate
        = [](const char *id) { return fpTemplateIdRestoreLine(kUser, false, 2, QLatin1String(id)); };
    const auto pin = [](const char *code) {
        const RecordResult r = cardPinRecord(with(kUser, { { "T_PIN", QLatin1String(code) } }));
        return r.ok() ? RecordResult { r.record.mid(10), {} } : r;
    };
    // The same input is filled differently by place. User ID 7 stays 7 at the end of a restore
    // line but becomes 00007 in the install record, where the fields after it need a fixed width,
    // and a template ID 7 becomes 0007. PIN 12 becomes 1200, not 0012.
    const struct
    {
        const char *what;
        RecordResult line;
        const char *expected; // the line, or the field its refusal names
        bool refused = false;
    } cases[] = {
        // The user ID goes out as stored: a controller that read back four
        // digits gets four again, a five-digit ID stays five.
        { "user ID 0012 as read back", restoreUserId("0012"), "000123456780012" },
        { "user ID 0007 as read back", restoreUserId("0007"), "000123456780007" },
        { "user ID 7 as typed", restoreUserId("7"),
            "00012345678"
            "7" },
        { "user ID 59999", restoreUserId("59999"), "0001234567859999" },
        { "user ID with blanks round it", restoreUserId(" 42 "), "0001234567842" },
        { "user ID empty is none", restoreUserId(""), "0001234567800000" },
        { "user ID of six digits", restoreUserId("123456"), "T_RX7000_FPID", true },
        { "user ID not a number", restoreUserId("1A"), "T_RX7000_FPID", true },
        { "installed user ID 7", installedUserId("7"), "00007" },
        { "installed user ID 4021", installedUserId("4021"), "04021" },
        { "installed user ID not a number", installedUserId("4 1"), "T_FPUID", true },
        { "template ID 7", restoreTemplate("7"), "10200123456780007" },
        { "template ID 107", restoreTemplate("107"), "10200123456780107" },
        { "template ID of five digits", restoreTemplate("10700"), "template ID", true },
        { "PIN 12 typed in the first two places", pin("12"), "1200" },
        { "PIN with a blank place", pin("1 34"), "1034" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) {
            EXPECT_FALSE(c.line.ok());
            EXPECT_TRUE(c.line.error.contains(QLatin1String(c.expected))) << c.line.error.toStdString();
        } else {
            EXPECT_EQ(c.line.record, QLatin1String(c.expected)) << c.line.error.toStdString();
        }
    }
}

} // namespace
