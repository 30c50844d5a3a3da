// The calculated fields of the data module's components and the fingerprint
// identifier updates of the card and fingerprint-cell tables.

#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Row = QList<std::pair<QString, QString>>;

// The fixture gives a test its own temporary station and a data module working in that station's
// SYSDATA folder. A test first makes the table files with the create routines, then writes rows
// with addRows(), and reads the calculated fields back once the module's open operation has run.
class PortalisDBFieldsTest : public ::testing::Test
{
protected:
    PortalisDBFieldsTest()
        : db(station.path(QStringLiteral("SYSDATA")), station.folder())
    { }

    // The file must exist before this call. Fields a row does not name stay as append() leaves
    // them, which the tests use to get blank values. The component ends closed, so a later open
    // operation starts from a closed table.
    void addRows(StationTable &table, const QList<Row> &rows)
    {
        table.open();
        for (const Row &row : rows) {
            table.append();
            for (const auto &[field, value] : row)
                table.fieldByName(field).setAsString(value);
            table.post();
        }
        table.close();
    }

    // The component opened by its open operation, walked in file order.
    QStringList column(StationTable &table, void (TPortalisDB::*open)(), const QString &field)
    {
        (db.*open)();
        // An open operation may select an index, and rows would then come sorted: "01/05" before
        // "12/25". Without an index they come as they were added, so the result can be compared
        // position by position.
        table.setIndexName(QString());
        QStringList values;
        for (table.first(); !table.eof(); table.next())
            values << table.fieldByName(field).asString();
        return values;
    }

    // Declared before db because members are built in this order and destroyed in reverse: the
    // paths exist when db is constructed, and the folder outlives the data module.
    TempStation station;
    ScriptedMessageService boxes;
    TPortalisDB db;
};

