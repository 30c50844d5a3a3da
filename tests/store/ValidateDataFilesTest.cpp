// The start-up validation: a new station gets every table with exactly its
// default rows and is told so box by box; a second start finds nothing to
// make; the operator's two options pack and reindex; the installation's
// settings give the secrets, which are stored only as a hash.

#include "ScriptedMessageService.h"
#include "TableFileHeader.h"
#include "TempStation.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "store/InstallationSettings.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// Each box as one line: "?" and the look of a question, "!" and the look of a box.
QStringList boxTexts(const ScriptedMessageService &boxes)
{
    QStringList out;
    for (const ScriptedMessageService::Box &b : boxes.boxes()) {
        // Checked in passing, so each test that compares box texts also checks the title.
        EXPECT_EQ(b.title, "Portalis");
        const QString look = b.question ? QStringLiteral("?%1").arg(b.kind) : QStringLiteral("!%1").arg(b.kind);
        // A first box line "X" with an empty second one and kind 3 reads "?3 X|" for a question,
        // which is the form the expected lists are written in.
        out << look + u' ' + b.lines.Line1 + u'|' + b.lines.Line2;
    }
    return out;
}

// Table files in the order of the check-or-create family, with their captions
// and the number of default rows a new file receives.
struct NewTable
{
    // Without the extension; the helpers below append ".DBF".
    const char *file;
    // The untranslated start of the box line "... table not found!".
    const char *caption;
    // Rows after a first start on an empty station. The fingerprint table has 0 here because it
    // gets one row for each card user, and a new station has none.
    int rows;
};

// The order is part of the test: the expected boxes are built by walking this list, and another
// test picks a box by its position. A new table has to be added at the place where the start-up
// creates it, and the file count of 38 changes with it.
const NewTable kNewTables[] = {
    { "Kx7PARAM", "System Setting", 1 },
    { "Kx7MENU", "Command Accessibility", 1 },
    { "Kx7MENUITEM", "Command Accessibility Sub-Item Setting", 20 },
    { "Kx7SYSUSER", "Software User Setting", 1 },
    { "Kx7TIMESET", "Time Set Setting", 2 },
    { "Kx7TIMEZONE", "Time Zone Setting", 2 },
    { "Kx7HOLIDAY1", "Holiday Type I Setting", 0 },
    { "Kx7HOLIDAY2", "Holiday Type II Setting", 0 },
    { "Kx7SITE", "Site Code Setting", 1 },
    { "Kx7CTRLER", "Controller Setting", 0 },
    { "Kx7EVNRELAY", "Event Relay Setting", 1 },
    { "Kx7DOOR", "Door Setting", 0 },
    { "Kx7DRINTER", "Door Interlocking Group Setting", 0 },
    { "Kx7DACC", "Door Accessibility Setting", 2 },
    { "Kx7MAP", "Floor Plan Setting", 0 },
    { "Kx7DEPART", "Department Setting", 1 },
    { "Kx7JOB", "Job Title Setting", 1 },
    { "Kx7USER", "Card User Setting", 0 },
    { "Kx7FINGER", "Finger Print User", 0 },
    { "Kx7FPWORK", "Finger Print Working", 0 },
    { "Kx7LVTYPE", "Leave Type Setting", 0 },
    { "Kx7LEAVE", "Leave Application Setting", 0 },
    { "Kx7SHIFT", "Working Shift Setting", 1 },
    { "Kx7DTIME", "Time Attendance Daily Log", 0 },
    { "Kx7XTIME", "Time Attendance Daily History Log", 0 },
    { "Kx7WTIME", "Time Attendance Daily Detail Log", 0 },
    { "Kx7MTIME", "Time Attendance Monthly Log", 0 },
    { "Kx7ZTIME", "Time Attendance Monthly History Log", 0 },
    { "Kx7CARPARK", "Car Park Collection Setting", 0 },
    { "Kx7SMS", "SMS Message Setting", 0 },
    { "Kx7GTTIMER", "Guard Tour Time Set Setting", 1 },
    { "Kx7GTROUTE", "Guard Tour Route Set Setting", 1 },
    { "Kx7GTSHIFT", "Guard Tour Shift Set Setting", 1 },
    { "Kx7GTSCHED", "Guard Tour Schedule Setting", 8 },
    { "Kx7GTSUM", "Guard Tour Transaction Summary", 0 },
    { "Kx7GTLOG", "Guard Tour Transaction Log", 0 },
    { "Kx7FZONE", "Floor Zone Setting", 2 },
    { "Kx7FACC", "Floor Accessibility Setting", 2 },
};

// The record count in a table file's header: deleted rows not yet packed count.
class ValidateDataFilesTest : public ::testing::Test
{
protected:
    // Uses the station's folder, so station has to be declared before db. Tests may still change
    // the station's settings after this, as the one about the installation settings does.
    ValidateDataFilesTest()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
    {
        db.ReindexTickInterval = 0;
    }

    QString sysData() const { return station.path(QStringLiteral("SYSDATA")); }

    // The row of a table file found by key on index (file order: the first row).
    struct Row
    {
        // Stays open as long as the Row lives, because fields are read from the current record on
        // demand. Give each lookup a Row of its own.
        DbfTable table;
        bool found = false;
        // Meaningful only after found has been checked; otherwise there may be no record to read
        // from.
        QString operator[](const char *field) { return table.fieldByName(QLatin1String(field)).asString(); }
    };
    // Returns void for the ASSERT, so a failure in here does not stop the caller; found then stays
    // false. With an empty index name the key is ignored and found says whether the table has a
    // row at all. The file is opened read-only through a handle separate from db's.
    void readRow(Row &row, const char *file, const char *index, const QString &key)
    {
        const TableDef *def = FindTableDef(QLatin1String(file));
        ASSERT_NE(def, nullptr) << file;
        row.table.open(sysData(), QLatin1String(file) + QStringLiteral(".DBF"), def->indexes, DbfTable::ReadOnly);
        row.table.setIndex(QLatin1String(index));
        row.table.first();
        row.found = *index ? row.table.findKey(key) : row.table.hasRecord();
    }

