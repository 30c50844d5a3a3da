// The card user row without the form: a new card's fields, a row read and
// written back, each field's stored form (trims, defaults, three-digit
// numbers, leave and its balance, the fingerprint user ID, the user defined
// fields a station does not use), the card key, the list tabs' filters and
// the parameter row's settings of the form.

#include "CardStation.h"

#include "cards/CardUserRecord.h"
#include "dbase/DbfTable.h"

#include <gtest/gtest.h>

namespace {

// Puts card user entries through the table files of a test station and compares the text that ends
// up stored. An entry comes from NewCardUserEntry or from read, is changed where a test needs it,
// goes to the user table through save, and is checked by reading the row back. The helpers open a
// handle of their own on each call, so the tables of the station are what carries over from one
// step to the next, and that station is built again for each test.
class CardUserRecordTest : public ::testing::Test
{
protected:
    // The user table through a handle of the test's own, on I_CARDNO.
    void openUsers(DbfTable &users)
    {
        users.open(s.db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), { { "I_CARDNO", "T_CARDNO", true } });
        users.setIndex(QStringLiteral("I_CARDNO"));
    }

    // Writes entry as Save does: a new row keyed by the entry's card, or the row of card.
    void save(const CardUserEntry &entry, bool adding, const QString &card = QString())
    {
        DbfTable users;
        openUsers(users);
        if (adding) {
            users.append();
            // The key is set here, beside WriteCardUserEntry, and filled to ten digits: an entry
            // with card 7 is found again only as 0000000007.
            users.fieldByName(QStringLiteral("T_CARDNO")).setAsString(CardKey(entry.cardNo));
        } else {
            // ASSERT_TRUE returns from save, not from the test that called it: with no such row
            // nothing is edited or posted, the test is marked as failed, and its next lines still
            // run.
            ASSERT_TRUE(users.findKey(card));
            users.edit();
        }
        WriteCardUserEntry(users, entry, adding, s.db().SysDataPath());
        users.post();
    }

    CardUserEntry read(const QString &card)
    {
        DbfTable users;
        openUsers(users);
        // ASSERT_TRUE needs a function that returns nothing, so a missing card is only recorded
        // here and the entry is read all the same; later failures in that test may just follow
        // from this one.
        EXPECT_TRUE(users.findKey(card)) << card.toStdString();
        return ReadCardUserEntry(users);
    }

    QString stored(const QString &card, const char *name)
    {
        DbfTable users;
        openUsers(users);
        if (!users.findKey(card))
            return QStringLiteral("<none>");
        return users.fieldByName(QLatin1String(name)).asString();
    }

    // Adds one row for each day, and each row takes 1 off the card's balance: two rows turn 12.5 +
    // 3 into 13.50.
    void takeAnnualLeave(const char *card, int fullDays)
    {
        TPortalisDB &db = s.db();
        // Made by the first call only, so that the rows of a second card join those of the first
        // in one table.
        if (!QFile::exists(db.SysDataPath() + QStringLiteral("/Kx7LEAVE.DBF")))
            db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        DbfTable leave;
        leave.open(db.SysDataPath(), QStringLiteral("Kx7LEAVE.DBF"));
        for (int i = 0; i < fullDays; ++i) {
            leave.append();
            // Stored as passed, without CardKey, so callers have to give all ten digits.
            leave.fieldByName(QStringLiteral("T_CARDNO")).setAsString(QLatin1String(card));
            leave.fieldByName(QStringLiteral("T_ISANN")).setAsString(QStringLiteral("Y"));
            leave.fieldByName(QStringLiteral("T_FULL")).setAsString(QStringLiteral("Y"));
            leave.post();
        }
    }

    CardStation s;
};

