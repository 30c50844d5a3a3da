/*
 * Runs a fixed-capacity, in-memory table of keyed text records through its single entry point,
 * Execute, which takes an operation code and a record that carries both the arguments and the
 * answer. Slot counts, positions and record counts travel as digits in the record's text, so many
 * checks compare that text exactly. Helpers build a record, run one operation and read the table
 * back by position, which lets a test compare stored order with an expected list. Bad numbers
 * raise exceptions, while misses, duplicates and a full table answer false. The last test holds
 * the table's lock from outside to watch a second thread wait for it.
 */
#include "comm/commsys/TKitMemDB.h"

#include "HangBound.h"
#include "TempStation.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <thread>

// GoogleTest finds this by argument-dependent lookup, so it must sit in QString's own namespace,
// the global one; inside the unnamed namespace below it would not be found. The quotes make
// padding visible in failure messages.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Lets a test hold a table's lock from outside, as a stuck thread would.
class KitMemDBLockAccess
{
public:
    // A reference to the table's own mutex, usable only while db lives.
    static std::timed_mutex &mutex(TKitMemDB &db) { return db.m_mutex; }
};

namespace {

using namespace std::chrono_literals;

TKitMemRecord rec(const QString &key, const QString &text = {})
{
    return TKitMemRecord(key, text);
}

// The caller's record is passed through, so the answer can be read from it afterwards.
bool run(TKitMemDB &db, quint8 op, TKitMemRecord &record)
{
    return db.Execute(op, record);
}

// Works on a local record: only success or failure comes back, and whatever the operation wrote is
// dropped.
bool run(TKitMemDB &db, quint8 op, const QString &key, const QString &text = {})
{
    TKitMemRecord record = rec(key, text);
    return db.Execute(op, record);
}

QString textOf(const QString &key)
{
    return QStringLiteral("of ") + key;
}

int countOf(TKitMemDB &db)
{
    TKitMemRecord record;
    db.Execute(TKitMemDB::OpCount, record);
    return record.Text().trimmed().toInt();
}

// The keys in stored order, read back by position.
QStringList keysOf(TKitMemDB &db)
{
    QStringList keys;
    const int count = countOf(db);
    // Positions run from 1 to the count inclusive, not from 0.
    for (int i = 1; i <= count; ++i) {
        TKitMemRecord record = rec({}, QString::number(i));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a list.
        EXPECT_TRUE(db.Execute(TKitMemDB::OpGetByPosition, record));
        keys << record.Key();
    }
    return keys;
}

TEST(TKitMemRecord, CutsKeyAndTextToTheirLengths)
{
    const TKitMemRecord record(u"12345678901", QString(120, u'x'));
    EXPECT_EQ(record.Key(), "1234567890");
    EXPECT_EQ(record.Text(), QString(110, u'x'));

    // Shorter values keep their length: no padding.
    const TKitMemRecord shortOne(u"42", u"Ann ");
    EXPECT_EQ(shortOne.Key(), "42");
    // The trailing blank belongs to the text and is not trimmed.
    EXPECT_EQ(shortOne.Text(), "Ann ");
    // The station's code page: one byte per character.
    EXPECT_EQ(TKitMemRecord(u"éééééééééééé", {}).keyBytes().size(), 10);
}

struct OrderCase
{
    // Becomes part of the GoogleTest name, so it must be unique here and use only letters, digits
    // and underscores.
    const char *name;
    QStringList inserted;
    QStringList stored;
};

class MemDBOrder : public testing::TestWithParam<OrderCase>
{ };

TEST_P(MemDBOrder, KeepsKeysInByteOrder)
{
    const OrderCase &c = GetParam();
    TKitMemDB db(100);
    for (const QString &key : c.inserted)
        EXPECT_TRUE(run(db, TKitMemDB::OpInsert, key, textOf(key))) << key.toStdString();
    EXPECT_EQ(keysOf(db), c.stored);
    // Each text is derived from its key, so a record whose text did not move along with its key
    // during an insert shows up here.
    for (const QString &key : c.stored) {
        TKitMemRecord record = rec(key);
        ASSERT_TRUE(run(db, TKitMemDB::OpFind, record));
        EXPECT_EQ(record.Text(), textOf(key));
    }
}

// The order is that of unsigned bytes: "10" comes before "9" because 0x31 is less than 0x39, and
// only padding to equal length gives numeric order. "é" is the single byte 0xE9, above "z" (0x7A);
// compared as a signed char it would be negative and sort first. The empty key is a valid one.
const OrderCase orderCases[] = {
    { "ThreeLetters", { "B", "A", "C" }, { "A", "B", "C" } },
    { "DigitsCompareAsBytes", { "9", "10", "100", "2" }, { "10", "100", "2", "9" } },
    { "PaddedNumbersInNumericOrder", { "0000000009", "0000000010", "0000000002" },
        { "0000000002", "0000000009", "0000000010" } },
    { "ShorterPrefixFirst", { "AB", "A", "ABC", "" }, { "", "A", "AB", "ABC" } },
    { "CaseSensitive", { "a", "B", "A", "b" }, { "A", "B", "a", "b" } },
    { "HighBytesAfterAscii", { "é", "z", "A" }, { "A", "z", "é" } },
    { "Descending", { "5", "4", "3", "2", "1" }, { "1", "2", "3", "4", "5" } },
};

// The lambda labels each case by its name, so a failure reads as KeepsKeysInByteOrder/Descending
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, MemDBOrder, testing::ValuesIn(orderCases),
    [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

TEST(TKitMemDB, DuplicateInsertFailsAndChangesNothing)
{
    TKitMemDB db(10);
    for (const char *key : { "B", "A", "C" })
        ASSERT_TRUE(run(db, TKitMemDB::OpInsert, key, "first"));
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "A", "second"));
    // Keys are cut to ten characters before they are compared.
    EXPECT_TRUE(run(db, TKitMemDB::OpInsert, "12345678901", "first"));
    // Both long keys are cut to "1234567890", so the second is a duplicate.
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "12345678902", "second"));
    EXPECT_TRUE(run(db, TKitMemDB::OpFind, "1234567890"));
    // Three letters and one cut key; the two refused inserts add nothing.
    EXPECT_EQ(countOf(db), 4);
    TKitMemRecord found = rec("A");
    ASSERT_TRUE(run(db, TKitMemDB::OpFind, found));
    EXPECT_EQ(found.Text(), "first");
}

