// Pack, empty, create and structure copy of whole table files.

#include "DbfTestSupport.h"
#include "HangBound.h"

#include "dbase/DbfMaintenance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the operations that replace or rebuild a whole table file and checks the result from
// outside: the file's bytes, the folder's listing, and the rows read back through a newly opened
// table. Most tests start from makeSample, which leaves eight live rows and four deleted ones.
// Packs are also broken off on purpose, by a progress callback that throws, by a killed child
// process and by a limit on file size, and the old table must come through each of them. Since
// these operations need the table to themselves, the helpers keep no handle open between calls.
const DbfFieldDefs kFields
    = { DbfFieldDef::text("T_NAME", 10), DbfFieldDef::integer("T_QTY"), DbfFieldDef::date("T_DATE") };
// The quantities run from 99 down to 88 without repeats, so the unique I_QTY leaves out no live
// row; I_NAME is the tag with ties.
const DbfIndexDefs kIndexes = { { "I_NAME", "T_NAME", false }, { "I_QTY", "T_QTY", true } };

// A type of its own, so that a test can tell the callback's exception coming out of pack from an
// error pack raises itself.
struct SimulatedCrash
{ };

class DbfMaintenanceTest : public DbfTest
{
protected:
    // Twelve rows, names repeating so that the index order depends on record
    // order; rows 2, 5, 6 and 11 deleted.
    void makeSample()
    {
        QList<QStringList> rows;
        // Row i gets the name N(i mod 4), the quantity 100 - i and day i of the month: row 5 is
        // N1, 95, 20240105.
        for (int i = 1; i <= 12; ++i)
            rows << QStringList { QStringLiteral("N%1").arg(i % 4), QString::number(100 - i),
                QStringLiteral("202401%1").arg(i, 2, 10, QLatin1Char('0')) };
        makeTable("Kx7ITEM.DBF", kFields, rows);
        DbfTable t;
        // Opened without tags, so the walk below runs in file order.
        t.open(folder(), "Kx7ITEM.DBF");
        // remove() moves on to the next row itself.
        for (t.first(); !t.eof();) {
            const int qty = t.fieldByName("T_QTY").asInteger();
            // The quantities of rows 2, 5, 6 and 11. Rows 5 and 6 are neighbours, so a step too
            // many after a deletion would leave row 6 alive.
            if (qty == 98 || qty == 95 || qty == 94 || qty == 89)
                t.remove();
            else
                t.next();
        }
    }

    // "name/qty" of every row in the order of an index.
    QStringList rowsBy(const QString &tag)
    {
        // A new read-only handle on every call, gone when the function returns; a table left open
        // here would make the next pack fail with FileInUse.
        DbfTable t;
        t.open(folder(), "Kx7ITEM.DBF", kIndexes, DbfTable::ReadOnly);
        t.setIndex(tag);
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("T_NAME").asString() + u'/' + t.fieldByName("T_QTY").asString();
        return out;
    }

    // The bytes of the records not marked deleted, in file order.
    QList<QByteArray> liveRecords(const QByteArray &file)
    {
        // The table header keeps its numbers low byte first: the record count at byte 4, the
        // header's length at byte 8 and the record length at byte 10. The argument has to be a
        // whole table file.
        const int headerLength = qFromLittleEndian<quint16>(file.constData() + 8);
        const int recordLength = qFromLittleEndian<quint16>(file.constData() + 10);
        const quint32 count = qFromLittleEndian<quint32>(file.constData() + 4);
        QList<QByteArray> out;
        for (quint32 r = 0; r < count; ++r) {
            const QByteArray record = file.mid(headerLength + r * recordLength, recordLength);
            // The first byte of a record is its deletion mark, a blank for a live row.
            if (record.at(0) == ' ')
                out << record;
        }
        return out;
    }

