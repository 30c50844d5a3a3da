// A second program that makes day files beside the transaction tool tests
// (the engine's write helper, tests/dbase/helper, writes them otherwise).
//   day_file_writer create <folder> <name> <who> <rows>
//       Prints "ready" and waits for a line on standard input; then makes
//       the day file <name>.DBF when it is missing, as the transaction
//       storage does at the first swipe of a day (CreateDayFile), opens it
//       shared and appends rows (NAME = who, IFIELD = 1, 2, ...),
//       printing each row's number once its post returned.
// Any other failure prints the error and exits 4.

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const std::string command = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    try {
        if (command == "create") {
            const QString name = QString::fromLocal8Bit(argv[3]);
            const QString who = QString::fromLocal8Bit(argv[4]);
            const int rows = std::atoi(argv[5]);
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
            CreateDayFile(TransLogTableDef(name), folder, name);
            DbfTable table;
            table.open(folder, name + QStringLiteral(".DBF"));
            for (int seq = 1; seq <= rows; ++seq) {
                table.append();
                table.fieldByName(QStringLiteral("NAME")).setAsString(who);
                table.fieldByName(QStringLiteral("IFIELD")).setAsInteger(seq);
                table.post();
                std::printf("%d\n", seq);
                std::fflush(stdout);
            }
            table.close();
        } else {
            return 2;
        }
    } catch (const DbfError &e) {
        std::printf("%s\n", e.what());
        return 4;
    }
    return 0;
}
