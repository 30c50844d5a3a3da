// The attendance and leave forms beside another station on the same folder:
// a table another station has open is not made anew (a clear, a rebuild, a
// report's work table) and the operator is told so, with the rows kept and
// shown and the form usable; a walk that meets a refused row goes on and
// names it at the end; a bulk leave clear leaves each day with its fee and
// balance or neither; a post finds the day another program posted meanwhile.

#include "AttendanceClear.h"
#include "AttendanceRows.h"
#include "DbfReadBack.h"
#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TMonthlyTimeAttForm.h"
#include "attendance/forms/TRequestMonthForm.h"
#include "attendance/forms/TTimeAttendanceForm.h"
#include "attendance/forms/TViewTimeAttForm.h"
#include "attendance/forms/TViewTimeAttMasterForm.h"
#include "attendance/forms/TViewTimeAttMonthlyMasterForm.h"
#include "attendance/forms/TfrmLvBlkClr.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/TGetDateRangeForm.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using Row = StationRow;

// The card number is the tail of the day and month keys, as in "2024/030000000001", so Ann's row
// sorts before Bob's within a month.
const QString kAnn = QStringLiteral("0000000001");
const QString kBob = QStringLiteral("0000000002");

// Gives each test its own station folder, a fixed time, scripted message boxes and a count of
// report previews. The tests change tables through the helpers here, drive a real form, then read
// the files back with DbfReadBack instead of trusting what the form shows.
class BesideAnotherStation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeTables();
        RegisterAttendanceForms();
        // Counts previews instead of showing them. The lambda holds this fixture, so TearDown has
        // to take it out again before the fixture is gone.
        SetReportPreviewer([this](const ReportPages &, QWidget *) { ++m_previews; });
    }
    void TearDown() override { SetReportPreviewer({}); }

    // Every table of the tests made anew, with two card users, Ann's four
    // days and their months.
    void makeTables()
    {
        MakeAttendanceTables(db());
        // Ann goes in first: the bulk clear test edits the row the user table stands on after
        // opening and expects it to be hers.
        for (const QString &card : { kAnn, kBob })
            addRow("Kx7USER.DBF",
                { { "T_CARDNO", card }, { "T_STAFFN", "Name" }, { "T_DEPART", "OPS" }, { "T_SHIFT", "DAY" },
                    { "T_LEAVE", "10" }, { "T_LFOR", "0" }, { "T_LBAL", "10.0" }, { "T_LEXP", "0" } });
        // The fourth day lies outside the range of the clear by date test, so it shows that the
        // walk stops at the range.
        for (const char *date : { "2024/03/01", "2024/03/02", "2024/03/03", "2024/03/04" })
            addDay("Kx7DTIME.DBF", kAnn, QLatin1String(date));
        addDay("Kx7XTIME.DBF", kAnn, "2024/03/01");
        // February is in the monthly history from the start, so a post of the months meets a row
        // that exists already.
        for (const char *file : { "Kx7MTIME.DBF", "Kx7ZTIME.DBF" })
            addMonth(file, "2024/02", kAnn);
        addMonth("Kx7MTIME.DBF", "2024/03", kAnn);
        addMonth("Kx7MTIME.DBF", "2024/03", kBob);
    }

    TPortalisDB &db() { return m_station.station().portalisDB(); }
    QString sysData() { return db().SysDataPath(); }

    void addRow(const char *file, const Row &values) { AddStationRow(sysData(), QLatin1String(file), values); }
    void addDay(const char *file, const QString &card, const QString &date)
    {
        AddDayRow(sysData(), QLatin1String(file), card, date, QStringLiteral("000000000000000"));
    }
    // The count can be read back as EICOUNT, which lets a test tell a row that was posted over
    // from one left alone.
    void addMonth(const char *file, const QString &month, const QString &card, const char *count = "00")
    {
        AddMonthRow(sysData(), QLatin1String(file), month, card, QLatin1String(count));
    }
    void addLeave(const QString &card, const QString &date, const char *fee)
    {
        AddLeaveRow(sysData(), card, date, QLatin1String(fee));
    }
    QString path(const char *file) { return m_station.path(QStringLiteral("SYSDATA/") + QLatin1String(file)); }
    // The fields of every row, "a|b", sorted.
    QStringList column(const char *file, const QStringList &fields)
    {
        // Sorted, so that the expected lists do not depend on the order of the rows in the file.
        QStringList rows = DbfReadBack(path(file), fields);
        rows.sort();
        return rows;
    }
    // The fee total and balance of a card user, "fee|balance".
    QString totals(const QString &card)
    {
        // The bar is part of the prefix, so only a whole card number matches.
        // "0000000001|30.0|9.0" gives "30.0|9.0"; a card without a row gives an empty string.
        for (const QString &row : DbfReadBack(path("Kx7USER.DBF"), { "T_CARDNO", "T_LEXP", "T_LBAL" }))
            if (row.startsWith(card + u'|'))
                return row.mid(card.size() + 1);
        return QString();
    }

    TempStation m_station;
    // Must stay above m_scopedClock, which is built from it and has to be destroyed before it.
    FixedClock m_clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0)) };
    ScopedClock m_scopedClock { m_clock };
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
    // Runs on through all the cases of a test; nothing sets it back between them.
    int m_previews = 0;
};

