/*
 * Exercises reading, changing and saving settings kept as INI text. An IniFile holds a copy of the
 * text in memory: load or setText fills it, the write calls and deleteKey change it, and save
 * carries those changes into the file as it then stands on disk, under a lock file shared with
 * other programs. Most tests save through one object and read the result back through a second
 * one, so that they see the file and not the first object's memory. The lock wait, the signal
 * handling and the file-size limit reach beyond a single object, so a test that changes them
 * affects code run after it.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

TEST(IniFile, SectionsAndKeysIgnoreCaseAndUnknownLinesSurviveAWrite)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("TARVIN.INI")));
    ini.setText(
        QStringLiteral("; station settings\r\n[Main]\r\nPort = COM2 \r\nOther=kept\r\n\r\n[WZ7301]\r\nEncode=1\r\n"));

    // The line reads "Port = COM2 " with spaces around the equals sign and at its end; none of
    // them belong to the value.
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
    // The rewritten line keeps the key's stored spelling, Port, but loses its spaces. A new key
    // goes after the last key of its section, ahead of the blank line, and a new section goes at
    // the end of the text.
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
    // The line break sits in the value, the key or the section in turn, and a lone CR counts as a
    // break just as LF does.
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
        // Saving after the refusal shows that the refused write was not kept aside to reach the
        // file later.
        ASSERT_TRUE(ini.save());
        IniFile back(ini.path());
        ASSERT_TRUE(back.load());
        EXPECT_EQ(
            back.readString(QStringLiteral("RemoteTerminal"), QStringLiteral("ScrambleKey")), QStringLiteral("42"));
        EXPECT_EQ(back.readString(QStringLiteral("Main"), QStringLiteral("CompanyName")), QStringLiteral("ACME"));
    }
    // An earlier refusal does not block later writes on the same object.
    EXPECT_TRUE(ini.writeString(QStringLiteral("Main"), QStringLiteral("CompanyName"), QStringLiteral("ACME Ltd")));
}

TEST(IniFile, AWriteChangesItsKeyInTheFileAsItIsOnDiskAndKeepsWhatOthersWroteSince)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TARVIN.INI"));
    IniFile station(path);
    station.setText(QStringLiteral("[Main]\r\nBeeper=0\r\nTextOn=1\r\nGone=x\r\n"));
    ASSERT_TRUE(station.save());

    // Another program (or a person with an editor) changes the file while
    // the station runs on the copy it read at its start.
    IniFile other(path);
    ASSERT_TRUE(other.load());
    other.writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp0"));
    other.writeString(QStringLiteral("Main"), QStringLiteral("TextOn"), QStringLiteral("0"));
    other.deleteKey(QStringLiteral("Main"), QStringLiteral("Gone"));
    ASSERT_TRUE(other.save());

    // The station's write changes only its key; what it reads afterwards is
    // the file as written.
    station.writeInteger(QStringLiteral("main"), QStringLiteral("BEEPER"), 2);
    ASSERT_TRUE(station.save());
    IniFile back(path);
    ASSERT_TRUE(back.load());
    // The station's copy still had TextOn=1 and Gone=x when it wrote Beeper. Saving that whole
    // copy would have undone the other program's changes; here TextOn stays 0, Gone stays deleted,
    // and the station takes over the merged text.
    EXPECT_EQ(back.text().toStdString(), "[Main]\r\nBeeper=2\r\nTextOn=0\r\n[Printer]\r\nLPT1=/dev/usb/lp0\r\n");
    EXPECT_EQ(station.text(), back.text());
    EXPECT_EQ(station.readString(QStringLiteral("Printer"), QStringLiteral("LPT1")), "/dev/usb/lp0");

    // A key written again after another program changed it: the later write holds.
    other.writeString(QStringLiteral("Main"), QStringLiteral("Beeper"), QStringLiteral("3"));
    ASSERT_TRUE(other.save());
    // The station's Beeper=2 was settled by its earlier save, so this save must not repeat it over
    // the 3 now on disk.
    station.writeBool(QStringLiteral("Main"), QStringLiteral("TextOn"), true);
    station.deleteKey(QStringLiteral("Printer"), QStringLiteral("LPT1"));
    ASSERT_TRUE(station.save());
    ASSERT_TRUE(back.load());
    // Deleting the last key of a section leaves its header line in place.
    EXPECT_EQ(back.text().toStdString(), "[Main]\r\nBeeper=3\r\nTextOn=1\r\n[Printer]\r\n");

    // A file deleted meanwhile is made again with the key written.
    ASSERT_TRUE(QFile::remove(path));
    // The new file gets just the pending key: TextOn=1, still known from the last save, is not
    // written back.
    station.writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), 1);
    ASSERT_TRUE(station.save());
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.text().toStdString(), "[Main]\r\nBeeper=1\r\n");
}

TEST(IniFile, AWriteWaitsForAnotherProgramsWriteAndOneThatCannotBeMadeIsKeptForTheNext)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TARVIN.INI"));
    IniFile station(path);
    station.setText(QStringLiteral("[Main]\r\nBeeper=0\r\n"));
    ASSERT_TRUE(station.save());
    QStringList told;
    station.setFailureHandler([&told](const QString &reason) { told << reason; });
    // The wait is set for the class and not for one object, so it is put back at the end of the
    // test.
    IniFile::setLockWait(20);

    // Another station program in the middle of its write, for longer than the wait.
    auto held = std::make_unique<QLockFile>(IniFile::LockFileName(path));
    // A second QLockFile on the same path is refused even within one process, so this one can play
    // the other program.
    ASSERT_TRUE(held->tryLock(0));
    station.writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), 1);
    EXPECT_FALSE(station.save());
    station.writeBool(QStringLiteral("Main"), QStringLiteral("TextOn"), false);
    EXPECT_FALSE(station.save());
    // Two saves failed for the same reason, but the handler is told of it once.
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("another program"))) << told[0].toStdString();
    IniFile back(path);
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.text().toStdString(), "[Main]\r\nBeeper=0\r\n");
    // What the station reads is what it wrote.
    EXPECT_EQ(station.readInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), -1), 1);

    // Destroying the QLockFile releases the lock. The next save then writes both changes held back
    // so far, Beeper=1 and TextOn=0, without their being written again.
    held.reset();
    EXPECT_TRUE(station.save());
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.text().toStdString(), "[Main]\r\nBeeper=1\r\nTextOn=0\r\n");

    // A file that is there but cannot be read is never replaced by the copy
    // in memory; the reason is told once more, as a new one.
    ASSERT_TRUE(QFile::remove(path));
    // A folder under the file's name exists but cannot be read as a file, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir().mkdir(path));
    station.writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), 2);
    EXPECT_FALSE(station.save());
    EXPECT_FALSE(station.save());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(told.size(), 2);
    IniFile::setLockWait(IniFile::DefaultLockWaitMs);
}

TEST(IniFile, BooleansReadAsWindowsDoes)
{
    // Where the value is understood, the default is the opposite of the expected answer, so
    // falling back to it would fail the case. Any number but 0 is true, -3 included. "yes" and an
    // empty value are not understood and give the default.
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
    // These lines end in a bare LF, which is read as well as CR LF. C is hexadecimal: 1 * 16 + 15
    // = 31. B is not a number and D is missing, so both give the default, 5.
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
    // The folder "nope" does not exist. The write changes just the copy in memory; it is save that
    // fails, since it does not make the folder.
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
    // With SIGXFSZ at its default action, writing past the limit would end the process; with it
    // ignored, the write fails with an error that save can report.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The 5000-character value cannot fit in 1000 bytes. Just the soft limit is lowered, so the
    // process may raise it again without special rights.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = ini.save();
    // The limit holds for the whole process, so it is lifted before the checks, ahead of anything
    // else that writes a file.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The old bytes survive only if save leaves the existing file alone until the new contents are
    // written in full; emptying it first would already have lost them.
    EXPECT_EQ(original.readAll(), oldBytes);
}
