// The language engine: the language table, the matching rules of Translate,
// the settings it reads, and a table that cannot be read. Forms translated
// control by control are in tests/ui/ApplyLanguageTest.cpp.

#include "store/Globals.h"
#include "store/TTSLEngine.h"
#include "store/Translate.h"

#include "ForeignTable.h"
#include "LanguageTestSupport.h"
#include "ScriptedMessageService.h"
#include "TextLog.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

void PrintTo(const QString &text, std::ostream *os);

namespace {

TEST_F(LanguageEngineTest, TranslateMatchesTheTableTextExactly)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    switchOn();
    InitLanguage();

    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { QStringLiteral("Close"), QStringLiteral("Schließen") }, // the file side is trimmed
        { QStringLiteral("close"), QStringLiteral("close") }, // case counts
        { QStringLiteral(" Close"), QStringLiteral(" Close") }, // the given text is not trimmed
        { QStringLiteral("Close "), QStringLiteral("Close ") },
        { QStringLiteral("Blank"), QStringLiteral("Blank") }, // blank translation
        { QStringLiteral("Open"), QStringLiteral("Öffnen") }, // the first row wins
        { QStringLiteral("Save"), QStringLiteral("Save") }, // even when its translation is blank
        { QString(), QString() }, // a row without English text is no entry
        { kLong70, kLong70 }, // longer than 60 never matches
        { kLong70.left(60), QStringLiteral("Lang") }, // the stored text is the first 60
        { QStringLiteral("Long translation"), QString(60, u'x') },
        { QStringLiteral("Padded"), QStringLiteral("Gepolstert") },
        { QStringLiteral("  Padded  "), QStringLiteral("  Padded  ") },
        { QStringLiteral("Unknown text"), QStringLiteral("Unknown text") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LanguageEngine()->Translate(c.text), c.expected) << c.text.toStdString();
        // Every Translate() of the program goes through the engine.
        EXPECT_EQ(Translate(c.text), c.expected) << c.text.toStdString();
    }
    EXPECT_TRUE(Globals().LMultiLanguage);

    // The table was read once: a later change of it is not seen in this run.
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"), { { QStringLiteral("Close"), QStringLiteral("Zu") } });
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Schließen"));

    // Without the engine, texts pass through again.
    Globals().LanguageEngine.reset();
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
}

// The language table is prepared outside the program: one written by
// another dBase tool, with a field of its own named with a letter outside
// ASCII, is read as any other.
TEST_F(LanguageEngineTest, ALanguageTableAnotherToolWroteWithAFieldOfItsOwnIsRead)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    const QString path = station.folder() + QStringLiteral("/Languages/LChinese.DBF");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import dbf,sys\n"
                           "t=dbf.Table(sys.argv[1],'Tag_ID C(60); Msg01 C(60); NOTE\u00C9 C(20)',"
                           "codepage='cp1252',dbf_type='db3')\n"
                           "t.open(dbf.READ_WRITE)\n"
                           "t.append(('Close','Fermer','r\u00E9vis\u00E9'))\n"
                           "t.close()"),
            path });
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    switchOn();
    InitLanguage();
    ScriptedMessageService boxes;

    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Fermer"));
    EXPECT_TRUE(boxes.errors().isEmpty()) << boxes.errors().join(u'|').toStdString();
}

// A translator writes the language table in the code page of the language,
// which its header's language byte names: the texts read as they were
// written, whatever the byte; a byte no code page answers to reads as the
// station's code page, and the text log says so.
TEST_F(LanguageEngineTest, ALanguageTableIsReadInTheCodePageItsLanguageByteNames)
{
    const struct
    {
        quint8 languageByte;
        const char *codePage;
        QStringList translations; // of "&Close", "Tag Name", "Description", "Report"
        bool logged;
    } cases[] = {
        { 0x7A, "GBK",
            { QStringLiteral("\u5173\u95ED(&C)"), QStringLiteral("\u6807\u7B7E\u540D\u79F0"),
                QStringLiteral("\u63CF\u8FF0"), QStringLiteral("\u62A5\u8868") },
            false },
        { 0x78, "Big5",
            { QStringLiteral("\u95DC\u9589(&C)"), QStringLiteral("\u6A19\u7C64\u540D\u7A31"),
                QStringLiteral("\u63CF\u8FF0"), QStringLiteral("\u5831\u8868") },
            false },
        { 0x03, "windows-1252",
            { QStringLiteral("&Schlie\u00DFen"), QStringLiteral("Kennung"), QStringLiteral("Beschreibung"),
                QStringLiteral("Bericht \u20AC") },
            false },
        { 0xF0, "windows-1252",
            { QStringLiteral("&Fermer"), QStringLiteral("\u00C9tiquette"), QStringLiteral("Description \u0152"),
                QStringLiteral("Rapport") },
            true },
    };
    const QStringList english { QStringLiteral("&Close"), QStringLiteral("Tag Name"), QStringLiteral("Description"),
        QStringLiteral("Report") };
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    const QString path = station.path(QStringLiteral("Languages/LChinese.DBF"));
    switchOn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        QList<QStringList> rows;
        for (int i = 0; i < english.size(); ++i)
            rows << QStringList { english[i], c.translations[i] };
        WriteForeignTable(path, c.languageByte, c.codePage, { { "TAG_ID", 60 }, { "MSG01", 60 } }, rows);
        QFile::remove(station.path(QStringLiteral("Portalisv5.Log")));
        InitLanguage();
        for (int i = 0; i < english.size(); ++i)
            EXPECT_EQ(Translate(english[i]), c.translations[i]);
        const QString log = ReadTextLog(station.station());
        EXPECT_EQ(log.contains(QStringLiteral("LChinese.DBF")), c.logged) << log.toStdString();
        if (c.logged)
            EXPECT_TRUE(log.contains(QStringLiteral("0xf0"))) << log.toStdString();
    }
}

TEST_F(LanguageEngineTest, AnUnreadableLanguageTableIsReportedOnceAndTextsStayEnglish)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    QFile bad(station.folder() + QStringLiteral("/Languages/LChinese.DBF"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a table");
    bad.close();
    switchOn();
    InitLanguage();
    ScriptedMessageService boxes;

    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    EXPECT_EQ(Translate(QStringLiteral("Open")), QStringLiteral("Open"));
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains(QStringLiteral("LChinese.DBF"), Qt::CaseInsensitive));
}

} // namespace