TEST(TKitMemDB, CountTextIsRightAligned)
{
    TKitMemDB db(10);
    TKitMemRecord record;
    ASSERT_TRUE(db.Execute(TKitMemDB::OpCount, record));
    // Ten characters wide: nine blanks and the digit.
    EXPECT_EQ(record.Text(), "         0");
    run(db, TKitMemDB::OpInsert, "A");
    db.Execute(TKitMemDB::OpCount, record);
    EXPECT_EQ(record.Text(), "         1");
}

TEST(TKitMemDB, FullTableRefusesInserts)
{
    // Made without a capacity, a table has no slots and is full from the start.
    TKitMemDB none;
    EXPECT_FALSE(run(none, TKitMemDB::OpInsert, "A"));

    TKitMemDB db(TKitMemDB::MaxCapacity);
    for (int i = 0; i < TKitMemDB::MaxCapacity; ++i)
        ASSERT_TRUE(run(db, TKitMemDB::OpInsert, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'))));
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "9999999999"));
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "/")); // sorts first: nothing may move
    EXPECT_EQ(countOf(db), TKitMemDB::MaxCapacity);
    // Had a refused insert shifted records before noticing the full table, one of the two end keys
    // would be wrong.
    const QStringList keys = keysOf(db);
    EXPECT_EQ(keys.first(), "0000000000");
    EXPECT_EQ(keys.last(), "0000009999");
}

struct PositionCase
{
    const char *text;
    bool valid;
    // Read only when valid is true.
    const char *key;
};

