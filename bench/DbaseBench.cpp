// Speed of the table engine on the card user table, against shapelib's DBF
// functions on the same rows. Prints rows per second; never fails.
//   bench_dbase [rows [runs]]   (default 100000 rows, best of 3 runs)
//
// Our engine: append with the table's five indexes, the same append without
// indexes (the difference is what index upkeep costs), the append without
// indexes on a table opened shared (a write per row), edits of every row on
// a shared table (two fields; and with the five indexes, one of them a key),
// open (which builds the indexes), a sequential read of every field of every
// row, and key look-ups. Then the small shared tables of a setup form: one
// field of one row edited over and over (106-byte rows, two tags), and a
// shared open and close of tables of 57 and 129 fields (the shapes of the
// working shift and fingerprint tables).
// Two programs on one table: one-row edits (a look-up by the unique card
// tag, two fields, a post) of a table of 10,000 and of 50,000 card rows,
// by one program alone, then by two programs (processes) taking turns,
// edit for edit (each polling for its turn): the edits a second of each
// program and the bytes each read per edit (rchar of /proc/self/io), after
// a walk that brought every row in once.
// shapelib: the same append and sequential read through DBFCreate /
// DBFWriteStringAttribute / DBFReadStringAttribute.

#include "dbase/DbfTable.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <shapefil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The card user table: fields in file order.
const DbfFieldDefs kUserFields = {
    DbfFieldDef::text("T_CARDNO", 10),
    DbfFieldDef::text("T_STAFFN", 35),
    DbfFieldDef::text("T_SDATE", 10),
    DbfFieldDef::text("T_EDATE", 10),
    DbfFieldDef::text("T_ACTIVE", 1),
    DbfFieldDef::text("T_ACCESS", 3),
    DbfFieldDef::text("T_FLRACC", 3),
    DbfFieldDef::text("T_SMSMODE", 1),
    DbfFieldDef::text("T_SMSDATA", 12),
    DbfFieldDef::text("T_DCMATCHNO", 3),
    DbfFieldDef::text("T_CARDTYPE", 1),
    DbfFieldDef::text("T_GTMODE", 1),
    DbfFieldDef::text("T_GTSHIFTNO", 3),
    DbfFieldDef::text("T_FPMAST", 1),
    DbfFieldDef::text("T_DUALFPMAST", 1),
    DbfFieldDef::text("T_FPUID", 5),
    DbfFieldDef::text("T_FPTID", 8),
    DbfFieldDef::text("T_PIN", 4),
    DbfFieldDef::text("T_STAFFC", 15),
    DbfFieldDef::text("T_DEPART", 12),
    DbfFieldDef::text("T_TITLE", 12),
    DbfFieldDef::text("T_SHIFT", 12),
    DbfFieldDef::text("T_OT", 1),
    DbfFieldDef::text("T_LEAVE", 6),
    DbfFieldDef::text("T_LFOR", 6),
    DbfFieldDef::text("T_LBAL", 6),
    DbfFieldDef::floating("T_LEXP"),
    DbfFieldDef::text("T_USER1", 30),
    DbfFieldDef::text("T_USER2", 30),
    DbfFieldDef::text("T_VEH", 20),
    DbfFieldDef::text("T_STAFFIC", 12),
    DbfFieldDef::text("T_STAFFDOB", 10),
    DbfFieldDef::text("T_STAFFAGE", 3),
    DbfFieldDef::text("T_STAFFADD", 255),
    DbfFieldDef::text("T_STAFFTEL", 35),
    DbfFieldDef::text("T_RX7000_FPID", 5),
};
const int kFloatField = 26;

const DbfIndexDefs kUserIndexes = {
    { "I_CARDNO", "T_CARDNO", true },
    { "I_STAFFN", "T_STAFFN" },
    { "I_STAFFC", "T_STAFFC" },
    { "I_DEPART", "T_DEPART" },
    { "I_TITLE", "T_TITLE" },
};

struct Row
{
    std::vector<QString> texts; // every field as text (T_LEXP too)
    std::vector<QByteArray> bytes;
    double leave = 0;
};