    // Sorted names of the files in the folder, so a working copy left beside the table shows up in
    // a comparison.
    QStringList folderEntries() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(DbfMaintenanceTest, PackKeepsEveryLiveRowByteForByteAndEachIndexOrder)
{
    makeSample();
    const QStringList byName = rowsBy("I_NAME");
    const QStringList byQty = rowsBy("I_QTY");
    const QByteArray before = fileBytes("Kx7ITEM.DBF");

    QList<std::pair<int, int>> progress;
    // The name is given in lower case on purpose: the file must be found all the same and, as the
    // listing at the end shows, keep its own spelling.
    DbfMaintenance::pack(folder(), "kx7item.dbf", [&](int done, int total) { progress.append({ done, total }); });

    const QByteArray after = fileBytes("Kx7ITEM.DBF");
    EXPECT_EQ(liveRecords(after), liveRecords(before));
    EXPECT_EQ(qFromLittleEndian<quint32>(after.constData() + 4), 8u);
    const int headerLength = qFromLittleEndian<quint16>(after.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(after.constData() + 10);
    // Nothing may follow the eight records but the single end-of-file byte, so the size is exact.
    EXPECT_EQ(after.size(), headerLength + 8 * recordLength + 1);
    EXPECT_EQ(after.back(), '\x1A');
    // Field descriptors are untouched.
    EXPECT_EQ(after.mid(32, headerLength - 32), before.mid(32, headerLength - 32));

    EXPECT_EQ(rowsBy("I_NAME"), byName);
    EXPECT_EQ(rowsBy("I_QTY"), byQty);
    // Row 2 was deleted before the pack and must not come back.
    EXPECT_FALSE(rowsBy("").contains("N2/98"));
    // Progress counts the live rows that are copied, not the twelve records of the old file.
    ASSERT_EQ(progress.size(), 8);
    EXPECT_EQ(progress.front(), std::make_pair(1, 8));
    EXPECT_EQ(progress.back(), std::make_pair(8, 8));
    EXPECT_EQ(folderEntries(), QStringList { "Kx7ITEM.DBF" });
}

TEST_F(DbfMaintenanceTest, PackStoppedHalfwayLeavesTheOldTableAsItWas)
{
    makeSample();
    const QByteArray before = fileBytes("Kx7ITEM.DBF");

    EXPECT_THROW(DbfMaintenance::pack(folder(), "Kx7ITEM.DBF",
                     [](int done, int) {
                         // The third of eight rows, so the copy has been started and is not
                         // complete when the exception leaves the callback.
                         if (done == 3)
                             throw SimulatedCrash {};
                     }),
        SimulatedCrash);

    EXPECT_EQ(fileBytes("Kx7ITEM.DBF"), before);
    EXPECT_EQ(folderEntries(), QStringList { "Kx7ITEM.DBF" });
    // The table is free again: the next pack goes through.
    DbfMaintenance::pack(folder(), "Kx7ITEM.DBF");
    EXPECT_EQ(rowsBy("").size(), 8);
}

// A pack killed midway (a program ended from outside) leaves at most one
// file beside the table, whatever number of them were killed, and the next
// pack that goes through leaves none.
TEST_F(DbfMaintenanceTest, KilledPacksLeaveNothingThatPilesUp)
{
    makeSample();
    for (int kill = 1; kill <= 3; ++kill) {
        // The pack runs in a child process because SIGKILL ends it at once, with no destructor or
        // other clean-up, which an exception could not imitate.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If the pack ran to its end, the child would leave with status 0 and fail the
            // parent's check. It uses _exit so that it does not go on with the parent's tests.
            DbfMaintenance::pack(folder(), "Kx7ITEM.DBF", [](int done, int) {
                if (done == 3)
                    ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        // A child stuck where it forked (a lock another thread held) is
        // killed at the bound all the same, and fails the test.
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        // WNOHANG makes waitpid return 0 while the child still runs, which lets the parent watch
        // the time instead of blocking.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (waited.elapsed() > kHangBoundMs)
                ::kill(child, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The parent's own kill is a SIGKILL too, so the signal alone does not tell a planned end
        // from a hang; the elapsed time does.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && waited.elapsed() <= kHangBoundMs);
        // The table and one copy at most. If each killed pack left a copy of its own, the third
        // round would find four files.
        EXPECT_LE(folderEntries().size(), 2) << folderEntries().join(u' ').toStdString();
    }
    DbfMaintenance::pack(folder(), "Kx7ITEM.DBF");
    EXPECT_EQ(folderEntries(), QStringList { "Kx7ITEM.DBF" });
    EXPECT_EQ(rowsBy("").size(), 8);
}

// A table another user of the station's group writes too (664, the group's),
// or one kept from every other user (600), keeps its group and mode through
// every replacement of its file; a pack's copy has them from its first byte,
// so that a pack stopped midway leaves no copy others may read.
TEST_F(DbfMaintenanceTest, AReplacedTableKeepsItsGroupAndMode)
{
    // A group other than the program's own where it may set one.
    gid_t group = ::getegid();
    // Root may give a file to any group, while another user may choose only among the groups he
    // belongs to. When there is no second group, or getgroups fails and returns -1, the program's
    // own group is used.
    if (::geteuid() == 0) {
        group = group + 1;
    } else {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != group)
                group = groups[i];
    }
    const struct
    {
        const char *what;
        std::function<void()> replace;
    } replacements[] = {
        { "pack", [&] { DbfMaintenance::pack(folder(), "Kx7ITEM.DBF"); } },
        { "pack, its copy midway",
            [&] {
                const QByteArray copy = QFile::encodeName(path("Kx7ITEM.DBF.new"));
                struct stat table;
                ASSERT_EQ(::stat(QFile::encodeName(path("Kx7ITEM.DBF")).constData(), &table), 0);
                int seen = 0;
                // The callback runs once for each live row while the copy is being written. A
                // failed ASSERT leaves only the callback, and seen proves that the checks were
                // reached at all.
                DbfMaintenance::pack(folder(), "Kx7ITEM.DBF", [&](int, int) {
                    struct stat st;
                    ASSERT_EQ(::stat(copy.constData(), &st), 0);
                    // The mask drops the file type from st_mode and keeps the permission bits.
                    EXPECT_EQ(st.st_mode & 07777, table.st_mode & 07777);
                    EXPECT_EQ(st.st_gid, table.st_gid);
                    ++seen;
                });
                EXPECT_GT(seen, 0);
            } },
        { "empty", [&] { DbfMaintenance::empty(folder(), "Kx7ITEM.DBF"); } },
        { "create over it", [&] { DbfTable::create(path("Kx7ITEM.DBF"), kFields); } },
    };
    const QByteArray native = QFile::encodeName(path("Kx7ITEM.DBF"));
    for (const mode_t mode : { mode_t(0664), mode_t(0600) }) {
        for (const auto &r : replacements) {
            // The mode is shown in decimal: 0664 appears as 436 and 0600 as 384.
            SCOPED_TRACE(std::string(r.what) + " " + std::to_string(mode));
            // Made anew for each case, since the replacement before it may have emptied the table
            // or changed its mode.
            makeSample();
            // An owner of -1 leaves the owner as it is and changes only the group.
            ASSERT_EQ(::chown(native.constData(), uid_t(-1), group), 0) << std::strerror(errno);
            ASSERT_EQ(::chmod(native.constData(), mode), 0);
            r.replace();
            struct stat st;
            ASSERT_EQ(::stat(native.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);
            EXPECT_EQ(st.st_gid, group);
        }
    }
}

TEST_F(DbfMaintenanceTest, PackOnAFullDiskLeavesTheOldTableAsItWas)
{
    makeSample();
    const QByteArray before = fileBytes("Kx7ITEM.DBF");

    // No file may grow past two records: the new table cannot be written whole.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back
    // afterwards.
    limited.rlim_cur = rlim_t(before.size() / 3);
    // By default SIGXFSZ ends the process. Ignored, it turns the refused write into an ordinary
    // EFBIG error that pack can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Stays empty if pack throws nothing, and an empty optional does not equal WriteFailed, so a
    // pack that succeeds fails the test.
    std::optional<DbfError::Code> code;
    QString message;
    // Caught by hand so that the limit and the signal handler, which hold for the whole process,
    // are put back before any result is checked.
    try {
        DbfMaintenance::pack(folder(), "Kx7ITEM.DBF");
    } catch (const DbfError &e) {
        code = e.code();
        message = e.detail();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, DbfError::WriteFailed);
    // The system's reason, as every refused write gives it.
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << message.toStdString();
    EXPECT_EQ(fileBytes("Kx7ITEM.DBF"), before);
    EXPECT_EQ(folderEntries(), QStringList { "Kx7ITEM.DBF" });
}

TEST_F(DbfMaintenanceTest, PackAndEmptyNeedTheTableToThemselves)
{
    makeSample();
    const QByteArray before = fileBytes("Kx7ITEM.DBF");
    DbfTable reader;
    // Even a read-only handle is enough to keep the table from being replaced. It stays open
    // through all three calls and must still count its rows afterwards.
    reader.open(folder(), "Kx7ITEM.DBF", {}, DbfTable::ReadOnly);

    EXPECT_DBF_ERROR(DbfMaintenance::pack(folder(), "Kx7ITEM.DBF"), FileInUse);
    EXPECT_DBF_ERROR(DbfMaintenance::empty(folder(), "Kx7ITEM.DBF"), FileInUse);
    EXPECT_DBF_ERROR(DbfMaintenance::regenerateIndexes(folder(), "Kx7ITEM.DBF", kIndexes), FileInUse);
    EXPECT_EQ(fileBytes("Kx7ITEM.DBF"), before);
    EXPECT_EQ(reader.recordCount(), 8);
}

TEST_F(DbfMaintenanceTest, FailuresNameTheFile)
{
    writeBytes("NOTES.DBF", "this is not a table");
    const struct
    {
        QString file;
        DbfError::Code code;
    } cases[] = {
        { "MISSING.DBF", DbfError::FileNotFound },
        { "NOTES.DBF", DbfError::NotDbfFile },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            DbfMaintenance::pack(folder(), c.file);
            // Reached only when pack throws nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DbfError &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().contains(c.file, Qt::CaseInsensitive)) << e.message().toStdString();
        }
    }
}

TEST_F(DbfMaintenanceTest, EmptyKeepsTheStructureAndDropsEveryRow)
{
    makeSample();
    DbfMaintenance::empty(folder(), "Kx7ITEM.DBF");

    DbfTable t;
    t.open(folder(), "Kx7ITEM.DBF", kIndexes);
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.fieldDefs().size(), kFields.size());
    // The first row after emptying gets record number 1, so the twelve old records are gone from
    // the file and not merely marked deleted.
    t.append();
    t.fieldByName("T_NAME").setAsString("NEW");
    t.post();
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(DbfMaintenanceTest, CreateTableChecksIndexesAndReplacesTheOldFile)
{
    makeSample();
    const struct
    {
        const char *what;
        // Each list has one mistake: a tag name of blanks counts as none, and I_NAME and i_name
        // count as the same tag. The fields are valid throughout, so the error can come only from
        // the indexes.
        DbfIndexDefs indexes;
    } bad[] = {
        { "field missing", { { "I_X", "T_NOPE", false } } },
        { "no field named", { { "I_X", "", false } } },
        { "no tag name", { { " ", "T_NAME", false } } },
        { "tag twice", { { "I_NAME", "T_NAME", false }, { "i_name", "T_QTY", false } } },
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_DBF_ERROR(DbfMaintenance::createTable(path("Kx7ITEM.DBF"), kFields, c.indexes), BadIndexDef);
    }
    EXPECT_EQ(rowsBy("").size(), 8); // refused before anything was written

    DbfMaintenance::createTable(path("Kx7ITEM.DBF"), kFields, kIndexes);
    EXPECT_TRUE(rowsBy("I_QTY").isEmpty());
}

TEST_F(DbfMaintenanceTest, StructureCopyHasTheFieldsAndNoRows)
{
    makeSample();
    DbfMaintenance::copyStructure(folder(), "KX7ITEM.DBF", path("EXPORT.DBF"));

    DbfTable source, copy;
    source.open(folder(), "Kx7ITEM.DBF");
    copy.open(folder(), "EXPORT.DBF");
    EXPECT_EQ(copy.fieldDefs(), source.fieldDefs());
    EXPECT_EQ(copy.recordCount(), 0);
    // Closed before the next call, so that the FileInUse expected there comes from copying a table
    // onto itself and not from this handle.
    source.close();

    EXPECT_DBF_ERROR(DbfMaintenance::copyStructure(folder(), "Kx7ITEM.DBF", path("Kx7ITEM.DBF")), FileInUse);
    EXPECT_EQ(rowsBy("").size(), 8);
}

} // namespace
