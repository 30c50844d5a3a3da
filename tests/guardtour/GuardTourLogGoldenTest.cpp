// The guard tour log builder against hand-worked cases (tests/data/guardtour):
// each case's setup rows, holidays, card users and day files are written as
// tables through the engine in a temporary folder, the builder runs over the
// chosen files, and the tables it made are read back by another dBase reader
// and compared row by row with the expected CSV; the files they are in are
// compared byte for byte with those the builder made when files.txt was
// written (their digests).

#include "DbfReadBack.h"
#include "SameFiles.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "guardtour/log/GuardTourLogBuilder.h"
#include "store/TableStructures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(PORTALIS_SOURCE_DIR "/tests/data/guardtour/");

QStringList readLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

struct Case
{
    QList<QStringList> rows; // table, FIELD=value ...
    QList<QStringList> scans; // file, DATE, TIME, CODE, BUSNO, UNITNO, READERNO, CARDNO, NAME
    QStringList emptyFiles;
    QStringList chosen;
    QStringList errors;
};

void readCase(const QString &path, Case &c)
{
    for (const QString &line : readLines(path)) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList parts = line.split(u'|');
        const QString kind = parts.takeFirst();
        if (kind == u"include")
            readCase(kData + parts.value(0), c);
        else if (kind == u"row")
            c.rows << parts;
        else if (kind == u"day")
            c.scans << parts;
        else if (kind == u"file")
            c.emptyFiles << parts.value(0);
        else if (kind == u"choose")
            c.chosen << parts.value(0);
        else if (kind == u"error")
            c.errors << parts.value(0);
        else
            ADD_FAILURE() << "unknown line " << line.toStdString();
    }
}

DbfTable &openFor(std::map<QString, DbfTable> &open, const QString &folder, const QString &file, const TableDef &def)
{
    auto it = open.find(file);
    if (it != open.end())
        return it->second;
    if (!QFile::exists(folder + u'/' + file))
        CreateStationTable(def, folder, file, true);
    DbfTable &t = open[file];
    t.open(folder, file, def.indexes);
    return t;
}

// Writes the case's tables and day files in folder (SYSDATA and LOGDATA).
void writeCase(const QString &name, Case &c, const QString &folder)
{
    readCase(kData + name + QStringLiteral("/input.txt"), c);
    const QString sysData = folder + QStringLiteral("/SYSDATA");
    const QString logData = folder + QStringLiteral("/LOGDATA");
    QDir().mkpath(sysData);
    QDir().mkpath(logData);
    {
        std::map<QString, DbfTable> open;
        for (const QString &table :
            { "Kx7GTTIMER", "Kx7GTROUTE", "Kx7GTSHIFT", "Kx7GTSCHED", "Kx7HOLIDAY1", "Kx7HOLIDAY2", "Kx7USER" })
            openFor(open, sysData, table + QStringLiteral(".DBF"), *FindTableDef(table));
        for (QStringList row : c.rows) {
            DbfTable &t = open.at(row.takeFirst() + QStringLiteral(".DBF"));
            t.append();
            for (const QString &pair : row)
                t.fieldByName(pair.section(u'=', 0, 0)).setAsString(pair.section(u'=', 1));
            t.post();
        }
        std::map<QString, DbfTable> days;
        for (const QString &file : c.emptyFiles)
            openFor(days, logData, file, TransLogTableDef(file.left(10)));
        for (const QStringList &scan : c.scans) {
            DbfTable &t = openFor(days, logData, scan.at(0), TransLogTableDef(scan.at(0).left(10)));
            t.append();
            const char *fields[] = { "DATE", "TIME", "TRANS_CODE", "BUSNO", "UNITNO", "READERNO", "CARDNO", "NAME" };
            for (int i = 0; i < 8; ++i)
                t.fieldByName(QLatin1String(fields[i])).setAsString(scan.at(i + 1));
            t.fieldByName(QStringLiteral("IFIELD"))
                .setAsString(
                    scan.at(1) + scan.at(2) + scan.at(3).leftJustified(3) + scan.at(4) + scan.at(5) + scan.at(6));
            t.post();
        }
    }
}

