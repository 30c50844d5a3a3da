// The working shift form offscreen on a temporary station: the meal break
// and deduction arithmetic through its dialogs (a table of cases), the
// working hours and minimum time, Save of a new shift and of "Default", the
// buttons following the grace spin, the grace spin's limits, the working
// shift list with its define area and its registry openers, and the listing
// report printed to PDF.

#include "DialogTestSupport.h"
#include "EntrySweep.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "dbase/DbfQuery.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "setup/SetupForms.h"
#include "setup/TEditTimeSetIntervalForm.h"
#include "setup/TfrmSltWSData.h"
#include "setup/TfrmWorkShift.h"
#include "setup/WorkShiftTimes.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TGetTimeForm.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Works the working shift form and its list through their own buttons on a temporary station, then
// compares what is shown with what is stored. putShift adds rows, openOn brings the form to one of
// them, and fileRow reads the result back through the same shift table, whose current row is
// shared state. A typical test presses bbnMod to start editing, arms a watcher such as
// enterInterval or enterTime, clicks a time button, and presses bbnMod again to save. Message
// boxes are recorded by the scripted service, which also gives the answers queued beforehand.
constexpr int kMon = 1;

class WorkShiftFormTest : public ::testing::Test
{
protected:
    // After this setup the table holds one shift, "Default", on which most tests open the form and
    // which the record counts below include. Boxes raised during the setup are dropped, so tests
    // may expect an empty list.
    WorkShiftFormTest()
    {
        db().CheckShiftTable();
        RegisterSetupForms();
        boxes.clear();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    // The lists leave their choice as the current row of this table, so a helper that moves it
    // also changes what a later read sees.
    StationTable &shifts() { return db().TimeAttSettingListTable; }

    // Adds a shift: every time "00:00" but those given.
    void putShift(const QString &name, const QMap<QString, QString> &fields)
    {
        // Tests may have closed the table on purpose, so it is opened on demand here.
        StationTable &t = shifts();
        if (!t.active())
            db().OpenShiftTable();
        t.append();
        // Also puts "00:00" into T_NAME, so the name has to be set after this loop. The
        // description and the grace time stay unset unless the caller gives them.
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.fieldDef(i).name != QLatin1String("T_DESC") && t.fieldDef(i).name != QLatin1String("T_GRACE"))
                t.fieldByName(t.fieldDef(i).name).setAsString(QStringLiteral("00:00"));
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
        // Runs last so that the caller's values replace the "00:00" defaults.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    // The shift's row as the file holds it; empty when there is none.
    QMap<QString, QString> fileRow(const QString &name)
    {
        // Finding the row moves the table's cursor. A missing shift gives an empty map, which
        // callers can tell from a row whose fields are blank.
        QMap<QString, QString> row;
        StationTable &t = shifts();
        if (!t.active())
            db().OpenShiftTable();
        t.first();
        if (!t.findKey(name))
            return row;
        // By the names the form writes: the file keeps ten characters of T_MBMONDEDT.
        QStringList names { QStringLiteral("T_NAME"), QStringLiteral("T_DESC"), QStringLiteral("T_GRACE") };
        // Nine days, Sunday to Saturday and then two holidays, with six time fields each: 54 names
        // besides the three above.
        for (int d = 0; d < 9; ++d) {
            const WorkShiftFields f = WorkShiftDayFields(d);
            names << f.start << f.end << f.minimum << f.breakStart << f.breakEnd << f.deduction;
        }
        // This loop variable hides the parameter of the same name, so the shift must already have
        // been found before this point.
        for (const QString &name : names)
            row.insert(name, t.fieldByName(name).asString());
        return row;
    }

    std::unique_ptr<TfrmWorkShift> openOn(const QString &name)
    {
        auto form = std::make_unique<TfrmWorkShift>();
        form->show();
        // The click positions and focus the tests rely on need a window that is really up, so the
        // wait comes before any input.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        // The operator's way there: a click on each row until the shift shows.
        for (int row = 0; row < form->grid()->model()->rowCount() && form->edtName()->text() != name; ++row)
            form->grid()->selectRow(row);
        // The loop above also ends when no row matches, so this check is what reports a shift that
        // is not in the grid.
        EXPECT_EQ(form->edtName()->text(), name);
        return form;
    }

    TempStation station;
    ScriptedMessageService boxes;
};

// Answers the next interval editor with the given interval.
[[nodiscard]] std::unique_ptr<QTimer> enterInterval(int sh, int sm, int eh, int em)
{
    // The four numbers are captured by value because the lambda runs later, when enterInterval has
    // already returned. The caller must keep the returned timer, since destroying it would end the
    // watch before the dialog opens.
    return whenModal<TEditTimeSetIntervalForm>([=](TEditTimeSetIntervalForm &editor) {
        editor.setInterval(sh, sm, eh, em);
        editor.bbnOK()->click();
    });
}

// Answers the next time prompt with hh:mm; a negative hour cancels it.
[[nodiscard]] std::unique_ptr<QTimer> enterTime(int hh, int mm, QString *caption = nullptr)
{
    // Only the pointer is copied, so the caption string has to live until the prompt has been
    // answered.
    return whenModal<TGetTimeForm>([=](TGetTimeForm &prompt) {
        // Taken before either button is pressed, so a cancelled prompt reports its title too.
        if (caption)
            *caption = prompt.windowTitle();
        // Returns after Cancel, so that OK is not pressed on a dialog that is already closing.
        if (hh < 0) {
            prompt.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
            return;
        }
        prompt.HH()->setValue(hh);
        prompt.MM()->setValue(mm);
        prompt.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
}

// Joins the two lines of a box into one string. A box with an empty second line therefore ends in
// " / ", as the expected question in the next test does.
QStringList shown(const ScriptedMessageService &boxes)
{
    QStringList lines;
    for (const auto &box : boxes.boxes())
        lines << box.lines.Line1 + " / " + box.lines.Line2;
    return lines;
}

// The break and its deduction are tied both ways. A new break sets the deduction to its length,
// while a new deduction may move the end of the break if the operator agrees.
TEST_F(WorkShiftFormTest, MealBreakAndDeductionFollowEachOther)
{
    const QString question = QStringLiteral("Confirm to synchronize with the Meal Break Time Set? / ");
    const QString overnight = QStringLiteral("Invalid data entry! / Over Night Time Setting is not allowed. Continue?");
    enum Edit { Break, Deduction };
    // Worked cases: 12:45 to 13:30 gives 30 - 45 = -15 minutes, so an hour is borrowed and 00:45
    // results. A deduction of 00:45 on a break from 12:30 gives minute 75, carried to 13:15. From
    // 23:30 one hour more would end at 24:30, so the break stays while the deduction still becomes
    // 01:00.
    const struct
    {
        const char *name;
        const char *breakStart, *breakEnd, *deduction; // the shift's Monday before
        Edit edit;
        int h1, m1, h2, m2; // the break entered, or the deduction in h1:m1
        int answer; // 0: nothing asked
        // Expected both on the buttons and in the saved row. For an overnight break, Yes swaps the
        // two ends, while No sets break and deduction to zero instead of restoring the earlier
        // values.
        const char *wantStart, *wantEnd, *wantDeduction;
        QStringList boxes;
    } cases[] = {
        { "a break sets its length", "00:00", "00:00", "00:00", Break, 12, 30, 13, 30, 0, "12:30", "13:30", "01:00",
            {} },
        { "an hour borrowed", "00:00", "00:00", "00:00", Break, 12, 45, 13, 30, 0, "12:45", "13:30", "00:45", {} },
        { "overnight, Yes", "00:00", "00:00", "00:00", Break, 14, 0, 13, 0, mrYes, "13:00", "14:00", "01:00",
            { overnight } },
        { "overnight, No", "12:30", "13:30", "01:00", Break, 14, 0, 13, 0, mrNo, "00:00", "00:00", "00:00",
            { overnight } },
        { "shorter, Yes", "12:30", "13:30", "01:00", Deduction, 0, 30, 0, 0, mrYes, "12:30", "13:00", "00:30",
            { question } },
        { "shorter, No", "12:30", "13:30", "01:00", Deduction, 0, 30, 0, 0, mrNo, "12:30", "13:30", "00:30",
            { question } },
        { "minutes carried", "12:30", "13:30", "01:00", Deduction, 0, 45, 0, 0, mrYes, "12:30", "13:15", "00:45",
            { question } },
        { "the same deduction", "12:30", "13:30", "01:00", Deduction, 1, 0, 0, 0, 0, "12:30", "13:30", "01:00", {} },
        { "past midnight refused", "23:30", "23:45", "00:15", Deduction, 1, 0, 0, 0, mrYes, "23:30", "23:45", "01:00",
            { question, "Error : / Invalid data entry!" } },
    };
    // The rows stay in the table from case to case, so each case gets a shift name of its own,
    // CASE1 onwards.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModalSafetyNet net;
        const QString name = QStringLiteral("CASE%1").arg(++n);
        putShift(name,
            { { "T_MBMONS", QLatin1String(c.breakStart) }, { "T_MBMONE", QLatin1String(c.breakEnd) },
                { "T_MBMONDEDT", QLatin1String(c.deduction) } });
        auto form = openOn(name);
        form->bbnMod()->click();
        boxes.clear();
        // An answer is queued only where a question is expected, so a case with 0 leaves nothing
        // behind for a later case.
        if (c.answer)
            boxes.answer(c.answer);
        if (c.edit == Break) {
            // The watcher lives only in this block. That is long enough, because the click returns
            // after the dialog has been answered.
            auto watch = enterInterval(c.h1, c.m1, c.h2, c.m2);
            form->btnMB(kMon)->click();
        } else {
            QString caption;
            auto watch = enterTime(c.h1, c.m1, &caption);
            form->btnDT(kMon)->click();
            EXPECT_EQ(caption, "Meal Break Deduction Time");
        }
        // Compared before Save, so the list holds just the boxes raised by the edit itself, in
        // their order.
        EXPECT_EQ(shown(boxes), c.boxes);
        EXPECT_EQ(form->btnMB(kMon)->text(), QLatin1String(c.wantStart) + " to " + QLatin1String(c.wantEnd));
        EXPECT_EQ(form->btnDT(kMon)->text(), QLatin1String(c.wantDeduction));
        form->bbnMod()->click(); // Save
        const auto row = fileRow(name);
        EXPECT_EQ(row.value("T_MBMONS"), QLatin1String(c.wantStart));
        EXPECT_EQ(row.value("T_MBMONE"), QLatin1String(c.wantEnd));
        EXPECT_EQ(row.value("T_MBMONDEDT"), QLatin1String(c.wantDeduction));
        // Guards against the day index being mixed up when the fields of one day are written.
        EXPECT_EQ(row.value("T_MBTUEDEDT"), "00:00") << "other days untouched";
    }
}

TEST_F(WorkShiftFormTest, WorkingHoursAndMinimumTimeAreTakenAsEntered)
{
    ModalSafetyNet net;
    auto form = openOn(QStringLiteral("Default"));
    EXPECT_EQ(form->btnWH(kMon)->text(), "08:00 to 18:00");
    EXPECT_EQ(form->speOGrace()->value(), 15);
    form->bbnMod()->click();
    {
        // The end lies before the start. Working hours accept this as a night shift, whereas the
        // same order in a meal break raises the overnight question.
        auto watch = enterInterval(22, 0, 6, 0);
        form->btnWH(kMon)->click();
    }
    EXPECT_EQ(form->btnWH(kMon)->text(), "22:00 to 06:00");
    QString caption;
    {
        auto watch = enterTime(7, 30, &caption);
        form->btnMWT(kMon)->click();
    }
    EXPECT_EQ(caption, "Minimum Work Time");
    EXPECT_EQ(form->btnMWT(kMon)->text(), "07:30");
    {
        // Cancel keeps what was there.
        auto watch = enterTime(-1, 0);
        // The prompt is cancelled here, so the 07:30 entered above must survive on the button and
        // in the row saved later.
        form->btnMWT(kMon)->click();
    }
    EXPECT_EQ(form->btnMWT(kMon)->text(), "07:30");
    EXPECT_TRUE(boxes.boxes().empty()) << "an overnight shift asks nothing";
    form->bbnMod()->click(); // Save
    const auto row = fileRow(QStringLiteral("Default"));
    EXPECT_EQ(row.value("T_MONS"), "22:00");
    EXPECT_EQ(row.value("T_MONE"), "06:00");
    EXPECT_EQ(row.value("T_MONMINT"), "07:30");
    // The spin's 15 is stored with leading zeros to three digits.
    EXPECT_EQ(row.value("T_GRACE"), "015");
    EXPECT_EQ(row.value("T_TUES"), "08:00");
}

// The interval editor as the working hours (no checks) and the meal break
// (checks and the overnight question) open it, and the time prompt of the
// minimum time and the deduction, each box given what it cannot take and OK
// pressed every way: refused naming the box, or the times given back as the
// dialog shows them.
TEST_F(WorkShiftFormTest, TheTimeEditorsGiveBackWhatTheyShowOrNameTheBox)
{
    auto form = openOn(QStringLiteral("Default"));
    form->bbnMod()->click();
    // Pairs each spin box of the time prompt with the words by which a refusal has to name it.
    const std::vector<TimeBoxCaption> prompt { { "HH", "Time hour" }, { "MM", "Time minute" } };
    const struct
    {
        QPushButton *button;
        // A reference, so the vectors must outlive the array. The prompt list is therefore
        // declared before it.
        const std::vector<TimeBoxCaption> &boxes;
    } dialogs[] = { { form->btnWH(kMon), kIntervalEditorBoxes }, { form->btnMB(kMon), kIntervalEditorBoxes },
        { form->btnMWT(kMon), prompt }, { form->btnDT(kMon), prompt } };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.button->objectName().toStdString());
        QPushButton *button = d.button;
        // The sweep opens the dialog through the lambda as often as it needs and returns a
        // description of every wrong outcome, so an empty list means success.
        const QStringList wrong = sweepTimeBoxes(
            boxes, [button] { button->click(); }, "bbnOK", d.boxes);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    }
}