    // Opened without indexes, since counting needs none, and closed again when the local table
    // goes out of scope.
    int rowCount(const char *file)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file) + QStringLiteral(".DBF"), {}, DbfTable::ReadOnly);
        return t.recordCount();
    }

    // Deletes without a pack, so the record stays in the file and is merely marked. The table is
    // closed again so that the next start-up does not meet a handle left open here.
    void removeRow(StationTable &table, const QString &key)
    {
        table.open();
        ASSERT_TRUE(table.findKey(key));
        table.remove();
        table.close();
    }

    TempStation station;
    // Declared before db and so destroyed after it, which keeps it in place for the whole life of
    // the database object.
    ScriptedMessageService boxes;
    TPortalisDB db;
};

} // namespace

TEST_F(ValidateDataFilesTest, ANewStationGetsEveryTableWithItsDefaultRowsAndIsToldInOrder)
{
    db.ValidateOnStart = true;
    db.ReindexOnStart = true;
    // Used up in the order the questions are asked: the first for the structure check, the second
    // for the reindex.
    boxes.answers({ mrYes, mrYes });
    db.ValidateDataFiles();

    QStringList expected { "?3 Confirm to validate data files structure?|",
        "!2 Please wait ...|Data file structure validation in progress ..." };
    // With both options on, the tables are reported between the two questions: the structure check
    // is announced first, and the reindex is offered once all tables exist.
    for (const NewTable &t : kNewTables)
        expected << QStringLiteral("!1 %1 table not found!|New table created.").arg(QLatin1String(t.caption));
    expected << "?3 Reindex Database Now?|";
    EXPECT_EQ(boxTexts(boxes), expected);

    for (const NewTable &t : kNewTables)
        EXPECT_EQ(rowCount(t.file), t.rows) << t.file;
    // The 38 entries of kNewTables and nothing besides, so a table created but missing from the
    // list is noticed too.
    EXPECT_EQ(QDir(sysData()).entryList({ "*.DBF", "*.dbf" }, QDir::Files).size(), 38);

    // The start-up set is open, the card views with it.
    EXPECT_TRUE(db.ParamTable.isOpen());
    EXPECT_TRUE(db.FlrAccTable.isOpen());
    EXPECT_TRUE(db.CardDispTable.isOpen());
    EXPECT_TRUE(db.CardDBTable.isOpen());

    // A second start finds everything in place and says nothing.
    db.CloseDatabaseFiles(false);
    boxes.clear();
    // With either option on, its question would appear and the list of boxes could not be empty.
    db.ValidateOnStart = false;
    db.ReindexOnStart = false;
    db.ValidateDataFiles();
    EXPECT_TRUE(boxes.boxes().empty());
    // The counts are compared again because a start that appended its default rows a second time
    // could do so without a box.
    for (const NewTable &t : kNewTables)
        EXPECT_EQ(rowCount(t.file), t.rows) << t.file;
}