GuardTourLogOutcome runBuilder(const QString &folder, const QStringList &files)
{
    GuardTourLogBuilder builder(folder + QStringLiteral("/SYSDATA"), folder + QStringLiteral("/LOGDATA"));
    return builder.Run(files);
}

// Writes the case and runs the builder over the chosen files.
GuardTourLogOutcome buildCase(const QString &name, Case &c, const QString &folder)
{
    writeCase(name, c, folder);
    return runBuilder(folder, c.chosen);
}

QString tableDigests(const QString &folder)
{
    return fileDigest(folder + QStringLiteral("/SYSDATA/Kx7GTSUM.DBF")) + u' '
        + fileDigest(folder + QStringLiteral("/SYSDATA/Kx7GTLOG.DBF"));
}

class GuardTourLogGolden : public ::testing::TestWithParam<const char *>
{ };

TEST_P(GuardTourLogGolden, BuildsTheExpectedRows)
{
    const QString name = QLatin1String(GetParam());
    Case c;
    QTemporaryDir dir;
    const GuardTourLogOutcome outcome = buildCase(name, c, dir.path());
    EXPECT_EQ(outcome.badFiles, c.errors);

    for (const char *table : { "sum", "log" }) {
        SCOPED_TRACE(table);
        QStringList expected = readLines(kData + name + u'/' + QLatin1String(table) + QStringLiteral(".csv"));
        ASSERT_FALSE(expected.isEmpty());
        const QStringList fields = expected.takeFirst().split(u',');
        const QString file = QStringLiteral("/Kx7GT") + QString::fromLatin1(table).toUpper() + QStringLiteral(".DBF");
        QStringList got = DbfReadBack(dir.filePath(QStringLiteral("SYSDATA")) + file, fields);
        for (QString &row : got)
            row.replace(u'|', u',');
        EXPECT_EQ(got, expected) << "got:\n" << got.join(u'\n').toStdString();
    }
}

// The tables the builder made, as files.txt lists them: "case file digest".
TEST_P(GuardTourLogGolden, WritesTheSameFilesAsBefore)
{
    Case c;
    QTemporaryDir dir;
    buildCase(QLatin1String(GetParam()), c, dir.path());
    expectSameFiles(kData + QStringLiteral("files.txt"), QLatin1String(GetParam()),
        dir.filePath(QStringLiteral("SYSDATA")), { QStringLiteral("Kx7GTSUM.DBF"), QStringLiteral("Kx7GTLOG.DBF") });
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardTourLogGolden,
    ::testing::Values("example", "holiday_two", "slot_without_name", "two_files_one_day", "duress", "night_patrol",
        "windows_out_of_order", "others_change_nothing", "impossible_date", "quick_setup_midnight", "two_nights",
        "night_early_late", "next_evening"));

// A rebuild opens and reads every table it reads and holds both tables it
// replaces before it replaces either: refused by any of them, it stops with
// the reason and the last rebuild stays whole, summary and log.
TEST(GuardTourLogRefusal, ATableTheRebuildCannotHaveLeavesTheLastRebuildWhole)
{
    const struct
    {
        const char *table;
        bool damaged; // else open elsewhere (a viewer of the log, a program that keeps a table to itself)
        DbfTable::OpenMode held;
        DbfError::Code code;
    } cases[] = {
        { "Kx7GTLOG.DBF", false, DbfTable::Shared, DbfError::FileInUse },
        { "Kx7GTSUM.DBF", false, DbfTable::Shared, DbfError::FileInUse },
        { "Kx7USER.DBF", false, DbfTable::Exclusive, DbfError::FileInUse },
        { "Kx7USER.DBF", true, DbfTable::Shared, DbfError::NotDbfFile },
        { "Kx7HOLIDAY1.DBF", true, DbfTable::Shared, DbfError::NotDbfFile },
        { "Kx7GTSCHED.DBF", true, DbfTable::Shared, DbfError::NotDbfFile },
        { "Kx7GTSHIFT.DBF", true, DbfTable::Shared, DbfError::NotDbfFile },
        { "Kx7GTTIMER.DBF", true, DbfTable::Shared, DbfError::NotDbfFile },
        { "Kx7GTROUTE.DBF", false, DbfTable::Exclusive, DbfError::FileInUse },
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.table);
        Case c;
        QTemporaryDir dir;
        buildCase(QStringLiteral("example"), c, dir.path());
        const QString before = tableDigests(dir.path());
        const QString sysData = dir.filePath(QStringLiteral("SYSDATA"));
        // A second Thursday, which a rebuild that went on would add.
        const QString second = QStringLiteral("TR20050922.DBF");
        CreateStationTable(TransLogTableDef(second.left(10)), dir.filePath(QStringLiteral("LOGDATA")), second, true);
        DbfTable other;
        if (t.damaged) {
            QFile file(sysData + u'/' + QLatin1String(t.table));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a table");
        } else {
            other.open(sysData, QLatin1String(t.table), {}, t.held);
        }
        try {
            runBuilder(dir.path(), { QStringLiteral("TR20050915.DBF"), second });
            ADD_FAILURE() << "the rebuild went on";
        } catch (const DbfError &error) {
            EXPECT_EQ(error.code(), t.code) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(t.table), Qt::CaseInsensitive))
                << error.message().toStdString();
        }
        other.close();
        EXPECT_EQ(tableDigests(dir.path()), before);
        EXPECT_EQ(QDir(sysData).entryList(QDir::Files).filter(QStringLiteral(".new")), QStringList());
    }
}