TEST_F(WorkShiftFormTest, TheTranslatedToIsShownButNeverStored)
{
    ModalSafetyNet net;
    // The pass-through comes back however the test ends.
    struct PassThrough
    {
        // Runs on every way out of the test, including a failed assertion, so the German words
        // cannot leak into later tests. As it is declared before the form, the form is destroyed
        // first.
        ~PassThrough() { SetTranslator({}); }
    } passThrough;
    // Set before the form is built, because the button texts are put together with the translated
    // word. Texts not listed pass through unchanged.
    SetTranslator([](const QString &text) {
        return text == QLatin1String("to")               ? QStringLiteral("bis")
            : text == QLatin1String("Minimum Work Time") ? QStringLiteral("Mindestzeit")
                                                         : text;
    });
    auto form = openOn(QStringLiteral("Default"));
    EXPECT_EQ(form->btnWH(kMon)->text(), "08:00 bis 18:00");
    EXPECT_EQ(form->btnMB(kMon)->text(), "12:30 bis 13:30");
    form->bbnMod()->click();
    QString caption;
    {
        auto watch = enterTime(8, 0, &caption);
        form->btnMWT(kMon)->click();
    }
    form->bbnMod()->click(); // Save
    EXPECT_EQ(caption, "Mindestzeit");
    // The translated word is one letter longer than "to", so an end time cut from the button text
    // at a fixed position would come out wrong here.
    const auto row = fileRow(QStringLiteral("Default"));
    EXPECT_EQ(row.value("T_MONS"), "08:00");
    EXPECT_EQ(row.value("T_MONE"), "18:00");
    EXPECT_EQ(row.value("T_MBMONE"), "13:30");
    EXPECT_EQ(row.value("T_MONMINT"), "08:00");
}

