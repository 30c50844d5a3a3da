// The whole attendance rebuild (option 3, "In and Out Reader") over one month
// of day files made by a generator with a fixed seed: four swipes per working
// day, a share of rows attendance does not take, night shifts and leave. Each
// step is timed, and the time per work transaction is printed for 1,000 and
// 10,000 card users side by side; then one recalculation on a daily table of
// one month against one on a table of twelve months.
//
//   bench_attendance_rebuild [small users [large users]]

#include "attendance/AttendanceEngine.h"
#include "dbase/DbfTable.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

// Builds a throwaway station in a temporary folder, runs the attendance engine on it and prints
// timings. makeStation fills the tables and day files through addRow and openTable, and a single
// random generator feeds its leave, swipe times and extra rows. timeRebuild then runs the engine's
// steps in order, each working on what the earlier ones stored, and hands back rows and
// milliseconds. timeRecalculation takes just the tables and shifts from makeStation and adds its
// own users. main compares two sizes of each as ratios, so the speed of the machine largely
// cancels out.
const QString kFormat = QStringLiteral("yyyy/MM/dd");

// The largest resident size of the process so far, in megabytes.
double peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so a later
    // call also covers everything the process did before.
    return usage.ru_maxrss / 1024.0;
}

void addRow(DbfTable &t, const std::map<QString, QString> &values)
{
    t.append();
    // The map hands out the fields in order of name, not in file order. Fields missing from it are
    // left as append() made them.
    for (const auto &[name, value] : values)
        t.fieldByName(name).setAsString(value);
    t.post();
}

void openTable(DbfTable &t, Station &station, const char *file)
{
    const QString name = QLatin1String(file);
    // The name needs a table definition, because the indexes to open with are taken from it.
    t.open(station.portalisDB().SysDataPath(), name, FindTableDef(name)->indexes);
}

QString clock(int minutes, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> jitter(-12, 12);
    // The remainder of a negative number is negative in C++, hence the second step: minute 5 with
    // a jitter of -12 gives -7, then 1433, which is 23:53. Each call draws from rng twice, so an
    // added or dropped call changes all later data.
    const int m = ((minutes + jitter(rng)) % 1440 + 1440) % 1440;
    std::uniform_int_distribution<int> second(0, 59);
    return QStringLiteral("%1:%2:%3")
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'))
        .arg(second(rng), 2, 10, QLatin1Char('0'));
}

