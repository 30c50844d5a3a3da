// The monthly roll-up on a temporary station: the count and time additions
// as tables of cases, a four-day month worked out by hand, an empty month,
// a card that is no longer a card user, a second rebuild, two posts and the
// clear by months.

#include "attendance/MonthlyAtt.h"
#include "TempStation.h"
#include "TextLog.h"
#include "dbase/DbfError.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>
#include <stdexcept>

namespace {

using Row = std::map<QString, QString>;

// The time fields of a daily row. addDay sets each of them to 00:00 before it applies the times a
// test gives.
const QStringList kDailyTimes
    = { "EARLYIN", "EARLYOUT", "LATEIN", "LATEOUT", "WORKEDH", "OTH", "LIH", "BLATEOUT", "BLATEIN" };
// The count fields of a monthly row, two digits each, with "00" for none.
const QStringList kCounts
    = { "EICOUNT", "EOCOUNT", "LICOUNT", "LOCOUNT", "ICCOUNT", "ABCOUNT", "LVCOUNT", "NWCOUNT", "OTCOUNT" };
// The monthly time totals, written with three digits for the hours. Each adds up the field at the
// same place in kDailyTimes: EARLYIN goes into EITIME, WORKEDH into TOTALWH, BLATEIN into
// TOTALMLI.
const QStringList kTimes
    = { "EITIME", "EOTIME", "LITIME", "LOTIME", "TOTALWH", "TOTALOT", "TOTALLIH", "TOTALMLO", "TOTALMLI" };

// A daily HH:MM is added to a total of HHH:MM with a carry from minutes to hours: 50 + 20 minutes
// become 001:10. The limit is tested from both sides, as 998:30 + 01:29 just fits and one minute
// more does not.
TEST(MonthlyAtt, AddTimeTotal)
{
    const struct
    {
        const char *total, *daily, *sum;
        bool capped;
    } cases[] = {
        { "000:50", "00:20", "001:10", false },
        { "000:00", "00:00", "000:00", false },
        { "123:45", "23:59", "147:44", false },
        { "998:30", "01:29", "999:59", false },
        { "998:30", "01:30", "999:59", true }, // 1000 hours: kept at the largest that fits
        { "999:59", "10:00", "999:59", true },
    };
    for (const auto &c : cases) {
        // The flag starts false for each case, so a cap reported by one case cannot be mistaken
        // for one in the next.
        bool capped = false;
        EXPECT_EQ(
            MonthlyAtt::AddTimeTotal(QLatin1String(c.total), QLatin1String(c.daily), &capped), QLatin1String(c.sum))
            << c.total << " + " << c.daily;
        EXPECT_EQ(capped, c.capped) << c.total << " + " << c.daily;
    }
    // Text that is no time is an error and is not counted as zero. The call also shows that the
    // capped pointer may be left out.
    EXPECT_THROW(MonthlyAtt::AddTimeTotal(QStringLiteral("000:00"), QStringLiteral("ab:00")), std::invalid_argument);
}

// A digit from 1 to 9 adds one, whatever its value: '2' takes 09 to 10 and '9' takes 41 to 42. A
// zero, a blank or a letter adds nothing, and the result keeps two digits.
TEST(MonthlyAtt, AddFlagCount)
{
    const struct
    {
        char flag;
        const char *count, *result;
    } cases[] = { { '0', "03", "03" }, { ' ', "03", "03" }, { '1', "00", "01" }, { '2', "09", "10" },
        { '9', "41", "42" }, { 'A', "05", "05" } };
    for (const auto &c : cases)
        EXPECT_EQ(MonthlyAtt::AddFlagCount(QLatin1Char(c.flag), QLatin1String(c.count)), QLatin1String(c.result))
            << "flag '" << c.flag << "'";
}

// Fixture with two card users and no attendance days. A test writes the daily rows it needs, runs
// RebuildMonth and reads the monthly rows back with rows(). Most tests give days to one card only,
// so the other card shows what a card user without days gets.
class MonthlyRollUp : public ::testing::Test
{
protected:
    // Makes the tables the roll-up reads and the history table it is posted to. Kx7MTIME is not
    // made here, because RebuildMonth makes it anew, so rows() with its default file has to wait
    // for a rebuild.
    void SetUp() override
    {
        db().CreateUserTable(db().UserTable, QStringLiteral("Kx7USER"), true);
        db().CreateDailyTimeAttTable(false, db().TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db().CreateMonthlyTimeAttTable(db().TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), true);
        addUser("0000000007", "Gil", "S7", "OPS");
        addUser("0000000008", "Hal", "S8", "ADM");
    }

