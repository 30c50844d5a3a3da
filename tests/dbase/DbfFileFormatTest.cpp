// The bytes on disk: what the engine writes, files made byte by byte as other
// programs make them, and files left damaged by a crash or a full disk.

#include "DbfReadBack.h"
#include "DbfTestSupport.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfValue.h"

#include <QFileInfo>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

struct RawField
{
    const char *name; // up to 11 bytes, stored without terminator when 11 long
    char type;
    int length;
    int decimals;
};

// A header and field descriptors as dBase lays them out, and the records.
QByteArray rawTable(quint8 version, const QList<RawField> &fields, const QList<QByteArray> &records,
    int headerPadding = 0, qint64 count = -1)
{
    const int headerLength = 32 + 32 * int(fields.size()) + 1 + headerPadding;
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.type == 'C' ? f.length + 256 * f.decimals : f.length;
    QByteArray bytes(headerLength, '\0');
    bytes[0] = char(version);
    bytes[1] = char(124);
    bytes[2] = char(1);
    bytes[3] = char(2);
    const quint32 n = quint32(count < 0 ? records.size() : count);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((n >> (8 * i)) & 0xFF);
    bytes[8] = char(headerLength & 0xFF);
    bytes[9] = char(headerLength >> 8);
    bytes[10] = char(recordLength & 0xFF);
    bytes[11] = char(recordLength >> 8);
    bytes[29] = 0x03;
    for (int i = 0; i < fields.size(); ++i) {
        char *d = bytes.data() + 32 + 32 * i;
        std::memcpy(d, fields[i].name, qstrnlen(fields[i].name, 11));
        d[11] = fields[i].type;
        d[16] = char(fields[i].length);
        d[17] = char(fields[i].decimals);
    }
    bytes[32 + 32 * int(fields.size())] = 0x0D;
    for (const QByteArray &r : records) {
        EXPECT_EQ(r.size(), recordLength);
        bytes += r;
    }
    return bytes + '\x1A';
}

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

QByteArray le64(double v)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

const DbfFieldDefs kCardFields = { DbfFieldDef::text("T_CARDNO", 10), DbfFieldDef::text("T_STAFFN", 6) };

} // namespace

TEST_F(DbfTest, WritesTheBytesOtherDbaseReadersExpect)
{
    DbfTable::create(path("T.DBF"),
        { DbfFieldDef::text("T_NAME", 4), DbfFieldDef::integer("T_COUNT"), DbfFieldDef::floating("T_LEXP"),
            DbfFieldDef::date("T_DAY"), DbfFieldDef::logical("T_OK"), DbfFieldDef::text("T_DUALFPMAST", 1) });
    QByteArray empty = fileBytes("T.DBF");
    const int headerLength = 32 + 6 * 32 + 1;
    ASSERT_EQ(empty.size(), headerLength + 1);
    EXPECT_EQ(quint8(empty[0]), 0x03); // dBase III/IV without memo
    EXPECT_EQ(empty.mid(4, 4), QByteArray(4, '\0')); // no records
    EXPECT_EQ(quint8(empty[8]) | quint8(empty[9]) << 8, headerLength);
    EXPECT_EQ(quint8(empty[10]) | quint8(empty[11]) << 8, 1 + 4 + 11 + 19 + 8 + 1 + 1);
    EXPECT_EQ(empty[28], '\0'); // no production index
    EXPECT_EQ(empty[29], '\x03'); // Windows-1252
    EXPECT_EQ(empty.mid(32, 11), QByteArray("T_NAME\0\0\0\0\0", 11));
    EXPECT_EQ(empty.mid(32 + 32 + 11, 1 + 4 + 2), QByteArray("N\0\0\0\0\x0B\0", 7));
    EXPECT_EQ(empty.mid(32 + 64 + 16, 2), QByteArray("\x13\x06", 2));
    EXPECT_EQ(empty.mid(32 + 5 * 32, 11), QByteArray("T_DUALFPMA\0", 11));
    EXPECT_EQ(empty.right(2), QByteArray("\x0D\x1A"));

    DbfTable t;
    t.open(folder(), "T.DBF");
    for (int i = 0; i < 2; ++i) {
        t.append();
        t.fieldByName("T_NAME").setAsString(i ? "Zoé" : "abcdef");
        t.fieldByName("T_COUNT").setAsInteger(i ? -42 : 7);
        t.fieldByName("T_LEXP").setAsFloat(i ? -1.5 : 2.25);
        t.fieldByName("T_DAY").setAsDate(QDate(2024, 1, 31));
        t.fieldByName("T_OK").setAsBoolean(i);
        t.fieldByName("T_DUALFPMAST").setAsString("Y");
        t.post();
    }
    t.first();
    t.remove();
    const QByteArray bytes = fileBytes("T.DBF");
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x02\0\0\0", 4));
    const QByteArray row1 = "*abcd" + QByteArray(10, ' ') + "7" + QByteArray(11, ' ') + "2.250000" + "20240131FY";
    const QByteArray row2 = " Zo\xE9 " + QByteArray(8, ' ') + "-42" + QByteArray(10, ' ') + "-1.500000" + "20240131TY";
    EXPECT_EQ(bytes.mid(headerLength), row1 + row2 + "\x1A");
}