TEST_F(PortalisDBFieldsTest, CalculatedTextsOfTheSetupTables)
{
    // One scratch component takes the create calls in turn, each pointing it at another new file.
    // The module's own components stay closed and later find the files by their own table names.
    StationTable scratch;
    db.CreateHoliday1Table(scratch, "Kx7HOLIDAY1", true);
    db.CreateHoliday2Table(scratch, "Kx7HOLIDAY2", true);
    db.CreateTimeSetTable(scratch, "Kx7TIMESET", true);
    db.CreateAccessTable(scratch, "Kx7DACC", true);
    db.CreateSMSTable(scratch, "Kx7SMS", true);
    db.CreateFlrZoneTable(scratch, "Kx7FZONE", true);
    db.CreateGTTimerTable(scratch, "Kx7GTTIMER", true);

    // Parts by position, without checks: a short value gives a short text.
    struct Case
    {
        const char *stored;
        const char *shown;
    };
    // The text is the two characters from position 3, a slash, then the first two characters.
    // "12/25" gives "25" + "/" + "12". In "1/5" nothing stands at position 3 and the first two
    // characters are "1/", so the result is "/1/".
    const Case holidays[] = { { "12/25", "25/12" }, { "01/05", "05/01" }, { "1/5", "/1/" }, { "", "/" } };
    QList<Row> rows;
    for (const Case &c : holidays)
        rows.append(Row { { "T_DATE", c.stored } });
    addRows(db.Holiday1Table, rows);
    // The second holiday table gets the first case alone, which is why its result is compared with
    // a list of one entry.
    addRows(db.Holiday2Table, rows.mid(0, 1));
    QStringList shown;
    for (const Case &c : holidays)
        shown << c.shown;
    EXPECT_EQ(column(db.Holiday1Table, &TPortalisDB::OpenHoliday1Table, "DateStr"), shown);
    EXPECT_EQ(column(db.Holiday2Table, &TPortalisDB::OpenHoliday2Table, "DateStr"), shown.mid(0, 1));

    // Day, month and year are taken from positions 8, 5 and 0. "2003/1/1" has nothing at position
    // 8 and "1/" at position 5, so the parts "", "1/" and "2003" join to "/1//2003".
    const Case dates[]
        = { { "2003/01/01", "01/01/2003" }, { "2020/12/31", "31/12/2020" }, { "2003/1/1", "/1//2003" }, { "", "//" } };
    rows.clear();
    shown.clear();
    for (const Case &c : dates) {
        // The size is read before the append, so the rows are named "0" to "3". Both dates hold
        // the same stored value, and one expected list serves StartDate and EndDate.
        rows.append(
            Row { { "T_NAME", QString::number(rows.size()) }, { "T_SDATE", c.stored }, { "T_EDATE", c.stored } });
        shown << c.shown;
    }
    addRows(db.AccessTable, rows);
    EXPECT_EQ(column(db.AccessTable, &TPortalisDB::OpenAccessTable, "StartDate"), shown);
    EXPECT_EQ(column(db.AccessTable, &TPortalisDB::OpenAccessTable, "EndDate"), shown);

    struct Window
    {
        const char *start, *end, *shown;
    };
    // A colon goes in after the second character whatever the length: "930" splits into "93" and
    // "0" and shows as "93:0". Two empty times still give the colons and the dash.
    const Window windows[]
        = { { "0800", "1200", "08:00 - 12:00" }, { "", "", ": - :" }, { "930", "2359", "93:0 - 23:59" } };
    Row timeSet { { "T_NAME", "001" } };
    // The stored fields have a two-digit number, T_START01, while the calculated ones have a plain
    // number, INTERVAL1. The array counts from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        timeSet.append({ QString::asprintf("T_START%02d", n), windows[n - 1].start });
        timeSet.append({ QString::asprintf("T_END%02d", n), windows[n - 1].end });
    }
    addRows(db.TimeSetTable, { timeSet });
    db.OpenTimeSetTable();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(db.TimeSetTable.fieldByName(QStringLiteral("INTERVAL%1").arg(n)).asString(), windows[n - 1].shown);
    EXPECT_FALSE(db.TimeSetTable.hasField("INTERVAL4"));

    // The row fills the eighth window and also a ninth start time. The stored field T_START09
    // exists, yet the calculated texts end at INTERVAL8.
    addRows(db.GTTimerTable,
        { { { "T_NAME", "000" }, { "T_START08", "2300" }, { "T_END08", "2359" }, { "T_START09", "0100" } } });
    db.OpenGTTimerTable();
    EXPECT_EQ(db.GTTimerTable.fieldByName("INTERVAL8").asString(), "23:00 - 23:59");
    EXPECT_EQ(db.GTTimerTable.fieldByName("INTERVAL1").asString(), ": - :");
    EXPECT_FALSE(db.GTTimerTable.hasField("INTERVAL9"));

    // The two ends are joined as stored, with no padding and no check. "7" with an empty end gives
    // "7 - ", and the second pair, left unset, gives " - ".
    addRows(db.FlrZoneTable,
        { { { "T_NAME", "001" }, { "T_START01", "001" }, { "T_END01", "096" }, { "T_START06", "7" },
            { "T_END06", "" } } });
    db.OpenFlrZoneTable();
    EXPECT_EQ(db.FlrZoneTable.fieldByName("RANGE1").asString(), "001 - 096");
    EXPECT_EQ(db.FlrZoneTable.fieldByName("RANGE2").asString(), " - ");
    EXPECT_EQ(db.FlrZoneTable.fieldByName("RANGE6").asString(), "7 - ");

    // The number beside each text is its length in characters as typed, so DataLen must not count
    // any filling up to the field's width.
    const std::pair<const char *, int> messages[] = { { "Hello", 5 }, { "", 0 }, { "Door left open at gate 2", 24 } };
    rows.clear();
    for (const auto &[text, length] : messages)
        rows.append(Row { { "T_NAME", QString::number(rows.size()) }, { "T_DESC", text } });
    addRows(db.SMSTable, rows);
    db.OpenSMSTable();
    db.SMSTable.setIndexName(QString());
    db.SMSTable.first();
    for (const auto &[text, length] : messages) {
        EXPECT_EQ(db.SMSTable.fieldByName("DataLen").asInteger(), length) << text;
        db.SMSTable.next();
    }

    // A change of the row shows at once.
    db.OpenHoliday1Table();
    // column() left this table open without an index. It goes through its open operation again
    // first, so that the search runs on the index of the stored date.
    ASSERT_TRUE(db.Holiday1Table.findKey("12/25"));
    db.Holiday1Table.edit();
    db.Holiday1Table.fieldByName("T_DATE").setAsString("11/30");
    // No post() comes before this line. The calculated text is worked out from the value in the
    // row being edited, not from what the file holds.
    EXPECT_EQ(db.Holiday1Table.fieldByName("DateStr").asString(), "30/11");
}

