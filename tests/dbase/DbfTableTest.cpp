// The table cursor: values through every kind of field, the conversions that
// must fail loudly, writing rows, calculated fields, filters and misuse.

#include "DbfTestSupport.h"

#include "dbase/DbfSync.h"

#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace {

// One field of each kind the tests use. Positions count: rows given as lists are filled in this
// order, and the test of long names reads the last field as number 8. That name is longer than the
// ten characters a DBF file keeps for a name.
const DbfFieldDefs kAllKinds = {
    DbfFieldDef::text("T_NAME", 10),
    DbfFieldDef::integer("T_COUNT"),
    DbfFieldDef::word("T_PORTNO"),
    DbfFieldDef::floating("T_LEXP"),
    DbfFieldDef::date("T_DAY"),
    DbfFieldDef::logical("T_OK"),
    DbfFieldDef::numeric("T_FEE", 7, 2),
    DbfFieldDef::numeric("T_RATE", 10, 3, DbfFieldDef::Float),
    DbfFieldDef::text("T_RX7000_FPID", 5),
};

} // namespace

TEST_F(DbfTest, TextValuesAreCutToTheFieldAndReadWithoutTrailingBlanks)
{
    struct Case
    {
        int width;
        QString written;
        QString read;
    } cases[] = {
        { 10, QStringLiteral("Hello"), QStringLiteral("Hello") },
        { 10, QStringLiteral("  lead  "), QStringLiteral("  lead") },
        { 5, QStringLiteral("abcdefgh"), QStringLiteral("abcde") },
        { 3, QStringLiteral("Zoé€ü"), QStringLiteral("Zoé") }, // one byte per character in 1252
        { 6, QStringLiteral("Œuvre—“x”"), QStringLiteral("Œuvre—") }, // the 0x80..0x9F characters
        { 4, QStringLiteral("日本"), QStringLiteral("??") }, // not in the code page
        { 1, QString(), QString() },
        { 255, QString(300, u'x'), QString(255, u'x') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        QFile::remove(path("T.DBF"));
        // The width differs from case to case, so each needs a table of its own.
        makeTable("T.DBF", { DbfFieldDef::text("T_TEXT", c.width) }, { { c.written } });
        DbfTable t;
        t.open(folder(), "T.DBF");
        EXPECT_EQ(t.fieldByName("T_TEXT").asString(), c.read);
    }
}

// What an operator entered is stored whole or refused: the row keeps its old
// value and the refusal names the field.
TEST_F(DbfTest, AWholeTextOnlyTableRefusesTextItsFieldCannotHold)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_TEXT", 5), DbfFieldDef::text("T_MORE", 5) }, { { "old", "old" } });
    DbfTable t;
    t.open(folder(), "T.DBF");
    t.setWholeTextOnly(true);
    struct Case
    {
        QString written;
        // Text is refused for either of two reasons: it is too long, as "abcdef" is for five
        // characters, or it has a character outside the code page, as the five Cyrillic letters
        // have although their number would fit.
        bool refused;
    } cases[] = {
        { QStringLiteral("ДВЕРЬ"), true },
        { QStringLiteral("abcdef"), true },
        { QStringLiteral("abcde   "), false }, // trailing blanks are no text
        { QStringLiteral("Œuvé"), false },
        { QStringLiteral("a日"), true },
    };
    // Carries the last accepted text from case to case, since they share one row. After "Œuvé" is
    // stored, the refused "a日" must leave exactly that.
    QString stored = QStringLiteral("old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        t.edit();
        // Gives the row another pending change before T_TEXT is set, so a refusal happens in the
        // middle of an edit.
        t.fieldByName("T_MORE").setAsString(QStringLiteral("new"));
        try {
            t.fieldByName("T_TEXT").setAsString(c.written);
            // Reached only when the text was accepted; a case that should have been refused fails
            // here.
            EXPECT_FALSE(c.refused);
            t.post();
            stored = c.written.trimmed();
            EXPECT_EQ(t.fieldByName("T_TEXT").asString(), stored);
        } catch (const DbfError &e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.code(), DbfError::ValueOutOfRange);
            EXPECT_TRUE(e.detail().startsWith(QStringLiteral("field T_TEXT:"))) << e.detail().toStdString();
            // The refusal leaves the row in edit. Cancelling drops the change to T_MORE too, and
            // the next case starts from the stored row.
            t.cancel();
            EXPECT_EQ(t.fieldByName("T_TEXT").asString(), stored);
        }
    }
    // Off, the text is cut as ever.
    t.setWholeTextOnly(false);
    t.edit();
    t.fieldByName("T_TEXT").setAsString(QStringLiteral("abcdefgh"));
    t.post();
    EXPECT_EQ(t.fieldByName("T_TEXT").asString(), QStringLiteral("abcde"));
}