TEST(TKitMemDB, GetByPosition)
{
    TKitMemDB db(10);
    for (const char *key : { "C", "A", "B" })
        run(db, TKitMemDB::OpInsert, key, textOf(key));
    // Numbers out of range answer false and do not throw. Leading zeros and blanks are accepted.
    // The last text has eleven characters: cut to "0000000003" it means 3, whereas uncut it would
    // be 31 and miss.
    const PositionCase cases[] = {
        { "0", false, "" }, { "4", false, "" }, { "-1", false, "" }, { "0000000001", true, "A" },
        { "         2", true, "B" }, { "3", true, "C" }, { "00000000031", true, "C" }, // only ten characters count
    };
    for (const PositionCase &c : cases) {
        TKitMemRecord record = rec("x", c.text);
        EXPECT_EQ(run(db, TKitMemDB::OpGetByPosition, record), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(record.Key(), c.key) << c.text;
            EXPECT_EQ(record.Text(), textOf(c.key)) << c.text;
        }
    }
}

TEST(TKitMemDB, LocateGivesTheIndexInTenDigits)
{
    TKitMemDB db(10);
    for (const char *key : { "D", "B", "A", "C" })
        run(db, TKitMemDB::OpInsert, key);
    TKitMemRecord record = rec("C");
    ASSERT_TRUE(run(db, TKitMemDB::OpLocate, record));
    // Sorted, the keys are A, B, C, D, so C is at 3, counted from 1.
    EXPECT_EQ(record.Text(), "0000000003");

    // "BB" falls between B and C, so answering with a neighbour's index would overwrite the text.
    record = rec("BB", "unchanged");
    EXPECT_FALSE(run(db, TKitMemDB::OpLocate, record));
    EXPECT_EQ(record.Text(), "unchanged");
}

TEST(TKitMemDB, FindMissesLeaveTheRecordAlone)
{
    TKitMemDB db(10);
    TKitMemRecord record = rec("B", "mine");
    EXPECT_FALSE(run(db, TKitMemDB::OpFind, record)); // empty table
    run(db, TKitMemDB::OpInsert, "A", "a");
    run(db, TKitMemDB::OpInsert, "C", "c");
    // One key in a gap, one before the first record and one after the last: the places where a
    // search can run past its bounds.
    for (const char *key : { "B", "0", "D" }) {
        record = rec(key, "mine");
        EXPECT_FALSE(run(db, TKitMemDB::OpFind, record)) << key;
        EXPECT_EQ(record.Text(), "mine");
    }
}

struct DeleteCase
{
    const char *name;
    const char *key;
    bool deleted;
    QStringList left;
};

TEST(TKitMemDB, Delete)
{
    const DeleteCase cases[] = {
        { "last", "D", true, { "A", "B", "C" } },
        { "first", "A", true, { "B", "C", "D" } },
        { "middle", "B", true, { "A", "C", "D" } },
        { "missing", "BB", false, { "A", "B", "C", "D" } },
        { "beyond the last", "E", false, { "A", "B", "C", "D" } },
    };
    for (const DeleteCase &c : cases) {
        // Four slots for four records: the table is full, so the insert at the end of the loop
        // succeeds only if the delete really freed a slot.
        TKitMemDB db(4);
        for (const char *key : { "A", "B", "C", "D" })
            run(db, TKitMemDB::OpInsert, key, textOf(key));
        EXPECT_EQ(run(db, TKitMemDB::OpDelete, c.key), c.deleted) << c.name;
        EXPECT_EQ(keysOf(db), c.left) << c.name;
        for (const QString &key : c.left) {
            TKitMemRecord record = rec(key);
            EXPECT_TRUE(run(db, TKitMemDB::OpFind, record)) << c.name;
            EXPECT_EQ(record.Text(), textOf(key)) << c.name;
        }
        // The freed slot takes a new record.
        EXPECT_EQ(run(db, TKitMemDB::OpInsert, "0"), c.deleted) << c.name;
    }
}

