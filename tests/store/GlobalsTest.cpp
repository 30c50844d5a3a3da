// The current user's record, the run-wide settings, the rights, controller
// type and baud rate conversions, and the text log.

#include "store/Globals.h"
#include "platform/Clock.h"
#include "store/AppendLog.h"
#include "store/Translate.h"

#include "TempStation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

// Readable failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A file that cannot be opened reads as empty, so a missing log shows up as a failed comparison of
// its contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The bytes are on disk on return, because the QFile closes as it leaves
// scope. A failed assertion ends only this helper, and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every rights digit, its text and the rights letters it grants.
struct RightsCase
{
    char digit;
    const char *text;
    const char *grants;
};
// The digit is a hexadecimal sum of 1 for add, 2 for modify, 4 for delete and 8 for print. "B" is
// 8 + 2 + 1, so it grants A, M and P. "F" has a text of its own instead of the four names joined.
const RightsCase kRights[] = {
    { '0', "No Access Right", "" },
    { '1', "ADD", "A" },
    { '2', "MODIFY", "M" },
    { '3', "ADD+MODIFY", "AM" },
    { '4', "DELETE", "D" },
    { '5', "ADD+DELETE", "AD" },
    { '6', "MODIFY+DELETE", "MD" },
    { '7', "ADD+MODIFY+DELETE", "AMD" },
    { '8', "PRINT", "P" },
    { '9', "ADD+PRINT", "AP" },
    { 'A', "MODIFY+PRINT", "MP" },
    { 'B', "ADD+MODIFY+PRINT", "AMP" },
    { 'C', "DELETE+PRINT", "DP" },
    { 'D', "ADD+DELETE+PRINT", "ADP" },
    { 'E', "MODIFY+DELETE+PRINT", "MDP" },
    { 'F', "Full Access Right", "AMDP" },
};

} // namespace

// Mode "1" turns a digit into its text and mode "0" turns the text back. The round trip works
// because no two digits share a text.
TEST(Rights, EveryDigitConvertsToItsTextAndBack)
{
    for (const RightsCase &c : kRights) {
        SCOPED_TRACE(c.digit);
        EXPECT_EQ(ConvertAccessRight(u'1', QString(QChar(c.digit))), QLatin1String(c.text));
        EXPECT_EQ(ConvertAccessRight(u'0', QLatin1String(c.text)), QString(QChar(c.digit)));
    }
}

TEST(Rights, EveryDigitGrantsExactlyItsLetters)
{
    for (const RightsCase &c : kRights)
        for (char right : { 'A', 'M', 'D', 'P' }) {
            SCOPED_TRACE(std::string(1, c.digit) + ' ' + right);
            // The letter is granted when it occurs in the row's list: for digit 5 with "AD", A and
            // D are expected and M and P refused.
            EXPECT_EQ(HasAccessRight(QChar(right), QChar(c.digit)), std::strchr(c.grants, right) != nullptr);
        }
}

// Both arguments are case-sensitive. "f" is not taken as 15, and "a" is not taken as the add
// right.
TEST(Rights, AnythingButAnUpperCaseDigitAndAKnownLetterGrantsNothing)
{
    const struct
    {
        QChar right;
        QChar digit;
    } cases[] = {
        { u'A', u'f' },
        { u'P', u'f' },
        { u'A', u'G' },
        { u'A', u' ' },
        { u'A', QChar() },
        { u'a', u'F' },
        { u'm', u'F' },
        { u'X', u'F' },
        { u' ', u'F' },
        { u'\t', u'F' },
        { QChar(), u'F' },
    };
    // Printed as character codes, since a NUL or a tab would not be readable in the message.
    for (const auto &c : cases)
        EXPECT_FALSE(HasAccessRight(c.right, c.digit)) << int(c.right.unicode()) << " " << int(c.digit.unicode());
}

// The fallback is the lowest right in either direction: digit "0" for an unknown text, "No Access
// Right" for an unknown digit.
TEST(Rights, TextsThatMatchNoDigitAndDigitsThatAreNoneFallBack)
{
    // Texts must match exactly, so other case or a trailing blank gives "0". In mode "0" the value
    // "3" is looked up as a text, not as a digit, and gives "0" too.
    const struct
    {
        char mode;
        const char *value;
        const char *expected;
    } cases[] = {
        { '0', "add+modify", "0" }, { '0', "ADD+MODIFY ", "0" }, { '0', "", "0" }, { '0', "3", "0" },
        { '1', "", "No Access Right" }, { '1', "f", "No Access Right" }, { '1', "G", "No Access Right" },
        { '1', "B7", "ADD+MODIFY+PRINT" }, // only the first character counts
        { '9', "4", "DELETE" }, // any mode but "0" converts a digit
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertAccessRight(QChar(c.mode), QLatin1String(c.value)), QLatin1String(c.expected))
            << c.mode << " '" << c.value << "'";
}

