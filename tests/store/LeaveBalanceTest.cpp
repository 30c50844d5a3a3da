// The leave balance rule the card forms write T_LBAL by: leave texts with
// blanks, texts that are no numbers, and the annual leave taken from the
// leave table.

#include "TempStation.h"

#include "dbase/DbfTable.h"
#include "store/LeaveBalance.h"

#include <gtest/gtest.h>

namespace {

// Checks the leave balance arithmetic in two halves. The first feeds leave texts to LeaveDaysText,
// which gives the stored text, and to ParseLeaveDays, which gives the number or nullopt, then has
// LeaveBalanceText combine numbers. The second builds a leave table in a temporary station and has
// AnnualLeaveTaken add up its rows for one card.
TEST(LeaveBalanceTest, LeaveTextsReadWithBlanksAsZeros)
{
    const struct
    {
        const char *text;
        const char *stored;
        std::optional<double> days;
    } cases[] = {
        { "", "0", 0.0 },
        { "  12.5", "0012.5", 12.5 },
        { "3", "3", 3.0 },
        { "-1.5", "-1.5", -1.5 },
        { ".5", ".5", 0.5 },
        { "1 2", "102", 102.0 },
        { "abc", "abc", std::nullopt },
        { "1.2.3", "1.2.3", std::nullopt },
        { "1e3", "1e3", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LeaveDaysText(QLatin1String(c.text)), QLatin1String(c.stored));
        EXPECT_EQ(ParseLeaveDays(QLatin1String(c.text)), c.days);
    }
    // The first two amounts are added, the third is taken off, and the result has two decimals:
    // 12.5 + 3 - 2.5 gives 13.00. A balance may go below zero.
    EXPECT_EQ(LeaveBalanceText(12.5, 3, 0), "15.50");
    EXPECT_EQ(LeaveBalanceText(12.5, 3, 2.5), "13.00");
    EXPECT_EQ(LeaveBalanceText(0, 0, 1.5), "-1.50");
}

TEST(LeaveBalanceTest, OnlyTheCardsAnnualLeaveCountsAFullDayOneAndAnyOtherHalf)
{
    TempStation temp;
    TPortalisDB &db = temp.station().portalisDB();
    EXPECT_EQ(AnnualLeaveTaken(db.SysDataPath(), QStringLiteral("0000000001")), 0.0);
    db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
    DbfTable t;
    t.open(db.SysDataPath(), QStringLiteral("Kx7LEAVE.DBF"));
    const struct
    {
        const char *card;
        const char *annual;
        const char *full;
    } rows[] = {
        { "0000000001", "Y", "Y" },
        { "0000000001", "Y", "N" },
        { "0000000001", "Y", "" },
        { "0000000001", "N", "Y" },
        { "0000000002", "Y", "Y" },
    };
    for (const auto &r : rows) {
        t.append();
        t.fieldByName(QStringLiteral("T_CARDNO")).setAsString(QLatin1String(r.card));
        t.fieldByName(QStringLiteral("T_ISANN")).setAsString(QLatin1String(r.annual));
        t.fieldByName(QStringLiteral("T_FULL")).setAsString(QLatin1String(r.full));
        t.post();
    }
    // Card 1 has one full day and two rows that count half, 1 + 0.5 + 0.5 = 2.0; an empty T_FULL
    // counts as half, like N. Its T_ISANN N row adds nothing, although it is a full day.
    EXPECT_EQ(AnnualLeaveTaken(db.SysDataPath(), QStringLiteral("0000000001")), 2.0);
    EXPECT_EQ(AnnualLeaveTaken(db.SysDataPath(), QStringLiteral("0000000002")), 1.0);
    EXPECT_EQ(AnnualLeaveTaken(db.SysDataPath(), QStringLiteral("0000000003")), 0.0);
}

} // namespace
