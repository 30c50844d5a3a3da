// Tables another tool wrote in the code page of their language: the engine
// reads, finds, writes and selects their text in the code page the header's
// language byte names, as dBase numbers them, and another dBase reader
// (python3-dbfread) reads what it wrote the same; a byte it does not know
// reads as the station's code page and is told once.

#include "DbfTestSupport.h"
#include "ForeignTable.h"

#include "dbase/DbfCondition.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfQuery.h"

#include <QProcessEnvironment>

#include <vector>

namespace {

struct Language
{
    quint8 languageByte;
    const char *codePage; // as the writer encodes it
    QString close; // "&Close" in that language
    QString report; // "Report"
};

void PrintTo(const Language &language, std::ostream *os)
{
    *os << "language byte " << int(language.languageByte) << " (" << language.codePage << ')';
}

// Each language byte dBase gives the Windows code pages, and the code page
// python3-dbfread reads it in.
const Language kLanguages[] = {
    { 0x03, "windows-1252", QStringLiteral("&Schlie\u00DFen \u20AC"), QStringLiteral("Bericht \u2039\u203A") },
    { 0x57, "windows-1252", QStringLiteral("&Fermer \u0152"), QStringLiteral("Rapport \u00E9") },
    { 0x7A, "GBK", QStringLiteral("\u5173\u95ED(&C)"), QStringLiteral("\u62A5\u8868") },
    { 0x78, "Big5", QStringLiteral("\u95DC\u9589(&C)"), QStringLiteral("\u5831\u8868") },
    { 0x79, "windows-949", QStringLiteral("\uB2EB\uAE30(&C)"), QStringLiteral("\uBCF4\uACE0\uC11C") },
    { 0x7B, "Shift_JIS", QStringLiteral("\u9589\u3058\u308B(&C)"), QStringLiteral("\uFF9A\uFF8E\uFF9F\uFF70\uFF84") },
    { 0x7C, "windows-874", QStringLiteral("\u0E1B\u0E34\u0E14"),
        QStringLiteral("\u0E23\u0E32\u0E22\u0E07\u0E32\u0E19") },
    { 0x7D, "windows-1255", QStringLiteral("\u05E1\u05D2\u05D5\u05E8"), QStringLiteral("\u05D3\u05D5\u05D7") },
    { 0x7E, "windows-1256", QStringLiteral("\u0625\u063A\u0644\u0627\u0642"),
        QStringLiteral("\u062A\u0642\u0631\u064A\u0631") },
    { 0xC8, "windows-1250", QStringLiteral("Zav\u0159\u00EDt"), QStringLiteral("Zpr\u00E1va \u0161") },
    { 0xC9, "windows-1251", QStringLiteral("\u0417\u0430\u043A\u0440\u044B\u0442\u044C"),
        QStringLiteral("\u041E\u0442\u0447\u0451\u0442") },
    { 0xCA, "windows-1254", QStringLiteral("Kapat \u011F\u0131"), QStringLiteral("Rapor \u015F") },
    { 0xCB, "windows-1253", QStringLiteral("\u039A\u03BB\u03B5\u03AF\u03C3\u03B9\u03BC\u03BF"),
        QStringLiteral("\u0391\u03BD\u03B1\u03C6\u03BF\u03C1\u03AC") },
};

// Every row of the table as python3-dbfread reads it, its two fields joined
// by "|".
QStringList readBack(const QString &path)
{
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(env);
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    print(r['TAG_ID'] + '|' + r['MSG01'])\n"),
            path });
    EXPECT_TRUE(python.waitForFinished(kHangBoundMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class DbfCodePage : public DbfTest, public ::testing::WithParamInterface<Language>
{
protected:
    void writeLanguageTable(const Language &l)
    {
        WriteForeignTable(path(QStringLiteral("LANG.DBF")), l.languageByte, l.codePage,
            { { "TAG_ID", 20 }, { "MSG01", 20 } },
            { { QStringLiteral("&Close"), l.close }, { QStringLiteral("Report"), l.report } });
    }
};

TEST_P(DbfCodePage, ATableIsReadFoundAndWrittenInTheCodePageItsLanguageByteNames)
{
    const Language &l = GetParam();
    writeLanguageTable(l);
    {
        DbfTable table;
        table.open(folder(), QStringLiteral("LANG.DBF"), { { QStringLiteral("I_MSG"), QStringLiteral("MSG01") } });
        EXPECT_EQ(table.codePage().languageByte(), l.languageByte == 0x57 ? 0x03 : l.languageByte);
        QStringList read;
        for (table.first(); !table.eof(); table.next())
            read << table.fieldByName(QStringLiteral("TAG_ID")).asString() + u'|'
                    + table.fieldByName(QStringLiteral("MSG01")).asString();
        EXPECT_EQ(read, QStringList({ QStringLiteral("&Close|") + l.close, QStringLiteral("Report|") + l.report }));

        // A key in the table's code page finds its row.
        table.setIndex(QStringLiteral("I_MSG"));
        ASSERT_TRUE(table.findKey(l.report));
        EXPECT_EQ(table.fieldByName(QStringLiteral("TAG_ID")).asString(), QStringLiteral("Report"));

        // Written back in it: a changed row and a new one.
        table.edit();
        table.fieldByName(QStringLiteral("MSG01")).setAsString(l.close + l.report.left(2));
        table.post();
        table.append();
        table.fieldByName(QStringLiteral("TAG_ID")).setAsString(QStringLiteral("Again"));
        table.fieldByName(QStringLiteral("MSG01")).setAsString(l.report);
        table.post();
    }
    const QStringList rows { QStringLiteral("&Close|") + l.close,
        QStringLiteral("Report|") + (l.close + l.report.left(2)), QStringLiteral("Again|") + l.report };
    EXPECT_EQ(readBack(path(QStringLiteral("LANG.DBF"))), rows);

    // The select keeps the text, ordered and compared in the table's code page.
    DbfQuery query;
    query.select(folder(), QStringLiteral("LANG.DBF"), DbfCondition::equal(QStringLiteral("MSG01"), l.report),
        { QStringLiteral("TAG_ID") });
    ASSERT_EQ(query.recordCount(), 1);
    query.first();
    EXPECT_EQ(query.fieldByName(QStringLiteral("TAG_ID")).asString(), QStringLiteral("Again"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("MSG01")).asString(), l.report);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DbfCodePage, ::testing::ValuesIn(kLanguages), [](const ::testing::TestParamInfo<Language> &info) {
        return QStringLiteral("Byte%1").arg(info.param.languageByte, 2, 16, QLatin1Char('0')).toStdString();
    });

class DbfForeignText : public DbfTest
{ };

// A text is cut between whole characters of its code page, and refused
// where the operator's text must be stored whole, naming the bytes.
TEST_F(DbfForeignText, ADoubleByteTextIsCutBetweenWholeCharacters)
{
    WriteForeignTable(path(QStringLiteral("GBK.DBF")), 0x7A, "GBK", { { "TAG_ID", 5 }, { "MSG01", 5 } },
        { { QStringLiteral("A"), {} } });
    DbfTable table;
    table.open(folder(), QStringLiteral("GBK.DBF"));
    table.first();
    table.edit();
    DbfField msg = table.fieldByName(QStringLiteral("MSG01"));
    msg.setAsString(QStringLiteral("\u6807\u7B7E\u540D")); // six bytes
    table.post();
    EXPECT_EQ(msg.asString(), QStringLiteral("\u6807\u7B7E"));

    const QString fault = msg.def().wholeTextFault(QStringLiteral("\u6807\u7B7E\u540D"), table.codePage());
    EXPECT_TRUE(fault.contains(QStringLiteral("6 bytes"))) << fault.toStdString();
    EXPECT_TRUE(msg.def().wholeTextFault(QStringLiteral("\u6807\u7B7EA"), table.codePage()).isEmpty());
    EXPECT_FALSE(msg.def().wholeTextFault(QStringLiteral("\u0E01"), table.codePage()).isEmpty()); // no Thai in GBK
    table.setWholeTextOnly(true);
    table.edit();
    EXPECT_DBF_ERROR(msg.setAsString(QStringLiteral("\u6807\u7B7E\u540D")), ValueOutOfRange);
    table.cancel();
    EXPECT_EQ(msg.asString(), QStringLiteral("\u6807\u7B7E"));
}

// A copy of a table's structure and a rebuilt table keep its code page.
TEST_F(DbfForeignText, ACopyOfATablesStructureKeepsItsCodePage)
{
    WriteForeignTable(path(QStringLiteral("BIG5.DBF")), 0x78, "Big5", { { "TAG_ID", 10 }, { "MSG01", 10 } }, {});
    DbfMaintenance::copyStructure(folder(), QStringLiteral("BIG5.DBF"), path(QStringLiteral("COPY.DBF")));
    DbfTable copy;
    copy.open(folder(), QStringLiteral("COPY.DBF"));
    EXPECT_EQ(copy.codePage().languageByte(), 0x78);
    EXPECT_EQ(quint8(fileBytes(QStringLiteral("COPY.DBF")).at(29)), 0x78);
}

// A language byte that names no code page the engine knows: the text reads
// as the station's code page, and the notice tells it once per table.
TEST_F(DbfForeignText, AnUnknownLanguageByteReadsAsTheStationsCodePageAndIsToldOnce)
{
    std::vector<std::pair<QString, quint8>> told;
    DbfTable::setUnknownCodePageNotice([&](const QString &p, quint8 byte) { told.emplace_back(p, byte); });
    WriteForeignTable(path(QStringLiteral("ODD.DBF")), 0xF5, "windows-1252", { { "TAG_ID", 10 }, { "MSG01", 10 } },
        { { QStringLiteral("Close"), QStringLiteral("Schlie\u00DFen") } });
    for (int open = 0; open < 2; ++open) {
        DbfTable table;
        table.open(folder(), QStringLiteral("ODD.DBF"));
        table.first();
        EXPECT_TRUE(table.codePage().isStation());
        EXPECT_EQ(table.fieldByName(QStringLiteral("MSG01")).asString(), QStringLiteral("Schlie\u00DFen"));
    }
    DbfTable::setUnknownCodePageNotice({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().first.endsWith(QStringLiteral("ODD.DBF")));
    EXPECT_EQ(told.front().second, 0xF5);
}

} // namespace
