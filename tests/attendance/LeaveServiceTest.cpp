// The leave balance and the leave service on a temporary station with real
// tables: the balance rule as a table of cases, the balance and fee total
// after adds, changes and deletes, the attendance day evaluated again
// through the real engine, and the bulk clear.

#include "attendance/LeaveService.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "TextLog.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/LeaveBalanceRecompute.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <map>
#include <vector>

namespace {

// Card numbers are ten digits and dates are ten characters as yyyy/mm/dd, so joined keys split
// cleanly: left(10) of a day key is the date. The three dates are consecutive weekdays, which the
// shift made in SetUp treats as working days.
const QString kAnn = QStringLiteral("0000000001");
const QString kBob = QStringLiteral("0000000002");
const QString kTue = QStringLiteral("2024/03/05");
const QString kWed = QStringLiteral("2024/03/06");
const QString kThu = QStringLiteral("2024/03/07");

// Fixture that gives each test its own station folder and one leave service. The helpers write and
// read rows through table handles of their own, apart from the data module's tables the service
// works on, so an expectation checks what reached the files and not what the service still holds
// in a record buffer.
class LeaveStation : public ::testing::Test
{
protected:
    // The tables have to exist before any helper opens one. The shift row comes last because
    // addRow needs the finished Kx7SHIFT table, and the engine needs that shift to judge a day,
    // since addUser gives each card user the shift DAY.
    void SetUp() override
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateHoliday1Table(db.Holiday1Table, QStringLiteral("Kx7HOLIDAY1"), true);
        db.CreateHoliday2Table(db.Holiday2Table, QStringLiteral("Kx7HOLIDAY2"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        station().portalisUtil().Holiday1Cache(1);
        station().portalisUtil().Holiday2Cache(1);
        std::map<QString, QString> day = { { "T_NAME", "DAY" }, { "T_GRACE", "000" } };
        for (const char *d : { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" }) {
            // A substring test is enough here, because none of the other four codes (SUN, SAT,
            // HL1, HL2) occurs inside the list of working days.
            const bool work = QByteArray("MON TUE WED THU FRI").contains(d);
            const QString t = QLatin1String(d);
            // The field name is put together from the day code: MON gives T_MONS = 08:00 and
            // T_MONE = 17:00, while SUN gives T_SUNS = 00:00 and T_SUNE = 00:00.
            day["T_" + t + "S"] = work ? "08:00" : "00:00";
            day["T_" + t + "E"] = work ? "17:00" : "00:00";
            day["T_" + t + "MINT"] = "00:00";
            day["T_MB" + t + "S"] = day["T_MB" + t + "E"] = day["T_MB" + t + "DEDT"] = "00:00";
        }
        addRow("Kx7SHIFT.DBF", day);
    }

    Station &station() { return m_station.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    QString sysData() { return db().SysDataPath(); }

    // Opens the table with the indexes of its definition so that the new row can be found by key
    // afterwards. The file must be one FindTableDef knows, as its result is used at once. A field
    // not named in values is left as append made it.
    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // T_LBAL starts at 7.7, a figure no recomputation here can give because balances move in
    // halves. A later 7.7 therefore proves that the balance was not written. The name takes the
    // last digit of the card, so kAnn becomes "Staff 1".
    void addUser(const QString &card, const char *leave, const char *lfor, const char *lexp = "0")
    {
        addRow("Kx7USER.DBF",
            { { "T_CARDNO", card }, { "T_STAFFN", "Staff " + card.right(1) }, { "T_SHIFT", "DAY" },
                { "T_DEPART", "OPS" }, { "T_TITLE", "Clerk" }, { "T_LEAVE", leave }, { "T_LFOR", lfor },
                { "T_LBAL", "7.7" }, { "T_LEXP", lexp } });
    }

    // Writes the row behind the service's back, with both keys built by hand: card then date in
    // T_INDEX, date then card in T_INDEX2. Neither the balance nor the fee total follows, so a
    // test that needs them in step must set or recompute them itself.
    void addLeave(const QString &card, const QString &date, const char *isAnn, const char *full, const char *fee = "0")
    {
        addRow("Kx7LEAVE.DBF",
            { { "T_CARDNO", card }, { "T_DATE", date }, { "T_TYPE", "AL" }, { "T_ISANN", isAnn }, { "T_FULL", full },
                { "T_PAID", "Y" }, { "T_EXP", fee }, { "T_INDEX", card + date }, { "T_INDEX2", date + card } });
    }

    // Returns the field as stored text, so "9.0" and "9" differ for the caller. A value-returning
    // function cannot use ASSERT, so a card that is not found is recorded as a failure and the
    // reading goes on.
    QString userField(const QString &card, const char *field)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
        t.setIndex(QStringLiteral("I_CARDNO"));
        EXPECT_TRUE(t.findKey(card));
        return t.fieldByName(QLatin1String(field)).asString();
    }

    // Picks the card's rows by hand from the whole table, so the result does not depend on any
    // filter the service has set. The days come in I_Name order, which the expected lists rely on.
    QStringList leaveDays(const QString &card)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes);
        t.setIndex(QStringLiteral("I_Name"));
        QStringList days;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            if (t.fieldByName(QStringLiteral("T_CARDNO")).asString() == card)
                days << t.fieldByName(QStringLiteral("T_DATE")).asString();
        return days;
    }