std::vector<Row> makeRows(int count)
{
    std::mt19937 random(2024);
    const char *syllables[] = { "an", "be", "ko", "ri", "sa", "tu", "mel", "dor", "ga", "li", "né", "zo" };
    auto word = [&](int parts) {
        QString w;
        for (int i = 0; i < parts; ++i)
            w += QString::fromUtf8(syllables[random() % 12]);
        w[0] = w[0].toUpper();
        return w;
    };
    std::vector<Row> rows;
    rows.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Row &row = rows[size_t(i)];
        // Card numbers in no particular order, all different.
        const quint64 card = (quint64(i) * 2654435761ULL) % 10000000000ULL;
        row.leave = double(random() % 4000) / 4;
        row.texts = {
            QStringLiteral("%1").arg(card, 10, 10, QLatin1Char('0')),
            word(2) + u' ' + word(3),
            QStringLiteral("2024/01/01"),
            QStringLiteral("2099/12/31"),
            QStringLiteral("Y"),
            QStringLiteral("%1").arg(random() % 256, 3, 10, QLatin1Char('0')),
            QStringLiteral("001"),
            QStringLiteral("N"),
            QString(),
            QStringLiteral("000"),
            QStringLiteral("0"),
            QStringLiteral("N"),
            QStringLiteral("000"),
            QStringLiteral("N"),
            QStringLiteral("N"),
            QStringLiteral("00000"),
            QStringLiteral("00000000"),
            QStringLiteral("%1").arg(random() % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("S%1").arg(random() % 1000000, 7, 10, QLatin1Char('0')),
            QStringLiteral("DEPT%1").arg(random() % 20),
            QStringLiteral("TITLE%1").arg(random() % 15),
            QStringLiteral("DAY"),
            QStringLiteral("Y"),
            QStringLiteral("14.00"),
            QStringLiteral("2.50"),
            QStringLiteral("16.50"),
            QString::number(row.leave),
            word(3),
            QString(),
            QStringLiteral("AB %1").arg(random() % 10000),
            QStringLiteral("%1").arg(random() % 100000000, 12, 10, QLatin1Char('0')),
            QStringLiteral("1980/05/17"),
            QStringLiteral("044"),
            QStringLiteral("%1 Rue de la Paix, Bâtiment %2, 75002 Paris").arg(random() % 200).arg(word(1)),
            QStringLiteral("+33 1 %1").arg(random() % 100000000),
            QStringLiteral("00000"),
        };
        for (const QString &t : row.texts)
            row.bytes.push_back(t.toLatin1());
    }
    return rows;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void report(const char *what, int rows, double secs)
{
    std::printf("  %-46s %9.3f s %12.0f rows/s\n", what, secs, rows / secs);
}

double ourAppend(const QString &folder, const QString &file, const std::vector<Row> &rows, const DbfIndexDefs &tags,
    DbfTable::OpenMode mode = DbfTable::Exclusive, bool run = false)
{
    DbfTable::create(folder + u'/' + file, kUserFields);
    DbfTable table;
    table.open(folder, file, tags, mode);
    std::vector<DbfField> fields;
    for (int i = 0; i < int(kUserFields.size()); ++i)
        fields.push_back(table.field(i));
    const auto start = Clock::now();
    if (run)
        table.beginRun();
    for (const Row &row : rows) {
        table.append();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (int(i) == kFloatField)
                fields[i].setAsFloat(row.leave);
            else
                fields[i].setAsString(row.texts[i]);
        }
        table.post();
    }
    // Until the rows are in the file, as shapelib's time runs to DBFClose.
    table.close();
    return seconds(start);
}

// Every row edited in file order: the name and the leave days, and with
// key the department too (one of the indexed fields); the time of the edits.
double ourEdit(const QString &folder, const QString &file, const DbfIndexDefs &tags, bool key, int run)
{
    DbfTable table;
    table.open(folder, file, tags, DbfTable::Shared);
    DbfField name = table.field(1);
    DbfField leave = table.field(kFloatField);
    DbfField depart = table.fieldByName(QStringLiteral("T_DEPART"));
    const QString names[] = { QStringLiteral("Edited Name"), QStringLiteral("Other Name") };
    const auto start = Clock::now();
    int i = 0;
    for (table.first(); !table.eof(); table.next(), ++i) {
        table.edit();
        name.setAsString(names[run % 2]);
        leave.setAsFloat(run + i % 100);
        if (key)
            depart.setAsString(QStringLiteral("DEPT%1").arg((i + run) % 20));
        table.post();
    }
    const double secs = seconds(start);
    table.close();
    return secs;
}

double shapelibAppend(const QString &path, const std::vector<Row> &rows)
{
    const auto start = Clock::now();
    DBFHandle dbf = DBFCreate(path.toLocal8Bit().constData());
    for (const DbfFieldDef &f : kUserFields)
        DBFAddField(dbf, f.storedName().toLatin1().constData(), f.type == DbfFieldDef::Numeric ? FTDouble : FTString,
            f.width, f.decimals);
    int recno = 0;
    for (const Row &row : rows) {
        for (size_t i = 0; i < row.bytes.size(); ++i) {
            if (int(i) == kFloatField)
                DBFWriteDoubleAttribute(dbf, recno, int(i), row.leave);
            else
                DBFWriteStringAttribute(dbf, recno, int(i), row.bytes[i].constData());
        }
        ++recno;
    }
    DBFClose(dbf);
    return seconds(start);
}