TEST_F(PortalisDBFieldsTest, TheControllerTypeOnBothViewsOfTheControllerFile)
{
    StationTable scratch;
    db.CreateControllerTable(scratch, "Kx7CTRLER", true);
    // Type and door mode both go into the text. "X" stands for a type the routine does not know,
    // and the last row leaves both fields empty.
    const std::pair<const char *, const char *> types[] = { { "1", "2" }, { "0", "9" }, { "X", "1" }, { "", "" } };
    QList<Row> rows;
    QStringList shown;
    for (const auto &[type, doorMode] : types) {
        rows.append(Row { { "T_NAME", QString::number(rows.size()) }, { "T_TYPE", type }, { "T_DMODE", doorMode } });
        // The expectation comes from the shared text routine, cut to the 20 characters the field
        // is expected to show.
        shown << ControllerTypeText(type, doorMode).left(20);
    }
    addRows(db.ControllerTable, rows);
    // The other expectations follow whatever ControllerTypeText returns; this one fixes a text,
    // for the "X" row at position 2.
    EXPECT_EQ(shown[2], "Unknown");
    EXPECT_EQ(column(db.ControllerTable, &TPortalisDB::OpenControllerTables, "CTYPE"), shown);
    // A second component on the same controller file has its own index and position, so its index
    // is cleared here as well before the walk.
    db.FindControllerTable.open();
    db.FindControllerTable.setIndexName(QString());
    QStringList found;
    for (db.FindControllerTable.first(); !db.FindControllerTable.eof(); db.FindControllerTable.next())
        found << db.FindControllerTable.fieldByName("CTYPE").asString();
    EXPECT_EQ(found, shown);
}

