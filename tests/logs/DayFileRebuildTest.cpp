// The rebuild of past day files: one record per key, ten-digit card numbers,
// the old copy kept, and no copy lost when a write fails.

#include "logs/DayFileRebuild.h"
#include "LogFixtures.h"
#include "logs/TrackingRebuild.h"
#include "platform/Clock.h"
#include "platform/FolderSync.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives an empty array, which no real SHA-256 hash equals. Two
// unreadable files would compare equal, though, so the tests hash a file they have just written as
// one side of the comparison.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The two folders are only names at first: writeDayFile() or the rebuild makes them when needed.
// Both lie in one temporary folder that goes away with the fixture.
class DayFileRebuildTest : public ::testing::Test
{
protected:
    QString day() const { return m_dir.filePath(QStringLiteral("LOGDATA")); }
    QString old() const { return m_dir.filePath(QStringLiteral("OLDDATA")); }
    QTemporaryDir m_dir;
};

TEST_F(DayFileRebuildTest, FirstRecordPerKeyAndTenDigitCards)
{
    // The first two records share the IFIELD of the sample, so the second is dropped as a
    // duplicate; the third has a key of its own. Three rows go in and two come out, with card
    // "123" filled up with zeros to "0000000123".
    TransLogRecord first = sampleRecord();
    first.NAME = QStringLiteral("FIRST");
    first.CARDNO = QStringLiteral("123");
    TransLogRecord second = sampleRecord();
    second.NAME = QStringLiteral("SECOND");
    TransLogRecord other = sampleRecord("09:00:00");
    other.IFIELD = QStringLiteral("2005/09/1509:00:00Ca000305");
    const QString path = writeDayFile(day(), QStringLiteral("TR20050915.DBF"), { first, second, other });
    // Taken before the rebuild, since the old copy must be the untouched original byte for byte,
    // duplicates and short card number included.
    const QByteArray before = fileHash(path);

    DayFileRebuild rebuild(day(), old());
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF"))) << rebuild.error().toStdString();
    const QList<TransLogRecord> rows = readDayFile(path);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).NAME, QStringLiteral("FIRST"));
    EXPECT_EQ(rows.at(0).CARDNO, QStringLiteral("0000000123"));
    EXPECT_EQ(rows.at(1).CARDNO, QStringLiteral("0000000123"));
    EXPECT_EQ(fileHash(QDir(old()).filePath(QStringLiteral("TR20050915.DBF"))), before);
    EXPECT_FALSE(QFileInfo::exists(QDir(day()).filePath(QStringLiteral("_TR20050915.DBF"))));
}

TEST_F(DayFileRebuildTest, BothFoldersAreSyncedOnceTheirFilesHaveTheirNames)
{
    const QString path = writeDayFile(day(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    QStringList synced; // each folder synced, with whether its file had its name then
    // Stands in for the folder sync while in scope: it notes the state of the folder at that
    // moment and then does the real sync. A sync made before the rename would not secure the new
    // name, so the moment counts as much as the call.
    FolderSync::Scoped watching([&](const QString &folder) {
        const QString file = QDir(folder).filePath(QStringLiteral("TR20050915.DBF"));
        const bool named
            = QFileInfo::exists(file) && !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("_TR20050915.DBF")));
        synced << QDir(folder).dirName() + (named ? " named" : " not yet");
        return FolderSync::system(folder);
    });
    DayFileRebuild rebuild(day(), old());
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF"))) << rebuild.error().toStdString();
    // The old copy's folder comes first, so the original is secured under its name before the
    // rebuilt day file is.
    EXPECT_EQ(synced, QStringList({ "OLDDATA named", "LOGDATA named" }));
    EXPECT_EQ(readDayFile(path).size(), 1);
}

