// The leave forms offscreen on a temporary station with real tables: leave
// types with their picker and listing, the leave application, the balance
// form, the bulk clear, the leave report and slip printed to PDF and read
// back, and the leave menu's rights.

#include "DbfReadBack.h"
#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "attendance/AttendanceEngine.h"
#include "attendance/DailyAttRecord.h"
#include "attendance/LeaveReport.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TCalculateLeaveBalanceForm.h"
#include "attendance/forms/TLeaveReportForm.h"
#include "attendance/forms/TR_LeaveForm.h"
#include "attendance/forms/TR_LeaveSlipForm.h"
#include "attendance/forms/TR_LeaveTypeForm.h"
#include "attendance/forms/TSelectLeaveSlipForm.h"
#include "attendance/forms/TfrmLvApply.h"
#include "attendance/forms/TfrmLvBlkClr.h"
#include "attendance/forms/TfrmLvTypeSet.h"
#include "attendance/forms/TfrmSLMMenu.h"
#include "attendance/forms/TfrmSltLvTypData.h"
#include "dbase/DbfQuery.h"
#include "dbase/DbfRefusal.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TGetDateRangeForm.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises the leave forms, their menu and their printed reports against real tables, with the
// clock fixed on Tuesday 2024/03/05. Tests write rows through separate handles, open the shared
// tables, press the forms' buttons and then read the files back through fresh handles, so results
// are judged by what was stored. The figures checked most are a card's balance, which is
// entitlement plus carried leave minus annual leave days with a half day as 0.5, and its running
// fee total. Modal dialogs block inside the click that opens them, so their handler and the box
// answers must be set up before that click.
const QString kAnn = QStringLiteral("0000000001");
const QString kBob = QStringLiteral("0000000002");
const QString kCid = QStringLiteral("0000000003");
const QString kTue = QStringLiteral("2024/03/05");
const QString kWed = QStringLiteral("2024/03/06");
const QString kThu = QStringLiteral("2024/03/07");

// The work is done in the constructor and not in SetUp, because the derived LeaveReports fixture
// adds rows in its own constructor, which runs before SetUp would and needs the tables to exist by
// then.
class LeaveForms : public ::testing::Test
{
protected:
    LeaveForms()
        : m_clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
    {
        // From here "today" is Tuesday, 5 March 2024. New leave entries and date boxes start on
        // that day, and several tests look up the stored row by it.
        Clock::setCurrent(&m_clock);
        TPortalisDB &d = db();
        d.CreateUserTable(d.UserTable, QStringLiteral("Kx7USER"), true);
        d.CreateLeaveTable(d.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        d.CreateLeaveTypeTable(d.LeaveTypeTable, QStringLiteral("Kx7LVTYPE"), true);
        d.CreateDepartTable(d.DepartTable, QStringLiteral("Kx7DEPART"), true);
        d.CreateShiftTable(d.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        d.CreateHoliday1Table(d.Holiday1Table, QStringLiteral("Kx7HOLIDAY1"), true);
        d.CreateHoliday2Table(d.Holiday2Table, QStringLiteral("Kx7HOLIDAY2"), true);
        d.CreateDailyTimeAttTable(false, d.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        // The two holiday tables have just been created empty; their caches are loaded here,
        // before any test has the attendance engine make daily records.
        station().portalisUtil().Holiday1Cache(1);
        station().portalisUtil().Holiday2Cache(1);
        std::map<QString, QString> day = { { "T_NAME", "DAY" }, { "T_GRACE", "000" } };
        // Builds one shift row for nine day codes. TUE, for example, sets T_TUES to 08:00 and
        // T_TUEE to 17:00, while Saturday, Sunday, HL1 and HL2 get 00:00 for both. Tuesday being a
        // working day is why a record without leave comes out as absent later.
        for (const char *dd : { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" }) {
            const bool work = QByteArray("MON TUE WED THU FRI").contains(dd);
            const QString t = QLatin1String(dd);
            day["T_" + t + "S"] = work ? "08:00" : "00:00";
            day["T_" + t + "E"] = work ? "17:00" : "00:00";
            day["T_" + t + "MINT"] = "00:00";
            day["T_MB" + t + "S"] = day["T_MB" + t + "E"] = day["T_MB" + t + "DEDT"] = "00:00";
        }
        addRow("Kx7SHIFT.DBF", day);
        // Fifty F digits give the current user full rights in both rows, so the buttons are
        // enabled unless a test lowers a digit itself.
        CurrentUser().item(4, 2) = QString(50, u'F');
        CurrentUser().item(2, 2) = QString(50, u'F');
        RegisterAttendanceForms();
    }
    // The clock object is a member and is destroyed after this body has run, so the global pointer
    // has to be taken back here first.
    ~LeaveForms() override { Clock::setCurrent(nullptr); }

    Station &station() { return m_station.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    QString sysData() { return db().SysDataPath(); }

    // Uses its own handle, leaving the shared tables on the record they stand on. FindTableDef is
    // given the file name with its extension here and without it elsewhere in these tests.
    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    // The staff code is S plus the last digit of the card, so card 0000000003 gets S3. The stored
    // balance starts at 0.0 whatever the entitlement, which lets a test see whether a balance was
    // computed at all.
    void addUser(const QString &card, const char *name, const char *dept, const char *leave = "10",
        const char *lfor = "0", const char *lexp = "0")
    {
        addRow("Kx7USER.DBF",
            { { "T_CARDNO", card }, { "T_STAFFN", name }, { "T_STAFFC", "S" + card.right(1) }, { "T_SHIFT", "DAY" },
                { "T_DEPART", dept }, { "T_TITLE", "Clerk" }, { "T_LEAVE", leave }, { "T_LFOR", lfor },
                { "T_LBAL", "0.0" }, { "T_LEXP", lexp } });
    }

    // Writes the leave row alone: balance, fee total and day record of the card are left as they
    // are. T_INDEX is card then date and T_INDEX2 is date then card, the two keys that lookups by
    // I_Name and listings by I_Date depend on.
    void addLeave(const QString &card, const char *name, const char *dept, const QString &date, const char *type,
        const char *isAnn, const char *full, const char *paid, const char *fee = "0", const char *remark = "")
    {
        addRow("Kx7LEAVE.DBF",
            { { "T_CARDNO", card }, { "T_NAME", name }, { "T_DEPT", dept }, { "T_JOB", "Clerk" }, { "T_DATE", date },
                { "T_TYPE", type }, { "T_ISANN", isAnn }, { "T_FULL", full }, { "T_PAID", paid }, { "T_EXP", fee },
                { "T_REMARK", remark }, { "T_INDEX", card + date }, { "T_INDEX2", date + card } });
    }

    // Copies the fields of one row as text. A key that is not found gives an empty map, on which
    // operator[] yields an empty string, so tests for a missing row check empty() instead.
    std::map<QString, QString> row(const char *file, const char *index, const QString &key)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.setIndex(QLatin1String(index));
        std::map<QString, QString> out;
        if (!t.findKey(key))
            return out;
        for (const DbfFieldDef &f : t.fieldDefs())
            out[f.name] = t.fieldByName(f.name).asString();
        return out;
    }

    // Lists one field down the whole table in the order of the named index, so it proves order as
    // well as content. An empty table gives an empty list.
    QStringList column(const char *file, const char *index, const char *field)
    {
        DbfTable t;
        t.open(sysData(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        t.setIndex(QLatin1String(index));
        QStringList out;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            out << t.fieldByName(QLatin1String(field)).asString();
        return out;
    }

    // Exports the report and reads the text back from the PDF, with a form feed between pages. The
    // patterns used on it join columns with \s+, which also matches line breaks and form feeds.
    QString pdfText(ReportForm &form, const char *name)
    {
        const QString path = m_out.filePath(QLatin1String(name));
        EXPECT_TRUE(form.report()->exportToPdf(path));
        return pdfPages(path).join(u'\f');
    }

    void openTables()
    {
        db().OpenUserTable();
        db().OpenLeaveTable();
        db().OpenLeaveTypeTable();
    }

    // Order matters: the clock is declared first and so outlives the station. The output directory
    // is declared last and goes first.
    FixedClock m_clock;
    TempStation m_station;
    ScriptedMessageService boxes;
    QTemporaryDir m_out;
};

// Finds a widget by object name for forms without an accessor for it. EXPECT is used because
// ASSERT can't stand in a function that returns a value; the name is in the failure text before
// the caller uses the pointer.
template<class T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// ---------------------------------------------------------------- leave types

TEST_F(LeaveForms, LeaveTypeSaveChecksNamesAsTheyWillBeStored)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "Y" } });
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "ABCDEFGHIJKL" }, { "T_DESC", "Long" }, { "T_LTYPE", "N" } });
    const struct
    {
        // Names are compared as the table would hold them: the field takes 12 characters, so
        // ABCDEFGHIJKLM collides with the stored ABCDEFGHIJKL. Leading blanks are ignored when
        // looking for a duplicate, yet they are kept when the name is new.
        const char *name;
        const char *typed;
        const char *error; // nothing when stored
    } cases[] = {
        { "blank", "   ", "Invalid blank data entry!" },
        { "duplicate", "AL", "Record already existed!" },
        { "duplicate with leading blanks", "  AL", "Record already existed!" },
        { "13 characters whose first 12 exist", "ABCDEFGHIJKLM", "Record already existed!" },
        { "new, leading blanks kept", "  SL", nullptr },
    };
    openTables();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A new form for each case, so a refused entry can't carry over. The first press of Add
        // begins the entry and the second saves it; the caption must be back at "&Add" after a
        // refusal as well as after a save.
        TfrmLvTypeSet form;
        form.show();
        form.bbnAdd()->click();
        form.edtName()->setText(QLatin1String(c.typed));
        form.edtDesc()->setText(QStringLiteral("typed"));
        form.cmbAnnualLv()->setCurrentIndex(1);
        form.bbnAdd()->click();
        if (c.error) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_TRUE(boxes.boxes()[0].text().contains(QLatin1String(c.error)))
                << boxes.boxes()[0].text().toStdString();
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
        }
        EXPECT_EQ(form.bbnAdd()->text(), "&Add");
    }
    // The four refused cases have added nothing. In key order a blank sorts before letters, which
    // puts "  SL" first, and B sorts before L, which puts the long name ahead of AL.
    EXPECT_EQ(column("Kx7LVTYPE.DBF", "I_NAME", "T_NAME"), QStringList({ "  SL", "ABCDEFGHIJKL", "AL" }));
    EXPECT_EQ(row("Kx7LVTYPE.DBF", "I_NAME", "  SL")["T_LTYPE"], "Y");
}

