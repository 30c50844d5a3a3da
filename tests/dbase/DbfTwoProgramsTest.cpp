// Two programs on one table: appends of both, each program's view of the
// other's rows, edits and deletions of the same rows, keys one program
// changes under the other's indexes, opens beside a pack and beside the cut
// of a killed append's tail. The other program is a helper process; every
// row, edit and deletion a program acknowledged must be in the table once,
// read back by the engine and by an independent dBase reader.

#include "DbfReadBack.h"
#include "DbfTestSupport.h"
#include "WriterProcess.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/TQKV_FileCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_WHO", 1), DbfFieldDef::numeric("T_SEQ", 7, 0) };
// A row keyed by T_KEY, for the keys another program changes.
const DbfFieldDefs kKeyFields = { DbfFieldDef::text("T_KEY", 4), DbfFieldDef::text("T_VAL", 8) };
const DbfIndexDefs kKeyTags = { { "I_KEY", "T_KEY" } };
// The same with a second tag, on the field another program changes freely.
const DbfIndexDefs kTwoTags = { { "I_KEY", "T_KEY" }, { "I_VAL", "T_VAL" } };

// The write helper (helper/DbfWriteHelper.cpp) running one command.
class Writer : public WriterProcess
{
public:
    explicit Writer(const QStringList &arguments)
        : WriterProcess(QStringLiteral(DBASE_WRITE_HELPER), arguments)
    { }
};

// A tool that writes the table without the engine (python3-dbf): it edits
// row (from 1) in place, setting the fields of "FIELD=text" or, with
// "delete", marking it deleted, and moves no change counter.
void toolEdits(const QString &path, int row, const QStringList &changes)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import sys, dbf\n"
                           "table = dbf.Table(sys.argv[1])\n"
                           "table.open(dbf.READ_WRITE)\n"
                           "with table[int(sys.argv[2]) - 1] as record:\n"
                           "    for change in sys.argv[3:]:\n"
                           "        if change == 'delete':\n"
                           "            dbf.delete(record)\n"
                           "        else:\n"
                           "            name, value = change.split('=')\n"
                           "            record[name.lower()] = value\n"
                           "table.close()\n"),
            path, QString::number(row) }
            + changes);
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// The bytes this process has read so far (rchar of /proc/self/io).
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

class DbfTwoProgramsTest : public DbfTest
{
protected:
    // Every row of the table as its fields joined by "|" ("who|seq" by
    // default), read by the engine and by the independent reader, which must
    // agree.
    QStringList rows(const QString &fileName, const QStringList &fields = { "T_WHO", "T_SEQ" })
    {
        QStringList ours;
        DbfTable t;
        t.open(folder(), fileName, {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString &field : fields)
                values << t.fieldByName(field).asString();
            ours << values.join(u'|');
        }
        t.close();
        EXPECT_EQ(DbfReadBack(path(fileName), fields).join(u' ').toStdString(), ours.join(u' ').toStdString());
        return ours;
    }
    // The rows marked deleted, as the independent reader reads them.
    QStringList deletedRows(const QString &fileName, const QStringList &fields)
    {
        return DbfReadBack(path(fileName), fields, DbfDeletedRows);
    }
    static void appendRows(DbfTable &t, const QString &who, int from, int to)
    {
        for (int seq = from; seq <= to; ++seq) {
            t.append();
            t.fieldByName("T_WHO").setAsString(who);
            t.fieldByName("T_SEQ").setAsInteger(seq);
            t.post();
        }
    }
    // One round of RandomOperationsOfThreeProgramsAreEachInTheTableOnce.
    void randomRound(unsigned seed, int operations);
    static QStringList named(const QString &who, int from, int to)
    {
        QStringList list;
        for (int seq = from; seq <= to; ++seq)
            list << who + u'|' + QString::number(seq);
        return list;
    }
};

} // namespace

// Both programs append to one table at once, with and without an index and
// a flush; and the helper killed in the middle of its appends leaves every
// row of both that was acknowledged, once.
TEST_F(DbfTwoProgramsTest, AppendsOfTwoProgramsKeepEveryAcknowledgedRow)
{
    const struct
    {
        const char *what;
        bool indexed;
        bool flush;
        bool killed;
    } cases[] = {
        { "plain", false, false, false },
        { "with an index and flushes", true, true, false },
        { "the other killed while appending", false, false, true },
    };
    constexpr int kRows = 3000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("A.DBF", kFields);
        Writer other({ "append", folder(), "A.DBF", "B", QString::number(c.killed ? 0 : kRows) });
        ASSERT_EQ(other.line(), "open");
        DbfTable t;
        t.open(
            folder(), "A.DBF", c.indexed ? DbfIndexDefs { { "I_SEQ", "T_SEQ" } } : DbfIndexDefs {}, DbfTable::Shared);
        other.say("go\n");
        QStringList expected;
        for (int seq = 1; seq <= kRows; ++seq) {
            appendRows(t, "A", seq, seq);
            if (c.flush && seq % 100 == 0)
                t.flush();
            if (c.killed && seq == 200) {
                // Once it has acknowledged rows of its own: killed wherever it is.
                other.waitForAcknowledged("B");
                other.kill();
            }
        }
        t.close();
        expected << named("A", 1, kRows) << (c.killed ? other.acknowledged("B") : other.finish("B"));
        QStringList found = rows("A.DBF");
        // The row it was posting when killed may be in or not, whole.
        if (c.killed)
            found.removeOne(QStringLiteral("B|%1").arg(expected.size() - kRows + 1));
        EXPECT_EQ(RowDifferences(found, expected), "");
    }
}

