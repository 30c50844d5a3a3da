// The transaction log report's run over one day file of 100,000 rows (the
// structured select ordered by IFIELD, the filter chain with every criterion
// on, the rows appended to the work table) beside a plain engine read of the
// same file (every field of every row in file order), in the same run, so
// that the report's cost shows against what reading the file costs anyway.
//
//   bench_log_report [rows [folder]]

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

QString timeOf(int seconds)
{
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

QString makeDayFile(const QString &folder, int rows)
{
    const QString name = QStringLiteral("TR20050915.DBF");
    DbfTable::create(QDir(folder).filePath(name), TransLogTableDef(QStringLiteral("TR")).fields);
    DbfTable t;
    t.open(folder, name, TransLogTableDef(QStringLiteral("TR")).indexes, DbfTable::Exclusive);
    const char *departments[] = { "IT", "HR", "OPS", "SALES" };
    for (int i = 0; i < rows; ++i) {
        TransLogRecord r;
        r.DATE = QStringLiteral("2005/09/15");
        r.TIME = timeOf(i * 86400 / rows);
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
    return QDir(folder).filePath(name);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/logbench-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/logbench-XXXXXX"));
    const QString path = makeDayFile(temp.path(), rows);

    QElapsedTimer timer;
    timer.start();
    qint64 checksum = 0;
    {
        DbfTable t;
        t.open(temp.path(), QStringLiteral("TR20050915.DBF"), {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof(); t.next())
            checksum += TransLogRecord::read(t).CARDNO.size();
    }
    const double plainMs = timer.nsecsElapsed() / 1e6;

    TransLogFilter filter;
    filter.setWindow(6, 0, 22, 0);
    filter.typeFilterOn = true;
    for (auto &e : filter.types)
        e.ticked = e.name == QLatin1String("Ca");
    filter.departments = { true, { { QStringLiteral("IT"), true }, { QStringLiteral("OPS"), true } } };
    filter.jobs = { true, { { QStringLiteral("ENG"), true } } };
    filter.cardRangeOn = true;
    filter.cardFrom = QStringLiteral("0000000000");
    filter.cardTo = QStringLiteral("0000004000");
    timer.restart();
    TransLogReport::fillWorkTable({ path }, filter, temp.path());
    const double reportMs = timer.nsecsElapsed() / 1e6;

    std::printf("rows %d (checksum %lld)\n", rows, static_cast<long long>(checksum));
    std::printf("plain engine read   %10.1f ms\n", plainMs);
    std::printf("report run          %10.1f ms\n", reportMs);
    std::printf("ratio report/read   %10.2f\n", plainMs > 0 ? reportMs / plainMs : 0.0);
    return 0;
}
