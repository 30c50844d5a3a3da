// The refusals tests arm: which write they hit, and that the table is left
// as the real refusal leaves it.

#include "dbase/DbfRefusal.h"
#include "DbfTestSupport.h"

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_KEY", 4), DbfFieldDef::text("T_VAL", 8) };
// The tag over T_KEY is what lets setValue find a row by its key.
const DbfIndexDefs kTags = { { "I_KEY", "T_KEY" } };

class DbfRefusalTest : public DbfTest
{
protected:
    void SetUp() override
    {
        makeTable("ROWS.DBF", kFields, { { "A", "a" }, { "B", "b" }, { "C", "c" } });
        makeTable("OTHER.DBF", kFields, { { "A", "a" } });
        table.open(folder(), "rows.dbf", kTags);
        // findKey needs an active index, so this must come before the first setValue.
        table.setIndex("I_KEY");
    }
    // Some tests arm a refusal directly, with no Scoped object to end it. Disarming here keeps a
    // leftover from hitting the next test.
    void TearDown() override { DbfRefusal::disarm(); }

    void setValue(DbfTable &t, const QString &key, const QString &value)
    {
        ASSERT_TRUE(t.findKey(key));
        t.edit();
        t.fieldByName("T_VAL").setAsString(value);
        t.post();
    }
    // Reads through a separate read-only handle without an index, so the text shows the posted
    // rows in file order and not what the table under test holds pending.
    QString values()
    {
        QStringList all;
        DbfTable t;
        t.open(folder(), "ROWS.DBF", {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof(); t.next())
            all << t.fieldByName("T_KEY").asString() + "=" + t.fieldByName("T_VAL").asString();
        return all.join(u' ');
    }

    DbfTable table;
};

TEST_F(DbfRefusalTest, TheArmedEditOrDeletionIsRefusedOnceAndWritesNothing)
{
    // The second edit is gone; a new row between does not count.
    DbfRefusal::Scoped gone("ROWS.DBF", DbfError::RecordGone, 2);
    // The first of the two edits counted; it goes through.
    setValue(table, "A", "x");
    table.append();
    table.fieldByName("T_KEY").setAsString("D");
    table.post();
    EXPECT_DBF_ERROR(setValue(table, "B", "x"), RecordGone);
    EXPECT_EQ(table.state(), DbfTable::Browse);
    EXPECT_EQ(DbfRefusal::fired(), 1);
    setValue(table, "C", "x");
    EXPECT_EQ(values(), "A=x B=b C=x D=");

    DbfRefusal::arm("", DbfError::RecordGone);
    ASSERT_TRUE(table.findKey("C"));
    EXPECT_DBF_ERROR(table.remove(), RecordGone);
    EXPECT_EQ(values(), "A=x B=b C=x D=");
    // The refusal was used up by the attempt before, and the cursor still stands on C, so the same
    // call now deletes it.
    table.remove();
    EXPECT_EQ(values(), "A=x B=b D=");
}

TEST_F(DbfRefusalTest, FileInUseKeepsTheRowToPostAgainAndHitsOnlyTheTableNamed)
{
    DbfRefusal::Scoped held("rows.DBF", DbfError::FileInUse);
    DbfTable other;
    other.open(folder(), "OTHER.DBF", kTags);
    other.setIndex("I_KEY");
    // An edit of another table passes and does not use up the armed refusal, which the post below
    // still meets.
    setValue(other, "A", "x");

    table.append();
    table.fieldByName("T_KEY").setAsString("D");
    EXPECT_DBF_ERROR(table.post(), FileInUse);
    EXPECT_EQ(table.state(), DbfTable::Insert);
    // The refused row is still pending with its values, so posting again is enough; nothing is
    // entered anew.
    table.post();

    DbfRefusal::arm("ROWS.DBF", DbfError::FileInUse);
    ASSERT_TRUE(table.findKey("A"));
    table.edit();
    table.fieldByName("T_VAL").setAsString("y");
    EXPECT_DBF_ERROR(table.post(), FileInUse);
    EXPECT_EQ(table.state(), DbfTable::Edit);
    table.post();
    EXPECT_EQ(values(), "A=y B=b C=c D=");
}

} // namespace
