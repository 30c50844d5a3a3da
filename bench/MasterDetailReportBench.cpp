// The reports that print lines of a second table under every row (a
// sub-detail band) saved to PDF at two sizes, each over a station made by a
// generator: the guard tour analysis (16 checkpoints under every summary
// row, the log in the order the builder writes it), the leave slip (3 leave
// days under every card user, the days in date order, not the users'), and
// the door and floor access reports (10 doors, or floors of lifts, under
// every level: a size of 3,000 is 300 levels, the level numbers go to 999).
// The fingerprint summary and the monthly attendance layouts need a whole
// station (controllers loaded, an attendance rebuild) and are left to their
// tests. Each run is a process of its own and
// prints the time of the preparation, of the whole run (form, preparation
// and PDF), its peak memory and the time of the preparation per master row;
// the last column is the larger size's cost per row over the smaller's (it
// should stay near 1: the lines under a row cost what they print, not a walk
// of the whole second table per row). The median of the rounds is printed.
//
//   bench_master_detail_report [rows... [--rounds n]]   (default 300 3000, 3 rounds)
//   bench_master_detail_report --make folder rows       (the stations only, for
//                                                       runs of other builds over them)
//   bench_master_detail_report --run gtana|leave|dracc|flracc rows folder
//                                                       (one run, its figures; the
//                                                       PDF is left as folder/<report>.pdf)

#include "PeakMemory.h"
#include "access/TR_DrAccForm.h"
#include "access/TR_FlrAccForm.h"
#include "attendance/forms/TR_LeaveSlipForm.h"
#include "dbase/DbfTable.h"
#include "guardtour/TR_GTAnaForm.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int kCheckpoints = 16;
constexpr int kLeaveDays = 3;
constexpr int kDoorsPerLevel = 10;
const char *const kReports[] = { "gtana", "leave", "dracc", "flracc" };

void addRow(DbfTable &t, const std::map<QString, QString> &values)
{
    t.append();
    for (const auto &[name, value] : values)
        t.fieldByName(name).setAsString(value);
    t.post();
}

void openNew(DbfTable &t, const QString &sysData, const QString &name)
{
    const TableDef &def = *FindTableDef(name);
    CreateStationTable(def, sysData, name, true);
    t.open(sysData, name + QStringLiteral(".DBF"), def.indexes, DbfTable::Exclusive);
}

QString staffName(int i)
{
    static const char *given[] = { "MAXIMILIAN", "ALEXANDRA", "BARTHOLOMEW", "GWENDOLYN", "SEBASTIAN" };
    return QStringLiteral("%1 NUMBER %2").arg(QLatin1String(given[i % 5])).arg(i);
}

// A summary row per shift of a day, 16 checkpoints each, as a rebuild writes them.
void makeGuardTour(const QString &sysData, int rows)
{
    DbfTable sum, log;
    openNew(sum, sysData, QStringLiteral("Kx7GTSUM"));
    openNew(log, sysData, QStringLiteral("Kx7GTLOG"));
    const QDate start(2026, 9, 1);
    for (int r = 0; r < rows; ++r) {
        const QString date = start.addDays(r / 20).toString(QStringLiteral("yyyy/MM/dd"));
        const QString shift = QString::asprintf("%03d", r % 20 + 1);
        const QString day = QString::number(start.addDays(r / 20).dayOfWeek() % 7 + 1);
        const QString key = date + day + shift;
        int counts[3] = {};
        for (int n = 1; n <= kCheckpoints; ++n) {
            const int status = (r + n) % 7 == 0 ? 0 : (r + n) % 11 == 0 ? 2 : 1;
            ++counts[status];
            const int minutes = 8 * 60 + n * 20;
            addRow(log,
                { { "T_DATE", date }, { "T_GTSCNO", day }, { "T_GTSHNO", shift }, { "T_GTTSNO", shift },
                    { "T_GTRTNO", shift }, { "T_DOORNO", QString::asprintf("%02d", n) },
                    { "T_DOORTAG", QStringLiteral("DOOR %1-%2").arg(r % 20).arg(n) }, { "T_BUSNO", "0" },
                    { "T_UNITNO", QString::number(r % 16) }, { "T_CTLTAG", QStringLiteral("CTRL-%1").arg(r % 16) },
                    { "T_GTSCSTIME", QString::asprintf("%02d:%02d", minutes / 60, minutes % 60) },
                    { "T_GTSCETIME", QString::asprintf("%02d:%02d", minutes / 60, minutes % 60 + 15) },
                    { "T_TIME",
                        status ? QString::asprintf("%02d:%02d:00", minutes / 60, minutes % 60 + 5)
                               : QStringLiteral("00:00:00") },
                    { "T_STATUS", QString::number(status) },
                    { "T_CARDNO", status ? QString::asprintf("%010d", r % 40 + 1) : QString() },
                    { "T_DCOUNT", QStringLiteral("0") }, { "T_FIELD1", key },
                    { "T_FIELD2", key + QString::asprintf("%02d", n) } });
        }
        addRow(sum,
            { { "T_DATE", date }, { "T_GTSCNO", day }, { "T_GTSHNO", shift },
                { "T_GTSHDESC", QStringLiteral("Patrol of shift %1").arg(shift) },
                { "T_ABCOUNT", QString::number(counts[0]) }, { "T_SCCOUNT", QString::number(counts[1]) },
                { "T_ECCOUNT", QString::number(counts[2]) }, { "T_LCCOUNT", QStringLiteral("0") },
                { "T_DACOUNT", QStringLiteral("0") }, { "T_FIELD1", key } });
    }
}