    // An absent working day for the card, as a rebuild makes it.
    void makeDay(const QString &card, const QString &date)
    {
        AttendanceEngine engine(station());
        engine.CreateDailyRecords(date, date, card, card);
    }

    // Looks the day up by date then card, the reverse of the card then date in T_INDEX of the
    // leave table. When it returns false, rec is untouched and still holds whatever an earlier
    // call read.
    bool findDay(const QString &card, const QString &date, DailyAttRecord &rec)
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        if (!t.findKey(date + card))
            return false;
        rec.read(t);
        return true;
    }

    // The data module's tables as the leave application has them: the
    // card user current, the leave filtered to the card.
    LeaveService &service(const QString &card)
    {
        // The user table is opened before the card is located in it, and the filter follows for
        // the same card. Each call moves the one shared service to another card, so a reference
        // from an earlier call then works on the new card too.
        db().OpenUserTable();
        EXPECT_TRUE(m_service.LocateCardUser(card));
        m_service.FilterLeaveByCard(card);
        return m_service;
    }

    // An annual, paid leave of type AL, the common case; a test changes the members it cares
    // about. The fee stays text as typed, and an empty one is stored as 0.
    LeaveEntry entry(const QString &date, bool full, const char *fee = "")
    {
        LeaveEntry e;
        e.date = date;
        e.type = QStringLiteral("AL");
        e.annual = true;
        e.paid = true;
        e.full = full;
        e.fee = QLatin1String(fee);
        return e;
    }

    // Save as the form does it: the row, then the balance, the fees and the day.
    void save(LeaveService &s, bool insert, const LeaveEntry &e, const QString &card)
    {
        // The row goes first because the balance, the fees and the day are all worked out from
        // stored leave. The day rebuilt is that of the entry, not of the row: a change whose entry
        // carries another date asks for that other date.
        s.SaveLeave(insert, e);
        s.RecomputeBalance();
        s.RecomputeFees();
        s.RebuildAttendanceDay(e.date + card);
    }

    // The station is declared before the service, whose initializer already calls station().
    // Members are made in this order and destroyed in reverse, so the station also outlives the
    // service.
    TempStation m_station;
    ScriptedMessageService boxes;
    LeaveService m_service { station() };
};

