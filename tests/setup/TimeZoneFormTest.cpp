// The time zone form's days and the two lists offscreen: the interval texts
// of the day panels from the time set cache, choosing a day's time set
// through the time set list (OK, Cancel, and a set added through its Add
// New), the day buttons by mode, a stored day that is not a number, and the
// time zone list's day rows and its opener for other subsystems.

#include "DialogTestSupport.h"
#include "TimeSettingStation.h"

#include "setup/TfrmSltTSData.h"
#include "setup/TfrmSltTzData.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Runs the time zone form and its two list dialogs against a station fixture that holds time set
// 150 and a zone 201 with good, missing and unreadable day values. The form tests go through
// openOn, press the form's buttons and compare the widget texts or, after Save, the stored row.
// Where a click opens a modal dialog, a whenModal watcher is set up first, because the click
// returns only once the watcher has closed that dialog. The three strings are the panel texts for
// a set of zeros, for set 001 and for set 150.
const QString kEmpty = QStringLiteral("00:00 - 00:00, 00:00 - 00:00, 00:00 - 00:00");
const QString kFull = QStringLiteral("00:00 - 23:59, 00:00 - 00:00, 00:00 - 00:00");
const QString kOffice = QStringLiteral("08:00 - 12:00, 13:00 - 18:00, 00:00 - 00:00");

class TimeZoneFormTest : public ::testing::Test
{
protected:
    // With RequestUpload off, Save puts no upload question, so the test of Save can demand that no
    // message box appeared.
    TimeZoneFormTest()
    {
        Globals().RequestUpload = false;
        fixture.putTimeSet(
            { { "T_NAME", "150" }, { "T_DESC", "Office" }, { "T_START01", "0800" }, { "T_END01", "1200" },
                { "T_START02", "1300" }, { "T_END02", "1800" }, { "T_START03", "0000" }, { "T_END03", "0000" } });
        // Sunday a missing set, Monday "001", Tuesday the office, Saturday no number.
        fixture.putTimeZone({ { "T_NAME", "201" }, { "T_DESC", "Week" }, { "T_SUN", "077" }, { "T_MON", "001" },
            { "T_TUE", "150" }, { "T_WED", "000" }, { "T_THU", "000" }, { "T_FRI", "000" }, { "T_SAT", "x1" },
            { "T_HL1", "" }, { "T_HL2", "000" } });
        // Only the time sets: the time zone cache takes no zone with a day that is no number.
        fixture.caches().TimeSetCache(1);
    }

    // The grid is addressed by row, not by zone number: "201" is turned into row 2, while "000"
    // and "001" serve as their own row numbers. Another zone in the fixture needs its own mapping
    // here.
    std::unique_ptr<TfrmTimeZone> openOn(const char *zone)
    {
        auto form = std::make_unique<TfrmTimeZone>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        // 000, 001, 201
        form->grid()->selectRow(QString(zone).toInt() == 201 ? 2 : QString(zone).toInt());
        // Catches a changed row order at once, before a test goes on with the wrong zone.
        EXPECT_EQ(form->medTZNo()->text(), QLatin1String(zone));
        return form;
    }

    // Index 0 is Sunday, 1 to 6 are Monday to Saturday, and 7 and 8 are the two holidays.
    QStringList buttons(TfrmTimeZone &form)
    {
        QStringList out;
        for (int d = 0; d < 9; ++d)
            out << form.dayButton(d)->text();
        return out;
    }

    TimeSettingStation fixture;
};

TEST_F(TimeZoneFormTest, DayPanelsShowTheIntervalsOfEachDaysTimeSet)
{
    auto form = openOn("201");
    // Saturday's "x1" and the blank first holiday both appear as "000", but "077" stays although
    // no such set exists: being a number is enough.
    EXPECT_EQ(buttons(*form), (QStringList { "077", "001", "150", "000", "000", "000", "000", "000", "000" }));
    EXPECT_EQ(form->dayDetails(0)->text(), kEmpty) << "a missing set";
    EXPECT_EQ(form->dayDetails(1)->text(), kFull);
    EXPECT_EQ(form->dayDetails(2)->text(), kOffice);
    EXPECT_EQ(form->dayDetails(6)->text(), kEmpty) << "a day that is no number";

    // A new zone: "000" on every day.
    form->bbnAdd()->click();
    // The number offered is the first gap after 000 and 001, not the highest plus one, which would
    // be 202.
    EXPECT_EQ(form->medTZNo()->text(), "002");
    EXPECT_EQ(buttons(*form), QStringList(9, "000"));
    for (int d = 0; d < 9; ++d)
        EXPECT_EQ(form->dayDetails(d)->text(), kEmpty);
}

