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

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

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
void writeTables(const Case &c, const QString &folder)
{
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

void writeCase(const QString &name, Case &c, const QString &folder)
{
    readCase(kData + name + QStringLiteral("/input.txt"), c);
    writeTables(c, folder);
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

// Makes a day file of logData unreadable: "damaged" (not a table), "erased"
// or "held" (kept to itself by holder, another program's handle).
void makeUnreadable(const QString &logData, const QString &file, const char *how, DbfTable &holder)
{
    const QString path = logData + u'/' + file;
    if (how == std::string("damaged")) {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a table");
    } else if (how == std::string("erased")) {
        ASSERT_TRUE(QFile::remove(path));
    } else {
        holder.open(logData, file, {}, DbfTable::Exclusive);
    }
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
        "night_early_late", "next_evening", "quick_setup_fourteen", "day_patrol_by_date"));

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
// whose night needs the next day's file when that cannot be read, chosen or
// not. A day patrol reads only the chosen days' files: the file of a day
// nobody chose is neither read nor named.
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
        bool named = true; // the file is named as left out
    } cases[] = {
        { "a damaged day", "example", "TR20050922.DBF", "damaged", { "TR20050915.DBF", "TR20050922.DBF" },
            { "2005/09/155003" } },
        { "an erased day", "example", "TR20050922.DBF", "erased", { "TR20050922.DBF", "TR20050915.DBF" },
            { "2005/09/155003" } },
        { "a held day", "example", "TR20050915.DBF", "held", { "TR20050915.DBF", "TR20050922.DBF" },
            { "2005/09/225003" } },
        { "the morning of a night", "night_patrol", "TR20050916.DBF", "damaged", { "TR20050915.DBF" }, {} },
        { "the morning of a night, both days chosen", "night_patrol", "TR20050916.DBF", "damaged",
            { "TR20050915.DBF", "TR20050916.DBF" }, {} },
        { "a damaged day before a day patrol", "example", "TR20050914.DBF", "damaged", { "TR20050915.DBF" },
            { "2005/09/155003" }, false },
        { "a held day after a day patrol", "example", "TR20050916.DBF", "held", { "TR20050915.DBF" },
            { "2005/09/155003" }, false },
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
        if (!QFile::exists(path))
            CreateStationTable(
                TransLogTableDef(QString(QLatin1String(t.file)).left(10)), logData, QLatin1String(t.file), true);
        DbfTable other;
        makeUnreadable(logData, QLatin1String(t.file), t.how, other);
        const GuardTourLogOutcome outcome = runBuilder(dir.path(), t.chosen);
        EXPECT_EQ(outcome.badFiles, t.named ? QStringList { QLatin1String(t.file) } : QStringList());
        ASSERT_EQ(outcome.reasons.size(), t.named ? 1 : 0);
        EXPECT_TRUE(std::none_of(outcome.reasons.cbegin(), outcome.reasons.cend(), std::mem_fn(&QString::isEmpty)));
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

// Random patrols of shift 020 (every schedule runs it) and random scans over
// the days around Thursday 15 September, in two families of time sets:
// chains of windows, each starting 1 to 120 minutes after the previous one
// ended (the quick setup's rhythm among them), from any time of the day, so
// that many pass midnight; and day windows entered out of order within a few
// hours, kept inside their day. For every stored row: a night patrol keeps
// its statuses and counts when every window and every scan moves by the same
// minutes (across midnight or not, still a night); a day patrol's rows are
// what the matching of each scan by its date, in the chosen days' files only,
// gives; the chosen days in the other order give the same tables; no scan is
// the time of two checkpoints; a valid scan or a duress alarm outside every
// window of its door changes nothing. A day file made unreadable (damaged,
// erased, held by another program), chosen or not: a day patrol's result
// never depends on a day nobody chose; a chosen day whose patrol needs the
// file is left out, the file named, and every other day is as it was.
// A day file a run cannot read, and how.
struct Fault
{
    QString file;
    const char *how = nullptr;
};

class GuardTourLogRandom : public ::testing::Test
{
protected:
    struct Window
    {
        int from, to; // minutes from the patrol's first start
    };
    struct Scan
    {
        int minute; // from midnight of the 15th
        int second;
        const char *code;
        int door; // door number
        const char *card;
    };
    static constexpr int kDoorBase = 3; // the route's doors: 03, 05, 07, ...
    static constexpr const char *kHow[] = { "damaged", "erased", "held" };

    // The tables of a run: the log rows, then the summary rows; the files it named.
    struct Tables
    {
        QStringList log, sum;
        QStringList named;
    };

    static QString hhmm(int minute)
    {
        const int m = ((minute % 1440) + 1440) % 1440;
        return QString::asprintf("%02d%02d", m / 60, m % 60);
    }
    static QString dayFile(int dayOffset)
    {
        return QDate(2005, 9, 15).addDays(dayOffset).toString(QStringLiteral("'TR'yyyyMMdd'.DBF'"));
    }

    Tables run(const std::vector<Window> &windows, int anchor, const std::vector<Scan> &scans, int shift,
        const QStringList &chosen, const QStringList &logFields, const QStringList &sumFields, const Fault &fault = {})
    {
        Case c;
        QStringList timer { "Kx7GTTIMER", "T_NAME=020" };
        QStringList route { "Kx7GTROUTE", "T_NAME=020", "T_CTLTAG=CTRL-B", "T_BUSNO=0", "T_UNITNO=3" };
        for (size_t i = 0; i < windows.size(); ++i) {
            timer << QString::asprintf("T_START%02d=", int(i) + 1) + hhmm(anchor + shift + windows[i].from)
                  << QString::asprintf("T_END%02d=", int(i) + 1) + hhmm(anchor + shift + windows[i].to);
            route << QString::asprintf("T_DRNO%02d=%02d", int(i) + 1, kDoorBase + 2 * int(i))
                  << QString::asprintf("T_DRNAME%02d=D%d", int(i) + 1, int(i) + 1);
        }
        c.rows << timer << route
               << QStringList { "Kx7GTSHIFT", "T_NAME=020", "T_DESC=Random", "T_TSNO=020", "T_RTNO=020" }
               << QStringList { "Kx7USER", "T_CARDNO=0000000020", "T_GTMODE=Y", "T_GTSHIFTNO=020" }
               << QStringList { "Kx7USER", "T_CARDNO=0000000021", "T_GTMODE=Y", "T_GTSHIFTNO=021" }
               << QStringList { "Kx7USER", "T_CARDNO=0000000022", "T_GTMODE=N", "T_GTSHIFTNO=020" };
        for (int n = 0; n <= 7; ++n)
            c.rows << QStringList { "Kx7GTSCHED", QStringLiteral("T_NAME=%1").arg(n), "T_SHIFT01=020" };
        const QDate d15(2005, 9, 15);
        for (int day = -1; day <= 2; ++day)
            c.emptyFiles << dayFile(day);
        for (const Scan &scan : scans) {
            const int minute = scan.minute + shift;
            const int dayOffset = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
            const QDate date = d15.addDays(dayOffset);
            const int m = minute - dayOffset * 1440;
            c.scans << QStringList { dayFile(dayOffset), date.toString(QStringLiteral("yyyy/MM/dd")),
                QString::asprintf("%02d:%02d:%02d", m / 60, m % 60, scan.second), QLatin1String(scan.code),
                QStringLiteral("00"), QStringLiteral("03"), QString::asprintf("%02d", scan.door),
                QLatin1String(scan.card), QStringLiteral("Guard") };
        }
        QTemporaryDir dir;
        writeTables(c, dir.path());
        DbfTable holder;
        if (fault.how)
            makeUnreadable(dir.filePath(QStringLiteral("LOGDATA")), fault.file, fault.how, holder);
        const GuardTourLogOutcome outcome = runBuilder(dir.path(), chosen);
        if (!fault.how) {
            EXPECT_TRUE(outcome.badFiles.isEmpty()) << outcome.badFiles.join(u',').toStdString();
        }
        const QString sysData = dir.filePath(QStringLiteral("SYSDATA"));
        Tables t { DbfReadBack(sysData + QStringLiteral("/Kx7GTLOG.DBF"), logFields),
            DbfReadBack(sysData + QStringLiteral("/Kx7GTSUM.DBF"), sumFields), outcome.badFiles };
        t.sum.sort(); // the summary is in the order of the chosen files
        return t;
    }

    // A day patrol's checkpoints as the matching of each scan by its date
    // makes them: the scans of the chosen days at its door by a guard of
    // shift 020, in time order, each changing the checkpoint of its own date
    // by the rules of one checkpoint. T_FIELD3 -> status, time, code, card,
    // duress time, duress count; T_FIELD3 as the log keys it.
    static std::map<QString, QStringList> byDate(
        const std::vector<Window> &windows, int anchor, std::vector<Scan> scans, const QStringList &chosen)
    {
        std::sort(scans.begin(), scans.end(), [](const Scan &a, const Scan &b) {
            return a.minute != b.minute ? a.minute < b.minute
                : a.second != b.second  ? a.second < b.second
                                        : std::string(a.code) < std::string(b.code);
        });
        std::map<QString, QStringList> rows;
        for (int day = 0; day <= 1; ++day) {
            if (!chosen.contains(dayFile(day)))
                continue;
            const QDate date = QDate(2005, 9, 15).addDays(day);
            const QString key = date.toString(QStringLiteral("yyyy/MM/dd")) + QString::number(date.dayOfWeek() % 7 + 1)
                + QStringLiteral("020") + QStringLiteral("03");
            for (size_t i = 0; i < windows.size(); ++i) {
                const int door = kDoorBase + 2 * int(i);
                const int from = anchor + windows[i].from, to = anchor + windows[i].to;
                QString status = QStringLiteral("0"), time = QStringLiteral("00:00:00"), code, card, dTime;
                int dCount = 0;
                for (const Scan &scan : scans) {
                    const int m = scan.minute - day * 1440; // of the day, by its date
                    if (m < 0 || m >= 1440 || scan.door != door || scan.card != std::string("0000000020"))
                        continue;
                    const bool inside = m >= from && m <= to;
                    const std::string c = scan.code;
                    bool takes = false;
                    if (c == "Al" || c == "Fc") {
                        if ((takes = inside)) {
                            dTime = QString::asprintf("%02d:%02d:%02d", m / 60, m % 60, scan.second);
                            dCount = 1;
                        }
                    } else if (c == "Fa") {
                        if ((takes = inside))
                            status = QStringLiteral("1");
                    } else if (m < from && status != QLatin1String("1") && status != QLatin1String("2")) {
                        status = QStringLiteral("2");
                        takes = true;
                    } else if (m > to && status != QLatin1String("1")) {
                        status = QStringLiteral("3");
                        takes = true;
                    }
                    if (takes) {
                        time = QString::asprintf("%02d:%02d:%02d", m / 60, m % 60, scan.second);
                        code = QLatin1String(scan.code);
                        card = QLatin1String(scan.card);
                    }
                }
                rows[key + QString::asprintf("%02d", door)]
                    = QStringList { status, time, code, card, dTime, QString::number(dCount) };
            }
        }
        return rows;
    }
};

TEST_F(GuardTourLogRandom, PatrolsKeepTheirResultsWhereverTheyLie)
{
    const unsigned seed = qEnvironmentVariableIsSet("PORTALIS_SEED")
        ? unsigned(qEnvironmentVariableIntValue("PORTALIS_SEED"))
        : std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (run again with PORTALIS_SEED)");
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QStringList outcomeFields { "T_FIELD3", "T_STATUS", "T_TRCODE", "T_CARDNO", "T_DCOUNT" };
    const QStringList sumFields { "T_FIELD1", "T_ABCOUNT", "T_SCCOUNT", "T_ECCOUNT", "T_LCCOUNT", "T_DACOUNT" };
    const QStringList allLogFields { "T_FIELD3", "T_GTSCSTIME", "T_GTSCETIME", "T_TIME", "T_STATUS", "T_TRCODE",
        "T_CARDNO", "T_DTIME", "T_DCOUNT" };
    const QString d15 = dayFile(0);
    const QString d16 = dayFile(1);

    for (int round = 0; round < 25 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Window> windows;
        const int stations = pick(1, 5);
        int anchor = 0;
        int low = 0, high = 0; // the windows' first start and last end, from the first station's start
        const bool dayFamily = pick(0, 2) == 0;
        if (!dayFamily) {
            // A chain; a third of them in the quick setup's rhythm.
            const bool quick = pick(0, 2) == 0;
            const int length = pick(0, 60);
            for (int i = 0, at = 0; i < stations; ++i) {
                const int to = at + (quick ? length : pick(0, 90));
                windows.push_back({ at, to });
                high = to;
                at = to + (quick ? 1 : pick(1, 120));
            }
            anchor = pick(0, 2) > 0 ? std::max(0, 1439 - pick(0, high + 60)) : pick(0, 1439);
        } else {
            for (int i = 0; i < stations; ++i) {
                const int from = i == 0 ? 0 : pick(-240, 240);
                windows.push_back({ from, from + pick(0, 30) });
                low = std::min(low, from);
                high = std::max(high, windows.back().to);
            }
            anchor = pick(-low, 1439 - high);
        }
        // A chain that reaches midnight is a night patrol; the others keep
        // every window on their day.
        const bool night = !dayFamily && anchor + high >= 1440;
        SCOPED_TRACE(night ? "a night patrol" : "a day patrol");
        // A night's move keeps it a night whose first station is on the 15th.
        const int shift = night ? pick(std::max(-anchor, 1440 - anchor - high), 1439 - anchor) : 0;

        // Scans: in, before and after each window of both nights, and anywhere
        // from the 14th to the 17th, for a day patrol at every hour of them;
        // by the guard mostly, some by another shift's guard, a clerk, or at a
        // door of no station. Every scan has a time of day of its own.
        std::vector<Scan> scans;
        std::set<int> seconds; // the times of day taken, in seconds
        const auto addTo = [&](std::vector<Scan> &to, int minute, const char *code, int door, const char *card) {
            const int second = pick(0, 59);
            // Within the day files there are, moved or not.
            if (std::min(minute, minute + shift) < -1440 || std::max(minute, minute + shift) >= 3 * 1440
                || !seconds.insert(((minute % 1440 + 1440) % 1440) * 60 + second).second)
                return;
            to.push_back({ minute, second, code, door, card });
        };
        const auto add
            = [&](int minute, const char *code, int door, const char *card) { addTo(scans, minute, code, door, card); };
        const char *codes[] = { "Fa", "Fh", "Al", "Fc" };
        for (int day = 0; day <= 1; ++day)
            for (size_t i = 0; i < windows.size(); ++i) {
                const int from = day * 1440 + anchor + windows[i].from;
                const int to = day * 1440 + anchor + windows[i].to;
                const int door = kDoorBase + 2 * int(i);
                for (int k = pick(0, 2); k > 0; --k)
                    add(pick(from, to), codes[pick(0, 3)], door, "0000000020");
                if (pick(0, 1))
                    add(from - pick(1, 700), "Fh", door, "0000000020");
                if (pick(0, 1))
                    add(to + pick(1, 700), "Fh", door, "0000000020");
                if (pick(0, 3) == 0)
                    add(pick(from, to), "Fa", door, pick(0, 1) ? "0000000021" : "0000000022");
                if (pick(0, 3) == 0)
                    add(pick(from, to), "Fa", kDoorBase + 2 * stations, "0000000020");
            }
        for (int k = pick(0, 6); k > 0; --k)
            add(pick(-1440, 3 * 1440 - 1), codes[pick(0, 3)], kDoorBase + 2 * pick(0, stations - 1), "0000000020");
        if (!night)
            for (int hour = -24; hour < 72; ++hour)
                add(hour * 60 + pick(0, 59), codes[pick(0, 3)], kDoorBase + 2 * pick(0, stations - 1), "0000000020");

        const QStringList chosen = pick(0, 1) ? QStringList { d15, d16 } : QStringList { d15 };
        const Tables base = run(windows, anchor, scans, 0, chosen, allLogFields, sumFields);
        ASSERT_FALSE(base.log.isEmpty());

        if (night) {
            const Tables moved = run(windows, anchor, scans, shift, chosen, outcomeFields, sumFields);
            const Tables still = run(windows, anchor, scans, 0, chosen, outcomeFields, sumFields);
            EXPECT_EQ(moved.log, still.log) << "moved by " << shift << " minutes";
            EXPECT_EQ(moved.sum, still.sum) << "moved by " << shift << " minutes";
        } else {
            // Each scan by its date, the chosen days only.
            const std::map<QString, QStringList> expected = byDate(windows, anchor, scans, chosen);
            std::map<QString, QStringList> got;
            for (const QString &row : base.log) {
                QStringList f = row.split(u'|');
                const QString key = f.takeFirst();
                got[key] = QStringList { f.at(3), f.at(2), f.at(4), f.at(5), f.at(6), f.at(7) };
            }
            EXPECT_EQ(got, expected);
        }

        // The other order of the chosen days.
        QStringList reversed = chosen;
        std::reverse(reversed.begin(), reversed.end());
        const Tables other = run(windows, anchor, scans, 0, reversed, allLogFields, sumFields);
        EXPECT_EQ(other.log, base.log);
        EXPECT_EQ(other.sum, base.sum);

        // No scan is the time of two checkpoints.
        std::set<QString> times;
        for (const QString &row : base.log) {
            const QStringList f = row.split(u'|');
            std::set<QString> own { f.at(3), f.at(7) };
            own.erase(QStringLiteral("00:00:00"));
            own.erase(QString());
            for (const QString &t : own)
                EXPECT_TRUE(times.insert(t).second) << "two checkpoints hold the scan at " << t.toStdString();
        }

        // A valid scan or an alarm outside every window of its door changes nothing.
        const int i = pick(0, stations - 1);
        int minute = pick(-1440, 3 * 1440 - 1);
        bool inside = false;
        for (int day = -2; day <= 3; ++day)
            inside = inside
                || (minute >= day * 1440 + anchor + windows[i].from && minute <= day * 1440 + anchor + windows[i].to);
        std::vector<Scan> more = scans;
        if (!inside) {
            addTo(more, minute, pick(0, 1) ? "Fa" : "Al", kDoorBase + 2 * i, "0000000020");
            if (more.size() > scans.size()) {
                const Tables added = run(windows, anchor, more, 0, chosen, allLogFields, sumFields);
                EXPECT_EQ(added.log, base.log) << "a scan outside every window at minute " << minute;
                EXPECT_EQ(added.sum, base.sum);
            }
        }

        // One day file that cannot be read, chosen or not.
        const int faultDay = pick(-1, 2);
        const Fault fault { dayFile(faultDay), kHow[pick(0, 2)] };
        SCOPED_TRACE((fault.file + u' ' + QLatin1String(fault.how)).toStdString());
        const bool faultChosen = chosen.contains(fault.file);
        // The chosen days whose windows lie on that day, and those that may
        // look at it for an early or late scan (within half a day).
        QSet<int> touching, near;
        for (int day = 0; day <= 1; ++day) {
            if (!chosen.contains(dayFile(day)))
                continue;
            if (day == faultDay && faultChosen)
                touching.insert(day);
            if (!night)
                continue;
            for (const Window &w : windows) {
                const int from = day * 1440 + anchor + w.from, to = day * 1440 + anchor + w.to;
                if (std::max(from, faultDay * 1440) <= std::min(to, faultDay * 1440 + 1439))
                    touching.insert(day);
                if (std::max(from - 720, faultDay * 1440) <= std::min(to + 720, faultDay * 1440 + 1439))
                    near.insert(day);
            }
        }
        const Tables hurt = run(windows, anchor, scans, 0, chosen, allLogFields, sumFields, fault);
        // A day nobody chose that has no file has no scans.
        const bool erasedUnchosen = !faultChosen && fault.how == std::string("erased");
        if (!night || erasedUnchosen) {
            EXPECT_EQ(hurt.named, faultChosen ? QStringList { fault.file } : QStringList());
        } else if (!touching.isEmpty()) {
            EXPECT_EQ(hurt.named, QStringList { fault.file });
        }
        EXPECT_TRUE(hurt.named.isEmpty() || hurt.named == QStringList { fault.file });
        // The days kept are as they were; those left out have no rows.
        QSet<QString> keptDays;
        for (const QString &row : hurt.sum)
            keptDays.insert(row.left(10));
        for (int day = 0; day <= 1; ++day) {
            if (!chosen.contains(dayFile(day)))
                continue;
            const QString date = QDate(2005, 9, 15).addDays(day).toString(QStringLiteral("yyyy/MM/dd"));
            const bool leftOut = !keptDays.contains(date);
            if (erasedUnchosen) {
                EXPECT_FALSE(leftOut) << date.toStdString();
                continue;
            }
            if (touching.contains(day)) {
                EXPECT_TRUE(leftOut) << date.toStdString() << " needs the file that cannot be read";
            }
            if (leftOut) {
                EXPECT_TRUE(touching.contains(day) || near.contains(day))
                    << date.toStdString() << " left out, though its patrol does not need the file";
                EXPECT_FALSE(hurt.named.isEmpty()) << date.toStdString() << " left out without a word";
            }
        }
        const auto rowsOf = [](const QStringList &rows, const QSet<QString> &days) {
            QStringList kept;
            for (const QString &row : rows)
                if (days.contains(row.left(10)))
                    kept << row;
            return kept;
        };
        if (!erasedUnchosen || !night) {
            EXPECT_EQ(hurt.log, rowsOf(base.log, keptDays));
            EXPECT_EQ(hurt.sum, rowsOf(base.sum, keptDays));
        }
    }
}

} // namespace
