// Tables written here read back the same in an independent dBase reader
// (Debian's python3-dbfread), and tables written by an independent writer
// (python3-dbf) read back the same here.

#include "DbfTestSupport.h"
#include "HangBound.h"
#include "dbase/DbfQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The absolute path leaves the search path no say in which interpreter runs.
const QString kPython = QStringLiteral("/usr/bin/python3");

QString script(const char *name)
{
    // DBASE_TEST_SCRIPTS must be defined as a quoted string literal, since it is joined to "/" at
    // compile time.
    return QStringLiteral(DBASE_TEST_SCRIPTS "/") + QLatin1String(name);
}

// Feeds input to a script's standard input and parses the JSON object it prints. A failed run is
// recorded without ending the test and gives an empty object, as does output that is no JSON
// object. Callers therefore assert the sizes of what they read before looping over it.
QJsonObject runPython(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess python;
    python.start(kPython, arguments);
    python.write(input);
    // Ends the script's input. A script that reads its input to the end would otherwise wait until
    // the time bound runs out.
    python.closeWriteChannel();
    // The wait also returns false when the interpreter could not be started, so that case is
    // reported here too.
    if (!python.waitForFinished(kHangBoundMs) || python.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

TEST_F(DbfTest, AnIndependentReaderReadsOurTablesAsWritten)
{
    // The helper types have fixed stored shapes, which the expected descriptors below spell out:
    // integer is N 11,0, word N 5,0 and floating N 19,6. The last name is longer than the ten
    // characters a descriptor keeps, so T_RX7000_FPID is expected back as T_RX7000_F.
    const DbfFieldDefs fields = {
        DbfFieldDef::text("T_FLAG", 1),
        DbfFieldDef::text("T_STAFFN", 10),
        DbfFieldDef::text("T_NOTE", 254),
        DbfFieldDef::text("T_STAFFADD", 255),
        DbfFieldDef::integer("T_COUNT"),
        DbfFieldDef::word("T_PORTNO"),
        DbfFieldDef::floating("T_LEXP"),
        DbfFieldDef::numeric("T_FEE", 7, 2),
        DbfFieldDef::numeric("T_RATE", 10, 3, DbfFieldDef::Float),
        DbfFieldDef::date("T_DAY"),
        DbfFieldDef::logical("T_OK"),
        DbfFieldDef::text("T_RX7000_FPID", 5),
    };
    DbfTable::create(path("OURS.DBF"), fields);
    DbfTable t;
    t.open(folder(), "OURS.DBF");
    // Appends one row and sets as many leading fields as there are texts. The fields after them
    // stay as append() left them.
    auto row = [&](const QStringList &texts) {
        t.append();
        for (int i = 0; i < texts.size(); ++i)
            t.field(i).setAsString(texts[i]);
        t.post();
    };
    // Values that fill their fields: -2147483648 takes all 11 characters of T_COUNT, and 254
    // letters plus é take exactly 255 bytes, because é is one byte in Windows-1252.
    row({ "Y", "Zoé €Œ—ü", QString(254, u'a'), QString(254, u'b') + "é", "-2147483648", "65535", "1234.56", "-99.99",
        "0.125", "20240229", "T", "00042" });
    // No field is set, so the reader must find empty texts, and null for the numbers, the date and
    // the logical.
    row({});
    // Leading blanks are part of a text and trailing ones are not: "  lead" comes back whole,
    // while a lone blank comes back empty. -0.000001 is the smallest step six decimals can hold.
    row({ " ", "  lead", "x", "end", "2147483647", "0", "-0.000001", "0", "-1.5", "19991231", "F", "00000" });
    row({ "D", "deleted", "", "", "1", "1", "1", "1", "1", "", "", "" });
    // No index is set, so the last row is the one just appended. Removing it only marks it, and
    // the reader still lists it under "deleted".
    t.last();
    t.remove();
    t.close();

    const QJsonObject read = runPython({ script("dbf_read.py"), path("OURS.DBF") });
    EXPECT_EQ(read["encoding"].toString(), "cp1252");
    const QJsonArray expectedFields = QJsonDocument::fromJson(R"([
        ["T_FLAG","C",1,0], ["T_STAFFN","C",10,0], ["T_NOTE","C",254,0], ["T_STAFFADD","C",255,0],
        ["T_COUNT","N",11,0], ["T_PORTNO","N",5,0], ["T_LEXP","N",19,6], ["T_FEE","N",7,2],
        ["T_RATE","F",10,3], ["T_DAY","D",8,0], ["T_OK","L",1,0], ["T_RX7000_F","C",5,0]])")
                                          .array();
    EXPECT_EQ(read["fields"].toArray(), expectedFields);
    const QJsonArray expectedRows = QJsonDocument::fromJson(QStringLiteral(R"([
        ["Y", "Zoé €Œ—ü", "%1", "%2é", -2147483648, 65535, 1234.56, -99.99, 0.125, "2024-02-29", true, "00042"],
        ["", "", "", "", null, null, null, null, null, null, null, ""],
        ["", "  lead", "x", "end", 2147483647, 0, -1e-06, 0, -1.5, "1999-12-31", false, "00000"]])")
                                                                .arg(QString(254, u'a'), QString(254, u'b'))
                                                                .toUtf8())
                                        .array();
    const QJsonArray rows = read["records"].toArray();
    // Without this stop, a failed run would give zero rows and the loop would pass without
    // comparing anything.
    ASSERT_EQ(rows.size(), expectedRows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            EXPECT_EQ(rows[r].toArray()[c], expectedRows[r].toArray()[c]) << "row " << r << " field " << c;
    ASSERT_EQ(read["deleted"].toArray().size(), 1);
    EXPECT_EQ(read["deleted"].toArray()[0].toArray()[1], "deleted");
}

TEST_F(DbfTest, NumbersAreStoredAsTheirValueRoundedToTheFieldsDecimals)
{
    // An independent reader that shows numbers as they are stored sees the
    // value, not the digits of its nearest binary double.
    DbfTable::create(path("NUM.DBF"),
        { DbfFieldDef::floating("T_LEXP"), DbfFieldDef::numeric("T_FEE", 7, 2),
            DbfFieldDef::numeric("T_RATE", 10, 3, DbfFieldDef::Float) });
    struct Case
    {
        double value;
        // The texts expected in the file, without their padding. An empty fee means that T_FEE and
        // T_RATE are left unset and must read back blank: -99999999999.99 fills all 19 characters
        // of T_LEXP and cannot fit the narrower two.
        const char *lexp, *fee, *rate;
    } cases[] = {
        { -99999999999.99, "-99999999999.990000", "", "" },
        { 0.1 + 0.2, "0.300000", "0.30", "0.300" },
        { 2.675, "2.675000", "2.68", "2.675" }, // 2.67499999... as a double
        { 1.0005, "1.000500", "1.00", "1.001" },
        { -0.0000004, "0.000000", "0.00", "0.000" },
        { 999.9999999, "1000.000000", "1000.00", "1000.000" },
    };
    DbfTable t;
    t.open(folder(), "NUM.DBF");
    for (const Case &c : cases) {
        t.append();
        t.fieldByName("T_LEXP").setAsFloat(c.value);
        if (*c.fee) {
            t.fieldByName("T_FEE").setAsFloat(c.value);
            // T_RATE takes the same value through text with 17 significant digits, so the binary
            // noise is spelled out: 0.1 + 0.2 arrives as 0.30000000000000004 and must still be
            // stored as 0.300.
            t.fieldByName("T_RATE").setAsString(QString::number(c.value, 'g', 17));
        }
        t.post();
    }
    t.close();

    const QJsonArray rows = runPython({ script("dbf_read.py"), "--raw", path("NUM.DBF") })["records"].toArray();
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray row = rows[r].toArray();
        SCOPED_TRACE(cases[r].lexp);
        // Trimmed because a number is padded with blanks to its field's width.
        EXPECT_EQ(row[0].toString().trimmed(), cases[r].lexp);
        EXPECT_EQ(row[1].toString().trimmed(), cases[r].fee);
        EXPECT_EQ(row[2].toString().trimmed(), cases[r].rate);
    }
}