// The open data module tables, by component name.
QStringList openTables(TPortalisDB &db)
{
    QStringList open;
    for (StationTable *t : db.components())
        if (t->isOpen())
            open << t->name();
    return open;
}

} // namespace

// Each case presses the same button twice: first while a second table object holds the file, when
// nothing may change, then after it let go, when the work must be done. The tables are not made
// anew between cases, so each case starts from what the earlier ones left.
TEST_F(BesideAnotherStation, ATableAnotherStationHasOpenIsKeptShownAndTheOperatorTold)
{
    const struct Case
    {
        const char *name;
        const char *held; // the table another station has open
        // The clears and the rebuild are held off by a shared open; for the report's work table
        // even a read-only open is enough.
        DbfTable::OpenMode mode;
        // A function, not a ready form, so that the form is made only when its case runs.
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog &, ScriptedMessageService &)> press;
        // The end of the message, after the part about the table being in use that all cases have
        // in common.
        const char *told;
    } cases[] = {
        { "daily records, Clear All", "Kx7DTIME.DBF", DbfTable::Shared,
            [] { return std::make_unique<TViewTimeAttForm>(); },
            [](QDialog &f, ScriptedMessageService &) { PressClearTable(f, "bbnClear"); }, "nothing was cleared." },
        { "daily history, Clear", "Kx7XTIME.DBF", DbfTable::Shared,
            [] { return std::make_unique<TViewTimeAttMasterForm>(); },
            [](QDialog &f, ScriptedMessageService &boxes) {
                // Queued before the click, because the click runs the box and returns only after
                // it was answered.
                boxes.answer(mrYes);
                f.findChild<QPushButton *>(QStringLiteral("bbnClear"))->click();
            },
            "nothing was cleared." },
        { "monthly records, Rebuild", "Kx7MTIME.DBF", DbfTable::Shared,
            [] { return std::make_unique<TMonthlyTimeAttForm>(); },
            [](QDialog &f, ScriptedMessageService &boxes) {
                // Kept in a named variable so that the watch is still there when the click below
                // opens the month dialog.
                const auto watch = whenModal<TRequestMonthForm>([&boxes](TRequestMonthForm &d) {
                    boxes.answer(mrYes);
                    d.accept();
                });
                f.findChild<QPushButton *>(QStringLiteral("bbtnRebuild"))->click();
            },
            "the month was not rebuilt." },
        { "monthly records, Clear All", "Kx7MTIME.DBF", DbfTable::Shared,
            [] { return std::make_unique<TMonthlyTimeAttForm>(); },
            [](QDialog &f, ScriptedMessageService &) { PressClearTable(f, "bbtnClear"); }, "nothing was cleared." },
        { "monthly history, Clear", "Kx7ZTIME.DBF", DbfTable::Shared,
            [] { return std::make_unique<TViewTimeAttMonthlyMasterForm>(); },
            [](QDialog &f, ScriptedMessageService &boxes) {
                boxes.answer(mrYes);
                f.findChild<QPushButton *>(QStringLiteral("bbnClear"))->click();
            },
            "nothing was cleared." },
        { "daily detail report while another station previews one", "Kx7DTRPT.DBF", DbfTable::ReadOnly,
            [] { return std::make_unique<TTimeAttendanceForm>(); },
            [](QDialog &f, ScriptedMessageService &) { static_cast<TTimeAttendanceForm &>(f).reportButton()->click(); },
            "the report was not made." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rowsBefore = DbfReadBack(path(c.held), { "CARDNO" });
        std::unique_ptr<QDialog> form = c.open();
        form->show();
        // Taken after the form is shown, so that the tables the form opened itself are among those
        // that must stay open.
        const QStringList openBefore = openTables(db());
        m_boxes.clear();
        {
            // The block ends the hold: the table closes with it, and the second press further down
            // finds the file free.
            DbfTable other;
            other.open(sysData(), QLatin1String(c.held), {}, c.mode);
            // The refusal has to end in a message box; an exception leaving the button's handler
            // would fail here.
            EXPECT_NO_THROW(c.press(*form, m_boxes));
        }
        // Compares the whole list, so a second error box fails as well as a different wording.
        EXPECT_EQ(m_boxes.errors(),
            QStringList { QLatin1String(c.held) + " is in use on another station or in another window; " + c.told });
        EXPECT_EQ(DbfReadBack(path(c.held), { "CARDNO" }), rowsBefore) << "the rows are kept";
        const QStringList openAfter = openTables(db());
        // Checks one way only: a table that was open must still be open, while one opened by the
        // press is no failure.
        for (const QString &table : openBefore)
            EXPECT_TRUE(openAfter.contains(table)) << table.toStdString() << " is closed";
        for (TableGrid *grid : form->findChildren<TableGrid *>()) {
            // ASSERT because the next line uses the table; a grid without one ends the test here.
            ASSERT_TRUE(grid->table() && grid->table()->isOpen());
            EXPECT_EQ(grid->gridModel()->rowCount(), grid->table()->recordCount()) << "the rows are shown";
        }
        // Visible buttons are the sign that the form has left its busy state. Only names starting
        // with "bbt" count; those starting with "bbn" are passed over.
        for (QPushButton *button : form->findChildren<QPushButton *>())
            if (button->objectName().startsWith(QLatin1String("bbt"))) {
                EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString() << ": the form is not busy";
            }
        // Holds for each case only because the report case is the last one: its second press makes
        // the preview, and a case after it would find 1 here.
        EXPECT_EQ(m_previews, 0);
        // Once the other station lets go, the same press does its work.
        m_boxes.clear();
        c.press(*form, m_boxes);
        EXPECT_TRUE(m_boxes.errors().isEmpty()) << m_boxes.errors().join(u' ').toStdString();
    }
    EXPECT_TRUE(DbfReadBack(path("Kx7DTIME.DBF"), { "CARDNO" }).isEmpty());
    EXPECT_TRUE(DbfReadBack(path("Kx7XTIME.DBF"), { "CARDNO" }).isEmpty());
    EXPECT_TRUE(DbfReadBack(path("Kx7ZTIME.DBF"), { "CARDNO" }).isEmpty());
    // The one preview is from the report's second press; the refused first press made none.
    EXPECT_EQ(m_previews, 1);
}