// A small table of fields of width bytes each (the first the key) and rows
// rows, at folder/file.
void makeSmallTable(const QString &folder, const QString &file, int fieldCount, int width, int rows)
{
    DbfFieldDefs fields;
    for (int i = 0; i < fieldCount; ++i)
        fields.append(DbfFieldDef::text(QStringLiteral("T_F%1").arg(i), width));
    DbfTable::create(folder + u'/' + file, fields);
    DbfTable table;
    table.open(folder, file, {}, DbfTable::Exclusive);
    for (int r = 0; r < rows; ++r) {
        table.append();
        for (int i = 0; i < fieldCount; ++i)
            table.field(i).setAsString(QStringLiteral("R%1F%2").arg(r).arg(i));
        table.post();
    }
    table.close();
}

// The bytes this process has read so far (rchar of /proc/self/io).
qint64 bytesRead()
{
    FILE *io = std::fopen("/proc/self/io", "r");
    if (!io)
        return 0;
    long long value = 0;
    char name[32];
    while (std::fscanf(io, "%31s %lld", name, &value) == 2 && std::strcmp(name, "rchar:") != 0) { }
    std::fclose(io);
    return qint64(value);
}

struct TurnResult
{
    double editsPerSecond = 0;
    double bytesPerEdit = 0;
};

// One program's share of the one-row edits: opens the table shared with
// its unique card tag, walks it once, then makes edits edits of rows picked
// by seed. With a partner, it takes turns: each edit after the partner's
// (waitFd), each telling the partner after it (tellFd).
TurnResult oneRowEdits(const QString &folder, const QString &file, const std::vector<Row> &rows, int edits,
    unsigned seed, int waitFd, int tellFd, bool first)
{
    DbfTable table;
    table.open(folder, file, { { "I_CARDNO", "T_CARDNO", true } }, DbfTable::Shared);
    table.setIndex("I_CARDNO");
    DbfField user = table.fieldByName(QStringLiteral("T_USER1"));
    DbfField leave = table.field(kFloatField);
    qint64 checksum = 0;
    for (table.first(); !table.eof(); table.next())
        checksum += user.asString().size();
    std::mt19937 random(seed);
    char token = 't';
    // The partner's turn is polled for without sleeping (its pipe does not
    // block): a wake-up of a sleeping program costs the system more than
    // an edit costs the engine, and would be what the figure measured.
    if (waitFd >= 0)
        ::fcntl(waitFd, F_SETFL, ::fcntl(waitFd, F_GETFL) | O_NONBLOCK);
    const auto wait = [&] {
        while (waitFd >= 0 && ::read(waitFd, &token, 1) != 1) {
            if (errno != EAGAIN && errno != EINTR)
                std::exit(3);
            // On one core the partner runs only when this one gives way.
            ::sched_yield();
        }
    };
    const auto tell = [&] {
        if (tellFd >= 0 && ::write(tellFd, &token, 1) != 1)
            std::exit(3);
    };
    const qint64 before = bytesRead();
    const auto start = Clock::now();
    for (int i = 0; i < edits; ++i) {
        if (!first || i > 0)
            wait();
        if (table.findKey(rows[random() % rows.size()].texts[0])) {
            table.edit();
            user.setAsString(QStringLiteral("Edited %1").arg(i % 100));
            leave.setAsFloat(i % 50);
            table.post();
        }
        tell();
    }
    if (first)
        wait(); // the partner's last
    const double secs = seconds(start);
    TurnResult result;
    result.editsPerSecond = edits / secs;
    result.bytesPerEdit = double(bytesRead() - before) / edits;
    if (checksum == 0)
        std::printf("  (the walk read no card)\n");
    table.close();
    return result;
}

// Runs work in a process of its own and returns what it reported.
template<typename Work> pid_t inProcess(int reportFd, Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const TurnResult result = work();
        if (::write(reportFd, &result, sizeof result) != sizeof result)
            ::_exit(3);
        ::_exit(0); // no destructors: the folder belongs to the parent
    }
    return pid;
}

TurnResult report(int fd)
{
    TurnResult result;
    if (::read(fd, &result, sizeof result) != sizeof result)
        result = {};
    return result;
}