TEST_F(LeaveForms, LeaveTypeModifyChangesDescriptionAndFlagAndDeleteKeepsLeaveRows)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "N" } });
    addUser(kAnn, "Ann", "OPS");
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "N", "Y", "Y");
    openTables();
    TfrmLvTypeSet form;
    form.show();
    // Modify leaves the name read-only, since it is the key, and changes the description and the
    // annual flag from N to Y.
    form.bbnMod()->click();
    EXPECT_TRUE(form.edtName()->isReadOnly());
    form.edtDesc()->setText(QStringLiteral("Yearly"));
    form.cmbAnnualLv()->setCurrentIndex(1);
    form.bbnMod()->click();
    auto type = row("Kx7LVTYPE.DBF", "I_NAME", "AL");
    EXPECT_EQ(type["T_DESC"], "Yearly");
    EXPECT_EQ(type["T_LTYPE"], "Y");

    boxes.answer(mrYes);
    form.bbnDel()->click();
    EXPECT_TRUE(column("Kx7LVTYPE.DBF", "I_NAME", "T_NAME").isEmpty());
    // Deleting a type must not reach into leave already entered: the row still names AL and still
    // says N, although the type had been changed to Y in the meantime.
    auto leave = row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue);
    EXPECT_EQ(leave["T_TYPE"], "AL");
    EXPECT_EQ(leave["T_ISANN"], "N") << "the row keeps the flag it was entered with";
}

TEST_F(LeaveForms, PickerAddNewFollowsTheRightsDigitAndAnEmptyListHandsOverNothing)
{
    const struct
    {
        // F and 1 enable the button, 0 does not, and neither does a lower case a. The digit is
        // placed at the front of the fifty, where this right is read from.
        char digit;
        bool enabled;
    } cases[] = { { 'F', true }, { '1', true }, { '0', false }, { 'a', false } };
    for (const auto &c : cases) {
        CurrentUser().item(4, 2) = QString(1, QLatin1Char(c.digit)) + QString(49, u'F');
        TfrmSltLvTypData picker;
        picker.show();
        EXPECT_EQ(picker.bbnAdd()->isEnabled(), c.enabled) << c.digit;
    }
    // With no leave types the leave application gets no name and "No".
    ModalSafetyNet net;
    addUser(kAnn, "Ann", "OPS");
    openTables();
    TfrmLvApply form;
    form.show();
    form.bbnAdd()->click();
    // Registered before the click, because bbnLvType opens the picker as a modal dialog and its
    // click() does not return until the picker has closed.
    onNextModal<TfrmSltLvTypData>([](TfrmSltLvTypData &picker) { child<QPushButton>(picker, "bbnOK")->click(); });
    form.bbnLvType()->click();
    EXPECT_EQ(form.bbnLvType()->text(), "");
    EXPECT_EQ(form.pnlAnnualLvM()->text(), "No");
}

TEST_F(LeaveForms, LeaveTypeListingPrintsYesAndNo)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual leave" }, { "T_LTYPE", "Y" } });
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "SL" }, { "T_DESC", "Sick leave" }, { "T_LTYPE", "N" } });
    DbfQuery query;
    // No condition and ordered by name, so both types are printed. The Y and N flags must come out
    // as words in the annual column.
    query.select(sysData(), QStringLiteral("Kx7LVTYPE.DBF"), {}, { QStringLiteral("T_NAME") });
    TR_LeaveTypeForm listing(query);
    const QString text = pdfText(listing, "types.pdf");
    EXPECT_TRUE(text.contains("Leave Type Setting Report"));
    EXPECT_TRUE(text.contains("Annual Leave Mode"));
    EXPECT_TRUE(QRegularExpression("AL\\s+Annual leave\\s+Yes").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression("SL\\s+Sick leave\\s+No").match(text).hasMatch());
}

// ---------------------------------------------------------------- leave application

TEST_F(LeaveForms, ApplicationAddModifyDeleteThroughTheButtons)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "Y" } });
    // An entitlement with leading blanks and an empty carried-over field: both have to be shown
    // and computed as numbers, here 5.0 and 0.
    addUser(kAnn, "Ann", "OPS", "  5.0", "");
    addUser(kBob, "Bob", "OPS");
    {
        AttendanceEngine engine(station());
        // Makes the day record for Tuesday beforehand, so that adding and deleting the leave has a
        // record to mark and to turn back.
        engine.CreateDailyRecords(kTue, kTue, kAnn, kAnn);
    }
    openTables();
    // Held by pointer so that the form can be destroyed in the middle of the test, to look at the
    // shared leave table afterwards.
    auto form = std::make_unique<TfrmLvApply>();
    form->show();
    EXPECT_EQ(child<QLabel>(*form, "pnlLeave")->text(), "005.0") << "blanks show as 0";
    EXPECT_EQ(child<QLabel>(*form, "pnlLFor")->text(), "0");
    EXPECT_EQ(form->bbnLvType()->text(), "N/A");
    EXPECT_EQ(form->medExpenses()->text(), "");

    // Add a half day of annual leave on Tuesday with a fee.
    const auto add = [&](const QDate &date, int day, const char *fee) {
        // The same button begins the entry and, at the end, saves it. The picker closes on its
        // current type, which is AL as the table has no other. Day index 0 is a half day and 1 a
        // full day; paid index 1 is stored as paid.
        form->bbnAdd()->click();
        EXPECT_EQ(form->windowTitle(), "Leave Application Setting - Add");
        form->dtpLvDate()->setDate(date);
        onNextModal<TfrmSltLvTypData>([](TfrmSltLvTypData &p) { child<QPushButton>(p, "bbnOK")->click(); });
        form->bbnLvType()->click();
        form->cmbDayM()->setCurrentIndex(day);
        form->cmbPaidM()->setCurrentIndex(1);
        form->medExpenses()->setText(QLatin1String(fee));
        form->bbnAdd()->click();
    };
    ModalSafetyNet net;
    add(QDate(2024, 3, 5), 0, "12.5");
    EXPECT_TRUE(boxes.boxes().empty());
    auto user = row("Kx7USER.DBF", "I_CARDNO", kAnn);
    // Entitlement 5.0 minus half a day gives 4.5. The day record carries the same leave as text:
    // type, H/Day for the half day and Pd for paid.
    EXPECT_EQ(user["T_LBAL"], "4.5");
    EXPECT_EQ(user["T_LEXP"].toDouble(), 12.5);
    auto leave = row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue);
    EXPECT_EQ(leave["T_TYPE"], "AL");
    EXPECT_EQ(leave["T_ISANN"], "Y");
    EXPECT_EQ(leave["T_FULL"], "N");
    DailyAttRecord rec;
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        ASSERT_TRUE(t.findKey(kTue + kAnn));
        rec.read(t);
    }
    EXPECT_EQ(rec.STATSTR, DayKind::OnLeave);
    EXPECT_EQ(rec.LEAVESTR, "(AL)+H/Day+Pd");

    // The same day again is refused with its key.
    add(QDate(2024, 3, 5), 1, "1");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].lines.Line1, "Record already existed!");
    EXPECT_EQ(boxes.boxes()[0].lines.Line2, "Record : (" + kAnn + kTue + ")");
    boxes.clear();
    add(QDate(2024, 3, 6), 1, "7");
    // A full day more: 4.5 minus 1 is 3.5. The fee total is now 12.5 plus 7, which is 19.5.
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kAnn)["T_LBAL"], "3.5");

    // Modify Tuesday to a full day: the date stays, the rest is editable.
    form->dbgLvApply()->selectRow(0);
    form->bbnMod()->click();
    EXPECT_FALSE(form->dtpLvDate()->isEnabled());
    EXPECT_TRUE(form->cmbDayM()->isEnabled());
    EXPECT_FALSE(form->medExpenses()->isReadOnly());
    form->cmbDayM()->setCurrentIndex(1);
    form->bbnMod()->click();
    user = row("Kx7USER.DBF", "I_CARDNO", kAnn);
    EXPECT_EQ(user["T_LBAL"], "3.0");
    EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_FULL"], "Y");

    // Delete Tuesday: the balance and the fees give back, the day is absent again.
    form->dbgLvApply()->selectRow(0);
    boxes.answer(mrYes);
    form->bbnDel()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The question names the row by date then card, while the duplicate refusal above named it by
    // card then date.
    EXPECT_EQ(boxes.boxes()[0].lines.Line2, "Record : (" + kTue + kAnn + ")");
    user = row("Kx7USER.DBF", "I_CARDNO", kAnn);
    // One full day is left, so 5.0 minus 1 is 4.0, and 19.5 minus the deleted 12.5 leaves a fee
    // total of 7.0.
    EXPECT_EQ(user["T_LBAL"], "4.0");
    EXPECT_EQ(user["T_LEXP"].toDouble(), 7.0);
    {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        ASSERT_TRUE(t.findKey(kTue + kAnn));
        rec.read(t);
    }
    EXPECT_EQ(rec.STATSTR, DayKind::Absent);
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kBob)["T_LBAL"], "0.0");

    // Closing lifts the filter: every leave row is seen again.
    EXPECT_TRUE(db().LeaveTable.isFiltered());
    form.reset();
    EXPECT_FALSE(db().LeaveTable.isFiltered());
    EXPECT_TRUE(db().LeaveTable.active());
}