TEST_F(DbfTest, StationKindsOfNumberKeepTheirValues)
{
    makeTable("T.DBF", kAllKinds);
    // The values sit at the edges of their fields. -2147483648 takes all 11 characters of an
    // integer field, and 123456789012.5 written with six decimals takes all 19 of a floating one.
    struct Case
    {
        const char *field;
        double value;
    } cases[] = {
        { "T_COUNT", -2147483648.0 },
        { "T_COUNT", 2147483647.0 },
        { "T_PORTNO", 65535 },
        { "T_PORTNO", 0 },
        { "T_LEXP", 0.1 },
        { "T_LEXP", -1234.56 },
        { "T_LEXP", 12.125 },
        { "T_LEXP", 123456789012.5 },
        { "T_LEXP", -0.000001 },
        { "T_LEXP", 1.0 / 3 },
        { "T_FEE", 9999.99 },
        { "T_RATE", -12.5 },
    };
    DbfTable t;
    t.open(folder(), "T.DBF");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        t.append();
        // Fields without decimals go through the integer setter and the others through the
        // floating one, so both paths are covered.
        if (t.fieldByName(c.field).def().decimals == 0)
            t.fieldByName(c.field).setAsInteger(qint64(c.value));
        else
            t.fieldByName(c.field).setAsFloat(c.value);
        t.post();
        // One third is stored as 0.333333, so the expectation is rounded the same way. The values
        // for T_FEE and T_RATE have at most two decimals and lose nothing in their narrower
        // fields.
        const double expected = std::round(c.value * 1e6) / 1e6; // six decimals are kept
        EXPECT_DOUBLE_EQ(t.fieldByName(c.field).asFloat(), expected);
        // Just the values without a fraction are read back as integers too; here those are the
        // T_COUNT and T_PORTNO cases.
        if (c.value == std::round(c.value)) {
            EXPECT_EQ(t.fieldByName(c.field).asInteger(), qint64(c.value));
        }
    }
    t.last();
    // The text form shows the decimals of the field, three for T_RATE, not the shortest form of
    // the number.
    EXPECT_EQ(t.fieldByName("T_RATE").asString(), "-12.500");
}