// A program that opened the table before the other appended and closed
// takes the other's rows in at its next append, and writes after them.
TEST_F(DbfTwoProgramsTest, AProgramSeesTheOthersRowsFromItsNextAppendOn)
{
    makeTable("S.DBF", kFields);
    DbfTable t;
    t.open(folder(), "S.DBF", { { "I_SEQ", "T_SEQ" } });
    appendRows(t, "A", 1, 100);
    Writer other({ "append", folder(), "S.DBF", "B", "1000" });
    ASSERT_EQ(other.line(), "open");
    other.say("go\n");
    const QStringList theirs = other.finish("B");
    ASSERT_EQ(theirs, named("B", 1, 1000));
    appendRows(t, "A", 101, 101);
    EXPECT_EQ(t.recordCount(), 1101);
    t.setIndex("I_SEQ");
    ASSERT_TRUE(t.findKey("1000"));
    EXPECT_EQ(t.fieldByName("T_WHO").asString(), "B");
    t.close();
    DbfTable().open(folder(), "S.DBF"); // a writer's open cuts nothing counted
    EXPECT_EQ(RowDifferences(rows("S.DBF"), named("A", 1, 101) + theirs), "");
}

// One program holds a row in edit while the other posts fields of it: the
// post of the first writes every field it assigned, whatever value the field
// had, and the fields it did not assign keep the other's.
TEST_F(DbfTwoProgramsTest, AnEditWritesEveryFieldItAssignedAndNoOther)
{
    const DbfFieldDefs fields = { DbfFieldDef::text("T_TIME", 8), DbfFieldDef::text("T_DOOR", 2),
        DbfFieldDef::text("T_CTRL", 2), DbfFieldDef::text("T_FA", 8) };
    const struct
    {
        const char *what;
        QStringList ours; // FIELD=text
        QStringList theirs;
        QString row;
    } cases[] = {
        // A transaction's time, door and controller go together, also where
        // the door and controller are those the row had.
        { "a transaction over another's", { "T_TIME=11:00:00", "T_DOOR=D1", "T_CTRL=C1" },
            { "T_TIME=10:00:00", "T_DOOR=D2", "T_CTRL=C2" }, "11:00:00|D1|C1|a0" },
        // The later post wins, also with the value this program read.
        { "a field set back to the value read", { "T_FA=a0" }, { "T_FA=CHANGED" }, "09:00:00|D1|C1|a0" },
        { "fields not assigned keep the other's", { "T_FA=mine" }, { "T_DOOR=D2", "T_FA=theirs" },
            "09:00:00|D2|C1|mine" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("E.DBF", fields, { { "09:00:00", "D1", "C1", "a0" }, { "08:00:00", "D9", "C9", "z" } });
        DbfTable t;
        t.open(folder(), "E.DBF");
        t.edit();
        for (const QString &assignment : c.ours)
            t.fieldByName(assignment.section(u'=', 0, 0)).setAsString(assignment.section(u'=', 1));
        Writer other(QStringList { "edit", folder(), "E.DBF", "1" } + c.theirs);
        ASSERT_EQ(other.line(), "done");
        t.post();
        EXPECT_EQ(t.fieldByName("T_TIME").asString() + u'|' + t.fieldByName("T_DOOR").asString() + u'|'
                + t.fieldByName("T_CTRL").asString() + u'|' + t.fieldByName("T_FA").asString(),
            c.row);
        t.close();
        EXPECT_EQ(rows("E.DBF", { "T_TIME", "T_DOOR", "T_CTRL", "T_FA" }), QStringList({ c.row, "08:00:00|D9|C9|z" }));
    }
}

// One program deletes the rows one by one while the other edits the row the
// first is about to delete, over and over: no deletion is undone, no edit
// goes into a row already deleted, and every edit acknowledged stays in its
// row.
TEST_F(DbfTwoProgramsTest, DeletionsAndEditsOfAnotherProgramNeverUndoEachOther)
{
    const DbfFieldDefs fields = { DbfFieldDef::numeric("T_SEQ", 7, 0), DbfFieldDef::text("T_VAL", 8) };
    constexpr int kRows = 2000;
    makeTable("D.DBF", fields);
    {
        DbfTable t;
        t.open(folder(), "D.DBF", {}, DbfTable::Exclusive);
        for (int seq = 1; seq <= kRows; ++seq) {
            t.append();
            t.fieldByName("T_SEQ").setAsInteger(seq);
            t.fieldByName("T_VAL").setAsString(QStringLiteral("0"));
            t.post();
        }
    }
    DbfTable t;
    t.open(folder(), "D.DBF", { { "I_SEQ", "T_SEQ" } });
    t.setIndex("I_SEQ");
    DbfField value = t.fieldByName("T_VAL");
    Writer other({ "deletes", folder(), "D.DBF", "200" });
    ASSERT_EQ(other.line(), "open");
    other.say("go\n");
    std::map<int, int> edited; // row: the last edit acknowledged
    int edits = 0;
    for (;;) {
        other.poll();
        const QStringList deleted = other.acknowledged("B");
        const int next = deleted.isEmpty() ? 1 : deleted.last().section(u'|', 1).toInt() + 1;
        if (next > kRows)
            break;
        if (!t.findKey(QString::number(next))) {
            // Known to be deleted: the other tells its next deletion.
            if (!other.running())
                break;
            other.poll(kHangBoundMs);
            continue;
        }
        try {
            t.edit();
            value.setAsInteger(++edits);
            t.post();
            edited[next] = edits;
        } catch (const DbfError &e) {
            ASSERT_TRUE(e.code() == DbfError::RecordGone || e.code() == DbfError::NoCurrentRecord) << e.what();
            t.cancel();
        }
    }
    const QStringList deleted = other.finish("B");
    ASSERT_EQ(deleted, named("B", 1, kRows));
    t.close();
    EXPECT_EQ(rows("D.DBF", { "T_SEQ", "T_VAL" }), QStringList());
    QStringList expected;
    for (int seq = 1; seq <= kRows; ++seq)
        expected << QStringLiteral("%1|%2").arg(seq).arg(edited.count(seq) ? edited[seq] : 0);
    EXPECT_EQ(RowDifferences(deletedRows("D.DBF", { "T_SEQ", "T_VAL" }), expected), "");
}

// The other program deletes a row, or gives it another key, while this one
// holds the row by its key: this one's post of an edit of it, or its
// deletion of it, is refused and writes nothing, and this program's indexes
// take in the row as the file holds it. A row both delete is deleted. A
// change of another tag's key is no reason to refuse.
TEST_F(DbfTwoProgramsTest, APostOrDeletionOfARowTheOtherDeletedOrRekeyedIsRefused)
{
    enum Ours { Edit, Remove };
    const struct
    {
        const char *what;
        QStringList theirs;
        Ours ours;
        bool refused;
        QStringList live;
        QStringList deleted;
    } cases[] = {
        { "an edit of a row deleted", { "remove", "2" }, Edit, true, { "K1|a", "K3|a" }, { "K2|a" } },
        { "an edit of a row rekeyed", { "edit", "2", "T_KEY=K2X" }, Edit, true, { "K1|a", "K2X|a", "K3|a" }, {} },
        { "a deletion of a row rekeyed", { "edit", "2", "T_KEY=K2X" }, Remove, true, { "K1|a", "K2X|a", "K3|a" }, {} },
        { "a deletion of a row deleted", { "remove", "2" }, Remove, false, { "K1|a", "K3|a" }, { "K2|a" } },
        // Other fields, those of the other tag too, change freely under an
        // edit and a deletion.
        { "an edit of a row whose other field changed", { "edit", "2", "T_VAL=b" }, Edit, false,
            { "K1|a", "K2|mine", "K3|a" }, {} },
        { "a deletion of a row whose other field changed", { "edit", "2", "T_VAL=b" }, Remove, false,
            { "K1|a", "K3|a" }, { "K2|b" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("R.DBF", kKeyFields, { { "K1", "a" }, { "K2", "a" }, { "K3", "a" } });
        DbfTable t;
        t.open(folder(), "R.DBF", kTwoTags);
        t.setIndex("I_KEY");
        ASSERT_TRUE(t.findKey("K2"));
        if (c.ours == Edit) {
            t.edit();
            t.fieldByName("T_VAL").setAsString("mine");
        }
        Writer other(QStringList { c.theirs[0], folder(), "R.DBF" } + c.theirs.mid(1));
        ASSERT_EQ(other.line(), "done");
        const auto refusal = dbfErrorOf([&] { c.ours == Edit ? t.post() : t.remove(); });
        EXPECT_EQ(refusal, c.refused ? std::optional(DbfError::RecordGone) : std::nullopt);
        EXPECT_EQ(t.state(), DbfTable::Browse);
        // In key order, the rows as the file holds them.
        QStringList keys;
        for (const QString &row : c.live)
            keys << row.section(u'|', 0, 0);
        keys.sort();
        EXPECT_EQ(walk(t, "T_KEY"), keys);
        t.close();
        EXPECT_EQ(rows("R.DBF", { "T_KEY", "T_VAL" }), c.live);
        EXPECT_EQ(deletedRows("R.DBF", { "T_KEY", "T_VAL" }), c.deleted);
    }
}

// A row changed without a word: by another program killed between the row
// and the header's change counter (the write helper stopped there), or by a
// tool that writes the file without the engine (python3-dbf, which moves no
// counter), while this program holds the row by its key. Under the lock of
// writes this program reads the row from the file before it writes it: the
// post of its edit, or its deletion, is refused when the row was deleted or
// rekeyed, and a field the other changed that this edit did not assign
// keeps the other's value.
TEST_F(DbfTwoProgramsTest, ARowChangedWithoutAWordIsJudgedAsTheFileHoldsIt)
{
    enum Ours { Edit, Remove };
    enum Theirs { Killed, Tool };
    const struct
    {
        const char *what;
        Theirs theirs;
        QString change; // "delete" or FIELD=text
        Ours ours;
        bool refused;
        QStringList live;
        QStringList deleted;
    } cases[] = {
        { "killed: an edit of a row deleted", Killed, "delete", Edit, true, { "K1|a|a|a", "K3|a|a|a" },
            { "K2|a|a|a" } },
        { "killed: an edit of a row rekeyed", Killed, "T_KEY=K2X", Edit, true, { "K1|a|a|a", "K2X|a|a|a", "K3|a|a|a" },
            {} },
        { "killed: a deletion of a row rekeyed", Killed, "T_KEY=K2X", Remove, true,
            { "K1|a|a|a", "K2X|a|a|a", "K3|a|a|a" }, {} },
        { "killed: an edit of a row whose other field changed", Killed, "T_NOTE=b", Edit, false,
            { "K1|a|a|a", "K2|mine|b|mine", "K3|a|a|a" }, {} },
        { "tool: an edit of a row deleted", Tool, "delete", Edit, true, { "K1|a|a|a", "K3|a|a|a" }, { "K2|a|a|a" } },
        { "tool: an edit of a row rekeyed", Tool, "T_KEY=K2X", Edit, true, { "K1|a|a|a", "K2X|a|a|a", "K3|a|a|a" },
            {} },
        { "tool: a deletion of a row rekeyed", Tool, "T_KEY=K2X", Remove, true, { "K1|a|a|a", "K2X|a|a|a", "K3|a|a|a" },
            {} },
        { "tool: an edit of a row whose other field changed", Tool, "T_NOTE=b", Edit, false,
            { "K1|a|a|a", "K2|mine|b|mine", "K3|a|a|a" }, {} },
    };
    const QStringList fields = { "T_KEY", "T_VAL", "T_NOTE", "T_MORE" };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("W.DBF",
            { DbfFieldDef::text("T_KEY", 4), DbfFieldDef::text("T_VAL", 8), DbfFieldDef::text("T_NOTE", 8),
                DbfFieldDef::text("T_MORE", 8) },
            { { "K1", "a", "a", "a" }, { "K2", "a", "a", "a" }, { "K3", "a", "a", "a" } });
        DbfTable t;
        t.open(folder(), "W.DBF", kKeyTags);
        t.setIndex("I_KEY");
        ASSERT_TRUE(t.findKey("K2"));
        if (c.ours == Edit) {
            t.edit();
            t.fieldByName("T_VAL").setAsString("mine");
            t.fieldByName("T_MORE").setAsString("mine");
        }
        if (c.theirs == Killed) {
            Writer other(c.change == "delete"
                    ? QStringList { "kill", "header", "1", "remove", folder(), "W.DBF", "2" }
                    : QStringList { "kill", "header", "1", "edit", folder(), "W.DBF", "2", c.change });
            EXPECT_TRUE(other.line().startsWith("(no answer"));
            EXPECT_FALSE(other.running());
        } else {
            toolEdits(path("W.DBF"), 2, { c.change });
        }
        const auto refusal = dbfErrorOf([&] { c.ours == Edit ? t.post() : t.remove(); });
        EXPECT_EQ(refusal, c.refused ? std::optional(DbfError::RecordGone) : std::nullopt);
        EXPECT_EQ(t.state(), DbfTable::Browse);
        t.close();
        EXPECT_EQ(rows("W.DBF", fields), c.live);
        EXPECT_EQ(deletedRows("W.DBF", fields), c.deleted);
    }
}

// After one edit or deletion of another program, whose row the header
// names, this program reads that row again and no other: what a write
// costs after another's grows with what the other changed, not with the
// table. A counter moved by more than one change, or by a writer that
// names no row (the counter alone), has every row read again. Either way
// the look-ups are those of the file, which the independent reader and
// writer (python3-dbfread, python3-dbf) read alike.
TEST_F(DbfTwoProgramsTest, AfterOneChangeOfAnotherProgramOnlyItsRowIsReadAgain)
{
    constexpr int kRows = 4000;
    QList<QStringList> start;
    for (int r = 1; r <= kRows; ++r)
        start << QStringList { QStringLiteral("K%1").arg(r), "a" };
    makeTable("N.DBF", { DbfFieldDef::text("T_KEY", 8), DbfFieldDef::text("T_VAL", 40) }, start);
    const qint64 table = QFileInfo(path("N.DBF")).size();
    DbfTable t;
    t.open(folder(), "N.DBF", kKeyTags);
    t.setIndex("I_KEY");
    // The lock of writes taken (and the table read again as it must be),
    // with what it read.
    const auto lockRead = [&] {
        const qint64 before = bytesRead();
        t.beginRun();
        t.endRun();
        return bytesRead() - before;
    };
    const struct
    {
        const char *what;
        QList<QStringList> theirs;
        bool oneRow;
        QStringList gone;
        QStringList found;
    } cases[] = {
        { "a rekey", { { "edit", "2", "T_KEY=K2X" } }, true, { "K2" }, { "K2X" } },
        { "a deletion", { { "remove", "3" } }, true, { "K3" }, {} },
        { "an edit of another field", { { "edit", "4", "T_VAL=b" } }, true, {}, { "K4" } },
        { "two rekeys", { { "edit", "5", "T_KEY=K5X" }, { "edit", "6", "T_KEY=K6X" } }, false, { "K5", "K6" },
            { "K5X", "K6X" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QStringList &theirs : c.theirs) {
            Writer other(QStringList { theirs[0], folder(), "N.DBF" } + theirs.mid(1));
            ASSERT_EQ(other.line(), "done");
        }
        const qint64 read = lockRead();
        if (c.oneRow)
            EXPECT_LT(read, 1024);
        else
            EXPECT_GT(read, table / 2);
        for (const QString &key : c.gone)
            EXPECT_FALSE(t.findKey(key)) << key.toStdString();
        for (const QString &key : c.found)
            EXPECT_TRUE(t.findKey(key)) << key.toStdString();
    }
    ASSERT_TRUE(t.findKey("K4"));
    EXPECT_EQ(t.fieldByName("T_VAL").asString(), "b");

    // The counter moved alone, as a writer that names no row moves it (the
    // row it names is another change's): every row is read again.
    toolEdits(path("N.DBF"), 7, { "T_KEY=K7X" });
    {
        QFile file(path("N.DBF"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(16);
        const QByteArray counter = file.read(4);
        quint32 value = qFromLittleEndian<quint32>(counter.constData()) + 1;
        char moved[4];
        qToLittleEndian(value, moved);
        file.seek(16);
        file.write(moved, 4);
    }
    EXPECT_GT(lockRead(), table / 2);
    EXPECT_FALSE(t.findKey("K7"));
    EXPECT_TRUE(t.findKey("K7X"));
    t.close();
    const QStringList all = rows("N.DBF", { "T_KEY", "T_VAL" });
    EXPECT_EQ(all.size(), kRows - 1);
    EXPECT_TRUE(all.contains("K7X|a"));
}

// The other program gives two rows other keys and appends rows with their
// old keys. This program's indexes take in the new keys of the rows they
// read again: here all of them, as its next append reads their block, which
// holds the other's rows too.
TEST_F(DbfTwoProgramsTest, AProgramsIndexesTakeInTheKeysItReadsAgain)
{
    makeTable("K.DBF", kKeyFields, { { "K5", "a" }, { "K6", "a" }, { "K7", "a" } });
    DbfTable t;
    t.open(folder(), "K.DBF", kKeyTags);
    t.setIndex("I_KEY");
    for (const QStringList &theirs :
        { QStringList { "edit", "1", "T_KEY=K5X" }, QStringList { "edit", "3", "T_KEY=K7X" },
            QStringList { "add", "T_KEY=K5", "T_VAL=b" }, QStringList { "add", "T_KEY=K7", "T_VAL=b" } }) {
        Writer other(QStringList { theirs[0], folder(), "K.DBF" } + theirs.mid(1));
        ASSERT_EQ(other.line(), "done");
    }
    t.append();
    t.fieldByName("T_KEY").setAsString("K8");
    t.fieldByName("T_VAL").setAsString("c");
    t.post();
    EXPECT_EQ(walk(t, "T_KEY"), QStringList({ "K5", "K5X", "K6", "K7", "K7X", "K8" }));
    for (const char *key : { "K5", "K5X", "K7", "K7X" }) {
        ASSERT_TRUE(t.findKey(key)) << key;
        EXPECT_EQ(t.fieldByName("T_KEY").asString(), QString::fromLatin1(key));
    }
    // The row that holds K7 now takes the edit of K7.
    ASSERT_TRUE(t.findKey("K7"));
    t.edit();
    t.fieldByName("T_VAL").setAsString("mine");
    t.post();
    t.close();
    EXPECT_EQ(
        rows("K.DBF", { "T_KEY", "T_VAL" }), QStringList({ "K5X|a", "K6|a", "K7X|a", "K5|b", "K7|mine", "K8|c" }));
}

// The other program edits, deletes and appends rows this one has read and
// keeps: once this one holds the lock of writes (a run, a post, a deletion)
// its look-ups, walks and counts are those of the file as it is.
TEST_F(DbfTwoProgramsTest, UnderTheLockOfWritesAProgramSeesTheFileAsItIs)
{
    makeTable("L.DBF", kKeyFields, { { "K1", "a" }, { "K2", "a" }, { "K3", "a" } });
    DbfTable t;
    t.open(folder(), "L.DBF", kKeyTags);
    t.setIndex("I_KEY");
    ASSERT_EQ(walk(t, "T_VAL"), QStringList({ "a", "a", "a" }));
    for (const QStringList &theirs : { QStringList { "edit", "2", "T_KEY=K2X" }, QStringList { "remove", "3" },
             QStringList { "edit", "1", "T_VAL=b" }, QStringList { "add", "T_KEY=K4", "T_VAL=c" } }) {
        Writer other(QStringList { theirs[0], folder(), "L.DBF" } + theirs.mid(1));
        ASSERT_EQ(other.line(), "done");
    }
    t.beginRun();
    EXPECT_FALSE(t.findKey("K2"));
    EXPECT_FALSE(t.findKey("K3"));
    ASSERT_TRUE(t.findKey("K1"));
    EXPECT_EQ(t.fieldByName("T_VAL").asString(), "b");
    EXPECT_EQ(walk(t, "T_KEY"), QStringList({ "K1", "K2X", "K4" }));
    EXPECT_EQ(t.recordCount(), 3);
    t.endRun();
}

// Three programs run random sequences on one table at once: appends, edits
// of key and other fields, deletions, runs, flushes, reopenings and packs,
// a read-decide-write that keeps the latest time of a shared row, and a
// count each program keeps in a shared row while the others change the
// row's other tag. Every operation a program was told was done must be in
// the table once, in its row: each program's rows as its acknowledgements
// leave them, each shared row's time the latest acknowledged, its counts
// those acknowledged; and nothing is refused, as no program deletes or
// rekeys a row another found. In each round one program is killed at a
// step of one of its writes picked by the seed (before its row, between the
// row and the header that counts it, after the header): what it had
// acknowledged stays, what it was doing is there whole or not at all, and
// the others go on as before. The seed (PORTALIS_TEST_SEED, else a new one)
// is printed with any failure.
TEST_F(DbfTwoProgramsTest, RandomOperationsOfThreeProgramsAreEachInTheTableOnce)
{
    const QByteArray given = qgetenv("PORTALIS_TEST_SEED");
    const unsigned first = given.isEmpty() ? std::random_device()() : given.toUInt();
    // Rounds of a new table each, a few seconds in all.
    constexpr int kRounds = 12;
    constexpr int kOperations = 1000;
    for (unsigned seed = first; seed != first + kRounds && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (PORTALIS_TEST_SEED reruns it)");
        randomRound(seed, kOperations);
    }
}

void DbfTwoProgramsTest::randomRound(unsigned seed, int operations)
{
    const QStringList programs = { "A", "B", "C" };
    const QStringList fields = { "T_KEY", "T_VAL", "T_TIME", "T_CA", "T_CB", "T_CC" };
    const QStringList shared = { "S0", "S1", "S2", "S3" };
    QList<QStringList> start;
    for (const QString &key : shared)
        start << QStringList { key, "0", "000000", "0", "0", "0" };
    makeTable("M.DBF",
        { DbfFieldDef::text("T_KEY", 8), DbfFieldDef::numeric("T_VAL", 7, 0), DbfFieldDef::text("T_TIME", 6),
            DbfFieldDef::numeric("T_CA", 7, 0), DbfFieldDef::numeric("T_CB", 7, 0),
            DbfFieldDef::numeric("T_CC", 7, 0) },
        start);
    // The program killed, and at which of the steps of its writes (about
    // three for each of its operations).
    std::mt19937 pick(seed);
    const int killed = int(pick() % unsigned(programs.size()));
    const QString killAt = QString::number(1 + pick() % unsigned(3 * operations));
    std::vector<std::unique_ptr<Writer>> writers;
    for (int p = 0; p < programs.size(); ++p) {
        const QStringList kill = p == killed ? QStringList { "kill", "any", killAt } : QStringList {};
        writers.push_back(std::make_unique<Writer>(kill
            + QStringList { "random", folder(), "M.DBF", programs[p], QString::number(seed * 3 + unsigned(p)),
                QString::number(operations) }));
        ASSERT_EQ(writers.back()->line(), "open");
    }
    for (const auto &writer : writers)
        writer->say("go\n");

    // What the acknowledged operations leave in the table.
    struct Model
    {
        std::map<QString, QString> own; // key: T_VAL
        std::map<QString, QString> latest; // shared key: time
        std::map<QString, std::map<QString, int>> counts; // shared key: program: count
        bool take(const QString &program, const QStringList &word)
        {
            if (word[0] == "A") {
                own[word[1]] = "0";
            } else if (word[0] == "E") {
                own[word[1]] = word[2];
            } else if (word[0] == "R") {
                own[word[2]] = own[word[1]];
                own.erase(word[1]);
            } else if (word[0] == "D") {
                own.erase(word[1]);
            } else if (word[0] == "T") {
                latest[word[1]] = qMax(latest[word[1]], word[2]);
            } else if (word[0] == "C") {
                ++counts[word[1]][program];
            } else {
                return false;
            }
            return true;
        }
        QStringList rows(const QStringList &shared)
        {
            QStringList expected;
            for (const auto &[key, value] : own)
                expected << QStringList { key, value, "", "", "", "" }.join(u'|');
            for (const QString &key : shared)
                expected << QStringList { key, "0", qMax(latest[key], QStringLiteral("000000")),
                    QString::number(counts[key]["A"]), QString::number(counts[key]["B"]),
                    QString::number(counts[key]["C"]) }
                                .join(u'|');
            return expected;
        }
    } model;
    // The operation the killed program had begun and not acknowledged.
    QStringList begun;
    for (int p = 0; p < programs.size(); ++p) {
        for (QString line = writers[p]->line(); line != "end"; line = writers[p]->line()) {
            if (p == killed && line.startsWith("(no answer")) {
                EXPECT_FALSE(writers[p]->running());
                break;
            }
            const QStringList word = line.split(u' ');
            if (word[0] == "?") {
                if (p == killed)
                    begun = word.mid(1);
                continue;
            }
            if (p == killed)
                begun.clear();
            if (!model.take(programs[p], word)) {
                ADD_FAILURE() << programs[p].toStdString() << ": " << line.toStdString();
                if (line.startsWith("(no answer"))
                    break;
            }
        }
    }
    // What the killed program left past the counted rows (a row of an
    // append killed before its count) is cut by the next open that may
    // write, as a station's next open does; every reader then sees the
    // same rows.
    DbfTable().open(folder(), "M.DBF");
    const QStringList table = rows("M.DBF", fields);
    const std::string without = RowDifferences(table, model.rows(shared));
    if (without.empty() || begun.isEmpty()) {
        EXPECT_EQ(without, "");
        return;
    }
    // The killed program's last operation is there whole, if not absent.
    Model with = model;
    with.take(programs[killed], begun);
    EXPECT_EQ(RowDifferences(table, with.rows(shared)), "")
        << "killed " << programs[killed].toStdString() << " in " << begun.join(u' ').toStdString() << "; without it:\n"
        << without;
}

// The other program opens the table, appends a row and closes it, over and
// over, while this one packs it: no row goes into a file the pack replaced.
TEST_F(DbfTwoProgramsTest, OpensBesideAPackWriteIntoTheTableThatStays)
{
    makeTable("P.DBF", kFields, { { "A", "1" } });
    Writer other({ "reopen", folder(), "P.DBF", "B", "3000" });
    while (other.running()) {
        try {
            DbfMaintenance::pack(folder(), "P.DBF");
        } catch (const DbfError &e) {
            if (e.code() != DbfError::FileInUse)
                throw;
        }
    }
    EXPECT_EQ(RowDifferences(rows("P.DBF"), named("A", 1, 1) + other.finish("B")), "");
}

// The other program opens the table, appends a row and closes it, over and
// over, while this one rebuilds the table to its structure file: each
// rebuild has the table to itself or changes nothing, and every row the
// other acknowledged is in the table that stays.
TEST_F(DbfTwoProgramsTest, ARebuildToTheStructureBesideAWriterLosesNoRow)
{
    makeTable("Kx7RB.DBF", kFields, { { "A", "1" } });
    TQKV_FileCheck check;
    check.DBIDirectory = path("DBI");
    check.DeleteToRecycleBin = false;
    check.MakeStructureFile(path("Kx7RB.DBF"), {}, {});
    Writer other({ "reopen", folder(), "Kx7RB.DBF", "B", "2000" });
    int rebuilt = 0;
    while (other.running()) {
        try {
            rebuilt += check.RebuildFromStructure(path("Kx7RB.DBF")) ? 1 : 0;
        } catch (const DbfError &e) {
            if (e.code() != DbfError::FileInUse)
                throw;
        }
    }
    EXPECT_GT(rebuilt, 0);
    EXPECT_EQ(RowDifferences(rows("Kx7RB.DBF"), named("A", 1, 1) + other.finish("B")), "");
}

// This program opens the table read-only again and again while the other
// appends: an open counts no row the file does not hold whole, so it never
// takes the table for one cut short.
TEST_F(DbfTwoProgramsTest, AReadOnlyOpenBesideAnAppendingProgramFindsNoRowCutShort)
{
    makeTable("O.DBF", kFields);
    Writer other({ "append", folder(), "O.DBF", "B", "30000" });
    ASSERT_EQ(other.line(), "open");
    other.say("go\n");
    int opens = 0;
    int cutShort = 0;
    while (other.running()) {
        DbfTable t;
        t.open(folder(), "O.DBF", {}, DbfTable::ReadOnly);
        ++opens;
        cutShort += t.countedRows() != t.wholeRows() ? 1 : 0;
    }
    EXPECT_EQ(cutShort, 0) << "of " << opens << " opens";
    EXPECT_EQ(RowDifferences(rows("O.DBF"), other.finish("B")), "");
}

// This program cuts a killed append's tail again and again while the other
// opens the table for writing in a loop: no open of either is refused.
TEST_F(DbfTwoProgramsTest, TheCutOfALooseTailRefusesNoOtherOpen)
{
    makeTable("C.DBF", kFields);
    {
        DbfTable t;
        t.open(folder(), "C.DBF", {}, DbfTable::Exclusive);
        appendRows(t, "A", 1, 50000);
    }
    const QByteArray halfRow = " A   ";
    Writer other({ "opens", folder(), "C.DBF" });
    ASSERT_EQ(other.line(), "started");
    for (int trial = 0; trial < 200; ++trial) {
        QFile file(path("C.DBF"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(halfRow);
        file.close();
        DbfTable t;
        ASSERT_EQ(dbfErrorOf([&] { t.open(folder(), "C.DBF"); }), std::nullopt) << "trial " << trial;
    }
    other.say("stop\n");
    EXPECT_EQ(other.line(), "refused 0");
    EXPECT_EQ(RowDifferences(rows("C.DBF"), named("A", 1, 50000)), "");
}

// The other program holds the table's lock of writes, or its opens (as the
// cut of a loose tail does), and is stopped there (a debugger, a suspended
// terminal). A thread of this program that waits for it holds nothing the
// rest of the program needs: the open and close of another table, the
// writes to it, the reads of this table through another handle go on
// meanwhile; and the wait ends at its bound with the engine's error, which
// names the table and the other program, and leaves the row to post again.
TEST_F(DbfTwoProgramsTest, AWaitForAStoppedProgramHoldsNothingElseAndEndsAtItsBound)
{
    const struct
    {
        const char *what;
        const char *held;
        bool append; // the waiting thread appends (else it opens)
    } cases[] = {
        { "an append waits for the lock of writes", "append", true },
        { "an open waits for a cut", "open", false },
    };
    struct RestoreWait
    {
        std::chrono::milliseconds usual = DbfTable::waitForOtherPrograms();
        ~RestoreWait() { DbfTable::setWaitForOtherPrograms(usual); }
    } restore;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("W.DBF", kFields, { { "A", "1" } });
        makeTable("Y.DBF", kFields);
        const auto stoppedHolder = [&] {
            auto holder = std::make_unique<Writer>(QStringList { "hold", folder(), "W.DBF", c.held });
            EXPECT_EQ(holder->line(), "held");
            ::kill(pid_t(holder->processId()), SIGSTOP);
            return holder;
        };
        const auto release = [](std::unique_ptr<Writer> &holder) {
            ::kill(pid_t(holder->processId()), SIGCONT);
            holder->say("go\n");
            holder->finish("B");
        };
        DbfTable w;
        if (c.append)
            w.open(folder(), "W.DBF");
        const auto waitingWork = [&] {
            if (c.append)
                appendRows(w, "A", 2, 2);
            else
                DbfTable().open(folder(), "W.DBF");
        };

        // Waited for as long as the other stays stopped.
        DbfTable::setWaitForOtherPrograms(std::chrono::milliseconds(kHangBoundMs / 2));
        auto holder = stoppedHolder();
        std::atomic<bool> waited { false };
        std::optional<DbfError::Code> waitError;
        std::thread waiter([&] {
            waitError = dbfErrorOf(waitingWork);
            waited = true;
        });
        // A head start, so that the thread is waiting by the time the rest goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto rest = std::async(std::launch::async, [&] {
            DbfTable y;
            y.open(folder(), "Y.DBF");
            appendRows(y, "Y", 1, 1);
            y.close();
            if (c.append) {
                DbfTable r;
                r.open(folder(), "W.DBF", {}, DbfTable::ReadOnly);
                EXPECT_EQ(r.recordCount(), 1);
                EXPECT_EQ(walk(r, "T_SEQ"), QStringList { "1" });
            }
            return !waited.load();
        });
        const bool restDone = rest.wait_for(std::chrono::milliseconds(kHangBoundMs)) == std::future_status::ready;
        EXPECT_TRUE(restDone) << "the rest of the program waited for the stopped one";
        release(holder);
        EXPECT_TRUE(rest.get()) << "the rest of the program went on only once the wait had ended";
        waiter.join();
        EXPECT_EQ(waitError, std::nullopt);

        // Past the bound: the engine's error, and nothing half done.
        DbfTable::setWaitForOtherPrograms(std::chrono::milliseconds(300));
        holder = stoppedHolder();
        if (c.append) {
            w.append();
            w.fieldByName("T_WHO").setAsString("A");
            w.fieldByName("T_SEQ").setAsInteger(3);
        }
        try {
            c.append ? w.post() : DbfTable().open(folder(), "W.DBF");
            ADD_FAILURE() << "no error past the bound";
        } catch (const DbfError &e) {
            EXPECT_EQ(e.code(), DbfError::FileInUse);
            EXPECT_TRUE(e.message().contains("W.DBF") && e.message().contains("another program")) << e.what();
        }
        release(holder);
        if (c.append) {
            EXPECT_EQ(w.state(), DbfTable::Insert);
            w.post();
        }
        w.close();
        EXPECT_EQ(rows("W.DBF"), c.append ? named("A", 1, 3) : named("A", 1, 1));
        EXPECT_EQ(rows("Y.DBF"), named("Y", 1, 1));
    }
}
