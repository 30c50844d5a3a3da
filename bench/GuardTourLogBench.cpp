// The guard tour log builder over one month of day files made by a generator
// with a fixed seed: every checkpoint of every scheduled shift scanned once a
// day (most inside their windows, some early or late), scans by card users
// who are no guards, and now and then a duress alarm. The whole rebuild is
// timed at one size and at ten times the checkpoints and transactions, and the
// time per transaction of each is printed with their ratio (the larger should
// stay within 1.5 times the smaller).
//
//   bench_guardtour_log [small shifts]     (default 5; the large run takes ten times, at most 50)

#include "dbase/DbfTable.h"
#include "guardtour/log/GuardTourLogBuilder.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <random>

namespace {

// Both the setup tables and the simulated scans loop up to this count, and it is also the step
// between door blocks. Station numbers become two-digit field suffixes such as T_START01 to
// T_START16.
constexpr int kStations = 16;

// Takes the name without its extension, which is added only for opening. Fields and indexes come
// from the same definition, so the two can't disagree.
void open(DbfTable &t, const QString &folder, const QString &name, const TableDef &def)
{
    CreateStationTable(def, folder, name, true);
    t.open(folder, name + QStringLiteral(".DBF"), def.indexes);
}

// Appends one record and sets only the fields named in the map, as text; the others stay as append
// left them.
void addRow(DbfTable &t, const std::map<QString, QString> &values)
{
    t.append();
    for (const auto &[name, value] : values)
        t.fieldByName(name).setAsString(value);
    t.post();
}

// Turns minutes since midnight into four digits without a colon: 387 gives 6 and 27, so "0627".
// The hour wraps at 24.
QString hhmm(int minutes)
{
    return QString::asprintf("%02d%02d", minutes / 60 % 24, minutes % 60);
}

struct Sizes
{
    int transactions = 0;
    // The log rows expected from the builder, added up day by day and compared with its outcome.
    int checkpoints = 0;
    // Covers the builder's Run call alone, not the making of the tables.
    double seconds = 0;
};

// shifts shifts of kStations stations each, every day of September 2026.
Sizes run(int shifts)
{
    // Removed with its contents when run returns, so the two sizes share no files.
    QTemporaryDir dir;
    const QString sys = dir.filePath(QStringLiteral("SYSDATA"));
    const QString log = dir.filePath(QStringLiteral("LOGDATA"));
    QDir().mkpath(sys);
    QDir().mkpath(log);
    // Seeded anew in each run. Rolls and seconds draw from this one generator, so an added or
    // dropped scan changes all the rolls after it.
    std::mt19937 rng(49);
    {
        // The inner block ends the life of these setup tables before the builder starts. The two
        // holiday tables get no rows.
        DbfTable timers, routes, shiftTable, schedules, users, h1, h2;
        open(timers, sys, QStringLiteral("Kx7GTTIMER"), *FindTableDef(QStringLiteral("Kx7GTTIMER")));
        open(routes, sys, QStringLiteral("Kx7GTROUTE"), *FindTableDef(QStringLiteral("Kx7GTROUTE")));
        open(shiftTable, sys, QStringLiteral("Kx7GTSHIFT"), *FindTableDef(QStringLiteral("Kx7GTSHIFT")));
        open(schedules, sys, QStringLiteral("Kx7GTSCHED"), *FindTableDef(QStringLiteral("Kx7GTSCHED")));
        open(users, sys, QStringLiteral("Kx7USER"), *FindTableDef(QStringLiteral("Kx7USER")));
        open(h1, sys, QStringLiteral("Kx7HOLIDAY1"), *FindTableDef(QStringLiteral("Kx7HOLIDAY1")));
        open(h2, sys, QStringLiteral("Kx7HOLIDAY2"), *FindTableDef(QStringLiteral("Kx7HOLIDAY2")));
        std::map<QString, QString> schedule;
        for (int s = 1; s <= shifts; ++s) {
            const QString tag = QString::asprintf("%03d", s);
            std::map<QString, QString> timer { { "T_NAME", tag } };
            std::map<QString, QString> route { { "T_NAME", tag }, { "T_CTLTAG", QStringLiteral("C%1").arg(s) },
                { "T_BUSNO", QString::number((s - 1) % 32 / 16) }, { "T_UNITNO", QString::number((s - 1) % 16) } };
            for (int n = 1; n <= kStations; ++n) {
                // Windows last ten minutes: shift 1, station 1 starts at 360 + 27 = 387, so 06:27
                // to 06:37. The scan loop below repeats this formula and has to change with it.
                const int start = 6 * 60 + (s * 7 + n * 20) % (14 * 60);
                timer[QString::asprintf("T_START%02d", n)] = hhmm(start);
                timer[QString::asprintf("T_END%02d", n)] = hhmm(start + 10);
                // Bus and unit repeat after 32 shifts, so the door number moves up by a block of
                // 16. Shift 1 has doors 00 to 15 on bus 0, unit 0; shift 33 has doors 16 to 31
                // there.
                route[QString::asprintf("T_DRNO%02d", n)] = QString::asprintf("%02d", (s - 1) / 32 * kStations + n - 1);
                route[QString::asprintf("T_DRNAME%02d", n)] = QStringLiteral("D%1-%2").arg(s).arg(n);
            }
            addRow(timers, timer);
            addRow(routes, route);
            // One tag names the timer, the route and the shift, and this row ties them together.
            addRow(shiftTable, { { "T_NAME", tag }, { "T_DESC", "Round" }, { "T_TSNO", tag }, { "T_RTNO", tag } });
            // Collected over the whole loop, as a schedule row holds all the shifts side by side.
            schedule[QString::asprintf("T_SHIFT%02d", s)] = tag;
            for (int g = 0; g < 2; ++g)
                addRow(users,
                    { { "T_CARDNO", QString::asprintf("%010d", s * 10 + g) }, { "T_GTMODE", "Y" },
                        { "T_GTSHIFTNO", tag } });
            addRow(users, { { "T_CARDNO", QString::asprintf("%010d", s * 10 + 9) }, { "T_GTMODE", "N" } });
        }
        // The eight rows differ only in T_NAME, so each lists the same shifts.
        for (int day = 0; day <= 7; ++day) {
            schedule["T_NAME"] = QString::number(day);
            addRow(schedules, schedule);
        }
    }

    Sizes sizes;
    QStringList files;
    const QDate first(2026, 9, 1);
    for (QDate d = first; d.month() == 9; d = d.addDays(1)) {
        const QString name = QStringLiteral("TR") + d.toString(QStringLiteral("yyyyMMdd"));
        files << name + QStringLiteral(".DBF");
        DbfTable day;
        const TableDef def = TransLogTableDef(name);
        open(day, log, name, def);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> second(0, 59);
        // Restarts with each day file, which makes IFIELD unique within a day but not across the
        // month.
        int sequence = 0;
        // Bus, unit and door are worked out as for the route rows, so that a scan lands on its
        // station's door.
        const auto scan = [&](int s, int n, int minutes, const char *code, int card) {
            const QString time = QString::asprintf("%02d:%02d:%02d", minutes / 60 % 24, minutes % 60, second(rng));
            const QString bus = QString::asprintf("%02d", (s - 1) % 32 / 16);
            const QString unit = QString::asprintf("%02d", (s - 1) % 16);
            const QString door = QString::asprintf("%02d", (s - 1) / 32 * kStations + n - 1);
            addRow(day,
                { { "DATE", d.toString(QStringLiteral("yyyy/MM/dd")) }, { "TIME", time }, { "TRANS_CODE", code },
                    { "BUSNO", bus }, { "UNITNO", unit }, { "READERNO", door },
                    { "CARDNO", QString::asprintf("%010d", card) }, { "NAME", "Guard" },
                    { "IFIELD", QString::asprintf("%05d", ++sequence) } });
            ++sizes.transactions;
        };
        // Rows are appended by shift and station, not in time order.
        for (int s = 1; s <= shifts; ++s)
            for (int n = 1; n <= kStations; ++n) {
                const int start = 6 * 60 + (s * 7 + n * 20) % (14 * 60);
                // One roll decides everything about a checkpoint. Below 80 the scan falls 0 to 9
                // minutes into the window, from 80 to 89 five minutes before it, and from 90 five
                // minutes after its end. Roll 42 gives an even-numbered guard at start + 2, then
                // the alarm a minute later.
                const int roll = percent(rng);
                const int guard = s * 10 + roll % 2;
                if (roll < 80)
                    scan(s, n, start + roll % 10, "Fa", guard);
                else if (roll < 90)
                    scan(s, n, start - 5, "Fh", guard);
                else
                    scan(s, n, start + 15, "Fh", guard);
                // A fifth of the rolls add a scan by the card whose T_GTMODE is "N", so
                // transactions outnumber checkpoints.
                if (roll % 5 == 0)
                    scan(s, n, start + 2, "Fa", s * 10 + 9); // no guard
                if (roll == 42)
                    scan(s, n, start + 3, "Al", guard);
            }
        sizes.checkpoints += shifts * kStations;
    }

    GuardTourLogBuilder builder(sys, log);
    QElapsedTimer timer;
    timer.start();
    const GuardTourLogOutcome outcome = builder.Run(files);
    sizes.seconds = timer.nsecsElapsed() / 1e9;
    // A mismatch is only printed; the timing is still reported.
    if (outcome.logRows != sizes.checkpoints)
        std::printf("unexpected: %d checkpoint rows for %d\n", outcome.logRows, sizes.checkpoints);
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Above 5 small shifts the cap makes the step less than tenfold: 8 gives 50, not 80. The
    // figures stay comparable because they are per transaction.
    const int large = std::min(50, small * 10);
    std::printf("guard tour log rebuild, one month, %d stations a shift\n", kStations);
    std::printf("%8s %12s %12s %10s %14s\n", "shifts", "checkpoints", "transactions", "seconds", "us/transaction");
    double perTransaction[2] = {};
    int i = 0;
    // The order matters: the ratio below divides the second entry by the first.
    for (int shifts : { small, large }) {
        const Sizes s = run(shifts);
        perTransaction[i] = s.seconds * 1e6 / std::max(1, s.transactions);
        std::printf(
            "%8d %12d %12d %10.3f %14.2f\n", shifts, s.checkpoints, s.transactions, s.seconds, perTransaction[i]);
        ++i;
    }
    std::printf("ratio of the larger to the smaller per transaction: %.2f (target at most 1.50)\n",
        perTransaction[1] / perTransaction[0]);
    return 0;
}
