// Two programs on one table: appends of both, each program's view of the
// other's rows, edits of one row, opens beside a pack and beside the cut of
// a killed append's tail. The other program is a helper process; every row
// a program acknowledged must be in the table once, read back by the engine
// and by an independent dBase reader.

#include "DbfReadBack.h"
#include "DbfTestSupport.h"
#include "dbase/DbfMaintenance.h"

namespace {

const DbfFieldDefs kFields = { DbfFieldDef::text("T_WHO", 1), DbfFieldDef::numeric("T_SEQ", 7, 0) };

// The write helper (helper/DbfWriteHelper.cpp) running one command.
class Writer
{
public:
    explicit Writer(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(DBASE_WRITE_HELPER), arguments);
        EXPECT_TRUE(m_process.waitForStarted(kHangBoundMs));
    }
    ~Writer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kHangBoundMs);
        }
    }
    // The next line it printed.
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(kHangBoundMs))
                return QStringLiteral("(no answer: %1)").arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    void say(const char *line)
    {
        m_process.write(line);
        EXPECT_TRUE(m_process.waitForBytesWritten(kHangBoundMs));
    }
    // Rows acknowledged so far ("who|seq"), read from its output.
    QStringList acknowledged(const QString &who)
    {
        while (m_process.canReadLine())
            take(who, QString::fromLatin1(m_process.readLine()).trimmed());
        return m_acked;
    }
    void waitForAcknowledged(const QString &who)
    {
        while (acknowledged(who).isEmpty())
            if (!m_process.waitForReadyRead(kHangBoundMs))
                return;
    }
    // Its output until it ends; the rows it acknowledged.
    QStringList finish(const QString &who)
    {
        if (m_process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(m_process.waitForFinished(kHangBoundMs));
        }
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
        return acknowledged(who);
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(kHangBoundMs);
    }
    bool running() { return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0); }

private:
    void take(const QString &who, const QString &line)
    {
        bool number = false;
        line.toInt(&number);
        if (number)
            m_acked << who + u'|' + line;
        else
            ADD_FAILURE() << "helper: " << line.toStdString();
    }
    QProcess m_process;
    QStringList m_acked;
};

class DbfTwoProgramsTest : public DbfTest
{
protected:
    // Every row of the table as "who|seq", read by the engine and by the
    // independent reader, which must agree.
    QStringList rows(const QString &fileName)
    {
        QStringList ours;
        DbfTable t;
        t.open(folder(), fileName, {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof(); t.next())
            ours << t.fieldByName("T_WHO").asString() + u'|' + t.fieldByName("T_SEQ").asString();
        t.close();
        EXPECT_EQ(
            DbfReadBack(path(fileName), { "T_WHO", "T_SEQ" }).join(u' ').toStdString(), ours.join(u' ').toStdString());
        return ours;
    }
    // "" when found holds each expected row once and nothing else; else the
    // rows missing and the rows too many.
    static std::string differences(QStringList found, const QStringList &expected)
    {
        QStringList missing;
        for (const QString &row : expected)
            if (!found.removeOne(row))
                missing << row;
        if (missing.isEmpty() && found.isEmpty())
            return {};
        return QStringLiteral("%1 missing: %2 ...; %3 too many: %4 ...")
            .arg(missing.size())
            .arg(missing.mid(0, 10).join(u' '))
            .arg(found.size())
            .arg(found.mid(0, 10).join(u' '))
            .toStdString();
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
        EXPECT_EQ(differences(found, expected), "");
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
    EXPECT_EQ(differences(rows("S.DBF"), named("A", 1, 101) + theirs), "");
}

// One program holds a row in edit while the other changes another field of
// it: the post of the first keeps the other's change.
TEST_F(DbfTwoProgramsTest, AnEditKeepsTheFieldsAnotherProgramChangedMeanwhile)
{
    makeTable("E.DBF", kFields, { { "A", "1" }, { "A", "2" } });
    DbfTable t;
    t.open(folder(), "E.DBF");
    t.edit();
    t.fieldByName("T_SEQ").setAsInteger(7);
    Writer other({ "edit", folder(), "E.DBF", "T_WHO", "B" });
    ASSERT_EQ(other.line(), "done");
    t.post();
    t.close();
    EXPECT_EQ(differences(rows("E.DBF"), { "A|2", "B|7" }), "");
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
    EXPECT_EQ(differences(rows("P.DBF"), named("A", 1, 1) + other.finish("B")), "");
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
    EXPECT_EQ(differences(rows("C.DBF"), named("A", 1, 50000)), "");
}
