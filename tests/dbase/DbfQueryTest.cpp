// The structured select: conditions and orders against expected rows (and
// the same conditions as a table filter), and the result read like a table.

#include "DbfTestSupport.h"

#include "FileSizeLimit.h"
#include "dbase/DbfQuery.h"

#include <QFileInfo>

namespace {

using C = DbfCondition;

// Column order and widths matter beyond this table. kRows fills the fields by position, and the
// work table test computes its record length and header size from these six fields, so a change
// here must be carried into kRows, kRecordLength and kWorkHeader.
const DbfFieldDefs kFields
    = { DbfFieldDef::text("T_CARDNO", 4), DbfFieldDef::text("T_NAME", 8), DbfFieldDef::integer("T_QTY"),
          DbfFieldDef::floating("T_FEE"), DbfFieldDef::date("T_DATE"), DbfFieldDef::text("T_ACTIVE", 1) };

// T_CARDNO is the row's id in the expectations.
const QList<QStringList> kRows = {
    { "0001", "O'Brien", "10", "12.5", "20240115", "Y" },
    { "0002", "AB", "5", "", "", "N" },
    { "0003", "ABC", "-3", "7.25", "20231231", "Y" },
    { "0004", "", "", "0", "20240101", "Y" },
    { "0005", "Zed", "100", "99.99", "20241231", "N" },
    { "0006", QString::fromUtf8("\xc3\x89mile"), "5", "1", "20240601", "Y" }, // É is 0xC9 in the code page
    { "0007", "ab", "20", "3", "20250101", "Y" },
    { "0008", "AB", "1", "2", "20240301", "Y" },
};

// Each test starts from a freshly written table, so one test may add rows to it without changing
// what another expects.
class DbfQueryTest : public DbfTest
{
protected:
    void SetUp() override { makeTable("Kx7CARD.DBF", kFields, kRows); }

