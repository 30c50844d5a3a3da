// Two listing reports saved to PDF at two sizes: the card user summary over
// a card user table (selected as its report options do) and the card user
// tracking report over rows held in memory. Each run is a process of its own
// and prints the time of the preparation (the layout into pages, the columns
// measured for the run's values included), the time of the whole run (form,
// preparation and PDF) and its peak memory: how far the process grew beyond
// where it stood before the run. Rounds interleave the two reports so that a
// busy machine weighs on both alike; the median of the rounds is printed.
//
//   bench_listing_report [rows... [--rounds n]]   (default 10000 50000, 3 rounds)
//   bench_listing_report --make folder rows       (the card user table only, for
//                                                 runs of other builds over it)
//   bench_listing_report --run cards|tracking rows folder   (one run, its figures)

#include "PeakMemory.h"
#include "cards/TR_CardSumForm.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "logs/TTrackingReportForm.h"
#include "report/Report.h"
#include "store/TableStructures.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString kUsers = QStringLiteral("Kx7USER.DBF");

// A staff name as long as a real one, different on every row.
QString staffName(int i)
{
    static const char *given[] = { "MAXIMILIAN", "ALEXANDRA", "BARTHOLOMEW", "GWENDOLYN", "SEBASTIAN" };
    static const char *family[] = { "WOLFENSTEIN", "MONTGOMERY", "FITZGERALD", "VANDERBILT" };
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(given[i % 5]), QLatin1String(family[i / 5 % 4])).arg(i);
}

void makeUsers(const QString &folder, int rows)
{
    const TableDef *def = FindTableDef(QStringLiteral("Kx7USER"));
    DbfTable::create(QDir(folder).filePath(kUsers), def->fields);
    DbfTable t;
    t.open(folder, kUsers, {}, DbfTable::Exclusive);
    const char *departments[] = { "ENGINEERING", "HUMAN RES", "OPERATIONS", "SALES" };
    for (int i = 0; i < rows; ++i) {
        t.append();
        const auto set
            = [&](const char *field, const QString &value) { t.fieldByName(QLatin1String(field)).setAsString(value); };
        set("T_CARDNO", QString::asprintf("%010d", i + 1));
        set("T_STAFFC", QString::asprintf("S%07d", i + 1));
        set("T_STAFFN", staffName(i));
        set("T_SDATE", QStringLiteral("2026/01/01"));
        set("T_EDATE", QStringLiteral("2027/12/31"));
        set("T_DEPART", QLatin1String(departments[i % 4]));
        set("T_TITLE", i % 3 ? QStringLiteral("TECHNICIAN") : QStringLiteral("SUPERVISOR"));
        set("T_ACCESS", QString::asprintf("%03d", i % 7));
        set("T_FLRACC", QString::asprintf("%03d", i % 3));
        set("T_SHIFT", i % 2 ? QStringLiteral("DAYSHIFT") : QStringLiteral("NIGHTSHIFT"));
        set("T_OT", i % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        set("T_FPMAST", QStringLiteral("N"));
        t.post();
    }
    t.close();
}

QList<TrackingQuery::Row> trackingRows(int rows)
{
    QList<TrackingQuery::Row> out;
    out.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        TrackingQuery::Row r;
        r[QStringLiteral("CARDNO")] = QString::asprintf("%010d", i + 1);
        r[QStringLiteral("NAME")] = staffName(i);
        r[QStringLiteral("DEPT")] = i % 2 ? QStringLiteral("OPERATIONS") : QStringLiteral("ENGINEERING");
        r[QStringLiteral("JOB")] = QStringLiteral("TECHNICIAN");
        for (const char *p : { "FV", "LV" }) {
            const QString prefix = QLatin1String(p);
            r[prefix + "TIME"] = QString::asprintf("%02d:%02d:%02d", 7 + i % 12, i % 60, i * 7 % 60);
            r[prefix + "TRDESC"] = QStringLiteral("Valid Card Entry");
            r[prefix + "DOOR"] = QStringLiteral("DOOR %1").arg(i % 64);
            r[prefix + "CONT"] = QStringLiteral("CTRL %1").arg(i % 16);
        }
        out << r;
    }
    return out;
}

// The preparation ms, whole ms, peak growth KB and pages of one report
// prepared and saved; the meter started before its form was made.
QList<double> prepareAndSave(ReportForm &form, const PeakMeter &meter, const QString &pdf)
{
    QElapsedTimer prep;
    prep.start();
    const ReportPages pages = form.report()->prepare();
    const double prepMs = prep.nsecsElapsed() / 1e6;
    pages.savePdf(pdf);
    return { prepMs, meter.ms(), double(meter.growthKb()), double(pages.count()) };
}

// One measured run in this process: preparation ms, whole ms, peak growth KB, pages.
QList<double> measure(const QString &what, int rows, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(what + QStringLiteral(".pdf"));
    if (what == QLatin1String("cards")) {
        const PeakMeter meter;
        DbfQuery query;
        query.select(folder, kUsers, DbfCondition(), { QStringLiteral("T_CARDNO") });
        TR_CardSumForm form(query);
        return prepareAndSave(form, meter, pdf);
    }
    const QList<TrackingQuery::Row> input = trackingRows(rows);
    const PeakMeter meter;
    TR_TrackingForm form(
        QStringLiteral("Card User Tracking Report (24/12/2026)"), input, TrackingQuery::ValidTransaction);
    return prepareAndSave(form, meter, pdf);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == QLatin1String("--make")) {
        makeUsers(args.at(1), args.at(2).toInt());
        return 0;
    }
    if (args.size() == 4 && args.at(0) == QLatin1String("--run")) {
        reportToParent(measure(args.at(1), args.at(2).toInt(), args.at(3)));
        return 0;
    }
    int rounds = 3;
    const QList<int> sizes = readSizes(args, { 10000, 50000 }, rounds);

    std::printf("%-9s %7s %10s %10s %9s %6s\n", "report", "rows", "prep ms", "whole ms", "peak MB", "pages");
    for (const int rows : sizes) {
        QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/listingbench-XXXXXX"));
        makeUsers(temp.path(), rows);
        QHash<QString, QList<QList<double>>> runs;
        for (int round = 0; round < rounds; ++round)
            for (const char *what : { "cards", "tracking" })
                runs[QLatin1String(what)]
                    << runChild({ QStringLiteral("--run"), QLatin1String(what), QString::number(rows), temp.path() });
        for (const char *what : { "cards", "tracking" }) {
            const auto &r = runs[QLatin1String(what)];
            QList<double> prep, whole, peak;
            for (const QList<double> &f : r) {
                prep << f.at(0);
                whole << f.at(1);
                peak << f.at(2);
            }
            std::printf("%-9s %7d %10.0f %10.0f %9.1f %6.0f\n", what, rows, median(prep), median(whole),
                mb(median(peak)), r.last().at(3));
        }
    }
    return 0;
}
