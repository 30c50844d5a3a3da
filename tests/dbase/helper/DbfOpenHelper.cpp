// A second process for the table engine tests: opens a table through the
// engine and holds it until a line arrives on standard input.
//   dbase_open_helper <folder> <file> shared|exclusive|readonly
// Prints "open" when the table is open, "in use" when the engine refused
// because the file is held elsewhere (exit 3), or the error (exit 4).

#include "dbase/DbfTable.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    DbfTable table;
    try {
        const std::string mode = argv[3];
        table.open(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), {},
            mode == "exclusive"      ? DbfTable::Exclusive
                : mode == "readonly" ? DbfTable::ReadOnly
                                     : DbfTable::Shared);
    } catch (const DbfError &e) {
        if (e.code() == DbfError::FileInUse) {
            std::cout << "in use" << std::endl;
            return 3;
        }
        std::cout << e.what() << std::endl;
        return 4;
    }
    std::cout << "open" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
