#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, SectionsAndKeysIgnoreCaseAndUnknownLinesSurviveAWrite)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("TARVIN.INI")));
    ini.setText(
        QStringLiteral("; station settings\r\n[Main]\r\nPort = COM2 \r\nOther=kept\r\n\r\n[WZ7301]\r\nEncode=1\r\n"));

    EXPECT_EQ(ini.readString(QStringLiteral("MAIN"), QStringLiteral("port")), QStringLiteral("COM2"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("wz7301"), QStringLiteral("ENCODE"), false));
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("dflt")),
        QStringLiteral("dflt"));

    ini.writeString(QStringLiteral("main"), QStringLiteral("PORT"), QStringLiteral("COM3"));
    ini.writeBool(QStringLiteral("Main"), QStringLiteral("RequestUpload"), false);
    ini.writeInteger(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), 0);
    ASSERT_TRUE(ini.save());

    IniFile back(ini.path());
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.text(),
        QStringLiteral("; station settings\r\n[Main]\r\nPort=COM3\r\nOther=kept\r\nRequestUpload=0\r\n\r\n"
                       "[WZ7301]\r\nEncode=1\r\n[Language]\r\nLMultiLanguage=0\r\n"));
}

TEST(IniFile, ALineBreakCannotStartANewLineOrSection)
{
    // A value taken from an operator's entry must not be able to add a
    // section of its own that overrides the real one when the file is read.
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("TARVIN.INI")));
    ini.setText(QStringLiteral("[Main]\r\nCompanyName=ACME\r\n[RemoteTerminal]\r\nScrambleKey=42\r\n"));
    ASSERT_TRUE(ini.save());
    const QString before = ini.text();
    struct Case
    {
        const char *what;
        QString section, key, value;
    } cases[] = {
        { "CR LF", "Main", "CompanyName", "X\r\n[RemoteTerminal]\r\nScrambleKey=0" },
        { "LF", "Main", "CompanyName", "X\n[RemoteTerminal]\nScrambleKey=0" },
        { "CR", "Main", "CompanyName", "X\r[RemoteTerminal]\rScrambleKey=0" },
        { "in the key", "Main", "CompanyName=X\n[RemoteTerminal]\nScrambleKey", "0" },
        { "in the section", "Main]\n[RemoteTerminal", "ScrambleKey", "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
        EXPECT_FALSE(ini.errorString().isEmpty());
        EXPECT_EQ(ini.text(), before);
        ASSERT_TRUE(ini.save());
        IniFile back(ini.path());
        ASSERT_TRUE(back.load());
        EXPECT_EQ(
            back.readString(QStringLiteral("RemoteTerminal"), QStringLiteral("ScrambleKey")), QStringLiteral("42"));
        EXPECT_EQ(back.readString(QStringLiteral("Main"), QStringLiteral("CompanyName")), QStringLiteral("ACME"));
    }
    EXPECT_TRUE(ini.writeString(QStringLiteral("Main"), QStringLiteral("CompanyName"), QStringLiteral("ACME Ltd")));
}

TEST(IniFile, BooleansReadAsWindowsDoes)
{
    struct Case
    {
        const char *value;
        bool def;
        bool expected;
    } cases[] = {
        { "1", false, true },
        { "0", true, false },
        { "-3", false, true },
        { "TRUE", false, true },
        { "true", false, true },
        { "FALSE", true, false },
        { "yes", true, true },
        { "yes", false, false },
        { "", true, true },
    };
    for (const Case &c : cases) {
        IniFile ini;
        ini.setText(QStringLiteral("[Main]\nFlag=%1\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(ini.readBool(QStringLiteral("Main"), QStringLiteral("Flag"), c.def), c.expected) << c.value;
    }
}

TEST(IniFile, IntegersFallBackToTheDefault)
{
    IniFile ini;
    ini.setText(QStringLiteral("[Main]\nA=12\nB=x\nC=0x1F\n"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("A"), 5), 12);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("B"), 5), 5);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("C"), 5), 31);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("D"), 5), 5);
}

TEST(IniFile, AMissingFileReadsEmptyAndAnUnwritableOneFailsToSave)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("nope/TARVIN.INI")));
    EXPECT_FALSE(ini.load());
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Main")));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini.save());
}

#include <csignal>
#include <sys/resource.h>

TEST(IniFile, AFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("TARVIN.INI")));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Small"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save());
    QFile original(ini.path());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = original.readAll();
    original.close();

    ini.writeString(QStringLiteral("Main"), QStringLiteral("Large"), QString(5000, u'x'));
    // A file-size limit stands in for a full disk (it holds for root too).
    signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = ini.save();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), oldBytes);
}
