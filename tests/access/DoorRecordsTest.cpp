// The records a door sends to its own controller, chosen by the controller's
// kind, and the delete records; the access level column a deleted door leaves.

#include "access/DoorSetting.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Builds a door's settings row and a controller, has DoorUploadRecord turn them into a fixed-width
// text record, and compares slices of it with the text expected at known positions. The same call
// makes the delete record when its last argument is true, and two kind-specific delete functions
// are also called directly to see bad input refused. The remaining tests cover which setting
// groups each controller kind may edit and how one door's three digits are cleared in an access
// level column. The tests share no state: each case starts from the default row and overrides just
// the fields it is about.
SettingRow door(const QList<std::pair<QString, QString>> &changes)
{
    SettingRow row { { "T_DOORNO", "0" }, { "T_LOCK", "10" }, { "T_OPEN", "15" }, { "T_INZONE", "00" },
        { "T_OUTZONE", "00" }, { "T_EMER", "0" }, { "T_EPIN", "0000" }, { "T_MASTER", "580947" },
        { "T_PASSWORD", "7146082959" }, { "T_SEC", "Y" }, { "T_CPINTZ", "000" }, { "T_EBTZ", "001" },
        { "T_ALRTZ", "000" }, { "T_INTER", "000" }, { "T_MAXCOUNT", "0000" }, { "T_APEL", "0" }, { "T_ARMD", "0" },
        { "T_DARMD", "0" } };
    for (const auto &[field, value] : changes)
        row.set(field, value);
    return row;
}

// Name and unit stay fixed, so a difference between two records comes from the row or from the two
// flags. Both flags may be set at once; the fingerprint flag then wins.
SettingTarget target(bool lift, bool fingerprint)
{
    SettingTarget t;
    t.name = QStringLiteral("CTRL");
    t.unit = 2;
    t.lift = lift;
    t.fingerprint = fingerprint;
    return t;
}

