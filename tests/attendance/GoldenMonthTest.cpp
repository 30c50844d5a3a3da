// The golden month: a station with a month of day files (tests/data/
// attendance/golden/station.txt), rebuilt once per line of runs.txt, each
// run's Kx7DTIME compared row by row and field by field with the rows
// worked out by hand in expected/<run>.txt. A run with a file monthly/
// <run>.txt is then rolled up by month and its Kx7MTIME compared with the
// rows worked out by hand there. Every run's files are also compared byte
// for byte with the files the run made when files.txt was written (their
// digests), so that work on the table engine or on the passes that changes
// no result changes no byte either.

#include "SameFiles.h"
#include "TempStation.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/MonthlyAtt.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <map>
#include <set>
#include <vector>

namespace {

// The macro has to be a string literal set by the build, since it is joined with the literal after
// it at compile time.
QString goldenPath(const QString &name)
{
    return QStringLiteral(PORTALIS_SOURCE_DIR "/tests/data/attendance/golden/") + name;
}

// The lines of a file without comments and blank lines.
QStringList lines(const QString &name)
{
    QStringList result;
    QFile file(goldenPath(name));
    // EXPECT and not ASSERT, because a function that returns a value cannot use the latter. If the
    // file does not open, the failure is noted and the list stays empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(name);
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Trimming comes first, so an indented "#" line is a comment as well and a line of blanks
        // counts as empty.
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            result << line;
    }
    return result;
}

// "word rest": the first word and the rest of the line.
std::pair<QString, QString> split(const QString &line)
{
    // Splits at the first blank and drops just that one. Words must therefore be separated by
    // single blanks, or the next split would yield an empty word. A line without a blank is all
    // word, with an empty rest.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return { line, QString() };
    return { line.left(blank), line.mid(blank + 1) };
}

// The name links a line of runs.txt to the run's expected files and serves as the test parameter;
// the options go to the engine.
struct GoldenRun
{
    QString name;
    AttendanceRunOptions options;
};

// Reads the fields name, rebuild option, source, doors, from date, to date, first card, last card
// and shift, separated by "|". The attendance doors are not among them, as they need a loaded
// station; rebuild() adds them.
std::vector<GoldenRun> readRuns()
{
    std::vector<GoldenRun> runs;
    for (const QString &line : lines(QStringLiteral("runs.txt"))) {
        const QStringList f = line.split(QLatin1Char('|'));
        // A line with fewer than nine fields is passed over, so an empty last field still needs
        // its separator.
        if (f.size() < 9)
            continue;
        GoldenRun run;
        run.name = f[0];
        run.options.rebuildOption = f[1].toInt();
        // "in" picks the in reader alone; any other word means both readers. The doors work alike,
        // with "selected" as the special word.
        run.options.source
            = f[2] == QLatin1String("in") ? TransactionSource::InReaderOnly : TransactionSource::InAndOutReader;
        run.options.doors = f[3] == QLatin1String("selected") ? DoorChoice::SelectedDoors : DoorChoice::AllDoors;
        run.options.fromDate = f[4];
        run.options.toDate = f[5];
        run.options.firstCard = f[6];
        run.options.lastCard = f[7];
        run.options.shiftName = f[8];
        runs.push_back(run);
    }
    return runs;
}

// The tests are parameterized by name alone, which keeps their names readable; rebuild() looks up
// the options again.
std::vector<QString> runNames()
{
    std::vector<QString> names;
    for (const GoldenRun &run : readRuns())
        names.push_back(run.name);
    return names;
}

using Row = std::map<QString, QString>;
using RowKey = std::pair<QString, QString>; // card, date

// The fields compared between expected and stored rows. Both sides fill in all of them, so that
// the lookups with at() in the comparison find each one.
const QStringList kCompared = { "DATEIN", "DATEOUT", "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "REMARKS", "EARLYIN",
    "EARLYOUT", "LATEIN", "LATEOUT", "STATUS", "STATSTR", "LEAVESTR", "WORKEDH", "OTH", "LIH", "BTIMEOUT", "BTIMEIN",
    "BEARLYOUT", "BEARLYIN", "BLATEOUT", "BLATEIN", "BSTATSTR", "CARDNO", "STAFFNO", "NAME", "DEPT", "JOB", "SHIFT",
    "OVERNIGHT" };