TEST_F(LeaveForms, ApplicationSaveAnotherProgramRefusesIsToldAndAHeldTableKeepsTheEntry)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "Y" } });
    addUser(kAnn, "Ann", "OPS", "  5.0", "");
    openTables();
    TfrmLvApply form;
    form.show();
    ModalSafetyNet net;

    // Another program holds the leave table: its own text, the entry stays for a second Save.
    form.bbnAdd()->click();
    form.dtpLvDate()->setDate(QDate(2024, 3, 5));
    form.medExpenses()->setText(QStringLiteral("12.5"));
    {
        // Makes the access to the leave table fail as if it were in use, for the length of this
        // block. fired() confirms that the save did reach the refused access and was not stopped
        // earlier.
        const DbfRefusal::Scoped held(QStringLiteral("Kx7LEAVE.DBF"), DbfError::FileInUse);
        form.bbnAdd()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].text().contains("another program holds the table"))
        << boxes.boxes()[0].text().toStdString();
    EXPECT_EQ(form.windowTitle(), "Leave Application Setting - Add");
    EXPECT_EQ(form.medExpenses()->text(), "12.5");
    // The shared table must be out of insert state after the failure, or the second Save could not
    // start cleanly. The form stays in Add mode with the fee kept, so one more press of the same
    // button stores it.
    EXPECT_EQ(db().LeaveTable.state(), DbfTable::Browse);
    form.bbnAdd()->click();
    EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_EXP"].toDouble(), 12.5);
    EXPECT_EQ(form.windowTitle(), "Leave Application Setting");

    // Another station deleted the row meanwhile: "No record found!" with its key, nothing written.
    boxes.clear();
    form.dbgLvApply()->selectRow(0);
    form.bbnMod()->click();
    form.medExpenses()->setText(QStringLiteral("3"));
    {
        // The refusal is simulated, so the row is still in the file; reading 12.5 back shows that
        // the typed 3 was not written. Unlike the table in use, a missing row ends the entry, and
        // the title drops its Modify mark.
        const DbfRefusal::Scoped gone(QStringLiteral("Kx7LEAVE.DBF"), DbfError::RecordGone);
        form.bbnMod()->click();
        EXPECT_EQ(DbfRefusal::fired(), 1);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text(), "No record found!\nRecord : (" + kAnn + kTue + ")");
    EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_EXP"].toDouble(), 12.5);
    EXPECT_EQ(form.windowTitle(), "Leave Application Setting");
}

// A leave, the card user's balance and fee total and the day's attendance
// record change together: when another program refuses the card user's row
// (its balance or its fee) or the day record, the leave is not added or
// removed either and the operator is told; the same Save or Delete then
// does all of it. A day record another program deleted meanwhile is passed
// over, as a day without one is.
TEST_F(LeaveForms, ALeaveAndTheCardTotalsChangeTogetherOrNotAtAll)
{
    addRow("Kx7LVTYPE.DBF", { { "T_NAME", "AL" }, { "T_DESC", "Annual" }, { "T_LTYPE", "Y" } });
    addUser(kAnn, "Ann", "OPS");
    {
        AttendanceEngine engine(station());
        engine.CreateDailyRecords(kTue, kWed, kAnn, kAnn);
    }
    openTables();
    // The leave marks of a day's attendance record.
    const auto dayLeave = [&](const QString &day) {
        // Reads through a handle of its own. A missing day record gives "?", which can't be
        // confused with a day that has an empty leave mark.
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7DTIME.DBF"), FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
        t.setIndex(QStringLiteral("I_INDEX"));
        return t.findKey(day + kAnn) ? t.fieldByName(QStringLiteral("LEAVESTR")).asString() : QStringLiteral("?");
    };
    // Ann's balance, fee total, leave days and the leave marks of Tuesday and Wednesday.
    const auto state = [&] {
        // One comparable snapshot of everything a leave touches: 0 is the balance, 1 the fee
        // total, 2 the leave dates, 3 the Tuesday mark and 4 the Wednesday mark. The fee goes
        // through a number so that its stored format does not matter.
        const auto user = row("Kx7USER.DBF", "I_CARDNO", kAnn);
        return std::vector<std::string> { user.at("T_LBAL").toStdString(),
            QString::number(user.at("T_LEXP").toDouble()).toStdString(),
            column("Kx7LEAVE.DBF", "I_Name", "T_DATE").join(u',').toStdString(), dayLeave(kTue).toStdString(),
            dayLeave(kWed).toStdString() };
    };
    TfrmLvApply form;
    form.show();
    ModalSafetyNet net;
    // Tuesday a half day with a fee, Wednesday a full day.
    const auto addDay = [&](bool tuesday) {
        form.bbnAdd()->click();
        form.dtpLvDate()->setDate(QDate(2024, 3, tuesday ? 5 : 6));
        // Sets the type and its annual mark straight on the widgets, skipping the picker, since
        // Save takes them from there. This keeps the picker out of the accesses being refused.
        form.bbnLvType()->setText(QStringLiteral("AL"));
        form.pnlAnnualLvM()->setText(QStringLiteral("Yes"));
        form.cmbDayM()->setCurrentIndex(tuesday ? 0 : 1);
        form.cmbPaidM()->setCurrentIndex(1);
        form.medExpenses()->setText(QLatin1String(tuesday ? "12.5" : "4"));
        form.bbnAdd()->click();
    };
    // The leave row shown by its place in the grid (in date order).
    const auto deleteRow = [&](int place) {
        form.dbgLvApply()->selectRow(place);
        boxes.answer(mrYes);
        form.bbnDel()->click();
    };
    // What is left once both leaves have gone: the full 10.0, which differs from the 0.0 first
    // stored, because the delete computes the balance again.
    const std::vector<std::string> none { "10.0", "0", "", "", "" };
    addDay(false);
    // The resting state between cases: Wednesday alone, with balance 9.0 and fee total 4. Adding
    // Tuesday gives 10 minus 0.5 minus 1, which is 8.5, and 12.5 plus 4, which is 16.5. Deleting
    // row 0 must lead back to exactly this snapshot before the refusals begin.
    const auto wednesday = state();
    addDay(true);
    const auto both = state();
    ASSERT_EQ(
        both, (std::vector<std::string> { "8.5", "16.5", "2024/03/05,2024/03/06", "(AL)+H/Day+Pd", "(AL)+F/Day+Pd" }));
    deleteRow(0);
    ASSERT_EQ(state(), wednesday);
    ASSERT_TRUE(boxes.errors().isEmpty()) << boxes.errors().join(u'|').toStdString();

    struct Case
    {
        bool adding; // Tuesday added beside Wednesday; else Wednesday deleted
        const char *file;
        DbfError::Code code;
        // Says which matching access to the file is refused, counted from 1. The card user's row
        // is written more than once in a change, so a later refusal also proves that the earlier
        // writes are taken back.
        int nth;
        const char *told; // in the one box the refusal shows; "" for none, and all of it done
    };
    const Case cases[] = {
        { true, "Kx7USER.DBF", DbfError::RecordGone, 1, "No record found!\nRecord : (0000000001)" },
        { true, "Kx7USER.DBF", DbfError::RecordGone, 2, "No record found!\nRecord : (0000000001)" },
        { true, "Kx7USER.DBF", DbfError::FileInUse, 1, "another program holds the table" },
        { true, "Kx7USER.DBF", DbfError::FileInUse, 2, "another program holds the table" },
        { true, "Kx7DTIME.DBF", DbfError::FileInUse, 1, "another program holds the table" },
        { true, "Kx7DTIME.DBF", DbfError::RecordGone, 1, "" },
        { false, "Kx7USER.DBF", DbfError::RecordGone, 1, "No record found!\nRecord : (0000000001)" },
        { false, "Kx7USER.DBF", DbfError::FileInUse, 2, "another program holds the table" },
        { false, "Kx7DTIME.DBF", DbfError::FileInUse, 1, "another program holds the table" },
        { false, "Kx7DTIME.DBF", DbfError::RecordGone, 1, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.adding ? "Add " : "Delete ") + c.file + " " + DbfError::codeName(c.code) + " "
            + std::to_string(c.nth));
        // The state of the completed change: both days after an add, and neither after a delete,
        // as Wednesday is the one leave there is to delete.
        const auto after = c.adding ? both : none;
        boxes.clear();
        {
            const DbfRefusal::Scoped refused(QLatin1String(c.file), c.code, c.nth);
            if (c.adding)
                addDay(true);
            else
                deleteRow(0);
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        QStringList told;
        // Delete asks its question in a box as well, so question boxes are left out before the
        // refusals are counted.
        for (const auto &box : boxes.boxes())
            if (!box.question)
                told << box.text();
        if (!*c.told) {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            // The switch leaves the day record in the file, where a real one has gone.
            auto expected = after;
            // The leave change goes through but the mark on its day does not move: adding leaves
            // Tuesday's entry 3 empty, deleting leaves Wednesday's entry 4 at "(AL)+F/Day+Pd".
            expected[c.adding ? 3 : 4] = wednesday[c.adding ? 3 : 4];
            EXPECT_EQ(state(), expected);
        } else {
            ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_TRUE(told[0].contains(QLatin1String(c.told))) << told[0].toStdString();
            EXPECT_EQ(state(), wednesday) << "nothing of the change";
            // The same Save (the entry stays while another program holds a
            // table) or the same Delete does all of it.
            boxes.clear();
            // The caption tells which way the refusal went. With the table in use the entry is
            // still open as "&Save", and one press finishes it; with the row gone the entry was
            // closed and has to be typed again.
            if (c.adding && form.bbnAdd()->text() == u"&Save")
                form.bbnAdd()->click();
            else if (c.adding)
                addDay(true);
            else
                deleteRow(0);
            for (const auto &box : boxes.boxes())
                EXPECT_TRUE(box.question) << box.text().toStdString();
            EXPECT_EQ(state(), after);
        }
        // Wednesday alone again for the next case.
        if (c.adding)
            deleteRow(0);
        else
            addDay(false);
        // An ASSERT, because each case starts from this state; going on from another one would
        // make the later failures meaningless.
        ASSERT_EQ(state(), wednesday);
    }
}