// A template cell is eight characters, the in half first and the out half after it. Kinds 1 and 3
// replace the in half, other kinds the out half. The half not replaced is carried over, and both
// end up four digits wide.
TEST(MergeTemplateIdTest, ReplacesOneHalfOfTheTemplateCell)
{
    struct Case
    {
        quint8 kind;
        const char *id, *cell, *merged;
    };
    // In " 246  13" the out half is "  13", which is trimmed and filled to "0013"; with id "0042"
    // in front the cell becomes "00420013". "2468" has an empty out half, which is filled to
    // "0000".
    const Case cases[] = {
        { 1, "0042", "24681357", "00421357" },
        { 3, "0042", "24681357", "00421357" },
        { 2, "0042", "24681357", "24680042" },
        { 4, "0042", "24681357", "24680042" },
        { 0, "0042", "24681357", "24680042" }, // any other kind is the out half
        { 1, "0042", "2468", "00420000" },
        { 2, "0042", "2468", "24680042" },
        { 2, "0007", "", "00000007" },
        { 1, "0007", "123", "00070000" }, // too short for an in half
        { 1, "0042", " 246  13", "00420013" }, // halves trimmed and filled
        // A short id is filled too, so it cannot shift the in half.
        { 2, "7", "24681357", "24680007" },
        { 1, "42", "24681357", "00421357" },
        { 4, "", "24681357", "24680000" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TPortalisDB::MergeTemplateId(c.kind, c.id, c.cell), c.merged)
            << int(c.kind) << " " << c.id << " " << c.cell;
}

// Adds a user table with two cards and a fingerprint table to the base fixture. Card 0000000042
// gets a fingerprint row and card 0000000007 does not, so the tests can tell an update of a row
// from a card that has none.
class FingerprintTest : public PortalisDBFieldsTest
{
protected:
    FingerprintTest()
    {
        StationTable scratch;
        db.CreateUserTable(scratch, "Kx7USER", true);
        db.CreateFingerTable(scratch, "Kx7FINGER", true);
        addRows(db.UserTable,
            { { { "T_CARDNO", "0000000042" }, { "T_STAFFN", "Zoe" }, { "T_FPUID", "00000" },
                  { "T_FPTID", "24681357" } },
                { { "T_CARDNO", "0000000007" }, { "T_STAFFN", "Adam" }, { "T_FPUID", "00000" },
                    { "T_FPTID", "00000000" } } });
        // A new card's row, as the card forms set it up.
        db.SetFingerCells(0, "0000000042", "00000");
        // The fingerprint table starts empty. The call with kind 0 adds the card's row and sets
        // the F cells; kinds 1, 2 and 3 then edit that row and set the T, E and R cells.
        db.SetFingerCells(1, "0000000042", "00000000");
        db.SetFingerCells(2, "0000000042", "00000000");
        db.SetFingerCells(3, "0000000042", "00");
    }

    QString userField(const QString &card, const QString &field)
    {
        db.OpenUserTable();
        return db.UserTable.findKey(card) ? db.UserTable.fieldByName(field).asString() : QStringLiteral("<none>");
    }

    // The cells F, T, E, R of one controller, "<none>" without a row.
    QStringList cells(const QString &card, quint8 bus, quint8 unit)
    {
        db.OpenFingerTable();
        if (!db.FingerIDTable.findKey(card))
            return { QStringLiteral("<none>") };
        QStringList values;
        // The field name is built from kind, bus and unit, two digits each for the last two: kind
        // F on bus 1, unit 15 is "F0115".
        for (char kind : { 'F', 'T', 'E', 'R' })
            values << db.FingerIDTable.fieldByName(QString::asprintf("%c%02d%02d", kind, bus, unit)).asString();
        return values;
    }

    void setCells(const QString &card, quint8 bus, quint8 unit, const QStringList &values)
    {
        db.OpenFingerTable();
        // A failed ASSERT returns from this helper alone, not from the test, and it needs a
        // function that returns void.
        ASSERT_TRUE(db.FingerIDTable.findKey(card));
        db.FingerIDTable.edit();
        int i = 0;
        // The values are taken in the order F, T, E, R, so the list must hold at least four
        // entries.
        for (char kind : { 'F', 'T', 'E', 'R' })
            db.FingerIDTable.fieldByName(QString::asprintf("%c%02d%02d", kind, bus, unit)).setAsString(values[i++]);
        db.FingerIDTable.post();
        db.CloseFingerTable();
    }
};

TEST_F(FingerprintTest, TheCellsOfANewCardHoldTheirZeroValues)
{
    EXPECT_EQ(cells("0000000042", 0, 0), (QStringList { "00000", "00000000", "0000", "00" }));
    EXPECT_EQ(cells("0000000042", 1, 15), (QStringList { "00000", "00000000", "0000", "00" }));
    // cells() leaves the fingerprint table open, so the count can be read here. A count of 1 shows
    // that the four set-up calls shared one row.
    EXPECT_EQ(db.FingerIDTable.recordCount(), 1);

    // Setting cells again edits the row; kinds past R do nothing.
    db.SetFingerCells(0, "0000000042", "12345");
    db.SetFingerCells(4, "0000000042", "99");
    EXPECT_EQ(cells("0000000042", 1, 7), (QStringList { "12345", "00000000", "0000", "00" }));
    EXPECT_EQ(db.FingerIDTable.recordCount(), 1);
}

// Kind 0 replaces the F cell. Kinds 1 to 4 replace one half of T and one two-digit count in E, in
// half first. The flag reaches R for kind 1, first digit, and kind 4, second digit; kinds 2 and 3
// leave R as it was.
TEST_F(FingerprintTest, AFingerprintReportUpdatesTheCellsOfItsController)
{
    struct Case
    {
        quint8 kind;
        const char *id;
        quint8 count;
        bool increment;
        const char *flag;
        QStringList before; // F, T, E, R
        QStringList after;
    };
    const QStringList start { "00000", "24681357", "0203", "00" };
    // With increment on, kinds 3 and 4 add one to the stored count: "0203" becomes "0303" or
    // "0204". Kinds 1 and 2 start again at 01, giving "0103" and "0201". With increment off the
    // given count is stored. A short E cell "203" is read as "0203", but a short R cell "1" keeps
    // its digit in front and becomes "11".
    const Case cases[] = {
        // The transaction storage: count 0, increment on, flag "0" or "1".
        { 0, "0012", 0, true, "1", start, { "0012", "24681357", "0203", "00" } },
        { 1, "0042", 0, true, "1", start, { "00000", "00421357", "0103", "10" } },
        { 2, "0042", 0, true, "1", start, { "00000", "24680042", "0201", "00" } },
        { 3, "0042", 0, true, "1", start, { "00000", "00421357", "0303", "00" } },
        { 4, "0042", 0, true, "1", start, { "00000", "24680042", "0204", "01" } },
        // The read-back: the count the controller reported, increment off.
        { 4, "0042", 5, false, "1", start, { "00000", "24680042", "0205", "01" } },
        { 1, "0042", 7, false, "0", { "00000", "", "", "" }, { "00000", "00420000", "0700", "00" } },
        // Counts that are not digits are 0; a short cell is filled first.
        { 3, "0042", 0, true, "0", { "00000", "24681357", "a103", "11" }, { "00000", "00421357", "0103", "11" } },
        { 4, "0042", 0, true, "1", { "00000", "24681357", "203", "1" }, { "00000", "24680042", "0204", "11" } },
        // A count keeps its two digits: it stops at 99.
        { 3, "0042", 0, true, "0", { "00000", "24681357", "9903", "00" }, { "00000", "00421357", "9903", "00" } },
        { 4, "0042", 150, false, "0", start, { "00000", "24680042", "0299", "00" } },
        // Kinds past 4 do nothing.
        { 5, "0042", 0, true, "1", start, start },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " before " << c.before.join(',').toStdString());
        // The cells are written afresh for each case, so no case depends on the result of the one
        // before.
        setCells("0000000042", 1, 15, c.before);
        db.UpdateFingerCell(c.kind, FingerIdRecord { 1, 15, "0000000042", c.id, c.flag }, c.count, c.increment);
        EXPECT_EQ(cells("0000000042", 1, 15), c.after);
        // Other controllers of the card are left alone.
        EXPECT_EQ(cells("0000000042", 0, 15), (QStringList { "00000", "00000000", "0000", "00" }));
    }
}

