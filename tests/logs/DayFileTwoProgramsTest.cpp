// Day files beside another program that writes them: two programs making
// the same day file at its first swipe, and the rebuilds of a past day file
// or tracking file while the other appends. The other program is a helper
// process (helper/DayFileWriter.cpp, and the engine tests' write helper);
// every row it acknowledged must be in the file once, read back by the
// engine and by an independent dBase reader.

#include "DbfReadBack.h"
#include "WriterProcess.h"
#include "dbase/DbfTable.h"
#include "logs/DayFileRebuild.h"
#include "logs/TrackingRebuild.h"
#include "store/TableStructures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Appends rows (NAME = who, the key field 1, 2, ...), each in an open of its
// own.
class ReopeningWriter : public WriterProcess
{
public:
    ReopeningWriter(const QString &folder, const QString &file, const QString &key, const QString &who, int rows)
        : WriterProcess(QStringLiteral(DBASE_WRITE_HELPER),
            { "reopen", folder, file, who, QString::number(rows), QStringLiteral("NAME"), key })
    { }
};

// Every row of the file as "NAME|key", read by the engine and by the
// independent reader, which must agree.
QStringList rows(const QString &path, const QString &key)
{
    const QFileInfo info(path);
    QStringList ours;
    DbfTable t;
    t.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    const DbfField name = t.fieldByName(QStringLiteral("NAME"));
    const DbfField keyField = t.fieldByName(key);
    for (t.first(); !t.eof(); t.next())
        ours << name.asString() + u'|' + keyField.asString();
    t.close();
    EXPECT_EQ(
        DbfReadBack(path, { QStringLiteral("NAME"), key }).join(u' ').toStdString(), ours.join(u' ').toStdString());
    return ours;
}

} // namespace

// Two programs meet the first swipe of a day at once: the one that comes
// second opens the file the first made instead of putting a new one in its
// place, and both append into that one file.
TEST(DayFileTwoPrograms, TwoProgramsMakingOneDayFileAtOnceBothAppendIntoIt)
{
    QTemporaryDir dir;
    constexpr int kTrials = 20;
    const QString rowsEach = QStringLiteral("20");
    for (int trial = 1; trial <= kTrials; ++trial) {
        SCOPED_TRACE(trial);
        const QString name = QStringLiteral("TR200509%1").arg(trial, 2, 10, QLatin1Char('0'));
        WriterProcess first(QStringLiteral(DAY_FILE_WRITER), { "create", dir.path(), name, "A", rowsEach });
        WriterProcess second(QStringLiteral(DAY_FILE_WRITER), { "create", dir.path(), name, "B", rowsEach });
        ASSERT_EQ(first.line(), "ready");
        ASSERT_EQ(second.line(), "ready");
        first.say("go\n");
        second.say("go\n");
        const QStringList expected = first.finish("A") + second.finish("B");
        EXPECT_EQ(RowDifferences(rows(dir.filePath(name + ".DBF"), "IFIELD"), expected), "");
    }
}

// The other program opens a past day's file, appends a row and closes it,
// over and over, while this one rebuilds that file: a rebuild has the file
// to itself or says that it is in use and changes nothing, and every row the
// other acknowledged is in the file that stays.
TEST(DayFileTwoPrograms, ARebuildBesideAWriterLosesNoRow)
{
    using Rebuild = std::function<bool(const QString &logData, const QString &oldData, QString &error)>;
    const struct
    {
        const char *what;
        TableDef def;
        QString file;
        QString key; // the field a rebuild keeps the first row of each value of
        Rebuild rebuild;
    } cases[] = {
        { "day file", TransLogTableDef("TR20050915"), "TR20050915.DBF", "IFIELD",
            [](const QString &logData, const QString &oldData, QString &error) {
                DayFileRebuild rebuild(logData, oldData);
                const bool done = rebuild.rebuild(QStringLiteral("TR20050915.DBF"));
                error = rebuild.error();
                return done;
            } },
        { "tracking file", TrackLogTableDef("TK20050915"), "TK20050915.DBF", "CARDNO",
            [](const QString &logData, const QString &oldData, QString &error) {
                TrackingRebuild rebuild(logData, oldData, {}, {});
                const bool done = rebuild.rebuild(QDate(2005, 9, 15));
                error = rebuild.error();
                return done;
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString logData = dir.filePath("LOGDATA");
        const QString oldData = dir.filePath("OLDDATA");
        QDir().mkpath(logData);
        const QString path = QDir(logData).filePath(c.file);
        DbfTable::create(path, c.def.fields);
        {
            DbfTable t;
            t.open(logData, c.file);
            t.append();
            t.fieldByName("NAME").setAsString("A");
            t.fieldByName(c.key).setAsInteger(0);
            t.post();
        }

        ReopeningWriter other(logData, c.file, c.key, "B", 1500);
        int rebuilt = 0;
        QStringList failures; // other than the file being in use
        while (other.running()) {
            QString error;
            if (c.rebuild(logData, oldData, error))
                ++rebuilt;
            else if (!error.contains(QLatin1String("in use")))
                failures << error;
        }
        EXPECT_GT(rebuilt, 0);
        EXPECT_EQ(failures.join(u'\n').toStdString(), "");
        EXPECT_EQ(RowDifferences(rows(path, c.key), QStringList { "A|0" } + other.finish("B")), "");
    }
}