// A leave date left showing a month it could not take still holds the date
// before it: Save refuses with a box naming the entry and adds no leave.
TEST_F(LeaveForms, ApplicationDateLeftShowingWhatItCannotHoldIsRefusedNamingIt)
{
    addUser(kAnn, "Ann", "OPS");
    openTables();
    TfrmLvApply form;
    form.show();
    ModalSafetyNet net;
    form.bbnAdd()->click();
    form.dtpLvDate()->setFocus();
    form.dtpLvDate()->setSelectedSection(QDateTimeEdit::MonthSection);
    // There is no month 13, so the editor is left with text it can't accept while its date value
    // stays the old one. Saving date() without a look at the text would store a day the operator
    // did not ask for.
    QTest::keyClicks(form.dtpLvDate(), QStringLiteral("13"));
    ASSERT_FALSE(form.dtpLvDate()->hasAcceptableInput());
    // Taken before the click, as the box must repeat the text exactly as it stood on the screen.
    // The caption in the expected message is compared letter by letter, including its spelling.
    const QString shown = form.dtpLvDate()->text();
    boxes.clear();
    form.bbnAdd()->click();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text(), QStringLiteral("Invalid data entry!\nLeave Aplication Date : ") + shown);
    EXPECT_FALSE(db().LeaveTable.hasRecord());
}

TEST_F(LeaveForms, ApplicationWithoutTypeStoresUntranslatedNA)
{
    addUser(kAnn, "Ann", "OPS");
    openTables();
    TfrmLvApply form;
    form.show();
    // Begins an entry and saves it at once, with no type picked. The date left in the form is
    // today's, which is why the row is found under Tuesday, and a leave without a type is not
    // annual.
    form.bbnAdd()->click();
    form.bbnAdd()->click();
    EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_TYPE"], "N/A");
    EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_ISANN"], "N");
}

TEST_F(LeaveForms, ApplicationCancelRestoresCaptionsAndButtons)
{
    addUser(kAnn, "Ann", "OPS");
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y");
    openTables();
    TfrmLvApply form;
    form.show();
    // Both ways into editing must be undone alike. While editing, the Close button acts as Cancel,
    // so pressing it leaves the form open with its captions, tag, grid and disabled date as they
    // were before.
    for (QPushButton *first : { form.bbnAdd(), form.bbnMod() }) {
        first->click();
        EXPECT_EQ(form.bbnClose()->text(), "&Cancel");
        EXPECT_FALSE(form.bbnDel()->isVisible());
        form.bbnClose()->click();
        EXPECT_EQ(form.windowTitle(), "Leave Application Setting");
        EXPECT_EQ(form.bbnClose()->text(), "&Close");
        EXPECT_EQ(form.bbnAdd()->text(), "&Add");
        EXPECT_EQ(form.bbnMod()->text(), "&Modify");
        for (QPushButton *b :
            { form.bbnAdd(), form.bbnMod(), form.bbnDel(), form.bbnRep(), form.bbnLvSlip(), form.bbnFind() })
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(form.bbnClose()->property("tag").toInt(), 0);
        EXPECT_TRUE(form.dbgLvApply()->isEnabled());
        EXPECT_FALSE(form.dtpLvDate()->isEnabled());
    }
    EXPECT_EQ(column("Kx7LEAVE.DBF", "I_Name", "T_DATE"), QStringList({ kTue }));
}

TEST_F(LeaveForms, MedicalFeeInputRules)
{
    addUser(kAnn, "Ann", "OPS");
    openTables();
    TfrmLvApply form;
    form.show();
    form.bbnAdd()->click();
    QLineEdit *fee = form.medExpenses();
    fee->setFocus();
    QTest::keyClicks(fee, "1.5");
    EXPECT_TRUE(boxes.boxes().empty());
    // A point deleted and typed again is not a second point.
    QTest::keyClick(fee, Qt::Key_Backspace);
    // The two backspaces take away the 5 and then the point, leaving "1". The count of points has
    // to fall with it, or the point of ".2" would be refused as a second one.
    QTest::keyClick(fee, Qt::Key_Backspace);
    QTest::keyClicks(fee, ".2");
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(fee->text(), "1.2");
    EXPECT_EQ(form.decimalPoints(), 1);
    QTest::keyClicks(fee, ".");
    ASSERT_EQ(boxes.errors(), QStringList({ "Invalid data entry!" }));
    // A second point clears the whole field and not just the character, and the count starts again
    // from 0.
    EXPECT_EQ(fee->text(), "");
    EXPECT_EQ(form.decimalPoints(), 0);

    const struct
    {
        const char *typed;
        const char *after;
        bool kept;
    } exits[] = { { "12.50", "12.50", true }, { "", "0.00", false }, { "1a", "0.00", false }, { "-3", "0.00", false } };
    for (const auto &e : exits) {
        // Leaving the field keeps a valid amount as typed, with its trailing zero. An empty field,
        // letters or a minus sign turn into 0.00, and the result false tells that the text was
        // replaced.
        fee->setText(QLatin1String(e.typed));
        EXPECT_EQ(form.medExpensesExit(), e.kept) << e.typed;
        EXPECT_EQ(fee->text(), QLatin1String(e.after));
    }
}

// A fee that is no number, however it came into the field (pasted, or Save
// pressed without leaving it), is refused at Save with the field named, and
// nothing is written; never stored as 0.
TEST_F(LeaveForms, AFeeThatIsNoNumberIsRefusedAtSaveWithTheFieldNamed)
{
    addUser(kAnn, "Ann", "OPS");
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y", "12.5");
    openTables();
    TfrmLvApply form;
    form.show();
    ModalSafetyNet net;
    // Set with setText below, which passes by the checks made on each key press. The list covers
    // trailing letters, two points, a minus sign, a lone point and letters outside Latin.
    for (const char *fee : { "1a", "1.2.3", "-3", ".", "\u0414\u0412" }) {
        SCOPED_TRACE(fee);
        for (QPushButton *save : { form.bbnAdd(), form.bbnMod() }) {
            boxes.clear();
            form.dbgLvApply()->selectRow(0);
            save->click();
            // Tuesday already has a leave. Moving the new entry to Wednesday makes sure that Save
            // stops at the fee and not at a duplicate key.
            if (save == form.bbnAdd())
                form.dtpLvDate()->setDate(QDate(2024, 3, 6));
            form.medExpenses()->setText(QString::fromUtf8(fee));
            save->click();
            EXPECT_EQ(boxes.errors(), QStringList { "Invalid data entry! (Medical Fee)" });
            EXPECT_EQ(form.medExpenses()->text(), QString::fromUtf8(fee));
            EXPECT_TRUE(form.windowTitle().endsWith(save == form.bbnAdd() ? " - Add" : " - Modify"))
                << form.windowTitle().toStdString();
            // The refused entry is still open, so Cancel has to end it before the files are
            // checked and the next button is tried.
            form.bbnClose()->click();
            EXPECT_EQ(row("Kx7LEAVE.DBF", "I_Name", kAnn + kTue)["T_EXP"].toDouble(), 12.5);
            EXPECT_TRUE(row("Kx7LEAVE.DBF", "I_Name", kAnn + QStringLiteral("2024/03/06")).empty());
        }
    }
}

TEST_F(LeaveForms, ApplicationFindsByCardStaffCodeOrName)
{
    addUser(kAnn, "Ann", "OPS");
    addUser(kBob, "Bob", "OPS");
    addUser(kCid, "Cid", "OPS");
    addLeave(kBob, "Bob", "OPS", kWed, "SL", "N", "Y", "N");
    openTables();
    ModalSafetyNet net;
    TfrmLvApply form;
    form.show();
    const struct
    {
        // Used twice: it picks the radio item in the search dialog and the edit box to fill, where
        // 0 is card, 1 is staff code and 2 is name.
        int kind;
        const char *typed;
        QString shown;
        bool found;
    } cases[] = {
        { 0, " 2", kBob, true }, // trimmed and padded with zeros
        { 1, "S3", kCid, true }, { 2, "Ann", kAnn, true }, { 2, "Bz", kCid, false }, // the nearest row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        onNextModal<TFindCardForm>([&c](TFindCardForm &find) {
            find.CardDetailBox()->setItemIndex(c.kind);
            QLineEdit *edits[] = { find.CardNo(), find.StaffCode(), find.Name() };
            edits[c.kind]->setText(QLatin1String(c.typed));
            find.accept();
        });
        form.bbnFind()->click();
        EXPECT_EQ(child<QLineEdit>(form, "edtCardNo")->text(), c.shown);
        EXPECT_EQ(boxes.errors().isEmpty(), c.found);
        // A search by code or name needs another index on the shared card table. If that one
        // stayed in place, later lookups by card number would search the wrong key.
        EXPECT_EQ(db().UserTable.indexName().toUpper(), "I_CARDNO") << "the index is put back";
    }
    // Bob's leave row shows once Bob is found.
    onNextModal<TFindCardForm>([](TFindCardForm &find) {
        find.CardDetailBox()->setItemIndex(0);
        find.CardNo()->setText(QStringLiteral("2"));
        find.accept();
    });
    form.bbnFind()->click();
    EXPECT_EQ(form.bbnLvType()->text(), "SL");
    EXPECT_EQ(form.dbgLvApply()->gridModel()->rowCount(), 1);
}

