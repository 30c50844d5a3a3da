// Two programs on one table: appends of both, each program's view of the
// other's rows, edits of one row, opens beside a pack and beside the cut of
// a killed append's tail. The other program is a helper process; every row
// a program acknowledged must be in the table once, read back by the engine
// and by an independent dBase reader.

#include "DbfReadBack.h"
#include "DbfTestSupport.h"
#include "WriterProcess.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/TQKV_FileCheck.h"

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_WHO", 1), DbfFieldDef::numeric("T_SEQ", 7, 0) };

// The write helper (helper/DbfWriteHelper.cpp) running one command.
class Writer : public WriterProcess
{
public:
    explicit Writer(const QStringList &arguments)
        : WriterProcess(QStringLiteral(DBASE_WRITE_HELPER), arguments)
    { }
};

class DbfTwoProgramsTest : public DbfTest
{
protected:
    // Every row of the table as "who|seq", read by the engine and by the
    // independent reader, which must agree.
    QStringList rows(const QString &fileName)
    {
        QStringList ours;
        DbfTable t;
        t.open(folder(), fileName, {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof(); t.next())
            ours << t.fieldByName("T_WHO").asString() + u'|' + t.fieldByName("T_SEQ").asString();
        t.close();
        EXPECT_EQ(
            DbfReadBack(path(fileName), { "T_WHO", "T_SEQ" }).join(u' ').toStdString(), ours.join(u' ').toStdString());
        return ours;
    }
    static void appendRows(DbfTable &t, const QString &who, int from, int to)
    {
        for (int seq = from; seq <= to; ++seq) {
            t.append();
            t.fieldByName("T_WHO").setAsString(who);
            t.fieldByName("T_SEQ").setAsInteger(seq);
            t.post();
        }
    }
    static QStringList named(const QString &who, int from, int to)
    {
        QStringList list;
        for (int seq = from; seq <= to; ++seq)
            list << who + u'|' + QString::number(seq);
        return list;
    }
};

} // namespace

// Both programs append to one table at once, with and without an index and
// a flush; and the helper killed in the middle of its appends leaves every
// row of both that was acknowledged, once.
TEST_F(DbfTwoProgramsTest, AppendsOfTwoProgramsKeepEveryAcknowledgedRow)
{
    const struct
    {
        const char *what;
        bool indexed;
        bool flush;
        bool killed;
    } cases[] = {
        { "plain", false, false, false },
        { "with an index and flushes", true, true, false },
        { "the other killed while appending", false, false, true },
    };
    constexpr int kRows = 3000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("A.DBF", kFields);
        Writer other({ "append", folder(), "A.DBF", "B", QString::number(c.killed ? 0 : kRows) });
        ASSERT_EQ(other.line(), "open");
        DbfTable t;
        t.open(
            folder(), "A.DBF", c.indexed ? DbfIndexDefs { { "I_SEQ", "T_SEQ" } } : DbfIndexDefs {}, DbfTable::Shared);
        other.say("go\n");
        QStringList expected;
        for (int seq = 1; seq <= kRows; ++seq) {
            appendRows(t, "A", seq, seq);
            if (c.flush && seq % 100 == 0)
                t.flush();
            if (c.killed && seq == 200) {
                // Once it has acknowledged rows of its own: killed wherever it is.
                other.waitForAcknowledged("B");
                other.kill();
            }
        }
        t.close();
        expected << named("A", 1, kRows) << (c.killed ? other.acknowledged("B") : other.finish("B"));
        QStringList found = rows("A.DBF");
        // The row it was posting when killed may be in or not, whole.
        if (c.killed)
            found.removeOne(QStringLiteral("B|%1").arg(expected.size() - kRows + 1));
        EXPECT_EQ(RowDifferences(found, expected), "");
    }
}

// A program that opened the table before the other appended and closed
// takes the other's rows in at its next append, and writes after them.
TEST_F(DbfTwoProgramsTest, AProgramSeesTheOthersRowsFromItsNextAppendOn)
{
    makeTable("S.DBF", kFields);
    DbfTable t;
    t.open(folder(), "S.DBF", { { "I_SEQ", "T_SEQ" } });
    appendRows(t, "A", 1, 100);
    Writer other({ "append", folder(), "S.DBF", "B", "1000" });
    ASSERT_EQ(other.line(), "open");
    other.say("go\n");
    const QStringList theirs = other.finish("B");
    ASSERT_EQ(theirs, named("B", 1, 1000));
    appendRows(t, "A", 101, 101);
    EXPECT_EQ(t.recordCount(), 1101);
    t.setIndex("I_SEQ");
    ASSERT_TRUE(t.findKey("1000"));
    EXPECT_EQ(t.fieldByName("T_WHO").asString(), "B");
    t.close();
    DbfTable().open(folder(), "S.DBF"); // a writer's open cuts nothing counted
    EXPECT_EQ(RowDifferences(rows("S.DBF"), named("A", 1, 101) + theirs), "");
}

