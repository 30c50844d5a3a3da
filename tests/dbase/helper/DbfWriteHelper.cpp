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
//   dbase_write_helper random <folder> <file> <who> <seed> <operations>
//       Opens the table (T_KEY, T_VAL, T_TIME and a count field T_C<who>;
//       tags I_KEY on T_KEY and I_TIME on T_TIME) shared, prints "open",
//       waits for a line on standard input, then runs that many operations
//       picked by the seed, printing each one once the engine acknowledged
//       it, then "end":
//         "A <key>"        appended its own row (T_VAL 0)
//         "E <key> <val>"  set T_VAL of its own row found by key
//         "R <key> <new>"  gave its own row another key
//         "D <key>"        deleted its own row
//         "T <key> <time>" kept the latest time in T_TIME of a shared row
//                          (keys S...): looked up, compared and written in
//                          one run
//         "C <key>"        counted one more in T_C<who> of a shared row,
//                          edited outside a run
//       besides runs of its own appends and edits, flushes, reopenings and
//       packs (passed over while another program has the table open). A
//       refusal prints "refused <code> <what>", its own row not found by
//       its key "lost <key>".
//       Before each of these it prints what it is about to do, led by "? "
//       ("? E S1 7"): what a program killed meanwhile may have left done.
//   dbase_write_helper kill <step> <n> <command> <arguments>...
//       Runs the command, and kills itself (SIGKILL) the n-th time one of
//       its writes comes to that step (DbfFile::WriteStep): row (before a
//       row is written), header (between the row and the header that counts
//       it) or done (after the header), or any of them (any).
// Any other failure prints the error and exits 4.

#include "dbase/DbfFile.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The step of a write to be killed at (-1: any) and how many more times it
// is let pass.
int killStep = -1;
long killLeft = 0;

void killAtStep(DbfFile::WriteStep step)
{
    if ((killStep < 0 || killStep == int(step)) && --killLeft == 0)
        std::raise(SIGKILL);
}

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

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Opens the table shared, tried again while another program packs it.
void openShared(DbfTable &table, const QString &folder, const QString &file)
{
    for (;;) {
        try {
            table.open(folder, file, { { "I_KEY", "T_KEY", true }, { "I_TIME", "T_TIME" } });
            table.setIndex(QStringLiteral("I_KEY"));
            return;
        } catch (const DbfError &e) {
            if (e.code() != DbfError::FileInUse)
                throw;
        }
    }
}

