// Every form action that walks rows or makes a table anew (the clears, the
// posts, the rebuilds, the reports that build a work table, the attendance
// and leave forms' and the door access levels' detail report) beside another
// station. Each is run once alone, for what it leaves; then once beside a
// second handle that holds each table it touches open, as another station
// has them (the engine refuses to replace a table someone has open); then
// with its first, its second ... write refused as RecordGone and as
// FileInUse, until it makes no write that many. Whatever meets it: nothing
// escapes the button, every table of the data module is open or closed as
// it was before the press, the form's grid redraws and shows its table, each
// row is as it was before or as the action alone leaves it (none lost, none
// doubled), and an action that left anything undone says so in a box that
// is not the last resort's.

#include "AttendanceClear.h"
#include "AttendanceRows.h"
#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDrAccSet.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TLeaveReportForm.h"
#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"
#include "attendance/forms/TMonthlyTimeAttForm.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "attendance/forms/TRequestMonthForm.h"
#include "attendance/forms/TTimeAttMonthlyReportForm.h"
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
#include "ui/TfrmSelRepOpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Upper limit on how many writes of one action are refused in turn, for each error code. The loop
// normally ends sooner, at the first count the action does not reach, so the limit matters to an
// action with more than 40 writes, whose later writes are not refused.
constexpr int kMostWrites = 40;

using Row = StationRow;
// The rows of a table by key: each key's rows, every field as text.
using Rows = std::map<QString, QList<Row>>;
using Snapshot = std::map<QString, Rows>;

// A table whose rows an action may change, and the fields of its key.
struct Checked
{
    const char *file;
    // rowsOf joins the values of these fields, in this order, each followed by a bar, so values A
    // and B give the key "A|B|". Rows that share a key are kept together in one list, which is how
    // a doubled row is noticed.
    QStringList key;
};

// One entry of the sweep. run() takes it in a fixed order: tables prepared, form opened, hindrance
// set, button pressed, hindrance lifted, tables read again.
struct FormAction
{
    const char *name;
    // Called anew in each run, after prepare() has remade the tables, so no form carries state
    // over from an earlier run.
    std::function<std::unique_ptr<QDialog>()> open;
    // Presses the button and answers what the action asks; the scripted
    // service is this run's own.
    std::function<void(QDialog &, ScriptedMessageService &)> press;
    // The tables held open by another station in turn.
    QStringList touched;
    // The tables compared before and after. A table can be in touched and not here: the daily
    // rebuild is run with Kx7WTIME held, but its rows are not compared.
    QList<Checked> checked;
    // What must hold between tables however far the action got.
    std::function<void()> consistent = {};
};

// Ten digits each. prepare() and addDay take the last digit for the name, so this card belongs to
// "Name 1".
const char *const kAnn = "0000000001";
const char *const kBob = "0000000002";
const char *const kCy = "0000000003";

// The station, the fixed clock and the scripted boxes shared by the runs. The tables on disk
// outlive a run, so run() calls prepare() first, and whatever a hindrance sets must be undone
// before the run ends.
class WalkAndRemakeSweep : public ::testing::Test
{
protected:
    WalkAndRemakeSweep()
    {
        RegisterAttendanceForms();
        RegisterAccessForms();
    }
    ~WalkAndRemakeSweep() override
    {
        // The previewer and the armed refusal are not members of this fixture, so they are put
        // back here, also when the test ends before its own undo has run.
        SetReportPreviewer({});
        DbfRefusal::disarm();
    }

    TPortalisDB &db() { return whole.station().portalisDB(); }
    QString sysData() { return db().SysDataPath(); }

    void addRow(const char *file, const Row &values) { AddStationRow(sysData(), QLatin1String(file), values); }
    void addDay(const char *file, const QString &card, const QString &date, const char *status, const char *remark)
    {
        AddDayRow(sysData(), QLatin1String(file), card, date, QLatin1String(status),
            { { "NAME", "Name " + card.right(1) }, { "DEPT", "OPS" }, { "SHIFT", "DAY" }, { "REMARKS", remark } });
    }

