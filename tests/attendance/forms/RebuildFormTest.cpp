// The rebuild dialog offscreen on a temporary station: its settings in
// TARVIN.INI, its handlers, and a rebuild through the message-box service.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "TextLog.h"
#include "attendance/forms/AttendanceForms.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "attendance/forms/TShowMsgFrom.h"
#include "attendance/forms/TViewListForm.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// Drives the rebuild dialog through its controls on a temporary station and checks what ends up in
// the settings file, the day table and the message boxes. SetUp creates the tables and fills in
// two card users, two shifts and three doors, and the counts expected by the tests come from these
// rows. Settings must be written with setIni before a form is constructed, because the form takes
// them up at that point. Answers to questions are given to m_boxes before the click that raises
// the box, and modal viewers are met by a handler placed before the button that opens them.
class RebuildForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPortalisDB &db = m_station.station().portalisDB();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateShiftTable(db.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
        db.CreateLeaveTable(db.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        db.CreateDailyDetailTimeAttTable(db.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        // T_TIMEATT decides which doors count for attendance: of these three rows Front and Side
        // are listed and Back is left out, which doorList() and the door viewer are both checked
        // against.
        addRow("Kx7DOOR.DBF", { { "T_NAME", "Front" }, { "T_TIMEATT", "Y" } });
        addRow("Kx7DOOR.DBF", { { "T_NAME", "Back" }, { "T_TIMEATT", "N" } });
        addRow("Kx7DOOR.DBF", { { "T_NAME", "Side" }, { "T_TIMEATT", "Y" } });
        // Two card users on different shifts: a rebuild of one day over all cards therefore gives
        // two day records, the number dayCount() is compared with.
        addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000001" }, { "T_SHIFT", "DAY" }, { "T_DEPART", "OPS" } });
        addRow("Kx7USER.DBF", { { "T_CARDNO", "0000000002" }, { "T_SHIFT", "NIGHT" }, { "T_DEPART", "OPS" } });
        addRow("Kx7SHIFT.DBF", { { "T_NAME", "DAY" } });
        addRow("Kx7SHIFT.DBF", { { "T_NAME", "NIGHT" } });
        RegisterAttendanceForms();
    }

    // The picker and the opener are kept outside the fixture, while their handlers capture a
    // test's locals or the fixture itself. Dropping them here keeps a later test from calling into
    // objects that are gone; it runs for tests that set neither as well.
    void TearDown() override
    {
        SetCardUserPicker({});
        UnregisterOpener(QStringLiteral("TfrmSltWSData"));
    }

    // Appends one record through a table object of its own, opened with the indexes defined for
    // the file so that the new row gets its index entries. The file has to be a name FindTableDef
    // knows, as its result is used directly.
    void addRow(const char *file, const std::map<QString, QString> &values)
    {
        DbfTable t;
        t.open(m_station.station().portalisDB().SysDataPath(), QLatin1String(file),
            FindTableDef(QLatin1String(file))->indexes);
        t.append();
        for (const auto &[name, value] : values)
            t.fieldByName(name).setAsString(value);
        t.post();
    }

    QString iniPath() { return m_station.station().filePath(QStringLiteral("TARVIN.INI")); }
    // The raw content, for tests that must show nothing was written at all; a comparison by key
    // would miss an added or reordered line. A file that cannot be opened reads as empty.
    QByteArray iniBytes()
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // TARVIN.INI as the station would read it from the disk.
    int iniValue(const char *key)
    {
        IniFile ini(iniPath());
        ini.load();
        // -99 is the answer for a missing key. No setting under test has that value, so a key that
        // was not written cannot pass for one written as 0.
        return ini.readInteger(QStringLiteral("Attendance"), QLatin1String(key), -99);
    }
    // Goes through the station's own settings object and saves it, so the values in memory and on
    // the disk agree before a form is built. Keys that are not named keep what they had, which
    // matters when one test calls this more than once.
    void setIni(const std::map<const char *, int> &values)
    {
        IniFile &ini = m_station.station().settings();
        for (const auto &[key, value] : values)
            ini.writeInteger(QStringLiteral("Attendance"), QLatin1String(key), value);
        ini.save();
    }

    // Opens the table anew, so the count is of records that reached the file. It covers the whole
    // table and not one day, so a test that rebuilds repeatedly has to empty the table in between.
    int dayCount()
    {
        DbfTable t;
        t.open(m_station.station().portalisDB().SysDataPath(), QStringLiteral("Kx7DTIME.DBF"));
        return t.recordCount();
    }

    // Reaches controls by their object name. EXPECT_NE reports a miss with the name but does not
    // stop the test, so the null pointer still goes back to the caller.
    template<class T> static T *child(QWidget &form, const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared first and so destroyed last: the message service and the safety net go before the
    // station does.
    TempStation m_station;
    ScriptedMessageService m_boxes;
    ModalSafetyNet m_net;
};

} // namespace

TEST_F(RebuildForm, MissingSectionIsWrittenWithItsDefaults)
{
    // Constructing the form is enough to write the section: the values below are read from the
    // disk before any button is pressed.
    TRebuildTimeAttendanceForm form;
    const struct
    {
        const char *key;
        int value;
    } defaults[]
        = { { "TransactFrom", 0 }, { "RebuildOption", 0 }, { "DoorSelection", 0 }, { "OTEI", 1 }, { "OTEO", 0 },
              { "OTLI", 0 }, { "OTLO", 1 }, { "OTLB", 0 }, { "OTNWD", 0 }, { "OTEIwMWT", 1 }, { "OTEIwoMWT", 0 } };
    for (const auto &d : defaults)
        EXPECT_EQ(iniValue(d.key), d.value) << d.key;

    EXPECT_EQ(form.grbTranOpt()->itemIndex(), 0);
    EXPECT_EQ(form.grbDoorSel()->itemIndex(), 0);
    // isHidden() is asked instead of isVisible() because the form is not shown here. A child of a
    // window that is not shown is never visible, but it counts as hidden only if it was hidden
    // itself.
    EXPECT_TRUE(form.ShowListButton()->isHidden());
    EXPECT_TRUE(form.chbNormShift()->isChecked());
    EXPECT_FALSE(form.chbXNiteShift()->isChecked());
    EXPECT_TRUE(form.chbXOverShift()->isHidden());
    // The box states mirror the defaults above: OTEI, OTLO and OTEIwMWT are 1 and so chbEI, chbLO
    // and chbEIwMWT are ticked, while the boxes of the zeros are not.
    const std::map<const char *, bool> ticked = { { "chbEI", true }, { "chbEO", false }, { "chbLI", false },
        { "chbLO", true }, { "chbLB", false }, { "chbNWD", false }, { "chbEIwMWT", true }, { "chbEIwoMWT", false } };
    for (const auto &[name, on] : ticked)
        EXPECT_EQ(child<QCheckBox>(form, name)->isChecked(), on) << name;
    // With all cards chosen the number buttons are locked and show the widest range, ten zeros to
    // ten nines.
    EXPECT_TRUE(form.chbAllCard()->isChecked());
    EXPECT_FALSE(form.StartCard()->isEnabled());
    EXPECT_EQ(form.StartCard()->text(), QStringLiteral("0000000000"));
    EXPECT_EQ(form.EndCard()->text(), QStringLiteral("9999999999"));
    EXPECT_EQ(form.ShiftName()->text(), QStringLiteral("All Shifts"));
    EXPECT_EQ(form.DeptName()->text(), QStringLiteral("All Departments"));
    EXPECT_EQ(form.FromDate()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(form.ToDate()->maximumDate(), QDate(2099, 12, 31));
    EXPECT_EQ(form.doorList(), QStringList({ "Front", "Side" }));
    EXPECT_TRUE(m_boxes.boxes().empty());
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TRebuildTimeAttendanceForm")));
}

TEST_F(RebuildForm, OverNightNeedsTheOutReader)
{
    const QString error = QStringLiteral("OverNight\\CrossOver Shift requires In and Out Reader!");
    // Option 2 is the normal and the overnight box together, and TransactFrom 0 is not the "In and
    // Out Reader" item. A form built on this pair reports the conflict once and moves the reader
    // choice to item 1.
    setIni({ { "RebuildOption", 2 }, { "TransactFrom", 0 } });
    {
        TRebuildTimeAttendanceForm form;
        EXPECT_EQ(m_boxes.errors(), QStringList({ error }));
        EXPECT_EQ(form.grbTranOpt()->itemIndex(), 1) << "switched to \"In and Out Reader\"";
        EXPECT_FALSE(form.chbXOverShift()->isHidden());
        EXPECT_FALSE(form.chbXOverShift()->isChecked());
        EXPECT_EQ(form.rebuildOption(), 2);
    }
    m_boxes.clear();
    // 5 matches no combination of the boxes, so none is ticked and rebuildOption() gives -1.
    // TransactFrom is set again so that this half starts from item 0 whatever the first form did.
    setIni({ { "RebuildOption", 5 }, { "TransactFrom", 0 } });
    TRebuildTimeAttendanceForm form;
    EXPECT_FALSE(form.chbNormShift()->isChecked()) << "an unknown option ticks nothing";
    EXPECT_EQ(form.rebuildOption(), -1);
    form.chbXNiteShift()->click();
    EXPECT_TRUE(m_boxes.errors().isEmpty()) << "the overnight box alone asks nothing";
    EXPECT_EQ(form.grbTranOpt()->itemIndex(), 0);
    // The overnight box is already ticked, so this click completes the pair that needs both
    // readers: the error comes up, the reader choice moves to item 1 and the cross-over box
    // appears.
    form.chbNormShift()->click();
    EXPECT_EQ(m_boxes.errors(), QStringList({ error }));
    EXPECT_EQ(form.grbTranOpt()->itemIndex(), 1);
    EXPECT_FALSE(form.chbXOverShift()->isHidden());
    // The cross-over box is offered while the normal and the overnight box are both ticked.
    // Clearing the normal one hides it again and leaves overnight alone, which is option 1.
    form.chbNormShift()->click();
    EXPECT_TRUE(form.chbXOverShift()->isHidden());
    EXPECT_EQ(form.rebuildOption(), 1);
}

TEST_F(RebuildForm, OkWithoutARebuildBoxIsRefused)
{
    TRebuildTimeAttendanceForm form;
    // Clears the only box that is ticked by default. OK then reports the entry instead of asking
    // for confirmation, and since the dialog still closes as accepted, Accepted does not prove
    // that a rebuild took place; the empty day table and the unchanged setting show that none did.
    form.chbNormShift()->click();
    EXPECT_EQ(form.rebuildOption(), -1);
    form.OKBtn()->click();
    EXPECT_EQ(m_boxes.errors(), QStringList({ "Invalid data entry!" }));
    EXPECT_EQ(form.result(), QDialog::Accepted) << "OK always closes";
    EXPECT_EQ(dayCount(), 0);
    EXPECT_EQ(iniValue("RebuildOption"), 0);
}

TEST_F(RebuildForm, NoToTheConfirmationChangesNothing)
{
    TRebuildTimeAttendanceForm form;
    // Taken after the form is built, since building it writes the default section and would itself
    // change the bytes.
    const QByteArray before = iniBytes();
    // Moves one control off its stored value, so that a write of the controls in spite of the No
    // would turn TransactFrom from 0 to 1 and show in the comparison.
    form.grbTranOpt()->setItemIndex(1);
    m_boxes.answer(mrNo);
    form.OKBtn()->click();
    ASSERT_EQ(m_boxes.boxes().size(), 1u);
    EXPECT_EQ(m_boxes.boxes()[0].lines.Line1, QStringLiteral("Confirm to rebuild the records?"));
    EXPECT_EQ(dayCount(), 0);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(RebuildForm, CancelLeavesTheSettingsAsRead)
{
    // Every value differs from the default that the first test lists for it, so a form that fell
    // back to its defaults could not leave the file as it is.
    setIni({ { "TransactFrom", 1 }, { "RebuildOption", 3 }, { "DoorSelection", 1 }, { "OTEI", 0 }, { "OTEO", 1 },
        { "OTLI", 1 }, { "OTLO", 0 }, { "OTLB", 1 }, { "OTNWD", 1 }, { "OTEIwMWT", 0 }, { "OTEIwoMWT", 1 } });
    // Read before the form exists, so the comparison also covers the constructor: a section that
    // is complete is not written again.
    const QByteArray before = iniBytes();
    TRebuildTimeAttendanceForm form;
    EXPECT_EQ(form.rebuildOption(), 3);
    EXPECT_FALSE(form.ShowListButton()->isHidden());
    form.chbNormShift()->click();
    form.chbXNiteShift()->click();
    form.CancelBtn()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(RebuildForm, RebuildWritesTheControlsBack)
{
    TRebuildTimeAttendanceForm form;
    // The reader choice has to come first. With item 0, ticking overnight beside the normal box
    // would raise the reader error and add a box to this run.
    form.grbTranOpt()->setItemIndex(1);
    form.chbXNiteShift()->click();
    ASSERT_FALSE(form.chbXOverShift()->isHidden());
    form.chbXOverShift()->click();
    // Turning chbEI off also clears the two boxes that depend on it. That is why OTEIwMWT is
    // expected as 0 below although its box is not clicked.
    child<QCheckBox>(form, "chbEI")->click();
    child<QCheckBox>(form, "chbLB")->click();
    const QDate day(2024, 3, 5);
    form.FromDate()->setDate(day);
    form.ToDate()->setDate(day);

    m_boxes.answer(mrYes);
    // Runs while the confirmation is up, the moment at which the state of the button before the
    // answer can be seen.
    m_boxes.onBox = [&](const ScriptedMessageService::Box &) {
        EXPECT_TRUE(form.OKBtn()->isEnabled()) << "enabled until the question is answered";
    };
    form.OKBtn()->click();
    // From and To are the same day, so one day times two card users gives two records, even though
    // no transaction file was put on the station.
    EXPECT_EQ(dayCount(), 2) << "one record per card user";
    EXPECT_EQ(form.Label3()->text(), QStringLiteral("Process : On-Leave..."));
    EXPECT_TRUE(form.OKBtn()->isEnabled());
    // Options and controls that were clicked stand beside some that were not: DoorSelection 0 and
    // OTLO 1 come back as they were, and RebuildOption 3 is normal, overnight and cross-over
    // together.
    const std::map<const char *, int> written = { { "TransactFrom", 1 }, { "RebuildOption", 3 }, { "DoorSelection", 0 },
        { "OTEI", 0 }, { "OTLB", 1 }, { "OTEIwMWT", 0 }, { "OTEIwoMWT", 0 }, { "OTLO", 1 } };
    for (const auto &[key, value] : written)
        EXPECT_EQ(iniValue(key), value) << key;
}

// The nights of the range take their times out from the day after it: a file
// of that day that cannot be read leaves the range rebuilt, without a time
// out from it, and is named with its reason in the text log and at the end
// of the run. One of a day of the range stops the rebuild with a box that
// names it. Either way the controls are written back.
TEST_F(RebuildForm, AnUnreadableDayFileAfterTheRangeLeavesTheRangeRebuiltAndIsNamed)
{
    TPortalisDB &db = m_station.station().portalisDB();
    const QString logData = m_station.station().filePath(QStringLiteral("LOGDATA"));
    QDir().mkpath(logData);
    // Six runs: each option that includes overnight, first with the unreadable file on the day
    // after the range and then on the day of the range itself.
    for (int option : { 1, 2, 3 }) {
        for (const bool inside : { false, true }) {
            SCOPED_TRACE(QStringLiteral("option %1, %2").arg(option).arg(inside ? "inside" : "after").toStdString());
            const QString name = inside ? QStringLiteral("TR20240305.DBF") : QStringLiteral("TR20240306.DBF");
            // Both names are removed because the file of the previous run would otherwise lie
            // beside the new one and the outcome could no longer be put down to one day.
            for (const char *file : { "TR20240305.DBF", "TR20240306.DBF" })
                QFile::remove(QDir(logData).filePath(QLatin1String(file)));
            QFile fragment(QDir(logData).filePath(name));
            ASSERT_TRUE(fragment.open(QIODevice::WriteOnly));
            // Four bytes are fewer than the 32 of a dBase header, so the file is there but cannot
            // be opened as a table.
            fragment.write("\x03\x7c\x03\x05", 4);
            fragment.close();
            // The previous run may have left its two records, and dayCount() counts the whole
            // table, so each run starts from an empty one.
            db.CreateDailyTimeAttTable(false, db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
            db.TimeAttTable.close();
            // The previous run wrote its own option back. The clicks below are counted from the
            // normal box alone, so the stored option has to be 0 again.
            setIni({ { "RebuildOption", 0 }, { "TransactFrom", 0 } });
            m_boxes.clear();

            TRebuildTimeAttendanceForm form;
            form.grbTranOpt()->setItemIndex(1);
            // Starting from the normal box, option 1 swaps it for overnight, option 2 adds
            // overnight to it, and option 3 adds cross-over as well. Cross-over comes last because
            // it is offered only once the other two are ticked.
            if (option == 1)
                form.chbNormShift()->click();
            form.chbXNiteShift()->click();
            if (option == 3)
                form.chbXOverShift()->click();
            ASSERT_EQ(form.rebuildOption(), option);
            form.FromDate()->setDate(QDate(2024, 3, 5));
            form.ToDate()->setDate(QDate(2024, 3, 5));
            m_boxes.answer(mrYes);
            form.OKBtn()->click();

            // An unreadable day file is reported as a plain error with its reason; no box of the
            // run may carry the support line.
            for (const ScriptedMessageService::Box &box : m_boxes.boxes())
                EXPECT_NE(box.lines.Line2, QStringLiteral("Report to System Support!")) << box.text().toStdString();
            const QStringList errors = m_boxes.errors();
            ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
            EXPECT_TRUE(errors[0].contains(name) && errors[0].contains(u"too short for a dBase table"))
                << errors[0].toStdString();
            EXPECT_FALSE(errors[0].contains(logData)) << "the file by its name";
            // With the file inside the range the run stops before a day record is stored. With the
            // file after it, both card users still get theirs.
            EXPECT_EQ(dayCount(), inside ? 0 : 2);
            if (!inside)
                EXPECT_TRUE(ReadTextLog(m_station.station()).contains(name + QStringLiteral(" not read")));
            EXPECT_EQ(iniValue("RebuildOption"), option) << "the controls are written back";
        }
    }
}

TEST_F(RebuildForm, CardButtons)
{
    // The higher number is picked first, so the second pick puts the end below the start and
    // forces the exchange.
    QStringList picks = { "0000000005", "0000000002" };
    SetCardUserPicker([&](QWidget *, const QString &index, int tag, QString &cardNo) {
        EXPECT_EQ(index, QStringLiteral("I_CARDNO"));
        EXPECT_EQ(tag, 0);
        cardNo = picks.takeFirst();
        return true;
    });
    TRebuildTimeAttendanceForm form;
    form.chbAllCard()->click();
    EXPECT_TRUE(form.StartCard()->isEnabled());
    EXPECT_TRUE(form.EndCard()->isEnabled());
    form.StartCard()->click();
    EXPECT_EQ(form.StartCard()->text(), QStringLiteral("0000000005"));
    // The first pick fills both buttons: the end goes from 9999999999 to 0000000005 although only
    // the start was clicked.
    EXPECT_EQ(form.EndCard()->text(), QStringLiteral("0000000005"));
    // The end is picked as 2 while the start is 5, so they change places and the run options get 2
    // to 5.
    form.EndCard()->click();
    EXPECT_EQ(form.StartCard()->text(), QStringLiteral("0000000002")) << "the two numbers are exchanged";
    EXPECT_EQ(form.EndCard()->text(), QStringLiteral("0000000005"));
    AttendanceRunOptions o = form.runOptions();
    EXPECT_EQ(o.firstCard, QStringLiteral("0000000002"));
    EXPECT_EQ(o.lastCard, QStringLiteral("0000000005"));
    // Choosing all cards again makes the run options cover the full range, whatever was picked
    // before.
    form.chbAllCard()->click();
    EXPECT_FALSE(form.StartCard()->isEnabled());
    o = form.runOptions();
    EXPECT_EQ(o.firstCard, QStringLiteral("0000000000"));
    EXPECT_EQ(o.lastCard, QStringLiteral("9999999999"));
}

TEST_F(RebuildForm, EarlyInBoxes)
{
    TRebuildTimeAttendanceForm form;
    QCheckBox *ei = child<QCheckBox>(form, "chbEI");
    QCheckBox *with = child<QCheckBox>(form, "chbEIwMWT");
    QCheckBox *without = child<QCheckBox>(form, "chbEIwoMWT");
    ASSERT_TRUE(with->isChecked());
    // Clearing early-in clears and locks both dependent boxes. Ticking it again only unlocks them;
    // the tick that chbEIwMWT had at the start does not come back.
    ei->click();
    EXPECT_FALSE(with->isChecked());
    EXPECT_FALSE(with->isEnabled());
    EXPECT_FALSE(without->isChecked());
    EXPECT_FALSE(without->isEnabled());
    ei->click();
    EXPECT_TRUE(with->isEnabled());
    EXPECT_FALSE(with->isChecked());
    EXPECT_TRUE(without->isEnabled());
    with->click();
    // The handler is called directly because a click would also turn chbEI off and take the branch
    // that clears both boxes.
    form.chbEIClick();
    EXPECT_TRUE(without->isChecked()) << "the box without takes the state of the box with";
    EXPECT_TRUE(without->isEnabled());
}

TEST_F(RebuildForm, ShiftAndDepartmentSelection)
{
    // Takes the place of the shift list. The dialog reads the choice from the record the shift
    // table is left on, so the opener puts it on NIGHT, and the result of findKey says whether
    // there is a choice.
    RegisterOpener(QStringLiteral("TfrmSltWSData"), [this](QWidget *) {
        StationTable &t = m_station.station().portalisDB().TimeAttSettingListTable;
        m_station.station().portalisDB().OpenShiftTable();
        t.setIndex(QStringLiteral("I_NAME"));
        return t.findKey(QStringLiteral("NIGHT"));
    });
    TRebuildTimeAttendanceForm form;
    // "All Shifts" is only the caption of the button; the run options carry an empty name for it,
    // as they do for "All Departments".
    EXPECT_TRUE(form.runOptions().shiftName.isEmpty());
    form.ShiftName()->click();
    EXPECT_EQ(form.ShiftName()->text(), QStringLiteral("NIGHT"));
    EXPECT_EQ(form.runOptions().shiftName, QStringLiteral("NIGHT"));
    child<QToolButton>(form, "spbClrShift")->click();
    EXPECT_EQ(form.ShiftName()->text(), QStringLiteral("All Shifts"));
    EXPECT_TRUE(form.runOptions().shiftName.isEmpty());
    // The button's text is what runOptions() reads, so setting it has the effect of a pick from
    // the list.
    form.DeptName()->setText(QStringLiteral("OPS"));
    EXPECT_EQ(form.runOptions().deptName, QStringLiteral("OPS"));
    child<QToolButton>(form, "spbClrDept")->click();
    EXPECT_EQ(form.DeptName()->text(), QStringLiteral("All Departments"));
    EXPECT_TRUE(form.runOptions().deptName.isEmpty());
}

TEST_F(RebuildForm, Viewers)
{
    TRebuildTimeAttendanceForm form;
    form.grbDoorSel()->setItemIndex(1);
    // Called by hand after the index is set, so the list button comes up whether or not setting
    // the index in code runs the handler.
    form.grbDoorSelClick();
    EXPECT_FALSE(form.ShowListButton()->isHidden());

    // Has to be in place before the click, which does not return until the list is closed. The
    // grid is therefore checked from inside, and accept() is what ends the click.
    onNextModal<TViewListForm>([](TViewListForm &list) {
        QTableWidget *grid = list.grid();
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Door List (for Attendance)"));
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("No."));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Door Name"));
        EXPECT_EQ(grid->columnWidth(0), 64);
        EXPECT_EQ(grid->columnWidth(1), 137);
        ASSERT_EQ(grid->rowCount(), 2);
        // Rows are numbered over the doors listed, not over the table: Side is number 2 although
        // it is the third record.
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Front"));
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Side"));
        list.accept();
    });
    form.ShowListButton()->click();

    form.setWindowTitle(QStringLiteral("Daily Records - Rebuild"));
    form.show();
    // The information window builds its title from the dialog's caption with "(Information)"
    // joined on without a space, which is why the caption is set first.
    onNextModal<TShowMsgFrom>([](TShowMsgFrom &info) {
        EXPECT_EQ(info.windowTitle(), QStringLiteral("Daily Records - Rebuild(Information)"));
        const QString text = info.memo()->toPlainText();
        for (const char *heading : { "(1) Normal Working Hour", "(2) OverNight Shift", "(3) Cross-OverNight Shift" })
            EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
        EXPECT_TRUE(info.memo()->isReadOnly());
        EXPECT_EQ(info.memo()->palette().color(QPalette::Base), QColor(Qt::black));
        info.accept();
    });
    form.findChild<QPushButton *>(QStringLiteral("RebuildBtn"))->click();
    form.reject();
}
