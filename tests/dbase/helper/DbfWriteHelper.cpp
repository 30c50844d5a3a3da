// A second program that writes a table through the engine beside the tests.
//   dbase_write_helper append <folder> <file> <who> <rows>
//       Opens the table shared, prints "open", waits for a line on standard
//       input, then appends rows (T_WHO = who, T_SEQ = 1, 2, ...), printing
//       each row's number once its post returned; 0 rows: until killed.
//   dbase_write_helper reopen <folder> <file> <who> <rows> [<who field> <seq field>]
//       The same (into the fields named, T_WHO and T_SEQ when none are), but
//       each row in an open of its own, closed after the post (an open
//       refused as in use is tried again), and from the start; 0 rows: until
//       a line arrives on standard input.
//   dbase_write_helper edit <folder> <file> <field> <text>
//       Sets a field of the first row and posts it; prints "done".
//   dbase_write_helper opens <folder> <file>
//       Opens the table shared and closes it again, over and over, until a
//       line arrives on standard input; prints "started" first and then
//       "refused <opens refused as in use>".
// Any other failure prints the error and exits 4.

#include "dbase/DbfTable.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <poll.h>

namespace {

void appendRow(DbfTable &table, const QString &who, int seq, const QString &whoField = QStringLiteral("T_WHO"),
    const QString &seqField = QStringLiteral("T_SEQ"))
{
    table.append();
    table.fieldByName(whoField).setAsString(who);
    table.fieldByName(seqField).setAsInteger(seq);
    table.post();
    std::printf("%d\n", seq);
    std::fflush(stdout);
}

bool lineWaiting()
{
    pollfd in { 0, POLLIN, 0 };
    return ::poll(&in, 1, 0) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 6 && argc != 8)
        return 2;
    const std::string command = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);
    try {
        if (command == "append") {
            const QString who = QString::fromLocal8Bit(argv[4]);
            const int rows = std::atoi(argv[5]);
            DbfTable table;
            table.open(folder, file);
            std::printf("open\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
            for (int seq = 1; rows == 0 || seq <= rows; ++seq)
                appendRow(table, who, seq);
            table.close();
        } else if (command == "reopen") {
            const QString who = QString::fromLocal8Bit(argv[4]);
            const int rows = std::atoi(argv[5]);
            const QString whoField = argc == 8 ? QString::fromLocal8Bit(argv[6]) : QStringLiteral("T_WHO");
            const QString seqField = argc == 8 ? QString::fromLocal8Bit(argv[7]) : QStringLiteral("T_SEQ");
            for (int seq = 1; rows == 0 ? !lineWaiting() : seq <= rows;) {
                DbfTable table;
                try {
                    table.open(folder, file);
                } catch (const DbfError &e) {
                    if (e.code() == DbfError::FileInUse)
                        continue;
                    throw;
                }
                appendRow(table, who, seq++, whoField, seqField);
            }
        } else if (command == "edit") {
            DbfTable table;
            table.open(folder, file);
            table.edit();
            table.fieldByName(QString::fromLocal8Bit(argv[4])).setAsString(QString::fromLocal8Bit(argv[5]));
            table.post();
            table.close();
            std::printf("done\n");
        } else if (command == "opens") {
            std::printf("started\n");
            std::fflush(stdout);
            int refused = 0;
            while (!lineWaiting()) {
                try {
                    DbfTable().open(folder, file);
                } catch (const DbfError &e) {
                    if (e.code() != DbfError::FileInUse)
                        throw;
                    ++refused;
                }
            }
            std::printf("refused %d\n", refused);
        } else {
            return 2;
        }
    } catch (const DbfError &e) {
        std::printf("%s\n", e.what());
        return 4;
    }
    std::fflush(stdout);
    return 0;
}
