/*
 * Checks the store's text helpers against tables of inputs and expected results, then a file copy
 * that must leave the old destination alone when it fails. The text tests mostly loop over a local
 * array and stream the input into the failure message, so the failing row can be told. Clock,
 * translator, default locale and file size limit are state outside a single test, so a test that
 * changes one also puts it back. The copy tests work in a temporary folder and read the error
 * boxes from a scripted message service.
 */
#include "store/TextUtils.h"

#include "ScriptedMessageService.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "store/Translate.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. Without it a failed comparison would print the string as a list
// of characters instead of readable text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Same lookup as for QString. An invalid date prints as nothing, because QDate::toString gives an
// empty string for it.
static void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// The QByteArray constructor stops at the first NUL, so a zero byte cannot be passed through here.
// Callers write bytes above 0x7F as escapes and get the characters the code page gives them.
QString at(const char *latin1)
{
    return CodePage::decode(QByteArray(latin1));
}

// Marks every translated text, so a test sees what went through Translate.
class BracketTranslator
{
public:
    // The brackets are added at the moment of translation, so text appended afterwards, such as a
    // path, stays outside them. "[Unable to read] " followed by a path shows just that.
    BracketTranslator()
    {
        SetTranslator([](const QString &t) { return u'[' + t + u']'; });
    }
    // Clears the translator rather than bringing back an earlier one, so two of these must not be
    // nested: the end of the inner one would leave the outer one without effect.
    ~BracketTranslator() { SetTranslator({}); }
};

} // namespace

