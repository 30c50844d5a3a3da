// Several handles on one file: what each sees of the others' writes, row
// locks, exclusive opens within this process and against another process,
// and handles used from two threads.

#include "DbfReadBack.h"
#include "DbfTestSupport.h"
#include "dbase/DbfQuery.h"

#include <atomic>
#include <thread>

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_CARDNO", 4), DbfFieldDef::text("T_STAFFN", 8) };
const DbfIndexDefs kTags = { { "I_CARDNO", "T_CARDNO", true }, { "I_STAFFN", "T_STAFFN" } };

// A walk of the table in the order of its index: whether each T_STAFFN comes
// at or after the one before.
bool walksInOrder(DbfTable &table)
{
    bool ordered = true;
    QString previous;
    for (table.first(); !table.eof(); table.next()) {
        const QString name = table.fieldByName("T_STAFFN").asString();
        ordered = ordered && previous <= name;
        previous = name;
    }
    return ordered;
}

} // namespace

TEST_F(DbfTest, HandlesSeeEachOthersPostsAtOnce)
{
    makeTable("U.DBF", kFields, { { "0001", "ann" }, { "0002", "bob" }, { "0003", "cid" } });
    DbfTable writer, reader;
    writer.open(folder(), "U.DBF"); // declares no tag; the reader's tags follow its writes all the same
    reader.open(folder(), "u.dbf", kTags);
    reader.setIndex("I_CARDNO");

    writer.append();
    writer.fieldByName("T_CARDNO").setAsString("0000");
    writer.fieldByName("T_STAFFN").setAsString("dan");
    writer.post();
    EXPECT_EQ(reader.recordCount(), 4);
    EXPECT_EQ(walk(reader, "T_STAFFN"), QStringList({ "dan", "ann", "bob", "cid" }));

    // The reader stands on "bob"; the writer changes that row's key.
    ASSERT_TRUE(reader.findKey("0002"));
    writer.first();
    writer.next();
    writer.edit();
    writer.fieldByName("T_CARDNO").setAsString("0009");
    writer.fieldByName("T_STAFFN").setAsString("bobby");
    writer.post();
    EXPECT_EQ(reader.fieldByName("T_STAFFN").asString(), "bobby");
    reader.prior(); // the walk goes on from where the row now stands
    EXPECT_EQ(reader.fieldByName("T_STAFFN").asString(), "cid");

    // The writer deletes the row the reader stands on.
    ASSERT_TRUE(reader.findKey("0001"));
    writer.first();
    writer.remove();
    EXPECT_EQ(reader.fieldByName("T_STAFFN").asString(), "ann");
    EXPECT_DBF_ERROR(reader.edit(), NoCurrentRecord);
    reader.next();
    EXPECT_EQ(reader.fieldByName("T_STAFFN").asString(), "cid");
    reader.prior();
    EXPECT_EQ(reader.fieldByName("T_STAFFN").asString(), "dan");
    EXPECT_EQ(walk(reader, "T_STAFFN"), QStringList({ "dan", "cid", "bobby" }));
}

TEST_F(DbfTest, ARowBeingEditedIsLockedForOtherHandles)
{
    makeTable("U.DBF", kFields, { { "0001", "ann" }, { "0002", "bob" } });
    DbfTable a, b;
    a.open(folder(), "U.DBF");
    b.open(folder(), "U.DBF");
    a.edit();
    a.fieldByName("T_STAFFN").setAsString("anne");
    EXPECT_DBF_ERROR(b.edit(), RecordLocked);
    EXPECT_DBF_ERROR(b.remove(), RecordLocked);
    b.next();
    b.edit(); // another row is free
    b.cancel();
    a.post();
    b.first();
    b.edit();
    EXPECT_EQ(b.fieldByName("T_STAFFN").asString(), "anne");
    b.post();
    a.edit();
    a.close(); // closing drops the pending change and the lock
    b.edit();
    b.remove();
    EXPECT_EQ(b.recordCount(), 1);
}

TEST_F(DbfTest, ExclusiveOpenIsRefusedWhileAnyOtherHandleHasTheFile)
{
    makeTable("U.DBF", kFields);
    {
        DbfTable shared;
        shared.open(folder(), "U.DBF");
        EXPECT_DBF_ERROR(DbfTable().open(folder(), "U.DBF", {}, DbfTable::Exclusive), FileInUse);
        EXPECT_DBF_ERROR(DbfTable::create(path("U.DBF"), kFields), FileInUse);
        DbfTable second;
        second.open(folder(), "U.DBF", {}, DbfTable::ReadOnly);
    }
    DbfTable exclusive;
    exclusive.open(folder(), "U.DBF", {}, DbfTable::Exclusive);
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "U.DBF"), FileInUse);
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "U.DBF", {}, DbfTable::Exclusive), FileInUse);
    exclusive.close();
    DbfTable().open(folder(), "U.DBF", {}, DbfTable::Exclusive);
}

TEST_F(DbfTest, ExclusiveOpenIsRefusedAcrossProcesses)
{
    makeTable("U.DBF", kFields);
    {
        DbfTable shared;
        shared.open(folder(), "U.DBF");
        EXPECT_EQ(OtherProcess(folder(), "U.DBF", "exclusive").answer(), "in use");
        EXPECT_EQ(OtherProcess(folder(), "U.DBF", "shared").answer(), "open");
    }
    {
        DbfTable exclusive;
        exclusive.open(folder(), "U.DBF", {}, DbfTable::Exclusive);
        EXPECT_EQ(OtherProcess(folder(), "U.DBF", "shared").answer(), "in use");
    }
    {
        OtherProcess other(folder(), "U.DBF", "shared");
        ASSERT_EQ(other.answer(), "open");
        EXPECT_DBF_ERROR(DbfTable().open(folder(), "U.DBF", {}, DbfTable::Exclusive), FileInUse);
        EXPECT_DBF_ERROR(DbfTable::create(path("U.DBF"), kFields), FileInUse);
        DbfTable().open(folder(), "U.DBF");
    }
    {
        OtherProcess other(folder(), "U.DBF", "exclusive");
        ASSERT_EQ(other.answer(), "open");
        EXPECT_DBF_ERROR(DbfTable().open(folder(), "U.DBF"), FileInUse);
    }
    DbfTable().open(folder(), "U.DBF", {}, DbfTable::Exclusive); // free once the other has gone
}