TEST_F(WorkShiftFormTest, ANewShiftSavedAtOnceHasEveryTimeAtZero)
{
    auto form = openOn(QStringLiteral("Default"));
    form->bbnAdd()->click();
    EXPECT_EQ(form->btnWH(0)->text(), "00:00 to 00:00");
    EXPECT_EQ(form->btnDT(8)->text(), "00:00");
    EXPECT_EQ(form->speOGrace()->value(), 0);
    // Typed with blanks on both sides, while the row is looked up below by the bare name.
    QTest::keyClicks(form->edtName(), QStringLiteral("  Night  "));
    form->bbnAdd()->click(); // Save
    EXPECT_TRUE(boxes.boxes().empty());
    const auto row = fileRow(QStringLiteral("Night"));
    ASSERT_FALSE(row.isEmpty()) << "stored trimmed";
    EXPECT_EQ(row.value("T_GRACE"), "000");
    EXPECT_EQ(row.value("T_DESC"), "");
    // Counts the time fields checked, so that the loop cannot pass merely because some are missing
    // from the row. 54 is nine days times six fields.
    int times = 0;
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key() != "T_NAME" && it.key() != "T_DESC" && it.key() != "T_GRACE") {
            EXPECT_EQ(it.value(), "00:00") << it.key().toStdString();
            ++times;
        }
    EXPECT_EQ(times, 54);

    // The same name again, and a blank one.
    for (const char *typed : { "Night", "   " }) {
        boxes.clear();
        // This click must start a new record in the second round too, so the refused Save of the
        // first round has to have ended the add mode.
        form->bbnAdd()->click();
        QTest::keyClicks(form->edtName(), QLatin1String(typed));
        form->bbnAdd()->click();
        EXPECT_EQ(shown(boxes),
            QStringList { *typed == 'N' ? QStringLiteral("Record already existed! / Record : (Night)")
                                        : QStringLiteral("Error : / Invalid blank data entry!") });
    }
    // "Default" and the first "Night" only: neither of the refused saves may leave a half-made row
    // behind.
    EXPECT_EQ(shifts().recordCount(), 2);
}

