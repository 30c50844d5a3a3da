// The engine on a temporary station with real table files: card users,
// working shifts, holidays, leave and work transactions written here, the
// day records read back from Kx7DTIME.

#include "TempStation.h"
#include "TextLog.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/AttendanceTime.h"
#include "attendance/MonthlyAtt.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Card numbers are ten digits with leading zeros. That fixed width lets the tests compare them as
// text and get number order, and lets a date and a card be joined into one key that splits again
// at character 10, as the seeded sub-range test does with key.left(10) and key.mid(10).
const QString kDay = QStringLiteral("0000000001"); // shift DAY, department OPS
const QString kNight = QStringLiteral("0000000002"); // shift NIGHT, department OPS
const QString kLost = QStringLiteral("0000000003"); // shift GONE (none), department ADM
// Dates are kept as "yyyy/MM/dd" text, which sorts in calendar order. From this Tuesday to kSun
// are six days that hold three plain working days (5, 6 and 7 March), the Friday holiday and a
// weekend, so one range shows each kind of day.
const QString kTue = QStringLiteral("2024/03/05");
const QString kWed = QStringLiteral("2024/03/06");
const QString kHoliday = QStringLiteral("2024/03/08"); // a Friday of holiday list I
const QString kSun = QStringLiteral("2024/03/10");

// One row of the work table Kx7WTIME as setSwipes stores it. Tests that use it skip the day files
// and hand the passes their input directly. The time is "HH:MM" without seconds, the form the work
// table keeps after BuildWorkTransactions has cut the seconds off a day file's time.
struct Swipe
{
    QString date;
    const char *time;
    QString card;
    const char *inOut;
    // The default lets a list give four values when the door does not matter. With all doors
    // counted the name has no effect; under "Selected Doors" it is compared with the attendance
    // door list.
    const char *door = "Front";
};

// Each test gets a new fixture object, so it starts with its own temporary station and the tables
// that SetUp makes. Tests fill in swipes, leave or day files, run the engine through rebuild or
// fullRebuild, and read the stored rows back through day, allDays or workRows. The helpers open
// the tables themselves for each call, so what they see is what is in the file and not what an
// engine object remembers.
class AttendanceStation : public ::testing::Test
{
protected:
    // The order matters: the tables must exist before addRow can open them, and the shifts and
    // holidays must be in place before a test asks an engine to judge a day. No door table is made
    // here; a test that needs one creates it before calling addDoor.
    void SetUp() override
    {
        TPortalisDB &db = m_station.station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateHoliday1Table(db.Holiday1Table, QStringLiteral("Kx7HOLIDAY1"), true);
        db.CreateHoliday2Table(db.Holiday2Table, QStringLiteral("Kx7HOLIDAY2"), true);
        // The first argument picks the layout: false gives the layout of the daily table, which
        // the history table shares, and true gives that of the report table, as the layout test
        // near the middle of this fixture's tests shows by storing one record in both.
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);

        // The three card users cover the three ways a shift name can resolve: hours within one
        // date, hours across midnight, and a name for which no shift row is ever added. The last
        // one yields "Unknown Shift" days and must not stop the rebuild of the other two.
        addUser(kDay, "Day Worker", "DAY", "OPS", "Y");
        addUser(kNight, "Night Worker", "NIGHT", "OPS", "Y");
        addUser(kLost, "Lost Worker", "GONE", "ADM", "Y");

        // DAY: 08:00 to 17:00 on weekdays with the meal break 12:00 to
        // 13:00 and a deduction of 01:00; no minimum work time but on
        // Mondays; no hours at the weekend and on holidays of type I; 09:00
        // to 13:00 on holidays of type II.
        std::map<QString, QString> day = { { "T_GRACE", "015" } };
        // The minimum work time is left blank on purpose, not set to "00:00": ShiftLookup checks
        // that a blank column is read as zero minutes.
        for (const char *d : { "MON", "TUE", "WED", "THU", "FRI" })
            setDay(day, d, "08:00", "17:00", "", "12:00", "13:00", "01:00");
        // This must follow the loop, because setDay writes the minimum work time column too and
        // would put the blank back. Monday is thus the one day on which the minimum is 480
        // minutes.
        day["T_MONMINT"] = QStringLiteral("08:00");
        // The second holiday type gets real hours while the first is left for addShift to fill
        // with zeros. The two can then be told apart by their start time, 09:00 against 00:00,
        // which is how the lookup test sees which list won on a date found in both.
        setDay(day, "HL2", "09:00", "13:00", "", "00:00", "00:00", "00:00");
        addShift(QStringLiteral("DAY"), day);
        std::map<QString, QString> night = { { "T_GRACE", "010" } };
        // The night's meal break, 02:00 to 03:00, falls on the calendar day after the one the
        // night is booked on. Swipes in it are therefore dated one day later than the record they
        // concern.
        for (const char *d : { "MON", "TUE", "WED", "THU", "FRI" })
            setDay(night, d, "22:00", "06:00", "", "02:00", "03:00", "00:30");
        addShift(QStringLiteral("NIGHT"), night);

        // Holiday dates hold month and day without a year, so 03/08 applies to 2024/03/08 and the
        // same row would match that date in another year. 12/25 is put in both lists to test which
        // one has precedence, and 12/26 in the second alone to test that list by itself.
        addRow("Kx7HOLIDAY1.DBF", { { "T_DATE", "03/08" }, { "T_DESC", "Founders" } });
        addRow("Kx7HOLIDAY1.DBF", { { "T_DATE", "12/25" }, { "T_DESC", "Christmas" } });
        addRow("Kx7HOLIDAY2.DBF", { { "T_DATE", "12/25" }, { "T_DESC", "Christmas" } });
        addRow("Kx7HOLIDAY2.DBF", { { "T_DATE", "12/26" }, { "T_DESC", "Boxing Day" } });
        TPortalisUtil &util = m_station.station().portalisUtil();
        // These calls come last so that whatever they take from the two holiday tables includes
        // the rows just stored. A test that added holidays later would have to repeat them before
        // relying on the new dates.
        util.Holiday1Cache(1);
        util.Holiday2Cache(1);
    }

    Station &station() { return m_station.station(); }
    QString sysData() { return station().portalisDB().SysDataPath(); }

    // Appends one row with the given columns; columns not named keep what append gives them.
    // FindTableDef is dereferenced at once, so the file must be one of the station's defined
    // tables. It accepts the name with or without ".DBF", as the calls in this fixture show.
    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        DbfTable t;
        // The table's indexes are opened with it so that the posted row gets its index entries.
        // The lookups in findDay, removeLeave and moveUser go through findKey on such an index and
        // would not find a row that was stored behind its back.
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // The staff code is "S" and the card's last digit, so card 0000000002 becomes "S2". That value
    // comes back as the front of the day record's ISFIELD, "S22024/03/05". The title is the same
    // for everybody and ends up in the record's JOB.
    void addUser(const QString &card, const char *name, const char *shift, const char *dept, const char *ot)
    {
        addRow("Kx7USER.DBF",
            { { "T_CARDNO", card }, { "T_STAFFN", name }, { "T_STAFFC", "S" + card.right(1) }, { "T_SHIFT", shift },
                { "T_DEPART", dept }, { "T_TITLE", "Clerk" }, { "T_OT", ot } });
    }

    // Builds the six column names of a day type from its three letters. "TUE" gives T_TUES, T_TUEE
    // and T_TUEMINT for the working hours and T_MBTUES, T_MBTUEE and T_MBTUEDEDT for the meal
    // break. It overwrites values already in the map, so a special value for one column must be
    // set after this call.
    static void setDay(std::map<QString, QString> &row, const char *d, const char *start, const char *end,
        const char *minWork, const char *breakStart, const char *breakEnd, const char *deduction)
    {
        const QString t = QLatin1String(d);
        row["T_" + t + "S"] = QLatin1String(start);
        row["T_" + t + "E"] = QLatin1String(end);
        row["T_" + t + "MINT"] = QLatin1String(minWork);
        row["T_MB" + t + "S"] = QLatin1String(breakStart);
        row["T_MB" + t + "E"] = QLatin1String(breakEnd);
        row["T_MB" + t + "DEDT"] = QLatin1String(deduction);
    }

    // Takes the row by value, so filling in the absent day types does not change the caller's map.
    // The presence of the start column stands for the whole day type, which holds because setDay
    // sets all six columns together. For DAY this fills SUN, SAT and HL1; for an empty row, as
    // with shift OFF, it fills all nine.
    void addShift(const QString &name, std::map<QString, QString> row)
    {
        // A day type without hours holds "00:00".
        for (const char *d : { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" })
            if (!row.count(QStringLiteral("T_%1S").arg(QLatin1String(d))))
                setDay(row, d, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00");
        row["T_NAME"] = name;
        addRow("Kx7SHIFT.DBF", row);
    }

    // The two index columns are ordinary fields that the writer must supply, card before date in
    // T_INDEX and date before card in T_INDEX2. The flags show up in the day record's leave text:
    // full "N" and paid "Y" with type "AL" become "(AL)+H/Day+Pd", full "Y" and paid "N" with "SL"
    // become "(SL)+F/Day+U/Pd".
    void addLeave(const QString &card, const QString &date, const char *type, const char *full, const char *paid)
    {
        addRow("Kx7LEAVE.DBF",
            { { "T_CARDNO", card }, { "T_DATE", date }, { "T_TYPE", type }, { "T_FULL", full }, { "T_PAID", paid },
                { "T_INDEX", card + date }, { "T_INDEX2", date + card } });
    }

    // Deletes the leave found under card and date in that order, the order addLeave stored in
    // T_INDEX. The day record is not touched: it keeps its leave text and status until it is
    // recalculated or rebuilt. A failed ASSERT_TRUE leaves this helper but not the test that
    // called it.
    void removeLeave(const QString &card, const QString &date)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes);
        t.setIndex(QStringLiteral("I_Name"));
        ASSERT_TRUE(t.findKey(card + date));
        t.remove();
    }

    // Replaces the whole work table, so swipes of an earlier call are gone and an empty list means
    // no swipes at all. Several tests build on this: after the swipes are replaced, a day that
    // still shows its old times cannot have been judged again. The rows keep the order of the
    // list, which matters for swipes of the same minute.
    void setSwipes(const std::vector<Swipe> &swipes)
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        for (const Swipe &s : swipes) {
            const QString time = QLatin1String(s.time);
            // The keys are stored as fields and differ only in the order of their parts: ICDT is
            // card, date, time; IDTC is date, time, card; IDC is date, card. For the day worker at
            // 07:55 on Tuesday ICDT is "00000000012024/03/0507:55". workRows checks that the
            // engine builds the same keys.
            addRow("Kx7WTIME.DBF",
                { { "TDATE", s.date }, { "TTIME", time }, { "CARDNO", s.card }, { "DRNAME", s.door },
                    { "INOUT", s.inOut }, { "ICDT", s.card + s.date + time }, { "IDTC", s.date + time + s.card },
                    { "IDC", s.date + s.card } });
        }
    }

    // The rebuild's steps of this engine on the range.
    void rebuild(AttendanceRunOptions options, const QString &from, const QString &to)
    {
        // The range goes into the options as well as into the call below, because
        // ProcessNormalRecords and ProcessLeaveRecords take no dates of their own. This helper
        // leaves out the building of the work table, so it works on what setSwipes stored, and it
        // leaves out the overnight pass, so a night here gets its evening but not its next
        // morning.
        options.fromDate = from;
        options.toDate = to;
        AttendanceEngine engine(station());
        engine.setOptions(options);
        // The engine reports a step many times, for example once per date, so consecutive repeats
        // are dropped and m_steps holds the order of the steps. The list is not cleared between
        // runs; a test that compares it whole must do so after its first run.
        engine.setProgress([this](const QString &step, const QString &, const QString &) {
            if (m_steps.isEmpty() || m_steps.last() != step)
                m_steps << step;
        });
        // Creation has to come first: it deletes and makes the day rows that the normal pass then
        // fills. The leave pass comes last and overrides, so a day with swipes and leave ends as
        // "On-Leave".
        engine.CreateDailyRecords(from, to, options.firstCard, options.lastCard);
        engine.ProcessNormalRecords();
        engine.ProcessLeaveRecords();
    }

    // Looks up one row on date before card, the order of the index I_INDEX. When there is none it
    // returns false and leaves rec as it was, so a test can also assert that no record was made.
    bool findDay(const QString &card, const QString &date, DailyAttRecord &rec)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        if (!t.findKey(date + card))
            return false;
        rec.read(t);
        return true;
    }

    // Uses EXPECT_TRUE because a function that returns a value cannot hold a fatal assertion. If
    // the row is absent the failure names card and date, and the test goes on with an empty
    // record.
    DailyAttRecord day(const QString &card, const QString &date)
    {
        DailyAttRecord rec;
        EXPECT_TRUE(findDay(card, date, rec)) << qPrintable(card) << " " << qPrintable(date);
        return rec;
    }

    // Counts the rows of the whole table, not of one range. With the three card users of SetUp
    // each day made adds three rows, so 18 means six days and 6 means two; more would mean a day
    // had been stored twice.
    int dayCount()
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        return t.recordCount();
    }

    // The options as constructed count in-swipes alone, which InReaderOnlySingleSwipe relies on.
    // Tests that need out-swipes to count start from here.
    static AttendanceRunOptions inAndOut()
    {
        AttendanceRunOptions o;
        o.source = TransactionSource::InAndOutReader;
        return o;
    }

    // A door of the door table; forAttendance sets T_TIMEATT "Y".
    void addDoor(const char *name, bool forAttendance)
    {
        addRow("Kx7DOOR.DBF", { { "T_NAME", name }, { "T_TIMEATT", forAttendance ? "Y" : "N" } });
    }

    // A row for a day file. Unlike Swipe it carries the transaction code as the controller's log
    // has it, for example "Ca" for an entry and "Cb" for an exit. The texts are plain pointers
    // that the struct does not own, so texts made at run time must stay alive and unmoved until
    // writeDayFile has returned.
    struct DayFileRow
    {
        const char *time;
        const char *code;
        QString card;
        const char *door = "Front";
    };

    // A day file of LOGDATA ("TR" or "TC") for date "yyyy/mm/dd".
    void writeDayFile(const char *prefix, const QString &date, const std::vector<DayFileRow> &rows)
    {
        // The file name is the prefix and the date without slashes, so "TR" with 2024/03/05 gives
        // TR20240305. Tests call this repeatedly for one date and expect just the rows of the last
        // call, so the file is created anew each time and an empty list is a way to clear a day.
        const QString logData = station().filePath(QStringLiteral("LOGDATA"));
        const QString name = QLatin1String(prefix) + QString(date).remove(QLatin1Char('/'));
        CreateStationTable(TransLogTableDef(name), logData, name, false);
        DbfTable t;
        t.open(logData, name + QStringLiteral(".DBF"));
        for (const DayFileRow &r : rows) {
            t.append();
            // Every row gets the date of its file. The tests about rows dated on another day than
            // their file edit this field afterwards.
            t.fieldByName(QStringLiteral("DATE")).setAsString(date);
            t.fieldByName(QStringLiteral("TIME")).setAsString(QLatin1String(r.time));
            t.fieldByName(QStringLiteral("TRANS_CODE")).setAsString(QLatin1String(r.code));
            t.fieldByName(QStringLiteral("CARDNO")).setAsString(r.card);
            t.fieldByName(QStringLiteral("DRNAME")).setAsString(QLatin1String(r.door));
            t.post();
        }
    }

    // The rows of Kx7WTIME in file order, as "TDATE TTIME CARDNO INOUT DRNAME".
    QStringList workRows()
    {
        // Reads without an index, so the result shows the order in which the engine appended the
        // rows. Trimming removes the blank that an empty door name leaves at the end, which is why
        // a row from a "TC" file reads "2024/02/29 07:00 0000000005 I". The three key fields are
        // checked on the way for each row read.
        QStringList rows;
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7WTIME.DBF"));
        // hasRecord is asked as well as eof so that an empty table gives an empty list and no
        // field is read without a current row.
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            QStringList row;
            for (const char *f : { "TDATE", "TTIME", "CARDNO", "INOUT", "DRNAME" })
                row << t.fieldByName(QLatin1String(f)).asString();
            rows << row.join(QLatin1Char(' ')).trimmed();
            EXPECT_EQ(t.fieldByName(QStringLiteral("ICDT")).asString(), row[2] + row[0] + row[1]);
            EXPECT_EQ(t.fieldByName(QStringLiteral("IDTC")).asString(), row[0] + row[1] + row[2]);
            EXPECT_EQ(t.fieldByName(QStringLiteral("IDC")).asString(), row[0] + row[2]);
        }
        return rows;
    }

    // The whole pipeline, as the rebuild dialog runs it.
    void fullRebuild(AttendanceRunOptions options, const QString &from, const QString &to)
    {
        // Unlike rebuild, this takes the swipes from the day files in LOGDATA and replaces what
        // setSwipes put in the work table. It also runs the overnight pass when the option asks
        // for it. The day file after the last date is needed for that pass: a night booked on the
        // last day ends there.
        options.fromDate = from;
        options.toDate = to;
        AttendanceEngine engine(station());
        engine.setOptions(options);
        engine.setProgress([this](const QString &step, const QString &, const QString &) {
            if (m_steps.isEmpty() || m_steps.last() != step)
                m_steps << step;
        });
        engine.Rebuild();
    }

    // Every day record by its date and card, each with all its fields as stored.
    std::map<QString, QStringList> allDays()
    {
        // The map is keyed by date and card and holds the values of all fields, so comparing two
        // snapshots row by row finds a change in any column, also in one the tests do not know by
        // name.
        std::map<QString, QStringList> rows;
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"));
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            QStringList fields;
            for (int i = 0; i < t.fieldCount(); ++i)
                fields << t.field(i).asString();
            rows[t.fieldByName(QStringLiteral("DATEIN")).asString()
                + t.fieldByName(QStringLiteral("CARDNO")).asString()]
                = fields;
        }
        return rows;
    }

    // Changes one field of a card user and leaves the day rows already made as they are. Those
    // rows still name the old shift or department, which is the situation the selection tests
    // need.
    void moveUser(const QString &card, const char *field, const QString &value)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
        t.setIndex(QStringLiteral("I_CARDNO"));
        ASSERT_TRUE(t.findKey(card));
        t.edit();
        t.fieldByName(QLatin1String(field)).setAsString(value);
        t.post();
    }

    // The four options as the tests show them: 0 judges every record by the normal pass alone; 1
    // fills overnight shifts and leaves day shifts as creation made them; 2 runs the normal pass
    // for day shifts and the overnight pass for night shifts; 3 also lets a day shift take its
    // time out from the next day.
    static AttendanceRunOptions overNight(int option)
    {
        AttendanceRunOptions o = inAndOut();
        o.rebuildOption = option;
        return o;
    }

    // The temporary station lives as long as the test's fixture object, and the engines made in
    // the helpers refer to it. The progress callbacks capture the fixture too, which holds because
    // those engines are locals that end before it.
    TempStation m_station;
    QStringList m_steps;
};

} // namespace