TEST_F(DbfTest, ReadsAHandMadeFileWithDeletedRowsAccentsAndWideTexts)
{
    // 254 and 255 wide texts, accents in Windows-1252 (é 0xE9, € 0x80, Œ 0x8C),
    // a deleted row, and an eleven-byte field name without terminator.
    const QList<RawField> fields
        = { { "T_STAFFADD", 'C', 255, 0 }, { "T_NOTE", 'C', 254, 0 }, { "T_ACDEXDATE", 'C', 3, 0 } };
    const QByteArray wide = QByteArray(254, 'w') + 'W';
    const QByteArray table = rawTable(0x03, fields,
        {
            ' ' + wide + padded("Caf\xE9 \x80 \x8C", 254) + "abc",
            '*' + padded("gone", 255) + padded("", 254) + "xyz",
            ' ' + padded("  lead", 255) + QByteArray(254, ' ') + "   ",
        });
    writeBytes("H.DBF", table);
    DbfTable t;
    t.open(folder(), "h.dbf", { { "I_ADD", "T_STAFFADD" } });
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldDef(0).width, 255);
    EXPECT_EQ(t.fieldByName("T_STAFFADD").asString(), QString::fromLatin1(wide));
    EXPECT_EQ(t.fieldByName("T_NOTE").asString(), QStringLiteral("Café € Œ"));
    EXPECT_EQ(t.fieldByName("T_ACDEXDATE").asString(), "abc");
    t.next();
    EXPECT_EQ(t.recNo(), 3); // the deleted row is skipped
    EXPECT_EQ(t.fieldByName("T_STAFFADD").asString(), "  lead");
    EXPECT_TRUE(t.fieldByName("T_NOTE").isNull());
    t.setIndex("I_ADD");
    EXPECT_EQ(walk(t, "T_ACDEXDATE"), QStringList({ "", "abc" }));

    // An edit rewrites the row in place and keeps the others byte for byte.
    t.setIndex("");
    t.first();
    t.edit();
    t.fieldByName("T_NOTE").setAsString("Œuvre");
    t.post();
    QByteArray expected = table;
    const int firstRecord = 32 + 3 * 32 + 1;
    expected.replace(firstRecord + 1 + 255, 254, padded("\x8Cuvre", 254));
    const QByteArray written = fileBytes("H.DBF");
    ASSERT_EQ(written.size(), expected.size());
    for (int i = 32; i < written.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "byte " << i; // the header keeps all but its date
}