void twoPrograms(const QString &folder, const std::vector<Row> &allRows, int tableRows, int edits)
{
    const QString file = QStringLiteral("TURNS%1.DBF").arg(tableRows);
    const std::vector<Row> rows(allRows.begin(), allRows.begin() + qMin<size_t>(allRows.size(), size_t(tableRows)));
    ourAppend(folder, file, rows, {});
    int reports[2];
    if (::pipe(reports) != 0)
        return;
    const pid_t alonePid
        = inProcess(reports[1], [&] { return oneRowEdits(folder, file, rows, edits, 1, -1, -1, true); });
    const TurnResult alone = report(reports[0]);
    ::waitpid(alonePid, nullptr, 0);
    int aToB[2];
    int bToA[2];
    if (::pipe(aToB) != 0 || ::pipe(bToA) != 0)
        return;
    const pid_t a
        = inProcess(reports[1], [&] { return oneRowEdits(folder, file, rows, edits, 2, bToA[0], aToB[1], true); });
    const pid_t b
        = inProcess(reports[1], [&] { return oneRowEdits(folder, file, rows, edits, 3, aToB[0], bToA[1], false); });
    const TurnResult one = report(reports[0]);
    const TurnResult other = report(reports[0]);
    ::waitpid(a, nullptr, 0);
    ::waitpid(b, nullptr, 0);
    for (int fd : { reports[0], reports[1], aToB[0], aToB[1], bToA[0], bToA[1] })
        ::close(fd);
    std::printf("  one-row edits, %6d rows, one program alone    %9.0f edits/s %9.0f bytes read each\n", tableRows,
        alone.editsPerSecond, alone.bytesPerEdit);
    std::printf("  one-row edits, %6d rows, two taking turns     %9.0f edits/s %9.0f bytes read each (each program:"
                " %.0f and %.0f edits/s)\n",
        tableRows, qMin(one.editsPerSecond, other.editsPerSecond), (one.bytesPerEdit + other.bytesPerEdit) / 2,
        one.editsPerSecond, other.editsPerSecond);
}

} // namespace

// The best of a few runs: the machine may be busy with other work.
template<typename F> double best(int runs, F run)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