// T_LBAL is 14.00 + 2.50. The 3 in T_LEXP is not taken off, because the balance is worked out
// again from the rows of the leave table; with no such rows a rewrite gives 16.50 once more.
const CardStation::Row kStoredCard { { "T_CARDNO", "0000000077" }, { "T_STAFFN", "Lee Mei Ling" },
    { "T_SDATE", "2024/02/01" }, { "T_EDATE", "2026/01/31" }, { "T_ACTIVE", "N" }, { "T_ACCESS", "015" },
    { "T_FLRACC", "003" }, { "T_SMSMODE", "Y" }, { "T_DCMATCHNO", "012" }, { "T_CARDTYPE", "0" }, { "T_GTMODE", "Y" },
    { "T_GTSHIFTNO", "004" }, { "T_STAFFC", "EMP-77" }, { "T_DEPART", "Sales" }, { "T_TITLE", "Clerk" },
    { "T_SHIFT", "Night" }, { "T_OT", "Y" }, { "T_LEAVE", "14.00" }, { "T_LFOR", "2.50" }, { "T_LBAL", "16.50" },
    { "T_LEXP", "3" }, { "T_USER1", "L-12" }, { "T_USER2", "B2-07" }, { "T_VEH", "WXY 123" },
    { "T_STAFFIC", "800101-14" }, { "T_STAFFDOB", "1980/01/01" }, { "T_STAFFAGE", "44" },
    { "T_STAFFADD", "1 Jalan Satu, Kuala Lumpur" }, { "T_STAFFTEL", "03-1234567" }, { "T_FPMAST", "Y" },
    { "T_DUALFPMAST", "Y" }, { "T_RX7000_FPID", "00123" }, { "T_PIN", "4321" } };

TEST_F(CardUserRecordTest, ANewCardIsWrittenWithItsDefaults)
{
    CardUserEntry entry = NewCardUserEntry(QDate(2024, 5, 15), 1, QStringLiteral("Standaard"));
    // Left unfilled on purpose of the check below, which looks for the ten-digit key that save
    // makes of it.
    entry.cardNo = QStringLiteral("7");
    save(entry, true);
    s.expectNewCardDefaults(QStringLiteral("0000000007"));
    // The day a leap year's card expires on is moved to 28 February.
    EXPECT_EQ(NewCardUserEntry(QDate(2024, 2, 29), 1, QString()).endDate, QDate(2025, 2, 28));
    // The birth date starts as the day passed in, 29 February itself, without the move that the
    // end date gets.
    EXPECT_EQ(NewCardUserEntry(QDate(2024, 2, 29), 3, QString()).birthDate, QDate(2024, 2, 29));
}

TEST_F(CardUserRecordTest, ARowReadAndWrittenBackKeepsEveryField)
{
    s.addCard(kStoredCard);
    const CardUserEntry entry = read(QStringLiteral("0000000077"));
    // save edits the same row, so a field that is neither read nor written would still pass the
    // loop below. These checks on the entry show that the values really were read, with "012"
    // turned into 12 and the dates into QDate.
    EXPECT_EQ(entry.cardNo, u"0000000077");
    EXPECT_FALSE(entry.enabled);
    EXPECT_TRUE(entry.smsEnabled);
    EXPECT_EQ(entry.dualCardMatchNo, 12);
    EXPECT_EQ(entry.cardType, 0);
    EXPECT_EQ(entry.startDate, QDate(2024, 2, 1));
    EXPECT_EQ(entry.birthDate, QDate(1980, 1, 1));
    EXPECT_EQ(entry.age, 44);
    EXPECT_EQ(entry.user1, u"L-12");
    EXPECT_TRUE(entry.fingerMaster);
    EXPECT_TRUE(entry.dualMaster);
    EXPECT_EQ(entry.leaveBalance, u"16.50");

    save(entry, false, QStringLiteral("0000000077"));
    const CardStation::Row back = s.readBackCard(QStringLiteral("Kx7USER.DBF"), QStringLiteral("0000000077"));
    // Field names in a table file hold ten characters, so T_DCMATCHNO is looked up as T_DCMATCHN.
    // T_LEXP is left out because its text may come back with another number of decimals; it is
    // compared as a number after the loop.
    for (auto it = kStoredCard.begin(); it != kStoredCard.end(); ++it)
        if (it.key() != u"T_LEXP")
            EXPECT_EQ(back.value(it.key().left(10)), it.value()) << it.key().toStdString();
    // A card kept its leave taken so far.
    EXPECT_EQ(back.value(QStringLiteral("T_LEXP")).toDouble(), 3.0);
}