// Refuses the second write to a table during a walk over several rows. The first and third rows
// must be done, the second must be left as it was, and the single error must end with that row's
// name.
TEST_F(BesideAnotherStation, AWalkGoesOnPastARefusedRowAndNamesItAtTheEnd)
{
    const struct Case
    {
        const char *name;
        const char *file; // the table whose second write is refused
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog &)> press;
        // For the clear by date the days 1 to 3 March are walked and the 2nd is refused, so
        // 2024/03/02 stays, along with 2024/03/04 from outside the range.
        QStringList fields; // of the rows the table is left with
        QStringList left;
        const char *named;
    } cases[] = {
        { "daily records, Clear by Date", "Kx7DTIME.DBF", [] { return std::make_unique<TViewTimeAttForm>(); },
            [](QDialog &f) {
                PressClearTable(f, "bbnClear", std::pair { QDate(2024, 3, 1), QDate(2024, 3, 3) });
            },
            { "DATEIN" }, { "2024/03/02", "2024/03/04" }, "Daily attendance 2024/03/02 card 0000000001" },
        { "monthly records, Clear by Date", "Kx7MTIME.DBF", [] { return std::make_unique<TMonthlyTimeAttForm>(); },
            [](QDialog &f) {
                PressClearTable(f, "bbtnClear", std::pair { QDate(2024, 2, 1), QDate(2024, 3, 31) });
            },
            { "IDFIELD" }, { "2024/030000000001" }, "Monthly attendance 2024/03 card 0000000001" },
        { "monthly records, Post History", "Kx7ZTIME.DBF",
            [this] {
                // Every month in the history already, with other counts.
                addMonth("Kx7ZTIME.DBF", "2024/03", kAnn, "09");
                // The records being posted have a count of 00, so a 09 left afterwards marks the
                // row whose write was refused: Ann's March keeps 09 and Bob's becomes 00.
                addMonth("Kx7ZTIME.DBF", "2024/03", kBob, "09");
                return std::make_unique<TMonthlyTimeAttForm>();
            },
            [this](QDialog &f) {
                // Yes to the first box and No to the second, queued in the order the boxes come
                // up.
                m_boxes.answers({ mrYes, mrNo });
                f.findChild<QPushButton *>(QStringLiteral("bbtnPost"))->click();
            },
            { "IDFIELD", "EICOUNT" }, { "2024/020000000001|00", "2024/030000000001|09", "2024/030000000002|00" },
            "Monthly attendance history 2024/030000000001" },
    };
    // Every case runs with both codes, as a row that is gone and a file that is in use must be
    // handled alike.
    for (const Case &c : cases)
        for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
            SCOPED_TRACE(std::string(c.name) + ", " + DbfError::codeName(code));
            // Comes before the form is opened, since the history case adds its own rows while
            // opening and they would be lost otherwise.
            makeTables();
            std::unique_ptr<QDialog> form = c.open();
            form->show();
            m_boxes.clear();
            {
                const DbfRefusal::Scoped refused(QLatin1String(c.file), code, 2);
                EXPECT_NO_THROW(c.press(*form));
                // Shows that the press really reached the second write, and that the refusal
                // struck once.
                EXPECT_EQ(DbfRefusal::fired(), 1);
            }
            EXPECT_EQ(column(c.file, c.fields), c.left);
            // ASSERT, since the next check takes the first error from the list.
            ASSERT_EQ(m_boxes.errors().size(), 1);
            EXPECT_TRUE(m_boxes.errors().at(0).endsWith(QLatin1String(c.named)))
                << m_boxes.errors().at(0).toStdString();
            for (TableGrid *grid : form->findChildren<TableGrid *>()) {
                // A grid left with its updates off after the refused row would stay frozen on the
                // screen.
                EXPECT_TRUE(grid->updatesEnabled()) << "the grid redraws";
                ASSERT_TRUE(grid->table() && grid->table()->isOpen());
                EXPECT_EQ(grid->gridModel()->rowCount(), grid->table()->recordCount());
            }
        }
}