TEST_F(DbfTest, AWriterThreadAndAReaderThreadShareOneFile)
{
    makeTable("T.DBF", kFields);
    constexpr int kRows = 3000;
    std::atomic<bool> done { false };
    std::thread writerThread([&] {
        DbfTable writer;
        writer.open(folder(), "T.DBF", kTags);
        for (int i = 0; i < kRows; ++i) {
            writer.append();
            writer.fieldByName("T_CARDNO").setAsInteger(kRows - i);
            writer.fieldByName("T_STAFFN").setAsString(QStringLiteral("n%1").arg(i));
            writer.post();
        }
        done = true;
    });
    DbfTable reader;
    reader.open(folder(), "T.DBF", kTags);
    reader.setIndex("I_STAFFN");
    int walks = 0;
    bool ordered = true;
    while (!done || walks == 0) {
        ordered = walksInOrder(reader) && ordered;
        ++walks;
    }
    writerThread.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(walk(reader, "T_STAFFN").size(), kRows);
}

// The field list a handle gives out stays where it is while other handles
// declare tags on the file and edit its rows, whatever copies of the list
// come and go meanwhile.
TEST_F(DbfTest, TheFieldListOfAFileNeverMoves)
{
    makeTable("U.DBF", kFields, { { "0001", "ann" } });
    DbfTable t;
    t.open(folder(), "U.DBF", kTags);
    const DbfFieldDef *staffn = &t.fieldDef(1);
    {
        const DbfFieldDefs copy = t.fieldDefs();
        DbfTable other;
        other.open(folder(), "U.DBF", kTags);
        other.edit();
        other.fieldByName("T_STAFFN").setAsString("anne");
        other.post();
    }
    ASSERT_EQ(&t.fieldDef(1), staffn);
    EXPECT_EQ(staffn->name, "T_STAFFN");
}

// One thread opens handles with tags, edits a row now and then and appends;
// the other copies and reads the field list of its own handle, selects and
// walks, all on one table. Every row and edit the first acknowledged is
// there, read by the engine and by the independent reader.
TEST_F(DbfTest, TwoThreadsOpenEditAppendSelectAndWalkOneTable)
{
    makeTable("T.DBF", kFields, { { "0000", "first" } });
    DbfTable reader;
    reader.open(folder(), "T.DBF", kTags);
    reader.setIndex("I_STAFFN");
    constexpr int kRounds = 2000;
    std::atomic<bool> done { false };
    QStringList expected; // the writer's, until it is done
    QString failure;
    std::thread writerThread([&] {
        QString edited = QStringLiteral("first");
        QStringList appended;
        try {
            for (int i = 1; i <= kRounds; ++i) {
                DbfTable writer;
                writer.open(folder(), "T.DBF", kTags);
                if (i % 5 == 0) {
                    writer.setIndex("I_CARDNO");
                    if (!writer.findKey("0000"))
                        throw DbfError(DbfError::NoCurrentRecord, writer.filePath(), "0000 not found");
                    writer.edit();
                    edited = QStringLiteral("e%1").arg(i);
                    writer.fieldByName("T_STAFFN").setAsString(edited);
                    writer.post();
                }
                writer.append();
                const QString card = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
                writer.fieldByName("T_CARDNO").setAsString(card);
                writer.fieldByName("T_STAFFN").setAsString(QStringLiteral("n%1").arg(i));
                writer.post();
                appended << QStringLiteral("%1|n%2").arg(card).arg(i);
            }
        } catch (const DbfError &e) {
            failure = e.message();
        }
        expected = QStringList { "0000|" + edited } + appended;
        done = true;
    });
    int rounds = 0;
    bool fieldsRead = true;
    bool stayed = true; // the field list where it was
    const DbfFieldDef *staffnAt = &reader.fieldDef(1);
    while (!done || rounds == 0) {
        const DbfFieldDefs held = reader.fieldDefs();
        for (int i = 0; i < 100; ++i) {
            const DbfFieldDefs copy = reader.fieldDefs();
            const DbfFieldDef &staffn = reader.fieldDef(1);
            stayed = stayed && &staffn == staffnAt;
            fieldsRead = fieldsRead && copy.size() == 2 && copy[1].name == "T_STAFFN" && staffn.width == 8;
        }
        DbfQuery query;
        query.select(folder(), "T.DBF", DbfCondition(), { "T_STAFFN" });
        for (query.first(); !query.eof(); query.next())
            fieldsRead = fieldsRead && !query.fieldByName("T_CARDNO").asString().isEmpty();
        fieldsRead = walksInOrder(reader) && fieldsRead;
        ++rounds;
    }
    writerThread.join();
    ASSERT_EQ(failure, QString());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(fieldsRead);
    reader.close();
    QStringList ours;
    DbfTable t;
    t.open(folder(), "T.DBF", {}, DbfTable::ReadOnly);
    for (t.first(); !t.eof(); t.next())
        ours << t.fieldByName("T_CARDNO").asString() + u'|' + t.fieldByName("T_STAFFN").asString();
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(DbfReadBack(path("T.DBF"), { "T_CARDNO", "T_STAFFN" }), expected);
}