TEST_F(CardUserRecordTest, EachFieldIsWrittenInItsStoredForm)
{
    s.addCard(kStoredCard);
    // The two cards get different numbers of days, so a balance worked out with the wrong card's
    // leave shows up as a wrong figure.
    takeAnnualLeave("0000000077", 2);
    takeAnnualLeave("0000000005", 1);
    const struct
    {
        const char *name;
        std::function<void(CardUserEntry &)> change;
        // When true, change has to set a card number of its own, since the entry starts as a copy
        // of card 77's and save appends it as a new row.
        bool adding;
        const char *field;
        const char *value;
    } cases[] = {
        { "texts trimmed", [](CardUserEntry &e) { e.staffName = QStringLiteral("  Ann Lee "); }, false, "T_STAFFN",
            "Ann Lee" },
        { "blank guard tour shift", [](CardUserEntry &e) { e.guardTourShift = QStringLiteral("  "); }, false,
            "T_GTSHIFTNO", "000" },
        { "match number three digits", [](CardUserEntry &e) { e.dualCardMatchNo = 7; }, false, "T_DCMATCHNO", "007" },
        { "card only", [](CardUserEntry &e) { e.cardType = 0; }, false, "T_CARDTYPE", "0" },
        { "leave no number", [](CardUserEntry &e) { e.leave = QStringLiteral("1.2.3"); }, false, "T_LEAVE", "0.00" },
        { "balance less the row's leave taken",
            [](CardUserEntry &e) {
                // 12.5 + 3 less the two leave rows of card 77 is 13.50; taking off the 3 stored in
                // T_LEXP would give 12.50.
                e.leave = QStringLiteral("12.5");
                e.leaveForward = QStringLiteral("3");
            },
            false, "T_LBAL", "13.50" },
        { "a new card's balance less its own leave taken",
            [](CardUserEntry &e) {
                // 10 plus a blank carry-over, which counts as 0, less the single leave row of card
                // 5 is 9.00. The two days of card 77, whose entry this was copied from, would give
                // 8.00.
                e.cardNo = QStringLiteral("5");
                e.leave = QStringLiteral("10");
                e.leaveForward = QString();
            },
            true, "T_LBAL", "9.00" },
        { "a new card's leave taken starts at 0", [](CardUserEntry &e) { e.cardNo = QStringLiteral("6"); }, true,
            "T_LEXP", "0.0" },
        { "fingerprint ID as entered", [](CardUserEntry &e) { e.fingerId = QStringLiteral("42"); }, false,
            "T_RX7000_FPID", "42" },
        { "fingerprint ID of four digits as reported", [](CardUserEntry &e) { e.fingerId = QStringLiteral("0012"); },
            false, "T_RX7000_FPID", "0012" },
        { "blank fingerprint ID stays blank", [](CardUserEntry &e) { e.fingerId.clear(); }, false, "T_RX7000_FPID",
            "" },
        { "user field not used is kept", [](CardUserEntry &e) { e.user1 = std::nullopt; }, false, "T_USER1", "L-12" },
        { "user field used is written", [](CardUserEntry &e) { e.user2 = QStringLiteral(" B3 "); }, false, "T_USER2",
            "B3" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row of card 77 is not restored between cases, so each one reads what the earlier
        // ones wrote. A case that expects a value of kStoredCard, such as L-12 in T_USER1, holds
        // only while no case before it writes that field.
        CardUserEntry entry = read(QStringLiteral("0000000077"));
        c.change(entry);
        save(entry, c.adding, QStringLiteral("0000000077"));
        const QString card = c.adding ? CardKey(entry.cardNo) : QStringLiteral("0000000077");
        const QString value
            = s.readBackCard(QStringLiteral("Kx7USER.DBF"), card).value(QLatin1String(c.field).left(10));
        EXPECT_EQ(value, QLatin1String(c.value));
    }
}

TEST_F(CardUserRecordTest, NumbersThatAreNotAllDigitsReadAsZero)
{
    // One wrong character spoils the whole number: "1a" reads as 0, not as 1.
    s.addCard({ { "T_CARDNO", "12" }, { "T_DCMATCHNO", "1a" }, { "T_STAFFAGE", "" }, { "T_CARDTYPE", "" } });
    // The search uses the text as stored, "12"; the ten digits appear only in the entry that is
    // read.
    const CardUserEntry entry = read(QStringLiteral("12"));
    EXPECT_EQ(entry.cardNo, u"0000000012");
    EXPECT_EQ(entry.dualCardMatchNo, 0);
    EXPECT_EQ(entry.age, 0);
    // Unlike the other numbers, a blank card type reads as 1, because 0 stands for a card-only
    // user.
    EXPECT_EQ(entry.cardType, 1);
}

// Trimming has to come before filling: " 7  " filled first would keep a blank between the zeros
// and the 7. A blank number gives ten zeros, not an empty key, and a number longer than ten digits
// is returned whole, not cut.
TEST(CardKeyTest, TheNumberIsTrimmedAndFilledToTenDigits)
{
    const struct
    {
        const char *typed;
        const char *key;
    } cases[] = { { "123", "0000000123" }, { " 7  ", "0000000007" }, { "", "0000000000" },
        { "0000000001", "0000000001" }, { "12345678901", "12345678901" } };
    for (const auto &c : cases)
        EXPECT_EQ(CardKey(QLatin1String(c.typed)), QLatin1String(c.key)) << c.typed;
}

TEST_F(CardUserRecordTest, ListTabsFilterByTheirDay)
{
    const struct
    {
        const char *card;
        const char *active;
        const char *start;
        const char *end;
    } rows[] = {
        { "0000000001", "Y", "2024/01/01", "2024/12/31" },
        { "0000000002", "N", "2024/05/16", "2024/12/31" }, // not valid yet: expired
        { "0000000003", "Y", "2023/01/01", "2024/05/14" },
        { "0000000004", "", "2024/05/15", "2024/05/15" }, // valid on the day itself
    };
    for (const auto &r : rows)
        s.addCard({ { "T_CARDNO", r.card }, { "T_ACTIVE", r.active }, { "T_SDATE", r.start }, { "T_EDATE", r.end } });
    // Seen from 15 May 2024, each row belongs to two tabs, one by its active flag and one by its
    // dates, and neither decides the other: card 3 is active yet expired, card 4 inactive yet
    // valid. A blank flag counts as inactive.
    const struct
    {
        CardListTab tab;
        QStringList cards;
    } cases[] = {
        { CardListTab::Active, { "0000000001", "0000000003" } },
        { CardListTab::Inactive, { "0000000002", "0000000004" } },
        { CardListTab::NonExpired, { "0000000001", "0000000004" } },
        { CardListTab::Expired, { "0000000002", "0000000003" } },
    };
    DbfTable users;
    openUsers(users);
    for (const auto &c : cases) {
        users.setFilter(CardListFilter(c.tab, QDate(2024, 5, 15)));
        QStringList seen;
        // first comes after setFilter, so each case starts on the first row its own filter lets
        // through. The rows follow I_CARDNO, which is why the expected lists are in card order.
        for (users.first(); !users.eof(); users.next())
            seen << users.fieldByName(QStringLiteral("T_CARDNO")).asString();
        EXPECT_EQ(seen, c.cards) << int(c.tab);
    }
    // The tab for all cards gives no filter at all, so the result tests as false.
    EXPECT_FALSE(CardListFilter(CardListTab::All, QDate(2024, 5, 15)));
}

TEST_F(CardUserRecordTest, TheParameterRowGivesTheUserFieldCaptionsAndThePhotoSwitch)
{
    s.setParam(QStringLiteral("T_USERDEF1"), QStringLiteral(" Locker "));
    s.setParam(QStringLiteral("T_USERDEF2"), QString());
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("Y"));
    s.db().ParamTable.last();
    CardUserFormParams params = ReadCardUserFormParams(s.db().ParamTable);
    EXPECT_EQ(params.user1Caption, u"Locker");
    EXPECT_EQ(params.user2Caption, u"");
    EXPECT_TRUE(params.photos);
    // A second call has to see the changed row: the settings are read again each time, not
    // remembered from the first call.
    s.setParam(QStringLiteral("T_PHOTO"), QStringLiteral("N"));
    EXPECT_FALSE(ReadCardUserFormParams(s.db().ParamTable).photos);
}

} // namespace
