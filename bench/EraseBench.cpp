// The erase of old day files over a LOGDATA folder of several years: three
// files a day (TR, TK and TC), the first years erased. Its cost should follow
// the days erased, not the files the folder holds.
//
//   bench_erase [years kept+erased, years erased ...]      (default 3 2 5 4)

#include "logs/DayFileErase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void timeErase(int years, int erased)
{
    QTemporaryDir station;
    const QString folder = QDir(station.path()).filePath(QStringLiteral("LOGDATA"));
    QDir().mkpath(folder);
    const QDate first(2024, 1, 1);
    const QDate end = first.addYears(years);
    int files = 0;
    for (QDate day = first; day < end; day = day.addDays(1))
        for (const char *prefix : { "TR", "TK", "TC" }) {
            QFile f(QDir(folder).filePath(
                QLatin1String(prefix) + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF")));
            if (f.open(QIODevice::WriteOnly))
                ++files;
        }
    const QString from = first.toString(QStringLiteral("yyyyMMdd"));
    const QString to = first.addYears(erased).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    QElapsedTimer timer;
    timer.start();
    const int deleted = EraseDayFiles(folder, from, to, QStringLiteral("20990101"), {});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%d years, %5d files, erase %d years: %5d deleted in %9.1f ms\n", years, files, erased, deleted, ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3) {
        for (int i = 1; i + 1 < argc; i += 2)
            timeErase(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        return 0;
    }
    timeErase(3, 2);
    timeErase(5, 4);
    return 0;
}