TEST_F(DbfTest, ReadsBinaryNumbersMemoReferencesAndFoxProHeaders)
{
    // Visual FoxPro puts 263 bytes after the field descriptors; I and O are
    // little-endian binary, M a memo block number (as text, or four binary
    // bytes in Visual FoxPro), C widths above 255 keep their high byte in the
    // decimals.
    const QList<RawField> fields = {
        { "ID", 'I', 4, 0 },
        { "AMOUNT", 'O', 8, 0 },
        { "SEQ", '+', 4, 0 },
        { "MEMO", 'M', 10, 0 },
        { "LONG", 'C', 44, 1 },
        { "FOXMEMO", 'M', 4, 0 },
    };
    writeBytes("F.DBF",
        rawTable(0x30, fields,
            {
                ' ' + le32(-7) + le64(1234.5) + le32(1) + "        12" + QByteArray(300, 'L') + le32(70000),
                ' ' + le32(65536) + le64(-0.25) + le32(2) + QByteArray(10, ' ') + padded("x", 300) + le32(0),
            },
            263));
    DbfTable t;
    t.open(folder(), "F.DBF", { { "I_ID", "ID" }, { "I_AMOUNT", "AMOUNT" } });
    EXPECT_EQ(t.fieldByName("ID").asInteger(), -7);
    EXPECT_EQ(t.fieldByName("AMOUNT").asFloat(), 1234.5);
    EXPECT_EQ(t.fieldByName("AMOUNT").asString(), "1234.5");
    EXPECT_EQ(t.fieldByName("SEQ").asInteger(), 1);
    EXPECT_EQ(t.fieldByName("MEMO").asString(), "12");
    EXPECT_EQ(t.fieldByName("MEMO").asInteger(), 12);
    EXPECT_EQ(t.fieldByName("FOXMEMO").asString(), "70000");
    EXPECT_EQ(t.fieldByName("LONG").asString().size(), 300);
    t.setIndex("I_AMOUNT");
    EXPECT_EQ(walk(t, "ID"), QStringList({ "65536", "-7" }));
    t.setIndex("I_ID");
    EXPECT_TRUE(t.findKey("65536"));
    t.edit();
    t.fieldByName("ID").setAsInteger(-100);
    t.fieldByName("AMOUNT").setAsFloat(3.75);
    EXPECT_DBF_ERROR(t.fieldByName("MEMO").setAsString("1"), TypeMismatch);
    t.post();
    t.close();
    t.open(folder(), "F.DBF", { { "I_ID", "ID" } });
    t.setIndex("I_ID");
    t.first();
    EXPECT_EQ(t.fieldByName("ID").asInteger(), -100);
    EXPECT_EQ(t.fieldByName("AMOUNT").asFloat(), 3.75);

    writeBytes("7.DBF", rawTable(0x04, { { "A", 'C', 1, 0 } }, {}));
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "7.DBF"), NotDbfFile); // dBase 7 lays fields out otherwise
    writeBytes("W.DBF", rawTable(0x03, { { "A", 'C', 1, 0 } }, {}).replace(10, 1, "\x05"));
    EXPECT_DBF_ERROR(DbfTable().open(folder(), "W.DBF"), NotDbfFile); // record length disagrees with fields
}

// A day file written by another program, through the structured select:
// binary integers, doubles and a text wider than 255 read as the table reads
// them, or the select is refused naming the field whose value it cannot
// copy; never a blank or a cut value.
TEST_F(DbfTest, TheSelectCopiesForeignFieldsAsStoredOrRefusesNamingTheField)
{
    const QList<RawField> fields
        = { { "ID", 'I', 4, 0 }, { "AMOUNT", 'O', 8, 0 }, { "SEQ", '+', 4, 0 }, { "NOTE", 'C', 44, 1 } };
    const auto record = [](qint32 id, double amount, const QByteArray &note) {
        return ' ' + le32(id) + le64(amount) + le32(id) + padded(note, 300);
    };
    const struct
    {
        const char *what;
        QList<QByteArray> records;
        const char *refused; // the field named, or nullptr: copied
    } cases[] = {
        { "values that fit",
            { record(2147483647, 123456789.125, "x"), record(-2147483647, -0.000001, QByteArray(255, 'n')),
                record(7, 1e12, "y") },
            nullptr },
        { "a double of more decimals than a number holds", { record(1, 1234.5, "x"), record(2, 1e-20, "y") },
            "AMOUNT" },
        { "a double wider than a number holds", { record(1, 1e300, "x") }, "AMOUNT" },
        { "a text wider than 255", { record(1, 1, "x"), record(2, 2, QByteArray(256, 'w')) }, "NOTE" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("TR20261219.DBF", rawTable(0x30, fields, c.records, 263));
        DbfQuery query;
        try {
            query.select(folder(), "TR20261219.DBF", DbfCondition(), { "ID" });
            EXPECT_EQ(c.refused, nullptr) << "copied";
        } catch (const DbfError &e) {
            ASSERT_NE(c.refused, nullptr) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("field ") + QLatin1String(c.refused)))
                << e.what();
            continue;
        }
        DbfTable table;
        table.open(folder(), "TR20261219.DBF", { { "I_ID", "ID" } }, DbfTable::ReadOnly);
        table.setIndex("I_ID");
        table.first();
        for (query.first(); !query.eof(); query.next(), table.next())
            for (const char *name : { "ID", "AMOUNT", "SEQ", "NOTE" }) {
                EXPECT_EQ(query.fieldByName(name).asString().toDouble(), table.fieldByName(name).asString().toDouble())
                    << name;
                EXPECT_EQ(query.fieldByName(name).asString().size() > 0, table.fieldByName(name).asString().size() > 0);
                if (QLatin1String(name) == QLatin1String("NOTE"))
                    EXPECT_EQ(query.fieldByName(name).asString(), table.fieldByName(name).asString());
            }
    }
}