// Checks the two forms of the lookup: by shift and date, and by weekday key, shift and the parts
// of a date. Each result is told from the others by its start time, so the expected texts also
// show which column group was read: 00:00 for the first holiday type, 09:00 for the second and
// 08:00 for a weekday.
TEST_F(AttendanceStation, ShiftLookup)
{
    AttendanceEngine engine(station());
    // 25 December in both holiday lists: holiday type I wins.
    LoadedShift s = engine.LoadShiftForDay(QStringLiteral("DAY"), QDate(2024, 12, 25));
    EXPECT_TRUE(s.Found);
    EXPECT_EQ(s.Start, QStringLiteral("00:00"));
    EXPECT_EQ(s.End, QStringLiteral("00:00"));
    // 26 December 2024 is a Thursday with hours of 08:00 to 17:00 of its own. Getting 09:00 shows
    // that a holiday replaces the weekday's hours and is not just used where the weekday has none.
    s = engine.LoadShiftForDay(QStringLiteral("DAY"), QDate(2024, 12, 26));
    EXPECT_EQ(s.Start, QStringLiteral("09:00")) << "holiday type II";
    EXPECT_EQ(s.End, QStringLiteral("13:00"));

    // A Tuesday, by the weekday whatever the key's spelling.
    for (const char *key : { "TUE", "tue", "3" }) {
        s = engine.LoadShiftForDay(QLatin1String(key), QStringLiteral("DAY"), 2024, 3, 5);
        EXPECT_EQ(s.Start, QStringLiteral("08:00")) << key;
        EXPECT_EQ(s.End, QStringLiteral("17:00")) << key;
        EXPECT_EQ(s.MinWorkText, QStringLiteral("00:00")) << "a blank minimum work time";
        EXPECT_EQ(s.MinWorkMinutes, 0);
        EXPECT_EQ(s.GraceMinutes, 15);
        EXPECT_EQ(s.BreakStart, QStringLiteral("12:00"));
        EXPECT_EQ(s.BreakEnd, QStringLiteral("13:00"));
        // The deduction is stored as the text "01:00" and read as 60 minutes, while the grace is
        // stored as the minutes themselves, "015" for 15.
        EXPECT_EQ(s.DeductionMinutes, 60);
        EXPECT_FALSE(s.OverNight);
    }
    s = engine.LoadShiftForDay(QStringLiteral("DAY"), QDate(2024, 3, 4));
    EXPECT_EQ(s.MinWorkText, QStringLiteral("08:00"));
    EXPECT_EQ(s.MinWorkMinutes, 480);

    s = engine.LoadShiftForDay(QStringLiteral("NIGHT"), QDate(2024, 3, 5));
    // A shift counts as overnight when its end lies before its start on the clock, 06:00 before
    // 22:00 here. The unknown shift GONE has 00:00 for both and is not overnight, so callers must
    // test Found to tell it from a day without hours.
    EXPECT_TRUE(s.OverNight);
    EXPECT_EQ(s.GraceMinutes, 10);
    s = engine.LoadShiftForDay(QStringLiteral("GONE"), QDate(2024, 3, 5));
    EXPECT_FALSE(s.Found);
    EXPECT_FALSE(s.OverNight);
    EXPECT_EQ(s.Start, QStringLiteral("00:00"));

    EXPECT_TRUE(engine.IsHolidayType1(QStringLiteral("03/08")));
    EXPECT_FALSE(engine.IsHolidayType2(QStringLiteral("03/08")));
    EXPECT_FALSE(engine.IsHolidayType1(QStringLiteral("00/00"))) << "the empty slots match nothing";
}

// One engine object makes both lookups with a change in between, because two engines would pass
// even if each kept its first answer for good.
TEST_F(AttendanceStation, AShiftLookupOutsideAPassReadsTheShiftTableAsItStands)
{
    // The engine keeps the shifts it read only while a pass runs: a form's
    // engine sees a shift the operator changed since its last lookup.
    AttendanceEngine engine(station());
    EXPECT_EQ(engine.LoadShiftForDay(QStringLiteral("DAY"), QDate(2024, 3, 5)).Start, QStringLiteral("08:00"));
    {
        // The block ends the table's life before the second lookup, so the change is posted and
        // the file released when the engine reads it.
        DbfTable shifts;
        shifts.open(sysData(), QStringLiteral("Kx7SHIFT.DBF"), FindTableDef(QStringLiteral("Kx7SHIFT"))->indexes);
        shifts.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(shifts.findKey(QStringLiteral("DAY")));
        shifts.edit();
        shifts.fieldByName(QStringLiteral("T_TUES")).setAsString(QStringLiteral("07:30"));
        shifts.post();
    }
    EXPECT_EQ(engine.LoadShiftForDay(QStringLiteral("DAY"), QDate(2024, 3, 5)).Start, QStringLiteral("07:30"));
}

// Runs creation without any swipes, so each row shows what creation and the leave pass alone
// decide. The expected kinds follow from the shift's hours on the date: hours give "Absent", none
// give "Non-Working Day", and a shift that is not in the table gives "Unknown Shift" even on a
// holiday or Sunday.
TEST_F(AttendanceStation, CreationGivesEachDayItsKind)
{
    addLeave(kDay, kTue, "AL", "N", "Y");
    addLeave(kDay, kSun, "AL", "Y", "Y"); // a non-working day keeps its kind
    rebuild(AttendanceRunOptions(), kTue, kSun);
    // Three card users on six days.
    EXPECT_EQ(dayCount(), 18);

    const struct
    {
        // STATUS is a row of 15 digits counted from 1. Position 6 marks an absence and 7 a
        // non-working day. For leave, position 9 is set, position 10 is 1 for a full and 2 for a
        // half day, and 11 is 1 for paid and 2 for unpaid; so the half paid day here reads
        // "000000001210000".
        QString card;
        QString date;
        const char *status;
        const char *statStr;
        const char *bStatStr;
    } cases[] = {
        { kDay, kWed, "000001000000000", "Absent", "No Meal Break" },
        { kDay, kHoliday, "000000100000000", "Non-Working Day", "No Meal Break" },
        { kDay, kSun, "000000100000000", "Non-Working Day", "No Meal Break" },
        { kNight, kTue, "000001000000000", "Absent", "No Meal Break" },
        { kNight, kHoliday, "000000100000000", "Non-Working Day", "No Meal Break" },
        { kNight, kSun, "000000100000000", "Non-Working Day", "No Meal Break" },
        { kLost, kTue, "000000000000000", "Unknown Shift", "Unknown Shift" },
        { kLost, kHoliday, "000000000000000", "Unknown Shift", "Unknown Shift" },
        { kLost, kSun, "000000000000000", "Unknown Shift", "Unknown Shift" },
        // The leave of an absent working day, marked at the end.
        { kDay, kTue, "000000001210000", "On-Leave", "No Meal Break" },
    };
    for (const auto &c : cases) {
        const DailyAttRecord rec = day(c.card, c.date);
        EXPECT_EQ(rec.STATUS, QLatin1String(c.status)) << qPrintable(c.card + " " + c.date);
        EXPECT_EQ(rec.STATSTR, QLatin1String(c.statStr)) << qPrintable(c.card + " " + c.date);
        EXPECT_EQ(rec.BSTATSTR, QLatin1String(c.bStatStr)) << qPrintable(c.card + " " + c.date);
        EXPECT_EQ(rec.OVERNIGHT, QStringLiteral("N"));
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
    }
    EXPECT_EQ(day(kDay, kTue).LEAVESTR, QStringLiteral("(AL)+H/Day+Pd"));
    // The Sunday has a leave row as well, but creation looks for leave on absent working days
    // alone, so the text stays empty and the day keeps its kind.
    EXPECT_TRUE(day(kDay, kSun).LEAVESTR.isEmpty());

    const DailyAttRecord rec = day(kNight, kTue);
    // The key fields are the same few values in different orders: date and card, card and date,
    // month and card for IAFIELD, name and date, staff code and date. They serve lookups and
    // sorting, so a record whose date or card changed would need all of them written again.
    EXPECT_EQ(rec.IFIELD, QStringLiteral("2024/03/050000000002"));
    EXPECT_EQ(rec.IDFIELD, QStringLiteral("2024/03/050000000002"));
    EXPECT_EQ(rec.ICFIELD, QStringLiteral("00000000022024/03/05"));
    EXPECT_EQ(rec.IAFIELD, QStringLiteral("2024/030000000002"));
    EXPECT_EQ(rec.INFIELD, QStringLiteral("Night Worker2024/03/05"));
    EXPECT_EQ(rec.ISFIELD, QStringLiteral("S22024/03/05"));
    EXPECT_EQ(rec.SHIFT, QStringLiteral("NIGHT"));
    EXPECT_EQ(rec.DEPT, QStringLiteral("OPS"));
    EXPECT_EQ(rec.JOB, QStringLiteral("Clerk"));
    EXPECT_EQ(m_steps, QStringList({ "Deleting", "Creating", "Non-OverNight Record", "On-Leave" }));
}

// The flag depends on the option and on the shift: option 0 marks nothing, 1 and 2 mark the night
// shift, 3 marks both. The loop rebuilds the same day four times without clearing anything, so the
// count of 3 also shows that creation removes the old rows before it makes new ones.
TEST_F(AttendanceStation, OverNightFlagByRebuildOption)
{
    const struct
    {
        int option;
        const char *day;
        const char *night;
    } cases[] = { { 0, "N", "N" }, { 1, "N", "Y" }, { 2, "N", "Y" }, { 3, "Y", "Y" } };
    for (const auto &c : cases) {
        AttendanceRunOptions options;
        options.rebuildOption = c.option;
        rebuild(options, kTue, kTue);
        EXPECT_EQ(day(kDay, kTue).OVERNIGHT, QLatin1String(c.day)) << c.option;
        EXPECT_EQ(day(kNight, kTue).OVERNIGHT, QLatin1String(c.night)) << c.option;
        EXPECT_EQ(dayCount(), 3) << "one row per card and day";
    }
}

// A full worked day, traced from four swipes. 07:55 is 5 minutes before 08:00, 17:10 is 10 minutes
// after 17:00. The time worked is 9:15 less the deduction of 01:00, so 08:15. The 10 minutes late
// out lie within the grace of 15, so there is no overtime.
TEST_F(AttendanceStation, InAndOutReaderDay)
{
    setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "12:02", kDay, "O" }, { kTue, "12:58", kDay, "I" },
        { kTue, "17:10", kDay, "O" } });
    rebuild(inAndOut(), kTue, kTue);
    const DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(rec.ATIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("17:10"));
    EXPECT_EQ(rec.ATIMEOUT, QStringLiteral("17:10"));
    EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:05"));
    EXPECT_EQ(rec.LATEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.EARLYOUT, QStringLiteral("00:00"));
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:10"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("08:15"));
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    // The exit at 12:02 is two minutes after the meal break starts, so it is late out by 00:02.
    // The return at 12:58 is before the end at 13:00, so nothing is late in, and LIH, which adds
    // up the late arrivals, stays at zero.
    EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("12:02"));
    EXPECT_EQ(rec.BTIMEIN, QStringLiteral("12:58"));
    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:02"));
    EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.LIH, QStringLiteral("00:00"));
    // Positions 1 and 4 stand for early in and late out. Positions 12 and 13 describe the meal
    // break, here 2 for a late exit and 1 for an early return.
    EXPECT_EQ(rec.STATUS, QStringLiteral("100100000002100"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)"));
    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Early In(Good)"));
    EXPECT_EQ(rec.DATEOUT, kTue);

    // The other card users' days stay as they were made.
    EXPECT_EQ(day(kNight, kTue).STATSTR, QStringLiteral("Absent"));

    // Another dBase reader finds the same row in the file.
    QProcess python;
    // Reads the file with the dbfread library, so agreement here does not rest on the program's
    // own table code. Decoding errors are set to strict, and the row is picked by IFIELD, date
    // before card. The test needs a Python interpreter at this path with the library installed;
    // otherwise one of the two assertions below stops it.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    if r['IFIELD'] == sys.argv[2]:\n"
                           "        print('|'.join([r['STATUS'], r['STATSTR'], r['BSTATSTR'], r['WORKEDH'], "
                           "r['ICFIELD'], r['IAFIELD']]))\n"),
            station().portalisDB().SysDataPath() + QStringLiteral("/Kx7DTIME.DBF"), kTue + kDay });
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed(),
        QStringLiteral("100100000002100|Early In+Late Out(Good)|Late Out+Early In(Good)|08:15|00000000012024/03/05|"
                       "2024/030000000001"));
}

// Shows that the filter works on the swipe and not on the card user: a swipe that is left out
// leaves the day as creation made it. The stored name "Back " still matches the list entry "Back",
// since trailing blanks are not compared.
TEST_F(AttendanceStation, DoorChoiceAndRebuildOptionSkipSwipes)
{
    const std::vector<Swipe> swipes = { { kTue, "07:55", kDay, "I", "Back" }, { kTue, "17:10", kDay, "O", "Back " },
        { kTue, "21:55", kNight, "I", "Front" } };
    setSwipes(swipes);
    AttendanceRunOptions options = inAndOut();
    options.doors = DoorChoice::SelectedDoors;
    options.attendanceDoors = { QStringLiteral("Front") };
    rebuild(options, kTue, kTue);
    EXPECT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("Absent")) << "a door outside the attendance list";
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));

    options.attendanceDoors = { QStringLiteral("Back") };
    rebuild(options, kTue, kTue);
    EXPECT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("Early In+Late Out(Good)")) << "trailing blanks left out";
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("00:00"));

    // Overnight shifts only: the day shift's record gets nothing here.
    options = inAndOut();
    // The options were started afresh, so all doors count again and the option alone decides. The
    // helper does not run the overnight pass, yet the night worker gets a time in: the evening
    // swipe is taken by the normal pass, and just the next morning is left to the overnight pass.
    options.rebuildOption = 1;
    rebuild(options, kTue, kTue);
    EXPECT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("Absent"));
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
    // Normal working hours only: every record is a day record.
    options.rebuildOption = 0;
    rebuild(options, kTue, kTue);
    EXPECT_EQ(day(kDay, kTue).TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
}

// One in-swipe at 12:30 has to serve three purposes. As time in it is 04:30 after 08:00. As break
// out it is 00:30 after 12:00. As break in it lies before 13:00 and is not late. The swipe at
// 17:30 is an exit and is passed over, so the day stays incomplete.
TEST_F(AttendanceStation, InReaderOnlySingleSwipe)
{
    setSwipes({ { kTue, "12:30", kDay, "I" }, { kTue, "17:30", kDay, "O" } });
    rebuild(AttendanceRunOptions(), kTue, kTue);
    const DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("12:30"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00")) << "an out swipe does not count";
    EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("12:30"));
    EXPECT_EQ(rec.BTIMEIN, QStringLiteral("12:30"));
    EXPECT_EQ(rec.STATUS, QStringLiteral("001010000002100"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Late In+I/Complete(Warning)"));
    EXPECT_EQ(rec.LATEIN, QStringLiteral("04:30"));
    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:30"));
    // The late arrival of 04:30 plus the late return from the break, which is zero here.
    EXPECT_EQ(rec.LIH, QStringLiteral("04:30"));
}

// The work table keeps minutes, so an exit and a return within one minute cannot be ordered by
// time. Both storage orders are tried, and both must give 12:02 for the break out and for the
// break in, two minutes late out and back before 13:00.
TEST_F(AttendanceStation, SwipesOfOneMinuteKeepTheirStoredOrder)
{
    // A card user leaves and comes back within one minute; whichever of the
    // two was stored first, the day comes out the same on every run.
    for (const bool outFirst : { true, false }) {
        std::vector<Swipe> swipes = { { kTue, "07:55", kDay, "I" } };
        if (outFirst)
            swipes.insert(swipes.end(), { { kTue, "12:02", kDay, "O" }, { kTue, "12:02", kDay, "I" } });
        else
            swipes.insert(swipes.end(), { { kTue, "12:02", kDay, "I" }, { kTue, "12:02", kDay, "O" } });
        swipes.push_back({ kTue, "17:10", kDay, "O" });
        setSwipes(swipes);
        // The second run meets rows made by the first. A result that depended on what was in the
        // day table, or on an unstable sort, would differ here.
        for (int run = 0; run < 2; ++run) {
            rebuild(inAndOut(), kTue, kTue);
            const DailyAttRecord rec = day(kDay, kTue);
            EXPECT_EQ(rec.TIMEOUT, QStringLiteral("17:10")) << outFirst;
            EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("12:02")) << outFirst;
            EXPECT_EQ(rec.BTIMEIN, QStringLiteral("12:02")) << outFirst;
            EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Early In(Good)")) << outFirst;
            EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)")) << outFirst;
        }
    }
}

// A run limited to a shift or department must neither delete nor judge the days of the card users
// it leaves out. An authorised day with a remark is the marker: creation would lose the remark, so
// finding it shows that the row was not made again.
TEST_F(AttendanceStation, RunForOneShiftKeepsTheOtherCardUsersDays)
{
    rebuild(inAndOut(), kTue, kTue);
    {
        AttendanceEngine engine(station());
        // The arguments are card, date in, date out, time in, time out, remark, break out and
        // break in. The times given go to the authorised fields ATIMEIN and ATIMEOUT, while the
        // swipe times TIMEIN and TIMEOUT keep what the passes stored.
        ASSERT_TRUE(engine.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("07:50"), QStringLiteral("17:05"),
            QStringLiteral("authorised"), QStringLiteral("00:00"), QStringLiteral("00:00")));
    }
    const DailyAttRecord before = day(kDay, kTue);
    ASSERT_EQ(before.REMARKS, QStringLiteral("authorised"));

    // A run for the night shift: the day worker's swipe changes nothing and
    // the authorised day stays.
    setSwipes({ { kTue, "07:40", kDay, "I" }, { kTue, "21:55", kNight, "I" } });
    AttendanceRunOptions options = inAndOut();
    options.shiftName = QStringLiteral("NIGHT");
    rebuild(options, kTue, kTue);
    const DailyAttRecord after = day(kDay, kTue);
    EXPECT_EQ(after.REMARKS, QStringLiteral("authorised"));
    EXPECT_EQ(after.ATIMEIN, QStringLiteral("07:50"));
    EXPECT_EQ(after.TIMEIN, before.TIMEIN);
    EXPECT_EQ(after.STATSTR, before.STATSTR);
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
    EXPECT_EQ(dayCount(), 3);

    // A department: only its card users' days are made again.
    options.shiftName.clear();
    // With the shift cleared, the department is the one condition left. The work table is then
    // emptied, so the night worker, who is in OPS, would lose the 21:55 if this run for ADM made
    // the day again.
    options.deptName = QStringLiteral("ADM");
    setSwipes({});
    rebuild(options, kTue, kTue);
    EXPECT_EQ(day(kDay, kTue).REMARKS, QStringLiteral("authorised"));
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
    EXPECT_EQ(dayCount(), 3);
}

// The authorisation's remark is what the operator typed: a remark the day
// table cannot hold is refused naming the field and the day stays as it was.
TEST_F(AttendanceStation, AnAuthorisationRemarkTheDayCannotHoldIsRefusedAndTheDayKept)
{
    // The rebuild gives the row its state before the attempts. Both remarks, one in Cyrillic
    // letters and one of 31 characters, have to raise the same error code and name the same field.
    rebuild(inAndOut(), kTue, kTue);
    const DailyAttRecord before = day(kDay, kTue);
    for (const QString &remark : { QStringLiteral("Опоздание"), QString(31, u'r') }) {
        SCOPED_TRACE(remark.toStdString());
        AttendanceEngine engine(station());
        try {
            engine.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("07:50"), QStringLiteral("17:05"), remark,
                QStringLiteral("00:00"), QStringLiteral("00:00"));
            // Reached just when no exception was thrown. The checks after the catch block then
            // still run and show what was stored.
            ADD_FAILURE() << "stored";
        } catch (const DbfError &error) {
            EXPECT_EQ(error.code(), DbfError::ValueOutOfRange);
            EXPECT_TRUE(error.detail().startsWith(QStringLiteral("field REMARKS"))) << error.detail().toStdString();
        }
        const DailyAttRecord after = day(kDay, kTue);
        EXPECT_EQ(after.REMARKS, before.REMARKS);
        EXPECT_EQ(after.ATIMEIN, before.ATIMEIN);
    }
}