TEST_F(DbfTest, WeReadAnIndependentWritersTablesAsWritten)
{
    // The writer's whole job as one JSON object. "delete" holds row positions counted from 0, so 2
    // marks the "gone" row, which must not show up in the counts and walks below.
    const QJsonObject request {
        { "path", path("THEIRS.DBF") },
        { "fields", "T_NAME C(10); T_WIDE C(254); T_COUNT N(11,0); T_LEXP N(19,6); T_FEE N(7,2); T_DAY D; T_OK L" },
        { "rows",
            QJsonDocument::fromJson(QStringLiteral(R"([
            ["Zoé €", "%1", -5, 1234.56, 12.5, "2024-02-29", true],
            ["ann", "", null, null, null, null, null],
            ["gone", "", 1, 1, 1, "2000-01-01", false],
            ["Œuvre", "short", 2147483647, -0.125, -0.01, "1999-12-31", false]])")
                                        .arg(QString(254, u'w'))
                                        .toUtf8())
                .array() },
        { "delete", QJsonArray { 2 } },
    };
    runPython({ script("dbf_write.py") }, QJsonDocument(request).toJson());

    DbfTable t;
    // The name is given in lowercase although the file was created as THEIRS.DBF, so the open must
    // find it whatever the case.
    t.open(folder(), "theirs.dbf", { { "I_NAME", "T_NAME" } });
    EXPECT_EQ(t.fieldDefs(),
        DbfFieldDefs({ DbfFieldDef::text("T_NAME", 10), DbfFieldDef::text("T_WIDE", 254),
            DbfFieldDef::numeric("T_COUNT", 11, 0), DbfFieldDef::numeric("T_LEXP", 19, 6),
            DbfFieldDef::numeric("T_FEE", 7, 2), DbfFieldDef::date("T_DAY"), DbfFieldDef::logical("T_OK") }));
    EXPECT_EQ(t.recordCount(), 3);
    // What the typed getters give for the rows not deleted, in file order. The nulls of "ann" read
    // as 0, an invalid date and false.
    struct Expected
    {
        QString name, wide;
        int count;
        double lexp, fee;
        QDate day;
        bool ok;
    } expected[] = {
        { "Zoé €", QString(254, u'w'), -5, 1234.56, 12.5, QDate(2024, 2, 29), true },
        { "ann", "", 0, 0, 0, QDate(), false },
        { "Œuvre", "short", 2147483647, -0.125, -0.01, QDate(1999, 12, 31), false },
    };
    t.first();
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        // Stops at a missing row, and the check for eof after the loop catches one too many.
        ASSERT_FALSE(t.eof());
        EXPECT_EQ(t.fieldByName("T_NAME").asString(), e.name);
        EXPECT_EQ(t.fieldByName("T_WIDE").asString(), e.wide);
        EXPECT_EQ(t.fieldByName("T_COUNT").asInteger(), e.count);
        EXPECT_DOUBLE_EQ(t.fieldByName("T_LEXP").asFloat(), e.lexp);
        EXPECT_DOUBLE_EQ(t.fieldByName("T_FEE").asFloat(), e.fee);
        EXPECT_EQ(t.fieldByName("T_DAY").asDate(), e.day);
        EXPECT_EQ(t.fieldByName("T_OK").asBoolean(), e.ok);
        t.next();
    }
    EXPECT_TRUE(t.eof());
    t.setIndex("I_NAME");
    EXPECT_EQ(walk(t, "T_NAME"), QStringList({ "Zoé €", "ann", "Œuvre" })); // bytes: Z 0x5A, a 0x61, Œ 0x8C

    // A row we add to their table reads back there too.
    t.append();
    // The index on T_NAME is still active during this append and must take in the new row as well.
    t.fieldByName("T_NAME").setAsString("ours");
    t.fieldByName("T_LEXP").setAsFloat(0.5);
    t.post();
    t.close();
    const QJsonArray rows = runPython({ script("dbf_read.py"), path("THEIRS.DBF") })["records"].toArray();
    ASSERT_EQ(rows.size(), 4);
    // The reader goes by file order, so the new row is fourth, after the three left undeleted. By
    // the index it would stand before "Œuvre", since o is 0x6F and Œ 0x8C.
    EXPECT_EQ(rows[3].toArray()[0], "ours");
    EXPECT_EQ(rows[3].toArray()[3], 0.5);
}

