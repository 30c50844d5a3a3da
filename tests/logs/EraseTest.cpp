// The erase of old day files: the walk of 31-day months, today never
// touched, the four files of a day found in any case, and the form that
// erases on showing, tells the count and closes itself.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "logs/DayFileErase.h"
#include "logs/TEraseTransactionFileForm.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The walk steps through day strings, not calendar dates: after 20240228 come 29, 30 and 31 before
// 20240301, and 20051231 rolls over to 20060101. Both ends belong to the range, so equal ends give
// one day and a start after the end gives an empty list.
TEST(WalkEraseDays, MonthsOfThirtyOneDays)
{
    const struct
    {
        const char *start;
        const char *end;
        QStringList days;
    } cases[] = {
        { "20051230", "20060102", { "20051230", "20051231", "20060101", "20060102" } },
        { "20240228", "20240302", { "20240228", "20240229", "20240230", "20240231", "20240301", "20240302" } },
        { "20240510", "20240510", { "20240510" } },
        { "20240511", "20240510", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WalkEraseDays(QLatin1String(c.start), QLatin1String(c.end)), c.days) << c.start;
}

// The members are built in the order they are declared: useClock takes clock, so clock comes
// first, and both stand before station, so the fixed day already holds when the station is made.
class EraseTest : public ::testing::Test
{
protected:
    // Today is 20240515 for every test of the fixture; the table below counts on that day's files
    // staying.
    EraseTest()
        : clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)))
        , useClock(clock)
    { }
    QString logData() { return station.path(QStringLiteral("LOGDATA")); }
    // Creates the four empty files of one day. With lowerCase the whole name is lowered, prefix
    // and extension too, as in tr20240514.dbf.
    void dayFiles(const QString &day, bool lowerCase = false)
    {
        for (const char *name : { "TR%1.DBF", "TR%1.MDX", "TK%1.DBF", "TK%1.MDX" }) {
            QString file = QLatin1String(name).arg(day);
            if (lowerCase)
                file = file.toLower();
            QFile f(logData() + u'/' + file);
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QStringList left() { return QDir(logData()).entryList(QDir::Files, QDir::Name); }

    FixedClock clock;
    ScopedClock useClock;
    TempStation station;
    ScriptedMessageService boxes;
};

TEST_F(EraseTest, RangesAsATable)
{
    const struct
    {
        const char *name;
        const char *start;
        const char *end;
        int deleted;
        int left; // files remaining of the days 20240513, 20240514 (lower case) and today
    } cases[] = {
        { "one day with its four files", "20240513", "20240513", 4, 8 },
        { "over today keeps today", "20240512", "20240520", 8, 4 },
        { "no files", "20240101", "20240131", 0, 12 },
        { "start after end", "20240514", "20240513", 0, 12 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The files that the case before left behind would spoil the counts, so each case starts
        // from an empty folder and then twelve new files.
        for (const QString &f : left())
            QFile::remove(logData() + u'/' + f);
        dayFiles(QStringLiteral("20240513"));
        dayFiles(QStringLiteral("20240514"), true);
        dayFiles(QStringLiteral("20240515"));
        boxes.clear();
        ModalSafetyNet net;
        TEraseTransactionFileForm form;
        // The range must be set before exec(), because the erase runs as the form is shown.
        form.StartDay = QLatin1String(c.start);
        form.EndDay = QLatin1String(c.end);
        EXPECT_EQ(form.exec(), QDialog::Accepted) << "the form closes itself";
        EXPECT_EQ(form.deleted(), c.deleted);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].lines.Line1, QStringLiteral("Total files deleted :%1").arg(c.deleted));
        EXPECT_EQ(boxes.boxes()[0].lines.Line2, QString());
        // Deleted and left add up to twelve. For 20240512 to 20240520, the 13th and 14th lose 4 +
        // 4 = 8 files and the four of the 15th remain.
        EXPECT_EQ(left().size(), c.left);
        EXPECT_TRUE(left().contains(QStringLiteral("TR20240515.DBF"))) << "today's files stay";
    }
}

// Every spelling names the day's file: an erase takes each of them and
// counts each.
TEST_F(EraseTest, EverySpellingOfADayGoesAndIsCounted)
{
    // The first five names are spellings of files of the 13th, separate files where the file
    // system tells case apart. The sixth belongs to the day before and must stay.
    for (const char *name : { "TR20240513.DBF", "Tr20240513.dbf", "TK20240513.DBF", "tk20240513.DBF", "tR20240513.mdx",
             "TR20240512.DBF" }) {
        QFile f(logData() + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ModalSafetyNet net;
    TEraseTransactionFileForm form;
    form.StartDay = QStringLiteral("20240513");
    form.EndDay = QStringLiteral("20240513");
    form.exec();
    EXPECT_EQ(form.deleted(), 5);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, QStringLiteral("Total files deleted :5"));
    EXPECT_EQ(left(), QStringList { "TR20240512.DBF" });
}

TEST_F(EraseTest, StatusTextsInTheOrderOfTheFiles)
{
    dayFiles(QStringLiteral("20240513"));
    // With one of the four files gone, its status begins with "Searching" instead of "Erasing",
    // and the count drops to 3.
    QFile::remove(logData() + QStringLiteral("/TR20240513.MDX"));
    QStringList shown;
    // The callback keeps the first word and what follows the last slash, because the folder in
    // between is a temporary one. The closing bracket of the "Searching" text therefore stays in
    // the expected string.
    EXPECT_EQ(
        EraseDayFiles(logData(), QStringLiteral("20240513"), QStringLiteral("20240513"), QStringLiteral("20240515"),
            [&](const QString &text) { shown << text.mid(0, text.indexOf(u' ')) + u' ' + text.section(u'/', -1); }),
        3);
    EXPECT_EQ(shown,
        (QStringList { "Erasing TR20240513.DBF", "Searching TR20240513.MDX]", "Erasing TK20240513.DBF",
            "Erasing TK20240513.MDX" }));
}

} // namespace