// Card users with three leave days each, spread over a year.
void makeLeave(const QString &sysData, int rows)
{
    DbfTable users, leave;
    openNew(users, sysData, QStringLiteral("Kx7USER"));
    openNew(leave, sysData, QStringLiteral("Kx7LEAVE"));
    const QDate start(2026, 1, 1);
    for (int r = 0; r < rows; ++r) {
        const QString card = QString::asprintf("%010d", r + 1);
        addRow(users,
            { { "T_CARDNO", card }, { "T_STAFFC", QString::asprintf("S%07d", r + 1) }, { "T_STAFFN", staffName(r) },
                { "T_DEPART", r % 2 ? QStringLiteral("OPERATIONS") : QStringLiteral("ENGINEERING") },
                { "T_TITLE", QStringLiteral("TECHNICIAN") }, { "T_LFOR", "2" }, { "T_LEAVE", "14" }, { "T_LBAL", "13" },
                { "T_LEXP", "120.5" } });
        for (int d = 0; d < kLeaveDays; ++d) {
            const QString date = start.addDays((r * 7 + d * 101) % 365).toString(QStringLiteral("yyyy/MM/dd"));
            addRow(leave,
                { { "T_DATE", date }, { "T_TYPE", QStringLiteral("ANNUAL") }, { "T_ISANN", "Y" }, { "T_PAID", "Y" },
                    { "T_FULL", d % 2 ? QStringLiteral("N") : QStringLiteral("Y") },
                    { "T_REMARK", QStringLiteral("Family matters %1").arg(d) }, { "T_EXP", "40.25" },
                    { "T_CARDNO", card }, { "T_NAME", staffName(r) }, { "T_INDEX", card + date },
                    { "T_INDEX2", date + card } });
        }
    }
}

// rows / 10 levels that open every door of 10.
void makeDoorAccess(const QString &sysData, int rows)
{
    DbfTable levels, doors;
    openNew(levels, sysData, QStringLiteral("Kx7DACC"));
    openNew(doors, sysData, QStringLiteral("Kx7DOOR"));
    for (int d = 0; d < kDoorsPerLevel; ++d)
        addRow(doors,
            { { "T_NAME", QStringLiteral("DOOR-%1").arg(d) }, { "T_CTRLTAG", QStringLiteral("CTRL-%1").arg(d / 4) },
                { "T_BUSNO", "0" }, { "T_ADDR", QString::number(d / 4 + 1) }, { "T_DOORNO", QString::number(d % 4) },
                { "T_FIELD", QString::asprintf("00%02d%02d", d / 4 + 1, d % 4) } });
    const int levelCount = std::min(999, std::max(1, rows / kDoorsPerLevel));
    for (int l = 1; l <= levelCount; ++l) {
        std::map<QString, QString> row { { "T_NAME", QString::asprintf("%03d", l) },
            { "T_DESC", QStringLiteral("Level %1 of the building").arg(l) }, { "T_SDATE", "2026/01/01" },
            { "T_EDATE", "2099/12/31" } };
        for (int unit = 1; unit <= 3; ++unit)
            if (levels.hasField(QStringLiteral("C00%1").arg(unit, 2, 10, QLatin1Char('0'))))
                row[QStringLiteral("C00%1").arg(unit, 2, 10, QLatin1Char('0'))]
                    = QString::asprintf("%03d%03d%03d%03d", l % 9 + 1, 2, 3, 4);
        addRow(levels, row);
    }
}