    // Walks the result as it stands and keeps its order, so comparing with a list checks both
    // which rows came back and their sequence.
    QStringList ids(DbfQuery &q) { return walk(q.table(), "T_CARDNO"); }
};

TEST_F(DbfQueryTest, ConditionsAndOrdersGiveTheExpectedRows)
{
    // Each case runs twice: as a select, and as a filter on the open table. The blank T_QTY of
    // 0004 and the blank date of 0002 are there for the comparisons with blanks, and the two rows
    // with quantity 5 (0002 and 0006) show that equal keys stay in file order.
    const struct
    {
        const char *what;
        DbfCondition where;
        QStringList orderBy;
        // Card numbers in the order the result must give them, not merely the set of matches.
        QStringList expected;
    } cases[] = {
        { "every row in file order", C(), {}, { "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008" } },
        { "text with a quote", C::equal("T_NAME", "O'Brien"), {}, { "0001" } },
        { "blank-padded equality", C::equal("T_NAME", "AB   "), {}, { "0002", "0008" } },
        { "a longer text is not equal", C::equal("T_NAME", "ABCD"), {}, {} },
        { "case counts", C::equal("T_NAME", "ab"), {}, { "0007" } },
        { "blank equals a blank field", C::equal("T_NAME", ""), {}, { "0004" } },
        { "byte order: blank < upper < lower < accented", C::greater("T_NAME", "Zed"), { "T_NAME" },
            { "0007", "0006" } },
        { "less on text", C::less("T_NAME", "ABC"), { "T_CARDNO" }, { "0002", "0004", "0008" } },
        { "numbers by value", C::greater("T_QTY", "9"), {}, { "0001", "0005", "0007" } },
        { "a blank number counts as 0", C::lessOrEqual("T_QTY", "0"), {}, { "0003", "0004" } },
        { "decimals", C::greaterOrEqual("T_FEE", "7.25"), {}, { "0001", "0003", "0005" } },
        { "between dates, bounds included", C::between("T_DATE", "20240101", "20240601"), { "T_DATE" },
            { "0004", "0001", "0008", "0006" } },
        { "a blank date comes first", C::less("T_DATE", "20000101"), {}, { "0002" } },
        { "in a list", C::in("T_QTY", { "5", "1", "77" }), {}, { "0002", "0006", "0008" } },
        { "in an empty list", C::in("T_QTY", {}), {}, {} },
        { "and", C::equal("T_ACTIVE", "Y") && C::between("T_QTY", "1", "10"), {}, { "0001", "0006", "0008" } },
        { "or", C::equal("T_NAME", "Zed") || C::less("T_QTY", "0"), {}, { "0003", "0005" } },
        { "and of ors", (C::equal("T_ACTIVE", "N") || C::equal("T_QTY", "20")) && C::greater("T_QTY", "5"), {},
            { "0005", "0007" } },
        { "nothing matches", C::equal("T_NAME", "Nobody"), { "T_NAME" }, {} },
        { "field names ignore case", C::equal("t_active", "N"), { "t_qty" }, { "0002", "0005" } },
        { "order by two fields, ties in file order", C(), { "T_ACTIVE", "T_QTY" },
            { "0002", "0005", "0003", "0004", "0008", "0006", "0001", "0007" } },
        { "order by a number, not its text", C::greater("T_QTY", "4"), { "T_QTY" },
            { "0002", "0006", "0001", "0007", "0005" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DbfQuery q;
        // The name is spelled in lower case although the file was made as Kx7CARD.DBF, so the
        // select has to find it regardless of case.
        q.select(folder(), "kx7card.dbf", c.where, c.orderBy);
        EXPECT_EQ(ids(q), c.expected);
        EXPECT_EQ(q.recordCount(), c.expected.size());

        // The same condition as a table's filter lets the same rows through.
        DbfTable table;
        table.open(folder(), "Kx7CARD.DBF");
        table.setFilter(DbfQuery::filterOf(c.where));
        QStringList filtered = walk(table, "T_CARDNO");
        QStringList expected = c.expected;
        // A filter has no order of its own: the walk gives file order, while the select may have
        // sorted. For T_NAME above "Zed" the select gives 0007, 0006 and the filter 0006, 0007, so
        // both sides are sorted and only membership is compared.
        filtered.sort();
        expected.sort();
        EXPECT_EQ(filtered, expected);
    }
}

TEST_F(DbfQueryTest, ResultReadsLikeATable)
{
    DbfQuery q;
    // Six rows are active. By fee they come as 0004 (0), 0006 (1), 0008 (2), 0007 (3), 0003 (7.25)
    // and 0001 (12.5), which makes O'Brien the last row and the blank name the first.
    q.select(folder(), "Kx7CARD.DBF", C::equal("T_ACTIVE", "Y"), { "T_FEE" });

    EXPECT_EQ(q.sourcePath(), path("Kx7CARD.DBF"));
    EXPECT_EQ(q.fieldDefs(), kFields);
    q.last();
    EXPECT_EQ(q.fieldByName("T_NAME").asString(), "O'Brien");
    EXPECT_EQ(q.fieldByName("T_QTY").asInteger(), 10);
    EXPECT_DOUBLE_EQ(q.fieldByName("T_FEE").asFloat(), 12.5);
    EXPECT_EQ(q.fieldByName("T_DATE").asDate(), QDate(2024, 1, 15));
    // The number is the position in the result; in the source O'Brien is row 1.
    EXPECT_EQ(q.recNo(), 6);
    q.first();
    EXPECT_TRUE(q.fieldByName("T_NAME").asString().isEmpty());
    EXPECT_TRUE(q.bof());
    // Rows of a result can be read and walked but not edited.
    EXPECT_DBF_ERROR(q.table().edit(), ReadOnly);

    // The source is not held: it can be had exclusively while the result is open.
    DbfTable source;
    EXPECT_NO_THROW(source.open(folder(), "Kx7CARD.DBF", {}, DbfTable::Exclusive));
}

TEST_F(DbfQueryTest, ResultIsASnapshotWithItsOwnWorkFile)
{
    DbfQuery q;
    q.select(folder(), "Kx7CARD.DBF", C::equal("T_NAME", "AB"));
    {
        // The added row matches the condition of the open query. A result that read the source
        // live would show 0009 as well.
        DbfTable t;
        t.open(folder(), "Kx7CARD.DBF");
        t.append();
        t.fieldByName("T_CARDNO").setAsString("0009");
        t.fieldByName("T_NAME").setAsString("AB");
        t.post();
    }
    EXPECT_EQ(ids(q), (QStringList { "0002", "0008" }));

    // Opened while the first result is still open, so the two must not share a work file.
    DbfQuery again;
    again.select(folder(), "Kx7CARD.DBF", C::equal("T_NAME", "AB"));
    EXPECT_EQ(ids(again), (QStringList { "0002", "0008", "0009" }));

    const QString work = q.table().filePath();
    // Without this check the test after close would also pass for a path that never named a file.
    ASSERT_TRUE(QFileInfo::exists(work));
    q.close();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(q.isOpen());
}

// A full temporary folder: the work table cannot hold every row. The select
// raises, naming the source, and keeps no result; it never hands back the
// rows that happened to fit.
TEST_F(DbfQueryTest, AWorkTableThatCannotBeWrittenRaisesInsteadOfLosingRows)
{
    // One byte for the deletion mark and then the widths of kFields: 52 bytes a row.
    constexpr int kRecordLength = 1 + 4 + 8 + 11 + 19 + 8 + 1;
    // A 32-byte file header, 32 bytes for each of the six fields and one terminator byte: 225
    // bytes.
    constexpr int kWorkHeader = 32 + 6 * 32 + 1;
    const struct
    {
        const char *what;
        int rows;
        // How many rows the limit leaves room for; it must stay below rows, or the select would
        // succeed.
        int rowsThatFit;
    } cases[] = {
        { "fewer rows than one run", 50, 10 },
        { "the last of several runs", 6000, 5500 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> rows;
        // The remainder keeps the card number within its four characters. Only the first three
        // fields get a value, which does not change the record length.
        for (int i = 0; i < c.rows; ++i)
            rows << QStringList { QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0')), "name", "1" };
        // The source is written before the limit exists, so the limit meets the select and not the
        // making of the table.
        makeTable("Kx7MANY.DBF", kFields, rows);
        DbfQuery q;
        // The error is copied out of the handler so that it can be checked after the limit's scope
        // has ended.
        std::optional<DbfError> raised;
        {
            // For 10 rows this is 225 + 1 + 520 = 746 bytes, while the 50 rows need 2600 bytes for
            // their records alone.
            FileSizeLimit full(kWorkHeader + 1 + qint64(c.rowsThatFit) * kRecordLength);
            try {
                q.select(folder(), "Kx7MANY.DBF");
            } catch (const DbfError &e) {
                raised = e;
            }
        }
        EXPECT_TRUE(raised) << "the select handed back " << (q.isOpen() ? q.recordCount() : 0) << " rows";
        // An empty optional must not be dereferenced; the missing error is already reported above.
        if (raised) {
            EXPECT_EQ(raised->code(), DbfError::WriteFailed);
            EXPECT_TRUE(raised->message().contains("Kx7MANY.DBF")) << raised->message().toStdString();
        }
        EXPECT_FALSE(q.isOpen());
        // With room again the same select has every row.
        q.select(folder(), "Kx7MANY.DBF");
        // The same query object is used again, so a failed select must leave it fit for another.
        EXPECT_EQ(q.recordCount(), c.rows);
    }
}

TEST_F(DbfQueryTest, BadRequestsRaiseNamingTheTable)
{
    // Values are checked against the type of their field: text that is not wholly a number or a
    // date is refused, not read up to the first odd character.
    const struct
    {
        const char *what;
        QString file;
        DbfCondition where;
        QStringList orderBy;
        DbfError::Code code;
    } cases[] = {
        { "missing table", "Kx7NONE.DBF", C(), {}, DbfError::FileNotFound },
        { "unknown condition field", "Kx7CARD.DBF", C::equal("T_NOPE", "1"), {}, DbfError::BadFieldName },
        { "unknown order field", "Kx7CARD.DBF", C(), { "T_NOPE" }, DbfError::BadFieldName },
        { "not a number", "Kx7CARD.DBF", C::greater("T_QTY", "1 OR 1=1"), {}, DbfError::BadNumber },
        { "not yyyymmdd", "Kx7CARD.DBF", C::less("T_DATE", "2024/01/01"), {}, DbfError::BadDate },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DbfQuery q;
        try {
            q.select(folder(), c.file, c.where, c.orderBy);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DbfError &e) {
            EXPECT_EQ(e.code(), c.code);
            // Case is ignored because the message may spell the file as requested or as it is on
            // disk.
            EXPECT_TRUE(e.message().contains(c.file, Qt::CaseInsensitive)) << e.message().toStdString();
        }
        EXPECT_FALSE(q.isOpen());
    }
}

} // namespace