TEST(Rights, TextsAreComparedAndGivenInTheOperatorsLanguage)
{
    struct TranslatorGuard
    {
        // The translator is shared by the whole program. Resetting it in a destructor keeps it out
        // of later tests however this one ends.
        ~TranslatorGuard() { SetTranslator({}); }
    } guard;
    // The brackets mark a text that went through the translator, so a plain text in a result shows
    // that the step was left out.
    SetTranslator([](const QString &text) { return QStringLiteral("<") + text + u'>'; });

    EXPECT_EQ(ConvertAccessRight(u'1', QStringLiteral("3")), QStringLiteral("<ADD+MODIFY>"));
    EXPECT_EQ(ConvertAccessRight(u'1', QStringLiteral("x")), QStringLiteral("<No Access Right>"));
    EXPECT_EQ(ConvertAccessRight(u'0', QStringLiteral("<ADD+MODIFY>")), QStringLiteral("3"));
    // With a translator installed the untranslated text matches no digit. A right shown in one
    // language therefore cannot be converted back under another.
    EXPECT_EQ(ConvertAccessRight(u'0', QStringLiteral("ADD+MODIFY")), QStringLiteral("0"));
}

TEST(RightsRecord, ResetLeavesNobodyLoggedInWithAllRightsZero)
{
    RightsRecord r;
    r.userId = QStringLiteral("ADMIN");
    r.userName = QStringLiteral("Administrator");
    r.password = QStringLiteral("secret");
    // Values other than zero go in first, so that the checks after the reset cannot pass on fields
    // that were empty from the start.
    for (int m = 1; m <= RightsRecord::MenuCount; ++m)
        r.menu(m) = QStringLiteral("FFFF");
    // Fills the slots beyond each menu's row count as well, to show below which ones the reset
    // reaches.
    for (int m = 1; m <= RightsRecord::ItemMenuCount; ++m)
        for (int s = 1; s <= RightsRecord::SubMenuCount; ++s)
            r.item(m, s) = QStringLiteral("FF");

    r.reset();

    EXPECT_TRUE(r.userId.isEmpty());
    EXPECT_TRUE(r.userName.isEmpty());
    EXPECT_TRUE(r.password.isEmpty());
    for (int m = 1; m <= RightsRecord::MenuCount; ++m)
        EXPECT_EQ(r.menu(m), QString(20, u'0')) << m;
    // The number of item rows in menus 1 to 6. The reset writes 50 zeros into these rows only:
    // menu 6 has two, so item(6, 2) becomes zeros while item(6, 3) keeps "FF".
    const int rows[] = { 4, 3, 3, 5, 3, 2 };
    for (int m = 1; m <= RightsRecord::ItemMenuCount; ++m) {
        EXPECT_EQ(RightsRecord::itemRowCount(m), rows[m - 1]);
        for (int s = 1; s <= RightsRecord::SubMenuCount; ++s)
            EXPECT_EQ(r.item(m, s), s <= rows[m - 1] ? QString(50, u'0') : QStringLiteral("FF")) << m << "," << s;
    }
    // A menu number past the last one with items has no rows, and asking for it is allowed.
    EXPECT_EQ(RightsRecord::itemRowCount(7), 0);
}

TEST(ControllerTypes, TypeTextTypeCodeAndHighestDoor)
{
    // Type and door mode are looked up separately. A type that is a number but not a known one
    // leaves its name out, hence the leading blank in " 2-Door"; even twenty digits count as a
    // number. A type with anything but digits, such as "1 " or "-1", gives "Unknown" without
    // doors. Leading zeros do not matter: "01" with "03" reads as 1 and 3.
    const struct
    {
        const char *type;
        const char *doorMode;
        const char *text;
    } texts[] = {
        { "1", "2", "Tarvin FP 4-Door" },
        { "0", "0", "Tarvin 1-Door" },
        { "2", "7", "Tarvin LF 32-Door" },
        { "0", "9", "Tarvin " },
        { "0", "", "Tarvin " },
        { "0", "x", "Tarvin " },
        { "3", "1", " 2-Door" },
        { "01", "03", "Tarvin FP 8-Door" },
        { "99999999999999999999", "4", " 12-Door" },
        { "", "2", "Unknown" },
        { "A", "2", "Unknown" },
        { "1 ", "2", "Unknown" },
        { "-1", "2", "Unknown" },
    };
    for (const auto &c : texts)
        EXPECT_EQ(ControllerTypeText(QLatin1String(c.type), QLatin1String(c.doorMode)), QLatin1String(c.text))
            << c.type << "/" << c.doorMode;

    // Here a type that is not known gives an empty code, whether it is a number or not, and never
    // "Unknown".
    const struct
    {
        const char *type;
        const char *code;
    } codes[] = { { "0", "DA" }, { "1", "FP" }, { "2", "LF" }, { "3", "" }, { "", "" }, { "F", "" }, { "-1", "" } };
    for (const auto &c : codes)
        EXPECT_EQ(GetControllerTypeCode(QLatin1String(c.type)), QLatin1String(c.code)) << c.type;

    // The position is the door mode and the value the highest door index, one less than the door
    // count: mode 2 is a 4-door controller with index 3, mode 7 a 32-door one with index 31. Modes
    // past 7 give 0, the same as a single door.
    const quint8 maxDoor[] = { 0, 1, 3, 7, 11, 15, 23, 31, 0, 0 };
    for (uint mode = 0; mode < std::size(maxDoor); ++mode)
        EXPECT_EQ(GetMaxDoorIndex(mode), maxDoor[mode]) << mode;
    EXPECT_EQ(GetMaxDoorIndex(256), 0);
}