// A day whose file cannot be read (damaged, erased after it was listed, kept
// to itself by another program) is left out of both tables, named with its
// reason, rather than shown as a patrol the guard missed; so is a chosen day
// whose night needs the next day's file when that cannot be read.
TEST(GuardTourLogRefusal, ADayWhoseFileCannotBeReadIsLeftOutOfBothTables)
{
    const struct
    {
        const char *name;
        const char *caseName;
        const char *file; // the file that cannot be read
        const char *how; // "damaged", "erased", "held"
        QStringList chosen;
        QStringList sum; // T_FIELD1 of the rows kept
    } cases[] = {
        { "a damaged day", "example", "TR20050922.DBF", "damaged", { "TR20050915.DBF", "TR20050922.DBF" },
            { "2005/09/155003" } },
        { "an erased day", "example", "TR20050922.DBF", "erased", { "TR20050922.DBF", "TR20050915.DBF" },
            { "2005/09/155003" } },
        { "a held day", "example", "TR20050915.DBF", "held", { "TR20050915.DBF", "TR20050922.DBF" },
            { "2005/09/225003" } },
        { "the morning of a night", "night_patrol", "TR20050916.DBF", "damaged", { "TR20050915.DBF" }, {} },
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        Case c;
        QTemporaryDir dir;
        writeCase(QLatin1String(t.caseName), c, dir.path());
        const QString logData = dir.filePath(QStringLiteral("LOGDATA"));
        const QString second = QStringLiteral("TR20050922.DBF");
        CreateStationTable(TransLogTableDef(second.left(10)), logData, second, true);
        const QString path = logData + u'/' + QLatin1String(t.file);
        DbfTable other;
        if (t.how == std::string("damaged")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a table");
        } else if (t.how == std::string("erased")) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            other.open(logData, QLatin1String(t.file), {}, DbfTable::Exclusive);
        }
        const GuardTourLogOutcome outcome = runBuilder(dir.path(), t.chosen);
        EXPECT_EQ(outcome.badFiles, QStringList { QLatin1String(t.file) });
        ASSERT_EQ(outcome.reasons.size(), 1);
        EXPECT_FALSE(outcome.reasons.first().isEmpty());
        const QString sysData = dir.filePath(QStringLiteral("SYSDATA"));
        EXPECT_EQ(DbfReadBack(sysData + QStringLiteral("/Kx7GTSUM.DBF"), { "T_FIELD1" }), t.sum);
        QStringList logKeys = DbfReadBack(sysData + QStringLiteral("/Kx7GTLOG.DBF"), { "T_FIELD1" });
        logKeys.removeDuplicates();
        EXPECT_EQ(logKeys, t.sum);
        EXPECT_EQ(outcome.summaryRows, t.sum.size());
    }
}