// ---------------------------------------------------------------- balance form

TEST_F(LeaveForms, BalanceFormComputeAllWithNoCardUsersWritesNothing)
{
    openTables();
    TCalculateLeaveBalanceForm form;
    form.show();
    boxes.answer(mrYes);
    // With an empty table the run still asks its question and reports completion, so two boxes are
    // expected and no row is made.
    child<QPushButton>(form, "CalAll")->click();
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].lines.Line1, "Process completed!");
    EXPECT_TRUE(column("Kx7USER.DBF", "I_CARDNO", "T_CARDNO").isEmpty());
    EXPECT_EQ(form.mode(), 0);

    // With card users every balance is computed; Close hides the form.
    addUser(kAnn, "Ann", "OPS", "14", "2.5");
    addUser(kBob, "Bob", "OPS", "3", "");
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "N", "Y");
    // The shared table was opened while it was still empty; it is opened again after the two rows
    // were added through another handle.
    db().OpenUserTable();
    boxes.answer(mrYes);
    child<QPushButton>(form, "CalAll")->click();
    // 14 plus 2.5 carried over minus half a day of annual leave is 16.0. Bob's empty carried-over
    // field counts as 0, which leaves 3.0.
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kAnn)["T_LBAL"], "16.0");
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kBob)["T_LBAL"], "3.0");
    child<QPushButton>(form, "bbnClose")->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LeaveForms, BalanceFormComputeAllGoesOnPastRefusedCardsAndNamesThem)
{
    // One card between two that can't be computed: x1 is no number, and 9999 plus 9999 is too
    // large for the field. Bob's 3 plus 1 must still be written as 4.0, while the other two keep
    // the 0.0 they were stored with.
    addUser(kAnn, "Ann", "OPS", "x1", "0"); // no number
    addUser(kBob, "Bob", "OPS", "3", "1");
    addUser(kCid, "Cid", "OPS", "9999", "9999"); // 19998.0 does not fit
    openTables();
    TCalculateLeaveBalanceForm form;
    form.show();
    boxes.answer(mrYes);
    child<QPushButton>(form, "CalAll")->click();
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kBob)["T_LBAL"], "4.0") << "the card after a refused one is computed";
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kAnn)["T_LBAL"], "0.0");
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kCid)["T_LBAL"], "0.0");
    // Refusals are gathered during the walk and told at the end in one box, card by card with the
    // reason, in place of the completion message.
    ASSERT_EQ(boxes.boxes().size(), 2u) << "the question and one box for every refusal";
    const auto &told = boxes.boxes()[1];
    EXPECT_EQ(told.kind, 1);
    EXPECT_EQ(told.lines.Line1, "Leave balance not recomputed for:");
    EXPECT_EQ(told.lines.Line2,
        kAnn + " ('x1' is not a valid floating point value), " + kCid + " (Leave balance out of range!)");
    EXPECT_EQ(form.mode(), 0);
    EXPECT_FALSE(form.pnlProgress()->isVisible());
}

TEST_F(LeaveForms, BalanceFormComputeAllListsACardWhoseRowFailsAndGoesOn)
{
    addUser(kAnn, "Ann", "OPS", "3", "1");
    addUser(kBob, "Bob", "OPS", "5", "0");
    addUser(kCid, "Cid", "OPS", "7", "0");
    openTables();
    // Another handle is editing Bob's row: his balance cannot be written.
    DbfTable other;
    other.open(sysData(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes);
    other.setIndex(QStringLiteral("I_CARDNO"));
    ASSERT_TRUE(other.findKey(kBob));
    // Puts Bob's row in edit state on a second handle, so the balance form can't write it. The
    // edit is cancelled before the files are read back, and Bob's balance still has its starting
    // 0.0.
    other.edit();
    TCalculateLeaveBalanceForm form;
    form.show();
    boxes.answer(mrYes);
    child<QPushButton>(form, "CalAll")->click();
    other.cancel();
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kAnn)["T_LBAL"], "4.0");
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kBob)["T_LBAL"], "0.0");
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kCid)["T_LBAL"], "7.0") << "the card after the failed one is computed";
    ASSERT_EQ(boxes.boxes().size(), 2u) << "the question and the refusals, no error box, no \"Process completed!\"";
    const auto &told = boxes.boxes()[1];
    EXPECT_EQ(told.lines.Line1, "Leave balance not recomputed for:");
    EXPECT_TRUE(told.lines.Line2.startsWith(kBob + " (")) << told.lines.Line2.toStdString();
    EXPECT_TRUE(told.lines.Line2.contains("is being edited by another handle")) << told.lines.Line2.toStdString();
    EXPECT_EQ(form.mode(), 0);
}

TEST_F(LeaveForms, TheRunWideBalanceFormIsMadeOnceAndKept)
{
    // Two calls must give the same object, and the station must know it too, since other code asks
    // the station for this form.
    TCalculateLeaveBalanceForm &first = TCalculateLeaveBalanceForm::instance();
    EXPECT_EQ(station().leaveBalanceForm(), &first);
    EXPECT_EQ(&TCalculateLeaveBalanceForm::instance(), &first);
    EXPECT_TRUE(station().creationOrder().contains("leave balance form"));
}

// ---------------------------------------------------------------- rows held by key