TEST_F(DbfTest, DatesLogicalsAndBlanks)
{
    makeTable("T.DBF", kAllKinds);
    DbfTable t;
    t.open(folder(), "T.DBF");
    t.append();
    // A leap day, which is a valid date in 2024.
    t.fieldByName("T_DAY").setAsDate(QDate(2024, 2, 29));
    t.fieldByName("t_ok").setAsBoolean(true);
    t.post();
    EXPECT_EQ(t.fieldByName("T_DAY").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(t.fieldByName("T_DAY").asString(), "20240229");
    EXPECT_TRUE(t.fieldByName("T_OK").asBoolean());

    // A row posted with nothing set has blank fields. isNull tells such a blank apart from a
    // stored 0, which asInteger alone cannot do.
    t.append();
    t.post();
    EXPECT_TRUE(t.fieldByName("T_DAY").isNull());
    // A blank date reads as an invalid QDate and raises nothing.
    EXPECT_FALSE(t.fieldByName("T_DAY").asDate().isValid());
    EXPECT_FALSE(t.fieldByName("T_OK").asBoolean());
    EXPECT_TRUE(t.fieldByName("T_COUNT").isNull());
    EXPECT_EQ(t.fieldByName("T_COUNT").asInteger(), 0); // a blank number reads 0
    EXPECT_EQ(t.fieldByName("T_NAME").asString(), QString());
}

TEST_F(DbfTest, ConversionsThatWouldLoseTheValueRaise)
{
    makeTable("T.DBF", kAllKinds + DbfFieldDefs { DbfFieldDef::text("T_NUMTXT", 12) });
    DbfTable t;
    t.open(folder(), "T.DBF");
    // The setters need a row in edit or insert; on a browsed row they would raise NotEditing
    // before looking at the value. This row stays pending through the whole test.
    t.append();
    DbfField text = t.fieldByName("T_NUMTXT");

    EXPECT_DBF_ERROR(t.fieldByName("T_COUNT").setAsString("12a"), BadNumber);
    EXPECT_DBF_ERROR(t.fieldByName("T_COUNT").setAsString("inf"), BadNumber);
    // Twelve digits against a width of 11.
    EXPECT_DBF_ERROR(t.fieldByName("T_COUNT").setAsInteger(999999999999LL), ValueOutOfRange);
    EXPECT_DBF_ERROR(t.fieldByName("T_PORTNO").setAsInteger(100000), ValueOutOfRange);
    // With its point and six decimals 1e12 needs 20 characters, one more than the field has.
    EXPECT_DBF_ERROR(t.fieldByName("T_LEXP").setAsFloat(1e12), ValueOutOfRange);
    EXPECT_DBF_ERROR(t.fieldByName("T_LEXP").setAsFloat(std::numeric_limits<double>::quiet_NaN()), BadNumber);
    EXPECT_DBF_ERROR(t.fieldByName("T_DAY").setAsString("20240230"), BadDate);
    EXPECT_DBF_ERROR(t.fieldByName("T_NAME").setAsDate(QDate(2024, 1, 1)), TypeMismatch);
    EXPECT_DBF_ERROR(t.fieldByName("T_OK").setAsString("X"), TypeMismatch);
    // A number put into a text field is not cut as text would be: 13 digits do not fit into 12
    // characters, and losing one would change the value.
    EXPECT_DBF_ERROR(text.setAsInteger(1234567890123LL), ValueOutOfRange);

    struct Case
    {
        QString stored;
        // Reading an integer from text takes a whole number with blanks around it. "3.5" and "1e3"
        // are numbers but not integers in this sense, and "0x10" is neither. Empty text raises as
        // well, unlike a blank number field, which reads 0.
        std::optional<int> integer; // nothing: BadNumber
        std::optional<double> number;
    } cases[] = {
        { " 42 ", 42, 42.0 },
        { "-7", -7, -7.0 },
        { "3.5", std::nullopt, 3.5 },
        { "12a", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "1e3", std::nullopt, 1000.0 },
        { "0x10", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        text.setAsString(c.stored);
        if (c.integer)
            EXPECT_EQ(text.asInteger(), *c.integer);
        else
            EXPECT_DBF_ERROR(text.asInteger(), BadNumber);
        if (c.number)
            EXPECT_DOUBLE_EQ(text.asFloat(), *c.number);
        else
            EXPECT_DBF_ERROR(text.asFloat(), BadNumber);
    }
    // Digits throughout, so it is a number, but it lies outside the range asInteger gives; hence a
    // different error from "12a".
    text.setAsString("99999999999");
    EXPECT_DBF_ERROR(text.asInteger(), ValueOutOfRange);
    // The type of the field decides here, whatever text it holds.
    EXPECT_DBF_ERROR(t.fieldByName("T_NAME").asDate(), TypeMismatch);
}

TEST_F(DbfTest, FieldsAreFoundRegardlessOfCaseAndByTheirFullLongName)
{
    makeTable("T.DBF", kAllKinds, { { "a", "1", "2", "3", "", "", "", "", "00042" } });
    // Both names begin with T_FPTID_IC, the ten characters that are stored, so the file could not
    // tell the two fields apart.
    EXPECT_DBF_ERROR(
        DbfTable::create(path("B.DBF"), { DbfFieldDef::text("T_FPTID_ICNT", 2), DbfFieldDef::text("T_FPTID_ICX", 2) }),
        BadFieldDef);
    EXPECT_DBF_ERROR(DbfTable::create(path("B.DBF"), { DbfFieldDef::text("T NAME", 2) }), BadFieldDef);
    EXPECT_DBF_ERROR(DbfTable::create(path("B.DBF"), { DbfFieldDef::text("T_NAME", 256) }), BadFieldDef);
    // Two decimals and the point fill all three characters and leave none for a digit before the
    // point.
    EXPECT_DBF_ERROR(DbfTable::create(path("B.DBF"), { DbfFieldDef::numeric("T_N", 3, 2) }), BadFieldDef);
    EXPECT_DBF_ERROR(DbfTable::create(path("B.DBF"), { { "T_I", DbfFieldDef::Integer, 4, 0 } }), BadFieldDef);
    // The definitions are refused before anything is created, so a failed create leaves no file
    // behind.
    EXPECT_FALSE(QFile::exists(path("B.DBF")));

    DbfTable t;
    t.open(folder(), "t.dbf");
    EXPECT_EQ(t.fieldCount(), kAllKinds.size());
    EXPECT_EQ(t.fieldByName("t_rx7000_fpid").asString(), "00042");
    // The definition holds the stored, shortened name, while the lookup above accepts the full
    // one.
    EXPECT_EQ(t.fieldDef(8).name, "T_RX7000_F");
    EXPECT_EQ(t.fieldByName("T_LEXP").def(), DbfFieldDef::numeric("T_LEXP", 19, 6));
    EXPECT_TRUE(t.hasField("T_Name"));
    // A longer name is not matched by its beginning: T_NAME fits within ten characters, so T_NAMES
    // is another field.
    EXPECT_FALSE(t.hasField("T_NAMES"));
    EXPECT_DBF_ERROR(t.fieldByName("T_MISSING"), BadFieldName);
}

TEST_F(DbfTest, CreateReplacesTheTableWhateverItsSpelling)
{
    makeTable("kx7user.dbf", kAllKinds, { { "old" } });
    DbfTable::create(path("Kx7USER.DBF"), { DbfFieldDef::text("T_CARDNO", 10) });
    // Where file names differ by case, leaving the old spelling would give two files that both
    // answer to the same table name.
    EXPECT_FALSE(QFile::exists(path("kx7user.dbf")));
    DbfTable t;
    t.open(folder(), "KX7USER.DBF");
    // The path has the spelling on disk, not the one passed to open.
    EXPECT_EQ(t.filePath(), path("Kx7USER.DBF"));
    EXPECT_EQ(t.fieldCount(), 1);
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_DBF_ERROR(DbfTable::create(path("NOFOLDER/T.DBF"), kAllKinds), CreateFailed);
}

TEST_F(DbfTest, AppendEditPostCancelAndRemove)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_NAME", 8) }, { { "one" }, { "two" }, { "three" } });
    DbfTable t;
    t.open(folder(), "T.DBF");
    // The field object is taken once and follows the cursor: it reads whichever row is current, or
    // the pending values during an edit.
    DbfField name = t.fieldByName("T_NAME");
    EXPECT_EQ(t.recordCount(), 3);

    EXPECT_DBF_ERROR(name.setAsString("x"), NotEditing);
    EXPECT_DBF_ERROR(t.post(), NotEditing);

    t.next();
    t.edit();
    name.setAsString("TWO");
    // The new value can be read before it is posted.
    EXPECT_EQ(name.asString(), "TWO");
    t.cancel();
    EXPECT_EQ(name.asString(), "two");

    t.edit();
    name.setAsString("2");
    t.next(); // a move posts the pending row, as the old engine did
    EXPECT_EQ(name.asString(), "three");
    t.prior();
    EXPECT_EQ(name.asString(), "2");

    t.append();
    name.setAsString("four");
    // A row that is not posted yet has no number.
    EXPECT_EQ(t.recNo(), 0);
    t.cancel();
    // Cancelling an append returns to the row that was current before it.
    EXPECT_EQ(name.asString(), "2");
    EXPECT_EQ(t.recordCount(), 3);

    t.insert();
    name.setAsString("four");
    t.post();
    // insert() adds at the end just as append() does, not at the cursor, which stood on row 2.
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.recordCount(), 4);

    t.first();
    t.remove();
    // After a removal the row that followed becomes current, and the count no longer includes the
    // removed one.
    EXPECT_EQ(name.asString(), "2");
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "2", "three", "four" }));

    t.last();
    t.remove(); // the last row: the prior one becomes current, with eof
    EXPECT_EQ(name.asString(), "three");
    EXPECT_TRUE(t.eof());

    t.close();
    t.open(folder(), "T.DBF");
    // Opening the file again shows that the removals were written and not just hidden in the
    // handle.
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "2", "three" }));
    t.flush(); // what is posted is on the disk; the rows stay as they are
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "2", "three" }));
    t.close();
    EXPECT_DBF_ERROR(t.first(), NotOpen);
    EXPECT_DBF_ERROR(t.flush(), NotOpen);
}