// The random operations of one program (see the list above).
void runRandom(const QString &folder, const QString &file, const QString &who, unsigned seed, int operations)
{
    std::mt19937 random(seed);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    DbfTable table;
    openShared(table, folder, file);
    std::printf("open\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    std::vector<QString> own; // its live rows' keys
    int made = 0;
    int value = 0;
    const auto field = [&](const char *name) { return table.fieldByName(QLatin1String(name)); };
    // Its own row by key, or "lost".
    const auto findOwn = [&](const QString &key) {
        if (table.findKey(key))
            return true;
        say(QStringLiteral("lost ") + key);
        return false;
    };
    const auto refused = [&](const DbfError &e, const QString &what) {
        if (e.code() != DbfError::RecordGone && e.code() != DbfError::RecordLocked)
            throw e;
        table.cancel();
        say(QStringLiteral("refused %1 %2").arg(QLatin1String(DbfError::codeName(e.code())), what));
    };
    const auto appendOwn = [&] {
        const QString key = who + QString::number(++made);
        say(QStringLiteral("? A ") + key);
        table.append();
        field("T_KEY").setAsString(key);
        field("T_VAL").setAsInteger(0);
        table.post();
        own.push_back(key);
        say(QStringLiteral("A ") + key);
    };
    const auto editOwn = [&] {
        if (own.empty())
            return appendOwn();
        const QString key = own[size_t(below(int(own.size())))];
        if (!findOwn(key))
            return;
        try {
            say(QStringLiteral("? E %1 %2").arg(key).arg(value + 1));
            table.edit();
            field("T_VAL").setAsInteger(++value);
            table.post();
            say(QStringLiteral("E %1 %2").arg(key).arg(value));
        } catch (const DbfError &e) {
            refused(e, key);
        }
    };
    for (int done = 0; done < operations; ++done) {
        const int pick = below(100);
        const QString shared = QStringLiteral("S%1").arg(below(4));
        if (pick < 25) {
            appendOwn();
        } else if (pick < 40) {
            editOwn();
        } else if (pick < 45 && !own.empty()) {
            const size_t at = size_t(below(int(own.size())));
            const QString renamed = who + QString::number(++made);
            if (!findOwn(own[at]))
                continue;
            try {
                say(QStringLiteral("? R %1 %2").arg(own[at], renamed));
                table.edit();
                field("T_KEY").setAsString(renamed);
                table.post();
                say(QStringLiteral("R %1 %2").arg(own[at], renamed));
                own[at] = renamed;
            } catch (const DbfError &e) {
                refused(e, own[at]);
            }
        } else if (pick < 53 && !own.empty()) {
            const size_t at = size_t(below(int(own.size())));
            if (!findOwn(own[at]))
                continue;
            try {
                say(QStringLiteral("? D ") + own[at]);
                table.remove();
                say(QStringLiteral("D ") + own[at]);
                own.erase(own.begin() + qsizetype(at));
            } catch (const DbfError &e) {
                refused(e, own[at]);
            }
        } else if (pick < 70) {
            // Read, decide and write as the tracking file does.
            const QString time = QStringLiteral("%1").arg(below(1000000), 6, 10, QLatin1Char('0'));
            table.beginRun();
            if (!table.findKey(shared)) {
                table.endRun();
                say(QStringLiteral("lost ") + shared);
                continue;
            }
            if (field("T_TIME").asString() < time) {
                say(QStringLiteral("? T %1 %2").arg(shared, time));
                table.edit();
                field("T_TIME").setAsString(time);
                table.post();
            }
            table.endRun();
            say(QStringLiteral("T %1 %2").arg(shared, time));
        } else if (pick < 82) {
            if (!table.findKey(shared)) {
                say(QStringLiteral("lost ") + shared);
                continue;
            }
            try {
                say(QStringLiteral("? C ") + shared);
                table.edit();
                DbfField count = table.fieldByName(QStringLiteral("T_C") + who);
                count.setAsInteger(count.asInteger() + 1);
                table.post();
                say(QStringLiteral("C ") + shared);
            } catch (const DbfError &e) {
                refused(e, shared);
            }
        } else if (pick < 90) {
            table.beginRun();
            for (int i = below(6); i >= 0; --i)
                below(2) == 0 ? appendOwn() : editOwn();
            table.endRun();
        } else if (pick < 94) {
            table.flush();
        } else if (pick < 98) {
            table.close();
            openShared(table, folder, file);
        } else {
            table.close();
            try {
                DbfMaintenance::pack(folder, file);
            } catch (const DbfError &e) {
                if (e.code() != DbfError::FileInUse)
                    throw;
            }
            openShared(table, folder, file);
        }
    }
    table.close();
    say(QStringLiteral("end"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 4 && std::strcmp(argv[1], "kill") == 0) {
        const std::string step = argv[2];
        killStep = step == "row" ? int(DbfFile::WriteStep::Row)
            : step == "header"   ? int(DbfFile::WriteStep::Header)
            : step == "done"     ? int(DbfFile::WriteStep::Done)
                                 : -1;
        killLeft = std::atol(argv[3]);
        DbfFile::setWriteStepHook(killAtStep);
        argc -= 3;
        argv += 3;
    }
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
        } else if (command == "random" && argc == 7) {
            runRandom(folder, file, QString::fromLocal8Bit(argv[4]), unsigned(std::strtoul(argv[5], nullptr, 10)),
                std::atoi(argv[6]));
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
