// Several handles on one file: what each sees of the others' writes, row
// locks, exclusive opens within this process and against another process,
// and handles used from two threads.

#include "DbfTestSupport.h"
#include "HangBound.h"

#include <QProcess>

#include <atomic>
#include <thread>

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_CARDNO", 4), DbfFieldDef::text("T_STAFFN", 8) };
const DbfIndexDefs kTags = { { "I_CARDNO", "T_CARDNO", true }, { "I_STAFFN", "T_STAFFN" } };

// The helper process holding (or failing to open) a table.
class OtherProcess
{
public:
    OtherProcess(const QString &folder, const QString &file, const char *mode)
    {
        m_process.start(QStringLiteral(DBASE_OPEN_HELPER), { folder, file, QString::fromLatin1(mode) });
        m_process.waitForReadyRead(kHangBoundMs);
        m_answer = QString::fromLatin1(m_process.readLine()).trimmed();
    }
    ~OtherProcess()
    {
        m_process.write("\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(kHangBoundMs);
    }
    const QString &answer() const { return m_answer; }

private:
    QProcess m_process;
    QString m_answer;
};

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
        QString previous;
        for (reader.first(); !reader.eof(); reader.next()) {
            const QString name = reader.fieldByName("T_STAFFN").asString();
            ordered = ordered && previous <= name;
            previous = name;
        }
        ++walks;
    }
    writerThread.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(walk(reader, "T_STAFFN").size(), kRows);
}