template<typename F> double timed(F work)
{
    const auto start = Clock::now();
    work();
    return seconds(start);
}

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::printf("Card user table, 36 fields, %d rows, best of %d runs, in %s\n", count, runs, qPrintable(folder));
    const std::vector<Row> rows = makeRows(count);
    const int fieldCount = int(kUserFields.size());
    qint64 checksum = 0;

    std::printf("Our engine\n");
    const double plain = best(runs, [&] { return ourAppend(folder, "PLAIN.DBF", rows, {}); });
    report("append, no index", count, plain);
    const double indexed = best(runs, [&] { return ourAppend(folder, "Kx7USER.DBF", rows, kUserIndexes); });
    report("append, five indexes", count, indexed);
    // Shared: every row goes to the file as it is posted, where other
    // programs may append too.
    report("append shared, no index", count,
        best(runs, [&] { return ourAppend(folder, "SHARED.DBF", rows, {}, DbfTable::Shared); }));
    // As a run of the station's own (a poll reply, a rebuild's pass): the
    // lock of writes taken once.
    report("append shared, no index, one run", count,
        best(runs, [&] { return ourAppend(folder, "SHARED.DBF", rows, {}, DbfTable::Shared, true); }));

    int editRun = 0;
    report("edit shared, two fields", count,
        best(runs, [&] { return ourEdit(folder, "SHARED.DBF", {}, false, editRun++); }));
    report("edit shared, five indexes, three fields, a key", count,
        best(runs, [&] { return ourEdit(folder, "Kx7USER.DBF", kUserIndexes, true, editRun++); }));

    DbfTable table;
    report("open, building five indexes", count, best(runs, [&] {
        table.close();
        return timed([&] { table.open(folder, "Kx7USER.DBF", kUserIndexes); });
    }));

    std::vector<DbfField> fields;
    for (int i = 0; i < fieldCount; ++i)
        fields.push_back(table.field(i));
    const double ourRead = best(runs, [&] {
        return timed([&] {
            for (table.first(); !table.eof(); table.next())
                for (int i = 0; i < fieldCount; ++i)
                    checksum
                        += i == kFloatField ? qint64(fields[size_t(i)].asFloat()) : fields[size_t(i)].asString().size();
        });
    });
    report("sequential read, every field", count, ourRead);

    table.setIndex("I_STAFFN");
    report("walk in name order, one field", count, best(runs, [&] {
        return timed([&] {
            for (table.first(); !table.eof(); table.next())
                checksum += fields[1].asString().size();
        });
    }));

    table.setIndex("I_CARDNO");
    int found = 0;
    report("findKey on I_CARDNO", count, best(runs, [&] {
        std::mt19937 random(99);
        found = 0;
        return timed([&] {
            for (int i = 0; i < count; ++i)
                found += table.findKey(rows[random() % rows.size()].texts[0]) ? 1 : 0;
        });
    }));
    if (found != count)
        std::printf("  (only %d of %d keys found)\n", found, count);
    table.close();

    std::printf("Small shared tables\n");
    // 106-byte rows (key, name, description), tagged on key and name: a setup
    // form's Save, one field of its row, edit after edit.
    {
        const DbfFieldDefs small
            = { DbfFieldDef::text("T_KEY", 10), DbfFieldDef::text("T_NAME", 40), DbfFieldDef::text("T_DESC", 55) };
        DbfTable::create(folder + QStringLiteral("/DEPART.DBF"), small);
        const DbfIndexDefs tags = { { "I_KEY", "T_KEY", true }, { "I_NAME", "T_NAME" } };
        DbfTable depart;
        depart.open(folder, "DEPART.DBF", tags, DbfTable::Shared);
        for (int r = 0; r < 200; ++r) {
            depart.append();
            depart.field(0).setAsString(QStringLiteral("K%1").arg(r, 4, 10, QLatin1Char('0')));
            depart.field(1).setAsString(QStringLiteral("Department %1").arg(r));
            depart.post();
        }
        depart.setIndex("I_NAME");
        depart.findKey(QStringLiteral("Department 100"));
        DbfField desc = depart.field(2);
        const QString texts[] = { QStringLiteral("First description"), QStringLiteral("Second description") };
        report("edit shared, one field of one row, two tags", count, best(runs, [&] {
            return timed([&] {
                for (int i = 0; i < count; ++i) {
                    depart.edit();
                    desc.setAsString(texts[i % 2]);
                    depart.post();
                }
            });
        }));
    }
    for (const int fieldCount : { 57, 129 }) {
        const QString file = QStringLiteral("WIDE%1.DBF").arg(fieldCount);
        makeSmallTable(folder, file, fieldCount, 8, 20);
        const int opens = qMax(1, count / 10);
        const double secs = best(runs, [&] {
            return timed([&] {
                for (int i = 0; i < opens; ++i) {
                    DbfTable wide;
                    wide.open(folder, file, { { "I_KEY", "T_F0", true } }, DbfTable::Shared);
                    wide.close();
                }
            });
        });
        const QByteArray what = QStringLiteral("open and close shared, %1 fields, 20 rows").arg(fieldCount).toLatin1();
        std::printf(
            "  %-46s %9.3f s %12.0f opens/s %6.1f us each\n", what.constData(), secs, opens / secs, secs * 1e6 / opens);
    }

    std::printf("Two programs on one shared table\n");
    {
        // The card rows beyond the first count are made here when the
        // table asks for more.
        const std::vector<Row> turnRows = count >= 50000 ? rows : makeRows(50000);
        for (const int tableRows : { 10000, 50000 })
            twoPrograms(folder, turnRows, tableRows, qMax(2000, count / 5));
    }

    std::printf("shapelib\n");
    const QString shpPath = folder + QStringLiteral("/SHP.DBF");
    const double shpAppend = best(runs, [&] { return shapelibAppend(shpPath, rows); });
    report("append", count, shpAppend);
    auto shapelibRead = [&](bool decode) {
        return timed([&] {
            DBFHandle dbf = DBFOpen(shpPath.toLocal8Bit().constData(), "rb");
            const int shpRows = DBFGetRecordCount(dbf);
            for (int r = 0; r < shpRows; ++r) {
                for (int i = 0; i < fieldCount; ++i) {
                    if (i == kFloatField)
                        checksum += qint64(DBFReadDoubleAttribute(dbf, r, i));
                    else if (decode)
                        checksum += CodePage::decode(QByteArray(DBFReadStringAttribute(dbf, r, i))).size();
                    else
                        checksum += qint64(qstrlen(DBFReadStringAttribute(dbf, r, i)));
                }
            }
            DBFClose(dbf);
        });
    };
    const double shpRead = best(runs, [&] { return shapelibRead(false); });
    report("sequential read, every field (char *)", count, shpRead);
    report("sequential read, every field (as QString)", count, best(runs, [&] { return shapelibRead(true); }));

    std::printf("Ratios (above 1: ours is faster)\n");
    std::printf("  append, no index        %.2f\n", shpAppend / plain);
    std::printf("  append, five indexes    %.2f\n", shpAppend / indexed);
    std::printf("  sequential read         %.2f\n", shpRead / ourRead);
    std::printf("Index upkeep / plain append  %.2f\n", (indexed - plain) / plain);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
