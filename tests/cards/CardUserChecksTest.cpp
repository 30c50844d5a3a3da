// The card user form's checks without the form: the fingerprint user ID
// refusals (adding and for a card's own ID), the master limit and count, age
// and date of birth, and the leave edits' texts.

#include "CardStation.h"

#include "cards/CardUserChecks.h"
#include "cards/CardUserRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the card user rules as plain functions, without a form: each test runs a table of inputs
// against the expected result. The finger ID rules need a station, because they search its card
// table for another holder of the ID; the other rules work on their arguments alone.
TEST(CardUserChecksTest, FingerIdRefusalsAsATable)
{
    CardStation s;
    s.addCard({ { "T_CARDNO", "0000000001" }, { "T_RX7000_FPID", "12345" } });
    // 00000 stands for no ID, so this row must not make the first case, adding with 00000, a
    // duplicate.
    s.addCard({ { "T_CARDNO", "0000000002" }, { "T_RX7000_FPID", "00000" } });
    // Saved before IDs were kept five digits wide.
    s.addCard({ { "T_CARDNO", "0000000004" }, { "T_RX7000_FPID", "77" } });
    const QString taken = QStringLiteral("Finger ID Record already existed!");
    const QString tooLarge = QStringLiteral("Finger ID Number cannot large then 59999!");
    const struct
    {
        const char *fid;
        const char *ownCard; // empty: adding
        QString refusal;
    } cases[] = {
        { "00000", "", {} },
        { "", "", {} },
        { "12345", "", taken },
        { "12345", "0000000001", {} }, // the card's own ID
        { "12345", "0000000002", taken },
        { "00077", "", taken },
        { "77", "0000000004", {} },
        { "59999", "", {} },
        { "60000", "", tooLarge },
        { "42", "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FingerIdRefusal(s.db().SysDataPath(), QLatin1String(c.fid), QLatin1String(c.ownCard)), c.refusal)
            << c.fid << " for " << c.ownCard;
    EXPECT_TRUE(IsFingerIdTaken(s.db().SysDataPath(), QStringLiteral("12345"), QString()));
    EXPECT_FALSE(IsFingerIdTaken(s.db().SysDataPath(), QStringLiteral("12345"), QStringLiteral("0000000001")));
    // Leading zeros are levelled only up to five digits: 00077 matches the stored 77, but the six
    // characters of 012345 do not match 12345.
    EXPECT_FALSE(IsFingerIdTaken(s.db().SysDataPath(), QStringLiteral("012345"), QString()));
}

TEST(CardUserChecksTest, MasterLimitAndCount)
{
    // The limit itself is already too many: one below it passes, the limit is refused.
    EXPECT_FALSE(MasterChoiceRefused(FingerprintMasterLimit - 1, false));
    EXPECT_TRUE(MasterChoiceRefused(FingerprintMasterLimit, false));
    // A card stored as a master keeps its place.
    EXPECT_FALSE(MasterChoiceRefused(FingerprintMasterLimit, true));

    // The count moves only when the choice changes, and the last row shows that it stops at 0
    // instead of going negative.
    const struct
    {
        int count;
        bool was;
        bool is;
        int after;
    } saves[] = { { 5, false, true, 6 }, { 5, true, false, 4 }, { 5, true, true, 5 }, { 5, false, false, 5 },
        { 0, true, false, 0 } };
    for (const auto &c : saves)
        EXPECT_EQ(MasterCountAfterSave(c.count, c.was, c.is), c.after) << c.count << c.was << c.is;
    EXPECT_EQ(MasterCountAfterDelete(5, true), 4);
    EXPECT_EQ(MasterCountAfterDelete(5, false), 5);
    EXPECT_EQ(MasterCountAfterDelete(0, true), 0);
}

TEST(CardUserChecksTest, AgeAndBirthDateFollowEachOther)
{
    // Only the years count: 2024 - 1980 = 44 whatever the month. A birth year after the current
    // one gives no age, not a negative one.
    EXPECT_EQ(AgeInYear(QDate(1980, 7, 4), 2024), 44);
    EXPECT_EQ(AgeInYear(QDate(2024, 12, 31), 2024), 0);
    EXPECT_EQ(AgeInYear(QDate(2025, 1, 1), 2024), std::nullopt);

    // The new year is 2024 less the age, with month and day kept: 2024 - 30 = 1994. 29 February
    // falls back to the 28th in 1983, and age 2025 would need the year -1, so there is no date.
    const struct
    {
        QDate birth;
        int age;
        std::optional<QDate> moved;
    } cases[] = {
        { QDate(1980, 7, 4), 30, QDate(1994, 7, 4) },
        { QDate(1980, 2, 29), 41, QDate(1983, 2, 28) },
        { QDate(1980, 2, 29), 44, QDate(1980, 2, 29) },
        { QDate(1980, 1, 1), 2025, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BirthDateForAge(c.birth, c.age, 2024), c.moved) << c.birth.toString().toStdString() << " " << c.age;
    EXPECT_EQ(AddWholeYears(QDate(2024, 2, 29), 1), QDate(2025, 2, 28));
}

TEST(CardUserChecksTest, LeaveTexts)
{
    // The two checks differ: a second decimal point is refused while typing, whereas blank text or
    // a blank between digits passes there and only fails the plain check on leaving. A lone point
    // passes both.
    const struct
    {
        const char *text;
        bool refused; // as typed
        bool plain; // when left
    } cases[] = {
        { "12.5", false, true },
        { "1.2.3", true, true }, // kept as it is; Save stores it as 0
        { "1..", true, true },
        { "", false, false },
        { "  ", false, false },
        { "1 2", false, false },
        { "7", false, true },
        { ".", false, true },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LeaveTextRefused(QLatin1String(c.text)), c.refused) << '"' << c.text << '"';
        EXPECT_EQ(LeaveTextPlain(QLatin1String(c.text)), c.plain) << '"' << c.text << '"';
    }
}

} // namespace