// DbfRefusal makes an access to the named table fail with the given error, as if another program
// had removed the record. The pass has to log the day by date and card and carry on to the next
// card user, whose swipe at 21:55 must still be stored.
TEST_F(AttendanceStation, ADayAnotherProgramClearedMidPassIsLoggedAndThePassGoesOn)
{
    setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "21:55", kNight, "I" } });
    {
        AttendanceEngine engine(station());
        AttendanceRunOptions options = inAndOut();
        options.fromDate = options.toDate = kTue;
        engine.setOptions(options);
        // Creation runs before the refusal is armed, so the failure strikes the normal pass and
        // not the making of the rows. The day worker's row comes first because of the lower card
        // number.
        engine.CreateDailyRecords(kTue, kTue, options.firstCard, options.lastCard);
        // The day worker's day is the first the normal pass writes.
        DbfRefusal::Scoped gone(QStringLiteral("Kx7DTIME.DBF"), DbfError::RecordGone);
        engine.ProcessNormalRecords();
        EXPECT_EQ(DbfRefusal::fired(), 1);
        engine.ProcessLeaveRecords();
    }
    EXPECT_NE(day(kDay, kTue).TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
    const QString logged = QStringLiteral("Daily attendance %1 card %2 not written").arg(kTue, kDay);
    EXPECT_TRUE(ReadTextLog(station()).contains(logged));

    // A refused deletion of the rebuild is stepped over, not tried for ever.
    DbfRefusal::Scoped gone(QStringLiteral("Kx7DTIME.DBF"), DbfError::RecordGone);
    // This rebuild finds rows from the first part, so the armed refusal hits the deletion in
    // creation. A loop that returned to the same row after a failure would not end; a count of one
    // shows that it went on. The log then holds the line twice, once from each part.
    rebuild(inAndOut(), kTue, kTue);
    EXPECT_EQ(DbfRefusal::fired(), 1);
    EXPECT_EQ(day(kNight, kTue).TIMEIN, QStringLiteral("21:55"));
    EXPECT_EQ(ReadTextLog(station()).count(logged), 2);
}

// The card user belongs to the run's shift or department by the day row, but no longer by the user
// table. Deleting by the row and creating by the user table would lose the day. The two have to
// use the same rule, so the row stays whole.
TEST_F(AttendanceStation, ARunForOneShiftOrDepartmentLeavesTheDaysCreationKept)
{
    const struct
    {
        const char *what;
        const char *field; // of the card user, changed after the day was authorised
        const char *value;
        const char *shift; // of the run
        const char *dept;
    } cases[] = {
        { "moved to another shift, run for the old one", "T_SHIFT", "NIGHT", "DAY", "" },
        { "moved to another department, run for the old one", "T_DEPART", "ADM", "", "OPS" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are put back at the start of each round, because the previous case left the
        // card user moved.
        moveUser(kDay, "T_SHIFT", QStringLiteral("DAY"));
        moveUser(kDay, "T_DEPART", QStringLiteral("OPS"));
        setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "17:20", kDay, "O" } });
        rebuild(inAndOut(), kTue, kTue);
        {
            AttendanceEngine engine(station());
            ASSERT_TRUE(engine.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("08:00"), QStringLiteral("17:00"),
                QStringLiteral("authorised"), QStringLiteral("00:00"), QStringLiteral("00:00")));
        }
        // The snapshot is taken after the authorisation and before the move. It holds the whole
        // row, so a change in any field counts, not just in the remark.
        const QStringList authorised = allDays()[kTue + kDay];
        moveUser(kDay, c.field, QLatin1String(c.value));

        AttendanceRunOptions options = inAndOut();
        options.shiftName = QLatin1String(c.shift);
        options.deptName = QLatin1String(c.dept);
        rebuild(options, kTue, kTue);
        EXPECT_EQ(allDays()[kTue + kDay], authorised);
    }
}

// A row's own date may differ from the date of the file it is in. A rebuild of Wednesday reads
// Wednesday's file, and the row dated Tuesday in it must not reach Tuesday's record, nor may the
// one dated Thursday create a record for that day.
TEST_F(AttendanceStation, ASwipeDatedOutsideTheRangeChangesNoDayOutsideIt)
{
    setSwipes({ { kTue, "08:05", kDay, "I" }, { kTue, "17:00", kDay, "O" }, { kWed, "08:00", kDay, "I" },
        { kWed, "17:00", kDay, "O" } });
    rebuild(inAndOut(), kTue, kWed);
    const std::map<QString, QStringList> before = allDays();

    // Damaged rows of Wednesday's day file, dated Tuesday and Thursday.
    writeDayFile("TR", kWed, { { "08:10", "Ca", kDay }, { "17:05", "Cb", kDay } });
    {
        DbfTable t;
        t.open(station().filePath(QStringLiteral("LOGDATA")), QStringLiteral("TR20240306.DBF"));
        t.first();
        t.edit();
        t.fieldByName(QStringLiteral("DATE")).setAsString(kTue);
        // The time 19:30 is later than Tuesday's stored exit at 17:00. If the row were counted for
        // Tuesday, it would replace the time out and the comparison would show it.
        t.fieldByName(QStringLiteral("TIME")).setAsString(QStringLiteral("19:30:00"));
        t.post();
        t.next();
        t.edit();
        t.fieldByName(QStringLiteral("DATE")).setAsString(QStringLiteral("2024/03/07"));
        t.post();
    }
    fullRebuild(inAndOut(), kWed, kWed);
    const std::map<QString, QStringList> after = allDays();
    EXPECT_EQ(after.at(kTue + kDay), before.at(kTue + kDay));
    EXPECT_EQ(after.count(QStringLiteral("2024/03/07") + kDay), 0u);
}

// A month of random swipes (some rows of a day file dated on another day),
// leave, authorised days and card users moved since, rebuilt whole; then
// random sub-ranges with a random selection and option. Every day outside
// the dates and cards, and every day of a card user the selection leaves
// out, is as it was; no day is made outside them.
TEST_F(AttendanceStation, ASeededSubRangeRebuildChangesNothingOutsideWhatItWasAskedFor)
{
    // The seed is drawn anew on each run and put in the trace, so a failing month can be repeated
    // by using the printed number in its place. All choices below come from this one generator.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    const auto pick = [&](int n) { return int(random.bounded(n)); };

    addUser(QStringLiteral("0000000004"), "Fourth", "DAY", "ADM", "Y");
    addUser(QStringLiteral("0000000005"), "Fifth", "NIGHT", "ADM", "N");
    addUser(QStringLiteral("0000000006"), "Sixth", "DAY", "OPS", "N");
    // A copy of each card user's shift and department, kept in step with the user table. The check
    // at the end works out from it which rows a run was allowed to change, without asking the
    // tables.
    std::map<QString, std::pair<QString, QString>> users = { { kDay, { "DAY", "OPS" } }, { kNight, { "NIGHT", "OPS" } },
        { kLost, { "GONE", "ADM" } }, { "0000000004", { "DAY", "ADM" } }, { "0000000005", { "NIGHT", "ADM" } },
        { "0000000006", { "DAY", "OPS" } } };
    const QDate first(2024, 3, 1);
    const auto dateText = [&](int day) { return first.addDays(day).toString(QStringLiteral("yyyy/MM/dd")); };
    for (int d = 0; d < 31; ++d) {
        std::vector<DayFileRow> rows;
        std::vector<std::string> times; // the rows' texts live as long as the vector
        // The rows below hold pointers into these strings. Short strings keep their text inside
        // the object, so a growing vector would move the texts and leave the pointers behind. At
        // most three are added per card user, and room for four is reserved, so the vector does
        // not move.
        times.reserve(4 * users.size());
        for (const auto &[card, user] : users) {
            if (pick(5) == 0)
                continue;
            const bool night = user.first == QLatin1String("NIGHT");
            // In minutes of the day: a night worker comes between 20:00 and 23:59 and a day worker
            // between 06:00 and 09:59. The night worker's exit, 04:00 to 07:59, is in the same
            // day's file and so belongs to the night before.
            const int in = (night ? 20 * 60 : 6 * 60) + pick(240);
            const int out = (night ? 4 * 60 : 15 * 60) + pick(240);
            // The third swipe is an extra exit four hours after the arrival, kept one time in
            // three. Its range does not meet that of the normal exit for either kind of shift, so
            // the test on the minute skips just this one. For a night it passes midnight: 21:40
            // plus four hours is written as 01:40 of the same date.
            for (const auto &[minutes, code] : { std::pair { in, "Ca" }, { out, "Cb" }, { in + 240, "Cb" } }) {
                if (code == std::string("Cb") && minutes == in + 240 && pick(3) != 0)
                    continue;
                times.push_back(
                    QTime(0, 0).addSecs(60 * (minutes % 1440)).toString(QStringLiteral("HH:mm:00")).toStdString());
                rows.push_back({ times.back().c_str(), code, card });
            }
        }
        writeDayFile("TR", dateText(d), rows);
        // Now and then a damaged row dated on the day before or after.
        if (!rows.empty() && pick(4) == 0) {
            DbfTable t;
            t.open(station().filePath(QStringLiteral("LOGDATA")),
                QStringLiteral("TR") + first.addDays(d).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF"));
            t.first();
            t.edit();
            // The first row of the file is moved by one day in either direction. On the first and
            // last day of the month this gives a date outside the month, which also must not
            // produce a record.
            t.fieldByName(QStringLiteral("DATE")).setAsString(dateText(d + (pick(2) ? 1 : -1)));
            t.post();
        }
    }
    for (int i = 0; i < 4; ++i)
        addLeave(std::next(users.begin(), pick(int(users.size())))->first, dateText(pick(31)), "AL",
            pick(2) ? "Y" : "N", "Y");

    AttendanceRunOptions whole = overNight(pick(4));
    whole.source = pick(2) ? TransactionSource::InAndOutReader : TransactionSource::InReaderOnly;
    // The whole month is built once, so the rounds that follow start from a full table and each
    // sub-range run has neighbours on which a change would show.
    fullRebuild(whole, dateText(0), dateText(30));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Days authorised, and card users moved to another shift or department since.
        for (int i = 0; i < 3; ++i) {
            const QString card = std::next(users.begin(), pick(int(users.size())))->first;
            AttendanceEngine engine(station());
            const QString date = dateText(pick(31));
            // The result is not tested, as the purpose is just to leave some rows with authorised
            // times that differ from what a rebuild would store.
            engine.RecalculateRecord(card, date, date, QStringLiteral("08:00"), QStringLiteral("17:00"),
                QStringLiteral("authorised"), QStringLiteral("00:00"), QStringLiteral("00:00"));
        }
        {
            auto &[card, user] = *std::next(users.begin(), pick(int(users.size())));
            const char *shifts[] = { "DAY", "NIGHT", "GONE" };
            const char *depts[] = { "OPS", "ADM" };
            // The reference writes the new values into the map itself, and the two calls below
            // write the same ones into the user table. Changing one without the other would make
            // the final check judge by the wrong shift or department.
            user = { QLatin1String(shifts[pick(3)]), QLatin1String(depts[pick(2)]) };
            moveUser(card, "T_SHIFT", user.first);
            moveUser(card, "T_DEPART", user.second);
        }
        // Taken after the authorisations and the move, so all differences from here on come from
        // the run under test.
        const std::map<QString, QStringList> before = allDays();

        AttendanceRunOptions options = overNight(pick(4));
        options.source = pick(2) ? TransactionSource::InAndOutReader : TransactionSource::InReaderOnly;
        const char *shiftChoice[] = { "", "DAY", "NIGHT" };
        const char *deptChoice[] = { "", "OPS", "ADM" };
        options.shiftName = QLatin1String(shiftChoice[pick(3)]);
        options.deptName = QLatin1String(deptChoice[pick(3)]);
        const int a = pick(6) + 1;
        const int b = pick(6) + 1;
        // Two draws from 1 to 6 are put in order and padded to ten digits. A draw of 5 and 2 gives
        // the range 0000000002 to 0000000005; equal draws give one card.
        options.firstCard = QString::number(std::min(a, b)).rightJustified(10, u'0');
        options.lastCard = QString::number(std::max(a, b)).rightJustified(10, u'0');
        const int from = pick(31);
        // A range covers one to eight days and is cut off at the last day of the month.
        const int to = std::min(30, from + pick(8));
        SCOPED_TRACE(QStringLiteral("option %1 source %2 shift [%3] dept [%4] cards %5-%6 dates %7-%8")
                         .arg(options.rebuildOption)
                         .arg(int(options.source))
                         .arg(options.shiftName, options.deptName, options.firstCard, options.lastCard, dateText(from),
                             dateText(to))
                         .toStdString());
        fullRebuild(options, dateText(from), dateText(to));

        const std::map<QString, QStringList> after = allDays();
        // A row may change when its date and card are in the ranges and the card user's present
        // shift and department match the selection. The comparisons are on text, which works
        // because dates and cards have a fixed width. What a row itself says about shift or
        // department plays no part.
        const auto asked = [&](const QString &key) {
            const QString date = key.left(10);
            const QString card = key.mid(10);
            const auto user = users.find(card);
            return !(date < dateText(from)) && !(date > dateText(to)) && !(card < options.firstCard)
                && !(card > options.lastCard) && user != users.end()
                && options.selects(user->second.first, user->second.second);
        };
        // Rows outside must still exist and be equal in all fields. Rows inside are not checked
        // here, as this test is about the reach of a run and not about its results.
        for (const auto &[key, fields] : before)
            if (!asked(key)) {
                const auto now = after.find(key);
                ASSERT_NE(now, after.end()) << key.toStdString();
                EXPECT_EQ(now->second, fields) << key.toStdString();
            }
        // The other direction: a row that was not there before must lie within what was asked for.
        for (const auto &[key, fields] : after)
            if (!before.count(key))
                EXPECT_TRUE(asked(key)) << "made: " << key.toStdString();
    }
}

// The second rebuild runs with a work table from which Tuesday's swipes are gone. Tuesday keeps
// its 07:55 just because the run leaves it alone; judged again, it would be absent.
TEST_F(AttendanceStation, DaysOutsideTheRangeAreUntouched)
{
    setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "17:10", kDay, "O" } });
    rebuild(inAndOut(), kTue, kTue);
    setSwipes({ { kWed, "08:05", kDay, "I" }, { kWed, "17:00", kDay, "O" } });
    rebuild(inAndOut(), kWed, kWed);
    EXPECT_EQ(day(kDay, kTue).TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("Early In+Late Out(Good)"));
    // 08:05 is after the start, and 17:00 is exactly the end, which the status text counts as late
    // out although the minutes are zero.
    EXPECT_EQ(day(kDay, kWed).STATSTR, QStringLiteral("Late In+Late Out"));
    EXPECT_EQ(dayCount(), 6);

    // A card range leaves the other cards' days of the range alone.
    AttendanceRunOptions options = inAndOut();
    // The range takes in the night worker and the lost worker. The dates include Tuesday, so the
    // card range alone keeps the day worker's row from being made again without its swipes.
    options.firstCard = kNight;
    options.lastCard = kLost;
    rebuild(options, kTue, kWed);
    EXPECT_EQ(day(kDay, kTue).TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(dayCount(), 6);
}

// Leave has priority over swipes: the day was worked from 07:55 to 17:10, yet a half day of leave
// clears the times and the time worked. Cancelling the leave later does not bring the swipes back.
// The recalculation works from the row's stored values, which are zero by then, and so finds the
// day absent.
TEST_F(AttendanceStation, LeaveAndRecalculation)
{
    addLeave(kDay, kTue, "AL", "N", "Y");
    setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "17:10", kDay, "O" } });
    rebuild(inAndOut(), kTue, kWed);
    DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.LEAVESTR, QStringLiteral("(AL)+H/Day+Pd"));
    EXPECT_EQ(rec.STATUS, QStringLiteral("000000001210000"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("On-Leave"));
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("00:00"));

    // The leave removed and the day recalculated from its stored values.
    removeLeave(kDay, kTue);
    AttendanceEngine engine(station());
    ASSERT_TRUE(engine.RecalculateRecord(
        kDay, kTue, rec.DATEOUT, rec.ATIMEIN, rec.ATIMEOUT, rec.REMARKS, rec.BTIMEOUT, rec.BTIMEIN));
    rec = day(kDay, kTue);
    EXPECT_TRUE(rec.LEAVESTR.isEmpty());
    EXPECT_EQ(rec.STATUS, QStringLiteral("000001000000000"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));

    const struct
    {
        const char *name;
        QString dateOut;
        const char *in;
        const char *out;
        const char *breakOut;
        const char *breakIn;
        const char *statStr;
        const char *lateOut;
        const char *worked;
        const char *oth;
        const char *bStatStr;
        const char *bLateOut;
        const char *bLateIn;
    } cases[] = {
        // Overtime: 05:00 less 17:00 plus a day, less the grace.
        { "out on the next day", kWed, "21:00", "05:00", "00:00", "00:00", "Late In+Late Out+OT", "12:00", "07:00",
            "11:45", "No Meal Break", "00:00", "00:00" },
        { "zero times", kTue, "00:00", "00:00", "00:00", "00:00", "Absent", "00:00", "00:00", "00:00", "No Meal Break",
            "00:00", "00:00" },
        { "late meal break", kTue, "08:00", "17:00", "12:20", "13:25", "Early In+Late Out(Good)", "00:00", "08:00",
            "00:00", "Late Out+Late In", "00:20", "00:25" },
    };
    for (const auto &c : cases) {
        // The cases run one after another on the same row. Each call passes all times afresh, so
        // no value of the previous case may remain in the result.
        ASSERT_TRUE(engine.RecalculateRecord(kDay, kTue, c.dateOut, QLatin1String(c.in), QLatin1String(c.out),
            QStringLiteral("by hand"), QLatin1String(c.breakOut), QLatin1String(c.breakIn)));
        rec = day(kDay, kTue);
        EXPECT_EQ(rec.STATSTR, QLatin1String(c.statStr)) << c.name;
        EXPECT_EQ(rec.LATEOUT, QLatin1String(c.lateOut)) << c.name;
        EXPECT_EQ(rec.WORKEDH, QLatin1String(c.worked)) << c.name;
        EXPECT_EQ(rec.OTH, QLatin1String(c.oth)) << c.name;
        EXPECT_EQ(rec.BSTATSTR, QLatin1String(c.bStatStr)) << c.name;
        EXPECT_EQ(rec.BLATEOUT, QLatin1String(c.bLateOut)) << c.name;
        EXPECT_EQ(rec.BLATEIN, QLatin1String(c.bLateIn)) << c.name;
        EXPECT_EQ(rec.DATEOUT, c.dateOut) << c.name;
        EXPECT_EQ(rec.ATIMEIN, QLatin1String(c.in)) << c.name;
        EXPECT_EQ(rec.REMARKS, QStringLiteral("by hand")) << c.name;
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00")) << "the swipe times never change";
    }
}