    TPortalisDB &db() { return m_station.station().portalisDB(); }

    // Opens the table with its defined indexes so that the row is entered in them too. The file
    // must have a table definition, as the result of FindTableDef is used unchecked.
    void addRow(const QString &file, const Row &values)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }
    // Name, staff code and department are separate values here because the roll-up joins them into
    // the sort fields of the monthly row, such as OPS and S7 into OPSS7.
    void addUser(const char *card, const char *name, const char *staff, const char *dept)
    {
        addRow(QStringLiteral("Kx7USER.DBF"),
            { { "T_CARDNO", card }, { "T_STAFFN", name }, { "T_STAFFC", staff }, { "T_DEPART", dept },
                { "T_SHIFT", "DAY" }, { "T_TITLE", "Clerk" } });
    }
    // One daily row with its status text and both keys: date then card, and month then card, where
    // left(7) cuts 2024/03/04 down to 2024/03.
    void addDay(const QString &card, const QString &date, const QString &status, const Row &times = {})
    {
        Row row = { { "CARDNO", card }, { "DATEIN", date }, { "DATEOUT", date }, { "STATUS", status },
            { "IDFIELD", date + card }, { "IAFIELD", date.left(7) + card } };
        for (const QString &t : kDailyTimes)
            row[t] = QStringLiteral("00:00");
        // Applied after the 00:00 defaults, so a test lists only the times that matter to it.
        for (const auto &[f, v] : times)
            row[f] = v;
        addRow(QStringLiteral("Kx7DTIME.DBF"), row);
    }
    // The working (or history) rows by card.
    std::map<QString, Row> rows(const char *file = "Kx7MTIME.DBF")
    {
        // Keyed by month, a blank and the card, as in "2024/03 0000000007". A later row with the
        // same key replaces the earlier one, so size() counts different pairs of month and card.
        std::map<QString, Row> result;
        DbfTable t;
        t.open(db().SysDataPath(), QLatin1String(file));
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            Row row;
            for (const DbfFieldDef &def : t.fieldDefs())
                row[def.name] = t.fieldByName(def.name).asString();
            result[row["CMONTH"] + QLatin1Char(' ') + row["CARDNO"]] = row;
        }
        return result;
    }
    // Checks all counts and totals, not only the listed ones, so a flag or time that lands in the
    // wrong field fails the test as well. Fields left out of nonZero must hold "00" or "000:00".
    static void expectZeroExcept(const Row &row, const Row &nonZero)
    {
        for (const QString &f : kCounts)
            EXPECT_EQ(row.at(f), nonZero.count(f) ? nonZero.at(f) : QStringLiteral("00")) << qPrintable(f);
        for (const QString &f : kTimes)
            EXPECT_EQ(row.at(f), nonZero.count(f) ? nonZero.at(f) : QStringLiteral("000:00")) << qPrintable(f);
    }

    TempStation m_station;
};