TEST(DoorRecords, FieldsAsTheControllerTakesThem)
{
    enum Kind { Standard, Lift, Fingerprint };
    struct Case
    {
        const char *what;
        QList<std::pair<QString, QString>> changes;
        Kind kind;
        int from; // 1-based
        QString expected;
    };
    // Door numbers go out one higher, so door 31 is "32", but a lift's door 1 is "05". Short PINs
    // are filled with zeros on the left to keep later fields in place. The lift tail runs from
    // position 47 to the end: 46 + 43 = 89 characters.
    const Case cases[] = {
        { "door 0", {}, Standard, 1, "01" },
        { "door 31", { { "T_DOORNO", "31" } }, Standard, 1, "32" },
        { "lift door 0", {}, Lift, 1, "01" },
        { "lift door 1", { { "T_DOORNO", "1" } }, Lift, 1, "05" },
        { "lift tail", { { "T_DOORNO", "1" } }, Lift, 47, QString(43, u'0') },
        { "auto-lock release zone, standard", { { "T_ALRTZ", "005" } }, Standard, 22, "000" },
        { "auto-lock release zone, lift", { { "T_ALRTZ", "005" } }, Lift, 22, "005" },
        { "interlock group in two digits", { { "T_INTER", "003" } }, Standard, 78, "03" },
        { "emergency PIN of two digits", { { "T_EPIN", "12" } }, Standard, 12, "0012" },
        { "master PIN of four digits", { { "T_MASTER", "1234" } }, Standard, 16, "001234" },
        { "emergency mode 7", { { "T_EMER", "7" } }, Standard, 28, "0" },
        { "fingerprint door 31", { { "T_DOORNO", "31" } }, Fingerprint, 1, "32" },
        { "fingerprint emergency mode 7", { { "T_EMER", "7" } }, Fingerprint, 12, "0" },
        { "fingerprint password", {}, Fingerprint, 108, "7146082959" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Standard sets neither flag, so it is the kind left over when both comparisons are false.
        const RecordResult r = DoorUploadRecord(door(c.changes), target(c.kind == Lift, c.kind == Fingerprint), false);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // The slice below sees one field only; the total length also catches a field elsewhere
        // that is too wide or too narrow.
        EXPECT_EQ(r.record.size(), c.kind == Standard ? 88 : c.kind == Lift ? 89 : 117);
        // Position 12 with a four-character expectation reads mid(11, 4), the emergency PIN just
        // before the master PIN at 16.
        EXPECT_EQ(r.record.mid(c.from - 1, c.expected.size()), c.expected);
    }
}

TEST(DoorRecords, DeleteRecords)
{
    const QString master = QStringLiteral("580947"); // no station: the installation's default
    struct Case
    {
        const char *what;
        QString doorNo;
        bool lift;
        bool fingerprint;
        QString expected;
    };
    // The first three add up to 2 + 13 + 6 + 77 = 98 characters with the master PIN in the middle;
    // the fingerprint ones to 2 + 102 = 104 with no PIN at all.
    const Case cases[] = {
        { "standard door 2", "2", false, false, "03" + QString(13, u'0') + master + QString(77, u'0') },
        { "lift door 2", "2", true, false, "05" + QString(13, u'0') + master + QString(77, u'0') },
        { "lift door 0", "0", true, false, "01" + QString(13, u'0') + master + QString(77, u'0') },
        { "fingerprint door 2", "2", false, true, "03" + QString(102, u'0') },
        { "fingerprint on a lift flag too", "2", true, true, "03" + QString(102, u'0') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RecordResult r
            = DoorUploadRecord(door({ { "T_DOORNO", c.doorNo } }), target(c.lift, c.fingerprint), true);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.record, c.expected);
        EXPECT_EQ(r.record.size(), c.fingerprint ? 104 : 98);
    }
    // A master PIN that does not fit refuses the record rather than shifting it.
    EXPECT_FALSE(doorDeleteRecord(door({}), false, QStringLiteral("1234567")).ok());
    // The PIN starts at offset 15, after two digits of door number and 13 zeros. Four digits gain
    // two leading zeros, while seven are refused above.
    EXPECT_EQ(doorDeleteRecord(door({}), false, QStringLiteral("1234")).record.mid(15, 6), "001234");
    // A door number that is not a number gives an error, not a record for some other door.
    EXPECT_FALSE(fpDoorDeleteRecord(door({ { "T_DOORNO", "x" } })).ok());
}

TEST(DoorRecords, LockTableByKind)
{
    using G = DoorGroup;
    struct Case
    {
        DoorGroup group;
        bool standard, fingerprint, lift;
    };
    // The columns after the group are standard, fingerprint and lift, in the order of the struct's
    // fields.
    const Case cases[] = {
        { G::Times, true, true, true },
        { G::LocationCodes, true, true, false },
        { G::Emergency, true, false, true },
        { G::PinModes, true, true, true },
        { G::CommonPin, true, false, true },
        { G::DualCardCounter, true, false, false },
        { G::FingerprintZones, false, true, false },
        { G::LocalPins1To2, true, true, false },
        { G::LocalPins3To10, false, true, false },
        { G::FireAlarm, true, true, false },
        { G::Alarm, true, false, false },
    };
    for (const Case &c : cases) {
        // The group is traced as its enum number, so a failure has to be matched to the enum's
        // declaration.
        SCOPED_TRACE(int(c.group));
        EXPECT_EQ(DoorGroupEditable(c.group, DoorKind::Standard), c.standard);
        EXPECT_EQ(DoorGroupEditable(c.group, DoorKind::Fingerprint), c.fingerprint);
        EXPECT_EQ(DoorGroupEditable(c.group, DoorKind::Lift), c.lift);
    }
    EXPECT_EQ(DoorKindOf(true, true), DoorKind::Fingerprint);
}

TEST(DoorRecords, AccessLevelColumnOfADeletedDoor)
{
    EXPECT_EQ(AccessLevelColumn(1, 3), "C0103");
    QString column;
    // Slot n holds its own 1-based number, 96 characters in all, so clearing a wrong slot shows up
    // at once.
    for (int n = 1; n <= 32; ++n)
        column += QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    QString cleared = column;
    ASSERT_TRUE(ClearDoorInColumn(cleared, 5));
    // Door 5 counts from zero: its slot starts at 5 * 3 = 15 and held "006". The two checks below
    // prove the neighbours untouched.
    EXPECT_EQ(cleared.mid(15, 3), "000");
    EXPECT_EQ(cleared.left(15), column.left(15));
    EXPECT_EQ(cleared.mid(18), column.mid(18));
    QString last = column;
    ASSERT_TRUE(ClearDoorInColumn(last, 31));
    EXPECT_EQ(last.right(3), "000");
    // Five slots cover doors 0 to 4. Door 5 would start at character 15, just past the end, so the
    // call returns false and must leave the text as it was.
    QString shorter = QStringLiteral("001002003004005");
    EXPECT_FALSE(ClearDoorInColumn(shorter, 5));
    EXPECT_EQ(shorter, "001002003004005");
}

} // namespace
