// Copy2File and the backup form's batch on temporary folders: the checks in
// their order, and that a failure anywhere leaves the old target as it was
// and no temporary file behind.

#include "DbfReadBack.h"
#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WriterProcess.h"

#include "dbase/DbfFieldDef.h"
#include "dbase/DbfTable.h"
#include "logs/BackupCopy.h"
#include "logs/TSaveForm.h"
#include "platform/FileLookup.h"
#include "platform/FolderSync.h"
#include "store/SystemSound.h"
#include "store/TableStructures.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 97);
    return bytes;
}

// A department-shaped table of rows at path.
void makeTable(const QString &path, int rows)
{
    DbfTable::create(
        path, { DbfFieldDef::text(QStringLiteral("T_NAME"), 12), DbfFieldDef::text(QStringLiteral("T_DESC"), 30) });
    DbfTable t;
    t.open(QFileInfo(path).path(), QFileInfo(path).fileName());
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("R%1").arg(i));
        t.post();
    }
}

class BackupCopyTest : public ::testing::Test
{
protected:
    BackupCopyTest()
    {
        QDir().mkpath(from());
        QDir().mkpath(to());
        SetSystemSoundPlayer([this](const QString &name) { sounds << name; });
    }
    ~BackupCopyTest() override { SetSystemSoundPlayer({}); }

