// The logic behind the daily records browser and its authorisation: the
// checks of authorised times, the time-order rule, the find keys and the
// shape of the export lines.

#include "attendance/DailyAttView.h"
#include "store/ExportText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DailyAtt;

namespace {

// The arguments come in the order in, out, break out, break in, the same order as the columns of
// the cases below. All four are texts, so the compiler would not notice an exchange.
AuthTimes times(const char *in, const char *out, const char *breakOut, const char *breakIn)
{
    // Hour and minute are cut at fixed places, so the texts need two-digit hours. "07:30" gives 7
    // and 30, but "7:30" would give "7:" for the hour, which toInt() turns into 0.
    auto hm = [](const char *t, int &h, int &m) {
        const QString s = QLatin1String(t);
        h = s.left(2).toInt();
        m = s.mid(3, 2).toInt();
    };
    AuthTimes a;
    hm(in, a.inHour, a.inMin);
    hm(out, a.outHour, a.outMin);
    hm(breakOut, a.breakOutHour, a.breakOutMin);
    hm(breakIn, a.breakInHour, a.breakInMin);
    return a;
}

} // namespace

// On one date the order must be in, break out, break in, out, with equal times allowed. For a
// night the cases are easiest to read as minutes after the in time 21:50: out 06:30 is 520, break
// out 02:00 is 250 and break in 03:00 is 310, which is in order. 12:00 is 850 and lies past the
// out time, and 03:00 to 23:00 runs from 310 back to 70.
TEST(DailyAttAuthorisation, ValidationCases)
{
    const struct
    {
        const char *dateOut;
        const char *in, *out, *breakOut, *breakIn;
        // Says that the shift runs over midnight. The same entry, 21:50 to 06:30 on one date, is
        // accepted with it and refused without it.
        bool crosses;
        bool valid;
    } cases[] = {
        { "2024/03/05", "08:00", "17:00", "12:00", "13:00", false, true }, // break inside
        { "2024/03/05", "08:00", "17:00", "07:30", "13:00", false, false }, // break out before in
        { "2024/03/05", "08:00", "17:00", "12:00", "17:30", false, false }, // break in after out
        { "2024/03/05", "08:00", "17:00", "08:00", "17:00", false, true }, // the bounds themselves
        { "2024/03/05", "08:00", "17:00", "00:00", "13:00", false, true }, // 00:00 skips its own check
        { "2024/03/05", "08:00", "17:00", "12:00", "00:00", false, true },
        { "2024/03/05", "08:00", "17:00", "00:00", "18:00", false, false }, // ... but not the other's
        { "2024/03/06", "08:00", "17:00", "03:00", "23:00", false, true }, // different dates: no test
        { "2024/03/06", "21:50", "06:30", "12:00", "13:00", false, true },
        { "2024/03/05", "21:50", "06:30", "00:00", "00:00", true, true }, // the night's normal entry
        { "2024/03/05", "21:50", "06:30", "00:00", "00:00", false, false }, // in after out on a day shift
        { "2024/03/05", "21:50", "06:30", "02:00", "03:00", true, true }, // a break in the night
        { "2024/03/05", "21:50", "06:30", "12:00", "13:00", true, false }, // a break outside the night
        { "2024/03/05", "21:50", "06:30", "03:00", "23:00", true, false },
        { "2024/03/05", "08:00", "17:00", "13:00", "12:00", false, false }, // break out after break in
        { "2024/03/05", "21:50", "06:30", "03:00", "02:00", true, false },
        { "2024/03/05", "00:00", "17:00", "12:00", "13:00", false, true },
        { "2024/03/05", "10:30", "09:15", "00:00", "00:00", false, false },
    };
    // The date in is fixed at 2024/03/05, so dateOut alone decides whether a case has equal dates.
    // Once the dates differ the times are not compared, and even a break from 03:00 to 23:00
    // passes.
    for (const auto &c : cases)
        EXPECT_EQ(AuthTimesValid(QStringLiteral("2024/03/05"), QLatin1String(c.dateOut),
                      times(c.in, c.out, c.breakOut, c.breakIn), c.crosses),
            c.valid)
            << c.dateOut << " " << c.in << "-" << c.out << " break " << c.breakOut << "-" << c.breakIn
            << (c.crosses ? " night" : "");
}

// The result is the hour for the second time: its own hour if that time is not earlier than the
// first, otherwise the hour of the first. The minutes are not part of the result, so the caller
// cannot count on ordered times afterwards.
TEST(DailyAttAuthorisation, OrderedHourTakesOnlyTheHour)
{
    EXPECT_EQ(OrderedHour(10, 30, 9, 15), 10) << "10:30 then 09:15 becomes 10:15";
    EXPECT_EQ(OrderedHour(10, 30, 10, 15), 10) << "the minutes stay, so the time may still be earlier";
    EXPECT_EQ(OrderedHour(8, 0, 17, 0), 17);
}