TEST(BaudRate, EveryIndexConvertsToItsRateAndBack)
{
    // The position in this list is the index used in the conversion: "19200" stands at 4, so mode
    // "0" gives "4" for it and mode "1" gives the rate back.
    const char *rates[] = { "2400", "4800", "9600", "14400", "19200", "38400", "56000", "128000", "256000" };
    for (int i = 0; i < int(std::size(rates)); ++i) {
        EXPECT_EQ(ConvertBaudRate(u'1', QString::number(i)), QLatin1String(rates[i]));
        EXPECT_EQ(ConvertBaudRate(u'0', QLatin1String(rates[i])), QString::number(i));
    }
}

TEST(BaudRate, UnknownValuesFallBackAndOtherModesPassThrough)
{
    // Unknown rates give index "0" and unknown indexes the rate at 0, "2400", so a caller cannot
    // tell a fallback from a real 2400. Blanks around a value are dropped and "08" reads as 8. Any
    // mode but "0" and "1" returns the value as given, blanks included.
    const struct
    {
        char mode;
        const char *value;
        const char *expected;
    } cases[] = {
        { '0', "57600", "0" },
        { '0', "115200", "0" },
        { '0', " 19200 ", "4" },
        { '0', "", "0" },
        { '0', "9600x", "0" },
        { '0', "2400", "0" },
        { '1', "9", "2400" },
        { '1', "-1", "2400" },
        { '1', "", "2400" },
        { '1', "x", "2400" },
        { '1', " 3 ", "14400" },
        { '1', "08", "256000" },
        { '2', " 9600 ", " 9600 " },
        { 'x', "abc", "abc" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertBaudRate(QChar(c.mode), QLatin1String(c.value)), QLatin1String(c.expected))
            << c.mode << " '" << c.value << "'";
}

// Compares addresses, not contents: the two functions must refer to the station's own objects, so
// a change through one path is seen through the other.
TEST(GlobalSettings, TheStationOwnsTheCurrentUserAndTheSettings)
{
    TempStation temp;
    EXPECT_EQ(&CurrentUser(), &temp.station().rights());
    EXPECT_EQ(&Globals(), &temp.station().globals());
    EXPECT_TRUE(CurrentUser().userId.isEmpty());
}

TEST(GlobalSettings, MissingSettingsFileGivesTheDefaults)
{
    TempStation temp;
    ASSERT_FALSE(QFileInfo::exists(temp.path(QStringLiteral("TARVIN.INI"))));
    GlobalSettings &g = Globals();
    // Three settings are moved off their defaults first. The load must put the defaults back for
    // missing keys, not just leave the fields alone.
    g.RequestUpload = false;
    g.ExpiryDuration = 9;
    g.CardTrExportFormat = QStringLiteral("CSV");
    g.loadMainSettings(temp.station().settings());

    EXPECT_TRUE(g.RequestUpload);
    EXPECT_FALSE(g.DoorLeftOpenAlarm);
    EXPECT_EQ(g.ExpiryDuration, 1);
    EXPECT_FALSE(g.ExpoFileHeader);
    EXPECT_EQ(g.ExportStartDelimitor, QStringLiteral("\""));
    EXPECT_EQ(g.ExportEndDelimitor, QStringLiteral("\""));
    EXPECT_EQ(g.CardTrExportFormat, QStringLiteral("TXT"));
}

TEST(GlobalSettings, MainKeysOfTheSettingsFileAreRead)
{
    TempStation temp;
    // The section and the first key are spelled in another case to show that names match
    // regardless of it. "TRUE" and "1" both switch a setting on.
    writeFile(temp.path(QStringLiteral("TARVIN.INI")),
        "[Language]\r\nLMultiLanguage=1\r\n"
        "[MAIN]\r\nrequestupload=0\r\nDoorLeftOpenAlarm=TRUE\r\nExpiryDuration=255\r\nExpoFileHeader=1\r\n"
        "ExportStartDelimitor='\r\nExportEndDelimitor=\r\nCardTrExportFormat=CSV\r\n");
    // The file was written after the station was set up, so it has to be read in before the
    // settings can be taken from it.
    temp.station().settings().load();
    GlobalSettings &g = Globals();
    g.loadMainSettings(temp.station().settings());

    EXPECT_FALSE(g.RequestUpload);
    EXPECT_TRUE(g.DoorLeftOpenAlarm);
    EXPECT_EQ(g.ExpiryDuration, 255);
    EXPECT_TRUE(g.ExpoFileHeader);
    EXPECT_EQ(g.ExportStartDelimitor, QStringLiteral("'"));
    EXPECT_EQ(g.ExportEndDelimitor, QString()); // present but empty: no delimiter
    EXPECT_EQ(g.CardTrExportFormat, QStringLiteral("CSV"));
}

TEST(GlobalSettings, ExpiryDurationOutsideAByteKeepsTheDefault)
{
    TempStation temp;
    // A value outside 0 to 255 is neither cut to a byte nor clamped: 256 gives 1, not 0 or 255.
    // The case before it leaves 30 behind, so the 1 also shows that the default is restored and
    // the earlier value not kept.
    const struct
    {
        const char *value;
        int expected;
    } cases[] = { { "0", 0 }, { "30", 30 }, { "256", 1 }, { "-1", 1 }, { "many", 1 } };
    for (const auto &c : cases) {
        temp.station().settings().setText(QStringLiteral("[Main]\r\nExpiryDuration=%1\r\n").arg(c.value));
        Globals().loadMainSettings(temp.station().settings());
        EXPECT_EQ(Globals().ExpiryDuration, c.expected) << c.value;
    }
}

class AppendLogTest : public ::testing::Test
{
protected:
    // A fixed time makes the stamps exact. The members are built in this order and destroyed in
    // reverse, so the clock outlives the ScopedClock that refers to it.
    FixedClock clock { QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3)) };
    ScopedClock useClock { clock };
    TempStation temp;
};