TEST_F(DbfTest, AFlushSyncsOnceForAllThatWasWrittenSinceTheLastAndAgainAfterAFailure)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_NAME", 8) }, { { "one" } });
    makeTable("U.DBF", { DbfFieldDef::text("T_NAME", 8) });
    // Attempts per file name; the count goes up before the outcome is decided, so a failed sync is
    // counted too.
    QMap<QString, int> syncs;
    int failures = 0;
    // Work to do in the middle of the next sync, used to post a row at that moment.
    std::function<void()> duringSync;
    DbfSync::Scoped counting([&](int fd, const QString &file) {
        ++syncs[QFileInfo(file).fileName()];
        // Emptied before it runs, so it runs for one sync and not again.
        if (duringSync)
            std::exchange(duringSync, nullptr)();
        if (failures > 0) {
            --failures;
            // The hook answers with an error number, which flush has to turn into a raised
            // WriteFailed.
            return EIO;
        }
        return DbfSync::system(fd, file);
    });
    DbfTable a;
    DbfTable b;
    DbfTable other;
    a.open(folder(), "T.DBF");
    b.open(folder(), "T.DBF");
    other.open(folder(), "U.DBF");

    // The first flush after opening syncs what whoever wrote before left;
    // then a flush with nothing new costs nothing, through either handle.
    a.flush();
    a.flush();
    b.flush();
    // One sync for three flushes through two handles: what still needs syncing is tracked for the
    // file, not for each handle.
    EXPECT_EQ(syncs.value("T.DBF"), 1);

    // Nine rows and an edit through two handles: one sync, of that file only.
    for (int i = 0; i < 9; ++i) {
        a.append();
        a.fieldByName("T_NAME").setAsString(QString::number(i));
        a.post();
    }
    b.first();
    b.edit();
    b.fieldByName("T_NAME").setAsString("ONE");
    b.post();
    b.flush();
    a.flush();
    EXPECT_EQ(syncs.value("T.DBF"), 2);
    // The handle on U.DBF was never flushed, and flushing one file must not touch another.
    EXPECT_EQ(syncs.value("U.DBF"), 0);

    // A sync that fails is raised, and the next flush syncs again although
    // nothing was written in between.
    a.first();
    a.remove();
    failures = 1;
    EXPECT_DBF_ERROR(a.flush(), WriteFailed);
    // The failed attempt is the third. The next flush makes the fourth, and the one after it finds
    // nothing to do.
    EXPECT_EQ(syncs.value("T.DBF"), 3);
    a.flush();
    a.flush();
    EXPECT_EQ(syncs.value("T.DBF"), 4);

    // A row posted while a sync is under way is left for the next flush.
    a.append();
    a.fieldByName("T_NAME").setAsString("x");
    a.post();
    duringSync = [&] {
        b.append();
        b.fieldByName("T_NAME").setAsString("during");
        b.post();
    };
    a.flush();
    a.flush();
    a.flush();
    // The first flush syncs "x" while "during" is being posted, which makes five. The second must
    // sync again for "during", which makes six, and the third has nothing left. Marking the file
    // as synced without regard to the post in between would stop at five.
    EXPECT_EQ(syncs.value("T.DBF"), 6);
    EXPECT_EQ(walk(a, "T_NAME").last(), "during");
}