// rows / 10 floor levels over the two floors of each of 5 lifts.
void makeFloorAccess(const QString &sysData, int rows)
{
    DbfTable controllers, levels, doors;
    openNew(controllers, sysData, QStringLiteral("Kx7CTRLER"));
    openNew(levels, sysData, QStringLiteral("Kx7FACC"));
    openNew(doors, sysData, QStringLiteral("Kx7DOOR"));
    for (int unit = 1; unit <= kDoorsPerLevel / 2; ++unit) {
        addRow(controllers,
            { { "T_NAME", QStringLiteral("LIFT-%1").arg(unit) }, { "T_TYPE", "2" }, { "T_DMODE", "1" },
                { "T_BUSNO", "0" }, { "T_ADDR", QString::number(unit) } });
        for (int floor = 0; floor < 2; ++floor)
            addRow(doors,
                { { "T_NAME", QStringLiteral("FLOOR-%1-%2").arg(unit).arg(floor) },
                    { "T_CTRLTAG", QStringLiteral("LIFT-%1").arg(unit) }, { "T_BUSNO", "0" },
                    { "T_ADDR", QString::number(unit) }, { "T_DOORNO", QString::number(floor) },
                    { "T_FIELD", QString::asprintf("00%02d%02d", unit, floor) } });
    }
    const int levelCount = std::min(999, std::max(1, rows / kDoorsPerLevel));
    for (int l = 1; l <= levelCount; ++l) {
        std::map<QString, QString> row { { "T_NAME", QString::asprintf("%03d", l) },
            { "T_DESC", QStringLiteral("Floor level %1").arg(l) }, { "T_SDATE", "2026/01/01" },
            { "T_EDATE", "2099/12/31" } };
        for (int unit = 1; unit <= kDoorsPerLevel / 2; ++unit)
            if (const QString column = QString::asprintf("C00%02d", unit); levels.hasField(column))
                row[column] = QString::asprintf("%03d%03d", l % 9 + 1, 2);
        addRow(levels, row);
    }
}

void makeStations(const QString &folder, int rows)
{
    for (const char *report : kReports) {
        const QString station = QDir(folder).filePath(QLatin1String(report));
        const Station made(station); // its folders
        const QString sysData = made.filePath(QStringLiteral("SYSDATA"));
        if (QLatin1String(report) == QLatin1String("gtana"))
            makeGuardTour(sysData, rows);
        else if (QLatin1String(report) == QLatin1String("leave"))
            makeLeave(sysData, rows);
        else if (QLatin1String(report) == QLatin1String("dracc"))
            makeDoorAccess(sysData, rows);
        else
            makeFloorAccess(sysData, rows);
    }
}

// One measured run in this process: preparation ms, whole ms, peak growth KB,
// pages, master rows.
QList<double> measure(const QString &what, const QString &folder)
{
    const QString station = QDir(folder).filePath(what);
    Station s(station);
    const QString pdf = QDir(folder).filePath(what + QStringLiteral(".pdf"));
    const PeakMeter meter;
    std::unique_ptr<ListingReport> form;
    if (what == QLatin1String("gtana")) {
        form = std::make_unique<TR_GTAnaForm>();
    } else if (what == QLatin1String("leave")) {
        auto slip = std::make_unique<TR_LeaveSlipForm>();
        slip->select(LeaveSlipSelection());
        form = std::move(slip);
    } else if (what == QLatin1String("dracc")) {
        form = std::make_unique<TR_DrAccForm>();
    } else {
        form = std::make_unique<TR_FlrAccForm>();
    }
    QElapsedTimer prep;
    prep.start();
    const ReportPages pages = form->report()->prepare();
    const double prepMs = prep.nsecsElapsed() / 1e6;
    pages.savePdf(pdf);
    int masters = 0;
    ReportDataSource *rows = form->report()->dataSet();
    for (rows->first(); !rows->eof(); rows->next())
        ++masters;
    return { prepMs, meter.ms(), double(meter.growthKb()), double(pages.count()), double(masters) };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == QLatin1String("--make")) {
        makeStations(args.at(1), args.at(2).toInt());
        return 0;
    }
    if (args.size() == 4 && args.at(0) == QLatin1String("--run")) {
        reportToParent(measure(args.at(1), args.at(3)));
        return 0;
    }
    int rounds = 3;
    const QList<int> sizes = readSizes(args, { 300, 3000 }, rounds);

    std::printf("%-6s %6s %8s %10s %10s %9s %6s %11s %8s\n", "report", "rows", "masters", "prep ms", "whole ms",
        "peak MB", "pages", "prep ms/row", "per row");
    QHash<QString, double> firstPerRow;
    for (const int rows : sizes) {
        QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/masterdetailbench-XXXXXX"));
        makeStations(temp.path(), rows);
        QHash<QString, QList<QList<double>>> runs;
        for (int round = 0; round < rounds; ++round)
            for (const char *what : kReports)
                runs[QLatin1String(what)]
                    << runChild({ QStringLiteral("--run"), QLatin1String(what), QString::number(rows), temp.path() });
        for (const char *what : kReports) {
            const auto &r = runs[QLatin1String(what)];
            QList<double> prep, whole, peak;
            for (const QList<double> &f : r) {
                prep << f.at(0);
                whole << f.at(1);
                peak << f.at(2);
            }
            const double masters = std::max(1.0, r.last().at(4));
            const double perRow = median(prep) / masters;
            if (!firstPerRow.contains(QLatin1String(what)))
                firstPerRow[QLatin1String(what)] = perRow;
            std::printf("%-6s %6d %8.0f %10.0f %10.0f %9.1f %6.0f %11.3f %8.2f\n", what, rows, masters, median(prep),
                median(whole), mb(median(peak)), r.last().at(3), perRow,
                perRow / std::max(1e-9, firstPerRow[QLatin1String(what)]));
        }
    }
    return 0;
}