// The leave forms stay open while the station works underneath them. The
// card import routine leaves the card table on the card it imported (the
// scheduled import puts it back; here it stands for any work that does not),
// and another form may move the leave table. Each case opens a form on Ann and her Tuesday,
// moves a shared table to another row while the operator types or while a
// box is up, then saves, deletes or recomputes: Ann's rows change as the
// operator asked, every other row stays as it was (read back with
// python3-dbfread), and a row that has gone is refused with its key.
TEST_F(LeaveForms, LeaveFormsWriteTheRowsTheOperatorChose)
{
    struct Case
    {
        const char *name;
        // Opens the form with Ann's Tuesday selected, before a shared table is moved. act then
        // does the operator's part together with the disturbance.
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog &)> act;
        QStringList users; // card|T_LBAL|T_LEXP
        QStringList leave; // T_INDEX|T_EXP
        const char *refused = nullptr; // "Record :" line of a "No record found!" box
        const char *annEntitlement = "10";
    };
    // The card import of card 0000000003 "CID IMPORT", once.
    const auto importCid = [this] {
        TPortalisUtil &util = station().portalisUtil();
        TFileStruRec rec;
        util.LoadCardImportLayout(rec);
        // One fixed-width line: card number, staff code padded to 15, name padded to 35, then two
        // dates of ten characters and a final 1, with nothing between them. The check below makes
        // sure that the shared card table really is left on the imported card, as the cases depend
        // on that.
        rec.cutLine(kCid + QStringLiteral("S").leftJustified(15) + QStringLiteral("CID IMPORT").leftJustified(35)
            + QStringLiteral("2024/01/012024/12/311"));
        ASSERT_EQ(util.ImportCardRecord(rec), CardImportResult::Inserted);
        ASSERT_EQ(db().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString(), kCid);
    };
    // Another form puts the leave table on a row of its own.
    const auto leaveTo = [this](const QString &key) {
        // Returns a mover holding its own copy of the key, so it can run later from inside a box.
        // The index name is put back afterwards, so that the row changes under the form but the
        // order does not.
        return [this, key] {
            StationTable &t = db().LeaveTable;
            const QString index = t.indexName();
            t.setIndex(QStringLiteral("I_Name"));
            ASSERT_TRUE(t.findKey(key));
            t.setIndex(index);
        };
    };
    const auto leaveToWednesday = leaveTo(kAnn + kWed);
    // Another station's operator deletes Ann's Tuesday.
    const auto deleteTuesday = [this] {
        DbfTable t;
        t.open(sysData(), QStringLiteral("Kx7LEAVE.DBF"), FindTableDef(QStringLiteral("Kx7LEAVE"))->indexes);
        t.setIndex(QStringLiteral("I_Name"));
        ASSERT_TRUE(t.findKey(kAnn + kTue));
        t.remove();
    };
    // The mover runs inside the next box only.
    const auto insideNextBox = [this](std::function<void()> move) {
        // The mover is emptied before it is run, so a further box, even one opened by the mover
        // itself, finds nothing to do. It sits behind a shared pointer because copies of the
        // handler must share that one state.
        auto pending = std::make_shared<std::function<void()>>(std::move(move));
        boxes.onBox = [pending](const ScriptedMessageService::Box &) {
            if (const auto run = std::exchange(*pending, {}))
                run();
        };
    };
    const auto application = [] {
        auto form = std::make_unique<TfrmLvApply>();
        form->show();
        form->dbgLvApply()->selectRow(0);
        EXPECT_EQ(form->dtpLvDate()->date(), QDate(2024, 3, 5));
        return std::unique_ptr<QDialog>(std::move(form));
    };
    const auto balance = [] {
        auto form = std::make_unique<TCalculateLeaveBalanceForm>();
        form->show();
        form->dbgLeave()->selectRow(0);
        return std::unique_ptr<QDialog>(std::move(form));
    };
    const auto bulkClear = [] {
        auto form = std::make_unique<TfrmLvBlkClr>();
        form->show();
        form->dbgLvData()->selectRow(0);
        EXPECT_EQ(form->edtCardNo()->text(), kAnn);
        return std::unique_ptr<QDialog>(std::move(form));
    };
    const auto lvApply = [](QDialog &d) -> TfrmLvApply & { return static_cast<TfrmLvApply &>(d); };
    // Modify, the fee typed, the mover, Save.
    const auto modifyFee = [&](std::function<void()> meanwhile) {
        // The mover is captured by value: this closure is stored in the case table and runs long
        // after modifyFee has returned.
        return [&, meanwhile](QDialog &d) {
            lvApply(d).bbnMod()->click();
            lvApply(d).medExpenses()->setText(QStringLiteral("9"));
            meanwhile();
            lvApply(d).bbnMod()->click();
        };
    };
    // The button pressed, its question answered Yes with the mover inside it.
    const auto yesTo = [&](const char *button, std::function<void()> inside) {
        return [&, button, inside](QDialog &d) {
            boxes.answer(mrYes);
            insideNextBox(inside);
            child<QPushButton>(d, button)->click();
        };
    };
    // The import stores 0.00 as balance. A case in which nothing computes the new card must leave
    // exactly that text, whereas Compute All rewrites it as 0.0.
    const QString cid = kCid + QStringLiteral("|0.00|0.0"); // as imported
    const QString bob = kBob + QStringLiteral("|0.0|3.0");
    const QString bobTue = kBob + kTue + QStringLiteral("|3.0");

    const Case cases[] = {
        { "leave application, Add, a card imported while the day is typed", application,
            [&](QDialog &d) {
                lvApply(d).bbnAdd()->click();
                lvApply(d).dtpLvDate()->setDate(QDate(2024, 3, 7));
                lvApply(d).medExpenses()->setText(QStringLiteral("4"));
                importCid();
                lvApply(d).bbnAdd()->click();
            },
            { kAnn + "|8.0|16.0", bob, cid },
            { kAnn + kTue + "|5.0", kAnn + kWed + "|7.0", bobTue, kAnn + kThu + "|4.0" } },
        { "leave application, Modify, a card imported while the fee is typed", application, modifyFee(importCid),
            { kAnn + "|8.0|16.0", bob, cid }, { kAnn + kTue + "|9.0", kAnn + kWed + "|7.0", bobTue } },
        { "leave application, Modify, the leave table moved while the fee is typed", application,
            modifyFee(leaveToWednesday), { kAnn + "|8.0|16.0", bob },
            { kAnn + kTue + "|9.0", kAnn + kWed + "|7.0", bobTue } },
        { "leave application, Modify, a card imported inside the balance's refusal", application,
            modifyFee([&] { insideNextBox(importCid); }), { kAnn + "|0.0|16.0", bob, cid },
            { kAnn + kTue + "|9.0", kAnn + kWed + "|7.0", bobTue }, nullptr, "x1" },
        { "leave application, Delete, a card imported inside the question", application, yesTo("bbnDel", importCid),
            { kAnn + "|9.0|7.0", bob, cid }, { kAnn + kWed + "|7.0", bobTue } },
        { "leave application, Delete, the leave table moved inside the question", application,
            yesTo("bbnDel", leaveToWednesday), { kAnn + "|9.0|7.0", bob }, { kAnn + kWed + "|7.0", bobTue } },
        { "leave application, Delete, the day deleted elsewhere inside the question", application,
            yesTo("bbnDel", deleteTuesday), { kAnn + "|0.0|12.0", bob }, { kAnn + kWed + "|7.0", bobTue },
            "Record : (00000000012024/03/05)" },
        { "balance, Compute This One, a card imported inside the question", balance, yesTo("CalOne", importCid),
            { kAnn + "|8.0|12.0", bob, cid }, { kAnn + kTue + "|5.0", kAnn + kWed + "|7.0", bobTue } },
        { "balance, Compute All, a card imported while the walk shows its progress", balance,
            [&](QDialog &d) {
                auto imported = std::make_shared<bool>(false);
                // Imports at the first move of the progress bar, while the walk over the cards is
                // under way. The flag is shared through a pointer so that later moves of the bar
                // do not import again.
                QObject::connect(child<QProgressBar>(d, "ggeProgress"), &QProgressBar::valueChanged, &d, [=] {
                    if (!std::exchange(*imported, true))
                        importCid();
                });
                boxes.answer(mrYes);
                child<QPushButton>(d, "CalAll")->click();
            },
            // The imported card is one of all the cards, computed in its turn.
            { kAnn + "|8.0|12.0", kBob + "|9.0|3.0", kCid + "|0.0|0.0" },
            { kAnn + kTue + "|5.0", kAnn + kWed + "|7.0", bobTue } },
        { "bulk clear, Delete, the leave table moved while the range is asked", bulkClear,
            [&](QDialog &d) {
                onNextModal<TGetDateRangeForm>([&](TGetDateRangeForm &range) {
                    range.StartDate()->setDate(QDate(2024, 3, 1));
                    range.EndDate()->setDate(QDate(2024, 3, 31));
                    // Moves the table to Bob's row while the range dialog is still open. The clear
                    // must go by the card chosen before: Ann loses both days, her balance is back
                    // at 10.0 and her fees at 12 minus 5 minus 7, while Bob's leave stays.
                    leaveTo(kBob + kTue)();
                    range.accept();
                });
                boxes.answer(mrYes);
                child<QPushButton>(d, "bbnDel")->click();
            },
            { kAnn + "|10.0|0.0", bob }, { bobTue } },
    };
    TPortalisDB &d = db();
    d.CreateFingerTable(d.FingerIDTable, QStringLiteral("Kx7FINGER"), true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The card user views of the data module stand on the file too.
        d.CloseUserTables();
        d.CreateUserTable(d.UserTable, QStringLiteral("Kx7USER"), true);
        d.CreateLeaveTable(d.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        addUser(kAnn, "Ann", "OPS", c.annEntitlement, "0", "12");
        addUser(kBob, "Bob", "OPS", "10", "0", "3");
        addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y", "5");
        addLeave(kAnn, "Ann", "OPS", kWed, "AL", "Y", "Y", "Y", "7");
        addLeave(kBob, "Bob", "OPS", kTue, "AL", "Y", "Y", "Y", "3");
        openTables();
        ModalSafetyNet net;
        boxes.clear();
        {
            std::unique_ptr<QDialog> form = c.open();
            c.act(*form);
        }
        // Drops a mover that found no box to run in; otherwise it would go off in a later case.
        boxes.onBox = {};
        const auto onDisk = [this](const char *file, const QStringList &fields) {
            // Reads the file without the station's own table code, giving each row as its fields
            // joined by a bar. Rows are compared in file order, so an added row comes last.
            return DbfReadBack(sysData() + u'/' + QLatin1String(file), fields).join(u' ').toStdString();
        };
        EXPECT_EQ(onDisk("Kx7USER.DBF", { "T_CARDNO", "T_LBAL", "T_LEXP" }), c.users.join(u' ').toStdString());
        EXPECT_EQ(onDisk("Kx7LEAVE.DBF", { "T_INDEX", "T_EXP" }), c.leave.join(u' ').toStdString());
        QStringList refusals;
        // Filters on this one message, as the question boxes and the refusal of the x1 entitlement
        // also appear in the list.
        for (const auto &box : boxes.boxes())
            if (box.lines.Line1 == u"No record found!")
                refusals << box.lines.Line2;
        EXPECT_EQ(refusals.join(u';').toStdString(), c.refused ? c.refused : "");
    }
}

// ---------------------------------------------------------------- bulk clear

// A leave row whose stored date has a day its month does not have: Delete
// names the field and still asks for the range, which clears as asked.
TEST_F(LeaveForms, BulkClearOfARowWhoseDateCannotBeReadNamesItAndGoesOn)
{
    addUser(kAnn, "Ann", "OPS", "10", "0", "100");
    // February 2024 has 29 days, so the stored date can't become a date value. The row lies
    // outside the March range asked for, while Ann's good row on Tuesday lies inside it and is the
    // one to go.
    addLeave(kAnn, "Ann", "OPS", QStringLiteral("2024/02/30"), "AL", "Y", "Y", "Y", "30");
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y", "30");
    openTables();
    ModalSafetyNet net;
    TfrmLvBlkClr form;
    form.show();
    form.dbgLvData()->selectRow(0);
    boxes.clear();
    bool asked = false;
    onNextModal<TGetDateRangeForm>([&](TGetDateRangeForm &range) {
        asked = true;
        range.StartDate()->setDate(QDate(2024, 3, 1));
        range.EndDate()->setDate(QDate(2024, 3, 31));
        range.accept();
    });
    boxes.answer(mrYes);
    form.bbnDelClick();
    EXPECT_TRUE(asked);
    // Named by Delete, and again as the row is shown afterwards.
    const QStringList errors = boxes.errors();
    // The number of errors is left open, and just the first is looked at: it has to give both the
    // caption of the field and the stored text.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(u"Leave Aplication Date") && errors[0].contains(u"2024/02/30"))
        << errors[0].toStdString();
    EXPECT_EQ(column("Kx7LEAVE.DBF", "I_Date", "T_DATE"), QStringList({ "2024/02/30" }));
}