TEST_F(DbfTest, CursorFlagsOnEmptyAndSingleRowTables)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_NAME", 8) });
    DbfTable t;
    t.open(folder(), "T.DBF");
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.hasRecord());
    EXPECT_DBF_ERROR(t.fieldByName("T_NAME").asString(), NoCurrentRecord);
    EXPECT_DBF_ERROR(t.edit(), NoCurrentRecord);
    EXPECT_DBF_ERROR(t.remove(), NoCurrentRecord);
    // Moves on an empty table do nothing and raise nothing, unlike reading, editing or removing.
    t.next();
    t.prior();
    EXPECT_TRUE(t.eof() && t.bof());

    t.append();
    t.fieldByName("T_NAME").setAsString("only");
    t.post();
    t.first();
    // first() sets bof at once and last() sets eof at once, without a move past the end. With a
    // single row this shows which call was made last, since the row itself is the same.
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldByName("T_NAME").asString(), "only"); // eof keeps the last row current
    t.last();
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.bof());
    t.prior();
    // prior() found no earlier row, so it sets bof.
    EXPECT_TRUE(t.bof());
}

TEST_F(DbfTest, CalculatedFieldsFollowTheCurrentRowAndItsEdits)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_DESC", 20) }, { { "abc" }, { "hello" } });
    DbfTable t;
    // Counts the callback's runs, to show when the values are computed again.
    int calls = 0;
    t.setCalcFields({ "DataLen", "Upper" }, [&](DbfTable &table) {
        ++calls;
        const QString desc = table.fieldByName("T_DESC").asString();
        // The callback finds calculated fields by name regardless of case, as for stored ones.
        table.fieldByName("DATALEN").setAsInteger(desc.size());
        table.fieldByName("Upper").setAsString(desc.toUpper());
    });
    t.open(folder(), "T.DBF");
    DbfField len = t.fieldByName("datalen");
    EXPECT_TRUE(len.isCalculated());
    EXPECT_EQ(len.asInteger(), 3);
    EXPECT_EQ(t.fieldByName("UPPER").asString(), "ABC");
    EXPECT_EQ(calls, 1); // one fill serves every calculated field of the row
    t.next();
    EXPECT_EQ(len.asInteger(), 5);

    t.edit();
    t.fieldByName("T_DESC").setAsString("hi");
    // Setting a stored field makes the calculated ones out of date: "hi" gives 2 before it is
    // posted, and cancelling brings back the 5 of "hello".
    EXPECT_EQ(len.asInteger(), 2);
    t.cancel();
    EXPECT_EQ(len.asString(), "5");

    EXPECT_DBF_ERROR(len.setAsInteger(1), NotEditing); // only the callback sets them
    t.setCalcFields({ "Bad" }, [](DbfTable &table) { table.fieldByName("T_DESC").setAsString("x"); });
    t.close();
    t.open(folder(), "T.DBF");
    // The callback may set calculated fields but not stored ones. Its error comes out when the
    // field is read, not when the callback is given.
    EXPECT_DBF_ERROR(t.fieldByName("Bad").asString(), NotEditing);
}