// A leave day and the card user's totals lie in two tables, so a refused write to either could
// leave them at odds. Each case refuses the first write to one of them during a clear of two days,
// and expects the first day wholly kept and the second wholly cleared.
TEST_F(BesideAnotherStation, BulkClearLeavesEachDayWithItsFeeAndBalanceOrNeither)
{
    const struct Case
    {
        const char *name;
        const char *file; // the table whose first write is refused
        DbfError::Code code;
    } cases[] = {
        { "the fee write held past the wait", "Kx7USER.DBF", DbfError::FileInUse },
        { "the card user changed meanwhile", "Kx7USER.DBF", DbfError::RecordGone },
        { "the deletion held past the wait", "Kx7LEAVE.DBF", DbfError::FileInUse },
        { "the leave row changed meanwhile", "Kx7LEAVE.DBF", DbfError::RecordGone },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeTables();
        // Ann's two annual days of 30 and 80, her totals agreeing with them.
        {
            // A block of its own, so that the table is closed again before the form works with the
            // same file.
            DbfTable users;
            users.open(sysData(), QStringLiteral("Kx7USER.DBF"));
            users.edit();
            // 30 and 80 make the fee of 110, and two days off the allowance of 10 leave the
            // balance of 8.0. The later expectations count down from these.
            users.fieldByName(QStringLiteral("T_LEXP")).setAsString(QStringLiteral("110"));
            users.fieldByName(QStringLiteral("T_LBAL")).setAsString(QStringLiteral("8.0"));
            users.post();
        }
        addLeave(kAnn, "2024/03/05", "30");
        addLeave(kAnn, "2024/03/06", "80");
        db().OpenUserTable();
        db().OpenLeaveTable();
        TfrmLvBlkClr form;
        form.show();
        // Used twice, once with the refusal and once without. The date range dialog is filled in
        // by the watch, and the Yes is queued before the click handler is called directly.
        const auto clear = [&] {
            const auto watch = whenModal<TGetDateRangeForm>([](TGetDateRangeForm &range) {
                range.StartDate()->setDate(QDate(2024, 3, 5));
                range.EndDate()->setDate(QDate(2024, 3, 6));
                range.accept();
            });
            m_boxes.answer(mrYes);
            form.bbnDelClick();
        };
        {
            // No count is given here, unlike in the walk test: the first write to the file is the
            // one refused.
            const DbfRefusal::Scoped refused(QLatin1String(c.file), c.code);
            clear();
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        EXPECT_EQ(column("Kx7LEAVE.DBF", { "T_DATE" }), QStringList { "2024/03/05" }) << "Tuesday is kept";
        // Only the day of 80 is gone: 110 less 80 is 30, and one day back on 8.0 is 9.0. The
        // result must be the same whichever of the two tables refused.
        EXPECT_EQ(totals(kAnn), "30.0|9.0") << "its fee and day stay counted";
        ASSERT_FALSE(m_boxes.errors().isEmpty());
        // Looks at the last error only, so boxes before it are allowed.
        EXPECT_TRUE(m_boxes.errors().last().endsWith(QLatin1String("Leave 2024/03/05 card 0000000001")))
            << m_boxes.errors().last().toStdString();
        // A second clear, with nothing in the way, clears the rest.
        m_boxes.clear();
        clear();
        EXPECT_TRUE(column("Kx7LEAVE.DBF", { "T_DATE" }).isEmpty());
        // The kept day goes as well: its 30 leaves a fee of 0.0, and the balance is back at the
        // full 10.0.
        EXPECT_EQ(totals(kAnn), "0.0|10.0");
        EXPECT_TRUE(m_boxes.errors().isEmpty());
    }
}

// Another process adds the first key to the history while the post is already under way. The post
// has to find that row and use it; adding its own would leave two rows with one key.
TEST_F(BesideAnotherStation, PostHistoryFindsTheRowAnotherProgramPostedMeanwhile)
{
    const struct Case
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> open;
        const char *button;
        // Leaves the history without rows, so that the first key can only come from the other
        // program.
        std::function<void()> emptyHistory;
        const char *history;
        // Field and value pairs handed to the helper program. IDFIELD must be the key the post
        // looks up, date or month followed by the card number, or the two rows would not meet.
        QStringList added; // the other program's row of the first key posted
    } cases[] = {
        { "daily", [] { return std::make_unique<TViewTimeAttForm>(); }, "bbnPostMst",
            [this] { db().CreateDailyTimeAttTable(false, db().TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true); },
            "Kx7XTIME.DBF",
            { "DATEIN=2024/03/01", "CARDNO=0000000001", "IFIELD=2024/03/010000000001", "IDFIELD=2024/03/010000000001",
                "REMARKS=other" } },
        { "monthly", [] { return std::make_unique<TMonthlyTimeAttForm>(); }, "bbtnPost",
            [this] {
                db().CreateMonthlyTimeAttTable(db().TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), true);
            },
            "Kx7ZTIME.DBF", { "CMONTH=2024/02", "CARDNO=0000000001", "IDFIELD=2024/020000000001" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeTables();
        c.emptyHistory();
        std::unique_ptr<QDialog> form = c.open();
        form->show();
        // After this station opened the history, before it looks the first day up.
        m_boxes.onBox = [&](const ScriptedMessageService::Box &box) {
            // The hook is called for other boxes too; only this question marks the moment wanted.
            if (box.lines.Line1 != QLatin1String("Confirm to reindex History Table?"))
                return;
            // A real second process, so the row arrives through file handles that this program
            // does not share.
            QProcess other;
            other.start(QStringLiteral(DBASE_WRITE_HELPER),
                QStringList { QStringLiteral("add"), sysData(), QLatin1String(c.history) } + c.added);
            // Returns from the lambda only, not from the test, so after a failure here the post
            // still goes on. The wait is bounded so that a stuck helper cannot hang the run.
            ASSERT_TRUE(other.waitForFinished(kHangBoundMs));
            EXPECT_EQ(other.readAllStandardOutput().trimmed(), "done");
        };
        m_boxes.answers({ mrYes, mrNo });
        form->findChild<QPushButton *>(QLatin1String(c.button))->click();
        // The hook refers to this round's case and must not fire in the next one.
        m_boxes.onBox = {};
        QStringList keys = column(c.history, { "IDFIELD" });
        const qsizetype rows = keys.size();
        // The keys come sorted, and dropping repeats shortens the list only if a key was there
        // twice.
        keys.removeDuplicates();
        EXPECT_EQ(keys.size(), rows) << "one row per key: "
                                     << column(c.history, { "IDFIELD" }).join(u' ').toStdString();
        // Four days, or three months: February and March for Ann and March for Bob. A second row
        // for the first key would make it 5 or 4. The name is compared as a std::string because
        // two char pointers would compare by address.
        EXPECT_EQ(rows, c.name == std::string("daily") ? 4 : 3);
    }
}