// The sums by hand: late out is 02:00 + 00:05 = 002:05 on two days, and worked hours are 10:10 +
// 07:50 = 018:00. The other totals come from a single day each.
TEST_F(MonthlyRollUp, FourDaysOfOneCard)
{
    const QString gil = QStringLiteral("0000000007");
    addDay(gil, "2024/03/04", "100100010000000",
        { { "EARLYIN", "00:10" }, { "LATEOUT", "02:00" }, { "WORKEDH", "10:10" }, { "OTH", "01:55" } });
    addDay(gil, "2024/03/05", "001100000002200",
        { { "LATEIN", "00:15" }, { "LATEOUT", "00:05" }, { "WORKEDH", "07:50" }, { "BLATEOUT", "00:20" },
            { "BLATEIN", "00:25" }, { "LIH", "00:40" } });
    addDay(gil, "2024/03/06", "000000001210000");
    addDay(gil, "2024/03/07", "000001000000000");
    // Days of other months and a card that is no longer a card user.
    addDay(gil, "2024/02/29", "111111111000000", { { "WORKEDH", "09:00" } });
    // Together with 29 February this puts a day with the first nine flags set on either side of
    // March, so a month bound that is off by one day would show in the counts.
    addDay(gil, "2024/04/01", "111111111000000", { { "WORKEDH", "09:00" } });
    addDay(QStringLiteral("0000000099"), "2024/03/05", "111111111000000");

    MonthlyAtt::RebuildMonth(db(), 3, 2024);

    const auto stored = rows();
    // One row for each card user and none for card 0000000099, although that card has a day in
    // March.
    ASSERT_EQ(stored.size(), 2u);
    const Row &row = stored.at(QStringLiteral("2024/03 0000000007"));
    expectZeroExcept(row,
        { { "EICOUNT", "01" }, { "EITIME", "000:10" }, { "LICOUNT", "01" }, { "LITIME", "000:15" }, { "LOCOUNT", "02" },
            { "LOTIME", "002:05" }, { "ABCOUNT", "01" }, { "LVCOUNT", "01" }, { "OTCOUNT", "01" },
            { "TOTALWH", "018:00" }, { "TOTALOT", "001:55" }, { "TOTALLIH", "000:40" }, { "TOTALMLO", "000:20" },
            { "TOTALMLI", "000:25" } });
    EXPECT_EQ(row.at("NAME"), "Gil");
    EXPECT_EQ(row.at("JOB"), "Clerk");
    // The sort fields are plain joins without a separator: department and card, card and
    // department, month and card, department and staff code, department and name.
    EXPECT_EQ(row.at("IFIELD"), "OPS0000000007");
    EXPECT_EQ(row.at("ICFIELD"), "0000000007OPS");
    EXPECT_EQ(row.at("IDFIELD"), "2024/030000000007");
    EXPECT_EQ(row.at("ISFIELD"), "OPSS7");
    EXPECT_EQ(row.at("INFIELD"), "OPSGil");
    expectZeroExcept(stored.at(QStringLiteral("2024/03 0000000008")), {});
}

// The roll-up opens what it reads before it makes Kx7MTIME anew: refused by
// a daily table or card user table another program keeps to itself, the
// last roll-up stays, so that "Post History" cannot write zeros over the
// month's history.
TEST_F(MonthlyRollUp, ARefusedReadLeavesTheLastRollUpWhole)
{
    addDay(QStringLiteral("0000000007"), "2024/03/04", "100000000000000", { { "WORKEDH", "08:00" } });
    MonthlyAtt::RebuildMonth(db(), 3, 2024);
    const auto before = rows();
    // Makes sure the last roll-up holds something other than zeros. Otherwise a table wrongly made
    // anew could look the same as the one before.
    ASSERT_EQ(before.at(QStringLiteral("2024/03 0000000007")).at("TOTALWH"), "008:00");
    for (const char *held : { "Kx7DTIME.DBF", "Kx7USER.DBF" }) {
        SCOPED_TRACE(held);
        DbfTable other;
        // An exclusive open stands in for the other program. While it lasts, the roll-up cannot
        // open this file and must stop with FileInUse.
        other.open(db().SysDataPath(), QLatin1String(held), {}, DbfTable::Exclusive);
        try {
            MonthlyAtt::RebuildMonth(db(), 3, 2024);
            ADD_FAILURE() << "the roll-up went on";
        } catch (const DbfError &error) {
            EXPECT_EQ(error.code(), DbfError::FileInUse);
        }
        // Let go before the next round, so that each round is refused by one file alone.
        other.close();
        EXPECT_EQ(rows(), before);
    }
}

// The only day lies on 31 May, the day before the month asked for. June has no daily rows at all,
// and still both card users get a row of zeros.
TEST_F(MonthlyRollUp, EmptyMonthGivesZerosForEveryCardUser)
{
    addDay(QStringLiteral("0000000007"), "2024/05/31", "111111111000000", { { "WORKEDH", "09:00" } });
    MonthlyAtt::RebuildMonth(db(), 6, 2024);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    for (const auto &[key, row] : stored) {
        EXPECT_TRUE(key.startsWith(QStringLiteral("2024/06 ")));
        expectZeroExcept(row, {});
    }
}