TEST(TKitMemDB, ReplaceOverwritesTheRecordWithTheSameKey)
{
    TKitMemDB db(10);
    run(db, TKitMemDB::OpInsert, "A", "old");
    run(db, TKitMemDB::OpInsert, "B", "other");
    EXPECT_TRUE(run(db, TKitMemDB::OpReplace, "A", "new"));
    // Replace never adds: a key that is not stored answers false, and the list below stays at two.
    EXPECT_FALSE(run(db, TKitMemDB::OpReplace, "AA", "none"));
    EXPECT_EQ(keysOf(db), QStringList({ "A", "B" }));
    TKitMemRecord record = rec("A");
    run(db, TKitMemDB::OpFind, record);
    EXPECT_EQ(record.Text(), "new");
}

TEST(TKitMemDB, ClearEmptiesTheTable)
{
    TKitMemDB db(3);
    for (const char *key : { "A", "B", "C" })
        run(db, TKitMemDB::OpInsert, key);
    TKitMemRecord record;
    EXPECT_TRUE(db.Execute(TKitMemDB::OpClear, record));
    EXPECT_EQ(countOf(db), 0);
    EXPECT_FALSE(run(db, TKitMemDB::OpFind, "A"));
    EXPECT_FALSE(run(db, TKitMemDB::OpGetByPosition, "", "1"));
    // As many inserts as slots, so all three must have been given back.
    for (const char *key : { "Z", "Y", "X" })
        EXPECT_TRUE(run(db, TKitMemDB::OpInsert, key));
}

TEST(TKitMemDB, AllocateMakesFreshSlots)
{
    TKitMemDB db; // as the owner makes it: no slots until it allocates
    // The text is "000003": the slot count goes in as digits.
    TKitMemRecord record = rec({}, QStringLiteral("%1").arg(3, 6, 10, QLatin1Char('0')));
    ASSERT_TRUE(db.Execute(TKitMemDB::OpAllocate, record));
    for (const char *key : { "A", "B", "C" })
        EXPECT_TRUE(run(db, TKitMemDB::OpInsert, key));
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "D"));

    // A smaller table: records of the old slots are gone, none is reachable.
    EXPECT_TRUE(run(db, TKitMemDB::OpAllocate, "", "000002"));
    EXPECT_EQ(countOf(db), 0);
    // Position 3 existed in the old table but lies beyond the two new slots.
    EXPECT_FALSE(run(db, TKitMemDB::OpGetByPosition, "", "3"));
    EXPECT_FALSE(run(db, TKitMemDB::OpFind, "A"));
    EXPECT_TRUE(run(db, TKitMemDB::OpInsert, "Y"));
    EXPECT_TRUE(run(db, TKitMemDB::OpInsert, "X"));
    EXPECT_FALSE(run(db, TKitMemDB::OpInsert, "Z"));
    EXPECT_EQ(keysOf(db), QStringList({ "X", "Y" }));
}

TEST(TKitMemDB, BadNumbersRaiseAndLeaveTheTableAsItWas)
{
    TKitMemDB db(2);
    run(db, TKitMemDB::OpInsert, "A");
    run(db, TKitMemDB::OpInsert, "B");

    // One more than MaxCapacity, which is 10000.
    EXPECT_THROW(run(db, TKitMemDB::OpAllocate, "", "010001"), std::out_of_range);
    EXPECT_THROW(run(db, TKitMemDB::OpAllocate, "", "-1"), std::out_of_range);
    EXPECT_THROW(run(db, TKitMemDB::OpAllocate, "", "ten"), std::invalid_argument);
    EXPECT_THROW(run(db, TKitMemDB::OpAllocate, "", ""), std::invalid_argument);
    // The whole text must be a number; leading digits alone do not count.
    EXPECT_THROW(run(db, TKitMemDB::OpGetByPosition, "", "1st"), std::invalid_argument);
    EXPECT_THROW(TKitMemDB(TKitMemDB::MaxCapacity + 1), std::out_of_range);

    EXPECT_EQ(keysOf(db), QStringList({ "A", "B" }));
    // The lock was let go each time.
    std::timed_mutex &lock = KitMemDBLockAccess::mutex(db);
    ASSERT_TRUE(lock.try_lock());
    // A mutex must not be destroyed while held, and db goes out of scope next.
    lock.unlock();
}