// The rule under test is T_LEAVE plus T_LFOR, less 1 for an annual full day and 0.5 for any other
// annual day. The first case gives 14 + 2.5 - 1 - 0.5 = 15.0; its non-annual day takes nothing.
TEST_F(LeaveStation, BalanceIsEntitlementAndBroughtForwardLessAnnualDays)
{
    // The card is given by its last digit only: "1" is kAnn, whose balance is computed, and "2" is
    // a card whose rows must not count.
    struct Leave
    {
        const char *card;
        const char *isAnn;
        const char *full;
    };
    // The balance is expected as text, so the one decimal place is checked along with the value.
    const struct Case
    {
        const char *name;
        const char *leave;
        const char *lfor;
        std::vector<Leave> rows;
        const char *balance;
    } cases[] = {
        { "full, half and a non-annual day", "14", "2.5", { { "1", "Y", "Y" }, { "1", "Y", "N" }, { "1", "N", "Y" } },
            "15.0" },
        { "no leave rows", "14", "2.5", {}, "16.5" },
        { "blanks count 0", "", "", { { "1", "Y", "Y" } }, "-1.0" },
        // The row keeps the flag it was entered with, whatever its type says now.
        { "entered as not annual", "10", "0", { { "1", "N", "Y" } }, "10.0" },
        { "any T_FULL but Y is half", "10", "0", { { "1", "Y", "" }, { "1", "Y", "X" } }, "9.0" },
        { "another card's leave", "10", "0", { { "2", "Y", "Y" } }, "10.0" },
        { "blanks inside a number", " 5", "1", {}, "6.0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a station of its own in place of the fixture's, so leave rows of one case
        // cannot lower the balance of the next.
        TempStation temp;
        TPortalisDB &tdb = temp.station().portalisDB();
        tdb.CreateUserTable(tdb.UserTable, QStringLiteral("Kx7USER"), true);
        tdb.CreateLeaveTable(tdb.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        const QString folder = tdb.SysDataPath();
        DbfTable users;
        users.open(folder, QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
        users.append();
        users.fieldByName(QStringLiteral("T_CARDNO")).setAsString(kAnn);
        users.fieldByName(QStringLiteral("T_LEAVE")).setAsString(QLatin1String(c.leave));
        users.fieldByName(QStringLiteral("T_LFOR")).setAsString(QLatin1String(c.lfor));
        users.post();
        DbfTable leave;
        leave.open(folder, QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes);
        // The counter gives each row of a case a different date.
        int day = 1;
        for (const Leave &l : c.rows) {
            leave.append();
            leave.fieldByName(QStringLiteral("T_CARDNO")).setAsString(QStringLiteral("000000000") + l.card);
            leave.fieldByName(QStringLiteral("T_DATE")).setAsString(QStringLiteral("2024/01/%1").arg(day++));
            leave.fieldByName(QStringLiteral("T_ISANN")).setAsString(QLatin1String(l.isAnn));
            leave.fieldByName(QStringLiteral("T_FULL")).setAsString(QLatin1String(l.full));
            leave.post();
        }
        // RecomputeLeaveBalance is told no card: it works on the current record of users, so the
        // card user has to be made current first.
        users.first();
        EXPECT_EQ(RecomputeLeaveBalance(users, leave), LeaveBalanceResult::Written);
        EXPECT_EQ(users.fieldByName(QStringLiteral("T_LBAL")).asString(), QLatin1String(c.balance));
    }
    // Blank amounts, a half day marked X and a balance below zero are all ordinary input, so no
    // case may bring up a message.
    EXPECT_TRUE(boxes.boxes().empty());
}

// A balance that cannot be stored leaves the old one in place. For kAnn the sum 9999 + 9 = 10008
// is too large for the field; for kBob the entitlement "abc" is no number. The two get different
// results, so a caller can tell them apart.
TEST_F(LeaveStation, BalanceThatDoesNotFitIsRefusedNamingTheCardUser)
{
    addUser(kAnn, "9999", "9");
    addUser(kBob, "abc", "1");
    DbfTable users, leave;
    users.open(sysData(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
    users.setIndex(QStringLiteral("I_CARDNO"));
    leave.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes);
    ASSERT_TRUE(users.findKey(kAnn));
    EXPECT_EQ(RecomputeLeaveBalance(users, leave), LeaveBalanceResult::DoesNotFit);
    // The count is asserted and not just expected, because the next lines read element 0, which
    // does not exist if no message came.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, 1);
    EXPECT_TRUE(boxes.boxes()[0].text().contains(kAnn));
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "7.7") << "the field keeps its value";

    ASSERT_TRUE(users.findKey(kBob));
    EXPECT_EQ(RecomputeLeaveBalance(users, leave), LeaveBalanceResult::NotANumber);
    EXPECT_EQ(userField(kBob, "T_LBAL"), "7.7");

    // With no card user nothing is written and nothing said.
    boxes.clear();
    // A user table that was created but never given a row has no current record. The leave table
    // is still the fixture's open one, so the missing card user alone decides the result.
    DbfTable none;
    TempStation empty;
    empty.station().portalisDB().CreateUserTable(
        empty.station().portalisDB().UserTable, QStringLiteral("Kx7USER"), true);
    none.open(empty.station().portalisDB().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
    EXPECT_EQ(RecomputeLeaveBalance(none, leave), LeaveBalanceResult::NoCardUser);
    // SetLeaveBalance is the direct way to write a balance and must give the same answer when
    // there is no record to write to.
    EXPECT_EQ(SetLeaveBalance(none, 1), LeaveBalanceResult::NoCardUser);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Follows one card from an entitlement of 10 through two adds, a change and a deletion. The
// balance goes 9.5, 8.5, 8.0, 9.0, and the fees end at what the remaining row holds.
TEST_F(LeaveStation, AddChangeAndDeleteKeepBalanceAndFeesInStep)
{
    addUser(kAnn, "10", "0");
    addUser(kBob, "10", "0");
    // kBob has leave on the same Tuesday with a fee of 50. If the sums for kAnn were taken over
    // all rows, this one would show in both her balance and her fees.
    addLeave(kBob, kTue, "Y", "Y", "50");
    LeaveService &s = service(kAnn);

    save(s, true, entry(kTue, false, "12.5"), kAnn);
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "9.5");
    // The fee has a leading blank and must still count as 7, which makes the total 19.5.
    save(s, true, entry(kWed, true, " 7"), kAnn);
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "8.5");
    EXPECT_EQ(userField(kAnn, "T_LEXP").toDouble(), 12.5 + 7);

    // Tuesday changed from half to full day: another half day off.
    ASSERT_TRUE(db().LeaveTable.findKey(LeaveService::LeaveKey(kAnn, kTue)));
    // The entry names Thursday while the current row is Tuesday's. SaveLeave without insert takes
    // the full day and the new fee but leaves the date, so 10 - 1 - 1 = 8.0 and no Thursday row
    // appears.
    LeaveEntry changed = entry(kThu, true, "2");
    save(s, false, changed, kAnn);
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "8.0");
    EXPECT_EQ(leaveDays(kAnn), QStringList({ kTue, kWed })) << "Modify keeps the leave day";

    // Deleting Wednesday gives its day back; the fees are those that remain.
    ASSERT_TRUE(db().LeaveTable.findKey(LeaveService::LeaveKey(kAnn, kWed)));
    // The deletion acts on the current row, hence the findKey before it. It returns date then
    // card, the form RebuildAttendanceDay takes, because afterwards the row can no longer be asked
    // for its day.
    EXPECT_EQ(s.DeleteCurrentLeave(), kWed + kAnn);
    s.RecomputeBalance();
    s.RecomputeFees();
    // Only Tuesday's full day with its fee of 2 remains: 10 - 1 = 9.0.
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "9.0");
    EXPECT_EQ(userField(kAnn, "T_LEXP").toDouble(), 2.0);
    EXPECT_EQ(userField(kBob, "T_LBAL"), "7.7") << "another card user is not touched";

    // The duplicate check sees every row, not only the filtered ones.
    EXPECT_TRUE(s.LeaveExists(LeaveService::LeaveKey(kAnn, kTue)));
    EXPECT_TRUE(s.LeaveExists(LeaveService::LeaveKey(kBob, kTue)));
    EXPECT_FALSE(s.LeaveExists(LeaveService::LeaveKey(kAnn, kWed)));
}

// Saving a leave fills more than the entry holds: both keys are joined from card and date, and
// name, department and job are taken from the current card user's T_STAFFN, T_DEPART and T_TITLE.
TEST_F(LeaveStation, RowKeysDescribeTheOneDay)
{
    addUser(kAnn, "10", "0");
    LeaveService &s = service(kAnn);
    LeaveEntry e = entry(kTue, true, "");
    e.type = QStringLiteral("N/A");
    e.annual = false;
    s.SaveLeave(true, e);
    DbfTable t;
    // No index is needed, since the table holds just the one row and first() lands on it.
    t.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"));
    t.first();
    const auto f = [&](const char *name) { return t.fieldByName(QLatin1String(name)).asString(); };
    EXPECT_EQ(f("T_DATE"), kTue);
    EXPECT_EQ(f("T_INDEX"), kAnn + kTue);
    EXPECT_EQ(f("T_INDEX2"), kTue + kAnn);
    EXPECT_EQ(f("T_TYPE"), "N/A");
    EXPECT_EQ(f("T_ISANN"), "N");
    EXPECT_EQ(f("T_NAME"), "Staff 1");
    EXPECT_EQ(f("T_DEPT"), "OPS");
    EXPECT_EQ(f("T_JOB"), "Clerk");
    // The entry's fee was an empty text, and it reads back as the number 0.
    EXPECT_EQ(t.fieldByName(QStringLiteral("T_EXP")).asFloat(), 0.0);
}

// The remark and the clinic are what the operator typed: stored whole or
// refused naming the field, the leave table left as it was.
TEST_F(LeaveStation, TypedTextTheFieldCannotHoldIsRefusedAndTheRowKept)
{
    // One good row with the remark "old" is stored first. It is the row the changes work on and
    // the yardstick for each refusal.
    addUser(kAnn, "10", "0");
    LeaveService &s = service(kAnn);
    LeaveEntry kept = entry(kTue, true);
    kept.remark = QStringLiteral("old");
    s.SaveLeave(true, kept);
    struct Case
    {
        bool insert;
        const char *field;
        QString remark;
        QString clinic;
    } cases[] = {
        { true, "T_REMARK", QStringLiteral("ДВЕРЬ"), QString() },
        { false, "T_REMARK", QString(41, u'r'), QString() },
        { false, "T_PANELDOC", QStringLiteral("ok"), QStringLiteral("Клиника") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The insert takes a free day, Wednesday, so only its text can be the ground for refusal.
        // The changes have no findKey before them and rely on the current row being Tuesday's, the
        // only one there is.
        LeaveEntry e = entry(c.insert ? kWed : kTue, true);
        e.remark = c.remark;
        e.clinic = c.clinic;
        try {
            s.SaveLeave(c.insert, e);
            ADD_FAILURE() << "stored";
        } catch (const DbfError &error) {
            EXPECT_EQ(error.code(), DbfError::ValueOutOfRange);
            EXPECT_TRUE(error.detail().startsWith(QStringLiteral("field ") + QLatin1String(c.field)))
                << error.detail().toStdString();
        }
        // A refused save must not leave the table in the middle of an insert or edit, or the next
        // case would start from a half-filled record.
        EXPECT_EQ(db().LeaveTable.state(), DbfTable::Browse);
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"));
        EXPECT_EQ(t.recordCount(), 1);
        t.first();
        // In the third case the remark "ok" would fit and only the clinic is refused. Reading
        // "old" here shows that a save stores the whole entry or none of it.
        EXPECT_EQ(t.fieldByName(QStringLiteral("T_REMARK")).asString(), "old");
    }
}

// The status goes from absent to on leave and back to absent as the leave comes and goes.
// RebuildAttendanceDay only evaluates a daily row that is already there, so makeDay has to run
// first.
TEST_F(LeaveStation, TheAttendanceDayFollowsTheLeaveThroughTheEngine)
{
    addUser(kAnn, "10", "0");
    makeDay(kAnn, kTue);
    DailyAttRecord rec;
    ASSERT_TRUE(findDay(kAnn, kTue, rec));
    ASSERT_EQ(rec.STATSTR, DayKind::Absent);

    LeaveService &s = service(kAnn);
    save(s, true, entry(kTue, true), kAnn);
    ASSERT_TRUE(findDay(kAnn, kTue, rec));
    EXPECT_EQ(rec.STATSTR, DayKind::OnLeave);
    // The text is put together from the entry: its type AL, the full day and the paid mark.
    EXPECT_EQ(rec.LEAVESTR, "(AL)+F/Day+Pd");

    ASSERT_TRUE(db().LeaveTable.findKey(LeaveService::LeaveKey(kAnn, kTue)));
    // The argument is evaluated before the call, so the leave is already gone when the engine
    // looks at the day again. The first ten characters of the returned key are the date.
    EXPECT_TRUE(s.RebuildAttendanceDay(s.DeleteCurrentLeave().left(10) + kAnn));
    ASSERT_TRUE(findDay(kAnn, kTue, rec));
    EXPECT_EQ(rec.STATSTR, DayKind::Absent);
    EXPECT_EQ(rec.LEAVESTR.trimmed(), "");

    // A day not yet rebuilt is left alone.
    save(s, true, entry(kWed, true), kAnn);
    // Wednesday has leave but no daily row. The answer is false, and the findDay below shows that
    // no row was made on the way.
    EXPECT_FALSE(s.RebuildAttendanceDay(kWed + kAnn));
    EXPECT_FALSE(findDay(kAnn, kWed, rec));

    // A day another station deleted meanwhile, or a table it holds: told in the text log, nothing changed.
    for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
        SCOPED_TRACE(DbfError::codeName(code));
        // While this object lives, an operation on Kx7DTIME.DBF is refused with the given code. It
        // is made anew in each round, so the fired count of 1 below holds per round.
        const DbfRefusal::Scoped refused(QStringLiteral("Kx7DTIME.DBF"), code);
        EXPECT_FALSE(s.RebuildAttendanceDay(kTue + kAnn));
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    // One log line for each of the two refusal codes.
    EXPECT_EQ(ReadTextLog(m_station.station()).count(QStringLiteral("%1%2 not evaluated again").arg(kTue, kAnn)), 2);
}

// BulkClear takes each cleared fee off the stored T_LEXP and does not add up what is left. The
// figures show the difference: kAnn starts at 100 although her rows come to 115, and clearing the
// fee of 30 leaves 70, where a fresh sum would give 85.
TEST_F(LeaveStation, BulkClearTakesOnlyTheCardsRowsAndGivesBack)
{
    addUser(kAnn, "10", "0", "100");
    addUser(kBob, "10", "0", "40");
    addLeave(kAnn, kTue, "Y", "Y", "30");
    addLeave(kAnn, kWed, "Y", "N", "80");
    addLeave(kAnn, kThu, "Y", "Y", "5");
    addLeave(kBob, kWed, "Y", "Y", "40");
    makeDay(kAnn, kWed);
    db().OpenUserTable();
    LeaveService &s = m_service;
    {
        ASSERT_TRUE(s.LocateCardUser(kAnn));
        // Here the leave table is opened without the filter on a card, unlike in service(), so
        // BulkClear itself has to tell kAnn's rows from kBob's.
        db().OpenLeaveTable();
        s.RecomputeBalance();
        // Two full days and one half: 10 - 1 - 0.5 - 1 = 7.5. The fees are not recomputed, so
        // T_LEXP stays at 100 for the steps below.
        ASSERT_EQ(userField(kAnn, "T_LBAL"), "7.5");
        s.RebuildAttendanceDay(kWed + kAnn);
        DailyAttRecord rec;
        ASSERT_TRUE(findDay(kAnn, kWed, rec));
        ASSERT_EQ(rec.STATSTR, DayKind::OnLeave);
    }

    // One day: 100 - 30 = 70.
    EXPECT_EQ(s.BulkClear(kAnn, kTue, kTue), QStringList({ kTue }));
    EXPECT_EQ(userField(kAnn, "T_LEXP").toDouble(), 70.0);
    // Tuesday was a full day, so 7.5 + 1 = 8.5; the half Wednesday cleared next gives 8.5 + 0.5 =
    // 9.0.
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "8.5");
    // Then 70 - 80 stops at 0.
    EXPECT_EQ(s.BulkClear(kAnn, kWed, kWed), QStringList({ kWed }));
    EXPECT_EQ(userField(kAnn, "T_LEXP").toDouble(), 0.0);
    EXPECT_EQ(userField(kAnn, "T_LBAL"), "9.0");
    EXPECT_EQ(leaveDays(kAnn), QStringList({ kThu }));
    EXPECT_EQ(leaveDays(kBob), QStringList({ kWed })) << "only the chosen card is cleared";
    EXPECT_EQ(userField(kBob, "T_LEXP").toDouble(), 40.0);

    DailyAttRecord rec;
    ASSERT_TRUE(findDay(kAnn, kWed, rec));
    EXPECT_EQ(rec.STATSTR, DayKind::Absent) << "the cleared day is evaluated again";

    // Another dBase reader sees the packed leave table and the card users' figures.
    QProcess python;
    // Reads the files with the Python package dbfread, which shares no code with DbfTable. Strict
    // decoding makes a byte it cannot decode end the script with an error, and the exit code check
    // then shows the script's error output.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, dbfread\n"
                           "print(len(dbfread.DBF(sys.argv[1] + '/Kx7LEAVE.DBF')))\n"
                           "for r in dbfread.DBF(sys.argv[1] + '/Kx7USER.DBF', char_decode_errors='strict'):\n"
                           "    print('%s|%s|%g' % (r['T_CARDNO'], r['T_LBAL'], r['T_LEXP']))\n"),
            sysData() });
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Two leave rows remain, Thursday for kAnn and Wednesday for kBob. The %g format prints whole
    // fees without decimals, and 7.7 shows that kBob's balance was never written up to here.
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed().split(u'\n'),
        QStringList({ "2", kAnn + "|9.0|0", kBob + "|7.7|40" }));

    // A range whose start is after its end clears nothing.
    EXPECT_TRUE(s.BulkClear(kAnn, kThu, kTue).isEmpty());
    EXPECT_EQ(leaveDays(kAnn), QStringList({ kThu }));

    // A row another station deleted meanwhile keeps its fee out of this clear: told, passed over.
    addLeave(kBob, kThu, "Y", "Y", "10");
    {
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7LEAVE.DBF"), DbfError::RecordGone);
        // The refusal hits Wednesday's row, the first of the two, so only Thursday is returned as
        // cleared. The fee total falls by Thursday's 10 alone, from 40 to 30; taking Wednesday's
        // 40 as well would have left 0.
        EXPECT_EQ(s.BulkClear(kBob, kWed, kThu), QStringList({ kThu }));
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    EXPECT_EQ(userField(kBob, "T_LEXP").toDouble(), 30.0);
    EXPECT_TRUE(
        ReadTextLog(m_station.station()).contains(QStringLiteral("Leave %1 card %2 not written").arg(kWed, kBob)));
}

} // namespace