// Covers what the recalculation takes from the row's shift, from the settings and from the user
// table, and what it does when there is nothing to recalculate.
TEST_F(AttendanceStation, RecalculationJudgesByTheRowAndTheSettings)
{
    rebuild(inAndOut(), kTue, kWed);
    AttendanceEngine engine(station());

    // Across midnight on one date for a night shift.
    ASSERT_TRUE(engine.RecalculateRecord(kNight, kTue, kTue, QStringLiteral("21:50"), QStringLiteral("23:30"),
        QString(), QStringLiteral("00:00"), QStringLiteral("00:00")));
    DailyAttRecord rec = day(kNight, kTue);
    // The shift ends at 06:00 on the next day, so leaving at 23:30 on the evening itself is 6:30
    // early and not 17:30 late.
    EXPECT_EQ(rec.EARLYOUT, QStringLiteral("06:30"));
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Early Out"));
    // The date out is given as the same day, but 06:30 lies before the time in of 21:50. For a
    // night shift it is read as the next morning, half an hour after the end.
    ASSERT_TRUE(engine.RecalculateRecord(kNight, kTue, kTue, QStringLiteral("21:50"), QStringLiteral("06:30"),
        QString(), QStringLiteral("00:00"), QStringLiteral("00:00")));
    rec = day(kNight, kTue);
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:30"));
    EXPECT_EQ(rec.EARLYOUT, QStringLiteral("00:00"));

    ASSERT_TRUE(engine.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("07:50"), QStringLiteral("19:00"), QString(),
        QStringLiteral("00:00"), QStringLiteral("00:00")));
    rec = day(kDay, kTue);
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT"));
    EXPECT_EQ(rec.OTH, QStringLiteral("01:45")) << "120 minutes late out less the grace of 15";
    EXPECT_EQ(rec.status(8), QLatin1Char('1'));

    // The overtime keys of TARVIN.INI; reading them writes nothing.
    IniFile &ini = station().settings();
    // The second engine is made after the keys are written, so it works with the new values.
    // Switching these two off takes away the overtime and its flag at position 8, while the time
    // worked is still 11:10 less 01:00, so 10:10.
    ini.writeInteger(QStringLiteral("Attendance"), QStringLiteral("OTEI"), 0);
    ini.writeInteger(QStringLiteral("Attendance"), QStringLiteral("OTLO"), 0);
    // The text of the settings is kept for the check at the end of this part: a read that stored
    // its default values would change it.
    const QString settings = ini.text();
    AttendanceEngine again(station());
    ASSERT_TRUE(again.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("07:50"), QStringLiteral("19:00"), QString(),
        QStringLiteral("00:00"), QStringLiteral("00:00")));
    rec = day(kDay, kTue);
    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
    EXPECT_EQ(rec.status(8), QLatin1Char('0'));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("10:10"));
    EXPECT_EQ(ini.text(), settings);

    // Without a card user or a record nothing changes.
    const DailyAttRecord wed = day(kLost, kWed);
    // Two ways to have nothing to do: a card that is not in the user table, and a known card on a
    // date without a row. Both return false and create no row.
    EXPECT_FALSE(again.RecalculateRecord(QStringLiteral("0000000009"), kWed, kWed, QStringLiteral("08:00"),
        QStringLiteral("17:00"), QString(), QStringLiteral("00:00"), QStringLiteral("00:00")));
    EXPECT_FALSE(again.RecalculateRecord(kLost, QStringLiteral("2024/04/01"), QStringLiteral("2024/04/01"),
        QStringLiteral("08:00"), QStringLiteral("17:00"), QString(), QStringLiteral("00:00"), QStringLiteral("00:00")));
    EXPECT_EQ(day(kLost, kWed).STATSTR, wed.STATSTR);
}

// The card user's shift as it is now judges the day, as a rebuild would:
// moved from DAY to OFF, a Tuesday whose leave was cancelled is no working day.
TEST_F(AttendanceStation, RecalculationJudgesByTheCardUsersShiftNow)
{
    // An empty row makes addShift fill all nine day types with zeros, so every date is a day
    // without hours for this shift.
    addShift(QStringLiteral("OFF"), {});
    addLeave(kDay, kTue, "AL", "Y", "Y");
    rebuild(inAndOut(), kTue, kTue);
    ASSERT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("On-Leave"));
    {
        DbfTable users;
        users.open(sysData(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
        users.setIndex(QStringLiteral("I_CARDNO"));
        ASSERT_TRUE(users.findKey(kDay));
        users.edit();
        users.fieldByName(QStringLiteral("T_SHIFT")).setAsString(QStringLiteral("OFF"));
        users.post();
    }
    removeLeave(kDay, kTue);
    DailyAttRecord rec = day(kDay, kTue);
    // The row's own stored values are passed back, so the shift and the leave are the only things
    // that differ from when the row was made. The row still names DAY; a result of "Absent" would
    // mean the row's shift had been used.
    ASSERT_TRUE(AttendanceEngine(station()).RecalculateRecord(
        kDay, kTue, rec.DATEOUT, rec.ATIMEIN, rec.ATIMEOUT, rec.REMARKS, rec.BTIMEOUT, rec.BTIMEIN));
    const DailyAttRecord recalculated = day(kDay, kTue);
    EXPECT_EQ(recalculated.STATSTR, QStringLiteral("Non-Working Day"));

    // The rebuild serves as the reference: a single recalculated row has to agree with what a new
    // run makes of the same day.
    rebuild(inAndOut(), kTue, kTue);
    const DailyAttRecord rebuilt = day(kDay, kTue);
    EXPECT_EQ(recalculated.STATSTR, rebuilt.STATSTR);
    EXPECT_EQ(recalculated.STATUS, rebuilt.STATUS);
    EXPECT_EQ(recalculated.WORKEDH, rebuilt.WORKEDH);
}

// Tells the reach of the two apart: the recalculation applies leave to its own row, the leave pass
// to the table. Wednesday is prepared with a leave text and no leave status, so it changes as soon
// as a pass over the table reaches it.
TEST_F(AttendanceStation, RecalculationMarksOnlyItsOwnRow)
{
    rebuild(inAndOut(), kTue, kWed);
    // A row that carries a leave text but was not marked yet.
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        ASSERT_TRUE(t.findKey(kWed + kDay));
        t.edit();
        t.fieldByName(QStringLiteral("LEAVESTR")).setAsString(QStringLiteral("(AL)+F/Day+Pd"));
        t.post();
    }
    // This leave is added after the rebuild, so the row does not know of it. The recalculation
    // looks it up, and it wins over the times that are passed in: 08:00 and 17:00 are dropped and
    // ATIMEIN is stored as 00:00.
    addLeave(kDay, kTue, "SL", "Y", "N");
    AttendanceEngine engine(station());
    ASSERT_TRUE(engine.RecalculateRecord(kDay, kTue, kTue, QStringLiteral("08:00"), QStringLiteral("17:00"), QString(),
        QStringLiteral("00:00"), QStringLiteral("00:00")));
    DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.STATSTR, QStringLiteral("On-Leave"));
    EXPECT_EQ(rec.LEAVESTR, QStringLiteral("(SL)+F/Day+U/Pd"));
    EXPECT_EQ(rec.STATUS, QStringLiteral("000000001120000"));
    EXPECT_EQ(rec.ATIMEIN, QStringLiteral("00:00"));
    EXPECT_EQ(day(kDay, kWed).STATSTR, QStringLiteral("Absent"));

    // The leave marking of a rebuild marks every row of the table.
    engine.ProcessLeaveRecords();
    EXPECT_EQ(day(kDay, kWed).STATSTR, QStringLiteral("On-Leave"));
}

// The same record is stored in two tables whose layouts differ in a few fields. The record class
// has to pass over fields a layout lacks, and reading such a row back leaves those members empty.
TEST_F(AttendanceStation, RecordOnTheHistoryAndReportLayouts)
{
    TPortalisDB &db = station().portalisDB();
    db.CreateDailyTimeAttTable(false, db.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
    db.CreateDailyTimeAttTable(true, db.TimeAttReportTable, QStringLiteral("Kx7DTRPT"), true);
    setSwipes({ { kTue, "07:55", kDay, "I" }, { kTue, "17:10", kDay, "O" } });
    rebuild(inAndOut(), kTue, kTue);
    DailyAttRecord rec = day(kDay, kTue);
    rec.TATIME = QStringLiteral("01:00");

    for (const char *file : { "Kx7XTIME.DBF", "Kx7DTRPT.DBF" }) {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        DailyAttRecord copy = rec;
        // The key is cleared so that a filled one after reading can only come from writeKeys. The
        // history table gets date and card again; in the report table the field is left empty,
        // because its key is not a day's key.
        copy.IFIELD.clear();
        t.append();
        copy.writeValues(t);
        copy.writeKeys(t);
        t.post();
        t.first();
        DailyAttRecord back;
        back.read(t);
        EXPECT_EQ(back.STATSTR, rec.STATSTR) << file;
        EXPECT_EQ(back.WORKEDH, QStringLiteral("08:15")) << file;
        EXPECT_EQ(back.OVERNIGHT, QStringLiteral("N")) << file;
        const bool report = QLatin1String(file) == QLatin1String("Kx7DTRPT.DBF");
        // Only the report table keeps TATIME; its one key is its reports' own.
        EXPECT_EQ(back.TATIME, report ? QStringLiteral("01:00") : QString()) << file;
        EXPECT_EQ(back.IFIELD, report ? QString() : QStringLiteral("2024/03/050000000001")) << file;
        if (!report) {
            EXPECT_EQ(back.IAFIELD, QStringLiteral("2024/030000000001"));
        }
    }
}

// ---------------------------------------------------------------- work transactions

TEST_F(AttendanceStation, WorkTransactionsTakeTheAttendanceCodes)
{
    // Ten rows, one per code, each a minute apart so that the result shows which ones were taken.
    // Ca, Cn, Ia and Ih become entries, Cb, Co, Ib and Ii become exits, and the last two codes are
    // left out.
    writeDayFile("TR", kTue,
        { { "08:15:42", "Ca", kDay }, { "08:16:00", "Cb", kDay }, { "08:17:00", "Cn", kDay },
            { "08:18:00", "Co", kDay }, { "08:19:00", "Ia", kDay }, { "08:20:00", "Ib", kDay },
            { "08:21:00", "Ih", kDay }, { "08:22:00", "Ii", kDay }, { "08:23:00", "Cc", kDay },
            { "08:24:00", "x01", kDay } });
    AttendanceEngine engine(station());
    engine.BuildWorkTransactions(kTue, kTue, QStringLiteral("0000000000"), QStringLiteral("9999999999"));
    EXPECT_EQ(workRows(),
        QStringList({ "2024/03/05 08:15 0000000001 I Front", "2024/03/05 08:16 0000000001 O Front",
            "2024/03/05 08:17 0000000001 I Front", "2024/03/05 08:18 0000000001 O Front",
            "2024/03/05 08:19 0000000001 I Front", "2024/03/05 08:20 0000000001 O Front",
            "2024/03/05 08:21 0000000001 I Front", "2024/03/05 08:22 0000000001 O Front" }))
        << "seconds cut off; Cc and the error code are not stored";
}

// 2024 is a leap year, so the range from 28 February to 1 March has three days. Files for the days
// just before and after exist too, and cards 4 and 11 lie just outside the card range, so both
// ends of both ranges are shown to be inclusive and no wider.
TEST_F(AttendanceStation, WorkTransactionsAcrossTheEndOfFebruary)
{
    const QString c5 = QStringLiteral("0000000005");
    const QString c10 = QStringLiteral("0000000010");
    for (const char *date : { "2024/02/27", "2024/02/28", "2024/02/29", "2024/03/01", "2024/03/02" })
        writeDayFile("TR", QLatin1String(date),
            { { "09:00:00", "Ca", QStringLiteral("0000000004") }, { "09:01:00", "Ca", c5 }, { "09:02:00", "Cb", c10 },
                { "09:03:00", "Ca", QStringLiteral("0000000011") } });
    // The 07:00 swipe is earlier than those of the first file on that date but is stored after
    // them. The files are read one after the other and not merged by time, so the passes must not
    // take file order for time order.
    writeDayFile("TC", QStringLiteral("2024/02/29"), { { "07:00:00", "Ia", c5, "Front" } });
    AttendanceEngine engine(station());
    engine.BuildWorkTransactions(QStringLiteral("2024/02/28"), QStringLiteral("2024/03/01"), c5, c10);
    EXPECT_EQ(workRows(),
        QStringList({ "2024/02/28 09:01 0000000005 I Front", "2024/02/28 09:02 0000000010 O Front",
            "2024/02/29 09:01 0000000005 I Front", "2024/02/29 09:02 0000000010 O Front",
            // The second file comes after the first and keeps no door name.
            "2024/02/29 07:00 0000000005 I", "2024/03/01 09:01 0000000005 I Front",
            "2024/03/01 09:02 0000000010 O Front" }));

    // A from date after the to date: an empty work table, no records, and
    // the leave marking still runs over the whole table.
    rebuild(AttendanceRunOptions(), kTue, kTue);
    addLeave(kDay, kTue, "AL", "Y", "Y");
    {
        // Gives the row a leave text without the status. An empty range makes no records, so the
        // change to "On-Leave" further down can come from the leave pass alone.
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        ASSERT_TRUE(t.findKey(kTue + kDay));
        t.edit();
        t.fieldByName(QStringLiteral("LEAVESTR")).setAsString(QStringLiteral("(AL)+F/Day+Pd"));
        t.post();
    }
    fullRebuild(AttendanceRunOptions(), kWed, kTue);
    EXPECT_TRUE(workRows().isEmpty());
    EXPECT_EQ(dayCount(), 3);
    EXPECT_EQ(day(kDay, kTue).STATSTR, QStringLiteral("On-Leave"));
}

// The door filter acts twice: when the work table is built and again in the passes. A "TC" row has
// no door name; the first stage lets it through and the second does not count it, so 17:20 is in
// the work table but not in the day record.
TEST_F(AttendanceStation, SelectedDoors)
{
    TPortalisDB &db = station().portalisDB();
    db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
    addDoor("Front", true);
    addDoor("Back ", false);
    addDoor("Side", true);
    writeDayFile("TR", kTue, { { "07:55:00", "Ca", kDay, "Front" }, { "17:10:00", "Cb", kDay, "Back" } });
    // The second file keeps no door name: its swipes pass the work table
    // under "Selected Doors" but not the passes.
    writeDayFile("TC", kTue, { { "17:20:00", "Cb", kDay, "Front" } });
    AttendanceEngine engine(station());
    // The list holds the doors whose attendance flag is "Y". "Back" has "N", so its exit at 17:10
    // does not enter the work table at all.
    EXPECT_EQ(engine.AttendanceDoorList(), QStringList({ "Front", "Side" }));

    AttendanceRunOptions options = inAndOut();
    options.doors = DoorChoice::SelectedDoors;
    options.attendanceDoors = engine.AttendanceDoorList();
    fullRebuild(options, kTue, kTue);
    EXPECT_EQ(workRows(), QStringList({ "2024/03/05 07:55 0000000001 I Front", "2024/03/05 17:20 0000000001 O" }));
    DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));

    fullRebuild(inAndOut(), kTue, kTue);
    // With all doors counted the three swipes are all stored, and the time out is the later of the
    // two exits, 17:20 from the second file.
    EXPECT_EQ(workRows().size(), 3);
    EXPECT_EQ(day(kDay, kTue).TIMEOUT, QStringLiteral("17:20"));
    EXPECT_EQ(m_steps.first(), QStringLiteral("Updating"));
}

// ---------------------------------------------------------------- overnight pass

TEST_F(AttendanceStation, NextDateString)
{
    // The function answers whether date is no later than the day after base, and its third
    // argument works both ways: if it holds "SET" on entry it is replaced by the day after base,
    // also when the answer is false. Any other text is left alone, which the second call in the
    // loop checks. 2024/02/28 gives 2024/02/29.
    const struct
    {
        const char *date;
        const char *base;
        bool result;
        const char *next;
    } cases[] = {
        { "2024/03/05", "2024/03/05", true, "2024/03/06" },
        { "2024/03/06", "2024/03/05", true, "2024/03/06" },
        { "2024/03/07", "2024/03/05", false, "2024/03/06" },
        { "2024/03/01", "2024/02/28", false, "2024/02/29" },
        { "2024/03/01", "2024/02/29", true, "2024/03/01" },
        { "2024/01/01", "2023/12/31", true, "2024/01/01" },
    };
    for (const auto &c : cases) {
        QString result = QStringLiteral("SET");
        EXPECT_EQ(AttendanceEngine::NextDateString(QLatin1String(c.date), QLatin1String(c.base), result), c.result)
            << c.date << " " << c.base;
        EXPECT_EQ(result, QLatin1String(c.next));
        QString untouched = QStringLiteral("x");
        AttendanceEngine::NextDateString(QLatin1String(c.date), QLatin1String(c.base), untouched);
        EXPECT_EQ(untouched, QStringLiteral("x"));
    }
}

// Two nights in a row, with an exit and a new arrival on the day between. Wednesday's 06:05 has to
// close Tuesday's night and must not count for Wednesday, while 21:55 opens Wednesday's. The exit
// on Thursday lies outside the range but is still used for the last night.
TEST_F(AttendanceStation, NightShiftTakesItsTimeOutFromTheNextMorning)
{
    const QString thu = QStringLiteral("2024/03/07");
    writeDayFile("TR", kTue, { { "21:50:00", "Ca", kNight } });
    writeDayFile("TR", kWed, { { "06:05:00", "Cb", kNight }, { "21:55:00", "Ca", kNight } });
    writeDayFile("TR", thu, { { "06:02:00", "Cb", kNight } });
    fullRebuild(overNight(2), kTue, kWed);
    EXPECT_EQ(m_steps,
        QStringList({ "Updating", "Deleting", "Creating", "Non-OverNight Record", "OverNight Record", "On-Leave" }));

    DailyAttRecord rec = day(kNight, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:50"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
    EXPECT_EQ(rec.DATEOUT, kWed);
    EXPECT_EQ(rec.ATIMEOUT, QStringLiteral("06:05"));
    EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:10"));
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
    // From 21:50 to 06:05 on the next day.
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("07:45")) << "8:15 less the meal deduction of 00:30";
    // The swipe that is the time in is not the return from the meal break,
    // and no swipe of the next day lies in the night's meal break windows.
    EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(rec.LIH, QStringLiteral("00:00"));

    // The last day of the range gets its time out from the day after it.
    rec = day(kNight, kWed);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:55"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:02"));
    EXPECT_EQ(rec.DATEOUT, thu);
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:02"));
    EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00")) << "06:05 belongs to the night before, as break too";
    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
    DailyAttRecord none;
    EXPECT_FALSE(findDay(kNight, thu, none)) << "no record outside the range";
}

// The normal pass first gives Wednesday's row the morning exit at 06:05, since it is dated that
// day. The overnight pass then takes the exit for Tuesday's night and has to put Wednesday back to
// the state of a day without swipes. Otherwise the exit would count twice.
TEST_F(AttendanceStation, NoShowAfterANightIsResetAndKeepsItsLeave)
{
    writeDayFile("TR", kTue, { { "21:50:00", "Ca", kNight } });
    writeDayFile("TR", kWed, { { "06:05:00", "Cb", kNight } });
    fullRebuild(overNight(2), kTue, kWed);
    DailyAttRecord rec = day(kNight, kWed);
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent")) << "the morning swipe belongs to the night before";
    EXPECT_EQ(rec.STATUS, QStringLiteral("000001000000000"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(day(kNight, kTue).TIMEOUT, QStringLiteral("06:05"));

    // Putting the row back would also lose its leave, so the reset looks the leave up again. The
    // second rebuild shows that the day ends as leave and not as an absence.
    addLeave(kNight, kWed, "AL", "Y", "Y");
    fullRebuild(overNight(2), kTue, kWed);
    rec = day(kNight, kWed);
    EXPECT_EQ(rec.STATSTR, QStringLiteral("On-Leave")) << "the reset applies the day's leave again";
    EXPECT_EQ(rec.LEAVESTR, QStringLiteral("(AL)+F/Day+Pd"));
}

// The run covers Tuesday alone but reads Wednesday's exit for it. Wednesday's row exists from the
// earlier run and lies outside the range, so it may not be filled or reset. The total of six is
// three rows for each of the two days.
TEST_F(AttendanceStation, LastDayLeavesTheNextDaysRecordAlone)
{
    // An earlier run made the record of the next day.
    fullRebuild(inAndOut(), kWed, kWed);
    writeDayFile("TR", kTue, { { "21:50:00", "Ca", kNight } });
    writeDayFile("TR", kWed, { { "06:05:00", "Cb", kNight } });
    fullRebuild(overNight(3), kTue, kTue);
    EXPECT_EQ(day(kNight, kTue).TIMEOUT, QStringLiteral("06:05"));
    EXPECT_EQ(day(kNight, kTue).DATEOUT, kWed);
    const DailyAttRecord next = day(kNight, kWed);
    EXPECT_EQ(next.TIMEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(next.STATSTR, QStringLiteral("Absent"));
    EXPECT_EQ(dayCount(), 6);
}

// With option 3 a day shift is treated like a night that ran over: a day with an arrival and no
// exit takes the exit of the next morning. 06:00 on the next day is 30:00 on Tuesday's clock,
// 13:00 after the end at 17:00.
TEST_F(AttendanceStation, CrossOverDayShift)
{
    writeDayFile("TR", kTue, { { "07:30:00", "Ca", kDay } });
    writeDayFile("TR", kWed, { { "06:00:00", "Cb", kDay } });
    fullRebuild(overNight(3), kTue, kWed);
    DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("07:30"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:00"));
    EXPECT_EQ(rec.DATEOUT, kWed);
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("13:00")) << "against the day's own end (17:00), a day later";
    EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:30"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("21:30")) << "22:30 less the meal deduction of 01:00";
    rec = day(kDay, kWed);
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent")) << "the 06:00 swipe is not counted again";
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));

    // Option 2 does not visit day shifts; option 1 leaves them as created.
    fullRebuild(overNight(2), kTue, kWed);
    // The same files under option 2: Tuesday keeps its arrival from the normal pass, but the next
    // morning's exit is not fetched, so the date out stays Tuesday. Option 1 does not even give it
    // the arrival.
    rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("07:30"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(rec.DATEOUT, kTue);
    fullRebuild(overNight(1), kTue, kWed);
    rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));
}