    // Every table of the sweep made anew, as it stands before each action.
    void prepare()
    {
        TPortalisDB &d = db();
        MakeAttendanceTables(d);
        d.CreateDoorTable(d.DoorTable, QStringLiteral("Kx7DOOR"), true);
        d.CheckAccessTable();
        {
            // The scope ends both handles on the report table before the remaining tables are
            // filled.
            StationTable report;
            d.CreateAccessReportTable(report, QStringLiteral("Kx7REPORT"), true);
            DbfTable t;
            t.open(sysData(), QStringLiteral("Kx7REPORT.DBF"), AccessReportTableDef().indexes);
            t.append();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("999"));
            // A stale row for the detail report to replace. run() demands that the action alone
            // change its checked tables, so the report tables start with something in them that a
            // remake does not write back.
            t.fieldByName(QStringLiteral("T_FIELD")).setAsString(QStringLiteral("old"));
            t.post();
        }
        addRow("Kx7DOOR.DBF",
            { { "T_NAME", "D1" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "0" },
                { "T_FIELD", "000200" } });
        // The department and shift named here, OPS and DAY, are the ones the user and day rows
        // below refer to.
        addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" } });
        addRow("Kx7SHIFT.DBF", { { "T_NAME", "DAY" }, { "T_GRACE", "000" } });
        addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" } });
        // Ann has two annual days of 30 and 80; her fee total and balance agree with them.
        for (const auto &[card, lexp, lbal] :
            { std::tuple { kAnn, "110", "8.0" }, { kBob, "10", "9.0" }, std::tuple { kCy, "0", "10.0" } })
            addRow("Kx7USER.DBF",
                { { "T_CARDNO", card }, { "T_STAFFN", QStringLiteral("Name ") + QChar(card[9]) }, { "T_STAFFC", "S" },
                    { "T_DEPART", "OPS" }, { "T_SHIFT", "DAY" }, { "T_LEAVE", "10" }, { "T_LFOR", "0" },
                    { "T_LBAL", lbal }, { "T_LEXP", lexp } });
        // The fee total and balance above follow from these rows: Ann has 30 + 80 = 110 and 10 - 2
        // = 8.0, Bob 10 and 10 - 1 = 9.0, Cy no rows and so 0 and 10.0. Change a row here and the
        // user row must change with it, or annAgrees fails.
        AddLeaveRow(sysData(), kAnn, "2024/03/05", "30");
        AddLeaveRow(sysData(), kAnn, "2024/03/06", "80");
        AddLeaveRow(sysData(), kBob, "2024/03/05", "10");
        // Four days in a row, so that Clear by Date, given 1 to 3 March, has rows inside its range
        // and one of Ann's outside it.
        for (const char *date : { "2024/03/01", "2024/03/02", "2024/03/03", "2024/03/04" })
            addDay("Kx7DTIME.DBF", kAnn, QLatin1String(date), "100000000000000", "new");
        addDay("Kx7DTIME.DBF", kBob, "2024/03/05", "000001000000000", "new");
        // Same card and date as Ann's first daily row but with other contents, so Post History
        // meets a key the history already holds. If it appended without regard to that, the key
        // would have two rows.
        addDay("Kx7XTIME.DBF", kAnn, "2024/03/01", "000000000000000", "old");
        addRow("Kx7DTRPT.DBF", { { "CARDNO", kCy }, { "DATEIN", "2024/02/01" }, { "IFIELD", "old" } });
        // February lies outside the March to April range of the monthly Clear by Date, so that
        // clear has a row to spare.
        AddMonthRow(sysData(), "Kx7MTIME.DBF", "2024/02", kAnn, "01");
        AddMonthRow(sysData(), "Kx7MTIME.DBF", "2024/03", kAnn, "02");
        AddMonthRow(sysData(), "Kx7MTIME.DBF", "2024/03", kBob, "03");
        // Shares month and card with Ann's March row above, the monthly counterpart of the daily
        // history row that is already there.
        AddMonthRow(sysData(), "Kx7ZTIME.DBF", "2024/03", kAnn, "09");
        AddMonthRow(sysData(), "Kx7MTRPT.DBF", "2023/01", kCy, "00");
        addRow("Kx7LVREPORT.DBF", { { "T_CARDNO", kCy }, { "T_DATE", "2023/01/02" }, { "T_INDEX", "old" } });
        // Starts each run with the data module's tables closed. What is open just before the press
        // is then the work of this run's form and its opener, not a leftover of the previous run.
        for (StationTable *t : db().components())
            t->close();
    }

    Rows rowsOf(const Checked &c)
    {
        Rows rows;
        DbfTable t;
        // Reads through a handle of its own, so the comparison does not move or depend on the data
        // module's components.
        t.open(sysData(), QLatin1String(c.file), {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            Row row;
            for (const DbfFieldDef &f : t.fieldDefs())
                row[f.name] = t.fieldByName(f.name).asString();
            QString key;
            // The bar keeps neighbouring values apart: "1" with "23" and "12" with "3" would
            // otherwise give the same key.
            for (const QString &k : c.key)
                key += row[k] + u'|';
            rows[key] << row;
        }
        return rows;
    }
    Snapshot snapshot(const FormAction &a)
    {
        Snapshot s;
        for (const Checked &c : a.checked)
            s[QLatin1String(c.file)] = rowsOf(c);
        return s;
    }
    // The components of the data module that are open.
    QStringList openComponents()
    {
        QStringList open;
        for (StationTable *t : db().components())
            if (t->isOpen())
                open << t->name();
        return open;
    }

    // No row doubled, none the action alone leaves as it was lost; and,
    // unless the operator was told, each row as it was or as the action
    // alone leaves it.
    static void expectEachRowBeforeOrAfter(
        const Snapshot &before, const Snapshot &alone, const Snapshot &result, bool told)
    {
        // The three snapshots must come from the same action: at() throws for a table that one of
        // them does not have.
        for (const auto &[file, rows] : result) {
            const Rows &was = before.at(file);
            const Rows &done = alone.at(file);
            for (const auto &[key, found] : rows) {
                const QList<Row> a = was.count(key) ? was.at(key) : QList<Row>();
                const QList<Row> b = done.count(key) ? done.at(key) : QList<Row>();
                // The larger of the two counts is the limit. A key with one row before and one
                // after the action alone may have one row here, and a key found in neither may
                // have none, so a stray row fails. A box shown to the operator does not relax
                // this.
                EXPECT_LE(found.size(), std::max(a.size(), b.size()))
                    << file.toStdString() << " doubled " << key.toStdString();
                // Contents are judged row by row, so a half finished action may mix old and new
                // rows. Once the operator was told, a row in some state between the two is
                // accepted as well.
                for (const Row &r : found)
                    EXPECT_TRUE(told || a.contains(r) || b.contains(r))
                        << file.toStdString() << " " << key.toStdString()
                        << " neither as it was nor as the action leaves it";
            }
            for (const auto &[key, kept] : was) {
                // Rows the action alone leaves untouched must survive any hindrance, told or not.
                // Rows it changes or removes are left out here, because their absence can be the
                // proper result; run() compares the whole outcome with the lone run.
                if (done.count(key) && done.at(key) == kept) {
                    EXPECT_TRUE(rows.count(key) && rows.at(key) == kept)
                        << file.toStdString() << " lost " << key.toStdString();
                }
            }
        }
    }

    // One run of the action; hinder holds a table or arms a refusal and
    // gives what undoes it. The rows it leaves.
    Snapshot run(const FormAction &a, const std::function<std::function<void()>()> &hinder, bool alone,
        const Snapshot *aloneResult = nullptr)
    {
        prepare();
        // Taken before the form opens, so a change made by opening the form counts as part of the
        // action.
        const Snapshot before = snapshot(a);
        ScriptedMessageService boxes;
        std::unique_ptr<QDialog> form = a.open();
        const QStringList openBefore = openComponents();
        // Set after the form is open, so the count of writes to refuse starts with the press and
        // not with the form's own opening.
        const std::function<void()> undo = hinder ? hinder() : std::function<void()>();
        try {
            a.press(*form, boxes);
        } catch (const std::exception &e) {
            // Records the failure and goes on, so the hindrance is still lifted and the remaining
            // checks still run.
            ADD_FAILURE() << "escaped the button: " << e.what();
        }
        // Must come before the tables are read: an armed refusal or a held table would otherwise
        // reach into the checks below and into the next prepare().
        if (undo)
            undo();
        const QStringList openAfter = openComponents();
        // Asks that what was open stays open. A table the press opened in addition is not
        // reported.
        for (const QString &name : openBefore)
            EXPECT_TRUE(openAfter.contains(name)) << name.toStdString() << " was open and is closed";
        for (TableGrid *grid : form->findChildren<TableGrid *>()) {
            EXPECT_TRUE(grid->updatesEnabled()) << grid->objectName().toStdString() << " does not redraw";
            DbfTable *shown = grid->table();
            EXPECT_TRUE(shown && shown->isOpen()) << grid->objectName().toStdString() << " shows no table";
            // The row count is compared just for an unfiltered table, where the grid is expected
            // to show as many rows as the table has records.
            if (shown && shown->isOpen() && !shown->isFiltered()) {
                EXPECT_EQ(grid->gridModel()->rowCount(), shown->recordCount()) << grid->objectName().toStdString();
            }
        }
        for (const auto &box : boxes.boxes())
            EXPECT_NE(box.lines.Line2, "Report to System Support!") << box.text().toStdString();
        // The form goes before the second snapshot, so that snapshot also covers whatever closing
        // the form does to the tables.
        form.reset();
        const Snapshot result = snapshot(a);
        // Any box that is not a question counts as telling the operator. A confirmation answered
        // with yes does not, so an action that asks, fails and stays silent is still caught.
        const bool told
            = std::any_of(boxes.boxes().cbegin(), boxes.boxes().cend(), [](const auto &box) { return !box.question; });
        // The lone run sets the yardstick, so it must be free of errors and must change something.
        // Otherwise the hindered runs would be compared with a result that proves nothing.
        if (alone) {
            EXPECT_TRUE(boxes.errors().isEmpty()) << "alone: " << boxes.errors().join(u' ').toStdString();
            EXPECT_NE(result, before) << "alone, the action changes nothing the sweep looks at";
        } else {
            // A run that is not alone needs aloneResult; it is read here without a check for null.
            expectEachRowBeforeOrAfter(before, *aloneResult, result, told);
            // Any difference from the lone result means work left undone, even if each row by
            // itself passed the check above.
            if (result != *aloneResult) {
                EXPECT_TRUE(told) << "left undone without a word";
            }
        }
        // Checked in the lone run and in the hindered ones, after the form is gone, and not
        // relaxed by a box.
        if (a.consistent)
            a.consistent();
        return result;
    }

    static QPushButton *button(QDialog &form, const char *name)
    {
        // The name must be that of a button on the form: callers click the result straight away.
        auto *b = form.findChild<QPushButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Gives a factory and not a form, because one action is run many times. The optional step runs
    // inside the factory, so it comes after prepare() has closed the components and before the
    // form is made.
    template<class Form> static std::function<std::unique_ptr<QDialog>()> shown(std::function<void()> before = {})
    {
        return [before] {
            if (before)
                before();
            auto form = std::make_unique<Form>();
            form->show();
            return std::unique_ptr<QDialog>(std::move(form));
        };
    }
    static std::function<void(QDialog &, ScriptedMessageService &)> clearTable(
        const char *name, std::optional<std::pair<QDate, QDate>> byDate = std::nullopt)
    {
        // The name is kept as a bare pointer, so it must outlive the action; the callers pass
        // literals.
        return [name, byDate](QDialog &form, ScriptedMessageService &) { PressClearTable(form, name, byDate); };
    }
    static std::function<void(QDialog &, ScriptedMessageService &)> answered(
        const char *name, std::initializer_list<int> answers)
    {
        // Copied because the array behind an initializer_list ends with the expression that made
        // it, while the returned function runs much later.
        const std::vector<int> list(answers);
        return [name, list](QDialog &form, ScriptedMessageService &boxes) {
            // Queued before the click, in the order the boxes will ask, since the questions come
            // up while click() is still running.
            for (int answer : list)
                boxes.answer(answer);
            button(form, name)->click();
        };
    }
    // Form must be the type that shown<Form>() opened for the same action, as the cast is not
    // checked. The dates span March 2024, where prepare() puts the daily rows.
    template<class Form>
    static std::function<void(QDialog &, ScriptedMessageService &)> report(std::function<void(Form &)> more = {})
    {
        return [more](QDialog &dialog, ScriptedMessageService &) {
            auto &form = static_cast<Form &>(dialog);
            form.FromDate()->setDate(QDate(2024, 3, 1));
            form.ToDate()->setDate(QDate(2024, 3, 31));
            if (more)
                more(form);
            form.reportButton()->click();
        };
    }

    WholeStation whole;
    // A fixed time keeps results that depend on today's date equal between runs, so they can be
    // compared with the lone run. Declared before scopedClock, which refers to it and must be
    // destroyed first.
    FixedClock clock { QDateTime(QDate(2024, 3, 15), QTime(10, 0)) };
    ScopedClock scopedClock { clock };
    ModalSafetyNet net;
};

TEST_F(WalkAndRemakeSweep, EveryFormWalkAndRemakeMeetsAnotherStation)
{
    // Report actions stop at their prepared pages: an empty previewer keeps a preview from waiting
    // for someone to close it.
    SetReportPreviewer([](const ReportPages &, QWidget *) {});
    const Checked daily { "Kx7DTIME.DBF", { "DATEIN", "CARDNO" } };
    const Checked dailyHistory { "Kx7XTIME.DBF", { "DATEIN", "CARDNO" } };
    const Checked dailyReport { "Kx7DTRPT.DBF", { "IFIELD" } };
    const Checked monthly { "Kx7MTIME.DBF", { "IDFIELD" } };
    const Checked monthlyHistory { "Kx7ZTIME.DBF", { "IDFIELD" } };
    const Checked monthlyReport { "Kx7MTRPT.DBF", { "IDFIELD" } };
    const Checked leave { "Kx7LEAVE.DBF", { "T_INDEX" } };
    const Checked leaveReport { "Kx7LVREPORT.DBF", { "T_INDEX" } };
    const Checked accessReport { "Kx7REPORT.DBF", { "T_FIELD" } };
    // Run as the opening step of the leave forms, because prepare() leaves these three tables
    // closed.
    const auto leaveTablesOpen = [this] {
        db().OpenUserTable();
        db().OpenLeaveTable();
        db().OpenLeaveTypeTable();
    };
    // Ann's fee total and balance agree with the leave rows she has left.
    const auto annAgrees = [this] {
        // Opens both tables itself and adds up what is on disk, so a deleted leave row whose
        // amount was not taken from the user's totals shows up as a mismatch.
        DbfTable leaveRows;
        leaveRows.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"), {}, DbfTable::ReadOnly);
        double fees = 0;
        int days = 0;
        for (leaveRows.first(); !leaveRows.eof(); leaveRows.next())
            if (leaveRows.fieldByName(QStringLiteral("T_CARDNO")).asString() == QLatin1String(kAnn)) {
                fees += leaveRows.fieldByName(QStringLiteral("T_EXP")).asFloat();
                ++days;
            }
        DbfTable users;
        users.open(sysData(), QStringLiteral("Kx7USER.DBF"), {}, DbfTable::ReadOnly);
        for (users.first(); !users.eof(); users.next())
            if (users.fieldByName(QStringLiteral("T_CARDNO")).asString() == QLatin1String(kAnn)) {
                EXPECT_EQ(users.fieldByName(QStringLiteral("T_LEXP")).asFloat(), fees) << "Ann's fee total";
                // Each remaining row costs one day of the ten: both rows left give 110 and "8.0",
                // the 80 row alone gives 80 and "9.0", none gives 0 and "10.0". A clear stopped
                // halfway passes if its totals match the rows that are left.
                EXPECT_EQ(users.fieldByName(QStringLiteral("T_LBAL")).asString(), QString::number(10 - days) + ".0")
                    << "Ann's balance";
            }
    };

    // Fields in order: trace name, opener, press, tables to hold, tables to compare and, for the
    // bulk leave clear, a check between tables. A new entry needs rows in prepare() that its
    // action visibly changes.
    const FormAction actions[] = {
        { "daily records, Clear All", shown<TViewTimeAttForm>(), clearTable("bbnClear"), { "Kx7DTIME.DBF" },
            { daily } },
        { "daily records, Clear by Date", shown<TViewTimeAttForm>(),
            clearTable("bbnClear", std::pair { QDate(2024, 3, 1), QDate(2024, 3, 3) }), { "Kx7DTIME.DBF" }, { daily } },
        { "daily records, Post History", shown<TViewTimeAttForm>(), answered("bbnPostMst", { mrYes, mrNo }),
            { "Kx7DTIME.DBF", "Kx7XTIME.DBF" }, { daily, dailyHistory } },
        { "daily records, Post History with the reindex", shown<TViewTimeAttForm>(),
            answered("bbnPostMst", { mrYes, mrYes }), { "Kx7XTIME.DBF" }, { daily, dailyHistory } },
        { "daily records, Rebuild", shown<TViewTimeAttForm>(),
            [](QDialog &form, ScriptedMessageService &boxes) {
                // Set up before the click, because the click does not return while the modal
                // dialog is open. The watch is kept in a variable so that it lasts through the
                // press.
                const auto watch = whenModal<TRebuildTimeAttendanceForm>([&boxes](TRebuildTimeAttendanceForm &d) {
                    // Covers Ann's 4 March and Bob's 5 March. Her first three days lie outside the
                    // range.
                    d.FromDate()->setDate(QDate(2024, 3, 4));
                    d.ToDate()->setDate(QDate(2024, 3, 5));
                    boxes.answer(mrYes);
                    d.OKBtn()->click();
                });
                button(form, "RebuildBtn")->click();
            },
            { "Kx7WTIME.DBF", "Kx7DTIME.DBF" }, { daily } },
        { "daily history, Clear", shown<TViewTimeAttMasterForm>(), answered("bbnClear", { mrYes }), { "Kx7XTIME.DBF" },
            { dailyHistory } },
        { "monthly records, Rebuild", shown<TMonthlyTimeAttForm>(),
            [](QDialog &form, ScriptedMessageService &boxes) {
                // The same arrangement as for the daily rebuild: the watch comes first, then the
                // click that opens the dialog.
                const auto watch = whenModal<TRequestMonthForm>([&boxes](TRequestMonthForm &d) {
                    d.YY()->setValue(2024);
                    d.MM()->setValue(3);
                    boxes.answer(mrYes);
                    d.accept();
                });
                button(form, "bbtnRebuild")->click();
            },
            { "Kx7MTIME.DBF" }, { monthly } },
        { "monthly records, Clear All", shown<TMonthlyTimeAttForm>(), clearTable("bbtnClear"), { "Kx7MTIME.DBF" },
            { monthly } },
        { "monthly records, Clear by Date", shown<TMonthlyTimeAttForm>(),
            clearTable("bbtnClear", std::pair { QDate(2024, 3, 1), QDate(2024, 4, 30) }), { "Kx7MTIME.DBF" },
            { monthly } },
        { "monthly records, Post History", shown<TMonthlyTimeAttForm>(), answered("bbtnPost", { mrYes, mrNo }),
            { "Kx7MTIME.DBF", "Kx7ZTIME.DBF" }, { monthly, monthlyHistory } },
        { "monthly history, Clear", shown<TViewTimeAttMonthlyMasterForm>(), answered("bbnClear", { mrYes }),
            { "Kx7ZTIME.DBF" }, { monthlyHistory } },
        { "daily detail report", shown<TTimeAttendanceForm>(), report<TTimeAttendanceForm>(), { "Kx7DTRPT.DBF" },
            { dailyReport } },
        { "daily analysis report", shown<TTimeAttendanceAnalysisForm>(), report<TTimeAttendanceAnalysisForm>(),
            { "Kx7DTRPT.DBF" }, { dailyReport } },
        { "daily history report", shown<TTimeAttendanceMasterForm>(), report<TTimeAttendanceMasterForm>(),
            { "Kx7DTRPT.DBF" }, { dailyReport } },
        { "daily meal-break report", shown<TTimeAttendanceLunchForm>(), report<TTimeAttendanceLunchForm>(),
            { "Kx7DTRPT.DBF" }, { dailyReport } },
        { "daily special report", shown<TfrmTimeAttSpec>(), report<TfrmTimeAttSpec>(), { "Kx7DTRPT.DBF" },
            { dailyReport } },
        { "monthly summary report", shown<TTimeAttMonthlyReportForm>(), answered("bbtnReport", {}), { "Kx7MTRPT.DBF" },
            { monthlyReport } },
        { "monthly history report", shown<TMasterTimeAttMonthlyReportForm>(), answered("bbtnReport", {}),
            { "Kx7MTRPT.DBF" }, { monthlyReport } },
        { "leave report", shown<TLeaveReportForm>(leaveTablesOpen),
            [](QDialog &form, ScriptedMessageService &) {
                for (QCheckBox *dontCare : form.findChildren<QCheckBox *>())
                    dontCare->setChecked(true);
                form.findChild<QDateEdit *>(QStringLiteral("StartDate"))->setDate(QDate(2024, 3, 1));
                form.findChild<QDateEdit *>(QStringLiteral("EndDate"))->setDate(QDate(2024, 3, 31));
                button(form, "bbnReport")->click();
            },
            { "Kx7LVREPORT.DBF" }, { leaveReport } },
        { "door access levels, detail report", shown<TfrmDrAccSet>(),
            [](QDialog &form, ScriptedMessageService &) {
                const auto watch = whenModal<TfrmSelRepOpt>([](TfrmSelRepOpt &options) {
                    options.cmbListBy()->setCurrentIndex(1);
                    options.bbnOKClick();
                });
                button(form, "bbnRep")->click();
            },
            { "Kx7REPORT.DBF" }, { accessReport } },
        { "bulk leave clear", shown<TfrmLvBlkClr>(leaveTablesOpen),
            [](QDialog &form, ScriptedMessageService &boxes) {
                // The first row in card order is Ann's Tuesday.
                const auto watch = whenModal<TGetDateRangeForm>([](TGetDateRangeForm &range) {
                    // Both of Ann's leave days fall in this range, so there is a point between the
                    // two deletions at which a refusal can strike. Bob's row of 5 March has the
                    // same date; the lone run decides what should become of it.
                    range.StartDate()->setDate(QDate(2024, 3, 5));
                    range.EndDate()->setDate(QDate(2024, 3, 6));
                    range.accept();
                });
                boxes.answer(mrYes);
                button(form, "bbnDel")->click();
            },
            { "Kx7LEAVE.DBF", "Kx7USER.DBF" }, { leave }, annAgrees },
    };
    for (const FormAction &a : actions) {
        SCOPED_TRACE(a.name);
        // Comes first because the hindered runs below are measured against it.
        const Snapshot alone = run(a, {}, true);
        for (const QString &file : a.touched) {
            SCOPED_TRACE("beside another station that has " + file.toStdString() + " open");
            run(
                a,
                [&] {
                    // A shared pointer because the undo function must be copyable and has to keep
                    // the handle alive, and with it the table open, until run() calls it after the
                    // press.
                    auto held = std::make_shared<DbfTable>();
                    held->open(sysData(), file);
                    return [held] { held->close(); };
                },
                false, &alone);
        }
        for (const DbfError::Code code : { DbfError::RecordGone, DbfError::FileInUse }) {
            // Each count gets a full run on fresh tables. An action with five writes is refused at
            // its first to fifth in turn; the sixth run meets no refusal and ends the loop, having
            // served as one more undisturbed run.
            for (int n = 1; n <= kMostWrites; ++n) {
                SCOPED_TRACE(std::string(DbfError::codeName(code)) + " at write " + std::to_string(n));
                bool reached = false;
                run(
                    a,
                    [&] {
                        DbfRefusal::arm(QString(), code, n);
                        return [&reached] {
                            // Read before disarming and passed out through the reference, which is
                            // still valid because run() calls this before it returns.
                            reached = DbfRefusal::fired() == 1;
                            DbfRefusal::disarm();
                        };
                    },
                    false, &alone);
                if (!reached)
                    break;
            }
        }
    }
}

} // namespace