// One program holds a row in edit while the other changes another field of
// it: the post of the first keeps the other's change.
TEST_F(DbfTwoProgramsTest, AnEditKeepsTheFieldsAnotherProgramChangedMeanwhile)
{
    makeTable("E.DBF", kFields, { { "A", "1" }, { "A", "2" } });
    DbfTable t;
    t.open(folder(), "E.DBF");
    t.edit();
    t.fieldByName("T_SEQ").setAsInteger(7);
    Writer other({ "edit", folder(), "E.DBF", "T_WHO", "B" });
    ASSERT_EQ(other.line(), "done");
    t.post();
    t.close();
    EXPECT_EQ(RowDifferences(rows("E.DBF"), { "A|2", "B|7" }), "");
}

// The other program opens the table, appends a row and closes it, over and
// over, while this one packs it: no row goes into a file the pack replaced.
TEST_F(DbfTwoProgramsTest, OpensBesideAPackWriteIntoTheTableThatStays)
{
    makeTable("P.DBF", kFields, { { "A", "1" } });
    Writer other({ "reopen", folder(), "P.DBF", "B", "3000" });
    while (other.running()) {
        try {
            DbfMaintenance::pack(folder(), "P.DBF");
        } catch (const DbfError &e) {
            if (e.code() != DbfError::FileInUse)
                throw;
        }
    }
    EXPECT_EQ(RowDifferences(rows("P.DBF"), named("A", 1, 1) + other.finish("B")), "");
}

// The other program opens the table, appends a row and closes it, over and
// over, while this one rebuilds the table to its structure file: each
// rebuild has the table to itself or changes nothing, and every row the
// other acknowledged is in the table that stays.
TEST_F(DbfTwoProgramsTest, ARebuildToTheStructureBesideAWriterLosesNoRow)
{
    makeTable("Kx7RB.DBF", kFields, { { "A", "1" } });
    TQKV_FileCheck check;
    check.DBIDirectory = path("DBI");
    check.DeleteToRecycleBin = false;
    check.MakeStructureFile(path("Kx7RB.DBF"), {}, {});
    Writer other({ "reopen", folder(), "Kx7RB.DBF", "B", "2000" });
    int rebuilt = 0;
    while (other.running()) {
        try {
            rebuilt += check.RebuildFromStructure(path("Kx7RB.DBF")) ? 1 : 0;
        } catch (const DbfError &e) {
            if (e.code() != DbfError::FileInUse)
                throw;
        }
    }
    EXPECT_GT(rebuilt, 0);
    EXPECT_EQ(RowDifferences(rows("Kx7RB.DBF"), named("A", 1, 1) + other.finish("B")), "");
}

// This program opens the table read-only again and again while the other
// appends: an open counts no row the file does not hold whole, so it never
// takes the table for one cut short.
TEST_F(DbfTwoProgramsTest, AReadOnlyOpenBesideAnAppendingProgramFindsNoRowCutShort)
{
    makeTable("O.DBF", kFields);
    Writer other({ "append", folder(), "O.DBF", "B", "30000" });
    ASSERT_EQ(other.line(), "open");
    other.say("go\n");
    int opens = 0;
    int cutShort = 0;
    while (other.running()) {
        DbfTable t;
        t.open(folder(), "O.DBF", {}, DbfTable::ReadOnly);
        ++opens;
        cutShort += t.countedRows() != t.wholeRows() ? 1 : 0;
    }
    EXPECT_EQ(cutShort, 0) << "of " << opens << " opens";
    EXPECT_EQ(RowDifferences(rows("O.DBF"), other.finish("B")), "");
}

// This program cuts a killed append's tail again and again while the other
// opens the table for writing in a loop: no open of either is refused.
TEST_F(DbfTwoProgramsTest, TheCutOfALooseTailRefusesNoOtherOpen)
{
    makeTable("C.DBF", kFields);
    {
        DbfTable t;
        t.open(folder(), "C.DBF", {}, DbfTable::Exclusive);
        appendRows(t, "A", 1, 50000);
    }
    const QByteArray halfRow = " A   ";
    Writer other({ "opens", folder(), "C.DBF" });
    ASSERT_EQ(other.line(), "started");
    for (int trial = 0; trial < 200; ++trial) {
        QFile file(path("C.DBF"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(halfRow);
        file.close();
        DbfTable t;
        ASSERT_EQ(dbfErrorOf([&] { t.open(folder(), "C.DBF"); }), std::nullopt) << "trial " << trial;
    }
    other.say("stop\n");
    EXPECT_EQ(other.line(), "refused 0");
    EXPECT_EQ(RowDifferences(rows("C.DBF"), named("A", 1, 50000)), "");
}