TEST_F(ValidateDataFilesTest, TheDefaultRowsHoldTheirValues)
{
    db.ValidateDataFiles();
    // The values are read back from the files through new handles, so what db holds in memory does
    // not count.
    db.CloseDatabaseFiles(false);

    struct Value
    {
        const char *file;
        const char *index; // "" for the first row in file order
        const char *key;
        const char *field;
        QString value;
    };
    // One cell holds 32 codes of three characters, 96 in all. "000" and "001" are also the keys of
    // the "No Access" and "Full Access" rows checked below.
    const QString noAccessDoors = QStringLiteral("000").repeated(32);
    const QString fullAccessDoors = QStringLiteral("001").repeated(32);
    const Value values[] = {
        { "Kx7PARAM", "", "", "T_COMPLOGO", "N" },
        { "Kx7PARAM", "", "", "T_BEEP", "1" },
        { "Kx7PARAM", "", "", "T_FACCODE", "0000" },
        { "Kx7PARAM", "", "", "T_PORT", "1" },
        { "Kx7PARAM", "", "", "T_BAUD1", "0" },
        { "Kx7PARAM", "", "", "T_MODEM", "X" },
        { "Kx7PARAM", "", "", "T_LPDATE", "YYMMDD" },
        { "Kx7PARAM", "", "", "T_SITENM", "Local" },
        { "Kx7PARAM", "", "", "T_GTTZ", "000" },
        { "Kx7PARAM", "", "", "T_FPMSTCNT", "0" },
        { "Kx7PARAM", "", "", "T_ACDIMFLAG", "N" },
        { "Kx7PARAM", "", "", "T_ACDIMDATE", "" },
        { "Kx7PARAM", "", "", "T_ACDIMTIME", "23:59" },
        { "Kx7PARAM", "", "", "T_PIN1", "0000" },
        { "Kx7PARAM", "", "", "T_PIN10", "0000" },
        { "Kx7PARAM", "", "", "T_PIN10TZ", "000" },
        { "Kx7PARAM", "", "", "T_FPUSER10", "0000000000" },
        { "Kx7PARAM", "", "", "T_COMP", "" },
        { "Kx7MENU", "I_NAME", "SYSADM", "T_DESC", "System Administrator Access" },
        { "Kx7MENU", "I_NAME", "SYSADM", "T_MENU7", QString(20, u'F') },
        { "Kx7MENUITEM", "I_FIELD", "SYSADM11", "T_ITEMS", QString(50, u'F') },
        { "Kx7MENUITEM", "I_FIELD", "SYSADM45", "T_MAIN", "4" },
        { "Kx7MENUITEM", "I_FIELD", "SYSADM45", "T_SUB", "5" },
        { "Kx7MENUITEM", "I_FIELD", "SYSADM62", "T_NAME", "SYSADM" },
        { "Kx7SYSUSER", "I_USERID", "Tarvin", "T_USERN", "Tarvin System User" },
        { "Kx7SYSUSER", "I_USERID", "Tarvin", "T_MENU", "SYSADM" },
        { "Kx7SYSUSER", "I_USERID", "Tarvin", "T_REMOTE", "Y" },
        { "Kx7SYSUSER", "I_USERID", "Tarvin", "T_CHGPIN", "N" },
        { "Kx7TIMESET", "I_NAME", "000", "T_DESC", "No Access" },
        { "Kx7TIMESET", "I_NAME", "000", "T_END03", "0000" },
        { "Kx7TIMESET", "I_NAME", "001", "T_DESC", "Full Access" },
        { "Kx7TIMESET", "I_NAME", "001", "T_START01", "0000" },
        { "Kx7TIMESET", "I_NAME", "001", "T_END03", "2359" },
        { "Kx7TIMEZONE", "I_NAME", "000", "T_HL2", "000" },
        { "Kx7TIMEZONE", "I_NAME", "001", "T_SUN", "001" },
        { "Kx7TIMEZONE", "I_NAME", "001", "T_HL2", "001" },
        { "Kx7SITE", "I_NAME", "Local", "T_DESC", "Local" },
        { "Kx7SITE", "I_NAME", "Local", "T_TYPE", "L" },
        { "Kx7SITE", "I_NAME", "Local", "T_DIALMODE", "N" },
        { "Kx7SITE", "I_NAME", "Local", "T_PREFIX", "9" },
        { "Kx7SITE", "I_NAME", "Local", "T_REMOTE", "A" },
        { "Kx7SITE", "I_NAME", "Local", "T_IPADDR", "127.0.0.1" },
        { "Kx7SITE", "I_NAME", "Local", "T_PORTNO", "7001" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_DESC", "No Access" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_DURA", "0000" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_TRCODE1", "00" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_TRDESC1", "N/A" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_TRCODE20", "00" },
        { "Kx7EVNRELAY", "I_NAME", "000", "T_TRDESC20", "N/A" },
        { "Kx7DACC", "I_NAME", "000", "T_SDATE", "2003/01/01" },
        { "Kx7DACC", "I_NAME", "000", "C0000", noAccessDoors },
        { "Kx7DACC", "I_NAME", "000", "C0115", noAccessDoors },
        { "Kx7DACC", "I_NAME", "001", "T_DESC", "Full Access" },
        { "Kx7DACC", "I_NAME", "001", "T_EDATE", "2099/12/31" },
        { "Kx7DACC", "I_NAME", "001", "C0015", fullAccessDoors },
        { "Kx7DACC", "I_NAME", "001", "C0100", fullAccessDoors },
        { "Kx7DEPART", "I_NAME", "N/A", "T_DESC", "Not Available" },
        { "Kx7JOB", "I_NAME", "N/A", "T_DESC", "Not Available" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_DESC", "Default" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_GRACE", "15" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_SUNE", "00:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_MONS", "08:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_FRIE", "18:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_SATE", "13:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_WEDMINT", "00:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_MBTUES", "12:30" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_MBFRIE", "13:30" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_MBSATS", "00:00" },
        { "Kx7SHIFT", "I_NAME", "Default", "T_MBHL2DEDT", "00:00" },
        { "Kx7GTTIMER", "I_NAME", "000", "T_START01", "0000" },
        { "Kx7GTTIMER", "I_NAME", "000", "T_END32", "0000" },
        { "Kx7GTROUTE", "I_NAME", "000", "T_DESC", "No Access" },
        { "Kx7GTROUTE", "I_NAME", "000", "T_CTLTAG", "" },
        { "Kx7GTROUTE", "I_NAME", "000", "T_COUNT", "0" },
        { "Kx7GTROUTE", "I_NAME", "000", "T_DRNO32", "00" },
        { "Kx7GTROUTE", "I_NAME", "000", "T_FIELD", "0000000" },
        { "Kx7GTSHIFT", "I_NAME", "000", "T_TSNO", "000" },
        { "Kx7GTSHIFT", "I_NAME", "000", "T_RTNO", "000" },
        { "Kx7GTSHIFT", "I_NAME", "000", "T_MODE", "0" },
        { "Kx7GTSCHED", "I_NAME", "0", "T_DESC", "Holiday Set" },
        { "Kx7GTSCHED", "I_NAME", "4", "T_DESC", "Wednesday Set" },
        { "Kx7GTSCHED", "I_NAME", "7", "T_DESC", "Saturday Set" },
        { "Kx7GTSCHED", "I_NAME", "7", "T_COUNT", "0" },
        { "Kx7GTSCHED", "I_NAME", "7", "T_SHIFT50", "000" },
        { "Kx7FZONE", "I_NAME", "000", "T_END06", "000" },
        { "Kx7FZONE", "I_NAME", "001", "T_START01", "001" },
        { "Kx7FZONE", "I_NAME", "001", "T_END06", "096" },
        { "Kx7FACC", "I_NAME", "000", "C0000", "000000" },
        { "Kx7FACC", "I_NAME", "001", "T_DESC", "Full Access" },
        { "Kx7FACC", "I_NAME", "001", "T_SDATE", "2003/01/01" },
        { "Kx7FACC", "I_NAME", "001", "T_EDATE", "2099/12/31" },
        { "Kx7FACC", "I_NAME", "001", "C0115", "001001" },
    };
    for (const Value &v : values) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(v.file, v.key, v.field).toStdString());
        Row row;
        readRow(row, v.file, v.index, QLatin1String(v.key));
        // Stops the test, as the field read on the next line needs a current record.
        ASSERT_TRUE(row.found);
        EXPECT_EQ(row[v.field], v.value);
    }

    // The sub-items of the administrator role: six menus, 20 rows in all.
    Row items;
    // Called to open the table and choose the index; the result of the empty key search is not
    // used.
    readRow(items, "Kx7MENUITEM", "I_FIELD", QString());
    QStringList keys;
    // Walks in index order, so the expected keys are sorted however the rows were written. A key
    // is the role name followed by the digits of T_MAIN and T_SUB: 4 and 5 give SYSADM45. The
    // groups hold 4 + 3 + 3 + 5 + 3 + 2 = 20 rows.
    for (items.table.first(); !items.table.eof(); items.table.next())
        keys << items["T_FIELD"];
    EXPECT_EQ(keys.join(u' '),
        "SYSADM11 SYSADM12 SYSADM13 SYSADM14 SYSADM21 SYSADM22 SYSADM23 SYSADM31 SYSADM32 SYSADM33 "
        "SYSADM41 SYSADM42 SYSADM43 SYSADM44 SYSADM45 SYSADM51 SYSADM52 SYSADM53 SYSADM61 SYSADM62");

    // The default user logs in with the installation's default password.
    Row user;
    readRow(user, "Kx7SYSUSER", "I_USERID", QStringLiteral("Tarvin"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Morvek"), user["T_PASS"]).ok);
    // A row written now must already be in the current hash form, so that the first login has
    // nothing to convert.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Morvek"), user["T_PASS"]).needsUpgrade);
}

TEST_F(ValidateDataFilesTest, TheInstallationSettingsGiveTheSecretsWhichStayOutOfFilesAndLog)
{
    // Written after db was constructed but before the default rows are made, so the values take
    // effect only if they are looked up during the validation, not in the constructor.
    IniFile &ini = station.station().settings();
    ini.writeString("Installation", "InitialUserPassword", "Qz7!kettle");
    ini.writeString("Installation", "DefaultCardPin", "4821");

    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);

    Row user;
    readRow(user, "Kx7SYSUSER", "I_USERID", QStringLiteral("Tarvin"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Qz7!kettle"), user["T_PASS"]).ok);
    // The configured password replaces the built-in one; it must not work beside it.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Morvek"), user["T_PASS"]).ok);
    Row param;
    readRow(param, "Kx7PARAM", "", QString());
    // A sample of the ten PIN fields: first, middle and last.
    for (const char *pin : { "T_PIN1", "T_PIN5", "T_PIN10" })
        EXPECT_EQ(param[pin], "4821") << pin;

    // Neither the password nor its reversible form is in any file of the station.
    QFile file(station.path("SYSDATA/Kx7SYSUSER.DBF"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("Qz7!kettle"));
    // The nibble form can be turned back by NibbleDecode, so finding it in the file would be as
    // bad as finding the clear text. It consists of ASCII characters, hence Latin-1 loses nothing.
    EXPECT_FALSE(bytes.contains(NibbleEncode(QStringLiteral("Qz7!kettle")).toLatin1()));
    QFile log(station.path("Portalisv5.Log"));
    // No log file is fine: then there is nothing the password could have been written to.
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(log.readAll().contains("Qz7!kettle"));
    }
}

// A refused value is replaced as a whole, not cut or padded. The user password may have up to 16
// characters, 17 is one too many; the card PIN needs exactly four digits, so both "123" and "12a4"
// fall back. For the two door settings the table has a value of the right length and one that is a
// digit too long or too short.
TEST(InstallationSettings, AValueOfTheWrongFormGivesTheDefault)
{
    struct Case
    {
        const char *key;
        const char *value; // nullptr: no key
        // Each row names its reader, so one loop can test four functions with the same signature.
        QString (*read)(const IniFile &);
        const char *expected;
    };
    const Case cases[] = {
        { "InitialUserPassword", nullptr, InitialUserPassword, "Morvek" },
        { "InitialUserPassword", "", InitialUserPassword, "Morvek" },
        { "InitialUserPassword", "sixteen-chars-ok", InitialUserPassword, "sixteen-chars-ok" },
        { "InitialUserPassword", "seventeen-chars-x", InitialUserPassword, "Morvek" },
        { "DefaultCardPin", nullptr, DefaultCardPin, "0000" },
        { "DefaultCardPin", "1234", DefaultCardPin, "1234" },
        { "DefaultCardPin", "123", DefaultCardPin, "0000" },
        { "DefaultCardPin", "12a4", DefaultCardPin, "0000" },
        { "DoorMasterPIN", nullptr, DoorMasterPIN, "580947" },
        { "DoorMasterPIN", "123456", DoorMasterPIN, "123456" },
        { "DoorMasterPIN", "1234567", DoorMasterPIN, "580947" },
        { "DefaultDoorPassword", nullptr, DefaultDoorPassword, "7146082959" },
        { "DefaultDoorPassword", "0123456789", DefaultDoorPassword, "0123456789" },
        { "DefaultDoorPassword", "012345678", DefaultDoorPassword, "7146082959" },
    };
    for (const Case &c : cases) {
        IniFile ini;
        // Without a value the IniFile stays empty, which is the "no key" case; an empty string
        // writes the key with nothing after it. The section is in lower case here and capitalised
        // in the test above, so its name is matched without regard to case.
        if (c.value)
            ini.setText(QStringLiteral("[installation]\n%1=%2\n").arg(QLatin1String(c.key), QLatin1String(c.value)));
        EXPECT_EQ(c.read(ini), QLatin1String(c.expected)) << c.key << "=" << (c.value ? c.value : "(none)");
    }
}

TEST_F(ValidateDataFilesTest, CaptionsAndMarkedValuesAreTranslated)
{
    // Changes a few chosen texts and passes the rest through, so a row shows whether its value
    // went through the translator. Upper-casing two of them is enough to tell.
    SetTranslator([](const QString &text) {
        if (text == "table not found!")
            return QStringLiteral("Tabelle fehlt!");
        if (text == "Event Relay Setting")
            return QStringLiteral("Ereignisrelais");
        if (text == "Full Access")
            return QStringLiteral("Voller Zugang");
        if (text == "Local")
            return QStringLiteral("Lokal");
        if (text == "Default" || text == "Not Available")
            return text.toUpper();
        return text;
    });
    db.ValidateDataFiles();
    // Reset before the checks, so that the translator does not reach into later tests.
    SetTranslator({});
    db.CloseDatabaseFiles(false);

    // Index 10 is the eleventh entry of kNewTables, Event Relay. The position holds because
    // neither option is on, so no question comes before the table boxes.
    EXPECT_EQ(boxTexts(boxes)[10], "!1 Ereignisrelais Tabelle fehlt!|New table created.");
    struct Value
    {
        const char *file;
        const char *key;
        const char *field;
        // A null pointer means that no row may be found under that key. The site uses its
        // translated name as its key, so "Local" is absent and "Lokal" present; the shift keeps
        // the key "Default" and has just its description translated.
        const char *value;
    };
    const Value values[] = {
        { "Kx7TIMESET", "001", "T_DESC", "Voller Zugang" },
        { "Kx7FACC", "001", "T_DESC", "Voller Zugang" },
        { "Kx7SITE", "Local", "T_NAME", nullptr }, // the key search finds no translated name
        { "Kx7SITE", "Lokal", "T_DESC", "Lokal" },
        { "Kx7SHIFT", "Default", "T_DESC", "DEFAULT" },
        { "Kx7DEPART", "N/A", "T_DESC", "Not Available" }, // not a translated value
        { "Kx7MENU", "SYSADM", "T_DESC", "System Administrator Access" },
    };
    for (const Value &v : values) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(v.file, v.key, v.field).toStdString());
        Row row;
        readRow(row, v.file, "I_NAME", QLatin1String(v.key));
        // Tests for presence and absence alike; the field is read only when there is a row.
        EXPECT_EQ(row.found, v.value != nullptr);
        if (row.found) {
            EXPECT_EQ(row[v.field], QLatin1String(v.value));
        }
    }
    Row param;
    readRow(param, "Kx7PARAM", "", QString());
    EXPECT_EQ(param["T_SITENM"], "Local");
}

TEST_F(ValidateDataFilesTest, OnlyTheFixedRowsComeBackAtTheNextStartEachTableTellingItOnce)
{
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    // Deleted in another order than the start-up checks them, and two rows from the time sets. The
    // expected boxes then show that the order is that of the tables and that a table reports once,
    // however many of its rows are gone.
    removeRow(db.FlrZoneTable, "001");
    removeRow(db.FlrAccTable, "000");
    removeRow(db.TimeSetTable, "001");
    removeRow(db.TimeSetTable, "000");
    removeRow(db.DepartTable, "N/A");
    boxes.clear();

    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    // The department "N/A" is a default row, not a fixed one: it may be deleted.
    EXPECT_EQ(boxTexts(boxes),
        QStringList({ "!1 Time Set Setting default record not found!|Default record restored.",
            "!1 Floor Zone Setting default record not found!|Default record restored.",
            "!1 Floor Accessibility Setting default record not found!|Default record restored." }));
    // The last member says whether the row has to be there after the restart.
    const std::tuple<const char *, const char *, bool> rows[]
        = { { "Kx7FZONE", "001", true }, { "Kx7FACC", "000", true }, { "Kx7TIMESET", "001", true },
              { "Kx7TIMESET", "000", true }, { "Kx7DEPART", "N/A", false } };
    for (const auto &[file, key, found] : rows) {
        Row row;
        readRow(row, file, "I_NAME", QLatin1String(key));
        EXPECT_EQ(row.found, found) << file << " " << key;
    }
    // Two again: the missing row was put back and the surviving one was not doubled.
    EXPECT_EQ(rowCount("Kx7FZONE"), 2);
    // Looks beyond the key: a restored row must carry its full default values, the same ones a new
    // table gets.
    Row zone;
    readRow(zone, "Kx7FZONE", "I_NAME", QStringLiteral("001"));
    EXPECT_EQ(zone["T_END06"], "096");
    Row set;
    readRow(set, "Kx7TIMESET", "I_NAME", QStringLiteral("001"));
    EXPECT_EQ(set["T_END03"], "2359");

    // Whole again, the next start says nothing.
    boxes.clear();
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts(boxes).join(u'\n').toStdString();
}

TEST_F(ValidateDataFilesTest, ATableLeftWithoutItsOneRowGetsItBackAndTheStartUpGoesOn)
{
    // Left empty, or every row deleted without a pack, as another dBase tool
    // leaves it: the system settings row, and the software user when no user
    // is left. A user table that holds a user is left as it is.
    struct Case
    {
        const char *what;
        const char *file;
        const char *restored; // the first line of the box
    } cases[] = {
        { "settings row deleted", "Kx7PARAM", "System Setting default record not found!" },
        { "every software user deleted", "Kx7SYSUSER", "Software User Setting default record not found!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the station on the first pass; on the second it starts from the tables the first
        // pass left whole.
        db.ValidateDataFiles();
        db.CloseDatabaseFiles(false);
        {
            // The scope closes this handle before the next start opens the same file.
            DbfTable t;
            t.open(sysData(), QLatin1String(c.file) + QStringLiteral(".DBF"));
            // Goes back to the first row after each removal, so the loop ends when no undeleted
            // row is left. The records remain in the file, marked as deleted.
            while (t.first(), !t.eof())
                t.remove();
        }
        boxes.clear();
        db.ValidateDataFiles();
        EXPECT_EQ(boxTexts(boxes), QStringList(QStringLiteral("!1 %1|Default record restored.").arg(c.restored)));
        db.CloseDatabaseFiles(false);
        Row row;
        // File order is used because the point is that the table has a row again, whichever key it
        // carries.
        readRow(row, c.file, "", QString());
        ASSERT_TRUE(row.found);
        if (QLatin1String(c.file) == QLatin1String("Kx7PARAM")) {
            EXPECT_EQ(row["T_BEEP"], "1");
            EXPECT_EQ(row["T_SITENM"], "Local");
        } else {
            EXPECT_EQ(row["T_USERID"], "Tarvin");
            EXPECT_EQ(row["T_MENU"], "SYSADM");
        }
    }

    // Another user than the default one is all the table needs.
    {
        // Renames the one user in place, so the table is not empty but no longer holds the default
        // user. The next start must neither add it back nor show a box, and the count stays at 1.
        DbfTable users;
        users.open(sysData(), QStringLiteral("Kx7SYSUSER.DBF"));
        users.first();
        users.edit();
        users.fieldByName(QStringLiteral("T_USERID")).setAsString(QStringLiteral("Ops"));
        users.post();
    }
    boxes.clear();
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts(boxes).join(u'\n').toStdString();
    EXPECT_EQ(rowCount("Kx7SYSUSER"), 1);
}

TEST_F(ValidateDataFilesTest, ANewFingerprintTableHasARowOfZerosPerCardUser)
{
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    db.UserTable.open();
    // The card users have to exist before the fingerprint table is made, since its rows are
    // derived from them at that moment.
    for (const char *card : { "0000000042", "0000000007" }) {
        db.UserTable.append();
        db.UserTable.fieldByName("T_CARDNO").setAsString(QLatin1String(card));
        db.UserTable.post();
    }
    db.UserTable.close();
    // Removing this one file makes the next start treat the fingerprint table as new while all the
    // others are in place, hence a single box.
    QFile::remove(station.path("SYSDATA/Kx7FINGER.DBF"));
    boxes.clear();

    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    EXPECT_EQ(boxTexts(boxes), QStringList { "!1 Finger Print User table not found!|New table created." });
    EXPECT_EQ(rowCount("Kx7FINGER"), 2);
    for (const char *card : { "0000000042", "0000000007" }) {
        Row row;
        readRow(row, "Kx7FINGER", "I_CARDNO", QLatin1String(card));
        ASSERT_TRUE(row.found) << card;
        // The zeros fill the cell, and the width depends on the leading letter of the column: 5
        // for F, 8 for T, 4 for E and 2 for R.
        for (const char *cell : { "F0000", "F0115" })
            EXPECT_EQ(row[cell], "00000");
        for (const char *cell : { "T0000", "T0115" })
            EXPECT_EQ(row[cell], "00000000");
        for (const char *cell : { "E0007", "E0108" })
            EXPECT_EQ(row[cell], "0000");
        for (const char *cell : { "R0000", "R0115" })
            EXPECT_EQ(row[cell], "00");
    }
}

TEST_F(ValidateDataFilesTest, TheOperatorsAnswersDecideThePackAndTheReindex)
{
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    // A deleted row waiting for a pack, and a door that belongs to no controller.
    removeRow(db.DepartTable, "N/A");
    db.DoorTable.open();
    db.DoorTable.append();
    db.DoorTable.fieldByName("T_NAME").setAsString("Orphan");
    // The controller table of a new station is empty, so no controller can own this door. The
    // reindex is expected to drop it, which makes the reindex visible from outside.
    db.DoorTable.fieldByName("T_BUSNO").setAsString("00");
    db.DoorTable.post();
    db.DoorTable.close();
    // Precondition: the header still counts the deleted record. Were it 0 already, the cases below
    // could not tell a pack from none.
    ASSERT_EQ(rowsInFile(station.path("SYSDATA/Kx7DEPART.DBF")), 1u);

    struct Case
    {
        bool validate, reindex;
        std::vector<int> answers;
        QStringList boxes;
        // Read from the file header, so 1 means the deleted record is still there and 0 that the
        // table was packed.
        quint32 departRowsInFile;
        int doors;
    };
    const QString confirm = "?3 Confirm to validate data files structure?|";
    const QString wait = "!2 Please wait ...|Data file structure validation in progress ...";
    const QString reindex = "?3 Reindex Database Now?|";
    // The cases share one station and their order matters, because a pack or a reindex is not
    // undone. The first two must change nothing, with nothing asked and then with both questions
    // refused; the third packs, and the fourth drops the door. Refusing the structure check also
    // leaves out the "Please wait" box.
    const Case cases[] = {
        { false, false, {}, {}, 1, 1 },
        { true, true, { mrNo, mrCancel }, { confirm, reindex }, 1, 1 },
        { true, false, { mrYes }, { confirm, wait }, 0, 1 },
        { false, true, { mrYes }, { reindex }, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("validate %1 reindex %2").arg(c.validate).arg(c.reindex).toStdString());
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        db.ValidateOnStart = c.validate;
        db.ReindexOnStart = c.reindex;
        db.ValidateDataFiles();
        EXPECT_EQ(boxTexts(boxes), c.boxes);
        // Whatever was asked, the start-up set and the card views end open.
        EXPECT_TRUE(db.DepartTable.isOpen());
        EXPECT_TRUE(db.UserTable.isOpen());
        EXPECT_TRUE(db.CardDispTable.isOpen());
        EXPECT_TRUE(db.CardDBTable.isOpen());
        // Closed without packing (the first case would show it otherwise), and before the header
        // is read from the file.
        db.CloseDatabaseFiles(false);
        EXPECT_EQ(rowsInFile(station.path("SYSDATA/Kx7DEPART.DBF")), c.departRowsInFile);
        EXPECT_EQ(rowCount("Kx7DOOR"), c.doors);
    }
}

// The validation with both of the operator's options, each table in turn
// held by another program: whichever step meets it (the structure check, the
// check-or-create, the pack of the close-all, the reindex), the start-up set
// ends open, shared, and no table is left to be opened to itself.
TEST_F(ValidateDataFilesTest, ATableAnotherProgramHoldsLeavesEveryTableOpenAndShared)
{
    // Makes all tables first, since another program can only hold a file that exists.
    db.ValidateDataFiles();
    db.CloseDatabaseFiles(false);
    // Answers yes at the moment a question is shown instead of scripting a list, because the
    // number of questions may depend on which table is held.
    boxes.onBox = [this](const ScriptedMessageService::Box &box) {
        if (box.question)
            boxes.answer(mrYes);
    };
    db.ValidateOnStart = true;
    db.ReindexOnStart = true;
    for (const NewTable &held : kNewTables) {
        SCOPED_TRACE(held.file);
        boxes.clear();
        DbfTable other;
        // Opened before the validation and kept open throughout it; this handle plays the other
        // program.
        other.open(sysData(), QLatin1String(held.file) + QStringLiteral(".DBF"));
        db.ValidateDataFiles();
        // No box may carry this second line: a table in use elsewhere is a normal condition here,
        // not one to report.
        for (const auto &box : boxes.boxes())
            EXPECT_NE(box.lines.Line2, "Report to System Support!");
        // StartupSet gives pointers to members of the database, so the same list serves any
        // TPortalisDB object. Steps not marked openedByOpenAll are passed over, as they need not
        // be open at the end.
        for (const TPortalisDB::StartupStep &step : TPortalisDB::StartupSet()) {
            StationTable &t = db.*step.table;
            if (step.openedByOpenAll)
                EXPECT_TRUE(t.isOpen() && t.mode() != DbfTable::Exclusive) << t.name().toStdString();
        }
        // Goes through all components, open or not. This is the setting the next open would use,
        // as opposed to mode(), which tells how an open table was opened; one left on would lock
        // other stations out later.
        for (StationTable *t : db.components())
            EXPECT_FALSE(t->exclusive()) << t->name().toStdString() << " would open to itself";
        EXPECT_TRUE(db.CardDispTable.isOpen());
        // Lets go of the file before the next round, so that each round has exactly one table
        // held.
        other.close();
        db.CloseDatabaseFiles(false);
    }
    boxes.onBox = nullptr;
}

namespace {

// The program ends while a box of a first start is on screen: closed (what
// it holds let go as it unwinds) or killed, power gone (the station folder
// as it is on the disk at that moment, nothing more written). Whichever box
// it ended at, the next start must leave every table with exactly the
// default rows an uninterrupted first start gives it. A card user is there
// from before, so that the fingerprint table made at the start has a row to
// fill.
TEST(ValidateDataFilesEnded, ATableTheStartMadeHasItsDefaultRowsWhicheverBoxTheStartEndedAt)
{
    // A type of its own, unrelated to std::exception, so that no handler for ordinary errors takes
    // it for one and EXPECT_THROW can tell it from a real failure.
    struct Ended
    { };
    // The same moment for each start, so a date or time written into a row cannot make two runs
    // differ.
    FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(23, 59, 50)));
    const ScopedClock useClock(clock);
    // Uses a short-lived database object, closed and destroyed before the start under test opens
    // the folder. As the user table then exists already, that start shows no box for it.
    const auto withCardUser = [](const QString &sysData, const QString &folder) {
        TPortalisDB db(sysData, folder);
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.UserTable.open();
        db.UserTable.append();
        db.UserTable.fieldByName("T_CARDNO").setAsString(QStringLiteral("0000000042"));
        db.UserTable.post();
        db.UserTable.close();
    };
    // Every table file of the folder, its rows field by field; a password
    // hash, salted afresh by each start, as only that.
    using Rows = std::vector<std::string>;
    // Reads with its own read-only handles, without indexes, so rows are compared in file order.
    // File names are put in upper case to serve as keys.
    const auto tables = [](const QString &sysData) {
        std::map<std::string, Rows> rows;
        for (const QString &file : QDir(sysData).entryList({ "*.DBF", "*.dbf" }, QDir::Files)) {
            DbfTable table;
            table.open(sysData, file, {}, DbfTable::ReadOnly);
            Rows &out = rows[file.toUpper().toStdString()];
            for (table.first(); !table.eof() && table.hasRecord(); table.next()) {
                QStringList values;
                for (int f = 0; f < table.fieldCount(); ++f) {
                    const QString value = table.field(f).asString();
                    // Just a value that looks like a hash is masked. A password stored in another
                    // form would stay in the row and make the comparison fail.
                    values << (table.fieldDef(f).name == u"T_PASS" && value.startsWith(u"$1$") ? "<hash>" : value);
                }
                out.push_back(values.join(u'|').toStdString());
            }
        }
        return rows;
    };
    // One complete run of the program's start: construct, validate, close, destroy.
    const auto start = [](const QString &sysData, const QString &folder) {
        TPortalisDB db(sysData, folder);
        db.ReindexTickInterval = 0;
        db.ValidateDataFiles();
        db.CloseDatabaseFiles(false);
    };

    // An uninterrupted first start: the rows every table must end with, and its boxes.
    std::map<std::string, Rows> expected;
    int boxCount = 0;
    {
        TempStation station;
        const QString sysData = station.path(QStringLiteral("SYSDATA"));
        withCardUser(sysData, station.folder());
        ScriptedMessageService boxes;
        start(sysData, station.folder());
        // Later used as the number of places where a start can be ended.
        boxCount = int(boxes.boxes().size());
        expected = tables(sysData);
    }
    // One less than the number of tables, because the user table was made beforehand.
    ASSERT_GE(boxCount, int(std::size(kNewTables)) - 1); // a box for every table made
    ASSERT_EQ(expected.size(), std::size(kNewTables));

    // Runs each box twice, once closed and once killed, with new folders for each round so that no
    // round sees what another left.
    for (const bool killed : { false, true })
        for (int endAt = 0; endAt < boxCount; ++endAt) {
            SCOPED_TRACE((killed ? "killed at box " : "closed at box ") + std::to_string(endAt));
            TempStation station;
            // Receives the files as they were at the kill and is then used as the station for the
            // next start. In the "closed" rounds it stays unused.
            TempStation afterKill;
            const QString sysData = station.path(QStringLiteral("SYSDATA"));
            withCardUser(sysData, station.folder());
            {
                ScriptedMessageService boxes;
                int shown = 0;
                boxes.onBox = [&](const ScriptedMessageService::Box &) {
                    // Counts from 0, like endAt; boxes before the chosen one pass without effect.
                    if (shown++ != endAt)
                        return;
                    // The copy is taken before the throw, because unwinding runs destructors that
                    // may still write to the original folder. A killed program would not get that
                    // far.
                    if (killed) {
                        // What is on the disk now is all the next start finds.
                        const QString copy = afterKill.path(QStringLiteral("SYSDATA"));
                        QDir().mkpath(copy);
                        for (const QString &file : QDir(sysData).entryList(QDir::Files))
                            QFile::copy(sysData + u'/' + file, copy + u'/' + file);
                    }
                    // Leaves through the code that showed the box, so ValidateDataFiles is cut
                    // short at exactly this point.
                    throw Ended {};
                };
                // Lives inside the block, so its destructor has finished and the files are let go
                // before the next start begins.
                TPortalisDB db(sysData, station.folder());
                db.ReindexTickInterval = 0;
                EXPECT_THROW(db.ValidateDataFiles(), Ended);
            }
            // After a kill the copy is what counts; after a close it is the original folder,
            // including whatever was written during unwinding.
            const QString next = killed ? afterKill.path(QStringLiteral("SYSDATA")) : sysData;
            // A new service without the callback, so this start runs to its end.
            ScriptedMessageService boxes;
            start(next, killed ? afterKill.folder() : station.folder());
            const std::map<std::string, Rows> found = tables(next);
            for (const auto &[file, rows] : expected) {
                const auto it = found.find(file);
                // Must stop here, since the iterator is dereferenced on the next line.
                ASSERT_NE(it, found.end()) << file;
                EXPECT_EQ(it->second, rows) << file;
            }
            // With each expected file found above, an equal count means there is no additional
            // table file.
            EXPECT_EQ(found.size(), expected.size());
        }
}

} // namespace