TEST_F(DbfTest, AFieldWhoseWidthDoesNotSuitItsTypeIsRefusedAtOpen)
{
    // A date field 2 wide, or a logical 3 wide, in a foreign or damaged table.
    const struct
    {
        const char *file;
        RawField odd;
        QByteArray value;
    } cases[] = {
        { "D2.DBF", { "T_DAY", 'D', 2, 0 }, "20" },
        { "L3.DBF", { "T_OK", 'L', 3, 0 }, "T  " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes(c.file, rawTable(0x03, { { "T_NAME", 'C', 4, 0 }, c.odd }, { " abcd" + c.value }));
        try {
            DbfTable t;
            t.open(folder(), c.file);
            ADD_FAILURE() << "opened";
        } catch (const DbfError &e) {
            EXPECT_EQ(e.code(), DbfError::NotDbfFile);
            EXPECT_EQ(QFileInfo(e.fileName()).fileName(), QString::fromLatin1(c.file));
            EXPECT_TRUE(e.detail().contains(QLatin1String(c.odd.name))) << e.detail().toStdString();
        }
    }

    // Every conversion keeps within its field's width, whatever the width.
    const DbfFieldDef day { "T_DAY", DbfFieldDef::Date, 2, 0 };
    char record[16];
    auto fill = [&] { std::memcpy(record, "20240229XXXXXXXX", 16); };
    auto untouchedAfter = [&](int width) {
        return QByteArray(record + width, 16 - width) == QByteArray("20240229XXXXXXXX").mid(width);
    };
    fill();
    QDate read;
    EXPECT_NE(DbfValue::toDate(day, record, read), DbfValue::Ok); // "20" is no date; what follows is another field
    EXPECT_FALSE(read.isValid());
    EXPECT_NE(DbfValue::fromText(day, QStringLiteral("20240301"), record), DbfValue::Ok);
    EXPECT_TRUE(untouchedAfter(2));
    DbfValue::fromText(day, QString(), record);
    EXPECT_TRUE(untouchedAfter(2));
    DbfValue::fromDate(day, QDate(), record);
    DbfValue::fromDate(day, QDate(2024, 3, 1), record);
    EXPECT_TRUE(untouchedAfter(2));
    DbfValue::clear(day, record);
    EXPECT_TRUE(untouchedAfter(2));
}

// A stored field name is read one way, whoever reads the table: the table,
// the select and its work table find the same fields under the same names.
// Every name is read as stored (blanks around it aside), whatever its
// characters; only names no lookup could find or tell apart refuse the table.
TEST_F(DbfTest, StoredFieldNamesAreReadOneWayByTheTableAndTheSelect)
{
    const auto names = [](const DbfFieldDefs &defs) {
        QStringList out;
        for (const DbfFieldDef &def : defs)
            out << def.name;
        return out;
    };
    // Eleven bytes without terminator: the eleventh ends the name, unless the
    // ten it leaves are another field's as well.
    writeBytes("E.DBF",
        rawTable(0x03, { { "TRANS_CODE1", 'C', 2, 0 }, { "name", 'C', 3, 0 }, { "T_DUALFPMAST", 'C', 1, 0 } },
            { " Cbbobx", " Caanny" }));
    DbfTable t;
    t.open(folder(), "E.DBF");
    EXPECT_EQ(names(t.fieldDefs()), QStringList({ "TRANS_CODE", "name", "T_DUALFPMA" }));
    EXPECT_EQ(walk(t, "TRANS_CODE"), QStringList({ "Cb", "Ca" }));
    EXPECT_EQ(walk(t, "TRANS_CODE1"), QStringList({ "Cb", "Ca" })); // a longer name finds its first ten
    EXPECT_EQ(walk(t, "NAME"), QStringList({ "bob", "ann" }));
    EXPECT_EQ(walk(t, "T_DUALFPMAST"), QStringList({ "x", "y" }));
    DbfQuery q;
    q.select(folder(), "E.DBF", DbfCondition::greaterOrEqual("TRANS_CODE", "Ca"), { "TRANS_CODE" });
    EXPECT_EQ(names(q.fieldDefs()), names(t.fieldDefs()));
    EXPECT_EQ(walk(q.table(), "TRANS_CODE"), QStringList({ "Ca", "Cb" }));
    EXPECT_EQ(walk(q.table(), "name"), QStringList({ "ann", "bob" }));
    q.close();
    t.close();

    // Names other programs store: blanks, signs, a digit or '_' first, a
    // letter of the code page, lowercase, blank padding, and eleven bytes
    // that tell two fields apart by their last.
    const struct
    {
        RawField field;
        const char *value;
        QString name; // as read
    } read[] = {
        { { "TRANS CODE", 'C', 2, 0 }, "Ca", QStringLiteral("TRANS CODE") },
        { { "1CODE", 'C', 1, 0 }, "1", QStringLiteral("1CODE") },
        { { "CODE-2", 'C', 1, 0 }, "2", QStringLiteral("CODE-2") },
        { { "$COST#", 'C', 1, 0 }, "$", QStringLiteral("$COST#") },
        { { "X.Y", 'C', 1, 0 }, ".", QStringLiteral("X.Y") },
        { { "_LEAD", 'C', 1, 0 }, "_", QStringLiteral("_LEAD") },
        { { "NOTE\xC9", 'C', 1, 0 }, "e", QStringLiteral("NOTE\u00C9") },
        { { "lower", 'C', 1, 0 }, "l", QStringLiteral("lower") },
        { { "PAD        ", 'C', 1, 0 }, "p", QStringLiteral("PAD") },
        { { "NAME_OF_ONE", 'C', 1, 0 }, "1", QStringLiteral("NAME_OF_ONE") },
        { { "NAME_OF_ONX", 'C', 1, 0 }, "x", QStringLiteral("NAME_OF_ONX") },
        { { "T_NAME_TEN", 'C', 1, 0 }, "0", QStringLiteral("T_NAME_TEN") },
        { { "T_NAME_TEN1", 'C', 1, 0 }, "1", QStringLiteral("T_NAME_TEN1") },
    };
    QList<RawField> fields;
    QByteArray record = " ";
    QStringList expected;
    for (const auto &c : read) {
        fields << c.field;
        record += c.value;
        expected << c.name;
    }
    writeBytes("N.DBF", rawTable(0x03, fields, { record }));
    t.open(folder(), "N.DBF");
    EXPECT_EQ(names(t.fieldDefs()), expected);
    q.select(folder(), "N.DBF", DbfCondition::equal(QStringLiteral("code-2"), "2"), { QStringLiteral("NOTE\u00E9") });
    EXPECT_EQ(names(q.fieldDefs()), expected);
    EXPECT_EQ(q.recordCount(), 1);
    for (const auto &c : read) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(t.fieldByName(c.name).asString(), QLatin1String(c.value));
        EXPECT_EQ(t.fieldByName(c.name.toLower()).asString(), QLatin1String(c.value));
        EXPECT_EQ(q.fieldByName(c.name).asString(), QLatin1String(c.value));
    }
    q.close();
    t.close();

    const struct
    {
        const char *what;
        RawField odd;
        const char *named; // in the reason
    } refused[] = {
        { "no name", { "", 'C', 2, 0 }, "field 3" },
        { "the same name in another case", { "NAME", 'C', 2, 0 }, "NAME" },
        { "the same name once the blanks around it are gone", { " name  ", 'C', 2, 0 }, "NAME" },
        { "the same eleven bytes", { "NAME_OF_ONE", 'C', 2, 0 }, "NAME_OF_ONE" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        writeBytes(
            "R.DBF", rawTable(0x03, { { "name", 'C', 3, 0 }, { "NAME_OF_ONE", 'C', 1, 0 }, c.odd }, { " annxCa" }));
        for (const bool select : { false, true }) {
            try {
                if (select)
                    DbfQuery().select(folder(), "R.DBF");
                else
                    DbfTable().open(folder(), "R.DBF");
                ADD_FAILURE() << "opened";
            } catch (const DbfError &e) {
                EXPECT_EQ(e.code(), DbfError::NotDbfFile);
                EXPECT_EQ(QFileInfo(e.fileName()).fileName(), "R.DBF");
                EXPECT_TRUE(e.detail().contains(QLatin1String(c.named))) << e.detail().toStdString();
            }
        }
    }
}

TEST_F(DbfTest, AFileDamagedByACrashOpensWithItsCompleteRows)
{
    const QList<QByteArray> rows = { " 0000000001ann   ", " 0000000002bob   ", " 0000000003cid   " };
    const QList<RawField> fields = { { "T_CARDNO", 'C', 10, 0 }, { "T_STAFFN", 'C', 6, 0 } };
    const QByteArray whole = rawTable(0x03, fields, rows);
    const QByteArray header = whole.left(32 + 64 + 1);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList names;
        // The rows the header counts and the whole rows the file holds.
        int counted;
        int whole;
    } cases[] = {
        // The count was written, the last record only in part.
        { "record cut short", whole.left(whole.size() - 1 - 7), { "ann", "bob" }, 3, 2 },
        // The record was written, the count not yet.
        { "count not updated", rawTable(0x03, fields, rows, 0, 2), { "ann", "bob" }, 2, 2 },
        // Garbage after the last counted record, no end marker.
        { "garbage tail", header + rows[0] + rows[1] + "\x07\x07garbage", { "ann", "bob" }, 3, 2 },
        // A power cut left the counted records zero-filled.
        { "zeroed records",
            header.left(4) + QByteArray("\x04\0\0\0", 4) + header.mid(8) + rows[0] + rows[1] + QByteArray(34, '\0'),
            { "ann", "bob" }, 4, 4 },
        { "no end marker", whole.left(whole.size() - 1), { "ann", "bob", "cid" }, 3, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("C.DBF", c.bytes);
        DbfTable t;
        t.open(folder(), "C.DBF", { { "I_CARDNO", "T_CARDNO", true } });
        EXPECT_EQ(walk(t, "T_STAFFN"), c.names);
        EXPECT_EQ(t.countedRows(), c.counted);
        EXPECT_EQ(t.wholeRows(), c.whole);
        // The next row goes where the last complete one ends, with a fresh end marker.
        t.append();
        t.fieldByName("T_CARDNO").setAsString("0000000009");
        t.fieldByName("T_STAFFN").setAsString("new");
        t.post();
        t.close();
        t.open(folder(), "C.DBF", { { "I_CARDNO", "T_CARDNO", true } });
        t.setIndex("I_CARDNO");
        EXPECT_EQ(walk(t, "T_STAFFN"), c.names + QStringList { "new" });
        EXPECT_EQ(t.countedRows(), t.wholeRows());
        const QByteArray after = fileBytes("C.DBF");
        const qsizetype recordsEnd = 32 + 64 + 1 + 17 * qsizetype(after[4]);
        EXPECT_EQ(after.mid(recordsEnd - 17, 18), QByteArray(" 0000000009new   \x1A"));
    }
}

// A kill in the middle of an append leaves bytes past the counted rows. The
// engine never reads them, but another reader that goes by the end marker or
// the file's size takes them for rows: opened for writing, the file is cut
// back to its counted rows and the end marker, and every reader agrees.
TEST_F(DbfTest, BytesAKilledAppendLeftPastTheCountedRowsAreCutWhenTheFileIsOpenedForWriting)
{
    makeTable("K.DBF", kCardFields, { { "0000000001", "ann" }, { "0000000002", "bob" }, { "0000000003", "cid" } });
    const QByteArray clean = fileBytes("K.DBF");
    const QByteArray rows = clean.chopped(1); // without the end marker
    const QByteArray row = " 0000000004dan   ";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "a whole row not yet counted, with its end marker", rows + row + '\x1A' },
        { "a whole row not yet counted, no end marker", rows + row },
        { "half a row", rows + row.left(8) },
        { "part of an exclusive table's run", rows + row + row + row.left(3) },
        { "no end marker", rows },
        { "zeros after the end marker", clean + QByteArray(40, '\0') },
    };
    const QStringList counted = { "0000000001|ann", "0000000002|bob", "0000000003|cid" };
    for (const auto &c : cases) {
        for (const DbfTable::OpenMode mode : { DbfTable::Shared, DbfTable::Exclusive }) {
            SCOPED_TRACE(std::string(c.what) + (mode == DbfTable::Shared ? ", shared" : ", exclusive"));
            writeBytes("K.DBF", c.bytes);
            DbfTable t;
            t.open(folder(), "K.DBF", {}, DbfTable::ReadOnly);
            EXPECT_EQ(walk(t, "T_STAFFN"), (QStringList { "ann", "bob", "cid" }));
            t.close();
            EXPECT_EQ(fileBytes("K.DBF"), c.bytes) << "a reader cuts nothing";

            t.open(folder(), "K.DBF", {}, mode);
            EXPECT_EQ(walk(t, "T_STAFFN"), (QStringList { "ann", "bob", "cid" }));
            t.close();
            EXPECT_EQ(fileBytes("K.DBF"), clean);
            EXPECT_EQ(DbfReadBack(path("K.DBF"), { "T_CARDNO", "T_STAFFN" }), counted);
        }
    }
}