// Field names as an independent writer stores them (lowercase given,
// digits, ten characters, a letter of the code page) are the names an
// independent reader and we read, and the select reads them alike.
TEST_F(DbfTest, FieldNamesAnIndependentWriterStoresReadAsItsReaderReadsThem)
{
    // One row in a list of rows: appended, since a brace list holding one
    // array is read by some compilers as a copy of that array.
    QJsonArray rows;
    rows.append(QJsonArray { "Ca", "ann", "abc", "\u00E9t\u00E9", "2" });
    const QJsonObject request {
        { "path", path("NAMES.DBF") },
        { "fields", QStringLiteral("code C(2); name1 C(5); abcdefghij C(3); NOTE\u00C9 C(3); t_2nd C(1)") },
        { "rows", rows },
    };
    runPython({ script("dbf_write.py") }, QJsonDocument(request).toJson());
    QStringList theirs;
    // The names are taken from the reader rather than written out here, so the test holds
    // whichever case the writer stores them in.
    for (const QJsonValue &field : runPython({ script("dbf_read.py"), path("NAMES.DBF") })["fields"].toArray())
        theirs << field.toArray()[0].toString();
    // Guards theirs[3] below, which a failed run would leave out of range.
    ASSERT_EQ(theirs.size(), 5);

    DbfTable t;
    t.open(folder(), "NAMES.DBF");
    DbfQuery q;
    // An empty condition copies every row. Ordering by the fourth name makes the select look up a
    // field whose name has a letter outside ASCII, spelled as the reader gave it.
    q.select(folder(), "NAMES.DBF", DbfCondition(), { theirs[3] });
    for (int i = 0; i < theirs.size(); ++i) {
        EXPECT_EQ(t.fieldDef(i).name, theirs[i]);
        EXPECT_EQ(q.fieldDef(i).name, theirs[i]);
    }
    EXPECT_EQ(t.fieldByName(QStringLiteral("NOTE\u00C9")).asString(), QStringLiteral("\u00E9t\u00E9"));
    // The lookup ignores case beyond ASCII too: é in the name asked for finds the field requested
    // as NOTEÉ.
    EXPECT_EQ(q.fieldByName(QStringLiteral("note\u00E9")).asString(), QStringLiteral("\u00E9t\u00E9"));
}