// A night takes the last fitting exit of the morning, a day shift that runs over takes the first:
// 05:30 and not 05:45. The late out is 29:30 less 17:00, so 12:30.
TEST_F(AttendanceStation, CrossOverTakesOnlyTheFirstNextDaySwipe)
{
    writeDayFile("TR", kTue, { { "07:30:00", "Ca", kDay } });
    writeDayFile("TR", kWed, { { "05:30:00", "Cb", kDay }, { "05:45:00", "Cb", kDay } });
    fullRebuild(overNight(3), kTue, kWed);
    const DailyAttRecord rec = day(kDay, kTue);
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("05:30"));
    EXPECT_EQ(rec.DATEOUT, kWed);
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("12:30"));

    // "In Reader Only" stores nothing for day shifts.
    AttendanceRunOptions inOnly = overNight(3);
    inOnly.source = TransactionSource::InReaderOnly;
    fullRebuild(inOnly, kTue, kWed);
    EXPECT_EQ(day(kDay, kTue).TIMEOUT, QStringLiteral("00:00"));
    EXPECT_EQ(day(kDay, kTue).DATEOUT, kTue);
}

// The progress callback is used to change the file in the middle of the read. The number of rows
// is fixed when the file is opened, so a file that grows while polling goes on cannot keep the
// loop running, and the new row waits for the next rebuild.
TEST_F(AttendanceStation, DayFileIsReadAsItStoodWhenOpened)
{
    writeDayFile("TR", kTue, { { "07:55:00", "Ca", kDay }, { "17:10:00", "Cb", kDay } });
    const QString logData = station().filePath(QStringLiteral("LOGDATA"));
    AttendanceEngine engine(station());
    bool stored = false;
    // Polling stores a row while the rebuild reads the file.
    engine.setProgress([&](const QString &step, const QString &date, const QString &) {
        // Waits for the first report of the building step that names a date, and acts once.
        // Without the flag each further report would append another row.
        if (stored || step != QLatin1String("Updating") || date.isEmpty())
            return;
        stored = true;
        DbfTable t;
        t.open(logData, QStringLiteral("TR20240305.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("DATE")).setAsString(kTue);
        t.fieldByName(QStringLiteral("TIME")).setAsString(QStringLiteral("18:00:00"));
        t.fieldByName(QStringLiteral("TRANS_CODE")).setAsString(QStringLiteral("Cb"));
        t.fieldByName(QStringLiteral("CARDNO")).setAsString(kDay);
        t.post();
    });
    engine.BuildWorkTransactions(kTue, kTue, QStringLiteral("0000000000"), QStringLiteral("9999999999"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(
        workRows(), QStringList({ "2024/03/05 07:55 0000000001 I Front", "2024/03/05 17:10 0000000001 O Front" }));

    // Takes the callback away, so the second build reads the file without a change under way. It
    // then finds three rows.
    engine.setProgress({});
    engine.BuildWorkTransactions(kTue, kTue, QStringLiteral("0000000000"), QStringLiteral("9999999999"));
    EXPECT_EQ(workRows().size(), 3) << "the row is taken at the next rebuild";
}

// Calls the steps singly so that the selection can be changed between them. The two selections
// that must do nothing come first, since the one that fits stores the time out and later checks
// could then no longer tell.
TEST_F(AttendanceStation, OverNightPassKeepsToTheSelection)
{
    writeDayFile("TR", kTue, { { "21:50:00", "Ca", kNight } });
    writeDayFile("TR", kWed, { { "06:05:00", "Cb", kNight } });
    AttendanceRunOptions options = overNight(2);
    options.fromDate = kTue;
    options.toDate = kTue;
    AttendanceEngine engine(station());
    engine.setOptions(options);
    // The work table is built up to Wednesday although the records are for Tuesday alone. When the
    // steps are called singly, the caller has to add the extra day from which the last night gets
    // its exit.
    engine.BuildWorkTransactions(kTue, kWed, options.firstCard, options.lastCard);
    engine.CreateDailyRecords(kTue, kTue, options.firstCard, options.lastCard);
    engine.ProcessNormalRecords();

    options.shiftName = QStringLiteral("DAY");
    engine.setOptions(options);
    engine.ProcessOverNightRecords(kTue, kTue);
    EXPECT_EQ(day(kNight, kTue).TIMEOUT, QStringLiteral("00:00")) << "another shift chosen";
    options.shiftName.clear();
    options.deptName = QStringLiteral("ADM");
    engine.setOptions(options);
    engine.ProcessOverNightRecords(kTue, kTue);
    EXPECT_EQ(day(kNight, kTue).TIMEOUT, QStringLiteral("00:00")) << "another department chosen";
    options.deptName = QStringLiteral("OPS");
    engine.setOptions(options);
    engine.ProcessOverNightRecords(kTue, kTue);
    EXPECT_EQ(day(kNight, kTue).TIMEOUT, QStringLiteral("06:05"));
}

// When the next day has no hours, its zeros must not be used to judge the day before. Against
// Thursday's own end the exit is 13:00 late, and 22:30 less 01:00 gives 21:30 worked. Against a
// day without hours none of these figures would come out.
TEST_F(AttendanceStation, CrossOverIntoADayWithoutHoursKeepsTheDaysOwnShift)
{
    const QString thu = QStringLiteral("2024/03/07");
    // Friday 03/08 is a holiday of type I: no hours.
    writeDayFile("TR", thu, { { "07:30:00", "Ca", kDay } });
    writeDayFile("TR", kHoliday, { { "06:00:00", "Cb", kDay } });
    fullRebuild(overNight(3), thu, kHoliday);
    const DailyAttRecord rec = day(kDay, thu);
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:00"));
    EXPECT_EQ(rec.DATEOUT, kHoliday);
    EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:30"));
    EXPECT_EQ(rec.LATEOUT, QStringLiteral("13:00")) << "against Thursday's end";
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("21:30"));
    EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT"));
    EXPECT_EQ(rec.OTH, QStringLiteral("12:45")) << "13:00 less the grace of 15";
    const DailyAttRecord next = day(kDay, kHoliday);
    EXPECT_EQ(next.STATSTR, QStringLiteral("Non-Working Day"));
    EXPECT_EQ(next.TIMEOUT, QStringLiteral("00:00")) << "the swipe belongs to Thursday";
}

namespace {

const QString kMon = QStringLiteral("2024/03/04");
const QString kLate = QStringLiteral("0000000004"); // shift LATEBREAK: its meal break crosses midnight

} // namespace

// Adds card users with nights of other shapes and helpers that compare a stored row with its own
// recalculation. The two ways to judge a day, the passes of a rebuild and the single-record
// recalculation, are held to the same result wherever the tests here do not say otherwise.
class NightBreaks : public AttendanceStation
{
protected:
    // The base class comes first because it creates the tables into which the extra card user and
    // shift are written.
    void SetUp() override
    {
        AttendanceStation::SetUp();
        addNightWorker(kLate, "Late Break", "LATEBREAK", "22:00", "06:00", "23:30", "00:30");
    }

    // A card user whose shift runs from start to end on weekdays, with the
    // meal break breakStart to breakEnd, no grace and a deduction of 00:30.
    void addNightWorker(const QString &card, const char *name, const char *shift, const char *start, const char *end,
        const char *breakStart, const char *breakEnd)
    {
        addUser(card, name, shift, "OPS", "Y");
        std::map<QString, QString> row = { { "T_GRACE", "000" } };
        // Saturday, Sunday and both holiday types are left to addShift, so these nights exist from
        // Monday to Friday.
        for (const char *d : { "MON", "TUE", "WED", "THU", "FRI" })
            setDay(row, d, start, end, "", breakStart, breakEnd, "00:30");
        addShift(QLatin1String(shift), row);
    }

    // The hours of one day type: start, end, meal break start and end.
    struct Hours
    {
        // Start and end are compared as "HH:MM" text: an end before the start makes a night, equal
        // values make a day without hours.
        const char *dayType;
        const char *start;
        const char *end;
        const char *breakStart;
        const char *breakEnd;
    };

    // A card user whose shift has the given hours (no grace, a deduction of
    // 00:30); the day types not given have none.
    void addWorker(const QString &card, const char *shift, std::initializer_list<Hours> hours)
    {
        // The shift's name is used for the card user as well, so each call needs a name of its
        // own; a name used twice would put two shifts of that name in the table.
        addUser(card, shift, shift, "OPS", "Y");
        std::map<QString, QString> row = { { "T_GRACE", "000" } };
        for (const Hours &h : hours)
            setDay(row, h.dayType, h.start, h.end, "", h.breakStart, h.breakEnd, "00:30");
        addShift(QLatin1String(shift), row);
    }

    // Every field of the stored row, by name.
    std::map<QString, std::string> storedRow(const QString &card, const QString &date)
    {
        // An absent row gives an empty map. The values are std::string so that a failing
        // comparison prints them as readable text.
        std::map<QString, std::string> row;
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        if (!t.findKey(date + card))
            return row;
        for (int i = 0; i < t.fieldCount(); ++i)
            row[t.field(i).name()] = t.field(i).asString().toStdString();
        return row;
    }

    // What the single-record recalculation of the stored row, with the row's
    // own times, stores otherwise than the rebuild: field, rebuilt value,
    // recalculated value.
    using Changes = std::map<QString, std::pair<std::string, std::string>>;
    // Feeds the row its own authorised times, dates, breaks and remark, and lists the fields that
    // come out different. The call writes to the table: afterwards the row holds the recalculated
    // values, so a test that still needs the rebuilt row must read it first.
    Changes recalculationChanges(const QString &card, const QString &date)
    {
        const std::map<QString, std::string> before = storedRow(card, date);
        const DailyAttRecord rec = day(card, date);
        // A new engine is used so that it works with the settings as they are now. The overtime
        // choices given to a rebuild in its options are not passed on here; a test that changes
        // them has to write them to the settings as well.
        AttendanceEngine engine(station());
        EXPECT_TRUE(engine.RecalculateRecord(
            card, rec.DATEIN, rec.DATEOUT, rec.ATIMEIN, rec.ATIMEOUT, rec.REMARKS, rec.BTIMEOUT, rec.BTIMEIN));
        const std::map<QString, std::string> after = storedRow(card, date);
        Changes changes;
        // Both maps come from the same table and so have the same fields, which is why at() finds
        // each one.
        for (const auto &[field, value] : before)
            if (after.at(field) != value)
                changes[field] = { value, after.at(field) };
        return changes;
    }

    static std::string describe(const Changes &changes)
    {
        std::string text;
        for (const auto &[field, values] : changes)
            text += " " + field.toStdString() + " " + values.first + " -> " + values.second;
        return text;
    }

    // The recalculation stores what the rebuild stored.
    void expectRecalculationKeeps(const QString &card, const QString &date)
    {
        const Changes changes = recalculationChanges(card, date);
        EXPECT_TRUE(changes.empty()) << qPrintable(card + " " + date) << describe(changes);
    }

    // d's night without a time in, its time out 06:05 on d+1: five minutes
    // late out on d's own hours, nothing else.
    void expectIncompleteNight(const QString &card, const QString &date)
    {
        SCOPED_TRACE(qPrintable(card + " " + date));
        const DailyAttRecord rec = day(card, date);
        // An exit without an arrival gives a figure for the exit alone. Position 4 marks the late
        // out and 5 the incomplete day. No time worked can be computed without a time in, so there
        // is also no overtime, although the grace of these shifts may be zero.
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
        EXPECT_EQ(rec.DATEOUT, dateOf(date).addDays(1).toString(QStringLiteral("yyyy/MM/dd")));
        EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
        EXPECT_EQ(rec.STATSTR, QStringLiteral("I/Complete+Late Out(Warning)"));
        EXPECT_EQ(rec.STATUS, QStringLiteral("000110000000000"));
        EXPECT_EQ(rec.WORKEDH, QStringLiteral("00:00"));
        EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));
        EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00"));
        EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:00"));
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
    }

    static QDate dateOf(const QString &date) { return QDate::fromString(date, QStringLiteral("yyyy/MM/dd")); }

    // Each overnight option's rebuild of from..to; check runs on every result.
    template<typename Check>
    void forEachOption(std::initializer_list<int> options, const QString &from, const QString &to, Check check,
        bool mealBreakOverTime = false)
    {
        // Each option is a complete rebuild over the rows of the one before, so a check also fails
        // if an option leaves something of the previous result behind. The meal break flag is set
        // in the run's options and reaches the passes this way.
        for (const int option : options) {
            SCOPED_TRACE(option);
            AttendanceRunOptions o = overNight(option);
            o.overTime.OTLB = mealBreakOverTime;
            fullRebuild(o, from, to);
            check();
        }
    }
};

// Without a time in it is unknown whether the worker was there during the break, so the swipes at
// 02:05 and 02:55 are not taken as a meal break although they lie in its windows. They still
// belong to the night: Tuesday's row must not use them either.
TEST_F(NightBreaks, ANightWithoutATimeInTakesItsTimeOutFromTheMorningButNoMealBreak)
{
    // Nobody came on the evening of d; the morning of d+1 has swipes up to
    // 06:05, two of them inside the night's meal break windows. They are the
    // night's: d gets its time out and nothing else from them, and the
    // record of d+1 counts none of them.
    const struct
    {
        const char *name;
        bool eveningOfTheNextDay; // in at 21:55 on d+1, out at 06:02 on d+2
    } cases[] = { { "no night on d+1", false }, { "a worked night on d+1", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DayFileRow> morning
            = { { "02:05:00", "Cb", kNight }, { "02:55:00", "Ca", kNight }, { "06:05:00", "Cb", kNight } };
        if (c.eveningOfTheNextDay)
            morning.push_back({ "21:55:00", "Ca", kNight });
        writeDayFile("TR", kTue, morning);
        writeDayFile("TR", kWed,
            c.eveningOfTheNextDay ? std::vector<DayFileRow> { { "06:02:00", "Cb", kNight } }
                                  : std::vector<DayFileRow> {});
        // The meal break overtime is tried both ways because a break wrongly taken from these
        // swipes would then also appear as overtime.
        for (const bool mealBreakOverTime : { false, true }) {
            SCOPED_TRACE(mealBreakOverTime);
            forEachOption(
                { 1, 2, 3 }, kMon, kWed,
                [&] {
                    DailyAttRecord rec = day(kNight, kMon);
                    EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
                    EXPECT_EQ(rec.DATEOUT, kTue);
                    EXPECT_EQ(rec.ATIMEOUT, QStringLiteral("06:05"));
                    EXPECT_EQ(rec.STATSTR, QStringLiteral("I/Complete+Late Out(Warning)"));
                    EXPECT_EQ(rec.STATUS, QStringLiteral("000110000000000"));
                    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
                    EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.WORKEDH, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:00"));
                    EXPECT_EQ(rec.BSTATSTR, QStringLiteral("No Meal Break"));
                    EXPECT_EQ(rec.OTH, QStringLiteral("00:00"));

                    rec = day(kNight, kTue);
                    if (c.eveningOfTheNextDay) {
                        EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:55"));
                        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:02"));
                        EXPECT_EQ(rec.DATEOUT, kWed);
                        EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:05"));
                        EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:02"));
                        EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)"));
                        // 21:55 to 06:02 is 8:07, less the deduction of 00:30.
                        EXPECT_EQ(rec.WORKEDH, QStringLiteral("07:37"));
                        EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00"));
                        EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:00"));
                    } else {
                        EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));
                        EXPECT_EQ(rec.STATUS, QStringLiteral("000001000000000"));
                        EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
                        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
                    }
                    EXPECT_EQ(day(kNight, kWed).STATSTR, QStringLiteral("Absent"));
                },
                mealBreakOverTime);
        }
    }
}

// The exits are in falling order on the clock but rising by date. A search that compared times
// without their dates could give both nights the same exit.
TEST_F(NightBreaks, EachNightWithoutATimeInTakesItsOwnMorning)
{
    // Two evenings without a swipe, each followed by a morning exit; the
    // second exit is earlier in the day than the first.
    writeDayFile("TR", kTue, { { "06:05:00", "Cb", kNight } });
    writeDayFile("TR", kWed, { { "06:02:00", "Cb", kNight } });
    // The range includes Wednesday, which has an exit but no evening. Once that exit is given to
    // Tuesday's night, Wednesday has nothing left and must end as absent.
    forEachOption({ 1, 2, 3 }, kMon, kWed, [&] {
        DailyAttRecord rec = day(kNight, kMon);
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
        EXPECT_EQ(rec.DATEOUT, kTue);
        EXPECT_EQ(rec.STATSTR, QStringLiteral("I/Complete+Late Out(Warning)"));

        rec = day(kNight, kTue);
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:02"));
        EXPECT_EQ(rec.DATEOUT, kWed);
        EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:02"));
        EXPECT_EQ(rec.STATSTR, QStringLiteral("I/Complete+Late Out(Warning)"));

        rec = day(kNight, kWed);
        EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
    });
}

TEST_F(NightBreaks, AnArrivalBeforeTheNightIsReadOnItsOwnDayUnderOptionZero)
{
    // 20:00 to 04:00 with the meal break 21:00 to 21:30. Under option 0 the
    // normal pass alone judges the night, and takes the arrival at 19:55
    // for the break in as well: five minutes before the shift starts, not
    // 22:25 late from a break of the next evening.
    const QString card = QStringLiteral("0000000006");
    addNightWorker(card, "Early Night", "EARLYNIGHT", "20:00", "04:00", "21:00", "21:30");
    writeDayFile("TR", kMon, { { "19:55:00", "Ca", card } });
    writeDayFile("TR", kTue, { { "04:05:00", "Cb", card } });
    // The same expectations are used for the rebuilt and for the recalculated row. The break in is
    // judged as early, so nothing is late and LIH stays zero.
    const auto expectBreak = [&](const DailyAttRecord &rec) {
        EXPECT_EQ(rec.BTIMEIN, QStringLiteral("19:55"));
        EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:00"));
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("I/Complete+Early In(Warning)"));
        EXPECT_EQ(rec.status(13), QLatin1Char('1'));
        EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:00"));
        EXPECT_EQ(rec.LIH, QStringLiteral("00:00"));
    };
    for (const TransactionSource source : { TransactionSource::InAndOutReader, TransactionSource::InReaderOnly }) {
        SCOPED_TRACE(static_cast<int>(source));
        AttendanceRunOptions o = overNight(0);
        o.source = source;
        fullRebuild(o, kMon, kMon);
        const DailyAttRecord rec = day(card, kMon);
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("19:55"));
        EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:05"));
        expectBreak(rec);

        AttendanceEngine engine(station());
        // The recalculation gets the row's own times with Monday as the date out, since the night
        // has no exit under option 0.
        ASSERT_TRUE(
            engine.RecalculateRecord(card, kMon, kMon, rec.TIMEIN, rec.TIMEOUT, QString(), rec.BTIMEOUT, rec.BTIMEIN));
        expectBreak(day(card, kMon));
    }
}