TEST_F(DbfTest, FilterHidesRowsFromEveryMove)
{
    makeTable("T.DBF", { DbfFieldDef::text("T_NAME", 8), DbfFieldDef::text("T_BUSNO", 1) },
        { { "a", "0" }, { "b", "1" }, { "c", "0" }, { "d", "1" }, { "e", "0" } });
    DbfTable t;
    t.open(folder(), "T.DBF", { { "I_NAME", "T_NAME" } });
    t.setFilter([](DbfTable &table) { return table.fieldByName("T_BUSNO").asString() == "1"; });
    EXPECT_TRUE(t.isFiltered());
    // Setting the filter is enough to leave the hidden row "a"; no move was asked for.
    EXPECT_EQ(t.fieldByName("T_NAME").asString(), "b");
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "b", "d" }));
    EXPECT_EQ(walkBack(t, "T_NAME"), QStringList({ "d", "b" }));
    t.setIndex("I_NAME");
    // The key is in the index, but its row is hidden, so it counts as not found.
    EXPECT_FALSE(t.findKey("c"));
    EXPECT_TRUE(t.findKey("d"));
    t.findNearest("c");
    // The nearest key is "c" itself, which is hidden, so the search goes on to the next row that
    // passes.
    EXPECT_EQ(t.fieldByName("T_NAME").asString(), "d");
    EXPECT_EQ(t.recordCount(), 5); // the count is of the table, not of the view
    t.clearFilter();
    // Clearing the filter keeps the current row and does not go back to the first.
    EXPECT_EQ(t.fieldByName("T_NAME").asString(), "d");
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "a", "b", "c", "d", "e" }));
    // A filter that passes nothing makes the table look empty to the cursor.
    t.setFilter([](DbfTable &) { return false; });
    EXPECT_FALSE(t.hasRecord());
    EXPECT_TRUE(t.eof() && t.bof());
}