namespace {

// A table whose default rows cannot be written is taken away again, so that
// the next start makes it whole instead of finding it empty for good.
TEST(ValidateDataFilesEnded, ATableWhoseRowsCannotBeWrittenIsNotLeftEmpty)
{
    TempStation station;
    const QString sysData = station.path(QStringLiteral("SYSDATA"));
    ASSERT_TRUE(QDir().mkpath(sysData));
    {
        // The card users the fingerprint rows are made from cannot be read.
        QFile users(sysData + QStringLiteral("/Kx7USER.DBF"));
        // The file exists, so the start does not make a new user table, but reading it as one
        // fails. That happens when the fingerprint table has been created and its rows are to be
        // filled in from the card users.
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("not a table");
    }
    ScriptedMessageService boxes;
    TPortalisDB db(sysData, station.folder());
    db.ReindexTickInterval = 0;
    // The error reaches the caller; the half-made table is removed on the way, not kept behind a
    // swallowed exception.
    EXPECT_THROW(db.ValidateDataFiles(), DbfError);
    EXPECT_FALSE(QFile::exists(sysData + QStringLiteral("/Kx7FINGER.DBF")));
    // Tables made earlier may have shown their boxes, so the list need not be empty. Only the
    // fingerprint table must not be announced, which means the box comes after its rows are
    // written.
    for (const ScriptedMessageService::Box &b : boxes.boxes())
        EXPECT_FALSE(b.lines.Line1.startsWith(QStringLiteral("Finger Print User"))) << "not told as made";
}

} // namespace
