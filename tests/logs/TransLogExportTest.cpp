// The exports of the transaction log preview: text lines, the dBase table
// read back by python3-dbfread and the engine, and the Paradox table read back
// by a small reader written from the Paradox file format description.

#include "logs/TransLogExport.h"
#include "LogFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Feeds sample records to the exporters and compares the result with text written out by hand or
// with the file read back from disk. The text and CSV tests take their field list from here, the
// TR table definition, in table order; the dBase and Paradox tests use the exporter's own
// fifteen-column layout instead. Those two write into a temporary directory, write the same path
// twice to show that an export replaces the old file, and only then read it.
QList<ExportField> dayFileFields()
{
    QList<ExportField> out;
    for (const DbfFieldDef &f : TransLogTableDef(QStringLiteral("TR")).fields)
        out << ExportField { f.name, f.width };
    return out;
}

TEST(TransLogExport, TxtLineOfTheSampleRecord)
{
    const QStringList lines = TransLogExport::txtLines({ sampleRecord() }, dayFileFields(), false, QString());
    ASSERT_EQ(lines.size(), 1);
    // Each value is filled up to its field width with asterisks and no separator follows. "Ca" in
    // TRANS_CODE(3) becomes "Ca*", and "000305" is BUSNO 00, UNITNO 03 and READERNO 05, which fill
    // their widths. The thirteen widths add up to the 150 characters checked below.
    const QString expected = QStringLiteral(
        "2005/09/1508:00:01Ca*Valid Card Entry**************000305CTRL1*******DOOR-A******0000000123ALI"
        "********************************IT**********ENG*********");
    EXPECT_EQ(lines.at(0), expected);
    EXPECT_EQ(lines.at(0).size(), 150);
}

TEST(TransLogExport, HeaderLinesOnAndOff)
{
    const QString path = QStringLiteral("/x/TREXPORT.TXT");
    const QStringList txt = TransLogExport::txtLines({ sampleRecord() }, dayFileFields(), true, path);
    // Three header lines come before the single record: the table name, the field list and a line
    // holding one space.
    ASSERT_EQ(txt.size(), 4);
    EXPECT_EQ(txt.at(0), QStringLiteral("Table Name [/x/TREXPORT.TXT]"));
    EXPECT_EQ(txt.at(1),
        QStringLiteral("Field Name [DATE(10),TIME(8),TRANS_CODE(3),TRANS_DESC(30),BUSNO(2),UNITNO(2),READERNO(2),"
                       "CONTNAME(12),DRNAME(12),CARDNO(10),NAME(35),DEPT(12),JOB(12)]"));
    EXPECT_EQ(txt.at(2), QStringLiteral(" "));

    const QStringList csv = TransLogExport::csvLines(
        { sampleRecord() }, dayFileFields(), true, QStringLiteral("/x/TREXPORT.CSV"), "\"", "\"");
    // CSV has one line more than text, a row of quoted column names at index 3, after the blank
    // line. Its field list also ends with IFIELD, which the fields passed in do not contain.
    ASSERT_EQ(csv.size(), 5);
    EXPECT_EQ(csv.at(0), QStringLiteral("Table Name [/x/TREXPORT.CSV]"));
    EXPECT_TRUE(csv.at(1).startsWith(QStringLiteral("Field Name [DATE(10),")));
    EXPECT_TRUE(csv.at(1).endsWith(QStringLiteral("JOB(12),IFIELD(27)]")));
    EXPECT_EQ(csv.at(2), QStringLiteral(" "));
    EXPECT_TRUE(csv.at(3).startsWith(QStringLiteral("\"DATE\",\"TIME\",\"TRANS_CODE\"")));

    EXPECT_EQ(TransLogExport::csvLines({ sampleRecord() }, dayFileFields(), false, QString(), "\"", "\"").size(), 1);
    // With no records the header is left out too, even though it was asked for.
    EXPECT_TRUE(TransLogExport::txtLines({}, dayFileFields(), true, path).isEmpty());
}

