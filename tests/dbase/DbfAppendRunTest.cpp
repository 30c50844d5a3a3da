// How appended rows reach the file: a shared table writes each row as it is
// posted, where any other reader sees it at once; an exclusive table gathers
// them and writes them in runs, and after each flush or close its file is
// byte for byte what the shared way makes. A run that fails and a crash
// between flushes leave whole rows only.

#include "DbfTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const DbfFieldDefs kFields
    = { DbfFieldDef::text("T_CARDNO", 10), DbfFieldDef::text("T_STAFFN", 30), DbfFieldDef::integer("T_NO") };
const DbfIndexDefs kTags = { { "I_CARDNO", "T_CARDNO", true }, { "I_STAFFN", "T_STAFFN" } };

QString card(int i)
{
    return QStringLiteral("%1").arg((i * 7919) % 100000, 10, 10, QLatin1Char('0'));
}

void appendRow(DbfTable &t, int i)
{
    t.append();
    t.fieldByName("T_CARDNO").setAsString(card(i));
    t.fieldByName("T_STAFFN").setAsString(QStringLiteral("Name %1").arg(i));
    t.fieldByName("T_NO").setAsInteger(i);
    t.post();
}

// The header's record count and the records as the file holds them now.
struct OnDisk
{
    quint32 count = 0;
    QByteArray records;
};

OnDisk onDisk(const QByteArray &bytes)
{
    OnDisk d;
    if (bytes.size() < 12)
        return d;
    d.count = quint8(bytes[4]) | quint8(bytes[5]) << 8 | quint8(bytes[6]) << 16 | quint32(quint8(bytes[7])) << 24;
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    d.records = bytes.mid(headerLength);
    return d;
}

constexpr int kRecordLength = 1 + 10 + 30 + 11;

} // namespace

TEST_F(DbfTest, ASharedTableWritesEachRowWhereOtherReadersSeeItAtOnce)
{
    DbfTable::create(path("S.DBF"), kFields);
    DbfTable writer;
    writer.open(folder(), "S.DBF", kTags); // shared, as the storage keeps the day files
    DbfTable reader;
    reader.open(folder(), "S.DBF", {}, DbfTable::ReadOnly);
    for (int i = 0; i < 5; ++i) {
        appendRow(writer, i);
        // Without a flush: the file itself holds the row, counted, with the
        // end marker after it, and another handle reads it.
        const OnDisk d = onDisk(fileBytes("S.DBF"));
        EXPECT_EQ(d.count, quint32(i + 1));
        ASSERT_EQ(d.records.size(), (i + 1) * kRecordLength + 1);
        EXPECT_TRUE(d.records.mid(i * kRecordLength).startsWith(" " + card(i).toLatin1()));
        EXPECT_EQ(d.records.back(), '\x1A');
        EXPECT_EQ(reader.recordCount(), i + 1);
        reader.last();
        EXPECT_EQ(reader.fieldByName("T_NO").asInteger(), i);
    }
}

TEST_F(DbfTest, AnExclusiveTableWritesTheSameFileInRuns)
{
    // Sizes around the run (about 5000 rows of this table) and the engine's
    // blocks of 1024 rows; edits and deletions between appends.
    struct Case
    {
        const char *what;
        int rows;
        int flushEvery; // 0: only close
        int editEvery; // 0: no edits
    };
    const Case cases[] = {
        { "one row", 1, 0, 0 },
        { "a few rows, flushed after each", 7, 1, 0 },
        { "past one run", 5100, 0, 0 },
        { "several runs, flushed now and then", 12000, 1500, 0 },
        { "edits and deletions between appends", 3000, 0, 700 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto write
            = [&](const QString &file, DbfTable::OpenMode mode, const std::function<void()> &checkFlushed) {
                  DbfTable::create(path(file), kFields);
                  DbfTable t;
                  t.open(folder(), file, kTags, mode);
                  t.setIndex("I_CARDNO");
                  for (int i = 0; i < c.rows; ++i) {
                      appendRow(t, i);
                      if (c.editEvery && i % c.editEvery == c.editEvery - 1) {
                          ASSERT_TRUE(t.findKey(card(i / 2)));
                          if (i % 2) {
                              t.remove();
                          } else {
                              t.edit();
                              t.fieldByName("T_STAFFN").setAsString("edited");
                              t.post();
                          }
                      }
                      if (c.flushEvery && i % c.flushEvery == c.flushEvery - 1) {
                          t.flush();
                          checkFlushed();
                      }
                  }
                  t.close();
              };
        write("SHARED.DBF", DbfTable::Shared, [] {});
        // The shared file is the reference; after each flush the exclusive
        // file must equal it as it stood at the same row.
        const QByteArray reference = fileBytes("SHARED.DBF");
        int flushes = 0;
        write("EXCL.DBF", DbfTable::Exclusive, [&] {
            ++flushes;
            const QByteArray now = fileBytes("EXCL.DBF");
            const OnDisk d = onDisk(now);
            EXPECT_EQ(d.count, quint32(flushes * c.flushEvery));
            EXPECT_EQ(now.size(), 32 + 3 * 32 + 1 + int(d.count) * kRecordLength + 1);
            const OnDisk r = onDisk(reference);
            EXPECT_EQ(d.records.left(int(d.count) * kRecordLength), r.records.left(int(d.count) * kRecordLength));
            EXPECT_EQ(now.back(), '\x1A');
        });
        const QByteArray exclusive = fileBytes("EXCL.DBF");
        // Same day: the headers' dates agree.
        EXPECT_EQ(exclusive, reference);
    }
}

TEST_F(DbfTest, AFailedRunLeavesWholeRowsAndIsTriedAgain)
{
    DbfTable::create(path("E.DBF"), kFields);
    DbfTable t;
    t.open(folder(), "E.DBF", kTags, DbfTable::Exclusive);
    for (int i = 0; i < 10; ++i)
        appendRow(t, i);
    t.flush();
    const QByteArray flushed = fileBytes("E.DBF");

    // The file may not grow by a whole run: as on a full disk.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(flushed.size() + 100 * kRecordLength);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::optional<DbfError::Code> failed;
    int posted = 10;
    for (; posted < 20000 && !failed; ++posted)
        failed = dbfErrorOf([&] { appendRow(t, posted); });
    --posted; // the row whose post started the run that failed
    const QByteArray afterFailure = fileBytes("E.DBF");
    const std::optional<DbfError::Code> flushFailed = dbfErrorOf([&] { t.flush(); });
    const QByteArray afterFailedFlush = fileBytes("E.DBF");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failed, DbfError::WriteFailed);
    EXPECT_EQ(flushFailed, DbfError::WriteFailed);
    // The file stays as the last flush left it; the row is still being
    // appended, the rows before it are in the table.
    EXPECT_EQ(afterFailure, flushed);
    EXPECT_EQ(afterFailedFlush, flushed);
    EXPECT_EQ(t.state(), DbfTable::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), posted);

    // With room again the next flush writes them all.
    t.flush();
    t.close();
    DbfTable back;
    back.open(folder(), "E.DBF", kTags);
    EXPECT_EQ(back.recordCount(), posted);
    EXPECT_EQ(onDisk(fileBytes("E.DBF")).count, quint32(posted));
    back.last();
    EXPECT_EQ(back.fieldByName("T_NO").asInteger(), posted - 1);
}