// NUL is replaced along with the character asked for. The second row holds '1', NUL, '2', NUL and
// asks for spaces to be replaced, yet both NULs become '0', giving "1020". Its length of 4 is
// passed explicitly because the text contains NULs.
TEST(TextUtils, ReplaceCharAlsoReplacesNul)
{
    const struct
    {
        QString text;
        QChar from, to;
        QString expected;
    } cases[] = {
        { QStringLiteral(" 12 "), u' ', u'0', QStringLiteral("0120") },
        { QStringView(u"1\0002\000", 4).toString(), u' ', u'0', QStringLiteral("1020") },
        { QStringLiteral("abc"), u'x', u'y', QStringLiteral("abc") },
        { QString(), u' ', u'0', QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceChar(c.text, c.from, c.to), c.expected) << c.text.toStdString();
}

// The width is a minimum. "7" padded on the left to 3 becomes "007", while "12345" with width 2
// comes back whole. An empty text is padded like any other, so width 2 gives "00".
TEST(TextUtils, PadStringNeverCuts)
{
    const struct
    {
        bool left;
        int width;
        QString text;
        QChar pad;
        QString expected;
    } cases[] = {
        { true, 3, QStringLiteral("7"), u'0', QStringLiteral("007") },
        { true, 10, QStringLiteral("12345"), u'0', QStringLiteral("0000012345") },
        { false, 4, QStringLiteral("ab"), u' ', QStringLiteral("ab  ") },
        { true, 2, QStringLiteral("12345"), u'0', QStringLiteral("12345") },
        { false, 2, QStringLiteral("12345"), u' ', QStringLiteral("12345") },
        { true, 0, QString(), u'0', QString() },
        { true, 2, QString(), u'0', QStringLiteral("00") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadString(c.left, c.width, c.text, c.pad), c.expected) << c.text.toStdString() << " " << c.width;
}

// The count says how many leading characters are looked at; what follows them is ignored, so
// "12ab" passes with 2. A text shorter than the count fails. With count 0 nothing is examined and
// " x" passes, but an empty or blank text is still refused. The numeric form also lets dots
// through, in any number, so "..." passes with 3.
TEST(TextUtils, DigitAndNumericStrings)
{
    const struct
    {
        QString text;
        int count;
        bool digit, numeric;
    } cases[] = {
        { QString(), 0, false, false }, { QStringLiteral("   "), 0, false, false },
        { QStringLiteral(" x"), 0, true, true }, { QStringLiteral("12ab"), 2, true, true },
        { QStringLiteral("1"), 2, false, false }, { QStringLiteral("123"), 3, true, true },
        { QStringLiteral("12.5"), 4, false, true }, { QStringLiteral("..."), 3, false, true },
        { QStringLiteral("1 3"), 3, false, false },
        { QStringLiteral("\u0661\u0662"), 2, false, false }, // digits of another script are not digits
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsDigitString(c.text, c.count), c.digit) << c.text.toStdString() << " " << c.count;
        EXPECT_EQ(IsNumericString(c.text, c.count), c.numeric) << c.text.toStdString() << " " << c.count;
    }
}

// Here the whole text counts, unlike the functions that take a count. Empty text is not a number,
// a sign, dot or trailing space refuses it, and so does a full-width digit that Unicode would
// class as a digit.
TEST(TextUtils, IsAllDigits)
{
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        { QString(), false },
        { QStringLiteral("0123456789"), true },
        { QStringLiteral("12 "), false },
        { QStringLiteral("-5"), false },
        { QStringLiteral("1.5"), false },
        { QStringLiteral("\uFF11"), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAllDigits(c.text), c.expected) << c.text.toStdString();
}

// The default stands in for text that is not purely ASCII digits, which includes signed numbers
// and a leading space. Leading zeros are accepted: "0042" is 42, not octal.
TEST(TextUtils, StrToIntDefault)
{
    const struct
    {
        QString text;
        int expected;
    } cases[] = {
        { QStringLiteral("123"), 123 },
        { QStringLiteral("0042"), 42 },
        { QStringLiteral("2147483647"), 2147483647 },
        { QString(), -1 },
        { QStringLiteral("12a"), -1 },
        { QStringLiteral(" 12"), -1 },
        { QStringLiteral("-5"), -1 },
        { QStringLiteral("+5"), -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntDefault(c.text, -1), c.expected) << c.text.toStdString();

    // Digits that do not fit an int throw instead of giving the default. 2147483648 is one past
    // the largest int; the next text would not fit 64 bits either, so a wider intermediate type
    // must not let it through.
    EXPECT_THROW(StrToIntDefault(QStringLiteral("2147483648"), 0), EConvertError);
    EXPECT_THROW(StrToIntDefault(QStringLiteral("99999999999999999999999"), 0), EConvertError);
}

// The first two characters are taken as high and low nibble, and a character that is missing or
// not an upper-case hex digit counts as 0. So "7f" gives 0x70, "G1" gives 0x01, "1" gives 0x10,
// and the 9 of "1A9" is ignored.
TEST(TextUtils, HexToByte)
{
    const struct
    {
        QString text;
        quint8 expected;
    } cases[] = {
        { QStringLiteral("7F"), 0x7F },
        { QStringLiteral("7f"), 0x70 },
        { QStringLiteral("00"), 0x00 },
        { QStringLiteral("FF"), 0xFF },
        { QStringLiteral("A0"), 0xA0 },
        { QStringLiteral("G1"), 0x01 },
        { QStringLiteral("1A9"), 0x1A },
        { QStringLiteral("1"), 0x10 },
        { QString(), 0x00 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexToByte(c.text), c.expected) << c.text.toStdString();
}

// Each byte becomes two characters, low nibble first, each nibble added to '0'. 'a' is 0x61 and
// gives "16"; 0xE9 gives '9' and then '0' + 14, which is '>'.
TEST(TextUtils, NibbleEncodeAndDecode)
{
    const struct
    {
        QString clear, encoded;
    } cases[] = {
        { QStringLiteral("abc"), QStringLiteral("162636") },
        { QString(), QString() },
        { at("\xE9"), QStringLiteral("9>") },
        { at("\x80\x01"), QStringLiteral("0810") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NibbleEncode(c.clear), c.encoded) << c.encoded.toStdString();
        EXPECT_EQ(NibbleDecode(c.encoded), c.clear) << c.encoded.toStdString();
    }

    QByteArray every;
    // Starts at 1 because at() reads up to the first NUL; a zero byte at the front would leave
    // nothing to test.
    for (int b = 1; b < 256; ++b)
        every.append(char(b));
    const QString encoded = NibbleEncode(at(every.constData()));
    ASSERT_EQ(encoded.size(), 2 * 255);
    // Sixteen nibble values added to '0' span '0' to '?', so the encoded text stays within
    // printable ASCII.
    for (QChar c : encoded)
        EXPECT_TRUE(c >= u'0' && c <= u'?') << int(c.unicode());
    // Compared as bytes, so this also shows that the code page keeps all 255 values apart on the
    // way to QString and back.
    EXPECT_EQ(CodePage::encode(NibbleDecode(encoded)), every);
}

// Covers what NibbleEncode does not produce from ordinary text. In "a6" the 'a' is 0x61, whose low
// four bits are 1, so the pair reads like "16" and gives 'a'.
TEST(TextUtils, NibbleDecodeOddEndsAndZeroes)
{
    const struct
    {
        QString encoded, clear;
    } cases[] = {
        { QStringLiteral("16263"), QStringLiteral("ab\x03") }, // an odd last character is a byte of its own
        { QStringLiteral("16002636"), QStringLiteral("a") }, // decoding stops at a zero byte
        { QStringLiteral("0"), QString() },
        { QStringLiteral("a6"), QStringLiteral("a") }, // only the low four bits of each character count
    };
    for (const auto &c : cases)
        EXPECT_EQ(NibbleDecode(c.encoded), c.clear) << c.encoded.toStdString();
}

// Year, month and day are read at fixed positions and each is judged alone; a bad one is replaced
// by the same part of today, here 2024-03-15. "2005/13/10" keeps year and day and takes month 3.
// Years 1899 and 2100 are out of range. A text shorter than ten characters gives today as a whole,
// and 29 to 31 February of a common year is drawn back to the 28th.
TEST(TextUtils, ParseYMDDateFillsGapsFromToday)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // Declared after the clock it refers to, so it is destroyed first and no reference to a dead
    // clock remains.
    ScopedClock scoped(clock);
    const struct
    {
        QString text;
        QDate expected;
    } cases[] = {
        { QStringLiteral("2005/06/07"), QDate(2005, 6, 7) },
        { QStringLiteral("2005-06-07 12:00"), QDate(2005, 6, 7) },
        { QStringLiteral("2003/02/29"), QDate(2003, 2, 28) },
        { QStringLiteral("2003/02/31"), QDate(2003, 2, 28) },
        { QStringLiteral("2004/02/29"), QDate(2004, 2, 29) },
        { QStringLiteral("2004/02/2"), QDate(2024, 3, 15) },
        { QString(), QDate(2024, 3, 15) },
        { QStringLiteral("1899/05/10"), QDate(2024, 5, 10) },
        { QStringLiteral("2100/05/10"), QDate(2024, 5, 10) },
        { QStringLiteral("2099/12/31"), QDate(2099, 12, 31) },
        { QStringLiteral("2005/13/10"), QDate(2005, 3, 10) },
        { QStringLiteral("2005/00/10"), QDate(2005, 3, 10) },
        { QStringLiteral("2005/06/32"), QDate(2005, 6, 15) },
        { QStringLiteral("2005/06/ 7"), QDate(2005, 6, 15) },
        { QStringLiteral("20O5/06/07"), QDate(2024, 6, 7) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseYMDDate(c.text), c.expected) << c.text.toStdString();
}

// The drawing back to 28 applies to February of a common year; other impossible days throw. The
// clock stands on a 31st so that an unreadable day, filled in from today, also produces a date
// that does not exist.
TEST(TextUtils, ParseYMDDateRefusesADayTheMonthLacks)
{
    FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    ScopedClock scoped(clock);
    const QString texts[] = {
        QStringLiteral("2005/04/31"), QStringLiteral("2004/02/30"),
        QStringLiteral("2005/04/xx"), // today's day 31 in April
        QStringLiteral("2024/02/xx"), // today's day 31 in a leap February
    };
    for (const QString &t : texts)
        EXPECT_THROW(ParseYMDDate(t), EConvertError) << t.toStdString();
}

// A log name is TR or TK in either case followed by eight digits; whatever comes after them is not
// looked at, so an .MDX or no extension passes. It is today's log when those digits are the
// clock's date, 20240305, so the next day and the same day a year earlier are not.
TEST(TextUtils, LogFileNames)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    ScopedClock scoped(clock);
    const struct
    {
        QString name;
        bool log, today;
    } cases[] = {
        { QStringLiteral("tr20050101.dbf"), true, false },
        { QStringLiteral("TK20050101"), true, false },
        { QStringLiteral("TR2005010"), false, false },
        { QStringLiteral("TC20240305.DBF"), false, false },
        { QStringLiteral("TR2005O101.DBF"), false, false },
        { QStringLiteral("XTR20240305"), false, false },
        { QStringLiteral("TR20240305.DBF"), true, true },
        { QStringLiteral("tK20240305"), true, true },
        { QStringLiteral("TR20240305.MDX"), true, true },
        { QStringLiteral("TR20240306.DBF"), true, false },
        { QStringLiteral("TR20230305.DBF"), true, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsLogFileName(c.name), c.log) << c.name.toStdString();
        EXPECT_EQ(IsTodayLogFileName(c.name), c.today) << c.name.toStdString();
    }
}

TEST(TextUtils, IsWeekdayNameFollowsTheLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    // The results are collected in variables and the default is restored before anything is
    // checked.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    bool english = true;
    // 3 March 2024 is a Sunday, so the seven steps cover a whole week.
    for (int d = 0; d < 7; ++d)
        english = english && IsWeekdayName(QDate(2024, 3, 3).addDays(d));
    const bool invalid = IsWeekdayName(QDate());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool german = IsWeekdayName(QDate(2024, 3, 4));
    QLocale::setDefault(previous);

    EXPECT_TRUE(english);
    EXPECT_FALSE(invalid);
    EXPECT_FALSE(german);
}

// Groups are limited by position: the first to 23, the second to fourth to 59. Characters that are
// not digits do not cause a refusal, so "ab:cd" passes, while a single character such as "7" is
// too short.
TEST(TextUtils, IsValidTimeText)
{
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        { QStringLiteral("23:59"), true },
        { QStringLiteral("00:00"), true },
        { QStringLiteral("ab:cd"), true },
        { QStringLiteral("23:59:59"), true },
        { QStringLiteral("24:00"), false },
        { QStringLiteral("12:60"), false },
        { QStringLiteral("12:00:60"), false },
        { QStringLiteral("12:00:00:60"), false },
        { QStringLiteral("12:00:00:00:99"), true }, // groups after the fourth are not limited
        { QStringLiteral("23"), true },
        { QStringLiteral("24"), false },
        { QStringLiteral("7"), false },
        { QString(), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidTimeText(c.text), c.expected) << c.text.toStdString();
}

// Modes 0 and 1 turn a time into seconds and minutes: 23:59:59 is 82800 + 3540 + 59 = 86399. An
// unreadable or incomplete part counts as 0 and no range is enforced, so 99:99 is 5940 + 99 = 6039
// minutes. Modes 2 and 3 go back; mode 3 splits once by 60 and lets the first part grow, so 65535
// gives 1092:15. Other modes give "0".
TEST(TextUtils, ConvertTimeText)
{
    const struct
    {
        quint8 mode;
        QString text, expected;
    } cases[] = {
        { 0, QStringLiteral("23:59:59"), QStringLiteral("86399") },
        { 0, QStringLiteral("01:30"), QStringLiteral("5400") },
        { 0, QStringLiteral("01:30:1"), QStringLiteral("5400") },
        { 0, QStringLiteral("01"), QStringLiteral("3600") },
        { 0, QStringLiteral("xx:30:15"), QStringLiteral("1815") },
        { 1, QStringLiteral("08:30"), QStringLiteral("510") },
        { 1, QStringLiteral("99:99"), QStringLiteral("6039") },
        { 1, QStringLiteral("08"), QStringLiteral("480") },
        { 2, QStringLiteral("3725"), QStringLiteral("01:02:05") },
        { 2, QStringLiteral("0"), QStringLiteral("00:00:00") },
        { 2, QStringLiteral("abc"), QStringLiteral("00:00:00") },
        { 2, QStringLiteral("65535"), QStringLiteral("18:12:15") },
        { 3, QStringLiteral("125"), QStringLiteral("02:05") },
        { 3, QStringLiteral("65535"), QStringLiteral("1092:15") },
        { 4, QStringLiteral("12:00"), QStringLiteral("0") },
        { 255, QString(), QStringLiteral("0") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertTimeText(c.mode, c.text), c.expected) << int(c.mode) << " " << c.text.toStdString();
}

// CR LF counts as one end, a lone CR or LF as one each. In "a\n\r" the LF closes "a" and the CR
// closes an empty line, and nothing is added after the last end.
TEST(TextUtils, TextLinesSplitsAtEveryLineEnd)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        { QString(), {} },
        { QStringLiteral("a"), { QStringLiteral("a") } },
        { QStringLiteral("a\r\nb\nc\rd"),
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") } },
        { QStringLiteral("a\r\n"), { QStringLiteral("a") } }, // an end at the last character adds no line
        { QStringLiteral("a\r"), { QStringLiteral("a") } },
        { QStringLiteral("a\n\r"), { QStringLiteral("a"), QString() } }, // LF CR is two ends
        { QStringLiteral("\n\nb"), { QString(), QString(), QStringLiteral("b") } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextLines(c.text), c.lines) << c.text.toStdString();
}

// Mode 0 looks up a full or three-letter name in any case and returns unmatched text unchanged,
// without trimming or translating. Modes 1 and 2 give the long and the short name, and the
// brackets show that both the names and the error text are translated. A number too big for an int
// is an unknown month too.
TEST(TextUtils, MonthNameConvert)
{
    BracketTranslator translator;
    const struct
    {
        quint8 mode;
        QString text, expected;
    } cases[] = {
        { 0, QStringLiteral("april"), QStringLiteral("4") },
        { 0, QStringLiteral("Sep"), QStringLiteral("9") },
        { 0, QStringLiteral("MAY"), QStringLiteral("5") },
        { 0, QStringLiteral("DECEMBER"), QStringLiteral("12") },
        { 0, QStringLiteral("Sept"), QStringLiteral("Sept") },
        { 0, QStringLiteral(" jan"), QStringLiteral(" jan") },
        { 1, QStringLiteral("4"), QStringLiteral("[APRIL]") },
        { 1, QStringLiteral("04"), QStringLiteral("[APRIL]") },
        { 1, QStringLiteral("13"), QStringLiteral("[Unknown month!]") },
        { 1, QStringLiteral("0"), QStringLiteral("[Unknown month!]") },
        { 1, QStringLiteral("April"), QStringLiteral("[Unknown month!]") },
        { 1, QStringLiteral("99999999999"), QStringLiteral("[Unknown month!]") },
        { 2, QStringLiteral("12"), QStringLiteral("[DEC]") },
        { 2, QStringLiteral("6"), QStringLiteral("[JUN]") },
        { 2, QString(), QStringLiteral("[Unknown month!]") },
        { 3, QStringLiteral("4"), QStringLiteral("4") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthNameConvert(c.mode, c.text), c.expected) << int(c.mode) << " " << c.text.toStdString();
}

class CopyFileCheckedTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Returns void because the ASSERT macros need it. A failure ends this helper, not the test
    // that called it.
    static void write(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }

    // The marker keeps a missing file apart from an empty one, which a plain empty result would
    // not.
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Comparing this listing shows whether a copy left a working file behind.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Several blocks of the copy, with a short last one.
    static QByteArray sample()
    {
        QByteArray data;
        // 3 * 4097 + 123 makes 12414 bytes. i * 7 alone would repeat each 256 bytes; i / 256
        // shifts each run by one, so byte 0 is 0 and byte 256 is 1, and a swapped or repeated
        // block is noticed.
        for (int i = 0; i < 3 * 4097 + 123; ++i)
            data.append(char(i * 7 + i / 256));
        return data;
    }

    QTemporaryDir m_dir;
    ScriptedMessageService m_messages;
};

TEST_F(CopyFileCheckedTest, CopiesOverAnOldDestination)
{
    write(path("src.dbf"), sample());
    // Longer than the 12414 bytes copied over it, so a tail of the old content would show.
    write(path("dst.dbf"), QByteArray(50000, 'x'));

    EXPECT_TRUE(CopyFileChecked(path("dst.dbf"), path("src.dbf")));
    EXPECT_EQ(read(path("dst.dbf")), sample());
    EXPECT_TRUE(CopyFileChecked(path("new.dbf"), path("src.dbf")));
    EXPECT_EQ(read(path("new.dbf")), sample());
    write(path("empty.dbf"), QByteArray());
    EXPECT_TRUE(CopyFileChecked(path("dst.dbf"), path("empty.dbf")));
    EXPECT_EQ(read(path("dst.dbf")), QByteArray());

    EXPECT_TRUE(m_messages.boxes().empty());
    // Four names: src, dst, new and empty.
    EXPECT_EQ(entries().size(), 4);
}

// A source that does not exist is an ordinary answer of false, without a box, and the destination
// is not touched.
TEST_F(CopyFileCheckedTest, MissingSourceFailsSilently)
{
    write(path("dst.dbf"), "old");
    EXPECT_FALSE(CopyFileChecked(path("dst.dbf"), path("none.dbf")));
    EXPECT_EQ(read(path("dst.dbf")), "old");
    EXPECT_TRUE(m_messages.boxes().empty());
}

// In contrast to a missing source, a source that exists but cannot be read gives a box, as does a
// destination that cannot be written. Only the wording is translated; the path is appended
// afterwards and "Error :" stays as it is.
TEST_F(CopyFileCheckedTest, UnreadableSourceOrUnwritableDestinationIsReportedAndKeepsTheOldFile)
{
    BracketTranslator translator;
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    write(path("src.dbf"), sample());
    write(path("dst.dbf"), "old");
    write(path("plain"), "a file, not a folder");

    const struct
    {
        QString dest, source, message;
    } cases[] = {
        { path("dst.dbf"), path("folder"), QStringLiteral("[Unable to read] ") + path("folder") },
        { path("missing/dst.dbf"), path("src.dbf"), QStringLiteral("[Unable to write] ") + path("missing/dst.dbf") },
        { path("plain/dst.dbf"), path("src.dbf"), QStringLiteral("[Unable to write] ") + path("plain/dst.dbf") },
        { path("folder"), path("src.dbf"), QStringLiteral("[Unable to write] ") + path("folder") },
    };
    for (const auto &c : cases) {
        m_messages.clear();
        EXPECT_FALSE(CopyFileChecked(c.dest, c.source)) << c.dest.toStdString();
        // Has to stop the test when the count is wrong, since front() on an empty list is
        // undefined.
        ASSERT_EQ(m_messages.boxes().size(), 1u) << c.dest.toStdString();
        const auto &box = m_messages.boxes().front();
        EXPECT_EQ(box.kind, 1);
        EXPECT_EQ(box.lines.Line1, QStringLiteral("Error :"));
        EXPECT_EQ(box.lines.Line2, c.message);
    }
    EXPECT_EQ(read(path("dst.dbf")), "old");
    EXPECT_EQ(read(path("plain")), "a file, not a folder");
    EXPECT_EQ(entries().size(), 4);
}

TEST_F(CopyFileCheckedTest, WriteFailingHalfwayKeepsTheOldDestination)
{
    write(path("src.dbf"), sample());
    write(path("dst.dbf"), "old");

    // A file size limit makes the writes fail part way, even for root.
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // 5000 bytes is less than the 12414 of the sample, so the copy starts and then fails. Lowering
    // just the soft limit allows it to be raised again afterwards.
    small.rlim_cur = 5000;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // returns an error instead, so this must come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = CopyFileChecked(path("dst.dbf"), path("src.dbf"));
    // Limit and handler are put back before the checks, whose output could itself go to a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(m_messages.errors(), QStringList { QStringLiteral("Unable to write ") + path("dst.dbf") });
    EXPECT_EQ(read(path("dst.dbf")), "old");
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("dst.dbf"), QStringLiteral("src.dbf") }));
}

TEST_F(CopyFileCheckedTest, ReadFailingHalfwayKeepsTheOldDestination)
{
    // Reading this process's memory at offset 0 fails after a successful open.
    const QString source = QStringLiteral("/proc/self/mem");
    QFile probe(source);
    char byte;
    // The case depends on the platform: if the file cannot be opened, or the read does not fail,
    // the test is skipped instead of reporting a false failure.
    if (!probe.open(QIODevice::ReadOnly) || probe.read(&byte, 1) >= 0)
        GTEST_SKIP() << "no file here fails on read";
    write(path("dst.dbf"), "old");

    EXPECT_FALSE(CopyFileChecked(path("dst.dbf"), source));
    EXPECT_EQ(m_messages.errors(), QStringList { QStringLiteral("Unable to read ") + source });
    EXPECT_EQ(read(path("dst.dbf")), "old");
    EXPECT_EQ(entries(), QStringList { QStringLiteral("dst.dbf") });
}
