// Index tags: walk order, key look-ups with blank padding, nearest keys,
// ranges, unique tags with duplicates, and rows that move or vanish while a
// cursor stands on them.

#include "DbfTestSupport.h"

#include <map>
#include <random>
#include <set>

namespace {

// Checks what a table's index tags promise: the order they give a walk, what key look-ups and
// ranges find, and where the cursor stands after a write. SetUp fills one small table whose T_ID
// names each row, so most tests choose a tag, move the cursor and compare the T_ID values met with
// a list worked out by hand. The table member is shared by a whole test, so a test that needs
// another file closes it before opening that one. The last test replaces hand-made lists with a
// model kept beside thousands of random writes.
const DbfFieldDefs kFields = {
    DbfFieldDef::text("T_NAME", 6),
    DbfFieldDef::numeric("T_NO", 6, 1),
    DbfFieldDef::date("T_DAY"),
    DbfFieldDef::text("T_ID", 3),
};

// No tag here asks to be unique, so rows with equal keys, such as the three dated 20240301, each
// keep their place in a walk.
const DbfIndexDefs kTags = {
    { "I_NAME", "T_NAME" },
    { "I_NO", "T_NO" },
    { "I_DAY", "T_DAY" },
    { "I_ID", "T_ID" },
};

class DbfIndexTest : public DbfTest
{
protected:
    // The values are chosen for ties and blanks: r1 and r6 share the number 5, r1, r5 and r8 share
    // a date, and r7, r4 and r3 leave name, number and date blank in turn. The deletion test calls
    // this again for each tag, after closing the table and removing its file.
    void SetUp() override
    {
        // Physical order r1..r8; T_ID names each row.
        makeTable("T.DBF", kFields,
            {
                { "b", "5", "20240301", "r1" },
                { "B", "-2.5", "19991231", "r2" },
                { "ab", "10", "", "r3" },
                { "a b", "", "20240229", "r4" },
                { "é", "-10", "20240301", "r5" },
                { "abc", "5", "20000101", "r6" },
                { "", "0.5", "20240101", "r7" },
                { "zz", "100", "20240301", "r8" },
            });
        table.open(folder(), "T.DBF", kTags);
    }

    // Reads the row under the cursor at the moment of the call. After a move that ended in eof
    // this is still the last row, which the nearest-key and range tests rely on.
    QString id() { return table.fieldByName("T_ID").asString(); }

    DbfTable table;
};

} // namespace