TEST_F(AppendLogTest, AppendsStampedLinesToTheStationsLog)
{
    AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Start Up"));
    // 61000 ms is one minute and one second, which carries 07:05:03 to 07:06:04 in the second
    // stamp.
    clock.advanceMs(61000);
    AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Caf\u00e9 [1]"));

    // The accented letter is stored as the single byte E9, as in Latin-1, where UTF-8 would take
    // two. Brackets inside the text are written unchanged.
    EXPECT_EQ(readAll(temp.folder() + QStringLiteral("/Portalisv5.Log")),
        QByteArray("2024/02/09 07:05:03 [Application Start Up]\r\n"
                   "2024/02/09 07:06:04 [Caf\xe9 [1]]\r\n"));
}

// A log whose name differs only in case is the same log: the line goes to the end of the existing
// file, and no second file appears beside it.
TEST_F(AppendLogTest, AppendsToALogCopiedWithAnotherSpelling)
{
    const QString copied = temp.folder() + QStringLiteral("/PORTALISV5.LOG");
    writeFile(copied, "old line\r\n");
    AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Shut Down"));

    EXPECT_EQ(readAll(copied), QByteArray("old line\r\n2024/02/09 07:05:03 [Application Shut Down]\r\n"));
    EXPECT_FALSE(QFileInfo::exists(temp.folder() + QStringLiteral("/Portalisv5.Log")));
}

TEST_F(AppendLogTest, ALogThatCannotBeOpenedThrowsWithItsName)
{
    // A folder with the log's name makes opening fail for any user, root included, which file
    // permissions would not do.
    ASSERT_TRUE(QDir(temp.folder()).mkdir(QStringLiteral("Portalisv5.Log")));
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Start Up"));
        FAIL() << "no error";
    } catch (const AppendLogError &e) {
        // The error carries the name as the caller passed it, without the station folder.
        EXPECT_EQ(e.fileName(), QStringLiteral("Portalisv5.Log"));
    }
}

TEST_F(AppendLogTest, AStationFolderThatIsNotWritableThrows)
{
    // Root is not bound by the permission bits, so the append would succeed and the test would
    // fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QFile folder(temp.folder());
    const auto permissions = folder.permissions();
    // Read and execute stay, so the folder can still be entered; only creating the log in it is
    // refused.
    ASSERT_TRUE(folder.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_THROW(AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Start Up")), AppendLogError);
    // Write permission comes back so that the temporary folder can be cleared away afterwards.
    folder.setPermissions(permissions);
}