// With in-swipes alone, the direction cannot tell an exit for the break from the return. Each
// swipe is therefore offered to both windows: 23:02 fits the break out, two minutes after 23:00,
// and 23:44 fits the break in, one minute before the end at 23:45.
TEST_F(NightBreaks, InReaderOnlyTriesBothMealBreakWindowsForEverySwipe)
{
    // 20:00 to 04:00 with the meal break 23:00 to 23:45; every swipe an in-swipe.
    const QString card = QStringLiteral("0000000005");
    addNightWorker(card, "Evening", "EVENING", "20:00", "04:00", "23:00", "23:45");
    const QString tue = QStringLiteral("2024/02/06");
    const QString wed = QStringLiteral("2024/02/07");
    writeDayFile("TR", tue, { { "19:55:00", "Ca", card }, { "23:02:00", "Ca", card }, { "23:44:00", "Ca", card } });
    // The time out is an in-swipe too, so under this source the last swipe of the next morning
    // closes the night whatever its code.
    writeDayFile("TR", wed, { { "04:05:00", "Ca", card } });
    for (const int option : { 1, 2, 3 }) {
        SCOPED_TRACE(option);
        AttendanceRunOptions o = overNight(option);
        o.source = TransactionSource::InReaderOnly;
        fullRebuild(o, tue, tue);
        const DailyAttRecord rec = day(card, tue);
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("19:55"));
        EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("23:02"));
        EXPECT_EQ(rec.BTIMEIN, QStringLiteral("23:44"));
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Early In(Good)"));
        EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:02"));
        EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:00"));
    }
}

// The break from 23:30 to 00:30 has its end on another date than its start. Times after midnight
// have to be counted as later than 24:00: 00:10 is 24:10 and thus 40 minutes after 23:30, not
// hours before it.
TEST_F(NightBreaks, AMealBreakAcrossMidnightIsJudgedOnTheNightsClock)
{
    // (a) Out and back before midnight: back 35 minutes before the break ends.
    writeDayFile("TR", kMon, { { "21:55:00", "Ca", kLate }, { "23:35:00", "Cb", kLate }, { "23:55:00", "Ca", kLate } });
    writeDayFile("TR", kTue, { { "06:05:00", "Cb", kLate } });
    forEachOption({ 1, 2, 3 }, kMon, kMon, [&] {
        const DailyAttRecord rec = day(kLate, kMon);
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:55"));
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
        EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("23:35"));
        EXPECT_EQ(rec.BTIMEIN, QStringLiteral("23:55"));
        EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Early In(Good)"));
        EXPECT_EQ(rec.status(12), QLatin1Char('2'));
        EXPECT_EQ(rec.status(13), QLatin1Char('1'));
        EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:05"));
        EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:00"));
        EXPECT_EQ(rec.LIH, QStringLiteral("00:00"));
    });

    // (b) Out and back after midnight: 40 minutes late out, 20 late in.
    writeDayFile("TR", kMon, { { "21:55:00", "Ca", kLate } });
    writeDayFile("TR", kTue, { { "00:10:00", "Cb", kLate }, { "00:50:00", "Ca", kLate }, { "06:05:00", "Cb", kLate } });
    for (const bool mealBreakOverTime : { false, true }) {
        SCOPED_TRACE(mealBreakOverTime);
        forEachOption(
            { 1, 2, 3 }, kMon, kMon,
            [&] {
                const DailyAttRecord rec = day(kLate, kMon);
                EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("00:10"));
                EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:50"));
                EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Late In"));
                EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:40"));
                EXPECT_EQ(rec.BLATEIN, QStringLiteral("00:20"));
                EXPECT_EQ(rec.LIH, QStringLiteral("00:20"));
                // The working hours give 5 minutes of late out; the meal
                // break box adds the 40 minutes of late break out.
                EXPECT_EQ(rec.OTH, mealBreakOverTime ? QStringLiteral("00:45") : QStringLiteral("00:05"));
                EXPECT_EQ(rec.STATSTR, QStringLiteral("Early In+Late Out(Good)+OT"));
            },
            mealBreakOverTime);
    }

    // The recalculation judges the same breaks by the same clock.
    const struct
    {
        const char *breakOut;
        const char *breakIn;
        const char *bStatStr;
        const char *bLateOut;
        const char *bLateIn;
    } cases[] = {
        { "23:35", "23:55", "Late Out+Early In(Good)", "00:05", "00:00" },
        { "00:10", "00:50", "Late Out+Late In", "00:40", "00:20" },
        { "23:20", "00:25", "Early Out+Early In", "00:00", "00:00" },
    };
    AttendanceEngine engine(station());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.breakOut);
        // The date out is Tuesday, as in a rebuilt row. The third case has both times on the early
        // side: 23:20 is ten minutes before the break and 00:25 five minutes before its end, so no
        // minutes are counted.
        ASSERT_TRUE(engine.RecalculateRecord(kLate, kMon, kTue, QStringLiteral("21:55"), QStringLiteral("06:05"),
            QString(), QLatin1String(c.breakOut), QLatin1String(c.breakIn)));
        const DailyAttRecord rec = day(kLate, kMon);
        EXPECT_EQ(rec.BSTATSTR, QLatin1String(c.bStatStr));
        EXPECT_EQ(rec.BLATEOUT, QLatin1String(c.bLateOut));
        EXPECT_EQ(rec.BLATEIN, QLatin1String(c.bLateIn));
        EXPECT_EQ(rec.LIH, QLatin1String(c.bLateIn));
    }
}

// Extra exits during the night must neither end it early nor be left to the next day. The two
// cases put the extra exit after and before the meal break; in both the swipes nearest the break,
// 23:35 and 00:25, are kept as the break.
TEST_F(NightBreaks, EverySwipeBetweenANightsTimeInAndTimeOutIsTheNights)
{
    const struct
    {
        const char *name;
        std::vector<DayFileRow> evening; // on d, after the time in at 21:55
        std::vector<DayFileRow> morning; // on d+1, before the time out at 06:05
    } cases[] = {
        { "a meal break, then a short exit at three", { { "23:35:00", "Cb", kLate } },
            { { "00:25:00", "Ca", kLate }, { "03:00:00", "Cb", kLate }, { "03:10:00", "Ca", kLate } } },
        { "two exits before midnight, the second for the meal break",
            { { "22:30:00", "Cb", kLate }, { "23:35:00", "Cb", kLate } }, { { "00:25:00", "Ca", kLate } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DayFileRow> evening = { { "21:55:00", "Ca", kLate } };
        evening.insert(evening.end(), c.evening.begin(), c.evening.end());
        std::vector<DayFileRow> morning = c.morning;
        morning.push_back({ "06:05:00", "Cb", kLate });
        writeDayFile("TR", kMon, evening);
        writeDayFile("TR", kTue, morning);
        forEachOption({ 1, 2, 3 }, kMon, kTue, [&] {
            DailyAttRecord rec = day(kLate, kMon);
            EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:55"));
            EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
            EXPECT_EQ(rec.DATEOUT, kTue);
            EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
            // From 21:55 to 06:05 is 8:10, less 00:30. The short exits in between are not taken
            // off.
            EXPECT_EQ(rec.WORKEDH, QStringLiteral("07:40"));
            EXPECT_EQ(rec.BTIMEOUT, QStringLiteral("23:35"));
            EXPECT_EQ(rec.BTIMEIN, QStringLiteral("00:25"));
            EXPECT_EQ(rec.BLATEOUT, QStringLiteral("00:05"));
            EXPECT_EQ(rec.BSTATSTR, QStringLiteral("Late Out+Early In(Good)"));

            rec = day(kLate, kTue);
            EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));
            EXPECT_EQ(rec.STATUS, QStringLiteral("000001000000000"));
            EXPECT_EQ(rec.TIMEIN, QStringLiteral("00:00"));
            EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
            EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:00"));
        });
    }
}

// The two nights have different hours, which shows whose hours are used. Judged by Tuesday's end
// at 02:00, the exit at 06:05 would be over four hours late; by Monday's own end it is five
// minutes.
TEST_F(NightBreaks, ANightWithoutATimeInBeforeADifferentNightIsJudgedOnItsOwnNight)
{
    // Monday's night runs 22:00 to 06:00, Tuesday's 18:00 to 02:00. Nobody
    // came on Monday evening; Tuesday's night is worked.
    const QString card = QStringLiteral("0000000008");
    addWorker(card, "TWONIGHTS",
        { { "MON", "22:00", "06:00", "02:00", "03:00" }, { "TUE", "18:00", "02:00", "22:00", "22:30" } });
    writeDayFile("TR", kTue, { { "06:05:00", "Cb", card }, { "17:55:00", "Ca", card } });
    writeDayFile("TR", kWed, { { "02:05:00", "Cb", card } });
    forEachOption({ 1, 2, 3 }, kMon, kTue, [&] {
        expectIncompleteNight(card, kMon);
        const DailyAttRecord rec = day(card, kTue);
        EXPECT_EQ(rec.TIMEIN, QStringLiteral("17:55"));
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("02:05"));
        EXPECT_EQ(rec.DATEOUT, kWed);
        EXPECT_EQ(rec.EARLYIN, QStringLiteral("00:05"));
        EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
        expectRecalculationKeeps(card, kMon);
        expectRecalculationKeeps(card, kTue);
    });
}

TEST_F(NightBreaks, ANightWithoutATimeInTakesItsMorningWhateverTheNextDayIs)
{
    // The night of d ends at 06:05 on d+1, a day with no night hours. The
    // swipes up to then are the night's, on d's own hours; d+1 keeps only its
    // own, as if the night had not been worked. The same holds for a night
    // with a time in at 21:55.
    const QString offTuesday = QStringLiteral("0000000010"); // nights every day but Tuesday
    const QString dayTuesday = QStringLiteral("0000000011"); // Tuesday 08:00 to 17:00
    // The weekdays are listed one by one with Tuesday left out, so that the two card users can
    // share them: one has no hours on Tuesday, the other a day shift.
    const Hours night[]
        = { { "SUN", "22:00", "06:00", "02:00", "03:00" }, { "MON", "22:00", "06:00", "02:00", "03:00" },
              { "WED", "22:00", "06:00", "02:00", "03:00" }, { "THU", "22:00", "06:00", "02:00", "03:00" },
              { "FRI", "22:00", "06:00", "02:00", "03:00" }, { "SAT", "22:00", "06:00", "02:00", "03:00" } };
    addWorker(offTuesday, "OFFTUE", { night[0], night[1], night[2], night[3], night[4], night[5] });
    addWorker(dayTuesday, "DAYTUE",
        { night[0], night[1], { "TUE", "08:00", "17:00", "12:00", "13:00" }, night[2], night[3], night[4], night[5] });
    const QString fri = QStringLiteral("2024/03/01");
    const QString thu = QStringLiteral("2024/03/07");
    const struct
    {
        const char *name;
        QString card;
        QString date; // d
        std::vector<DayFileRow> morning; // on d+1, up to the night's 06:05
        std::vector<DayFileRow> ownSwipes; // on d+1, the day's own
        // When set, the overtime choice for non-working days is on. A swipe of the night wrongly
        // counted for the day off would then produce overtime there.
        bool nonWorkingDayOverTime = false;
    } cases[] = {
        { "a day off", offTuesday, kMon, { { "06:05:00", "Cb", offTuesday } }, {} },
        { "a day off, swipes inside the night, the Non-Working Day box ticked", offTuesday, kMon,
            { { "02:05:00", "Cb", offTuesday }, { "02:55:00", "Ca", offTuesday }, { "06:05:00", "Cb", offTuesday } },
            {}, true },
        { "a Saturday off", kNight, fri, { { "06:05:00", "Cb", kNight } }, {} },
        { "a holiday without hours", kNight, thu, { { "06:05:00", "Cb", kNight } }, {} },
        { "a day shift", dayTuesday, kMon, { { "06:05:00", "Cb", dayTuesday } },
            { { "07:55:00", "Ca", dayTuesday }, { "17:05:00", "Cb", dayTuesday } } },
    };
    IniFile &ini = station().settings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString next = dateOf(c.date).addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        // The choice is written to the settings for the recalculation and set in the options for
        // the rebuild. If the two differed, the comparison of the two ways would fail for that
        // reason alone.
        ini.writeInteger(QStringLiteral("Attendance"), QStringLiteral("OTNWD"), c.nonWorkingDayOverTime ? 1 : 0);
        for (const bool timeIn : { false, true }) {
            SCOPED_TRACE(timeIn ? "with a time in" : "without a time in");
            // d+1 as its own swipes alone make it.
            writeDayFile("TR", c.date, {});
            writeDayFile("TR", next, c.ownSwipes);
            AttendanceRunOptions o = overNight(3);
            o.overTime.OTNWD = c.nonWorkingDayOverTime;
            fullRebuild(o, c.date, next);
            // The reference row is built from the next day's own swipes, with no night before it
            // and none of the night's morning swipes in the file. Later the same row, made with
            // the night's swipes present, has to equal it.
            const std::map<QString, std::string> alone = storedRow(c.card, next);

            writeDayFile("TR", c.date,
                timeIn ? std::vector<DayFileRow> { { "21:55:00", "Ca", c.card } } : std::vector<DayFileRow> {});
            std::vector<DayFileRow> nextDay = c.morning;
            nextDay.insert(nextDay.end(), c.ownSwipes.begin(), c.ownSwipes.end());
            writeDayFile("TR", next, nextDay);
            // The reference is kept while the three options run, so each is measured against the
            // same row.
            for (const int option : { 1, 2, 3 }) {
                SCOPED_TRACE(option);
                o.rebuildOption = option;
                fullRebuild(o, c.date, next);
                if (timeIn) {
                    const DailyAttRecord rec = day(c.card, c.date);
                    EXPECT_EQ(rec.TIMEIN, QStringLiteral("21:55"));
                    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("06:05"));
                    EXPECT_EQ(rec.DATEOUT, next);
                    EXPECT_EQ(rec.LATEOUT, QStringLiteral("00:05"));
                } else {
                    expectIncompleteNight(c.card, c.date);
                }
                // Option 1 leaves a day shift as the creation made it.
                const bool untouched = option == 1 && !c.ownSwipes.empty();
                const std::map<QString, std::string> stored = storedRow(c.card, next);
                for (const auto &[field, value] : alone) {
                    // OVERNIGHT is left out because it records the rebuild option and the
                    // reference was made with option 3. Under option 1 a day shift is not filled
                    // at all, so there the comparison with the filled reference is skipped.
                    if (!untouched && field != QLatin1String("OVERNIGHT")) {
                        EXPECT_EQ(stored.at(field), value) << qPrintable(field);
                    }
                }
                expectRecalculationKeeps(c.card, c.date);
                expectRecalculationKeeps(c.card, next);
            }
        }
    }
    // What the last case left behind after its last option: 07:55 to 17:05 is 9:10, less 00:30
    // gives 08:40. It shows that the equality above was not one of two empty rows.
    const DailyAttRecord rec = day(dayTuesday, kTue);
    EXPECT_EQ(rec.TIMEIN, QStringLiteral("07:55"));
    EXPECT_EQ(rec.TIMEOUT, QStringLiteral("17:05"));
    EXPECT_EQ(rec.WORKEDH, QStringLiteral("08:40"));
}

// 00:00:20 becomes 00:00 when the seconds are cut, and 00:00 stands for "no time". The exit
// therefore cannot be stored as a time out, but it must not end the search either: 01:51 follows
// and is 04:09 before the end at 06:00.
TEST_F(NightBreaks, AnExitAtMidnightLeavesTheNightsLaterExitToTheNightAlone)
{
    // Out at 00:00 (which reads as no time) and again at 01:51: the night's
    // time out is 01:51, and the next day counts neither.
    writeDayFile("TR", kMon, { { "21:55:00", "Ca", kNight } });
    writeDayFile("TR", kTue, { { "00:00:20", "Cb", kNight }, { "01:51:00", "Cb", kNight } });
    forEachOption({ 1, 2, 3 }, kMon, kTue, [&] {
        DailyAttRecord rec = day(kNight, kMon);
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("01:51"));
        EXPECT_EQ(rec.DATEOUT, kTue);
        EXPECT_EQ(rec.EARLYOUT, QStringLiteral("04:09"));
        rec = day(kNight, kTue);
        EXPECT_EQ(rec.STATSTR, QStringLiteral("Absent"));
        EXPECT_EQ(rec.TIMEOUT, QStringLiteral("00:00"));
    });
}