TEST_F(DbfTest, OpenRefusesWhatIsNotAUsableTable)
{
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "MISSING.DBF"), FileNotFound);
    // The 48 bytes are more than the 32 of a DBF file header, so the file is not refused merely
    // for being too short to hold one.
    writeBytes("JUNK.DBF", QByteArray("this is not a table at all, not even close to one", 48));
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "JUNK.DBF"), NotDbfFile);
    makeTable("T.DBF", { DbfFieldDef::text("T_NAME", 8) });
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "T.DBF", { { "I_X", "T_NOFIELD" } }), BadIndexDef);
    DbfTable t;
    t.open(folder(), "T.DBF", { { "I_NAME", "T_NAME" } });
    EXPECT_DBF_ERROR(t.setIndex("I_OTHER"), BadIndexName);
    // Opening declares the tags but selects none, and the refused setIndex selected none either,
    // so there is no index to search.
    EXPECT_DBF_ERROR(t.findKey("x"), NoIndex);
    // While t has the file open with this tag, another handle may not declare the same name with a
    // different definition.
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "T.DBF", { { "I_NAME", "T_NAME", true } }), BadIndexDef);

    DbfTable readOnly;
    readOnly.open(folder(), "T.DBF", {}, DbfTable::ReadOnly);
    // The refusal comes at append itself, before there is a row to fill in.
    EXPECT_DBF_ERROR(readOnly.append(), ReadOnly);

    try {
        // A plain try block is used because the file name and the message are checked here, not
        // just the code.
        t.fieldByName("T_NOPE");
        FAIL();
    } catch (const DbfError &e) {
        EXPECT_EQ(e.fileName(), t.filePath());
        EXPECT_TRUE(e.message().contains("T_NOPE"));
    }
}