// Only an open that has the file to itself cuts: another program, or another
// handle here, may be writing the rows past the count at this moment. And
// no row the header counts is cut, even one a crash left cut short.
TEST_F(DbfTest, NoRowIsCutThatAnotherWriterMayBeAppendingOrTheHeaderCounts)
{
    makeTable("K.DBF", kCardFields, { { "0000000001", "ann" }, { "0000000002", "bob" } });
    const QByteArray clean = fileBytes("K.DBF");
    const QByteArray loose = clean.chopped(1) + " 0000000003cid   \x1A";
    {
        OtherProcess reader(folder(), "K.DBF", "readonly");
        ASSERT_EQ(reader.answer(), "open");
        writeBytes("K.DBF", loose);
        DbfTable t;
        t.open(folder(), "K.DBF");
        EXPECT_EQ(walk(t, "T_STAFFN"), (QStringList { "ann", "bob" }));
        t.close();
        EXPECT_EQ(fileBytes("K.DBF"), loose) << "another program has it open";
    }
    {
        DbfTable reader;
        reader.open(folder(), "K.DBF", {}, DbfTable::ReadOnly);
        DbfTable t;
        t.open(folder(), "K.DBF");
        t.close();
        EXPECT_EQ(fileBytes("K.DBF"), loose) << "a handle here has it open";
    }
    DbfTable t;
    t.open(folder(), "K.DBF");
    t.close();
    EXPECT_EQ(fileBytes("K.DBF"), clean) << "alone at last";

    // The header counts three rows, the third cut short.
    QByteArray counted = loose.left(loose.size() - 6);
    counted[4] = 3;
    writeBytes("K.DBF", counted);
    t.open(folder(), "K.DBF");
    EXPECT_EQ(walk(t, "T_STAFFN"), (QStringList { "ann", "bob" }));
    t.close();
    EXPECT_EQ(fileBytes("K.DBF"), counted);
}