// The parameter is the name of a run. GoogleTest makes a new fixture for each test, so every run
// starts from its own temporary station and leaves nothing to the next.
class GoldenMonth : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = m_station.station().portalisDB();
        // The tables have to exist before loadStation(), which opens them by file name to append
        // its rows.
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateHoliday1Table(db.Holiday1Table, QStringLiteral("Kx7HOLIDAY1"), true);
        db.CreateHoliday2Table(db.Holiday2Table, QStringLiteral("Kx7HOLIDAY2"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        loadStation();
        TPortalisUtil &util = m_station.station().portalisUtil();
        // Called after the holiday rows are in the tables, because addRow() writes straight to the
        // files.
        util.Holiday1Cache(1);
        util.Holiday2Cache(1);
    }

    void addRow(const QString &file, const Row &values)
    {
        DbfTable t;
        // The definition is looked up by file name and used at once, so the file must be one of
        // the known tables. Its indexes are named in the open so that they take part in the
        // append.
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    TPortalisDB &db() { return m_station.station().portalisDB(); }

    void loadStation()
    {
        // Shifts and swipes are collected first and written after the loop: a shift may be spread
        // over several lines, and the swipes of one day file may stand anywhere in station.txt.
        std::map<QString, Row> shifts;
        std::map<QString, std::vector<Row>> dayFiles;
        for (const QString &line : lines(QStringLiteral("station.txt"))) {
            const auto [kind, rest] = split(line);
            const QStringList f = rest.split(QLatin1Char('|'));
            if (kind == QLatin1String("user")) {
                // The user is kept a second time under the field names of the daily records, as
                // the starting point of the expected rows. The overtime setting in f[5] goes to
                // the table only.
                m_users[f[0]] = { { "CARDNO", f[0] }, { "NAME", f[1] }, { "STAFFNO", f[2] }, { "SHIFT", f[3] },
                    { "DEPT", f[4] }, { "JOB", QString() } };
                addRow(QStringLiteral("Kx7USER.DBF"),
                    { { "T_CARDNO", f[0] }, { "T_STAFFN", f[1] }, { "T_STAFFC", f[2] }, { "T_SHIFT", f[3] },
                        { "T_DEPART", f[4] }, { "T_OT", f[5] } });
            } else if (kind == QLatin1String("shift")) {
                // Lines with the same shift name fill one row, each for its own days. The grace
                // belongs to the whole shift, so the last line decides it.
                Row &row = shifts[f[0]];
                row["T_NAME"] = f[0];
                row["T_GRACE"] = f[1];
                // One line can serve several days: "MON,TUE" sets T_MONS, T_MONE, T_MBMONS and so
                // on, then the same for TUE.
                for (const QString &d : f[2].split(QLatin1Char(','))) {
                    row["T_" + d + "S"] = f[3];
                    row["T_" + d + "E"] = f[4];
                    row["T_" + d + "MINT"] = f[5];
                    row["T_MB" + d + "S"] = f[6];
                    row["T_MB" + d + "E"] = f[7];
                    row["T_MB" + d + "DEDT"] = f[8];
                }
            } else if (kind == QLatin1String("holiday1") || kind == QLatin1String("holiday2")) {
                addRow(kind == QLatin1String("holiday1") ? QStringLiteral("Kx7HOLIDAY1.DBF")
                                                         : QStringLiteral("Kx7HOLIDAY2.DBF"),
                    { { "T_DATE", f[0] }, { "T_DESC", QStringLiteral("Holiday") } });
            } else if (kind == QLatin1String("leave")) {
                addRow(QStringLiteral("Kx7LEAVE.DBF"),
                    { { "T_CARDNO", f[0] }, { "T_DATE", f[1] }, { "T_TYPE", f[2] }, { "T_FULL", f[3] },
                        { "T_PAID", f[4] }, { "T_INDEX", f[0] + f[1] }, { "T_INDEX2", f[1] + f[0] } });
            } else if (kind == QLatin1String("door")) {
                addRow(QStringLiteral("Kx7DOOR.DBF"), { { "T_NAME", f[0] }, { "T_TIMEATT", f[1] } });
            } else if (kind == QLatin1String("swipe")) {
                // The day file is named by its prefix and the date without slashes, so 2024/02/05
                // ends in 20240205. Swipes keep the order of station.txt within their file.
                dayFiles[f[0] + QString(f[1]).remove(QLatin1Char('/'))].push_back({ { "DATE", f[1] }, { "TIME", f[2] },
                    { "TRANS_CODE", f[3] }, { "CARDNO", f[4] }, { "DRNAME", f[5] } });
            }
        }
        for (auto &[name, row] : shifts) {
            for (const char *d : { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" }) {
                const QString day = QLatin1String(d);
                // The lines above set a day's six fields together, so the start alone tells
                // whether the day was given. Days left out get 00:00 throughout.
                if (row.count("T_" + day + "S"))
                    continue;
                for (const QString &field : { "T_" + day + "S", "T_" + day + "E", "T_" + day + "MINT",
                         "T_MB" + day + "S", "T_MB" + day + "E", "T_MB" + day + "DEDT" })
                    row[field] = QStringLiteral("00:00");
            }
            addRow(QStringLiteral("Kx7SHIFT.DBF"), row);
        }
        const QString logData = m_station.station().filePath(QStringLiteral("LOGDATA"));
        for (const auto &[name, rows] : dayFiles) {
            // The table is created under its bare name, while opening it takes the extension.
            CreateStationTable(TransLogTableDef(name), logData, name, false);
            DbfTable t;
            t.open(logData, name + QStringLiteral(".DBF"));
            for (const Row &values : rows) {
                t.append();
                for (const auto &[field, value] : values)
                    t.fieldByName(field).setAsString(value);
                t.post();
            }
        }
    }

    // The expected rows of a run, keyed by card and date.
    std::map<RowKey, Row> expectedRows(const QString &run)
    {
        std::map<RowKey, Row> rows;
        Row defaults;
        // Reads "FIELD=value;FIELD=value" into a row. The split is at the first "=", so a value
        // may contain another.
        const auto applyFields = [](Row &row, const QString &fields) {
            for (const QString &pair : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                row[pair.left(eq)] = pair.mid(eq + 1);
            }
        };
        // Builds a row in layers, each overriding the one before: the user, empty fields, zero
        // times, the status of the kind, the defaults and finally the fields of the line itself.
        const auto make = [&](const QString &card, const QString &date, const QString &kind, const QString &fields) {
            Row row = m_users[card];
            for (const QString &f : kCompared)
                if (!row.count(f))
                    row[f] = QString();
            for (const char *t :
                { "TIMEIN", "TIMEOUT", "ATIMEIN", "ATIMEOUT", "EARLYIN", "EARLYOUT", "LATEIN", "LATEOUT", "WORKEDH",
                    "OTH", "LIH", "BTIMEOUT", "BTIMEIN", "BEARLYOUT", "BEARLYIN", "BLATEOUT", "BLATEIN" })
                row[QLatin1String(t)] = QStringLiteral("00:00");
            row["DATEIN"] = date;
            row["DATEOUT"] = date;
            row["BSTATSTR"] = QStringLiteral("No Meal Break");
            if (kind == QLatin1String("absent")) {
                row["STATUS"] = QStringLiteral("000001000000000");
                row["STATSTR"] = QStringLiteral("Absent");
            } else if (kind == QLatin1String("nonworking")) {
                row["STATUS"] = QStringLiteral("000000100000000");
                row["STATSTR"] = QStringLiteral("Non-Working Day");
            } else {
                // A misspelled kind ends up here too, and this check reports it.
                EXPECT_EQ(kind, QStringLiteral("unknown"));
                row["STATUS"] = QStringLiteral("000000000000000");
                row["STATSTR"] = QStringLiteral("Unknown Shift");
                row["BSTATSTR"] = QStringLiteral("Unknown Shift");
            }
            // The defaults are those read so far, so a "default" line acts on the days listed
            // below it and not on those above.
            for (const auto &[field, value] : defaults)
                row[field] = value;
            applyFields(row, fields);
            // A day that falls into two lists would silently take the later values, so it is
            // reported.
            EXPECT_FALSE(rows.count({ card, date })) << "listed twice: " << qPrintable(card + " " + date);
            rows[{ card, date }] = row;
        };
        for (const QString &line : lines(QStringLiteral("expected/") + run + QStringLiteral(".txt"))) {
            const auto [kind, rest] = split(line);
            if (kind == QLatin1String("default")) {
                applyFields(defaults, rest);
                continue;
            }
            // day CARD DATE KIND [FIELDS] / days CARD KIND yyyy/mm LIST [FIELDS]
            const auto [card, rest1] = split(rest);
            // The words change meaning with the kind: for "day" the second is the date and the
            // third the day's kind; for "days" the second is the kind and the third the month.
            const auto [second, rest2] = split(rest1);
            const auto [third, rest3] = split(rest2);
            if (kind == QLatin1String("day")) {
                make(card, second, third, rest3);
                continue;
            }
            const auto [list, fields] = split(rest3);
            // "5-7,12" gives the days 5, 6, 7 and 12. A part without a dash has one element, which
            // is then both first and last.
            for (const QString &part : list.split(QLatin1Char(','))) {
                const QStringList bounds = part.split(QLatin1Char('-'));
                const int first = bounds.first().toInt();
                const int last = bounds.last().toInt();
                // The day is padded to two digits, so that 5 in 2024/02 becomes 2024/02/05 and
                // matches the stored date as a key.
                for (int d = first; d <= last; ++d)
                    make(card, third + QStringLiteral("/%1").arg(d, 2, 10, QLatin1Char('0')), second, fields);
            }
        }
        return rows;
    }

    std::map<RowKey, Row> storedRows()
    {
        std::map<RowKey, Row> rows;
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7DTIME.DBF"));
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            Row row;
            for (const QString &f : kCompared)
                row[f] = t.fieldByName(f).asString();
            // Keyed like the expected rows, so the order of the records in the table does not
            // matter.
            rows[{ row["CARDNO"], row["DATEIN"] }] = row;
        }
        return rows;
    }

    void rebuild(const QString &name)
    {
        GoldenRun run;
        for (const GoldenRun &r : readRuns())
            if (r.name == name)
                run = r;
        // ASSERT returns from this method if no run has the name, before the engine starts with
        // default options.
        ASSERT_FALSE(run.name.isEmpty());
        AttendanceEngine engine(m_station.station());
        // The door list is asked of the engine, which reads this test's station, and has to be in
        // the options before they are handed over.
        run.options.attendanceDoors = engine.AttendanceDoorList();
        engine.setOptions(run.options);
        engine.Rebuild();
    }

    TempStation m_station;
    std::map<QString, Row> m_users;
};

// A fixture of its own, because GoogleTest binds parameters to the fixture: this one gets the runs
// with a monthly file instead of all runs.
class GoldenMonthly : public GoldenMonth
{ };

// The runs with a monthly file.
std::vector<QString> monthlyRunNames()
{
    std::vector<QString> names;
    for (const QString &name : runNames())
        if (QFile::exists(goldenPath(QStringLiteral("monthly/") + name + QStringLiteral(".txt"))))
            names.push_back(name);
    return names;
}

// Fields that start at "00" in an expected monthly row; the times below start at "000:00". A line
// of the file needs to name only what differs.
const QStringList kMonthlyCounts
    = { "EICOUNT", "EOCOUNT", "LICOUNT", "LOCOUNT", "ICCOUNT", "ABCOUNT", "LVCOUNT", "NWCOUNT", "OTCOUNT" };
const QStringList kMonthlyTimes
    = { "EITIME", "EOTIME", "LITIME", "LOTIME", "TOTALWH", "TOTALOT", "TOTALLIH", "TOTALMLO", "TOTALMLI" };

} // namespace