TEST_F(WorkShiftFormTest, DefaultCanBeModifiedAndDeleted)
{
    auto form = openOn(QStringLiteral("Default"));
    form->bbnMod()->click();
    // The name is the key of the row, so it cannot be edited while an existing shift is modified.
    EXPECT_TRUE(form->edtName()->isReadOnly());
    form->edtDesc()->setText(QStringLiteral("Office hours"));
    form->speOGrace()->setValue(5);
    form->bbnMod()->click();
    EXPECT_TRUE(boxes.boxes().empty());
    auto row = fileRow(QStringLiteral("Default"));
    EXPECT_EQ(row.value("T_DESC"), "Office hours");
    EXPECT_EQ(row.value("T_GRACE"), "005");
    // A field that was not edited must come through Save with its old value.
    EXPECT_EQ(row.value("T_MBFRIE"), "13:30");

    // The answer is queued before the click, because the question is raised and answered while the
    // click is still running.
    boxes.answer(mrYes);
    form->bbnDel()->click();
    EXPECT_EQ(shown(boxes), QStringList { "Confirm to delete this record? / Record : (Default)" });
    EXPECT_EQ(shifts().recordCount(), 0);
    boxes.clear();
    // With the last shift gone, Modify reports the missing record.
    form->bbnMod()->click();
    EXPECT_EQ(shown(boxes), QStringList { "Error : / No record found!" });
}

