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
//   dbase_write_helper edit <folder> <file> <row> <FIELD=text>...
//       Sets fields of a row (its place in the file, from 1) and posts it;
//       prints "done", or "refused <code>" when the engine refuses the edit.
//   dbase_write_helper add <folder> <file> <FIELD=text>...
//       Appends one row with those fields; prints "done".
//   dbase_write_helper remove <folder> <file> <row>
//       Deletes a row; prints "done", or "refused <code>".
//   dbase_write_helper deletes <folder> <file> <pause>
//       Opens the table shared, prints "open", waits for a line on standard
//       input, then deletes its rows one by one in file order, printing each
//       row's T_SEQ once its deletion returned and then pausing <pause>
//       microseconds.
//   dbase_write_helper opens <folder> <file>
//       Opens the table shared and closes it again, over and over, until a
//       line arrives on standard input; prints "started" first and then
//       "refused <opens refused as in use>".
//   dbase_write_helper hold <folder> <file> append|open
//       Takes the byte lock a program of the engine holds while it writes
//       rows of the table (append) or while it cuts a killed append's tail
//       (open), prints "held" and keeps it until a line arrives on standard
//       input: what another program holds when it is stopped there.
// Any other failure prints the error and exits 4.

#include "dbase/DbfFile.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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

// The table on a row, by its place in the file.
void toRow(DbfTable &table, int row)
{
    for (table.first(); !table.eof() && table.recNo() < row; table.next()) { }
    if (table.recNo() != row)
        throw DbfError(DbfError::NoCurrentRecord, table.filePath(), QStringLiteral("no row %1").arg(row));
}

// Sets the fields named in "FIELD=text" arguments.
void assign(DbfTable &table, int argc, char **argv, int from)
{
    for (int i = from; i < argc; ++i) {
        const QString assignment = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = assignment.indexOf(u'=');
        table.fieldByName(assignment.left(equals)).setAsString(assignment.mid(equals + 1));
    }
}

// "done", or the refusal of the engine.
template<typename Write> void tell(Write write)
{
    try {
        write();
        std::printf("done\n");
    } catch (const DbfError &e) {
        if (e.code() != DbfError::RecordGone && e.code() != DbfError::NoCurrentRecord)
            throw;
        std::printf("refused %s\n", DbfError::codeName(e.code()));
    }
}

// Opens the table shared, says so and waits for the word to go on.
void openAndWait(DbfTable &table, const QString &folder, const QString &file)
{
    table.open(folder, file);
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

bool lineWaiting()
{
    pollfd in { 0, POLLIN, 0 };
    return ::poll(&in, 1, 0) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const std::string command = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);
    try {
        if (command == "append" && argc == 6) {
            const QString who = QString::fromLocal8Bit(argv[4]);
            const int rows = std::atoi(argv[5]);
            DbfTable table;
            openAndWait(table, folder, file);
            for (int seq = 1; rows == 0 || seq <= rows; ++seq)
                appendRow(table, who, seq);
            table.close();
        } else if (command == "reopen" && (argc == 6 || argc == 8)) {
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
        } else if (command == "edit" && argc >= 5) {
            DbfTable table;
            table.open(folder, file);
            toRow(table, std::atoi(argv[4]));
            tell([&] {
                table.edit();
                assign(table, argc, argv, 5);
                table.post();
            });
        } else if (command == "add") {
            DbfTable table;
            table.open(folder, file);
            table.append();
            assign(table, argc, argv, 4);
            table.post();
            std::printf("done\n");
        } else if (command == "remove" && argc == 5) {
            DbfTable table;
            table.open(folder, file);
            toRow(table, std::atoi(argv[4]));
            tell([&] { table.remove(); });
        } else if (command == "deletes" && argc == 5) {
            const int pause = std::atoi(argv[4]);
            DbfTable table;
            openAndWait(table, folder, file);
            DbfField seq = table.fieldByName(QStringLiteral("T_SEQ"));
            for (table.first(); table.hasRecord() && table.recordCount() > 0;) {
                const QString deleted = seq.asString();
                table.remove();
                std::printf("%s\n", qPrintable(deleted));
                std::fflush(stdout);
                ::usleep(useconds_t(pause));
            }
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
        } else if (command == "hold" && argc == 5) {
            const QByteArray native = QFile::encodeName(FileLookup::resolve(folder, file));
            const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = std::strcmp(argv[4], "open") == 0 ? DbfFile::kOpenLockByte : DbfFile::kAppendLockByte;
            lock.l_len = 1;
            if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
                std::printf("%s\n", std::strerror(errno));
                return 4;
            }
            std::printf("held\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
            ::close(fd);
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