TEST_F(FingerprintTest, TheCardKeepsItsFingerprintIdentifiers)
{
    struct Case
    {
        quint8 kind;
        const char *id;
        const char *uid, *tid;
    };
    // These cases build on each other. The template cell goes from "24681357" to "00421357" with
    // kind 1, then to "00420007" with kind 2. Kind 3 changes neither identifier of the card.
    const Case cases[] = { { 0, "0012", "0012", "24681357" }, { 1, "0042", "0012", "00421357" },
        { 2, "0007", "0012", "00420007" }, { 3, "9999", "0012", "00420007" } };
    for (const Case &c : cases) {
        db.SetCardFingerprintId(c.kind, FingerIdRecord { 0, 1, "0000000042", c.id, "0" });
        EXPECT_EQ(userField("0000000042", "T_FPUID"), c.uid) << int(c.kind);
        EXPECT_EQ(userField("0000000042", "T_FPTID"), c.tid) << int(c.kind);
    }

    // An unknown card is passed over.
    db.SetCardFingerprintId(0, FingerIdRecord { 0, 1, "0000000099", "0001", "0" });
    EXPECT_EQ(userField("0000000099", "T_FPUID"), "<none>");

    // "1st In-Reader FP Registered" for a card without a fingerprint row:
    // the card changes, no fingerprint row is added.
    const FingerIdRecord il { 0, 1, "0000000007", "0042", "0" };
    db.SetCardFingerprintId(1, il);
    db.UpdateFingerCell(1, il, 0, true);
    EXPECT_EQ(userField("0000000007", "T_FPTID"), "00420000");
    EXPECT_EQ(cells("0000000007", 0, 1), QStringList { "<none>" });
    // The one row counted belongs to card 0000000042, from the set-up.
    EXPECT_EQ(db.FingerIDTable.recordCount(), 1);
}

TEST_F(FingerprintTest, UpdatesLeaveTheFormsRowsAloneAndComeInTurnFromTwoBuses)
{
    // A card form stands on Adam in name order.
    db.OpenUserTable();
    db.UserTable.setIndexName("I_STAFFN");
    db.UserTable.first();
    // Zoe was added first, so standing on Adam proves that the name index is in use before the
    // threads start.
    ASSERT_EQ(db.UserTable.fieldByName("T_STAFFN").asString(), "Adam");

    // Both threads update the same row, and between them both halves of the same T and E cells. An
    // update that wrote back an old copy of the cell would lose the other thread's count.
    std::thread bus0([&] {
        for (int i = 0; i < 40; ++i)
            db.UpdateFingerCell(3, FingerIdRecord { 0, 4, "0000000042", "0001", "0" }, 0, true);
    });
    std::thread bus1([&] {
        for (int i = 0; i < 40; ++i) {
            db.UpdateFingerCell(4, FingerIdRecord { 0, 4, "0000000042", "0002", "0" }, 0, true);
            db.SetCardFingerprintId(0, FingerIdRecord { 1, 4, "0000000042", "0003", "0" });
        }
    });
    // The threads use db and this test's stack by reference, so both must end before the checks
    // read the tables.
    bus0.join();
    bus1.join();

    // Index and position are checked before userField() runs, because that helper searches with
    // the same component.
    EXPECT_EQ(db.UserTable.indexName(), "I_STAFFN");
    EXPECT_EQ(db.UserTable.fieldByName("T_STAFFN").asString(), "Adam");
    // Forty increments of kind 3 and forty of kind 4, from "0000", give "4040". The halves "0001"
    // and "0002" make up the template cell.
    EXPECT_EQ(cells("0000000042", 0, 4), (QStringList { "00000", "00010002", "4040", "00" }));
    EXPECT_EQ(userField("0000000042", "T_FPUID"), "0003");
}

} // namespace