TEST_F(LeaveForms, BulkClearClearsTheSelectedRowsCardAndKeepsTheListOrder)
{
    addUser(kAnn, "Ann", "OPS", "10", "0", "100");
    addUser(kBob, "Bob", "OPS", "10", "0", "50");
    // Ann's fees of 30 and 80 come to 110, more than her stored total of 100. Clearing both has to
    // stop at 0.0 and not go to minus 10.
    addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y", "30");
    addLeave(kAnn, "Ann", "OPS", kWed, "AL", "Y", "N", "Y", "80");
    addLeave(kBob, "Bob", "OPS", kTue, "AL", "Y", "Y", "Y", "50");
    addLeave(kBob, "Bob", "OPS", kWed, "AL", "Y", "Y", "Y", "0");
    openTables();
    ModalSafetyNet net;
    TfrmLvBlkClr form;
    form.show();
    form.cmbListBy()->setCurrentIndex(1); // date + card: Ann Tue, Bob Tue, Ann Wed, Bob Wed
    form.dbgLvData()->selectRow(0);
    EXPECT_EQ(form.edtCardNo()->text(), kAnn);
    // The range covers Bob's rows as well, so that they survive shows that the clear is limited to
    // the card of the selected row.
    onNextModal<TGetDateRangeForm>([](TGetDateRangeForm &range) {
        range.StartDate()->setDate(QDate(2024, 3, 1));
        range.EndDate()->setDate(QDate(2024, 3, 31));
        range.accept();
    });
    boxes.answer(mrYes);
    form.bbnDelClick();
    EXPECT_EQ(column("Kx7LEAVE.DBF", "I_Date", "T_CARDNO"), QStringList({ kBob, kBob }));
    auto user = row("Kx7USER.DBF", "I_CARDNO", kAnn);
    EXPECT_EQ(user["T_LEXP"].toDouble(), 0.0);
    EXPECT_EQ(user["T_LBAL"], "10.0");
    EXPECT_EQ(row("Kx7USER.DBF", "I_CARDNO", kBob)["T_LEXP"].toDouble(), 50.0);
    // The list order chosen by the operator has to survive the clear, both in the combo box and as
    // the index of the shared table.
    EXPECT_EQ(form.cmbListBy()->currentIndex(), 1);
    EXPECT_EQ(db().LeaveTable.indexName().toUpper(), "I_DATE");
    EXPECT_EQ(form.dbgLvData()->gridModel()->rowCount(), 2);
}

// ---------------------------------------------------------------- reports

class LeaveReports : public LeaveForms
{
protected:
    LeaveReports()
    {
        // Two cards with two leaves and one without. The four leaves cover full and half days,
        // paid and unpaid, in every pairing, so each report condition picks out a different set.
        // The apostrophe in a name and the empty amounts are there on purpose, for the text
        // conditions and the money format.
        addUser(kAnn, "Ann", "OPS", "10", "2", "12");
        addUser(kBob, "O'Brien", "ADM", "8", "0", "");
        addUser(kCid, "Cid", "OPS", "5", "1", "12.25");
        addLeave(kAnn, "Ann", "OPS", kTue, "AL", "Y", "Y", "Y", "12", "cold");
        addLeave(kAnn, "Ann", "OPS", kThu, "SL", "N", "N", "N", "12.5");
        addLeave(kBob, "O'Brien", "ADM", kWed, "AL", "Y", "N", "Y", "");
        addLeave(kBob, "O'Brien", "ADM", kThu, "SL", "N", "Y", "N", "12.25");
    }
};

TEST_F(LeaveReports, CriteriaSelectTheWorkTableRows)
{
    using Range = std::pair<QString, QString>;
    using C = LeaveReportCriteria;
    const struct Case
    {
        const char *name;
        QString start;
        QString end;
        // Changes the criteria for one case; whatever it leaves alone stays unset and does not
        // limit the rows. Start and end days both belong to the range, as the one-day case shows.
        std::function<void(C &)> set;
        QStringList keys; // card + date, in print order
    } cases[] = {
        { "every day of the range", kTue, kThu, [](C &) {}, { kAnn + kTue, kAnn + kThu, kBob + kWed, kBob + kThu } },
        { "one day", kWed, kWed, [](C &) {}, { kBob + kWed } },
        { "cards", kTue, kThu,
            [](C &c) {
                c.cards = Range { kBob, kBob };
            },
            { kBob + kWed, kBob + kThu } },
        { "a name with an apostrophe", kTue, kThu,
            [](C &c) {
                c.names = Range { "O'Brien", "O'Brien" };
            },
            { kBob + kWed, kBob + kThu } },
        { "leave types", kTue, kThu,
            [](C &c) {
                c.types = Range { "SL", "SL" };
            },
            { kAnn + kThu, kBob + kThu } },
        { "annual", kTue, kThu, [](C &c) { c.annual = true; }, { kAnn + kTue, kBob + kWed } },
        { "department", kTue, kThu, [](C &c) { c.department = QStringLiteral("ADM"); }, { kBob + kWed, kBob + kThu } },
        { "full days, paid", kTue, kThu,
            [](C &c) {
                c.fullDay = true;
                c.paid = true;
            },
            { kAnn + kTue } },
        { "half days, unpaid", kTue, kThu,
            [](C &c) {
                c.fullDay = false;
                c.paid = false;
            },
            { kAnn + kThu } },
        { "start after end", kThu, kTue, [](C &) {}, {} },
    };
    const auto criteria = [](const Case &c) {
        C out;
        out.startDate = c.start;
        out.endDate = c.end;
        c.set(out);
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The returned count and the rows of the work table are both checked. The table holds the
        // rows of this run alone, so each run replaces what the run before had left.
        EXPECT_EQ(FillLeaveReport(db(), criteria(c)), c.keys.size());
        EXPECT_EQ(column("Kx7LVREPORT.DBF", "I_Name", "T_INDEX"), c.keys);
    }
    // The last report is printed: names, dd/mm/yyyy dates and decoded flags.
    FillLeaveReport(db(), criteria(cases[0]));
    TR_LeaveForm report(db().LeaveReportTable);
    const QString text = pdfText(report, "leave.pdf");
    EXPECT_TRUE(text.contains("Leave Application Setting Report"));
    EXPECT_TRUE(QRegularExpression("Ann\\s+0000000001\\s+05/03/2024\\s+OPS\\s+Clerk\\s+AL\\s+Yes\\s+Full Day")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression("O'Brien\\s+0000000002\\s+07/03/2024\\s+ADM\\s+Clerk\\s+SL\\s+No\\s+Full Day")
                    .match(text)
                    .hasMatch());
    // The report reads the shared work table, so it is closed only after the PDF has been made and
    // checked.
    db().LeaveReportTable.close();
}

TEST_F(LeaveReports, ReportFormSaysNoRecordFoundWhenNothingPasses)
{
    openTables();
    TLeaveReportForm form;
    TLeaveReportForm::Preset p;
    p.date = QDate(2024, 3, 7);
    p.cardNo = kAnn;
    p.staffName = QStringLiteral("Ann");
    p.leaveType = QStringLiteral("AL");
    form.preset(p);
    form.show();
    // The preset date is 7 March; setting the end back to 1 March leaves no day that can pass, and
    // the form has to say so.
    child<QDateEdit>(form, "EndDate")->setDate(QDate(2024, 3, 1));
    child<QPushButton>(form, "bbnReport")->click();
    EXPECT_EQ(boxes.errors(), QStringList({ "No record found!" }));
}

TEST_F(LeaveReports, SlipListsEveryCardUserWithItsLeaveDays)
{
    TR_LeaveSlipForm slip;
    slip.select({});
    const QString text = pdfText(slip, "slip.pdf");
    EXPECT_TRUE(text.contains("Leave Application Slip"));
    const QStringList lines = text.split(u'\n');
    // Gives the first line holding the text, or -1. The card numbers head each card user's block,
    // so their line numbers also mark where the leave lines of one card end and those of the next
    // begin.
    const auto lineOf = [&](const QString &what) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(what))
                return i;
        return -1;
    };
    const int ann = lineOf(kAnn), bob = lineOf(kBob), cid = lineOf(kCid);
    // These checks prove the card order and keep the slices below valid, as they are cut out
    // between one card's line and the next.
    ASSERT_GE(ann, 0);
    ASSERT_GT(bob, ann);
    ASSERT_GT(cid, bob);
    // Money with two decimals: 12 12.00, 12.5 12.50, 12.25 12.25, empty 00.00.
    EXPECT_TRUE(lines[ann].contains("12.00")) << lines[ann].toStdString();
    EXPECT_TRUE(lines[bob].contains("00.00")) << lines[bob].toStdString();
    EXPECT_TRUE(lines[cid].contains("12.25")) << lines[cid].toStdString();
    const QString annDays = lines.mid(ann + 1, bob - ann - 1).join(u'\n');
    EXPECT_TRUE(
        QRegularExpression("05/03/2024\\s+AL\\s+Yes\\s+Full Day\\s+12.00\\s+cold\\s+Yes").match(annDays).hasMatch())
        << annDays.toStdString();
    EXPECT_TRUE(QRegularExpression("07/03/2024\\s+SL\\s+No\\s+Half Day\\s+12.50\\s+No").match(annDays).hasMatch());
    EXPECT_LT(annDays.indexOf("05/03/2024"), annDays.indexOf("07/03/2024")) << "date order";
    const QString bobDays = lines.mid(bob + 1, cid - bob - 1).join(u'\n');
    EXPECT_TRUE(bobDays.contains("12.25"));
    EXPECT_TRUE(QRegularExpression("06/03/2024\\s+AL\\s+Yes\\s+Half Day\\s+00.00").match(bobDays).hasMatch())
        << bobDays.toStdString();
    const QString cidDays = lines.mid(cid + 1).join(u'\n');
    EXPECT_FALSE(cidDays.contains("/2024")) << "a card user without leave prints no leave lines";
}