TEST_F(DbfTest, AClosingRunThatFailsIsRaisedAndTheTableIsClosed)
{
    DbfTable::create(path("C.DBF"), kFields);
    const QByteArray empty = fileBytes("C.DBF");
    DbfTable t;
    t.open(folder(), "C.DBF", {}, DbfTable::Exclusive);
    for (int i = 0; i < 50; ++i)
        appendRow(t, i);
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(empty.size() + 10 * kRecordLength);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<DbfError::Code> code = dbfErrorOf([&] { t.close(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, DbfError::WriteFailed);
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(fileBytes("C.DBF"), empty);
    DbfTable().open(folder(), "C.DBF", {}, DbfTable::Exclusive); // free again
}

TEST_F(DbfTest, ACrashBetweenFlushesOfAnExclusiveTableLeavesWholeRows)
{
    DbfTable::create(path("K.DBF"), kFields);
    constexpr int kFlushed = 300;
    constexpr int kMore = 7000; // more than one run, the last one unwritten
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DbfTable t;
        t.open(folder(), "K.DBF", kTags, DbfTable::Exclusive);
        for (int i = 0; i < kFlushed; ++i)
            appendRow(t, i);
        t.flush();
        for (int i = kFlushed; i < kFlushed + kMore; ++i)
            appendRow(t, i);
        ::_exit(0); // no close: the rows of the open run die with the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    const QByteArray bytes = fileBytes("K.DBF");
    const OnDisk d = onDisk(bytes);
    // Every flushed row, then whole runs; the count describes whole rows.
    EXPECT_GE(d.count, quint32(kFlushed));
    EXPECT_LT(d.count, quint32(kFlushed + kMore));
    EXPECT_EQ(d.records.size(), int(d.count) * kRecordLength + 1);
    DbfTable t;
    t.open(folder(), "K.DBF", kTags);
    EXPECT_EQ(t.recordCount(), int(d.count));
    DbfField no = t.fieldByName("T_NO");
    int expected = 0;
    for (t.first(); !t.eof(); t.next())
        EXPECT_EQ(no.asInteger(), expected++);
    EXPECT_EQ(expected, int(d.count));
}

TEST_F(DbfTest, FieldNamesAreFoundInAnySpellingAndMissesStayMisses)
{
    const DbfFieldDefs fields = { DbfFieldDef::text("T_CARDNO", 10), DbfFieldDef::text("T_RX7000_FPID", 5) };
    DbfTable::create(path("F.DBF"), fields);
    DbfTable t;
    t.open(folder(), "F.DBF");
    const struct
    {
        const char *name;
        int field; // -1: none
    } lookups[] = {
        { "T_CARDNO", 0 },
        { "t_cardno", 0 },
        { "T_CardNo", 0 },
        { "T_RX7000_F", 1 },
        { "T_RX7000_FPID", 1 },
        { "t_rx7000_fpid", 1 },
        { "T_RX7000_FPIDX", 1 }, // longer than ten: found by its first ten
        { "T_CARD", -1 },
        { "T_CARDNOX", -1 },
        { "NOFIELD", -1 },
    };
    // Twice: a remembered answer is the first one.
    for (int round = 0; round < 2; ++round) {
        for (const auto &l : lookups) {
            SCOPED_TRACE(l.name);
            EXPECT_EQ(t.hasField(l.name), l.field >= 0);
            if (l.field >= 0)
                EXPECT_EQ(t.fieldByName(l.name).name(), fields[l.field].storedName());
            else
                EXPECT_DBF_ERROR(t.fieldByName(l.name), BadFieldName);
        }
    }
}