// The status has four characters in place of fifteen. Its third still counts as late in, and the
// places beyond its end count as 0 and raise no error.
TEST_F(MonthlyRollUp, ShortStatusCountsZeroWhereItEnds)
{
    addDay(QStringLiteral("0000000007"), "2024/03/04", "0010");
    MonthlyAtt::RebuildMonth(db(), 3, 2024);
    expectZeroExcept(rows().at(QStringLiteral("2024/03 0000000007")), { { "LICOUNT", "01" } });
}

// Ten days of 99:00 make 990:00, which fits; the eleventh would make 1089:00. The total stops at
// 999:59 and the log has to name the month and the card.
TEST_F(MonthlyRollUp, ThousandHoursAreCappedAndLogged)
{
    for (int day = 1; day <= 11; ++day)
        addDay(QStringLiteral("0000000007"), QStringLiteral("2024/03/%1").arg(day, 2, 10, QLatin1Char('0')),
            "000000000000000", { { "WORKEDH", "99:00" } });
    MonthlyAtt::RebuildMonth(db(), 3, 2024);
    EXPECT_EQ(rows().at(QStringLiteral("2024/03 0000000007")).at("TOTALWH"), "999:59");
    QFile log(m_station.path(QStringLiteral("Portalisv5.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("2024/03")) && text.contains(QStringLiteral("0000000007")))
        << text.toStdString();
}

// Two rules in one run: a rebuild replaces the whole working table, and a post replaces the
// history row of the same card and month.
TEST_F(MonthlyRollUp, SecondRebuildKeepsOnlyItsMonthAndPostsReplace)
{
    const QString gil = QStringLiteral("0000000007");
    addDay(gil, "2024/04/02", "000001000000000");
    addDay(gil, "2024/05/02", "100000000000000", { { "EARLYIN", "00:05" } });
    MonthlyAtt::RebuildMonth(db(), 4, 2024);
    EXPECT_EQ(rows().size(), 2u);
    MonthlyAtt::RebuildMonth(db(), 5, 2024);
    auto stored = rows();
    // April's two rows are gone; with them kept there would be four.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored.count(QStringLiteral("2024/05 0000000007")));

    // Both tables are set to their I_DATE index before PostHistory gets them. They are local to
    // the lambda, so no handle on Kx7MTIME is left open when the next rebuild makes that table
    // anew.
    const auto post = [&] {
        DbfTable work, history;
        work.open(
            db().SysDataPath(), QStringLiteral("Kx7MTIME.DBF"), FindTableDef(QStringLiteral("Kx7MTIME"))->indexes);
        work.setIndex(QStringLiteral("I_DATE"));
        history.open(
            db().SysDataPath(), QStringLiteral("Kx7ZTIME.DBF"), FindTableDef(QStringLiteral("Kx7ZTIME"))->indexes);
        history.setIndex(QStringLiteral("I_DATE"));
        MonthlyAtt::PostHistory(work, history);
    };
    post();
    // A later day of May, rebuilt and posted again: one history row per card
    // and month, holding the second values.
    addDay(gil, "2024/05/03", "100000000000000", { { "EARLYIN", "00:07" } });
    MonthlyAtt::RebuildMonth(db(), 5, 2024);
    post();
    const auto history = rows("Kx7ZTIME.DBF");
    ASSERT_EQ(history.size(), 2u);
    // The second rebuild reads both days of May, so it gives 02 and 5 + 7 = 12 minutes. Had the
    // post added to the first history row, they would be 03 and 000:17.
    EXPECT_EQ(history.at(QStringLiteral("2024/05 0000000007")).at("EICOUNT"), "02");
    EXPECT_EQ(history.at(QStringLiteral("2024/05 0000000007")).at("EITIME"), "000:12");
}

// The bounds come in as June to March and are taken as March to June. Both ends belong to the
// range, so March, April and June go, and the months just outside stay.
TEST_F(MonthlyRollUp, ClearByMonthsSwapsReversedBounds)
{
    DbfTable work;
    // The history table serves here because SetUp has already made it, and ClearByMonths works on
    // whichever table it is given.
    work.open(db().SysDataPath(), QStringLiteral("Kx7ZTIME.DBF"), FindTableDef(QStringLiteral("Kx7ZTIME"))->indexes);
    for (const char *month : { "2024/02", "2024/03", "2024/04", "2024/06", "2024/07" }) {
        work.append();
        work.fieldByName(QStringLiteral("CMONTH")).setAsString(QLatin1String(month));
        work.post();
    }
    MonthlyAtt::ClearByMonths(work, QStringLiteral("2024/06"), QStringLiteral("2024/03"));
    QStringList left;
    for (work.first(); !work.eof() && work.hasRecord(); work.next())
        left << work.fieldByName(QStringLiteral("CMONTH")).asString();
    EXPECT_EQ(left, QStringList({ "2024/02", "2024/07" }));
}

// One refused row must stop neither the roll-up nor the clearing. Each part below meets exactly
// one refusal and finishes the rest.
TEST_F(MonthlyRollUp, ARowAnotherProgramRefusesIsLoggedAndTheRestIsDone)
{
    addDay(QStringLiteral("0000000007"), "2024/03/04", "100000000000000", { { "WORKEDH", "08:00" } });
    addDay(QStringLiteral("0000000008"), "2024/03/04", "100000000000000", { { "WORKEDH", "07:00" } });
    {
        DbfRefusal::Scoped gone(QStringLiteral("Kx7MTIME.DBF"), DbfError::RecordGone);
        MonthlyAtt::RebuildMonth(db(), 3, 2024);
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    const auto stored = rows();
    // The refused row is there with zeros, not missing: only the writing of its totals failed, and
    // the log names it. The other card's 7 hours are stored as usual.
    EXPECT_EQ(stored.at(QStringLiteral("2024/03 0000000007")).at("TOTALWH"), "000:00");
    EXPECT_EQ(stored.at(QStringLiteral("2024/03 0000000008")).at("TOTALWH"), "007:00");
    EXPECT_TRUE(ReadTextLog(m_station.station()).contains("Monthly attendance 2024/03 card 0000000007 not written"));

    // A refused deletion is stepped over: the clearing ends and takes the rest.
    DbfTable work;
    work.open(db().SysDataPath(), QStringLiteral("Kx7MTIME.DBF"), FindTableDef(QStringLiteral("Kx7MTIME"))->indexes);
    // A second refusal, in force until the test ends. March has two rows: the deletion of one is
    // refused and the other goes, so one is left.
    DbfRefusal::Scoped gone(QStringLiteral("Kx7MTIME.DBF"), DbfError::RecordGone);
    MonthlyAtt::ClearByMonths(work, QStringLiteral("2024/03"), QStringLiteral("2024/03"));
    EXPECT_EQ(DbfRefusal::fired(), 1);
    EXPECT_EQ(rows().size(), 1u);
}

// Field names are matched without regard to case. DEPT is exported only when the first argument is
// true, while STAFF is exported even when it is false.
TEST(MonthlyAtt, ExportFieldsAndSorts)
{
    EXPECT_TRUE(MonthlyAtt::IsKeyField(QStringLiteral("idfield")));
    EXPECT_FALSE(MonthlyAtt::IsKeyField(QStringLiteral("CMONTH")));
    EXPECT_FALSE(MonthlyAtt::IsExportedField(false, QStringLiteral("dept")));
    EXPECT_TRUE(MonthlyAtt::IsExportedField(true, QStringLiteral("DEPT")));
    EXPECT_TRUE(MonthlyAtt::IsExportedField(false, QStringLiteral("STAFF")));
    // Each sort text picks an index by its leading and second part, so "Card No + Department" is
    // not the same as "Department + Card No". Both spellings of the staff code sort have to give
    // I_STAFF.
    const char *sorts[][2] = { { "Department + Card No", "I_INDEX" }, { "Deparment + Staff Code", "I_STAFF" },
        { "Department + Staff Code", "I_STAFF" }, { "Department + Staff Name", "I_NAME" },
        { "Card No + Department", "I_CARD" } };
    for (const auto &s : sorts)
        EXPECT_EQ(MonthlyAtt::SortIndex(QLatin1String(s[0])), QLatin1String(s[1])) << s[0];
}

} // namespace