TEST_F(LeaveReports, SlipsColumnTitlesArePrintedWholeInsideTheirBoxes)
{
    TR_LeaveSlipForm slip;
    slip.select({});
    // Keeps the prepared pages as well as the PDF, because the check compares the boxes laid out
    // on the first page with the words found in the file. CutTexts lists the titles that do not
    // come out whole, so an empty list is the pass.
    const ReportPages pages = slip.report()->prepare();
    const QString pdf = m_out.filePath(QStringLiteral("slip-titles.pdf"));
    ASSERT_TRUE(pages.savePdf(pdf));
    const QStringList titles { "Leave Application Slip", "Card No", "Staff Name", "Staff Code", "Department",
        "Job Title", "Leave B/F", "Leave Ent.", "Leave Bal.", "Tot.Expense", "Date", "Type", "Paid Leave",
        "Full/Half Day", "Medical Fee", "Remarks", "Annual Leave" };
    EXPECT_EQ(CutTexts(pages.page(0), pdfWords(pdf), titles).join(u'\n').toStdString(), "");
}

// A date of the report options left without its day still holds the
// date before it: OK refuses with a box naming the entry and
// neither reports nor closes, whichever form handles its own OK.
TEST_F(LeaveReports, OptionsRefuseADateLeftShowingWhatItCannotHoldNamingIt)
{
    openTables();
    TLeaveReportForm report;
    TSelectLeaveSlipForm slip;
    // The slip form's date boxes are disabled until this is ticked, and a disabled box would take
    // no key.
    child<QCheckBox>(slip, "chbDate")->setChecked(true);
    const struct
    {
        QDialog *form;
        const char *date;
        const char *ok;
        const char *caption;
    } cases[] = { { &report, "EndDate", "bbnReport", "Leave Application Date To" },
        { &slip, "SDate", "bbnOK", "Transaction Date Start Date" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        c.form->show();
        ModalSafetyNet net;
        QDateEdit *date = child<QDateEdit>(*c.form, c.date);
        ASSERT_TRUE(date->isEnabled());
        date->setFocus();
        date->setSelectedSection(QDateTimeEdit::DaySection);
        // Empties the day section, leaving text that is no date while the old date is still held
        // as the value.
        QTest::keyClick(date, Qt::Key_Backspace);
        ASSERT_FALSE(date->hasAcceptableInput()) << date->text().toStdString();
        const QString shown = date->text();
        boxes.clear();
        child<QPushButton>(*c.form, c.ok)->click();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text().toStdString(),
            (QStringLiteral("Invalid data entry!\n") + QLatin1String(c.caption) + QStringLiteral(" : ") + shown)
                .toStdString());
        EXPECT_TRUE(c.form->isVisible());
        // Still open after the refusal, so it has to be closed here before the next form is shown
        // and given the focus.
        c.form->reject();
    }
}

TEST_F(LeaveReports, SlipSelectionFollowsItsBoxes)
{
    addRow("Kx7DEPART.DBF", { { "T_NAME", "ADM" }, { "T_DESC", "Admin" } });
    addRow("Kx7DEPART.DBF", { { "T_NAME", "OPS" }, { "T_DESC", "Operations" } });
    TSelectLeaveSlipForm form;
    form.show();
    QDateEdit *start = child<QDateEdit>(form, "SDate");
    EXPECT_EQ(start->date(), QDate(2024, 3, 5)) << "today";
    EXPECT_FALSE(start->isEnabled());
    // With nothing touched the slip is for the current card alone: first and last card are the
    // same. A condition that is switched off is passed as an absent value or an empty date, not as
    // a range that covers everything.
    LeaveSlipSelection s = form.selection();
    ASSERT_TRUE(s.cards.has_value());
    EXPECT_EQ(s.cards->first, kAnn) << "the grid's current card user";
    EXPECT_EQ(s.cards->second, kAnn);
    EXPECT_FALSE(s.department.has_value()) << "all departments: no condition";
    EXPECT_TRUE(s.startDate.isEmpty());

    child<QCheckBox>(form, "chbAllCard")->setChecked(true);
    child<QCheckBox>(form, "chbAllDept")->setChecked(false);
    child<QCheckBox>(form, "chbDate")->setChecked(true);
    // Row 1 of the department grid is OPS, as ADM comes first. The two date boxes have not been
    // touched, so both ends of the range are today's.
    child<TableGrid>(form, "dbgDept")->selectRow(1);
    s = form.selection();
    EXPECT_FALSE(s.cards.has_value());
    EXPECT_EQ(s.department.value_or(QString()), "OPS");
    EXPECT_EQ(s.startDate, kTue);
    EXPECT_EQ(s.endDate, kTue);

    // One department, every day: Ann and Cid of OPS only.
    s.startDate.clear();
    s.endDate.clear();
    TR_LeaveSlipForm slip;
    slip.select(s);
    const QString text = pdfText(slip, "ops.pdf");
    EXPECT_TRUE(text.contains(kAnn));
    EXPECT_TRUE(text.contains(kCid));
    EXPECT_FALSE(text.contains(kBob));
}

TEST(SlipMoneyTest, TwoDecimals)
{
    const struct
    {
        const char *value;
        const char *printed;
    } cases[] = { { "12", "12.00" }, { "12.5", "12.50" }, { "12.25", "12.25" }, { "", "00.00" }, { "0.125", "0.125" } };
    // The text is filled up to two decimals and not rounded: 12.5 gains a zero, while 0.125 stays
    // as it is. An empty amount prints as 00.00.
    for (const auto &c : cases)
        EXPECT_EQ(SlipMoney(QLatin1String(c.value)), QLatin1String(c.printed)) << c.value;
    // The second function takes numbers written with six decimals and drops the spare zeros, so
    // both give the same text for the same amount.
    EXPECT_EQ(SlipMoneyOfNumber(QStringLiteral("12.500000")), "12.50");
    EXPECT_EQ(SlipMoneyOfNumber(QStringLiteral("12.000000")), "12.00");
}

// ---------------------------------------------------------------- menu

TEST_F(LeaveForms, MenuButtonsFollowTheirRightsDigits)
{
    // In the order of the expected flags: the first four follow digits 1 to 4 of the leave row,
    // and the last follows the third digit of the card row.
    const char *const buttons[] = { "spbLType", "spbLApply", "spbBLClear", "spbReCom", "spbCardUser" };
    const struct
    {
        const char *name;
        QString leave; // items 1 to 4 of row (4, 2)
        char card; // item 3 of row (2, 2)
        bool enabled[5];
    } cases[] = {
        { "FFF0", QStringLiteral("FFF0"), 'F', { true, true, true, false, true } },
        { "lower case a", QStringLiteral("aFFF"), 'a', { false, true, true, true, false } },
        { "digits", QStringLiteral("1900"), '9', { true, true, false, false, true } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is filled up to its fifty digits. In 1900 the 1 and the 9 enable their buttons
        // and the zeros do not; a lower case a disables, where a capital F enables.
        CurrentUser().item(4, 2) = c.leave + QString(46, u'0');
        CurrentUser().item(2, 2) = QStringLiteral("FF") + QChar(QLatin1Char(c.card)) + QString(47, u'F');
        TfrmSLMMenu menu;
        menu.show();
        EXPECT_EQ(menu.windowTitle(), "Leave Application Management Menu Options");
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(menu.button(QLatin1String(buttons[b]))->isEnabled(), c.enabled[b]) << buttons[b];
    }
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("StaffLeave1")));
}

TEST_F(LeaveForms, MenuWrapsTheApplicationAndKeepsTheBalanceForm)
{
    TPortalisDB &d = db();
    d.CreateMenuTable(d.MenuTable, QStringLiteral("Kx7MENU"), true);
    d.CreateMenuItemTable(d.MenuItemTable, QStringLiteral("Kx7MENUITEM"), true);
    d.CreateTimeSetTable(d.TimeSetTable, QStringLiteral("Kx7TIMESET"), true);
    d.CreateTimeZoneTable(d.TimeZoneTable, QStringLiteral("Kx7TIMEZONE"), true);
    d.OpenCommonSettingTables();
    openTables();
    ModalSafetyNet net;
    TfrmSLMMenu menu;
    menu.show();
    bool closedMeanwhile = false;
    onNextModal<TfrmLvApply>([&](TfrmLvApply &form) {
        // Looked at from inside the dialog, as the tables are open both before and after it; from
        // the outside the closing could not be seen.
        closedMeanwhile = !d.TimeSetTable.active() && !d.MenuTable.active();
        form.reject();
    });
    menu.button(QStringLiteral("spbLApply"))->click();
    EXPECT_TRUE(closedMeanwhile) << "the common setting tables are closed while the form is open";
    EXPECT_TRUE(d.TimeSetTable.active());
    EXPECT_TRUE(d.MenuTable.active());

    QWidget *shown = nullptr;
    // Opened and closed twice: the second round works just if closing the form in the first round
    // has hidden it without destroying it. Both rounds must show the object the station holds.
    for (int i = 0; i < 2; ++i) {
        onNextModal<TCalculateLeaveBalanceForm>([&](TCalculateLeaveBalanceForm &form) {
            shown = &form;
            child<QPushButton>(form, "bbnClose")->click();
        });
        menu.button(QStringLiteral("spbReCom"))->click();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(station().leaveBalanceForm(), shown) << "the run-wide form, not freed";
    }
}

} // namespace