TEST_F(DayFileRebuildTest, NamesThatAreNotPastDayFilesFail)
{
    writeDayFile(day(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    const QString today = QStringLiteral("TR") + Clock::current().today().toString(QStringLiteral("yyyyMMdd"));
    // Today's file really exists, so its refusal is due to its date and not to a missing file.
    writeDayFile(day(), today + QStringLiteral(".DBF"), { sampleRecord() });
    DayFileRebuild rebuild(day(), old());
    struct Case
    {
        QString name;
        bool ok;
    };
    const Case cases[] = {
        { QStringLiteral("TR20050915.DBF"), true }, { today + QStringLiteral(".DBF"), false },
        { QStringLiteral("Kx7USER.DBF"), false }, { QStringLiteral("TR20050917.DBF"), false }, // missing
    };
    for (const Case &c : cases)
        EXPECT_EQ(rebuild.rebuild(c.name), c.ok) << c.name.toStdString();
}

TEST_F(DayFileRebuildTest, AFileWithoutAFieldItCopiesIsRefusedWithTheFieldNamedAndNothingChanges)
{
    // Holds a different time from the day files below, so replacing it with one of them would
    // change its hash.
    const QString oldCopy = writeDayFile(old(), QStringLiteral("TR20050915.DBF"), { sampleRecord("07:00:00") });
    const QByteArray oldBefore = fileHash(oldCopy);
    // Each pass writes the day file anew without one of the fields, and the error has to name that
    // very field.
    for (const QByteArray &field : { QByteArray("TRANS_CODE"), QByteArray("IFIELD"), QByteArray("CARDNO"),
             QByteArray("SITENM"), QByteArray("DRNAME") }) {
        SCOPED_TRACE(field.toStdString());
        const QString path = writeDayFileWithout(
            day(), QStringLiteral("TR20050915.DBF"), { sampleRecord(), sampleRecord("09:00:00") }, field);
        const QByteArray before = fileHash(path);
        DayFileRebuild rebuild(day(), old());
        EXPECT_FALSE(rebuild.rebuild(QStringLiteral("TR20050915.DBF")));
        EXPECT_TRUE(rebuild.error().contains(QStringLiteral("no field ") + QLatin1String(field)))
            << rebuild.error().toStdString();
        EXPECT_EQ(fileHash(path), before);
        EXPECT_EQ(fileHash(oldCopy), oldBefore);
        // The full listing also shows that no temporary file with a leading underscore stayed
        // behind.
        EXPECT_EQ(QDir(day()).entryList(QDir::Files), QStringList({ "TR20050915.DBF" }));
        EXPECT_EQ(QDir(old()).entryList(QDir::Files), QStringList({ "TR20050915.DBF" }));
    }
}

TEST_F(DayFileRebuildTest, EmptyFileAndTwoRebuildsKeepTheSecondOldCopy)
{
    // A day file without records is a valid input: the rebuild succeeds and leaves an empty table.
    const QString path = writeDayFile(day(), QStringLiteral("TR20050915.DBF"), {});
    DayFileRebuild rebuild(day(), old());
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF")));
    EXPECT_TRUE(readDayFile(path).isEmpty());

    writeDayFile(day(), QStringLiteral("TR20050915.DBF"), { sampleRecord() });
    const QByteArray second = fileHash(path);
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF")));
    // The old folder keeps one copy per name, so the second rebuild replaces the empty copy of the
    // first.
    EXPECT_EQ(fileHash(QDir(old()).filePath(QStringLiteral("TR20050915.DBF"))), second);
    EXPECT_EQ(QDir(old()).entryList(QDir::Files), QStringList({ "TR20050915.DBF" }));
}

TEST_F(DayFileRebuildTest, WriteFailureLeavesTheDayFileAndTheEarlierOldCopy)
{
    QList<TransLogRecord> many;
    for (int i = 0; i < 400; ++i) {
        TransLogRecord r = sampleRecord();
        // The counter is filled up to eight digits, so 7 gives "2005/09/1500000007". All 400 keys
        // differ, so no row is dropped as a duplicate.
        r.IFIELD = QStringLiteral("2005/09/15%1").arg(i, 8, 10, QLatin1Char('0'));
        many << r;
    }
    // A first rebuild with ten rows puts an old copy in place that the failing one must not touch.
    const QString path = writeDayFile(day(), QStringLiteral("TR20050915.DBF"), many.mid(0, 10));
    DayFileRebuild rebuild(day(), old());
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF")));
    const QByteArray earlierOld = fileHash(QDir(old()).filePath(QStringLiteral("TR20050915.DBF")));

    writeDayFile(day(), QStringLiteral("TR20050915.DBF"), many);
    const QByteArray before = fileHash(path);
    const qint64 size = QFileInfo(path).size();

    // Files may not grow past half the day file: the copy fails part way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead, and the rebuild can deal with it.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    limit.rlim_cur = rlim_t(size / 2);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = rebuild.rebuild(QStringLiteral("TR20050915.DBF"));
    // The limit holds for the whole process, so it is lifted before any check runs or prints. That
    // is why the result is kept in a variable first.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(fileHash(path), before);
    EXPECT_EQ(fileHash(QDir(old()).filePath(QStringLiteral("TR20050915.DBF"))), earlierOld);
    EXPECT_FALSE(QFileInfo::exists(QDir(old()).filePath(QStringLiteral("_TR20050915.DBF"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(day()).filePath(QStringLiteral("_TR20050915.DBF"))));
}

// A rebuild that cannot have the file to itself (a window of this program
// reads it) says so and changes nothing: the file, its earlier old copy and
// no temporary file left behind.
TEST_F(DayFileRebuildTest, ARebuildOfAFileInUseSaysSoAndChangesNothing)
{
    // Both kinds of rebuild go through the same steps, wrapped in one signature. The day file is
    // named by its file name and the tracking file by its date: 15 September 2005 stands for
    // TK20050915.DBF.
    const struct
    {
        const char *file;
        TableDef def;
        std::function<bool(QString &error)> rebuild;
    } cases[] = {
        { "TR20050915.DBF", TransLogTableDef("TR20050915"),
            [this](QString &error) {
                DayFileRebuild rebuild(day(), old());
                const bool done = rebuild.rebuild(QStringLiteral("TR20050915.DBF"));
                error = rebuild.error();
                return done;
            } },
        { "TK20050915.DBF", TrackLogTableDef("TK20050915"),
            [this](QString &error) {
                TrackingRebuild rebuild(day(), old(), {}, {});
                const bool done = rebuild.rebuild(QDate(2005, 9, 15));
                error = rebuild.error();
                return done;
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QDir().mkpath(day());
        const QString path = QDir(day()).filePath(QLatin1String(c.file));
        DbfTable::create(path, c.def.fields);
        DbfTable t;
        t.open(day(), QLatin1String(c.file));
        t.append();
        t.fieldByName("CARDNO").setAsString("0000000123");
        t.post();
        // Closed before the first rebuild, because an open table is just what makes a rebuild
        // refuse. That first success also shows that the later refusal comes from the open table
        // alone.
        t.close();
        QString error;
        ASSERT_TRUE(c.rebuild(error)) << error.toStdString(); // an earlier old copy
        const QByteArray before = fileHash(path);
        const QByteArray earlierOld = fileHash(QDir(old()).filePath(QLatin1String(c.file)));

        // Opening for reading only is already enough to keep the rebuild out. The table stays open
        // until the rebuild has been tried.
        t.open(day(), QLatin1String(c.file), {}, DbfTable::ReadOnly);
        EXPECT_FALSE(c.rebuild(error));
        EXPECT_TRUE(error.contains(QLatin1String("in use"))) << error.toStdString();
        t.close();
        EXPECT_EQ(fileHash(path), before);
        EXPECT_EQ(fileHash(QDir(old()).filePath(QLatin1String(c.file))), earlierOld);
        // Both cases share the folders, so the listing is narrowed to this file. The filter
        // matches part of a name, so a temporary file with an underscore in front would still show
        // up.
        EXPECT_EQ(QDir(day()).entryList(QDir::Files).filter(QLatin1String(c.file)), QStringList { c.file });
        EXPECT_EQ(QDir(old()).entryList(QDir::Files).filter(QLatin1String(c.file)), QStringList { c.file });
    }
}

} // namespace

#include "TempStation.h"
#include "comm/commsys/TCommSys.h"

#include <thread>

namespace {

// A transaction for a past day arrives while that day's file is being rebuilt. The rebuild is
// given a runner that does its work while the TCommSys has released the day files, and a second
// thread stores the new record in the meantime. The record must end up in the file that stays, not
// in the copy that is replaced.
TEST(DayFileRebuildWithStorage, TransactionStoredMeanwhileEndsInTheRebuiltFile)
{
    TempStation ts;
    ts.makeCommTables();
    // Held by pointer so that it can be destroyed before the file is read back.
    auto comm = std::make_unique<TCommSys>(ts.station());
    const QString logData = ts.path(QStringLiteral("LOGDATA"));
    TransLogRecord r = sampleRecord();
    r.CARDNO = QStringLiteral("123");
    const QString path = writeDayFile(logData, QStringLiteral("TR20050915.DBF"), { r });

    // Lives outside the runner so that it can be joined after the rebuild. Joining inside the
    // runner would hang if LogTransaction() waits for the release to end.
    std::thread late;
    DayFileRebuild rebuild(logData, ts.path(QStringLiteral("OLDDATA")), [&](const std::function<void()> &work) {
        comm->RunWithDayFilesReleased([&] {
            // A controller back from an outage delivers a record of that day now.
            late = std::thread([&] {
                comm->LogTransaction(QStringLiteral("Cb"), QStringLiteral("2005/09/15"), QStringLiteral("10:00:00"),
                    QStringLiteral("0000000456"), QStringLiteral("0000"), QStringLiteral("00"), QStringLiteral("03"),
                    QStringLiteral("05"));
            });
            // Nothing orders this against the thread just started, so the test allows for the
            // record arriving before, during or after the work.
            work();
        });
    });
    ASSERT_TRUE(rebuild.rebuild(QStringLiteral("TR20050915.DBF"))) << rebuild.error().toStdString();
    late.join();
    // Ends the TCommSys before the file is read, so nothing of it is still at work on the day
    // file.
    comm.reset();

    QStringList cards;
    for (const TransLogRecord &row : readDayFile(path))
        if (row.DATE == QLatin1String("2005/09/15"))
            cards << row.CARDNO;
    // The rebuilt row comes first with its card number filled up to ten digits, and the late
    // record follows it once.
    EXPECT_EQ(cards, QStringList({ "0000000123", "0000000456" }));
}

} // namespace