TEST(TransLogExport, CsvTakesTheConfiguredDelimitersUntrimmed)
{
    TransLogRecord r = sampleRecord();
    r.NAME = QStringLiteral(" ALI ");
    // The last two arguments are the opening and closing delimiter put around each value. The
    // blanks around ALI must survive inside them.
    const QStringList single
        = TransLogExport::csvLines({ r }, dayFileFields(), false, QString(), QStringLiteral("'"), QStringLiteral("'"));
    EXPECT_TRUE(single.at(0).startsWith(QStringLiteral("'2005/09/15','08:00:01','Ca',")));
    EXPECT_TRUE(single.at(0).contains(QStringLiteral(",' ALI ',")));
    r.NAME = QStringLiteral("A\"B");
    const QStringList dq = TransLogExport::csvLines({ r }, dayFileFields(), false, QString(), "\"", "\"");
    // A delimiter inside a value is doubled, so A"B is written as "A""B" and a CSV reader can
    // still find the end of the field.
    EXPECT_TRUE(dq.at(0).contains(QStringLiteral(",\"A\"\"B\",")));
}

TEST(TransLogExport, DbaseTableReadsBackAndIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TREXPORT.DBF"));
    TransLogRecord second = sampleRecord("09:00:00");
    second.NAME = QString(40, u'N'); // cut to 35
    // The first export holds a 07:00:00 row that the second does not. Had the second call
    // appended, the listing below would show four rows instead of two.
    TransLogExport::writeDbase(path, { sampleRecord(), sampleRecord("07:00:00") });
    TransLogExport::writeDbase(path, { sampleRecord(), second });

    const QString out
        = runPython(QStringLiteral("import dbfread,sys\n"
                                   "t=dbfread.DBF(sys.argv[1])\n"
                                   "print(len(t.fields),','.join('%s:%d'%(f.name,f.length) for f in t.fields))\n"
                                   "for r in t: print(r['TIME'],r['NAME'],r['IFIELD'])"),
            { path });
    // The names and widths pin the column order, with SITENM ahead of the day file fields and
    // IFIELD last. IFIELD joins date, time, code, bus, unit and reader without padding, so "Ca"
    // takes two places here. The %1 stands for the 35 characters left of the 40 in NAME.
    EXPECT_EQ(out,
        QStringLiteral("15 SITENM:10,DATE:10,TIME:8,TRANS_CODE:3,TRANS_DESC:30,BUSNO:2,UNITNO:2,READERNO:2,"
                       "CONTNAME:12,DRNAME:12,CARDNO:10,NAME:35,DEPT:12,JOB:12,IFIELD:27\n"
                       "08:00:01 ALI 2005/09/1508:00:01Ca000305\n"
                       "09:00:00 %1 2005/09/1509:00:00Ca000305\n")
            .arg(QString(35, u'N')));

    // Opening the same file through the engine shows that it can look up an exported row by its
    // IFIELD value, here the 09:00:00 one.
    DbfTable t;
    t.open(
        dir.path(), QStringLiteral("TREXPORT.DBF"), { { QStringLiteral("I_FIELD"), QStringLiteral("IFIELD"), false } });
    t.setIndex(QStringLiteral("I_FIELD"));
    EXPECT_TRUE(t.findKey(QStringLiteral("2005/09/1509:00:00Ca000305")));
    EXPECT_EQ(t.recordCount(), 2);
}

// A Paradox table as its file format describes it: the header gives the
// record size, the header size, the block size, the record count, the first
// data block, the field types and sizes and (after the table name) the field
// names; each data block starts with the next block's number, the previous
// block's and the offset of its last record. Alpha fields are NUL-padded.
struct ParadoxTable
{
    QList<QPair<QString, int>> fields; // name, size
    QList<QStringList> rows;
};