TEST_F(WorkShiftFormTest, TheTimeButtonsWorkExactlyWhileTheGraceSpinDoes)
{
    auto form = openOn(QStringLiteral("Default"));
    // Called on the spot to collect the buttons once. The pointers stay valid through the mode
    // changes because the form keeps the same widgets.
    const auto buttons = [&form] {
        QList<QPushButton *> all;
        for (int d = 0; d < 9; ++d)
            all << form->btnWH(d) << form->btnMWT(d) << form->btnMB(d) << form->btnDT(d);
        return all;
    }();
    // Nine days with four buttons each. It is an assertion because the checks below would say
    // little about a shorter list.
    ASSERT_EQ(buttons.size(), 36);
    // Compares the spin and the buttons with the same expected state, so one that lags behind the
    // others is reported with its mode and name.
    const auto check = [&](bool enabled, const char *mode) {
        EXPECT_EQ(form->speOGrace()->isEnabled(), enabled) << mode;
        for (QPushButton *b : buttons)
            EXPECT_EQ(b->isEnabled(), enabled) << mode << " " << b->objectName().toStdString();
    };
    check(false, "browse");
    form->bbnAdd()->click();
    check(true, "add");
    form->bbnClose()->click();
    check(false, "after Cancel");
    form->bbnMod()->click();
    check(true, "modify");
    form->bbnMod()->click();
    check(false, "after Save");
    // Ties the object names to the day indexes at both ends: "Sun" is 0 and "Hl2" is 8.
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("btnMBHl2")), form->btnMB(8));
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("btnMWTSun")), form->btnMWT(0));
}