// Only a card user table that is not there means that no one is a guard.
TEST(GuardTourLogRefusal, WithoutACardUserTableNoOneIsAGuard)
{
    Case c;
    QTemporaryDir dir;
    writeCase(QStringLiteral("example"), c, dir.path());
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("SYSDATA/Kx7USER.DBF"))));
    const GuardTourLogOutcome outcome = runBuilder(dir.path(), c.chosen);
    EXPECT_TRUE(outcome.badFiles.isEmpty());
    EXPECT_EQ(
        DbfReadBack(dir.filePath(QStringLiteral("SYSDATA/Kx7GTLOG.DBF")), { "T_STATUS" }), QStringList({ "0", "0" }));
}

// One checkpoint, window 08:00-08:15 on 2005/09/15, and a sequence of
// transactions at its door: what the row holds after the last one.
TEST(GuardTourMatch, SequencesOnOneRow)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> scans; // code, time
        const char *status, *time, *trCode, *dTime;
        int dCount;
    } cases[] = {
        { "valid scan in the last minute", { { "Fa", "08:15:59" } }, "1", "08:15:59", "Fa", "", 0 },
        { "valid scan after the window", { { "Fa", "08:16:00" } }, "0", "00:00:00", "", "", 0 },
        { "early", { { "Fh", "07:50:00" } }, "2", "07:50:00", "Fh", "", 0 },
        { "early then late", { { "Fh", "07:50:00" }, { "Fh", "08:20:00" } }, "3", "08:20:00", "Fh", "", 0 },
        { "early, late, then valid", { { "Fh", "07:50:00" }, { "Fh", "08:20:00" }, { "Fa", "08:10:00" } }, "1",
            "08:10:00", "Fa", "", 0 },
        { "checked stays checked", { { "Fa", "08:05:00" }, { "Fh", "08:30:00" } }, "1", "08:05:00", "Fa", "", 0 },
        { "two early keep the first", { { "Fh", "07:40:00" }, { "Fh", "07:55:00" } }, "2", "07:40:00", "Fh", "", 0 },
        { "wrong time inside the window", { { "Fh", "08:05:00" } }, "0", "00:00:00", "", "", 0 },
        { "duress keeps the status", { { "Fa", "08:01:00" }, { "Fc", "08:05:00" }, { "Al", "08:12:00" } }, "1",
            "08:12:00", "Al", "08:12:00", 1 },
        { "duress outside the window", { { "Al", "08:30:00" } }, "0", "00:00:00", "", "", 0 },
        { "valid scan after a duress", { { "Al", "08:02:00" }, { "Fa", "08:09:00" } }, "1", "08:09:00", "Fa",
            "08:02:00", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GuardTourCheckpoint row;
        row.from = GuardTourMoment(QStringLiteral("2005/09/15"), QStringLiteral("08:00"));
        row.to = GuardTourMoment(QStringLiteral("2005/09/15"), QStringLiteral("08:15"));
        for (const auto &[code, time] : c.scans) {
            GuardTourScan scan { QStringLiteral("2005/09/15"), QLatin1String(time), QStringLiteral("00"),
                QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("0000000001"), QStringLiteral("Guard One"),
                QLatin1String(code) };
            ApplyGuardTourScan(row, scan);
        }
        EXPECT_EQ(row.status, QLatin1String(c.status));
        EXPECT_EQ(row.time, QLatin1String(c.time));
        EXPECT_EQ(row.trCode, QLatin1String(c.trCode));
        EXPECT_EQ(row.dTime, QLatin1String(c.dTime));
        EXPECT_EQ(row.dCount, c.dCount);
    }
}

TEST(GuardTourMatch, FileNamesAndWeekdays)
{
    EXPECT_EQ(GuardTourLogBuilder::DateOfFileName(QStringLiteral("TR20050915.DBF")), "2005/09/15");
    EXPECT_EQ(GuardTourLogBuilder::DateOfFileName(QStringLiteral("tr2005x915.dbf")), "");
    EXPECT_EQ(GuardTourLogBuilder::WeekdaySchedule(QStringLiteral("2005/09/15")), "5"); // Thursday
    EXPECT_EQ(GuardTourLogBuilder::WeekdaySchedule(QStringLiteral("2005/09/18")), "1"); // Sunday
    EXPECT_EQ(GuardTourLogBuilder::WeekdaySchedule(QStringLiteral("2005/09/17")), "7"); // Saturday
    EXPECT_EQ(GuardTourLogBuilder::WeekdaySchedule(QStringLiteral("2005/02/31")), "");
}

} // namespace