// Sets out where a night ends and the next day begins when the two overlap. The arrival decides,
// not the clock: an exit after the day shift's start still closes the night as long as nobody has
// arrived for that shift.
TEST_F(NightBreaks, ANightsExitOfTheNextDayIsTheNightsUntilSomeoneArrivesForThatDay)
{
    // Monday's night runs 22:00 to 06:00; Tuesday's own hours come in the
    // morning or are another night. An exit of Tuesday that no arrival of
    // Tuesday comes before is the night's, up to the night's own start, also
    // after Tuesday's hours have begun; once someone arrives for Tuesday,
    // Tuesday's later swipes are its own. An exit at the very minute
    // Tuesday's own night begins opens that night.
    const Hours night = { "MON", "22:00", "06:00", "02:00", "03:00" };
    const struct
    {
        const char *name;
        Hours tuesday;
        std::vector<std::pair<const char *, const char *>> monday; // time, code
        std::vector<std::pair<const char *, const char *>> tuesdaySwipes;
        // Monday's row: time out (on Tuesday unless none), its figures and text.
        const char *timeOut, *lateOut, *earlyOut, *worked, *overTime, *statStr;
        // Tuesday's row.
        const char *tuesdayIn, *tuesdayOut, *tuesdayStatStr;
    } cases[] = {
        { "out after the day shift began, nobody arrived", { "TUE", "07:00", "15:00", "11:00", "12:00" },
            { { "21:55:00", "Ca" } }, { { "07:10:00", "Cb" } }, "07:10", "01:10", "00:00", "08:45", "01:10",
            "Early In+Late Out(Good)+OT", "00:00", "00:00", "Absent" },
        { "out just after an early day shift began", { "TUE", "06:00", "14:00", "10:00", "11:00" },
            { { "21:55:00", "Ca" } }, { { "06:30:00", "Cb" } }, "06:30", "00:30", "00:00", "08:05", "00:30",
            "Early In+Late Out(Good)+OT", "00:00", "00:00", "Absent" },
        { "no time in, out after the day shift began", { "TUE", "07:00", "15:00", "11:00", "12:00" }, {},
            { { "07:10:00", "Cb" } }, "07:10", "01:10", "00:00", "00:00", "00:00", "I/Complete+Late Out(Warning)",
            "00:00", "00:00", "Absent" },
        { "the worker arrives for the day shift", { "TUE", "07:00", "15:00", "11:00", "12:00" },
            { { "21:55:00", "Ca" } }, { { "06:05:00", "Cb" }, { "06:55:00", "Ca" }, { "15:05:00", "Cb" } }, "06:05",
            "00:05", "00:00", "07:40", "00:05", "Early In+Late Out(Good)+OT", "06:55", "15:05",
            "Early In+Late Out(Good)+OT" },
        { "out at the start of the next night", { "TUE", "22:00", "06:00", "02:00", "03:00" }, { { "21:55:00", "Ca" } },
            { { "22:00:00", "Cb" } }, "00:00", "00:00", "00:00", "00:00", "00:00", "Early In+I/Complete(Warning)",
            "00:00", "22:00", "I/Complete+Early Out(Warning)" },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a card user of its own, 0000000101 and up, with a shift of its own, so the
        // rows of earlier cases stay in the table without affecting the later ones.
        const QString card = QStringLiteral("00000001%1").arg(++n, 2, 10, QLatin1Char('0'));
        addWorker(card, QStringLiteral("NEXTDAY%1").arg(n).toLatin1().constData(), { night, c.tuesday });
        std::vector<DayFileRow> monday, tuesday;
        for (const auto &[time, code] : c.monday)
            monday.push_back({ time, code, card });
        for (const auto &[time, code] : c.tuesdaySwipes)
            tuesday.push_back({ time, code, card });
        writeDayFile("TR", kMon, monday);
        writeDayFile("TR", kTue, tuesday);
        for (const int option : { 1, 2, 3 }) {
            SCOPED_TRACE(option);
            fullRebuild(overNight(option), kMon, kTue);
            DailyAttRecord rec = day(card, kMon);
            EXPECT_EQ(rec.TIMEOUT.toStdString(), c.timeOut);
            // A row without a time out keeps its own date as the date out. It is moved to the next
            // day together with the time.
            EXPECT_EQ(rec.DATEOUT, IsNoTime(rec.TIMEOUT) ? kMon : kTue) << qPrintable(rec.DATEOUT);
            EXPECT_EQ(rec.LATEOUT.toStdString(), c.lateOut);
            EXPECT_EQ(rec.EARLYOUT.toStdString(), c.earlyOut);
            EXPECT_EQ(rec.WORKEDH.toStdString(), c.worked);
            EXPECT_EQ(rec.OTH.toStdString(), c.overTime);
            EXPECT_EQ(rec.STATSTR.toStdString(), c.statStr);
            rec = day(card, kTue);
            // Option 1 passes over a day shift's row.
            if (option != 1 || QLatin1String(c.tuesday.start) > QLatin1String(c.tuesday.end)) {
                EXPECT_EQ(rec.TIMEIN.toStdString(), c.tuesdayIn);
                EXPECT_EQ(rec.TIMEOUT.toStdString(), c.tuesdayOut);
                EXPECT_EQ(rec.STATSTR.toStdString(), c.tuesdayStatStr);
            }
            expectRecalculationKeeps(card, kMon);
            expectRecalculationKeeps(card, kTue);
        }
    }
}