TEST_F(DbfIndexTest, EachTagWalksInItsOrderBothWays)
{
    struct Case
    {
        const char *tag;
        QStringList order;
    } cases[] = {
        // Byte order, blank-padded: "" < "B" < "a b" < "ab" < "abc" < "b" < "zz" < "é" (0xE9).
        { "", { "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8" } },
        { "I_NAME", { "r7", "r2", "r4", "r3", "r6", "r1", "r8", "r5" } },
        // By value; a blank number sorts as 0; equal keys keep file order.
        { "i_no", { "r5", "r2", "r4", "r7", "r1", "r6", "r3", "r8" } },
        // yyyymmdd; blank first.
        { "I_DAY", { "r3", "r2", "r6", "r7", "r4", "r1", "r5", "r8" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // The empty tag means file order, and "i_no" in lower case must find I_NO all the same.
        table.setIndex(c.tag);
        EXPECT_EQ(walk(table, "T_ID"), c.order);
        QStringList back = c.order;
        // Walking back is the exact reverse, ties included: by number, r6 now comes before r1
        // although both hold 5.
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(walkBack(table, "T_ID"), back);
    }
}

TEST_F(DbfIndexTest, FindKeyComparesBlankPaddedBytes)
{
    struct Case
    {
        const char *tag;
        QString key;
        const char *found; // nullptr: not found, cursor unchanged
    } cases[] = {
        { "I_NAME", "ab", "r3" },
        { "I_NAME", "ab   ", "r3" },
        { "I_NAME", "AB", nullptr },
        { "I_NAME", "a", nullptr },
        { "I_NAME", "B", "r2" },
        { "I_NAME", "", "r7" },
        { "I_NAME", "é", "r5" },
        { "I_NAME", "abcdefgh", nullptr },
        { "I_NO", "5", "r1" },
        { "I_NO", "5.0", "r1" },
        { "I_NO", " -2.5 ", "r2" },
        { "I_NO", "0", "r4" },
        { "I_NO", "7", nullptr },
        { "I_DAY", "20240301", "r1" },
        { "I_DAY", "", "r3" },
        { "I_DAY", "2024", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " [" + c.key.toStdString() + "]");
        table.setIndex(c.tag);
        // Starting from the last row gives a failed search a known place to stay. By name that is
        // r5, by number r8.
        table.last();
        const QString before = id();
        // A number is compared by value, so "5.0" finds the row written as "5", and "0" finds r4,
        // whose number is blank. Text is compared as a whole key: "a" does not match "ab", nor
        // does "2024" match a date that begins with it.
        EXPECT_EQ(table.findKey(c.key), c.found != nullptr);
        // Among equal keys the first in file order is the one found: "5" gives r1, not r6, and
        // "20240301" gives r1, not r5 or r8.
        EXPECT_EQ(id(), c.found ? QString(c.found) : before);
    }
    table.setIndex("I_NO");
    // Text that is no number raises an error on a numeric tag, unlike "7", which is a proper key
    // that no row has.
    EXPECT_DBF_ERROR(table.findKey("five"), BadNumber);
}

TEST_F(DbfIndexTest, FindNearestLandsOnTheFirstKeyAtOrAfter)
{
    struct Case
    {
        const char *tag;
        QString key;
        const char *row;
        // True when every key sorts before the one sought; the cursor then rests on the last row
        // of the order, as with 1000, which is beyond r8's 100.
        bool eof;
    } cases[] = {
        { "I_NAME", "a", "r4", false }, { "I_NAME", "aa", "r3", false }, { "I_NAME", "abd", "r1", false },
        { "I_NAME", "A", "r2", false }, { "I_NAME", "", "r7", false }, { "I_NAME", "ÿ", "r5", true },
        { "I_NO", "6", "r3", false }, { "I_NO", "-100", "r5", false }, { "I_NO", "1000", "r8", true },
        { "I_DAY", "2024", "r7", false }, // "2024    " sorts after "20000101", before "20240101"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " [" + c.key.toStdString() + "]");
        table.setIndex(c.tag);
        // A key that falls between two rows takes the later one: "aa" passes "a b", whose second
        // byte is a blank, and stops at "ab" in r3; 6 passes both fives and stops at r3's 10.
        table.findNearest(c.key);
        EXPECT_EQ(id(), c.row);
        EXPECT_EQ(table.eof(), c.eof);
    }
}

TEST_F(DbfIndexTest, RangesLimitEveryMove)
{
    struct Case
    {
        const char *tag;
        // Both ends belong to the range: "a" to "b" takes in r1, whose key is just "b", and 0 to 5
        // takes in the blank r4 as well as both fives.
        QString low, high;
        QStringList rows;
    } cases[] = {
        { "I_NAME", "a", "b", { "r4", "r3", "r6", "r1" } },
        { "I_NAME", "ab", "ab", { "r3" } },
        { "I_NAME", "c", "d", {} },
        { "I_NO", "0", "5", { "r4", "r7", "r1", "r6" } },
        { "I_DAY", "20240301", "20240301", { "r1", "r5", "r8" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        table.setIndex(c.tag);
        // The index has to be chosen first, because the bounds are read as keys of the current tag
        // and a change of tag drops the range.
        table.setRange(c.low, c.high);
        EXPECT_EQ(table.hasRecord(), !c.rows.isEmpty());
        EXPECT_EQ(walk(table, "T_ID"), c.rows);
        QStringList back = c.rows;
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(walkBack(table, "T_ID"), back);
    }
    table.setIndex("I_NAME");
    table.setRange("a", "b");
    // The key exists in r8, but a search inside the range must not see it.
    EXPECT_FALSE(table.findKey("zz"));
    // In the whole table the blank key of r7 would be the nearest; here the first row of the range
    // is.
    table.findNearest("");
    EXPECT_EQ(id(), "r4");
    table.findNearest("c"); // past the range: its last row, with eof
    EXPECT_EQ(id(), "r1");
    EXPECT_TRUE(table.eof());
    // Puts the cursor on r3, in the middle of the range, so that lifting the range can be seen to
    // leave it there.
    table.findKey("ab");
    table.cancelRange();
    EXPECT_EQ(id(), "r3");
    table.next();
    EXPECT_EQ(id(), "r6");
    // Setting a range moves the cursor to its first row, here from r6 to r4, and it is r4 that the
    // change of index then keeps.
    table.setRange("a", "b");
    table.setIndex("I_NO"); // a new index cancels the range and keeps the row
    EXPECT_EQ(id(), "r4");
    EXPECT_EQ(walk(table, "T_ID").size(), 8);
}

// A row a walk passed is gone back to by its number and the walk goes on
// from it in the order; a row the view does not hold (outside the range,
// refused by the filter, deleted, a later duplicate of a unique key, no row
// at all) is refused and the cursor stays.
TEST_F(DbfIndexTest, GoToReturnsToARowTheViewHoldsAndRefusesOthers)
{
    table.setIndex("I_NAME");
    table.setRange("a", "b"); // r4, r3, r6, r1
    // goTo takes the record number, counted from 1 in file order, so number 6 is r6 whichever tag
    // is current.
    ASSERT_TRUE(table.goTo(6));
    EXPECT_EQ(id(), "r6");
    EXPECT_FALSE(table.eof() || table.bof());
    table.next();
    EXPECT_EQ(id(), "r1");
    ASSERT_TRUE(table.goTo(3));
    table.prior();
    EXPECT_EQ(id(), "r4");
    // 5 and 8 are live rows whose names lie outside "a" to "b"; the other numbers belong to no
    // record of an eight-row table.
    for (int outside : { 5, 8, 0, -1, 9, 1000 })
        EXPECT_FALSE(table.goTo(outside)) << outside;
    EXPECT_EQ(id(), "r4");
    // The filter hides r6 only while it is set: the same goTo succeeds once it is cleared, then
    // fails for good when the row is deleted.
    table.setFilter([](DbfTable &t) { return t.fieldByName("T_ID").asString() != "r6"; });
    EXPECT_FALSE(table.goTo(6));
    table.clearFilter();
    ASSERT_TRUE(table.goTo(6));
    table.remove();
    EXPECT_FALSE(table.goTo(6));
    table.cancelRange();
    table.setIndex("");
    ASSERT_TRUE(table.goTo(7));
    table.next();
    EXPECT_EQ(id(), "r8");

    table.close();
    makeTable("U.DBF", { DbfFieldDef::text("T_CARDNO", 4), DbfFieldDef::text("T_ID", 3) },
        { { "0002", "r1" }, { "0001", "r2" }, { "0002", "r3" } });
    table.open(folder(), "U.DBF", { { "I_CARDNO", "T_CARDNO", true } });
    table.setIndex("I_CARDNO");
    // r3 repeats the key 0002 that r1 already holds, so the unique tag has no place for it.
    EXPECT_FALSE(table.goTo(3));
    ASSERT_TRUE(table.goTo(2));
    table.next();
    EXPECT_EQ(id(), "r1");
}

TEST_F(DbfIndexTest, SwitchingTheIndexKeepsTheCurrentRow)
{
    table.setIndex("I_NAME");
    ASSERT_TRUE(table.findKey("abc"));
    // Row r6 stands at a different place in most of these orders, so holding on to a position
    // instead of the row would show at once.
    for (const char *tag : { "I_NO", "I_DAY", "", "I_NAME" }) {
        table.setIndex(tag);
        EXPECT_EQ(id(), "r6") << tag;
        EXPECT_EQ(table.indexName(), QString(tag));
    }
    table.setIndex("I_NO");
    // r6 has the number 5 and the next number is r3's 10. By name the next row would have been r1.
    table.next();
    EXPECT_EQ(id(), "r3"); // the walk goes on in the new order
}

TEST_F(DbfIndexTest, EditsMoveTheRowAndTheCursorWithIt)
{
    table.setIndex("I_NAME");
    ASSERT_TRUE(table.findKey("B"));
    table.edit();
    // Moves r2 from between r7 and r4 to between r4 and r3, while the cursor stands on it.
    table.fieldByName("T_NAME").setAsString("aaa");
    table.post();
    EXPECT_EQ(id(), "r2");
    table.next();
    EXPECT_EQ(id(), "r3"); // "ab" follows "aaa", "a b" comes before it
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r7", "r4", "r2", "r3", "r6", "r1", "r8", "r5" }));
    EXPECT_FALSE(table.findKey("B"));
    EXPECT_TRUE(table.findKey("aaa"));

    table.setIndex("I_NO");
    ASSERT_TRUE(table.findKey("100"));
    table.edit();
    // Takes r8 from the last place by number to the first, ahead of r5's -10, so stepping back
    // from it can only meet bof.
    table.fieldByName("T_NO").setAsFloat(-20);
    table.post();
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(id(), "r8");
    table.next();
    EXPECT_EQ(id(), "r5");
}

TEST_F(DbfIndexTest, DeletingDuringAWalkVisitsEveryRowOnce)
{
    for (const char *tag : { "", "I_NAME", "I_NO" }) {
        SCOPED_TRACE(tag);
        // Each tag needs all eight rows again, since the walk before it deleted four.
        table.close();
        QFile::remove(path("T.DBF"));
        SetUp();
        table.setIndex(tag);
        const QStringList order = walk(table, "T_ID");
        QStringList seen, kept;
        // The old engine's idiom: delete moves to the next row, else step on.
        for (table.first(); !table.eof();) {
            seen << id();
            // In each of the three orders these four include the first row, the last row and at
            // least two neighbours, the places where a cursor moved by a deletion could skip a
            // row, repeat one or miss the end.
            if (id() == "r1" || id() == "r5" || id() == "r8" || id() == "r7") {
                table.remove();
            } else {
                kept << id();
                table.next();
            }
        }
        EXPECT_EQ(seen, order);
        EXPECT_EQ(walk(table, "T_ID"), kept);
        EXPECT_EQ(table.recordCount(), 4);
    }
}

TEST_F(DbfIndexTest, UniqueTagShowsTheFirstRowOfEachKey)
{
    table.close();
    makeTable("U.DBF", { DbfFieldDef::text("T_CARDNO", 4), DbfFieldDef::text("T_ID", 3) },
        { { "0002", "r1" }, { "0001", "r2" }, { "0002", "r3" }, { "0003", "r4" }, { "0001", "r5" }, { "0002", "r6" } });
    // Two tags on the same field, one unique and one not, show side by side which rows the unique
    // one leaves out.
    table.open(folder(), "U.DBF", { { "I_CARDNO", "T_CARDNO", true }, { "I_ALL", "T_CARDNO" } });
    table.setIndex("I_CARDNO");
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r1", "r4" }));
    EXPECT_EQ(walkBack(table, "T_ID"), QStringList({ "r4", "r1", "r2" }));
    EXPECT_TRUE(table.findKey("0002"));
    EXPECT_EQ(id(), "r1");
    table.setIndex("I_ALL");
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r5", "r1", "r3", "r6", "r4" }));

    // A later duplicate made current elsewhere: the unique walk goes on from its key.
    table.setIndex("");
    table.first();
    table.next();
    table.next();
    ASSERT_EQ(id(), "r3");
    // r3 stays current although this tag does not hold it, because changing the index keeps the
    // row.
    table.setIndex("I_CARDNO");
    EXPECT_EQ(id(), "r3");
    table.next();
    EXPECT_EQ(id(), "r4");
    table.setIndex("");
    table.first();
    table.next();
    table.next();
    table.setIndex("I_CARDNO");
    // r3 sorts just after r1, the row that stands for 0002 in the tag, so a step back gives r1 and
    // not r2 with the key before.
    table.prior();
    EXPECT_EQ(id(), "r1");

    // Nothing is refused; a duplicate appended stays out of the tag.
    table.append();
    table.fieldByName("T_CARDNO").setAsString("0003");
    table.fieldByName("T_ID").setAsString("r7");
    table.post();
    EXPECT_EQ(table.recordCount(), 7);
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r1", "r4" }));

    // The tag always holds what a rebuild would: the first live row of each key.
    ASSERT_TRUE(table.findKey("0002"));
    // With r1 gone, r3 is the first live row with 0002 and takes its place, ahead of r6.
    table.remove();
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r3", "r4" }));
    ASSERT_TRUE(table.findKey("0003"));
    table.edit();
    // One change moves two rows: r4 leaves 0003 for the end of the order, and r7, kept out until
    // now, comes in for 0003.
    table.fieldByName("T_CARDNO").setAsString("0009");
    table.post();
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r3", "r7", "r4" }));

    table.close();
    table.open(folder(), "U.DBF", { { "I_CARDNO", "T_CARDNO", true } });
    table.setIndex("I_CARDNO");
    EXPECT_EQ(walk(table, "T_ID"), QStringList({ "r2", "r3", "r7", "r4" }));
}

TEST_F(DbfIndexTest, TagsStayInStepWithManyRandomWrites)
{
    // Enough rows to split the blocks a tag is kept in, then empty them again.
    table.close();
    makeTable("R.DBF", { DbfFieldDef::text("T_KEY", 3), DbfFieldDef::integer("T_NO") });
    table.open(folder(), "R.DBF", { { "I_KEY", "T_KEY" }, { "I_U", "T_KEY", true }, { "I_NO", "T_NO" } });
    // A fixed seed repeats the same writes on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::map<int, std::pair<QString, int>> model; // recNo -> key, number
    // Both fields are taken once and used through every later append, edit and move; they act on
    // whichever row is current.
    DbfField key = table.fieldByName("T_KEY");
    DbfField no = table.fieldByName("T_NO");
    for (int step = 0; step < 6000; ++step) {
        const int op = int(random() % 10);
        // Only 400 keys for thousands of rows, so duplicates are common. Padding to three digits
        // makes text order and number order agree.
        const QString k = QString::number(random() % 400).rightJustified(3, u'0');
        const int n = int(random() % 1000) - 500;
        // Six steps in ten append, two edit and two delete, so the table keeps growing. An empty
        // table has no row to edit or delete, and appends instead.
        if (op < 6 || model.empty()) {
            table.append();
            key.setAsString(k);
            no.setAsInteger(n);
            table.post();
            model[table.recNo()] = { k, n };
        } else {
            table.setIndex("I_KEY");
            // Lands on the first row at or after the key, or on the last row when there is none.
            // As the model is not empty, some live row must be current, and the model must know
            // its number.
            table.findNearest(k);
            auto it = model.find(table.recNo());
            ASSERT_NE(it, model.end());
            if (op < 8) {
                table.edit();
                key.setAsString(k);
                no.setAsInteger(n);
                table.post();
                it->second = { k, n };
            } else {
                table.remove();
                model.erase(it);
            }
        }
    }
    // Pairs sort by key and then by record number, which is the tag's own rule that equal keys
    // keep file order.
    std::multiset<std::pair<QString, int>> byKey;
    std::map<QString, int> firstOfKey;
    std::multiset<std::pair<int, int>> byNo;
    for (const auto &[recNo, value] : model) {
        byKey.insert({ value.first, recNo });
        // emplace leaves an entry that is already there, and the model is read in rising record
        // number, so the lowest number of each key stays.
        firstOfKey.emplace(value.first, recNo);
        byNo.insert({ value.second, recNo });
    }
    auto walkRecNos = [&](const char *tag) {
        std::vector<int> rows;
        table.setIndex(tag);
        for (table.first(); !table.eof(); table.next())
            rows.push_back(table.recNo());
        return rows;
    };
    std::vector<int> expected;
    for (const auto &e : byKey)
        expected.push_back(e.second);
    EXPECT_EQ(walkRecNos("I_KEY"), expected);
    expected.clear();
    for (const auto &e : firstOfKey)
        expected.push_back(e.second);
    EXPECT_EQ(walkRecNos("I_U"), expected);
    expected.clear();
    for (const auto &e : byNo)
        expected.push_back(e.second);
    EXPECT_EQ(walkRecNos("I_NO"), expected);
    EXPECT_EQ(table.recordCount(), int(model.size()));

    table.setIndex("I_NO");
    // Removing moves on to the next row, so the loop takes no step of its own and ends when the
    // last row is gone.
    for (table.first(); !table.eof();)
        table.remove();
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(walkRecNos("I_KEY").empty());
    // A tag emptied of every row must still accept a new one.
    table.append();
    key.setAsString("1");
    table.post();
    EXPECT_EQ(walkRecNos("I_U").size(), 1u);
}