TEST_F(TimeZoneFormTest, DayButtonsWorkOnlyWhileEditing)
{
    auto form = openOn("201");
    // Reads the buttons afresh on every call, so the same lambda serves before and after each
    // change of mode.
    const auto enabled = [&] {
        QList<bool> out;
        for (int d = 0; d < 9; ++d)
            out << form->dayButton(d)->isEnabled();
        return out;
    };
    EXPECT_EQ(enabled(), QList<bool>(9, false));
    form->bbnAdd()->click();
    EXPECT_EQ(enabled(), QList<bool>(9, true));
    // While a record is being edited this button cancels the edit and leaves the form open, so the
    // test can go on using it.
    form->bbnClose()->click();
    EXPECT_EQ(enabled(), QList<bool>(9, false)) << "after a cancelled add";
    form->grid()->selectRow(2); // back from the first row, which is fixed
    form->bbnMod()->click();
    EXPECT_EQ(enabled(), QList<bool>(9, true));
    form->bbnClose()->click();
    EXPECT_EQ(enabled(), QList<bool>(9, false)) << "after a cancelled modify";
}

TEST_F(TimeZoneFormTest, ADaysTimeSetIsChosenInTheListAndStoredBySave)
{
    ModalSafetyNet net;
    auto form = openOn("201");
    form->bbnMod()->click();

    // Cancel in the list changes nothing.
    auto cancel = whenModal<TfrmSltTSData>([](TfrmSltTSData &list) {
        // Moves the list to another row before Cancel. Otherwise an unchanged "000" would not show
        // that the choice was dropped.
        QTest::keyClicks(list.searchEdit(), QStringLiteral("150"));
        list.findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click();
    });
    form->dayButton(3)->click();
    EXPECT_EQ(form->dayButton(3)->text(), "000");

    // OK takes the row picked.
    auto pick = whenModal<TfrmSltTSData>([](TfrmSltTSData &list) {
        EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "000") << "opens on the first time set";
        QTest::keyClicks(list.searchEdit(), QStringLiteral("150"));
        list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    // Blocks until the watcher has pressed OK, so the button and the panel can be checked straight
    // afterwards.
    form->dayButton(3)->click();
    EXPECT_EQ(form->dayButton(3)->text(), "150");
    EXPECT_EQ(form->dayDetails(3)->text(), kOffice);
    EXPECT_EQ(fixture.fileRow(fixture.db().TimeZoneTable, "201").value("T_WED"), "000") << "not before Save";

    fixture.boxes.clear();
    form->bbnMod()->click(); // Save
    EXPECT_TRUE(fixture.boxes.boxes().empty());
    // Save writes the normalised day texts, not the old field contents: "x1" and the blank holiday
    // become "000", while the missing but numeric "077" is kept.
    const auto row = fixture.fileRow(fixture.db().TimeZoneTable, "201");
    EXPECT_EQ(row.value("T_WED"), "150");
    EXPECT_EQ(row.value("T_SAT"), "000") << "a day that was no number is saved as 000";
    EXPECT_EQ(row.value("T_SUN"), "077");
    EXPECT_EQ(row.value("T_HL1"), "000");
}

TEST_F(TimeZoneFormTest, ATimeSetAddedThroughTheListShowsAtOnce)
{
    ModalSafetyNet net;
    auto form = openOn("201");
    form->bbnMod()->click();
    std::unique_ptr<QTimer> addForm;
    auto pick = whenModal<TfrmSltTSData>([&](TfrmSltTSData &list) {
        EXPECT_TRUE(list.bbnAdd()->isEnabled());
        // A modal dialog inside a modal dialog: this second watcher has to be armed before the
        // list's Add button is clicked, because that click blocks as well.
        addForm = whenModal<TfrmTimeSet>([](TfrmTimeSet &timeSet) {
            // The first press of Add starts a new record and the second one saves it. Only then
            // does Close leave the form instead of cancelling the edit.
            timeSet.bbnAdd()->click();
            timeSet.medTSNo()->setText(QStringLiteral("160"));
            timeSet.pnlStart(1)->setText(QStringLiteral("07:00"));
            timeSet.pnlEnd(1)->setText(QStringLiteral("09:30"));
            timeSet.bbnAdd()->click(); // Save
            timeSet.bbnClose()->click();
        });
        list.bbnAdd()->click();
        // The list lists the new set and stands where it stood.
        QTest::keyClicks(list.searchEdit(), QStringLiteral("160"));
        EXPECT_EQ(list.fieldValue(QStringLiteral("INTERVAL1")), "07:00 - 09:30");
        list.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    form->dayButton(8)->click();
    EXPECT_EQ(form->dayButton(8)->text(), "160");
    EXPECT_EQ(form->dayDetails(8)->text(), "07:00 - 09:30, 00:00 - 00:00, 00:00 - 00:00") << "the cache was reloaded";
}

TEST_F(TimeZoneFormTest, TheZoneListShowsTheDaysOfTheCurrentRow)
{
    TfrmSltTzData list;
    list.show();
    EXPECT_EQ(list.windowTitle(), "Time Zone List");
    ASSERT_NE(list.findChild<QLineEdit *>(QStringLiteral("ledSKey")), nullptr);
    ASSERT_NE(list.findChild<QTableView *>(QStringLiteral("dbgTimeZone")), nullptr);
    QTest::keyClicks(list.searchEdit(), QStringLiteral("201"));
    // Unlike the form, the list shows the stored text as it is, so "x1" and the blank holiday are
    // not turned into "000".
    const char *numbers[] = { "077", "001", "150", "000", "000", "000", "x1", "", "000" };
    const QString none = QStringLiteral("No record found!");
    // A numeric but missing set such as "077" gives zero intervals, while a day that is no number
    // gives the "No record found!" text.
    const QString details[] = { kEmpty, kFull, kOffice, kEmpty, kEmpty, kEmpty, none, none, kEmpty };
    for (int d = 0; d < 9; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(list.dayTimeSet(d)->text(), QLatin1String(numbers[d]));
        EXPECT_TRUE(list.dayTimeSet(d)->isReadOnly());
        EXPECT_EQ(list.dayDetails(d)->text(), details[d]);
    }
    EXPECT_EQ(list.findChild<QLineEdit *>(QStringLiteral("Holiday2TimeSet")), list.dayTimeSet(8));

    // Add New by item right (2, 1, 2).
    TimeSettingStation::setRight(2, 1, 2, u'0');
    // A second list is built after the right was taken away, and its button is already disabled
    // without the dialog being shown.
    TfrmSltTzData refused;
    EXPECT_FALSE(refused.bbnAdd()->isEnabled());
}

TEST_F(TimeZoneFormTest, OtherFormsPickAZoneThroughTheOpenerRegistry)
{
    ModalSafetyNet net;
    // Runs the same opening twice, once ended with OK and once with Cancel. The opener's result
    // must equal the button pressed.
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        auto watch = whenModal<TfrmSltTzData>([ok](TfrmSltTzData &list) {
            EXPECT_EQ(list.fieldValue(QStringLiteral("T_NAME")), "201") << "opens on the start value";
            list.findChild<QPushButton *>(ok ? "bbnOK" : "bbnCancel")->click();
        });
        // Closing the table first makes the opener responsible for opening it again.
        fixture.db().TimeZoneTable.close();
        EXPECT_EQ(OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), nullptr, QStringLiteral("201")), ok);
        if (ok) {
            // The opener returns only a bool. The caller learns which zone was picked from the row
            // on which the shared table now stands.
            EXPECT_EQ(fixture.db().TimeZoneTable.fieldByName(QStringLiteral("T_NAME")).asString(), "201");
        }
    }
    // Callers look the openers up by these strings, so a renamed or dropped registration would
    // show only at run time. The time set list is registered as an item opener, unlike the other
    // three.
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("TfrmSltTzData")));
    EXPECT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmSltTSData")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("sbTimeSet")));
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("sbTimeZone")));
}

} // namespace