TEST_F(WorkShiftFormTest, GraceSpinTakesTwoTypedCharactersAndRefusesAnEmptyText)
{
    auto form = openOn(QStringLiteral("Default"));
    form->bbnMod()->click();
    QSpinBox *spin = form->speOGrace();
    QLineEdit *text = spin->findChild<QLineEdit *>();
    ASSERT_TRUE(text);
    text->selectAll();
    // The text is selected first, so the typing replaces it. The third character is refused, which
    // leaves "12".
    QTest::keyClicks(spin, QStringLiteral("123"));
    EXPECT_EQ(text->text(), "12");
    // The limit on typing does not bind values set by code or by the arrows: 175 + 10 = 185 is
    // held at the maximum of 180, shown with three characters.
    spin->setValue(175);
    spin->stepBy(10);
    EXPECT_EQ(spin->value(), 180) << "the arrows reach 180";
    EXPECT_EQ(text->text(), "180");

    text->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    ASSERT_EQ(text->text(), "");
    // The focus event is sent by hand, so the check on leaving the box runs without depending on
    // the window system's focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &out);
    EXPECT_EQ(shown(boxes), QStringList { "Error : / Invalid blank data entry" });
    EXPECT_EQ(spin->value(), 0);
    EXPECT_EQ(text->text(), "0");
    // The emptied box was set back to 0 after the message, so Save stores a valid "000" and not a
    // blank.
    form->bbnMod()->click();
    EXPECT_EQ(fileRow(QStringLiteral("Default")).value("T_GRACE"), "000");
}