// The typed card number is trimmed and filled with zeros to ten digits, because the stored keys
// hold it in that width: " 123 " becomes "0000000123". For I_DATE the date leads the key, for the
// other three indexes it ends it.
TEST(DailyAttFind, KeyFollowsTheIndex)
{
    EXPECT_EQ(FindKey(QStringLiteral("I_DATE"), QStringLiteral("2024/03/05"), QStringLiteral("123")),
        QStringLiteral("2024/03/050000000123"));
    for (const char *index : { "I_CARD", "I_STAFF", "I_NAME" })
        EXPECT_EQ(FindKey(QLatin1String(index), QStringLiteral("2024/03/05"), QStringLiteral(" 123 ")),
            QStringLiteral("00000001232024/03/05"))
            << index;
}

TEST(DailyAttSort, ItemsAndIndexes)
{
    // The items are matched by position, so this list must keep the order of SortItems() and grow
    // with it. A fifth item would make at(i) run past the end.
    const QStringList expected = { "I_DATE", "I_CARD", "I_STAFF", "I_NAME" };
    for (int i = 0; i < SortItems().size(); ++i)
        EXPECT_EQ(SortIndex(SortItems().at(i)), expected.at(i));
    // A text that was typed and is not one of the items gives an empty index name, not a fallback.
    EXPECT_TRUE(SortIndex(QStringLiteral("Typed")).isEmpty());
    EXPECT_FALSE(GroupPrefixes(QStringLiteral("Typed")).has_value());
    // No value and an empty list mean different things: the first is an unknown choice, the second
    // a known choice that has no prefixes. The optional is dereferenced here, so this choice must
    // have a value.
    EXPECT_TRUE(GroupPrefixes(QStringLiteral("All Transactions"))->isEmpty());
}

// A double quote inside a value is doubled when the frame is a double quote, so that a reader can
// tell it from the end of the field. An empty value still gets its frame, which keeps the number
// of columns.
TEST(ExportTextShape, CsvLineFramesAndDoublesQuotes)
{
    const QList<ExportField> fields = { { "A", 5 }, { "B", 10 }, { "C", 3 } };
    const ExportText csv(ExportText::Format::Csv, QStringLiteral("\""), QStringLiteral("\""));
    EXPECT_EQ(csv.line(fields, { "x", "say \"hi\"", "" }, true), QStringLiteral("\"x\",\"say \"\"hi\"\"\",\"\""));
    // With a single quote as the frame, the double quote in a"b is an ordinary character and is
    // not doubled.
    const ExportText other(ExportText::Format::Csv, QStringLiteral("'"), QStringLiteral("'"));
    EXPECT_EQ(other.line(fields, { "a\"b", "c", "d" }, true), QStringLiteral("'a\"b','c','d'"));
    // Without a frame the trimming shows. " a " loses both blanks while it is the whole line, but
    // the blank before b stands behind a comma by then and stays.
    const ExportText blank(ExportText::Format::Csv, QString(), QString());
    EXPECT_EQ(blank.line(fields, { " a ", " b", "c" }, true), QStringLiteral("a, b,c"))
        << "the line so far is trimmed each time an item is added";
}

// Nothing separates the fields of a text line, the widths alone do. "ab" in width 5 gets three
// stars, but "toolong" in width 4 is not cut, so the fields behind it move to the right. A width
// of 0 adds no stars.
TEST(ExportTextShape, TxtLinePadsWithStars)
{
    const QList<ExportField> fields = { { "A", 5 }, { "B", 4 }, { "N", 0 } };
    const ExportText txt(ExportText::Format::Txt, QStringLiteral("\""), QStringLiteral("\""));
    EXPECT_EQ(txt.line(fields, { "ab", "toolong", "7" }, false), QStringLiteral("ab***toolong7"));
    // A blank counts as a character: it takes one of the five places and is followed by four
    // stars. The empty second field adds four more.
    EXPECT_EQ(txt.line(fields, { " ", "", "" }, false), QStringLiteral(" ********"));
}

// The header puts each field's width in brackets behind its name and closes with a line of a
// single blank.
TEST(ExportTextShape, HeaderAndFile)
{
    const QStringList header = ExportText::headerLines(QStringLiteral("Table Name"), QStringLiteral("Kx7DEPART.DBF"),
        QStringLiteral("Field Name"), { { "T_NAME", 12 }, { "T_DESC", 30 } });
    EXPECT_EQ(header, QStringList({ "Table Name [Kx7DEPART.DBF]", "Field Name [T_NAME(12),T_DESC(30)]", " " }));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OUT.CSV"));
    ExportText::writeFile(path, { QStringLiteral("caf\u00e9"), QStringLiteral("x") });
    QFile f(path);
    // The file is opened without the Text flag, so the line ends arrive as written. Every line,
    // the last one too, ends in CR LF, and é is the single byte E9, where UTF-8 would have two.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("caf\xe9\r\nx\r\n"));
}