// A station with users card users (one in ten on the night shift) and the
// day files of the month of first, plus the day after it.
void makeStation(Station &station, int users, const QDate &first, const QDate &last)
{
    TPortalisDB &db = station.portalisDB();
    // The tables have to exist before openTable opens them below.
    db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
    db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
    db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
    db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
    db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
    db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);

    DbfTable shifts;
    openTable(shifts, station, "Kx7SHIFT.DBF");
    // The night shift ends at a smaller clock time than it starts, so its work runs over midnight
    // into the next day's file.
    for (const auto &[name, start, end, mealStart, mealEnd] :
        { std::tuple { "DAY", "08:00", "17:00", "12:00", "13:00" },
            std::tuple { "NIGHT", "22:00", "06:00", "02:00", "03:00" } }) {
        std::map<QString, QString> row = { { "T_NAME", name }, { "T_GRACE", "010" } };
        for (const char *d : { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" }) {
            const QString day = QLatin1String(d);
            // Saturday, Sunday and the two HL entries get 00:00 in every time field. For a working
            // day such as MON the names become T_MONS, T_MONE, T_MONMINT, T_MBMONS, T_MBMONE and
            // T_MBMONDEDT.
            const bool works = day != QLatin1String("SUN") && day != QLatin1String("SAT") && !day.startsWith("HL");
            row["T_" + day + "S"] = works ? QLatin1String(start) : QStringLiteral("00:00");
            row["T_" + day + "E"] = works ? QLatin1String(end) : QStringLiteral("00:00");
            row["T_" + day + "MINT"] = QStringLiteral("00:00");
            row["T_MB" + day + "S"] = works ? QLatin1String(mealStart) : QStringLiteral("00:00");
            row["T_MB" + day + "E"] = works ? QLatin1String(mealEnd) : QStringLiteral("00:00");
            row["T_MB" + day + "DEDT"] = works ? QStringLiteral("01:00") : QStringLiteral("00:00");
        }
        addRow(shifts, row);
    }
    DbfTable doors;
    openTable(doors, station, "Kx7DOOR.DBF");
    addRow(doors, { { "T_NAME", "Front" }, { "T_TIMEATT", "Y" } });

    // Leave is drawn for all users before the first swipe, so another number of users also shifts
    // the swipe times.
    std::mt19937 rng(20240201);
    std::bernoulli_distribution leaveDay(0.02);
    std::bernoulli_distribution stray(0.1);
    DbfTable userTable;
    openTable(userTable, station, "Kx7USER.DBF");
    DbfTable leave;
    openTable(leave, station, "Kx7LEAVE.DBF");
    std::vector<QString> cards;
    for (int i = 0; i < users; ++i) {
        const QString card = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
        cards.push_back(card);
        // Users 0, 10, 20 and so on are NIGHT, which are cards 0000000001, 0000000011, 0000000021.
        // The swipe loop repeats this test on i and must agree with it.
        addRow(userTable,
            { { "T_CARDNO", card }, { "T_STAFFN", "User " + card.right(5) }, { "T_SHIFT", i % 10 ? "DAY" : "NIGHT" },
                { "T_DEPART", "OPS" }, { "T_OT", "Y" } });
        // Leave falls on weekends too, and the swipes of a leave day are still written. At 0.02,
        // 1,000 users over 29 days get about 580 rows.
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (leaveDay(rng)) {
                const QString date = d.toString(kFormat);
                addRow(leave,
                    { { "T_CARDNO", card }, { "T_DATE", date }, { "T_TYPE", "AL" }, { "T_FULL", "Y" },
                        { "T_PAID", "Y" }, { "T_INDEX", card + date }, { "T_INDEX2", date + card } });
            }
    }

    const QString logData = station.filePath(QStringLiteral("LOGDATA"));
    // The extra day holds the morning swipes of the night shift that began on the last day.
    for (QDate d = first; d <= last.addDays(1); d = d.addDays(1)) {
        const QString name = QStringLiteral("TR") + d.toString(QStringLiteral("yyyyMMdd"));
        CreateStationTable(TransLogTableDef(name), logData, name, false);
        DbfTable t;
        t.open(logData, name + QStringLiteral(".DBF"));
        const QString date = d.toString(kFormat);
        const bool working = d.dayOfWeek() <= 5;
        // Tuesday to Saturday are the mornings after a working evening. The first file can hold
        // mornings whose evening lies before the month, as on Thursday 1 February 2024.
        const bool nightMorning = d.dayOfWeek() >= 2 && d.dayOfWeek() <= 6;
        for (int i = 0; i < users; ++i) {
            const bool night = i % 10 == 0;
            // Minutes after midnight, before jitter: 470 is 07:50 and 1310 is 21:50. Neighbouring
            // swipes of a user in a file are at least 56 minutes apart and the jitter moves each
            // by at most 12, so they cannot change order.
            std::vector<std::pair<int, const char *>> swipes;
            if (night) {
                // This assigns the whole list, so it must come before the evening swipe is pushed.
                // Monday has just the evening, Saturday just the morning.
                if (nightMorning)
                    swipes = { { 120, "Cb" }, { 180, "Ca" }, { 365, "Cb" } };
                if (working)
                    swipes.push_back({ 1310, "Ca" });
            } else if (working) {
                swipes = { { 470, "Ca" }, { 722, "Cb" }, { 778, "Ca" }, { 1025, "Cb" } };
            }
            for (const auto &[minutes, code] : swipes) {
                addRow(t,
                    { { "DATE", date }, { "TIME", clock(minutes, rng) }, { "TRANS_CODE", code }, { "CARDNO", cards[i] },
                        { "DRNAME", "Front" } });
                // The extra row has the same card and door but a time of its own. One for every
                // ten swipes makes about one row in eleven.
                if (stray(rng))
                    addRow(t,
                        { { "DATE", date }, { "TIME", clock(minutes, rng) }, { "TRANS_CODE", "x01" },
                            { "CARDNO", cards[i] }, { "DRNAME", "Front" } });
            }
        }
    }
}

struct Figures
{
    int workRows = 0;
    // Milliseconds of the engine's steps added up; making the station and counting the rows are
    // left out.
    double total = 0;
};

