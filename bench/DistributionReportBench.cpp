// The card user distribution report over ten day files at two sizes, ten
// times apart in card users: every file read and added in turn as the report
// form does, the work table written and the cards still in listed from it. Each card
// passes four entry and exit swipes a day. The time per transaction of each
// size is printed with their ratio: the report should grow with the
// transactions, not with their square (the larger within 1.3 times the
// smaller per transaction). Each size runs in a process of its own, after its
// day files were made, and prints its peak memory: how far the process grew
// beyond where it stood before the report.
//
//   bench_distribution_report [small cards [folder]]   (default 500; the large run takes ten times)

#include "PeakMemory.h"
#include "dbase/DbfTable.h"
#include "logs/CardDistribution.h"
#include "logs/TransLogRecord.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int kDays = 10;
constexpr int kSwipesPerCard = 4;
const QDate kFirstDay(2026, 3, 2);

QString dayFileName(int d)
{
    return QStringLiteral("TR") + kFirstDay.addDays(d).toString(QStringLiteral("yyyyMMdd"));
}

void makeDayFiles(const QString &folder, int cards)
{
    std::mt19937 rng(67);
    std::uniform_int_distribution<int> jitter(0, 59);
    for (int d = 0; d < kDays; ++d) {
        const QDate day = kFirstDay.addDays(d);
        const QString name = dayFileName(d);
        const TableDef def = TransLogTableDef(name);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".DBF"));
        DbfTable::create(path, def.fields);
        DbfTable t;
        t.open(folder, name + QStringLiteral(".DBF"), def.indexes, DbfTable::Exclusive);
        // The day in time order: each swipe round passes every card once.
        for (int s = 0; s < kSwipesPerCard; ++s) {
            for (int c = 0; c < cards; ++c) {
                TransLogRecord r;
                r.DATE = day.toString(QStringLiteral("yyyy/MM/dd"));
                r.TIME = QString::asprintf("%02d:%02d:%02d", 7 + s * 3, c * 60 / cards, jitter(rng));
                // Some cards leave their last swipe as an entry: they are listed.
                const bool entry = s % 2 == 0 || (s == kSwipesPerCard - 1 && c % 7 == 0);
                r.TRANS_CODE = entry ? QStringLiteral("Ca") : QStringLiteral("Cb");
                r.BUSNO = QStringLiteral("00");
                r.UNITNO = QString::asprintf("%02d", c % 16);
                r.READERNO = QStringLiteral("01");
                r.CONTNAME = QStringLiteral("CTRL%1").arg(c % 16);
                r.DRNAME = QStringLiteral("DOOR%1").arg(c % 16);
                r.CARDNO = QString::asprintf("%010d", c + 1);
                r.NAME = QStringLiteral("HOLDER %1").arg(c + 1);
                r.DEPT = QStringLiteral("OPS");
                r.JOB = QStringLiteral("ENG");
                r.IFIELD = r.DATE + r.TIME + r.TRANS_CODE + r.BUSNO + r.UNITNO + r.READERNO + QString::number(c);
                t.append();
                r.write(t);
                t.post();
            }
        }
        t.close();
    }
}

// The day files in the order the report form lists them.
QStringList dayFilePaths(const QString &folder)
{
    QStringList paths;
    for (int d = 0; d < kDays; ++d)
        paths << QDir(folder).filePath(dayFileName(d) + QStringLiteral(".DBF"));
    return paths;
}

struct Result
{
    int transactions = 0;
    int listed = 0;
    double seconds = 0; // the whole report
    double readSeconds = 0; // the day files read and added
    double writeSeconds = 0; // the work table written and its listing counted
    double peakKb = 0;
};

// The report over the day files of folder, in this process, up to where the
// form lays the listing out: seconds, read and added seconds, peak growth
// (KB), listed rows.
QList<double> measure(const QString &folder)
{
    const QStringList paths = dayFilePaths(folder);
    const PeakMeter meter;
    double readMs = 0;
    {
        CardDistribution dist;
        for (const QString &path : paths)
            dist.addDayFile(path);
        readMs = meter.ms();
        dist.writeWorkTable(folder);
    }
    // The listing the report walks, as the form opens it.
    DbfTable work;
    work.open(folder, QStringLiteral("Kx7REPORT.DBF"), CardDistTableDef().indexes, DbfTable::ReadOnly);
    CardDistribution::showListed(work);
    int listed = 0;
    for (work.first(); !work.eof(); work.next())
        ++listed;
    return { meter.ms() / 1e3, readMs / 1e3, double(meter.growthKb()), double(listed) };
}

Result run(const QString &base, int cards)
{
    QTemporaryDir temp(base + QStringLiteral("/disbench-XXXXXX"));
    makeDayFiles(temp.path(), cards);
    const QList<double> figures = runChild({ QStringLiteral("--run"), temp.path() });
    Result result;
    result.seconds = figures.at(0);
    result.readSeconds = figures.at(1);
    result.writeSeconds = result.seconds - result.readSeconds;
    result.peakKb = figures.at(2);
    result.listed = int(figures.at(3));
    result.transactions = kDays * kSwipesPerCard * cards;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && argv[1] == QByteArrayLiteral("--run")) {
        reportToParent(measure(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    const int small = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const Result a = run(base, small);
    const Result b = run(base, small * 10);
    const auto perRow = [](const Result &r) { return r.seconds * 1e6 / r.transactions; };
    std::printf("distribution report, %d day files, %d swipes per card and day\n", kDays, kSwipesPerCard);
    for (const auto &[cards, r] : { std::pair { small, a }, std::pair { small * 10, b } })
        std::printf("  %6d cards: %8d transactions, %6d listed, %8.3f s (read and added %.3f s, work table and listing "
                    "%.3f s), "
                    "%6.2f us per transaction, peak +%.1f MB\n",
            cards, r.transactions, r.listed, r.seconds, r.readSeconds, r.writeSeconds, perRow(r), mb(r.peakKb));
    std::printf(
        "  large / small per transaction: %.2f (linear growth keeps it near 1; at most 1.3)\n", perRow(b) / perRow(a));
    return 0;
}
