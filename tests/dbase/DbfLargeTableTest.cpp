// A table many times larger than the rows the engine keeps in memory: its
// rows are read from the file as they are asked for, so every read, in any
// order and through any handle, must give what was last written to that
// row, whether the row was read before, changed since, deleted, or is still
// waiting in an exclusive table's run.

#include "DbfTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

// 1,022-byte rows: 80,000 of them are more than the engine keeps of a file.
const DbfFieldDefs kFields
    = { DbfFieldDef::text("T_KEY", 10), DbfFieldDef::text("T_PAD", 250), DbfFieldDef::text("T_PAD2", 250),
          DbfFieldDef::text("T_PAD3", 250), DbfFieldDef::text("T_TAIL", 250), DbfFieldDef::integer("T_NO") };
const DbfIndexDefs kTags = { { "I_KEY", "T_KEY", true } };
constexpr int kRows = 80000;

// Row i's key: consecutive rows land far apart in the key's order, so a walk
// by key jumps all over the file.
QString keyOf(int i)
{
    return QStringLiteral("%1").arg((qint64(i) * 7919) % kRows, 10, 10, QLatin1Char('0'));
}

QString tailOf(int i, int version)
{
    return QStringLiteral("tail of %1 in version %2").arg(i).arg(version);
}

void setRow(DbfTable &t, int i, int version)
{
    t.fieldByName("T_KEY").setAsString(keyOf(i));
    t.fieldByName("T_PAD").setAsString(QStringLiteral("row %1").arg(i));
    t.fieldByName("T_TAIL").setAsString(tailOf(i, version));
    t.fieldByName("T_NO").setAsInteger(qint64(i) * 10 + version);
}

// What each row should hold: its version, or -1 when deleted.
struct Model
{
    std::vector<int> version = std::vector<int>(kRows, -1);

    // Walks t by key and then in file order; every live row once, as last written.
    void check(DbfTable &t) const
    {
        std::vector<int> byKey;
        for (int i = 0; i < kRows; ++i)
            if (version[size_t(i)] >= 0)
                byKey.push_back(i);
        std::sort(byKey.begin(), byKey.end(), [](int a, int b) { return keyOf(a) < keyOf(b); });
        ASSERT_EQ(t.recordCount(), int(byKey.size()));

        const DbfField no = t.fieldByName("T_NO");
        const DbfField tail = t.fieldByName("T_TAIL");
        t.setIndex("I_KEY");
        size_t at = 0;
        for (t.first(); !t.eof() && t.hasRecord(); t.next(), ++at) {
            ASSERT_LT(at, byKey.size());
            const int i = byKey[at];
            ASSERT_EQ(no.asInteger(), i * 10 + version[size_t(i)]) << "by key, row " << i;
            ASSERT_EQ(tail.asString(), tailOf(i, version[size_t(i)]));
        }
        EXPECT_EQ(at, byKey.size());

        t.setIndex("");
        int row = 0;
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            while (version[size_t(row)] < 0)
                ++row;
            ASSERT_EQ(t.recNo(), row + 1);
            ASSERT_EQ(no.asInteger(), row * 10 + version[size_t(row)]) << "in file order, row " << row;
            ++row;
        }
    }
};

// Appends row i (version 0), or writes version over the current row, which is row i.
void storeRow(DbfTable &t, Model &model, int i, int version)
{
    if (version == 0)
        t.append();
    else
        t.edit();
    setRow(t, i, version);
    t.post();
    model.version[size_t(i)] = version;
}

} // namespace

TEST_F(DbfTest, ALargeSharedTableReadsWhatWasLastWrittenThroughEveryHandle)
{
    DbfTable::create(path("L.DBF"), kFields);
    DbfTable writer;
    writer.open(folder(), "L.DBF", kTags);
    DbfTable reader;
    reader.open(folder(), "L.DBF", kTags, DbfTable::ReadOnly);
    Model model;
    for (int i = 0; i < kRows; ++i) {
        storeRow(writer, model, i, 0);
        // The reader reads the row just written, and one long before it.
        if (i % 97 == 0) {
            reader.setIndex("I_KEY");
            ASSERT_TRUE(reader.findKey(keyOf(i)));
            ASSERT_EQ(reader.fieldByName("T_NO").asInteger(), i * 10);
            ASSERT_TRUE(reader.findKey(keyOf(i / 2)));
            ASSERT_EQ(reader.fieldByName("T_NO").asInteger(), (i / 2) * 10);
        }
    }
    model.check(reader);

    // Changes and deletions through one handle, read at once through the other.
    writer.setIndex("I_KEY");
    reader.setIndex("I_KEY");
    for (int i = 0; i < kRows; i += 7) {
        ASSERT_TRUE(writer.findKey(keyOf(i)));
        if (i % 11 == 0) {
            writer.remove();
            model.version[size_t(i)] = -1;
            EXPECT_FALSE(reader.findKey(keyOf(i)));
            continue;
        }
        storeRow(writer, model, i, 1);
        ASSERT_TRUE(reader.findKey(keyOf(i)));
        EXPECT_EQ(reader.fieldByName("T_TAIL").asString(), tailOf(i, 1));
    }
    model.check(reader);
    model.check(writer);

    // And the file holds just that.
    writer.close();
    reader.close();
    DbfTable again;
    again.open(folder(), "L.DBF", kTags, DbfTable::ReadOnly);
    model.check(again);
}

TEST_F(DbfTest, ALargeExclusiveTableReadsRowsWrittenAndRowsStillInItsRun)
{
    DbfTable::create(path("X.DBF"), kFields);
    DbfTable t;
    t.open(folder(), "X.DBF", kTags, DbfTable::Exclusive);
    t.setIndex("I_KEY");
    Model model;
    for (int i = 0; i < kRows; ++i) {
        storeRow(t, model, i, 0);
        // Rows of the run not yet written, rows just written, rows long
        // written; and now and then a change, which writes the run first.
        if (i % 89 == 0) {
            for (int back : { 0, 1, 50, i / 3 }) {
                const int j = std::max(0, i - back);
                ASSERT_TRUE(t.findKey(keyOf(j)));
                ASSERT_EQ(t.fieldByName("T_NO").asInteger(), j * 10 + model.version[size_t(j)]);
            }
            ASSERT_TRUE(t.findKey(keyOf(i / 2)));
            storeRow(t, model, i / 2, 2);
        }
    }
    model.check(t);
    t.close();

    DbfTable again;
    again.open(folder(), "X.DBF", kTags, DbfTable::ReadOnly);
    model.check(again);
}