    QString from() const { return m_dir.filePath(QStringLiteral("station")); }
    QString to() const { return m_dir.filePath(QStringLiteral("station/BACKUP")); }
    QString src(const char *name) const { return CopyPath(from(), QLatin1String(name)); }
    QString dst(const char *name) const { return CopyPath(to(), QLatin1String(name)); }
    // Files left in the target folder, temporary ones included.
    QStringList targetFiles() const { return QDir(to()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_dir;
    ScriptedMessageService boxes;
    QStringList sounds;
};

TEST_F(BackupCopyTest, Copy2FileChecksInOrderAndKeepsTheTargetOnEveryFailure)
{
    const QByteArray old = pattern(300, 'a');
    const struct Case
    {
        const char *name;
        QByteArray source; // "<none>": no source file
        bool targetExists;
        qint64 freeSpace;
        bool copied;
        QString line2; // the error box's second line; empty: none
    } cases[] = {
        { "new file", pattern(5000, 'x'), false, 1 << 30, true, {} },
        { "empty file", QByteArray(), false, 1 << 30, true, {} },
        { "over an old one", pattern(7000, 'y'), true, 1 << 30, true, {} },
        { "disk full for a new file", pattern(5000, 'z'), false, 4999, false, QStringLiteral("Disk full!") },
        { "disk full over an old one", pattern(5000, 'z'), true, 4999, false, QStringLiteral("Disk full!") },
        { "source missing", "<none>", false, 1 << 30, false, QStringLiteral("Unable to open for read! (%1)") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const QString source = CopyPath(from(), QLatin1String(c.name));
        const QString target = CopyPath(to(), QLatin1String(c.name));
        if (c.source != "<none>")
            writeFile(source, c.source);
        if (c.targetExists)
            writeFile(target, old);
        if (c.targetExists)
            boxes.answer(mrYes);
        BackupCopier copier;
        copier.setFreeSpace([&](const QString &folder) {
            EXPECT_EQ(QDir(folder), QDir(to()));
            return c.freeSpace;
        });
        bool stop = false;
        EXPECT_EQ(copier.Copy2File(source, target, stop), c.copied);
        EXPECT_FALSE(stop);
        const QByteArray expected = c.copied ? c.source : (c.targetExists ? old : QByteArray("<missing>"));
        EXPECT_EQ(readAll(target), expected);
        EXPECT_FALSE(QFile::exists(BackupCopier::TemporaryPath(target))) << "no temporary file left";
        const QString line2 = c.line2.contains(u'%') ? c.line2.arg(source) : c.line2;
        EXPECT_EQ(boxes.errors(), c.line2.isEmpty() ? QStringList() : QStringList { line2 });
    }
}

TEST_F(BackupCopyTest, TheTargetsFolderIsSyncedOnceTheCopyHasItsName)
{
    writeFile(src("KX7DEPT.MDX"), pattern(3000, 'q'));
    writeFile(dst("KX7DEPT.MDX"), pattern(300, 'a'));
    QStringList synced; // each folder synced, with what the target held then
    FolderSync::Scoped watching([&](const QString &folder) {
        synced << QDir(folder).absolutePath() + u' '
                + (readAll(dst("KX7DEPT.MDX")) == pattern(3000, 'q') ? "new" : "old");
        return FolderSync::system(folder);
    });
    boxes.answer(mrYes);
    BackupCopier copier;
    bool stop = false;
    ASSERT_TRUE(copier.Copy2File(src("KX7DEPT.MDX"), dst("KX7DEPT.MDX"), stop))
        << boxes.errors().join(u'|').toStdString();
    EXPECT_EQ(synced, QStringList { QDir(to()).absolutePath() + " new" });

    synced.clear();
    BackupCopier full;
    full.setFreeSpace([](const QString &) { return qint64(0); });
    boxes.answer(mrYes);
    EXPECT_FALSE(full.Copy2File(src("KX7DEPT.MDX"), dst("KX7DEPT.MDX"), stop));
    EXPECT_TRUE(synced.isEmpty()) << "nothing renamed, nothing to sync";
}

TEST_F(BackupCopyTest, WriteFailurePartWayLeavesTheOldTargetByteForByte)
{
    const QByteArray old = pattern(300, 'a');
    writeFile(src("KX7USER.MDX"), pattern(200000, 'n'));
    writeFile(dst("KX7USER.MDX"), old);
    boxes.answer(mrYes);
    // A file-size limit makes the copy's writes fail part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    bool stop = false;
    BackupCopier copier;
    const bool copied = copier.Copy2File(src("KX7USER.MDX"), dst("KX7USER.MDX"), stop);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(copied);
    EXPECT_EQ(readAll(dst("KX7USER.MDX")), old);
    EXPECT_EQ(targetFiles(), QStringList { "KX7USER.MDX" });
    EXPECT_EQ(boxes.errors(), QStringList { "Unable to open for write! (" + dst("KX7USER.MDX") + ")" });
    EXPECT_EQ(sounds, QStringList { "SystemExclamation" }) << "the overwrite question's sound";
}

TEST_F(BackupCopyTest, ADamagedTableNeverReplacesAGoodOne)
{
    makeTable(src("Kx7DEPART.DBF"), 20);
    makeTable(dst("Kx7DEPART.DBF"), 3);
    const QByteArray good = readAll(dst("Kx7DEPART.DBF"));
    ASSERT_TRUE(BackupCopier::TableReadable(src("Kx7DEPART.DBF")));
    // Cut in the middle of its records, as an interrupted copy leaves it.
    QFile::resize(src("Kx7DEPART.DBF"), QFileInfo(src("Kx7DEPART.DBF")).size() - 100);
    EXPECT_FALSE(BackupCopier::TableReadable(src("Kx7DEPART.DBF")));
    boxes.answer(mrYes);
    bool stop = false;
    BackupCopier copier;
    EXPECT_FALSE(copier.Copy2File(src("Kx7DEPART.DBF"), dst("Kx7DEPART.DBF"), stop));
    EXPECT_EQ(readAll(dst("Kx7DEPART.DBF")), good);
    EXPECT_EQ(boxes.errors(), QStringList { "Unable to open for read! (" + src("Kx7DEPART.DBF") + ")" });

    // A whole table goes over and opens with its rows.
    makeTable(src("Kx7JOB.DBF"), 7);
    EXPECT_TRUE(copier.Copy2File(src("Kx7JOB.DBF"), dst("Kx7JOB.DBF"), stop));
    DbfTable t;
    t.open(to(), QStringLiteral("Kx7JOB.DBF"), {}, DbfTable::ReadOnly);
    EXPECT_EQ(t.recordCount(), 7);
}

// A table whose name differs only in case is the same table to the station:
// it is the target that is asked about and replaced, never a second file.
TEST_F(BackupCopyTest, AnExistingTargetIsFoundInAnyCase)
{
    makeTable(src("KX7DEPART.DBF"), 5);
    const QString question = "Target file already existed! (" + src("KX7DEPART.DBF") + ")";
    for (const int answer : { mrNo, mrYes }) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        makeTable(dst("Kx7DEPART.DBF"), 2);
        boxes.clear();
        boxes.answer(answer);
        bool stop = false;
        BackupCopier copier;
        EXPECT_EQ(copier.Copy2File(src("KX7DEPART.DBF"), dst("KX7DEPART.DBF"), stop), answer == mrYes);
        EXPECT_EQ(stop, answer == mrNo);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_TRUE(boxes.boxes().front().question);
        EXPECT_EQ(boxes.boxes().front().lines.Line1, question);
        EXPECT_EQ(targetFiles(), QStringList { "Kx7DEPART.DBF" });
        DbfTable t;
        t.open(to(), QStringLiteral("kx7depart.dbf"), {}, DbfTable::ReadOnly);
        EXPECT_EQ(t.recordCount(), answer == mrYes ? 5 : 2);
    }
}

// A folder that holds one table under two spellings (as an earlier restore
// could leave it): the restore replaces the file the station opens, found by
// the station's own spelling, and leaves no other spelling to shadow it; No
// leaves every file as it was.
TEST_F(BackupCopyTest, ARestoreIntoAFolderHoldingTwoSpellingsReplacesTheFileTheStationOpens)
{
    const struct
    {
        const char *backup; // the backup's spelling
        std::vector<const char *> present; // the spellings in the target folder, 2 and 3 rows
        const char *opened; // the station's spelling, as it opens the table
    } cases[] = {
        { "KX7DEPART.DBF", { "Kx7DEPART.DBF", "KX7DEPART.DBF" }, "Kx7DEPART.DBF" },
        { "Kx7DEPART.DBF", { "Kx7DEPART.DBF", "KX7DEPART.DBF" }, "Kx7DEPART.DBF" },
        { "kx7depart.dbf", { "Kx7DEPART.DBF", "KX7DEPART.DBF" }, "Kx7DEPART.DBF" },
        { "Kx7DEPART.DBF", { "KX7DEPART.DBF", "kx7depart.dbf" }, "Kx7DEPART.DBF" },
        { "tr20240305.dbf", { "TR20240305.DBF", "Tr20240305.DBF" }, "TR20240305.DBF" },
    };
    for (const auto &c : cases) {
        for (const int answer : { mrNo, mrYes }) {
            SCOPED_TRACE(std::string(c.backup) + (answer == mrYes ? " Yes" : " No"));
            for (const QString &name : targetFiles())
                QFile::remove(CopyPath(to(), name));
            QFile::remove(src(c.backup));
            makeTable(src(c.backup), 7);
            // The engine makes a table under the spelling it finds: each is
            // made apart and put in under its own.
            int rows = 2;
            for (const char *present : c.present) {
                QTemporaryDir apart;
                makeTable(apart.filePath(QStringLiteral("T.DBF")), rows++);
                ASSERT_TRUE(QFile::copy(apart.filePath(QStringLiteral("T.DBF")), dst(present)));
            }
            const QStringList before = targetFiles();
            ASSERT_EQ(before.size(), 2);
            const QByteArray opened = readAll(FileLookup::resolve(to(), QLatin1String(c.opened)));
            boxes.clear();
            boxes.answer(answer);
            bool stop = false;
            BackupCopier copier;
            EXPECT_EQ(copier.Copy2File(src(c.backup), dst(c.backup), stop), answer == mrYes);
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_TRUE(boxes.boxes().front().question);
            if (answer == mrNo) {
                EXPECT_EQ(targetFiles(), before);
                EXPECT_TRUE(readAll(FileLookup::resolve(to(), QLatin1String(c.opened))) == opened);
                continue;
            }
            DbfTable t;
            t.open(to(), QLatin1String(c.opened), {}, DbfTable::ReadOnly);
            EXPECT_EQ(t.recordCount(), 7);
            EXPECT_EQ(targetFiles().size(), 1) << targetFiles().join(u' ').toStdString();
            EXPECT_TRUE(readAll(FileLookup::resolve(to(), QLatin1String(c.opened))) == readAll(src(c.backup)));
        }
    }
}

// Another spelling that cannot be removed (here a folder of that name that
// holds a file) is named in a box once the table the station opens is
// replaced.
TEST_F(BackupCopyTest, AnotherSpellingThatCannotBeRemovedIsNamed)
{
    makeTable(src("KX7DEPART.DBF"), 7);
    makeTable(dst("Kx7DEPART.DBF"), 2);
    ASSERT_TRUE(QDir(to()).mkpath(QStringLiteral("KX7DEPART.DBF/kept")));
    boxes.answer(mrYes);
    bool stop = false;
    BackupCopier copier;
    EXPECT_FALSE(copier.Copy2File(src("KX7DEPART.DBF"), dst("KX7DEPART.DBF"), stop));
    EXPECT_FALSE(stop);
    EXPECT_EQ(boxes.errors(),
        QStringList { "Unable to remove the other spelling of the file! (" + dst("KX7DEPART.DBF") + ")" });
    DbfTable t;
    t.open(to(), QStringLiteral("Kx7DEPART.DBF"), {}, DbfTable::ReadOnly);
    EXPECT_EQ(t.recordCount(), 7);
}

// A deleted row stays in the file until a pack, and the header counts it:
// a table holding one is whole and goes over byte for byte.
TEST_F(BackupCopyTest, ATableWithDeletedRowsIsCopiedByteForByte)
{
    const struct
    {
        const char *name;
        int rows;
        std::vector<int> deleted; // rows from 0
    } cases[] = {
        { "Kx7FINGER.DBF", 4, { 1 } }, // a card deleted
        { "Kx7DTIME.DBF", 3, { 0, 1, 2 } }, // every row of a rebuilt month
        { "Kx7JOB.DBF", 5, { 4 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(src(c.name), c.rows);
        {
            DbfTable t;
            t.open(from(), QLatin1String(c.name));
            for (int row : c.deleted) {
                t.first();
                while (t.recNo() != row + 1)
                    t.next();
                t.remove();
            }
            ASSERT_EQ(t.recordCount(), c.rows - int(c.deleted.size()));
        }
        boxes.clear();
        BackupCopier copier;
        bool stop = false;
        EXPECT_TRUE(copier.Copy2File(src(c.name), dst(c.name), stop));
        EXPECT_TRUE(boxes.errors().isEmpty()) << boxes.errors().join(u'|').toStdString();
        EXPECT_EQ(readAll(dst(c.name)), readAll(src(c.name)));
    }
}

// A table written while it is copied: the copy is made again, and when the
// table keeps changing the box says so instead of blaming the target.
TEST_F(BackupCopyTest, ATableChangedDuringTheCopyIsCopiedAgainOrSaysSo)
{
    const struct
    {
        const char *what;
        int changes; // copies during which a row is added
        bool copied;
    } cases[] = {
        { "changed once", 1, true },
        { "changed at every try", 1000, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QFile::remove(dst("Kx7JOB.DBF"));
        makeTable(src("Kx7JOB.DBF"), 200);
        DbfTable writer;
        writer.open(from(), QStringLiteral("Kx7JOB.DBF"));
        int changes = c.changes;
        BackupCopier copier;
        copier.setProgress([&](qint64 position, qint64) {
            // Another handle adds a row once the first block is copied.
            if (position == BackupCopier::BlockSize && changes-- > 0) {
                writer.append();
                writer.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("LATE"));
                writer.post();
            }
        });
        bool stop = false;
        EXPECT_EQ(copier.Copy2File(src("Kx7JOB.DBF"), dst("Kx7JOB.DBF"), stop), c.copied);
        writer.close();
        if (c.copied) {
            EXPECT_EQ(boxes.errors().join(u'|').toStdString(), "");
            EXPECT_EQ(readAll(dst("Kx7JOB.DBF")), readAll(src("Kx7JOB.DBF")));
        } else {
            EXPECT_EQ(boxes.errors().join(u'|').toStdString(),
                ("File changed while copying! (" + src("Kx7JOB.DBF") + ")").toStdString());
            EXPECT_FALSE(QFile::exists(dst("Kx7JOB.DBF")));
        }
        EXPECT_EQ(targetFiles(), c.copied ? QStringList { "Kx7JOB.DBF" } : QStringList());
    }
}

// The backup of a day file that another program appends to: each copy is
// whole or says that the file changed; once the other has stopped, a copy
// holds every row it acknowledged.
TEST_F(BackupCopyTest, ABackupBesideAProgramWritingTheTableGivesTheReason)
{
    DbfTable::create(src("TR20050915.DBF"), TransLogTableDef(QStringLiteral("TR20050915")).fields);
    WriterProcess other(
        QStringLiteral(DBASE_WRITE_HELPER), { "reopen", from(), "TR20050915.DBF", "B", "0", "NAME", "IFIELD" });
    BackupCopier copier;
    QStringList failures;
    QElapsedTimer bound;
    bound.start();
    while (failures.isEmpty() && bound.elapsed() < kHangBoundMs) {
        boxes.clear();
        QFile::remove(dst("TR20050915.DBF"));
        bool stop = false;
        if (copier.Copy2File(src("TR20050915.DBF"), dst("TR20050915.DBF"), stop))
            EXPECT_TRUE(BackupCopier::TableReadable(dst("TR20050915.DBF")));
        else
            failures = boxes.errors();
    }
    other.say("stop\n");
    const QStringList acknowledged = other.finish("B");
    EXPECT_EQ(failures.join(u'|').toStdString(),
        ("File changed while copying! (" + src("TR20050915.DBF") + ")").toStdString());

    boxes.clear();
    QFile::remove(dst("TR20050915.DBF"));
    bool stop = false;
    ASSERT_TRUE(copier.Copy2File(src("TR20050915.DBF"), dst("TR20050915.DBF"), stop));
    QStringList copied;
    DbfTable t;
    t.open(to(), QStringLiteral("TR20050915.DBF"), {}, DbfTable::ReadOnly);
    for (t.first(); !t.eof(); t.next())
        copied << t.fieldByName(QStringLiteral("NAME")).asString() + u'|'
                + t.fieldByName(QStringLiteral("IFIELD")).asString();
    EXPECT_EQ(DbfReadBack(dst("TR20050915.DBF"), { "NAME", "IFIELD" }).join(u' ').toStdString(),
        copied.join(u' ').toStdString());
    EXPECT_EQ(RowDifferences(copied, acknowledged), "");
}

class SaveFormTest : public BackupCopyTest
{
protected:
    SaveFormTest()
    {
        for (const char *name : { "A.DBT", "B.DBT", "C.DBT" })
            writeFile(src(name), QByteArray(name) + " new");
        form.setSourceFolder(from());
        form.setTargetFolder(to());
        form.copier().setFreeSpace([](const QString &) { return qint64(1) << 40; });
        form.SourceFilterComboBox()->setCurrentIndex(2); // "*.dbt"
    }
    TSaveForm form;
};

TEST_F(SaveFormTest, StartsOnTheStationFolderAndListsByTypeInAnyCase)
{
    EXPECT_EQ(form.SourceFilterComboBox()->count(), 10);
    writeFile(src("tr20240101.dbf"), "x");
    writeFile(src("TK20240101.DBF"), "x");
    form.SourceFilterComboBox()->setCurrentIndex(6); // "Tr*.*"
    ASSERT_EQ(form.SourceFileListBox()->count(), 1);
    EXPECT_EQ(form.SourceFileListBox()->item(0)->text(), "tr20240101.dbf");
    form.SourceFilterComboBox()->setCurrentIndex(2);
    EXPECT_EQ(form.SourceFileListBox()->count(), 3);
}

TEST_F(SaveFormTest, BatchCases)
{
    const struct
    {
        const char *name;
        bool sameFolders;
        QStringList selected;
        QStringList existing; // already in the target, "old"
        std::vector<int> answers;
        QStringList errors;
        QStringList copied; // holding "new" afterwards
    } cases[] = {
        { "nothing selected", false, {}, {}, {}, { "No file selected!" }, {} },
        { "same folders", true, { "A.DBT", "C.DBT" }, {}, {},
            { "Similar source and target selection!", "Similar source and target selection!" }, {} },
        { "second exists, No", false, { "A.DBT", "B.DBT", "C.DBT" }, { "B.DBT" }, { mrNo }, {}, { "A.DBT" } },
        { "second exists, Yes", false, { "A.DBT", "B.DBT", "C.DBT" }, { "B.DBT" }, { mrYes }, {},
            { "A.DBT", "B.DBT", "C.DBT" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : QDir(to()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(CopyPath(to(), f));
        for (const QString &f : c.existing)
            writeFile(CopyPath(to(), f), "old");
        form.setTargetFolder(c.sameFolders ? from() : to());
        form.selectFiles(c.selected);
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        form.bbnCopy()->click();
        EXPECT_EQ(boxes.errors(), c.errors);
        for (const char *name : { "A.DBT", "B.DBT", "C.DBT" }) {
            const QByteArray now = readAll(dst(name));
            const QByteArray expected = c.copied.contains(QLatin1String(name)) ? QByteArray(name) + " new"
                : c.existing.contains(QLatin1String(name))                     ? QByteArray("old")
                                                                               : QByteArray("<missing>");
            EXPECT_EQ(now, expected) << name;
        }
        EXPECT_EQ(readAll(src("A.DBT")), "A.DBT new") << "the source is never touched";
        EXPECT_TRUE(form.bbnCopy()->isEnabled());
        EXPECT_FALSE(form.ProgressBar()->isVisible());
    }
}

} // namespace