// The night begins on Monday and ends on Tuesday, while all swipes lie on Monday. Simple
// differences on one date would give wrong figures, for instance an exit at 05:53 on Monday, a day
// before the end. Early out is therefore limited to the night's length, and overtime to the time
// worked.
TEST_F(NightBreaks, ANightJudgedOnItsOwnDateGetsNoFigureLongerThanItCanBe)
{
    // 22:00 to 06:00, a deduction of 00:30, worked on Monday alone. Its end
    // is on Tuesday: an exit of Monday is an early out of at most the
    // night's eight hours, never overtime, and no overtime exceeds the time
    // worked, whatever the option and the source; the recalculation of the
    // row stores what the rebuild stored.
    const QString card = QStringLiteral("0000000120");
    addWorker(card, "EVENING", { { "MON", "22:00", "06:00", "02:00", "03:00" } });
    const struct
    {
        const char *name;
        TransactionSource source;
        bool earlyInOverTime; // "Include Early In (without Min. Work Time)"
        std::vector<std::pair<const char *, const char *>> monday;
        const char *timeIn, *timeOut, *earlyIn, *earlyOut, *worked, *overTime;
    } cases[] = {
        { "in readers only, back before midnight", TransactionSource::InReaderOnly, false,
            { { "21:55:00", "Ca" }, { "23:35:00", "Ca" } }, "21:55", "23:35", "00:05", "06:25", "01:10", "00:00" },
        { "out before midnight", TransactionSource::InAndOutReader, false,
            { { "21:37:00", "Ca" }, { "23:38:00", "Cb" } }, "21:37", "23:38", "00:23", "06:22", "01:31", "00:00" },
        { "out in the morning before the night", TransactionSource::InAndOutReader, false,
            { { "01:00:00", "Ca" }, { "05:53:00", "Cb" } }, "01:00", "05:53", "21:00", "08:00", "04:23", "00:00" },
        { "early in, out before the night began", TransactionSource::InAndOutReader, true,
            { { "20:00:00", "Ca" }, { "21:30:00", "Cb" } }, "20:00", "21:30", "02:00", "08:00", "01:00", "01:00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DayFileRow> monday;
        for (const auto &[time, code] : c.monday)
            monday.push_back({ time, code, card });
        writeDayFile("TR", kMon, monday);
        writeDayFile("TR", kTue, {});
        // Written for the recalculation, and set in the options below for the rebuild. The value
        // is written in each case, so that a case with it on does not leave it on for another.
        station().settings().writeInteger(
            QStringLiteral("Attendance"), QStringLiteral("OTEIwoMWT"), c.earlyInOverTime ? 1 : 0);
        for (const int option : { 0, 1, 2, 3 }) {
            SCOPED_TRACE(option);
            AttendanceRunOptions o = overNight(option);
            o.source = c.source;
            o.overTime.OTEIwoMWT = c.earlyInOverTime;
            fullRebuild(o, kMon, kMon);
            const DailyAttRecord rec = day(card, kMon);
            EXPECT_EQ(rec.TIMEIN.toStdString(), c.timeIn);
            EXPECT_EQ(rec.TIMEOUT.toStdString(), c.timeOut);
            EXPECT_EQ(rec.DATEOUT, kMon);
            EXPECT_EQ(rec.EARLYIN.toStdString(), c.earlyIn);
            EXPECT_EQ(rec.EARLYOUT.toStdString(), c.earlyOut);
            EXPECT_EQ(rec.LATEOUT.toStdString(), "00:00");
            EXPECT_EQ(rec.WORKEDH.toStdString(), c.worked);
            EXPECT_EQ(rec.OTH.toStdString(), c.overTime);
            expectRecalculationKeeps(card, kMon);
        }
    }
}

namespace {

// The hours of one day type of a random month's shift.
struct RandomHours
{
    const char *start;
    const char *end;
    const char *breakStart;
    const char *breakEnd;
};

// Equal start and end mark a day without hours, the same convention the shift table uses. The
// checks below test for this equality and not for the zeros themselves.
const RandomHours kNoHours = { "00:00", "00:00", "00:00", "00:00" };
// Nights with their meal break after, across and before midnight, one that
// ends at midnight; and day shifts.
const RandomHours kNightShapes[] = { { "22:00", "06:00", "02:00", "03:00" }, { "22:00", "06:00", "23:30", "00:30" },
    { "20:00", "04:00", "21:00", "21:30" }, { "18:00", "02:00", "22:00", "22:30" },
    { "16:00", "00:00", "19:00", "19:30" } };
// Both day shapes end before midnight and start after the longest night has ended, so an overlap
// with a night comes from the swipes and not from the hours.
const RandomHours kDayShapes[] = { { "08:00", "17:00", "12:00", "13:00" }, { "09:00", "18:00", "13:00", "13:45" } };
// Sunday first, as QDate::dayOfWeek() % 7 counts.
const char *const kDayTypes[] = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" };

// Gives the minute of the day, 1320 for "22:00". A night's end is smaller than its start in this
// measure, so callers add 1440 to times that belong to the next date.
int minutesOf(const char *time)
{
    return QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 60000;
}

} // namespace

// Random months: card users on day shifts and on nights of every shape,
// with days off and holidays between nights, leave, nights without a time
// in, nights worked before midnight only, nights that end after the next
// day's shift began (with and without an arrival for it), duplicate and
// out-of-order swipes, in TR and TC files, rebuilt under a random rebuild
// option, transaction source, door choice and overtime boxes. Every stored
// row: its recalculation stores the same, no swipe is on two rows, no
// figure of a night is longer than it can be, a night's time out is its
// last exit of the next day before anyone arrived for that day; the roll-up
// sums the days; a day shift's rows do not depend on others' nights.
class RandomMonths : public NightBreaks
{
protected:
    // The first kDayShiftCards cards have day shifts and no nights. Their numbers are the lowest,
    // which the last step of the test uses to pick out their swipes by comparing card numbers.
    static constexpr int kCards = 6;
    static constexpr int kDayShiftCards = 2;

    struct Card
    {
        QString number;
        std::map<QString, RandomHours> hours; // by day type
    };

    // Owns its texts, unlike DayFileRow. writeDayFiles hands out pointers into these objects, so
    // m_swipes must not change while a file is being written.
    struct PlannedSwipe
    {
        QString card;
        QDate date;
        QByteArray time; // "HH:MM:SS"
        QByteArray code;
        bool tc; // in the TC file, which keeps no door
        bool otherDoor; // at Dock, which does not count with "Selected Doors"
    };

    // Two weeks with Christmas (holiday type I) and Boxing Day (type II).
    const QDate m_first = QDate(2024, 12, 16);
    // Fourteen days from a Monday to a Sunday, so each weekday occurs twice, except where one of
    // the two holidays takes its place.
    const QDate m_last = QDate(2024, 12, 29);
    std::mt19937 m_random;
    std::vector<Card> m_cards;
    std::vector<PlannedSwipe> m_swipes;

    // The generator's sequence for a seed is fixed by the C++ standard, and the remainder is used
    // in place of a library distribution, whose results may differ between libraries. n must be
    // above zero.
    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // Both ends are included: between(-30, 20) is -30 plus a number from 0 to 50.
    int between(int low, int high) { return low + below(high - low + 1); }
    static QString text(const QDate &date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

    // Repeats the engine's choice of day type for these two weeks: holidays before weekdays, and
    // the first type for 25 December, which is in both lists. Sunday is day 7 for QDate, and the
    // remainder turns it into 0, the first entry of kDayTypes.
    static QString dayTypeOf(const QDate &date)
    {
        if (date.month() == 12 && date.day() == 25)
            return QStringLiteral("HL1");
        if (date.month() == 12 && date.day() == 26)
            return QStringLiteral("HL2");
        return QLatin1String(kDayTypes[date.dayOfWeek() % 7]);
    }

    // The card users, their shifts and their leave, made anew.
    void makeCards()
    {
        // The tables are made anew, so the card users of SetUp and those of the previous seed are
        // gone and their days are no longer made. The holiday tables are left as they are.
        TPortalisDB &db = station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        m_cards.clear();
        for (int i = 0; i < kCards; ++i) {
            Card card;
            card.number = QStringLiteral("00000002%1").arg(i, 2, 10, QLatin1Char('0'));
            const bool dayShift = i < kDayShiftCards;
            std::map<QString, QString> row = { { "T_GRACE", below(2) ? "000" : "010" } };
            for (const char *type : kDayTypes) {
                const QString t = QLatin1String(type);
                RandomHours h = kNoHours;
                // Drawn for day-shift cards as well. For the others 0 to 5 gives a night, 6 and 7
                // a day shift and 8 and 9 no hours, so days off and day shifts come to lie between
                // nights.
                const int r = below(10);
                // Day-shift cards have hours on weekdays and on the second holiday type, and
                // always the same shape per card: 08:00 for the first card and 09:00 for the
                // second.
                if (dayShift && t != QLatin1String("SUN") && t != QLatin1String("SAT") && t != QLatin1String("HL1"))
                    h = kDayShapes[i % 2];
                else if (!dayShift && r < 6)
                    h = kNightShapes[below(5)];
                else if (!dayShift && r < 8)
                    h = kDayShapes[below(2)];
                card.hours[t] = h;
                setDay(row, type, h.start, h.end, below(4) ? "" : "07:00", h.breakStart, h.breakEnd, "00:30");
            }
            const QByteArray name = QStringLiteral("RANDOM%1").arg(i).toLatin1();
            addUser(card.number, name.constData(), name.constData(), "OPS", below(5) ? "Y" : "N");
            addShift(QLatin1String(name), row);
            for (QDate d = m_first; d <= m_last; d = d.addDays(1))
                if (below(25) == 0)
                    addLeave(card.number, text(d), below(2) ? "AL" : "SL", below(2) ? "Y" : "N", below(2) ? "Y" : "N");
            m_cards.push_back(card);
        }
    }

    // A swipe at minute of day d (before 0 or from 1440 on: another day's).
    void plan(const Card &card, const QDate &d, int minute, bool in)
    {
        // Rounds down, which plain division does not do below zero. Minute 1500 gives one day and
        // 01:00; minute -60 gives minus one day and 23:00, since 1499 / 1440 is 1.
        const int dayShift = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
        const int m = minute - dayShift * 1440;
        const QByteArray time = QStringLiteral("%1:%2:%3")
                                    .arg(m / 60, 2, 10, QLatin1Char('0'))
                                    .arg(m % 60, 2, 10, QLatin1Char('0'))
                                    .arg(below(60), 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        const QByteArray code = in ? (below(4) ? "Ca" : "Ia") : (below(4) ? "Cb" : "Ib");
        // The random seconds are cut off by the engine, so two swipes can share a minute without
        // being equal in the file. About one swipe in eight goes into the second file and one in
        // ten to a door that is not an attendance door.
        m_swipes.push_back({ card.number, d.addDays(dayShift), time, code, below(8) == 0, below(10) == 0 });
    }

    // Each card user's days: absent, worked with or without a meal break,
    // a night without a time in, a day off worked now and then, and odd
    // swipes (twice the same, an exit before the arrival, 00:00 and 23:59).
    void makeSwipes()
    {
        m_swipes.clear();
        for (const Card &card : m_cards) {
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                const std::size_t firstOfDay = m_swipes.size();
                const RandomHours &h = card.hours.at(dayTypeOf(d));
                // One draw decides the day: below 15 nobody comes, from 15 to 24 the arrival is
                // left out but later swipes may follow, and from 25 on there is an arrival.
                const int r = below(100);
                if (QLatin1String(h.start) == QLatin1String(h.end)) {
                    if (r < 10) {
                        plan(card, d, between(600, 660), true);
                        plan(card, d, between(780, 900), false);
                    }
                } else if (r >= 15) {
                    const int start = minutesOf(h.start);
                    int end = minutesOf(h.end);
                    // Puts the end on the clock of the day the shift starts on. A night from 16:00
                    // to 00:00 gets 1440, so an end at midnight also counts as the next day.
                    if (end <= start)
                        end += 1440;
                    // A night may be worked before midnight only, or end
                    // after the next day's own shift has begun, with or
                    // without an arrival for that shift before the exit.
                    const RandomHours &next = card.hours.at(dayTypeOf(d.addDays(1)));
                    const bool beforeTheNextDayShift = end >= 1440 && minutesOf(next.start) < minutesOf(next.end);
                    // One night in six is worked before midnight only and one in six is a
                    // candidate for running into the next day's shift. Day shifts get -1, which
                    // matches neither.
                    const int shape = end >= 1440 ? below(6) : -1;
                    if (r >= 25)
                        plan(card, d, start + between(-30, 20), true);
                    if (shape == 0) {
                        // Capped at 23:59 so that the swipe stays on the night's own date. Its
                        // direction is random, so it can also be a second arrival with no exit at
                        // all.
                        plan(card, d, std::min(1439, start + between(15, 100)), below(2));
                    } else {
                        if (below(2)) {
                            int breakStart = minutesOf(h.breakStart);
                            int breakEnd = minutesOf(h.breakEnd);
                            // Moves the parts of the break that lie after midnight to the next
                            // day. For a break from 23:30 to 00:30 in a night from 22:00 the start
                            // stays at 1410 and the end becomes 1470.
                            if (breakStart < start)
                                breakStart += 1440;
                            if (breakEnd < start)
                                breakEnd += 1440;
                            plan(card, d, breakStart + between(-10, 15), false);
                            plan(card, d, breakEnd + between(-15, 20), true);
                        }
                        if (shape == 1 && beforeTheNextDayShift) {
                            const int nextStart = 1440 + minutesOf(next.start);
                            // Half of these exits come after an arrival of 1 to 40 minutes before
                            // the next shift begins. The exit then belongs to that shift,
                            // otherwise to the night, although both look the same from their time
                            // alone.
                            if (below(2))
                                plan(card, d, nextStart - between(1, 40), true);
                            plan(card, d, nextStart + between(0, 90), false);
                        } else if (below(10)) {
                            plan(card, d, end + between(-20, 25), false);
                        }
                    }
                    // An exit an hour before the shift begins, which has no arrival before it on
                    // this shift.
                    if (below(12) == 0)
                        plan(card, d, start - 60, false);
                }
                // The size test also keeps below from being called with zero on a day without
                // swipes. The copy is exact, with the same seconds, file and door.
                if (m_swipes.size() > firstOfDay && below(10) == 0)
                    m_swipes.push_back(m_swipes[firstOfDay + below(int(m_swipes.size() - firstOfDay))]);
                if (below(20) == 0)
                    plan(card, d, below(2) ? 0 : 1439, below(2));
            }
        }
    }

    // The day files of the month and the day after, with the swipes of the
    // card users kept.
    void writeDayFiles(const std::function<bool(const QString &card)> &kept)
    {
        // Goes one day past the range, where the last nights end. Files are written for all dates,
        // also with no rows, so that nothing of the previous seed or of the swipes left out stays
        // behind.
        for (QDate d = m_first; d <= m_last.addDays(1); d = d.addDays(1)) {
            for (const bool tc : { false, true }) {
                std::vector<DayFileRow> rows;
                for (const PlannedSwipe &s : m_swipes)
                    if (s.date == d && s.tc == tc && kept(s.card))
                        rows.push_back({ s.time.constData(), s.code.constData(), s.card,
                            tc ? "" : (s.otherDoor ? "Dock" : "Front") });
                writeDayFile(tc ? "TC" : "TR", text(d), rows);
            }
        }
    }

    // Every rebuild option with both transaction sources in turn; the doors
    // and the overtime boxes at random.
    AttendanceRunOptions optionsOfMonth(unsigned month)
    {
        AttendanceRunOptions o;
        // The option runs through 0 to 3 and the source changes after every four months, so eight
        // months in a row cover all pairs. The 32 seeds of the test go through them four times.
        o.rebuildOption = int(month % 4);
        o.source = (month / 4) % 2 ? TransactionSource::InReaderOnly : TransactionSource::InAndOutReader;
        o.doors = below(4) ? DoorChoice::AllDoors : DoorChoice::SelectedDoors;
        o.attendanceDoors = QStringList { QStringLiteral("Front") };
        OverTimeOptions &ot = o.overTime;
        IniFile &ini = station().settings();
        // The recalculation reads the boxes from the settings.
        for (auto [key, box] : { std::pair { "OTEI", &ot.OTEI }, { "OTEO", &ot.OTEO }, { "OTLI", &ot.OTLI },
                 { "OTLO", &ot.OTLO }, { "OTLB", &ot.OTLB }, { "OTNWD", &ot.OTNWD }, { "OTEIwMWT", &ot.OTEIwMWT },
                 { "OTEIwoMWT", &ot.OTEIwoMWT } }) {
            *box = below(2);
            ini.writeInteger(QStringLiteral("Attendance"), QLatin1String(key), *box ? 1 : 0);
        }
        return o;
    }

    // Every stored row, by card and date, read in one walk.
    using Row = std::map<QString, std::string>;
    // Opened read-only and walked once, because the checks need every row of the month and a
    // lookup for each would open the table again and again. The key is card before date, the
    // reverse of allDays.
    std::map<std::pair<QString, QString>, Row> storedRows()
    {
        std::map<std::pair<QString, QString>, Row> rows;
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            Row row;
            for (int i = 0; i < t.fieldCount(); ++i)
                row[t.field(i).name()] = t.field(i).asString().toStdString();
            rows[{ QString::fromStdString(row.at(QStringLiteral("CARDNO"))),
                QString::fromStdString(row.at(QStringLiteral("DATEIN"))) }]
                = row;
        }
        return rows;
    }

    // The rows of the day-shift card users.
    std::vector<Row> dayShiftRows()
    {
        // A day without a row is kept as an empty entry, so both lists have the same length and
        // order and can be compared as a whole.
        const auto rows = storedRows();
        std::vector<Row> kept;
        for (int i = 0; i < kDayShiftCards; ++i)
            for (QDate d = m_first; d <= m_last; d = d.addDays(1))
                kept.push_back(
                    rows.count({ m_cards[i].number, text(d) }) ? rows.at({ m_cards[i].number, text(d) }) : Row());
        return kept;
    }

    // field is unchanged but for its character at position (1-based).
    static bool sameBut(const Changes &changes, const char *field, std::size_t position)
    {
        // A field that did not change counts as equal. If it did, the character at the position is
        // made the same on both sides before comparing, so a difference anywhere else still
        // counts. The position is counted from 1, as in DailyAttRecord::status.
        const auto it = changes.find(QLatin1String(field));
        if (it == changes.end())
            return true;
        std::string a = it->second.first;
        std::string b = it->second.second;
        if (a.size() < position || b.size() < position)
            return a == b;
        a[position - 1] = b[position - 1] = '0';
        return a == b;
    }

    // Where the passes and the recalculation are given different rules, the
    // recalculation of a row may differ from the rebuild in these ways only.
    bool allowedDifference(const Card &card, const DailyAttRecord &rec, const Changes &changes)
    {
        // True when all changed fields are in the list. Each rule below uses it, so a difference
        // in some further field is reported even when the rest of the rule fits.
        const auto only = [&](std::initializer_list<const char *> fields) {
            for (const auto &[field, values] : changes)
                if (std::find_if(fields.begin(), fields.end(), [&](const char *f) { return field == QLatin1String(f); })
                    == fields.end())
                    return false;
            return true;
        };
        const RandomHours &h = card.hours.at(dayTypeOf(dateOf(rec.DATEIN)));
        const bool withoutHours = QLatin1String(h.start) == QLatin1String(h.end);
        // A new row takes its leave on an absent working day only, an
        // evaluation on any day; the rebuild evaluates a day without hours
        // only when it has a swipe.
        if (withoutHours && IsNoTime(rec.TIMEIN) && IsNoTime(rec.TIMEOUT) && only({ "LEAVESTR", "STATSTR", "STATUS" })
            && changes.count(QStringLiteral("LEAVESTR")) && !changes.at(QStringLiteral("LEAVESTR")).second.empty())
            return true;
        // Both status builders call a break out at the meal break start
        // "Late Out" but the one of times across midnight, which the
        // recalculation takes for a day shift's row whose time out is of the
        // next day; the passes judged its meal break on its own day.
        const bool night = QLatin1String(h.start) > QLatin1String(h.end);
        // Only the digit for the break out may differ in STATUS. The times and minutes have to be
        // the same, since no other field is in the list.
        if (!night && rec.DATEOUT != rec.DATEIN && rec.BTIMEOUT == QLatin1String(h.breakStart)
            && only({ "BSTATSTR", "STATUS" }) && sameBut(changes, "STATUS", 12))
            return true;
        // A day shift's day worked for less than its meal deduction: the
        // normal pass keeps the time worked, the recalculation of a day on
        // one date takes the deduction down to nothing.
        if (!night && rec.DATEOUT == rec.DATEIN && only({ "WORKEDH" })
            && TimeToMinutes(rec.TIMEOUT) - TimeToMinutes(rec.TIMEIN) < 30
            && changes.at(QStringLiteral("WORKEDH")).second == "00:00")
            return true;
        return false;
    }

    // The day's row, hours and swipes, and the next day's, for a failure.
    std::string describeDay(const Card &card, const QDate &d, const DailyAttRecord &rec)
    {
        std::string out = qPrintable(QStringLiteral("row %1 %2-%3 %4 break %5/%6 %7 [%8]")
                                         .arg(rec.DATEIN, rec.TIMEIN, rec.TIMEOUT, rec.DATEOUT, rec.BTIMEOUT,
                                             rec.BTIMEIN, rec.STATSTR, rec.STATUS));
        // Two dates are printed because a night's row is explained by the swipes and hours of
        // both.
        for (const QDate &date : { d, d.addDays(1) }) {
            const RandomHours &h = card.hours.at(dayTypeOf(date));
            out += qPrintable(QStringLiteral("\n%1 %2 %3-%4 break %5-%6:")
                                  .arg(text(date), dayTypeOf(date), QLatin1String(h.start), QLatin1String(h.end),
                                      QLatin1String(h.breakStart), QLatin1String(h.breakEnd)));
            for (const PlannedSwipe &s : m_swipes)
                if (s.card == card.number && s.date == date)
                    out += " " + s.code.toStdString() + " " + s.time.toStdString() + (s.tc ? " TC" : "")
                        + (s.otherDoor ? " Dock" : "");
        }
        return out;
    }

    // No swipe is the time in or time out of two rows: no more rows name a
    // card's minute than it has swipes.
    void expectEverySwipeOnOneRowAtMost()
    {
        std::map<QString, int> swipes;
        // Counted by minute, since that is all a day row keeps. A swipe that was planned twice
        // counts twice and may therefore appear in two rows.
        for (const PlannedSwipe &s : m_swipes)
            ++swipes[s.card + text(s.date) + QLatin1String(s.time.left(5))];
        std::map<QString, std::vector<std::pair<const Card *, DailyAttRecord>>> claims; // the rows naming a minute
        const auto rows = storedRows();
        for (const Card &card : m_cards) {
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                const Row &row = rows.at({ card.number, text(d) });
                DailyAttRecord rec;
                for (auto [member, field] :
                    { std::pair { &DailyAttRecord::DATEIN, "DATEIN" }, { &DailyAttRecord::DATEOUT, "DATEOUT" },
                        { &DailyAttRecord::TIMEIN, "TIMEIN" }, { &DailyAttRecord::TIMEOUT, "TIMEOUT" },
                        { &DailyAttRecord::BTIMEOUT, "BTIMEOUT" }, { &DailyAttRecord::BTIMEIN, "BTIMEIN" },
                        { &DailyAttRecord::STATSTR, "STATSTR" }, { &DailyAttRecord::STATUS, "STATUS" } })
                    rec.*member = QString::fromStdString(row.at(QLatin1String(field))).trimmed();
                // A set, so a row that uses one swipe both as time in and as time out names it
                // once. The time in belongs to DATEIN and the time out to DATEOUT; for a night
                // these differ.
                std::set<QString> named;
                if (!IsNoTime(rec.TIMEIN))
                    named.insert(card.number + rec.DATEIN + rec.TIMEIN);
                if (!IsNoTime(rec.TIMEOUT))
                    named.insert(card.number + rec.DATEOUT + rec.TIMEOUT);
                for (const QString &key : named)
                    claims[key].push_back({ &card, rec });
            }
        }
        for (const auto &[key, named] : claims) {
            // The lookup gives 0 for a minute in which the card had no swipe, so a row with a time
            // that nobody swiped is reported as well.
            if (int(named.size()) <= swipes[key])
                continue;
            std::string all;
            for (const auto &[card, rec] : named)
                all += "\n" + describeDay(*card, dateOf(rec.DATEIN), rec);
            ADD_FAILURE() << "named by " << named.size() << " rows: " << qPrintable(key) << all;
        }
    }

    // Also true for the night that ends at 00:00, because "16:00" is greater than "00:00" as text.
    static bool isNight(const RandomHours &h) { return QLatin1String(h.start) > QLatin1String(h.end); }

    // No figure of a night is longer than it can be: no early out or late in
    // longer than the night, nor a late out on one date; no overtime beyond
    // the time worked.
    void expectNoFigureLongerThanItCanBe()
    {
        const auto rows = storedRows();
        for (const Card &card : m_cards)
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                const RandomHours &h = card.hours.at(dayTypeOf(d));
                if (!isNight(h))
                    continue;
                const Row &row = rows.at({ card.number, text(d) });
                const auto minutes = [&](const char *field) {
                    return TimeToMinutes(QString::fromStdString(row.at(QLatin1String(field))));
                };
                // The end moved to the next day less the start: 22:00 to 06:00 gives 360 + 1440 -
                // 1320 = 480 minutes.
                const int length = minutesOf(h.end) + 1440 - minutesOf(h.start);
                const bool oneDate = row.at(QStringLiteral("DATEOUT")) == row.at(QStringLiteral("DATEIN"));
                // A late out is limited just for rows that end on their own date. An exit on the
                // next day may be later than the end by more than the night's length, if nobody
                // arrives in between.
                const bool fits = minutes("EARLYOUT") <= length && minutes("LATEIN") <= length
                    && (!oneDate || minutes("LATEOUT") <= length) && minutes("OTH") <= minutes("WORKEDH");
                const DailyAttRecord rec = day(card.number, text(d));
                EXPECT_TRUE(fits) << qPrintable(card.number + " " + text(d)) << " EARLYOUT "
                                  << row.at(QStringLiteral("EARLYOUT")) << " LATEIN "
                                  << row.at(QStringLiteral("LATEIN")) << " LATEOUT "
                                  << row.at(QStringLiteral("LATEOUT")) << " OTH " << row.at(QStringLiteral("OTH"))
                                  << " WORKEDH " << row.at(QStringLiteral("WORKEDH")) << "\n"
                                  << describeDay(card, d, rec);
            }
    }

    // With an out reader, a night's time out is the last exit of the next
    // day that comes before anyone arrives for that day (an entry from the
    // night's end on), up to the night's own start; where an entry before
    // the night's end did not follow an exit, or at the very minute of the
    // night's start, only an exit before the next day's own hours counts.
    void expectTheNightsExitsOfTheNextDay(const AttendanceRunOptions &options)
    {
        // Option 0 has no overnight pass, and with in-readers only an entry can be the time out,
        // so the rule of exits does not apply to either.
        if (options.rebuildOption == 0 || options.source != TransactionSource::InAndOutReader)
            return;
        const auto rows = storedRows();
        for (const Card &card : m_cards)
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                const RandomHours &h = card.hours.at(dayTypeOf(d));
                const Row &row = rows.at({ card.number, text(d) });
                // A day with leave has its times cleared and says nothing about how swipes were
                // shared out.
                if (!isNight(h) || !row.at(QStringLiteral("LEAVESTR")).empty())
                    continue;
                const RandomHours &next = card.hours.at(dayTypeOf(d.addDays(1)));
                const bool nextHasHours = QLatin1String(next.start) != QLatin1String(next.end);
                std::vector<const PlannedSwipe *> counted;
                // Filters the swipes as the passes do. With "Selected Doors", a swipe of the
                // second file is left out because it has no door name, and one at Dock because it
                // is not in the list.
                for (const PlannedSwipe &s : m_swipes)
                    if (s.card == card.number && (s.date == d || s.date == d.addDays(1))
                        && (options.doors == DoorChoice::AllDoors || (!s.tc && !s.otherDoor)))
                        counted.push_back(&s);
                // Sorted by date and minute, since the seconds do not reach the work table.
                std::stable_sort(counted.begin(), counted.end(), [](const PlannedSwipe *a, const PlannedSwipe *b) {
                    return a->date != b->date ? a->date < b->date : a->time.left(5) < b->time.left(5);
                });
                bool tie = false;
                for (std::size_t i = 1; i < counted.size(); ++i)
                    tie = tie
                        || (counted[i]->date == counted[i - 1]->date
                            && counted[i]->time.left(5) == counted[i - 1]->time.left(5));
                // Two swipes of one minute have no order that the rule could rely on, so such a
                // day is passed over and not judged by a guess.
                if (tie)
                    continue;
                // arrived ends the night's claim to later exits. unclear and unknown both mean
                // that entries before the night's end leave it open whom a later exit belongs to;
                // unclear follows from two entries in a row, unknown from an entry that is the
                // first swipe of the next day.
                bool arrived = false, unclear = false, unknown = false;
                QString expected;
                for (std::size_t i = 0; i < counted.size(); ++i) {
                    const PlannedSwipe &s = *counted[i];
                    if (s.date == d)
                        continue;
                    const QString tm = QLatin1String(s.time.left(5));
                    const bool in = s.code == "Ca" || s.code == "Ia";
                    if (in) {
                        if (!(tm < QLatin1String(h.end)))
                            arrived = true;
                        else if (i == 0 || counted[i - 1]->date != s.date)
                            unknown = true; // after a swipe of d the night may or may not have counted
                        else if (counted[i - 1]->code == "Ca" || counted[i - 1]->code == "Ia")
                            unclear = true;
                        continue;
                    }
                    // After an arrival, or past the start of the night's own hours a day later,
                    // exits belong to the next day.
                    if (arrived || tm > QLatin1String(h.start))
                        continue;
                    const bool beforeTheNextDaysHours = !nextHasHours || tm < QLatin1String(next.start);
                    // In doubtful cases an exit counts for the night just before the next day's
                    // own hours begin. If that cannot be settled from the swipes, "?" marks the
                    // whole night as not to be judged, and the mark is not overwritten by later
                    // exits.
                    if ((unknown || unclear || tm == QLatin1String(h.start)) && !beforeTheNextDaysHours) {
                        if (unknown && !unclear && tm != QLatin1String(h.start))
                            expected = QStringLiteral("?");
                        continue;
                    }
                    if (expected != QLatin1String("?"))
                        expected = tm;
                }
                const QString nextDate = text(d.addDays(1));
                const QString timeOut = QString::fromStdString(row.at(QStringLiteral("TIMEOUT")));
                const QString dateOut = QString::fromStdString(row.at(QStringLiteral("DATEOUT")));
                // An expected exit at 00:00 reads as no time in the row and cannot be compared
                // either.
                if (expected == QLatin1String("?") || IsNoTime(expected))
                    continue;
                const DailyAttRecord rec = day(card.number, text(d));
                // With no exit expected, the row must have no time out on the next day; one on its
                // own date is allowed. Otherwise date and time must both match.
                const bool holds = expected.isEmpty() ? dateOut != nextDate || IsNoTime(timeOut)
                                                      : dateOut == nextDate && timeOut == expected;
                EXPECT_TRUE(holds) << "the night's exit of the next day "
                                   << (expected.isEmpty() ? "none" : qPrintable(expected)) << ": "
                                   << describeDay(card, d, rec);
            }
    }

    // Each card user's row of the roll-up adds up the flags and times of its
    // days.
    void expectTheRollUpSumsTheDays()
    {
        // The roll-up is made from the day table as it stands, so this has to be called while the
        // rows are those of the rebuild and before the recalculations rewrite them.
        MonthlyAtt::RebuildMonth(station().portalisDB(), 12, 2024);
        static const std::pair<const char *, int> counts[]
            = { { "EICOUNT", 1 }, { "EOCOUNT", 2 }, { "LICOUNT", 3 }, { "LOCOUNT", 4 }, { "ICCOUNT", 5 },
                  { "ABCOUNT", 6 }, { "NWCOUNT", 7 }, { "OTCOUNT", 8 }, { "LVCOUNT", 9 } };
        static const std::pair<const char *, const char *> times[] = { { "EITIME", "EARLYIN" }, { "LITIME", "LATEIN" },
            { "EOTIME", "EARLYOUT" }, { "LOTIME", "LATEOUT" }, { "TOTALWH", "WORKEDH" }, { "TOTALOT", "OTH" },
            { "TOTALLIH", "LIH" }, { "TOTALMLO", "BLATEOUT" }, { "TOTALMLI", "BLATEIN" } };
        DbfTable monthly;
        monthly.open(sysData(), QStringLiteral("Kx7MTIME.DBF"), FindTableDef(QStringLiteral("Kx7MTIME"))->indexes);
        monthly.setIndex(QStringLiteral("I_DATE"));
        const auto rows = storedRows();
        for (const Card &card : m_cards) {
            SCOPED_TRACE(qPrintable(card.number));
            // The month's key is the year, month and card, the same order as the daily IAFIELD.
            // The sums run over two weeks only, which is the whole of what the day table holds for
            // these cards.
            ASSERT_TRUE(monthly.findKey(QStringLiteral("2024/12") + card.number));
            std::map<QString, int> sums;
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                const Row &row = rows.at({ card.number, text(d) });
                for (const auto &[field, position] : counts)
                    sums[QLatin1String(field)] += row.at(QStringLiteral("STATUS"))[position - 1] == '1';
                for (const auto &[field, daily] : times)
                    sums[QLatin1String(field)] += TimeToMinutes(QString::fromStdString(row.at(QLatin1String(daily))));
            }
            for (const auto &[field, position] : counts)
                EXPECT_EQ(monthly.fieldByName(QLatin1String(field)).asString().toInt(), sums[QLatin1String(field)])
                    << field;
            for (const auto &[field, daily] : times) {
                // The total of a month can pass 24 hours, so hours and minutes are split by hand:
                // "93:20" is 93 * 60 + 20 = 5580 + 20 = 5600 minutes.
                const QStringList hm = monthly.fieldByName(QLatin1String(field)).asString().split(QLatin1Char(':'));
                EXPECT_EQ(hm.value(0).toInt() * 60 + hm.value(1).toInt(), sums[QLatin1String(field)]) << field;
            }
        }
    }
};

// Each seed makes one month and puts it through all checks. The order within a round matters: the
// checks and the copy of the day-shift rows use the rebuilt table, and the loop of recalculations
// after them overwrites it row by row.
TEST_F(RandomMonths, EveryPathJudgesARowAlike)
{
    for (unsigned seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding in each round makes a month depend on its own seed alone, so a failing one can
        // be run by itself and gives the same draws.
        m_random.seed(seed);
        makeCards();
        makeSwipes();
        writeDayFiles([](const QString &) { return true; });
        const AttendanceRunOptions options = optionsOfMonth(seed);
        SCOPED_TRACE("option " + std::to_string(options.rebuildOption));
        const QString from = text(m_first);
        const QString to = text(m_last);
        fullRebuild(options, from, to);

        expectEverySwipeOnOneRowAtMost();
        expectNoFigureLongerThanItCanBe();
        expectTheNightsExitsOfTheNextDay(options);
        expectTheRollUpSumsTheDays();
        // Kept before the recalculations, which may change a few of these rows in the ways
        // allowedDifference describes. The second rebuild is to be compared with the first and not
        // with those.
        const std::vector<Row> dayShifts = dayShiftRows();
        for (const Card &card : m_cards) {
            for (QDate d = m_first; d <= m_last; d = d.addDays(1)) {
                // Read before the next line, which stores the recalculated row in its place. The
                // rules for allowed differences need the row as the rebuild left it.
                const DailyAttRecord rec = day(card.number, text(d));
                const Changes changes = recalculationChanges(card.number, text(d));
                EXPECT_TRUE(changes.empty() || allowedDifference(card, rec, changes)) << qPrintable(
                    card.number + " " + text(d)) << describe(changes) << "\n" << describeDay(card, d, rec);
            }
        }

        // The same month without the others' swipes.
        writeDayFiles([&](const QString &card) { return card <= m_cards[kDayShiftCards - 1].number; });
        // Uses the same options, so the absence of the other cards' swipes is the only change. The
        // day-shift rows must come out equal in every field.
        fullRebuild(options, from, to);
        EXPECT_EQ(dayShiftRows(), dayShifts);
        // Stops at the first failing month; its trace already names the seed and the option.
        if (HasFailure())
            break;
    }
}