TEST_F(DbfTest, AFailedWriteLeavesTableIndexesAndCursorAsTheyWere)
{
    makeTable("U.DBF", kCardFields, { { "0000000002", "bob" }, { "0000000001", "ann" } });
    const QByteArray before = fileBytes("U.DBF");
    DbfTable t;
    t.open(folder(), "U.DBF", { { "I_CARDNO", "T_CARDNO", true } });
    t.setIndex("I_CARDNO");
    t.last();

    // The file may not grow: as on a full disk, the record gets half written.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(before.size() + 5);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    t.append();
    t.fieldByName("T_CARDNO").setAsString("0000000000");
    t.fieldByName("T_STAFFN").setAsString("zed");
    std::optional<DbfError::Code> code = dbfErrorOf([&] { t.post(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, DbfError::WriteFailed);
    EXPECT_EQ(t.state(), DbfTable::Insert); // the row is still there to post again or cancel
    EXPECT_EQ(fileBytes("U.DBF"), before);
    t.cancel();
    EXPECT_EQ(t.fieldByName("T_STAFFN").asString(), "bob");
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_FALSE(t.findKey("0000000000"));
    EXPECT_EQ(walk(t, "T_STAFFN"), QStringList({ "ann", "bob" }));

    t.append();
    t.fieldByName("T_CARDNO").setAsString("0000000000");
    t.fieldByName("T_STAFFN").setAsString("zed");
    t.post();
    EXPECT_EQ(walk(t, "T_STAFFN"), QStringList({ "zed", "ann", "bob" }));
}