TEST_F(WorkShiftFormTest, TheListShowsTheCurrentShiftAndPicksThroughTheRegistry)
{
    ModalSafetyNet net;
    putShift(QStringLiteral("Night"),
        { { "T_MONS", "22:00" }, { "T_MONE", "06:00" }, { "T_HL2MINT", "07:00" }, { "T_MBSATS", "02:00" },
            { "T_MBSATE", "02:30" }, { "T_MBSATDEDT", "00:30" }, { "T_GRACE", "010" } });
    // Closed so that the list has to open the table by itself.
    shifts().close();
    // The rights are shared by later tests, so they are kept here and put back after the block.
    // Only EXPECT checks stand between, so a failure cannot skip the restoring.
    const QString rights = CurrentUser().item(2, 1);
    CurrentUser().item(2, 1) = QString(50, u'0');
    {
        TfrmSltWSData list;
        list.show();
        EXPECT_EQ(list.windowTitle(), "Working Shift List");
        EXPECT_TRUE(list.bbnAdd()->isVisible());
        EXPECT_TRUE(list.bbnAdd()->isEnabled()) << "no right is asked";
        EXPECT_EQ(list.defineEdit("T_MONS")->text(), "08:00");
        // The list shows the grace text as stored: "15" for the untouched "Default", but "010" for
        // the shift added above.
        EXPECT_EQ(list.defineEdit("T_GRACE")->text(), "15");
        EXPECT_TRUE(list.defineEdit("T_MONS")->isReadOnly());
        // One letter is enough to move the list to "Night", and the define area must follow the
        // current row.
        list.searchEdit()->setText(QStringLiteral("N"));
        EXPECT_EQ(list.defineEdit("T_MONS")->text(), "22:00");
        EXPECT_EQ(list.defineEdit("T_MONE")->text(), "06:00");
        EXPECT_EQ(list.defineEdit("T_HL2MINT")->text(), "07:00");
        EXPECT_EQ(list.defineEdit("T_MBSATS")->text(), "02:00");
        EXPECT_EQ(list.defineEdit("T_MBSATE")->text(), "02:30");
        EXPECT_EQ(list.defineEdit("T_MBSATDEDT")->text(), "00:30");
        EXPECT_EQ(list.defineEdit("T_GRACE")->text(), "010");
    }
    CurrentUser().item(2, 1) = rights;

    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmWorkShift")));
    {
        auto watch = whenModal<TfrmSltWSData>([](TfrmSltWSData &list) {
            list.searchEdit()->setText(QStringLiteral("Night"));
            list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
        });
        // The opener returns true for OK. The shift chosen is then read from the current row of
        // the shared table.
        EXPECT_TRUE(OpenRegistered(QStringLiteral("TfrmSltWSData"), nullptr));
    }
    EXPECT_EQ(shifts().fieldByName(QStringLiteral("T_NAME")).asString(), "Night");
    {
        // Opened on the shift given; Cancel picks nothing.
        auto watch = whenModal<TfrmSltWSData>([](TfrmSltWSData &list) {
            EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "Night");
            list.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
        });
        EXPECT_FALSE(OpenRegisteredFor(QStringLiteral("TfrmSltWSData"), nullptr, QStringLiteral("Night")));
    }
    {
        // To look at only: no OK, Cancel reads Close.
        bool listOnly = false;
        auto watch = whenModal<TfrmSltWSData>([&](TfrmSltWSData &list) {
            auto *close = list.findChild<QPushButton *>(QStringLiteral("bbnCancel"));
            listOnly = list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->isHidden() && close->text() == "&Close";
            close->click();
        });
        // Returns true although the dialog is left by its Cancel button, whereas the picking
        // opener above gives false for Cancel.
        EXPECT_TRUE(OpenRegistered(QStringLiteral("TfrmSltWSData/View"), nullptr));
        EXPECT_TRUE(listOnly);
    }
}