TEST_P(GoldenMonth, Rebuild)
{
    rebuild(GetParam());
    const std::map<RowKey, Row> expected = expectedRows(GetParam());
    const std::map<RowKey, Row> stored = storedRows();
    // Compares in both directions: first each expected row must be stored with equal fields, then
    // no stored row may be left that was not expected.
    for (const auto &[key, row] : expected) {
        const auto it = stored.find(key);
        if (it == stored.end()) {
            ADD_FAILURE() << "card " << qPrintable(key.first) << " date " << qPrintable(key.second) << ": no row";
            continue;
        }
        for (const QString &f : kCompared)
            EXPECT_EQ(it->second.at(f), row.at(f))
                << "card " << qPrintable(key.first) << " date " << qPrintable(key.second) << " field " << qPrintable(f)
                << ": " << qPrintable(it->second.at(f)) << " instead of " << qPrintable(row.at(f));
    }
    for (const auto &[key, row] : stored)
        EXPECT_TRUE(expected.count(key)) << "card " << qPrintable(key.first) << " date " << qPrintable(key.second)
                                         << ": a row not expected";
}

// The run name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, GoldenMonth, ::testing::ValuesIn(runNames()),
    [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// The files of the run (the work transactions, the daily records and their
// roll-up by month), as files.txt lists them: "run file digest".
TEST_P(GoldenMonth, WritesTheSameFilesAsBefore)
{
    rebuild(GetParam());
    // Has to follow the rebuild, as the month is summed from the daily records, and come before
    // the comparison, which includes the monthly table.
    MonthlyAtt::RebuildMonth(db(), 2, 2024);
    expectSameFiles(goldenPath(QStringLiteral("files.txt")), GetParam(), db().SysDataPath(),
        { QStringLiteral("Kx7WTIME.DBF"), QStringLiteral("Kx7DTIME.DBF"), QStringLiteral("Kx7MTIME.DBF") });
}

TEST_P(GoldenMonthly, RollUp)
{
    rebuild(GetParam());
    MonthlyAtt::RebuildMonth(db(), 2, 2024);

    std::map<QString, Row> expected;
    for (const QString &line : lines(QStringLiteral("monthly/") + GetParam() + QStringLiteral(".txt"))) {
        const auto [kind, rest] = split(line);
        const auto [card, fields] = split(rest);
        // at() throws for a card that station.txt does not list, so a wrong card number cannot
        // pass as a user with empty fields.
        const Row &user = m_users.at(card);
        Row row = { { "CMONTH", "2024/02" }, { "CARDNO", card }, { "NAME", user.at("NAME") },
            { "STAFF", user.at("STAFFNO") }, { "DEPT", user.at("DEPT") }, { "SHIFT", user.at("SHIFT") },
            { "JOB", QString() } };
        for (const QString &f : kMonthlyCounts)
            row[f] = QStringLiteral("00");
        for (const QString &f : kMonthlyTimes)
            row[f] = QStringLiteral("000:00");
        for (const QString &pair : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            // Assigning to an unknown name would just add a field to the map. The check catches a
            // misspelling before that.
            ASSERT_TRUE(row.count(pair.left(eq))) << qPrintable(pair);
            row[pair.left(eq)] = pair.mid(eq + 1);
        }
        expected[card] = row;
    }

    DbfTable t;
    t.open(db().SysDataPath(), QStringLiteral("Kx7MTIME.DBF"));
    std::set<QString> seen;
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        const QString card = t.fieldByName(QStringLiteral("CARDNO")).asString();
        const auto it = expected.find(card);
        if (it == expected.end()) {
            ADD_FAILURE() << "a row not expected: " << qPrintable(card);
            continue;
        }
        // insert() reports false for a card already met, which exposes a second monthly row for
        // the same card.
        EXPECT_TRUE(seen.insert(card).second) << "card twice: " << qPrintable(card);
        for (const auto &[field, value] : it->second)
            EXPECT_EQ(t.fieldByName(field).asString(), value)
                << "card " << qPrintable(card) << " field " << qPrintable(field);
    }
    // Only expected cards get into the set, so a smaller size means that an expected card has no
    // row.
    EXPECT_EQ(seen.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenMonthly, ::testing::ValuesIn(monthlyRunNames()),
    [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
