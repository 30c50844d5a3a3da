// Transactions stored per second through the communication object into a
// day file that already holds 50,000 rows, each with its holder looked up,
// its tracking row updated and its live line queued. The installation's
// readers produce at most about 40 transactions a second (two serial buses).
//
// Two cases, side by side in one run:
// - row by row: LogTransaction, as a station event is stored, every row on
//   the disk before the call returns (a data sync of the day file and of
//   the tracking file per transaction);
// - reply of 9: the records of one full poll reply stored one by one and
//   flushed once after the last (FlushTransactions), as the poll threads
//   store them.
// Each is taken in the folder given (default: the temporary folder, on the
// disk) and, when /dev/shm exists, in memory, where the syncs cost nothing:
// that row is the station's own work per transaction.
//
//   bench_comm_store [count [folder]]

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPrefilledRows = 50000;
constexpr int kHolders = 10000;
const QString kDate = QStringLiteral("2024/03/05");

QString cardOf(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

QString timeOf(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The day's transaction file with kPrefilledRows rows of reader "01".
void prefill(const QString &logData)
{
    TPortalisDB &db = PortalisDB();
    db.CreateTransLogTable(db.TransLogTable, QStringLiteral("TR20240305"), logData);
    DbfTable table;
    table.open(logData, QStringLiteral("TR20240305.DBF"), FindTableDef(QStringLiteral("TR20240305"))->indexes);
    for (int i = 0; i < kPrefilledRows; ++i) {
        const QString time = timeOf(i);
        table.append();
        table.fieldByName(QStringLiteral("DATE")).setAsString(kDate);
        table.fieldByName(QStringLiteral("TIME")).setAsString(time);
        table.fieldByName(QStringLiteral("TRANS_CODE")).setAsString(QStringLiteral("Ca"));
        table.fieldByName(QStringLiteral("BUSNO")).setAsString(QStringLiteral("00"));
        table.fieldByName(QStringLiteral("UNITNO")).setAsString(QStringLiteral("01"));
        table.fieldByName(QStringLiteral("READERNO")).setAsString(QStringLiteral("01"));
        table.fieldByName(QStringLiteral("CARDNO")).setAsString(cardOf(i % kHolders));
        table.fieldByName(QStringLiteral("IFIELD")).setAsString(kDate + time + QStringLiteral("Ca000101"));
        table.post();
    }
}

constexpr int kReplyRecords = 9;

enum class Storing { RowByRow, PerReply };

double measure(const QString &folder, int count, Storing storing)
{
    QTemporaryDir dir(folder + QStringLiteral("/bench_comm_store-XXXXXX"));
    Station station(dir.path());
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    ScopedClock useClock(clock);
    prefill(station.filePath(QStringLiteral("LOGDATA")));

    TCommSys comm(station);
    for (int i = 0; i < kHolders; ++i)
        comm.AddCardHolder(cardOf(i), QStringLiteral("Holder %1").arg(i).leftJustified(59));

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        // New keys (reader "02"), cards spread over the holders, in and out.
        const QString code = i % 2 ? QStringLiteral("Cb") : QStringLiteral("Ca");
        const QString time = timeOf(i * 7 % 86400);
        const QString card = cardOf(i * 37 % kHolders);
        if (storing == Storing::RowByRow) {
            comm.LogTransaction(code, kDate, time, card, QStringLiteral("0000"), QStringLiteral("00"),
                QStringLiteral("01"), QStringLiteral("02"));
        } else {
            comm.LogReplyTransaction(code, kDate, time, card, QStringLiteral("0000"), QStringLiteral("00"),
                QStringLiteral("01"), QStringLiteral("02"));
            if ((i + 1) % kReplyRecords == 0 || i + 1 == count)
                comm.FlushTransactions();
        }
        OnlineTransactionRecord line;
        comm.ReadOnlineTransaction(line);
    }
    const qint64 ns = timer.nsecsElapsed();
    return count / (double(ns) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();

    std::printf("%d transactions into a day file of %d rows\n", count, kPrefilledRows);
    std::printf("%-24s %-26s %14s %10s %14s\n", "folder", "case", "transactions/s", "ms each", "x 40 swipes/s");
    const auto report = [](const QString &where, const char *what, double rate) {
        std::printf("%-24s %-26s %14.0f %10.3f %14.1f\n", qPrintable(where), what, rate, 1000.0 / rate, rate / 40.0);
    };
    const auto both = [&](const QString &dir, const QString &where) {
        const double rowByRow = measure(dir, count, Storing::RowByRow);
        report(where, "row by row, each flushed", rowByRow);
        const double perReply = measure(dir, count, Storing::PerReply);
        report(where, "reply of 9, one flush", perReply);
        return perReply / rowByRow;
    };
    const double onDisk = both(folder, folder + QStringLiteral(" (disk)"));
    std::printf("reply of 9 against row by row on the disk: %.1f times\n", onDisk);
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        const double inMemory = both(QStringLiteral("/dev/shm"), QStringLiteral("/dev/shm (memory)"));
        std::printf("reply of 9 against row by row in memory: %.1f times\n", inMemory);
    }
    return 0;
}