TEST_F(WorkShiftFormTest, ReportPrintsFourLinesPerShift)
{
    ScriptedReportServices services;
    // Only these two texts are translated. The others must appear in the report in their original
    // wording.
    services.translations = { { "Meal Break Shift Setting", "Pause" }, { "Holiday II", "Jour II" } };
    // Every time of the shift its own: day d's fields are 0d:0k for k = 1..6.
    QMap<QString, QString> fields { { "T_GRACE", "020" } };
    QStringList start, end, minimum, breakStart, breakEnd, deduction;
    // In the order of the day indexes, so the names, the lists and the report columns stay in
    // step.
    const char *days[] = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", "HL1", "HL2" };
    for (int d = 0; d < 9; ++d) {
        // Fills the day into the field name, stores the value for the shift and notes it for the
        // expected line. For d = 1 and k = 4, "T_MB%1S" becomes T_MBMONS with "02:04".
        const auto put = [&](const QString &field, int k, QStringList &list) {
            const QString value = QString::asprintf("%02d:%02d", d + 1, k);
            fields.insert(field.arg(QLatin1String(days[d])), value);
            list << value;
        };
        put("T_%1S", 1, start);
        put("T_%1E", 2, end);
        put("T_%1MINT", 3, minimum);
        put("T_MB%1S", 4, breakStart);
        put("T_MB%1E", 5, breakEnd);
        put("T_MB%1DEDT", 6, deduction);
    }
    putShift(QStringLiteral("Mixed"), fields);
    // The query below reads the table file itself, so the row is posted and the table closed
    // first.
    shifts().close();

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("shifts.pdf"));
    DbfQuery query;
    query.select(db().SysDataPath(), QStringLiteral("Kx7SHIFT.DBF"), {}, { QStringLiteral("T_NAME") });
    const ListingReportMaker maker = FindListingReport(QStringLiteral("Kx7SHIFT.DBF"), false);
    // Asserted because the next line calls through the maker.
    ASSERT_TRUE(maker);
    std::unique_ptr<ReportForm> form(maker.make(query, nullptr));
    ASSERT_TRUE(form->report()->exportToPdf(path));
    // The pages are joined into one text, so the checks do not depend on which page a row landed
    // on.
    const QString text = pdfPages(path).join(u'\f');

    for (const char *title :
        { "Working Shift Setting Report", "Shift Name", "Sunday", "Holiday I", "Jour II", "Start", "End" })
        EXPECT_TRUE(text.contains(QLatin1String(title))) << title << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("Out Grace Time (min)")) << "the whole title fits\n" << text.toStdString();

    // Builds a pattern for one whole line: the label, then the values in order, separated by white
    // space. The label is escaped because "(min)" contains characters special to expressions,
    // while the tail is left as an expression so that ".*" can stand for the rest.
    const auto line = [](const QString &label, const QStringList &values, const QString &tail = {}) {
        QString pattern = QRegularExpression::escape(label);
        for (const QString &v : values)
            pattern += QStringLiteral("\\s+") + QRegularExpression::escape(v);
        if (!tail.isEmpty())
            pattern += QStringLiteral("\\s+") + tail;
        // With the multiline option the anchors match at line ends inside the text, so an
        // additional column in a row makes the match fail.
        return QRegularExpression(
            QStringLiteral("^\\s*") + pattern + QStringLiteral("\\s*$"), QRegularExpression::MultilineOption);
    };
    // The report prints start and end side by side for each day, so the lists are interleaved:
    // "01:01", "01:02", "02:01" and so on, 18 values a line.
    QStringList hours, breaks;
    for (int d = 0; d < 9; ++d) {
        hours << start[d] << end[d];
        breaks << breakStart[d] << breakEnd[d];
    }
    EXPECT_TRUE(line("Mixed", hours, "020").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(line("Minimum Work Time (min)", minimum).match(text).hasMatch());
    EXPECT_TRUE(line("Pause", breaks).match(text).hasMatch()) << "the label translated without \" :\"";
    EXPECT_TRUE(line("Meal Break Deduction Time", deduction).match(text).hasMatch());
    EXPECT_FALSE(text.contains(" :")) << "no row label keeps its colon";
    // The holiday end columns hold the holiday ends.
    EXPECT_EQ(end[7], "08:02");
    // For d = 8 and k = 2 the value is 8 + 1 = 9, hence "09:02". This confirms that the list
    // matched above really held the second holiday's end.
    EXPECT_EQ(end[8], "09:02");
    // "Default" prints its four lines too.
    EXPECT_TRUE(line("Default", { "00:00", "00:00", "08:00", "18:00" }, ".*").match(text).hasMatch());
}

} // namespace
