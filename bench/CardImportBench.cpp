// The card import's path for files of new cards: every line stored as a card
// user, with its fingerprint cells, as the import window and the scheduled
// import store them. The time per line is printed for each size, by blocks of
// 1,000 lines, so that a cost that grows with the table shows.
//
//   bench_card_import [lines ...]      (default 2000 20000)

#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One line of the default widths: card 10, staff code 15, name 35, dates, flag.
QString importLine(int card)
{
    return QString::number(card).rightJustified(10, u'0') + QStringLiteral("E%1").arg(card).leftJustified(15, u'*')
        + QStringLiteral("HOLDER %1").arg(card).leftJustified(35, u'*') + QStringLiteral("2024/01/012024/12/311");
}

void timeImport(int lines)
{
    QTemporaryDir folder;
    Station station(folder.path());
    TPortalisDB &db = station.portalisDB();
    db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
    db.OpenUserTable();
    db.CreateFingerTable(db.FingerIDTable, QStringLiteral("Kx7FINGER"), true);
    db.FingerIDTable.close();
    TPortalisUtil &util = station.portalisUtil();
    TFileStruRec rec;
    util.LoadCardImportLayout(rec);

    std::vector<double> blocks;
    QElapsedTimer total;
    QElapsedTimer block;
    total.start();
    block.start();
    {
        const TPortalisUtil::FingerCellRun run(util);
        for (int i = 1; i <= lines; ++i) {
            rec.cutLine(importLine(i));
            util.ImportCardRecord(rec);
            if (i % 1000 == 0 || i == lines) {
                blocks.push_back(double(block.nsecsElapsed()) / 1e6);
                block.restart();
            }
        }
    }
    const double ms = double(total.nsecsElapsed()) / 1e6;
    std::printf("%6d lines: %8.0f ms, %.3f ms per line; first block of 1,000 %.0f ms, last %.0f ms\n", lines, ms,
        ms / lines, blocks.front(), blocks.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = { 2000, 20000 };
    for (const int lines : sizes)
        timeImport(lines);
    return 0;
}