Figures timeRebuild(int users)
{
    QTemporaryDir dir;
    Station station(dir.path());
    const QDate first(2024, 2, 1);
    const QDate last(2024, 2, 29);
    makeStation(station, users, first, last);

    AttendanceRunOptions o;
    o.rebuildOption = 3;
    o.source = TransactionSource::InAndOutReader;
    o.fromDate = first.toString(kFormat);
    o.toDate = last.toString(kFormat);
    AttendanceEngine engine(station);
    // Set before any step runs, since ProcessNormalRecords and ProcessLeaveRecords are called
    // without a range.
    engine.setOptions(o);

    Figures f;
    QElapsedTimer timer;
    const auto step = [&](const char *name, const std::function<void()> &run) {
        // The timer starts anew for each step, so the printing between steps is not counted.
        timer.start();
        run();
        const double ms = timer.nsecsElapsed() / 1e6;
        f.total += ms;
        std::printf("  %-26s %10.1f ms\n", name, ms);
    };
    std::printf("%d card users, %s to %s\n", users, qPrintable(o.fromDate), qPrintable(o.toDate));
    // Swipes are taken up to 1 March, but daily records are made to 29 February: the last night
    // shift needs its closing swipes, not another day.
    step("BuildWorkTransactions",
        [&] { engine.BuildWorkTransactions(o.fromDate, last.addDays(1).toString(kFormat), o.firstCard, o.lastCard); });
    step("CreateDailyRecords", [&] { engine.CreateDailyRecords(o.fromDate, o.toDate, o.firstCard, o.lastCard); });
    step("ProcessNormalRecords", [&] { engine.ProcessNormalRecords(); });
    step("ProcessOverNightRecords", [&] { engine.ProcessOverNightRecords(o.fromDate, o.toDate); });
    step("ProcessLeaveRecords", [&] { engine.ProcessLeaveRecords(); });
    // Counted without the table's indexes: the count needs none, and building
    // them would make this the largest thing the process ever holds.
    DbfTable work;
    work.open(station.portalisDB().SysDataPath(), QStringLiteral("Kx7WTIME.DBF"));
    f.workRows = work.recordCount();
    // Milliseconds times 1000 are microseconds: 600 ms over 80,000 rows print as 7.50 us. The
    // lower bound of 1 keeps an empty table from dividing by zero.
    std::printf("  %-26s %10.1f ms, %d work transactions, %.2f us each\n", "total", f.total, f.workRows,
        f.total * 1000.0 / std::max(1, f.workRows));
    // The run with the most card users comes last, so this is its peak.
    std::printf("  %-26s %10.1f MB\n", "peak memory (max RSS)", peakMegabytes());
    return f;
}

// One recalculation, averaged over a number of calls, on a daily table of
// months months of users card users; the daily table stays open meanwhile,
// as the daily browser keeps it.
double timeRecalculation(int users, int months)
{
    QTemporaryDir dir;
    Station station(dir.path());
    const QDate first(2023, 1, 1);
    // The last day of the span: twelve months from 1 January 2023 end on 31 December 2023, 365
    // days against 31 for one month.
    const QDate last = first.addMonths(months).addDays(-1);
    // With no users this gives the shifts, the door and empty day files.
    makeStation(station, 0, first, first);
    DbfTable userTable;
    openTable(userTable, station, "Kx7USER.DBF");
    for (int i = 0; i < users; ++i)
        addRow(userTable,
            { { "T_CARDNO", QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')) }, { "T_SHIFT", "DAY" },
                { "T_OT", "Y" } });
    AttendanceEngine engine(station);
    // The card range takes in every ten-digit number, so all users made above are covered.
    engine.CreateDailyRecords(
        first.toString(kFormat), last.toString(kFormat), QStringLiteral("0000000000"), QStringLiteral("9999999999"));
    DbfTable browser;
    openTable(browser, station, "Kx7DTIME.DBF");

    constexpr int calls = 1000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        const QString card = QStringLiteral("%1").arg(i % users + 1, 10, 10, QLatin1Char('0'));
        // Staying within 28 days keeps the dates inside the one-month table, so both sizes
        // recalculate the same cards and dates. With 200 users a pair comes back after 1,400
        // calls, so none repeats within the 1,000.
        const QString date = first.addDays(i % 28).toString(kFormat);
        engine.RecalculateRecord(card, date, date, QStringLiteral("08:05"), QStringLiteral("17:10"), QString(),
            QStringLiteral("12:00"), QStringLiteral("13:00"));
    }
    // Building the card and date strings is part of the time, equally for both sizes.
    const double ms = timer.nsecsElapsed() / 1e6 / calls;
    std::printf("recalculation on %d months (%d rows): %.3f ms\n", months, browser.recordCount(), ms);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0, which runs a station without card users.
    const int small = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 10000;
    const Figures a = timeRebuild(small);
    const Figures b = timeRebuild(large);
    // Still in milliseconds per row; the print below multiplies by 1000.
    const double perA = a.total / std::max(1, a.workRows);
    const double perB = b.total / std::max(1, b.workRows);
    std::printf("time per work transaction: %.2f us at %d, %.2f us at %d: %.2fx (to reach: at most 1.5x)\n",
        perA * 1000, small, perB * 1000, large, perB / perA);

    const double one = timeRecalculation(200, 1);
    const double twelve = timeRecalculation(200, 12);
    // A ratio near 1 means the cost does not grow with the table: 0.30 ms against 0.20 ms is
    // 1.50x. The targets are printed, not enforced, and the exit code stays 0.
    std::printf("recalculation, twelve months against one: %.2fx (to reach: at most 1.5x)\n", twelve / one);
    return 0;
}
