// The transaction log report's run over one day file of 100,000 rows (the
// structured select ordered by IFIELD, the filter chain with every criterion
// on, the rows appended to the work table) beside a plain engine read of the
// same file (every field of every row in file order), so that the report's
// cost shows against what reading the file costs anyway.
// A third run selects nothing (no department ticked). Each run is a process
// of its own and prints its peak memory: how far the process grew beyond
// where it stood before the run. The report's should grow with the rows it
// writes, not with the file: the run that selects nothing should take no
// more than the plain read.
//
//   bench_log_report [rows [folder]]

#include "PeakMemory.h"
#include "dbase/DbfTable.h"
#include "logs/TransLogFilter.h"
#include "logs/TransLogRecord.h"
#include "logs/TransLogReport.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kDayFile = QStringLiteral("TR20050915.DBF");

QString timeOf(int seconds)
{
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

void makeDayFile(const QString &folder, int rows)
{
    DbfTable::create(QDir(folder).filePath(kDayFile), TransLogTableDef(QStringLiteral("TR")).fields);
    DbfTable t;
    t.open(folder, kDayFile, TransLogTableDef(QStringLiteral("TR")).indexes, DbfTable::Exclusive);
    const char *departments[] = { "IT", "HR", "OPS", "SALES" };
    for (int i = 0; i < rows; ++i) {
        TransLogRecord r;
        r.DATE = QStringLiteral("2005/09/15");
        r.TIME = timeOf(int(qint64(i) * 86400 / rows));
        r.TRANS_CODE = i % 10 == 0 ? QStringLiteral("Cb") : QStringLiteral("Ca");
        r.TRANS_DESC = QStringLiteral("Valid Card Entry");
        r.BUSNO = QStringLiteral("00");
        r.UNITNO = QString::asprintf("%02d", i % 16);
        r.READERNO = QString::asprintf("%02d", i % 4 + 1);
        r.CONTNAME = QStringLiteral("CTRL%1").arg(i % 16);
        r.DRNAME = QStringLiteral("DOOR%1").arg(i % 64);
        r.CARDNO = QString::asprintf("%010d", i % 5000);
        r.NAME = QStringLiteral("HOLDER %1").arg(i % 5000);
        r.DEPT = QLatin1String(departments[i % 4]);
        r.JOB = QStringLiteral("ENG");
        r.IFIELD = r.DATE + r.TIME + r.TRANS_CODE + r.BUSNO + r.UNITNO + r.READERNO + QString::number(i);
        t.append();
        r.write(t);
        t.post();
    }
    t.close();
}

TransLogFilter benchFilter(bool selectNone)
{
    TransLogFilter filter;
    filter.setWindow(6, 0, 22, 0);
    filter.typeFilterOn = true;
    for (auto &e : filter.types)
        e.ticked = e.name == QLatin1String("Ca");
    filter.departments = { true, { { QStringLiteral("IT"), !selectNone }, { QStringLiteral("OPS"), !selectNone } } };
    filter.jobs = { true, { { QStringLiteral("ENG"), true } } };
    filter.cardRangeOn = true;
    filter.cardFrom = QStringLiteral("0000000000");
    filter.cardTo = QStringLiteral("0000004000");
    return filter;
}

// One measured run in this process: milliseconds, peak growth (KB), rows
// written (the report) or the checksum (the plain read).
QList<double> measure(const QString &what, const QString &folder)
{
    if (what == QLatin1String("plain")) {
        const PeakMeter meter;
        qint64 checksum = 0;
        {
            DbfTable t;
            t.open(folder, kDayFile, {}, DbfTable::ReadOnly);
            for (t.first(); !t.eof(); t.next())
                checksum += TransLogRecord::read(t).CARDNO.size();
        }
        return { meter.ms(), double(meter.growthKb()), double(checksum) };
    }
    const TransLogFilter filter = benchFilter(what == QLatin1String("none"));
    const PeakMeter meter;
    TransLogReport::fillWorkTable({ QDir(folder).filePath(kDayFile) }, filter, folder);
    const QList<double> figures { meter.ms(), double(meter.growthKb()) };
    DbfTable work;
    work.open(folder, QStringLiteral("Kx7REPORT.DBF"), {}, DbfTable::ReadOnly);
    return figures + QList<double> { double(work.recordCount()) };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && argv[1] == QByteArrayLiteral("--run")) {
        reportToParent(measure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])));
        return 0;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/logbench-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/logbench-XXXXXX"));
    makeDayFile(temp.path(), rows);

    const auto run = [&](const char *what) { return runChild({ "--run", QLatin1String(what), temp.path() }); };
    const QList<double> plain = run("plain");
    const QList<double> report = run("report");
    const QList<double> none = run("none");

    std::printf("rows %d (checksum %lld)\n", rows, static_cast<long long>(plain.at(2)));
    std::printf("plain engine read          %10.1f ms   peak +%7.1f MB\n", plain.at(0), mb(plain.at(1)));
    std::printf("report run                 %10.1f ms   peak +%7.1f MB   %d rows written\n", report.at(0),
        mb(report.at(1)), int(report.at(2)));
    std::printf("report run, none selected  %10.1f ms   peak +%7.1f MB   %d rows written\n", none.at(0), mb(none.at(1)),
        int(none.at(2)));
    std::printf("ratio report/read          %10.2f\n", plain.at(0) > 0 ? report.at(0) / plain.at(0) : 0.0);
    std::printf("peak per row written       %10.0f bytes (beyond the run that selects nothing)\n",
        report.at(2) > 0 ? (report.at(1) - none.at(1)) * 1024 / report.at(2) : 0.0);
    return 0;
}