TEST(TKitMemDB, UnknownOperationAnswersFalse)
{
    TKitMemDB db(2);
    run(db, TKitMemDB::OpInsert, "A");
    // An unknown code raises nothing and touches neither the record nor the table.
    for (quint8 op : { quint8(9), quint8(255) }) {
        TKitMemRecord record = rec("A", "t");
        EXPECT_FALSE(db.Execute(op, record));
        EXPECT_EQ(record.Text(), "t");
    }
    EXPECT_EQ(countOf(db), 1);
}

// Random inserts and deletes against a sorted set: the binary search must
// find every key at its place whatever the order they came in.
TEST(TKitMemDB, AgreesWithASortedSet)
{
    // A fixed seed, so a failing run can be repeated.
    std::mt19937 random(7);
    // Twice as many possible keys as slots, which mixes new keys, duplicates and misses.
    std::uniform_int_distribution<int> number(0, 1999);
    TKitMemDB db(1000);
    std::set<QByteArray> model;

    for (int step = 0; step < 4000; ++step) {
        const QByteArray key = QByteArray::number(number(random));
        // Taken before the operation, since the model changes below.
        const bool present = model.count(key) > 0;
        // Every third step deletes: 1333 deletes against 2667 insert attempts, so the table tends
        // to grow.
        if (step % 3 == 2) {
            EXPECT_EQ(run(db, TKitMemDB::OpDelete, QString::fromLatin1(key)), present) << key.constData();
            model.erase(key);
        } else {
            const bool fits = model.size() < 1000;
            EXPECT_EQ(
                run(db, TKitMemDB::OpInsert, QString::fromLatin1(key), QString::fromLatin1(key)), !present && fits)
                << key.constData();
            // Inserting a key the set already holds changes nothing, so only the room has to be
            // checked.
            if (fits)
                model.insert(key);
        }
    }
    QStringList expected;
    for (const QByteArray &key : model)
        expected << QString::fromLatin1(key);
    ASSERT_EQ(keysOf(db), expected);
    for (int i = 0; i < expected.size(); ++i) {
        TKitMemRecord record = rec(expected[i]);
        ASSERT_TRUE(run(db, TKitMemDB::OpLocate, record));
        EXPECT_EQ(record.Text().toInt(), i + 1);
    }
}

// A holder that does not let go: the caller writes a line at every step and
// goes on waiting; it runs only once the lock is free.
TEST(TKitMemDB, WaitsForAHeldLockAndLogsEachStep)
{
    TempStation station;
    // 20ms is the length of one waiting step, so three log lines take roughly 60ms.
    TKitMemDB db(10, 20ms);
    std::timed_mutex &lock = KitMemDBLockAccess::mutex(db);
    const QString logPath = station.path("Portalisv5.Log");
    // Opens the log afresh on each call and counts 0 while there is no file yet.
    auto logLines = [&] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("still waiting") : 0;
    };

    lock.lock();
    // Atomic because the caller thread writes it while this one reads it.
    std::atomic<bool> done = false;
    std::thread caller([&] {
        EXPECT_TRUE(run(db, TKitMemDB::OpInsert, "A"));
        done = true;
    });
    // Bounds the polling, so a table that logs nothing fails the check below instead of hanging
    // the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangBoundMs);
    while (logLines() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // EXPECT, not ASSERT: returning early would destroy a thread that is still joinable, which
    // terminates the program.
    EXPECT_GE(logLines(), 3);
    EXPECT_FALSE(done);
    // Unlocked by the thread that locked it, as std::timed_mutex requires, and before the join,
    // which would otherwise wait forever.
    lock.unlock();
    caller.join();

    EXPECT_TRUE(done);
    EXPECT_EQ(countOf(db), 1);
}

} // namespace