ParadoxTable readParadox(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty table, which the caller's check on the field count turns
    // into a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    auto u8 = [&](int at) { return quint8(d.at(at)); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(d.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(d.constData() + at); };
    ParadoxTable t;
    const int recordSize = u16(0x00);
    const int headerSize = u16(0x02);
    // The header stores the block size in units of 1024 bytes.
    const int blockSize = u8(0x05) * 0x400;
    const quint32 records = u32(0x06);
    const int firstBlock = u16(0x0E);
    const int fieldCount = u16(0x21);
    const int version = u8(0x39);
    // The field descriptions start further into the header from version 5 on.
    int at = version >= 5 ? 0x78 : 0x58;
    QList<int> sizes;
    for (int i = 0; i < fieldCount; ++i) {
        // Each description is a type byte followed by a size byte. EXPECT is used because the
        // ASSERT macros need a function that returns void.
        EXPECT_EQ(u8(at + 2 * i), 0x01) << "alpha field " << i;
        sizes << u8(at + 2 * i + 1);
    }
    // For fifteen fields this skips 30 + 4 + 60 = 94 bytes.
    at += 2 * fieldCount + 4 + 4 * fieldCount; // types, table name pointer, field name pointers
    at += version >= 12 ? 261 : 79; // the table name
    for (int i = 0; i < fieldCount; ++i) {
        // The names lie one after another, each ended by a NUL. The constructor stops at that NUL,
        // and the extra 1 below steps over it.
        const QByteArray name(d.constData() + at);
        t.fields << qMakePair(QString::fromLatin1(name), sizes.at(i));
        at += name.size() + 1;
    }
    // Block number 0 ends the chain. The record count is tested only between blocks, so surplus
    // rows inside a block are still collected and show up in the caller's size check.
    for (int block = firstBlock; block != 0 && t.rows.size() < int(records);) {
        // Blocks are numbered from 1, so block 1 starts right after the header.
        const int base = headerSize + (block - 1) * blockSize;
        const int next = u16(base);
        // The offset is that of the last record, not of the end of the data, hence the <= below.
        // It is read as signed so that a negative value yields no rows.
        const int lastOffset = qint16(u16(base + 4));
        for (int offset = 0; offset <= lastOffset; offset += recordSize) {
            QStringList row;
            int p = base + 6 + offset;
            for (int size : sizes) {
                // Records start after the six-byte block header. The value ends at its first NUL,
                // and one that fills its field has none and is taken whole.
                row << QString::fromLatin1(QByteArray(d.constData() + p, size).split('\0').first());
                p += size;
            }
            t.rows << row;
        }
        block = next;
    }
    return t;
}

TEST(TransLogExport, ParadoxTableReadsBackFieldByFieldAndRowByRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TREXPORT.DB"));
    QList<TransLogRecord> records;
    for (int i = 0; i < 300; ++i) { // more than one data block
        TransLogRecord r = sampleRecord();
        r.TIME = QStringLiteral("08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));
        // The time repeats every 60 records, but the card number is unique: record 61 has 08:01:00
        // and 0000000061. A lost, doubled or swapped row therefore cannot go unnoticed.
        r.CARDNO = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        records << r;
    }
    TransLogExport::writeParadox(path, records);
    TransLogExport::writeParadox(path, records); // a second export replaces the first
    const ParadoxTable t = readParadox(path);
    // This must stop the test on a mismatch, since the loop below indexes all fifteen fields.
    ASSERT_EQ(t.fields.size(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(t.fields.at(i).first, TransLogExport::tableLayout().at(i).name);
        EXPECT_EQ(t.fields.at(i).second, TransLogExport::tableLayout().at(i).width);
    }
    ASSERT_EQ(t.rows.size(), records.size());
    // Whole rows are compared in order, so values() has to list its values in the column order of
    // the table.
    for (int i = 0; i < records.size(); ++i)
        ASSERT_EQ(t.rows.at(i), records.at(i).values()) << "row " << i;
}

} // namespace
