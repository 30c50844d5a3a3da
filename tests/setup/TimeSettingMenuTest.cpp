// The time setting menu offscreen: its buttons by the rights of the role (a
// table), the main menu's opener, and the caches reloaded after each form:
// a time set added shows in the time zone form opened next, and a holiday
// form closed without a change still reloads its own list only.

#include "DialogTestSupport.h"
#include "HolidayStation.h"

#include "setup/TfrmDtTimeSetMenu.h"
#include "setup/TfrmHolSet.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Opens the time setting menu on a temporary station and checks which buttons it enables, which
// forms they open and what the caches hold afterwards. Modal forms are driven by handlers set up
// before the click that opens them, since that click returns only once the form has closed. The
// order of these names matters: the expected states in the rights table are matched to them by
// position.
const char *const kButtons[] = { "spbTimeSet", "spbTimeZone", "spbHolSetT1", "spbHolSetT2", "spbWorkShift" };

class TimeSettingMenuTest : public ::testing::Test
{
protected:
    TimeSettingMenuTest() { Globals().RequestUpload = false; }
    // The registry outlives the test, and the opener registered below refers to a local counter.
    // Removing it here also covers a test that stops early at an ASSERT.
    ~TimeSettingMenuTest() override { UnregisterOpener(QStringLiteral("TfrmWorkShift")); }

    HolidayStation fixture;
};

TEST_F(TimeSettingMenuTest, ButtonsFollowTheirItemRights)
{
    // Items 1 and 2 belong to the time set and time zone buttons, item 3 to both holiday buttons
    // and item 4 to the working shifts. In "1A9G" the 1, A and 9 enable their buttons, while G,
    // which is no hexadecimal digit, disables the last.
    const struct
    {
        const char *name;
        QString rights; // items 1 to 4 of row (2, 1)
        bool enabled[5];
    } cases[] = {
        { "holidays \"0\", the rest \"F\"", QStringLiteral("FF0F"), { true, true, false, false, true } },
        { "all \"0\"", QStringLiteral("0000"), { false, false, false, false, false } },
        { "all \"F\"", QStringLiteral("FFFF"), { true, true, true, true, true } },
        { "any digit", QStringLiteral("1A9G"), { true, true, true, true, false } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Four rights plus 46 fill the row to 50 places. The filler is "F", so in the "0000" case
        // a button reading a later item would wrongly be enabled.
        CurrentUser().item(2, 1) = c.rights + QString(46, u'F');
        // A new menu for each case, built after the rights are in place.
        TfrmDtTimeSetMenu menu;
        menu.show();
        EXPECT_EQ(menu.windowTitle(), "Time Setting Menu Options");
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(menu.button(QLatin1String(kButtons[b]))->isEnabled(), c.enabled[b]) << kButtons[b];
    }
}

TEST_F(TimeSettingMenuTest, TheMainMenuOpensItAndTheWorkingShiftsThroughTheRegistry)
{
    ModalSafetyNet net;
    int shifts = 0;
    // Stands in for the working shift form: it counts the calls and checks that the menu hands
    // over an owner window.
    RegisterOpener(QStringLiteral("TfrmWorkShift"), [&](QWidget *owner) {
        ++shifts;
        EXPECT_NE(owner, nullptr);
        return false;
    });
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("TimeSetting1")));
    // The main menu's opener runs the menu modally, so reject() at the end is what lets
    // OpenRegistered return.
    onNextModal<TfrmDtTimeSetMenu>([](TfrmDtTimeSetMenu &menu) {
        menu.button(QStringLiteral("spbWorkShift"))->click();
        menu.reject();
    });
    OpenRegistered(QStringLiteral("TimeSetting1"), nullptr);
    EXPECT_EQ(shifts, 1);
}

TEST_F(TimeSettingMenuTest, ATimeSetAddedShowsInTheTimeZoneFormOpenedNext)
{
    ModalSafetyNet net;
    fixture.putTimeZone({ { "T_NAME", "020" }, { "T_DESC", "Week" }, { "T_SUN", "000" }, { "T_MON", "000" },
        { "T_TUE", "000" }, { "T_WED", "000" }, { "T_THU", "000" }, { "T_FRI", "000" }, { "T_SAT", "000" },
        { "T_HL1", "160" }, { "T_HL2", "000" } });
    // From here the caches know zone "020" but no "160", so its times can only appear if the menu
    // reloads after the time set form.
    fixture.reloadCaches();
    TfrmDtTimeSetMenu menu;
    menu.show();
    auto timeSet = whenModal<TfrmTimeSet>([](TfrmTimeSet &form) {
        form.bbnAdd()->click();
        form.medTSNo()->setText(QStringLiteral("160"));
        // The panels are filled directly, without the interval editor, and Save takes the times
        // from them.
        form.pnlStart(1)->setText(QStringLiteral("07:00"));
        form.pnlEnd(1)->setText(QStringLiteral("09:30"));
        form.bbnAdd()->click(); // Save
        form.bbnClose()->click();
    });
    menu.button(QStringLiteral("spbTimeSet"))->click();
    QString shown;
    auto timeZone = whenModal<TfrmTimeZone>([&](TfrmTimeZone &form) {
        form.grid()->selectRow(2); // 000, 001, 020
        EXPECT_EQ(form.medTZNo()->text(), "020");
        // Days count from 0 at Sunday, so 7 is the first holiday type, the only one set to "160".
        shown = form.dayDetails(7)->text();
        form.bbnClose()->click();
    });
    menu.button(QStringLiteral("spbTimeZone"))->click();
    // Intervals 2 and 3 were left alone and show as 00:00 - 00:00.
    EXPECT_EQ(shown, "07:00 - 09:30, 00:00 - 00:00, 00:00 - 00:00");
}

TEST_F(TimeSettingMenuTest, AHolidayFormReloadsItsOwnCacheWhenItCloses)
{
    ModalSafetyNet net;
    // Written behind the caches' back.
    fixture.putHoliday(1, QStringLiteral("12/25"));
    fixture.putHoliday(2, QStringLiteral("07/04"));
    // Confirms that the caches are still stale; otherwise the steps below would prove nothing.
    ASSERT_EQ(fixture.caches().Holiday1Date(1), "00/00");
    TfrmDtTimeSetMenu menu;
    menu.show();
    // The steps build on each other. After the first, type 2 must still read "00/00", which shows
    // that only the list of the closed form was reloaded.
    const struct
    {
        const char *button;
        int type;
        const char *holiday1;
        const char *holiday2;
    } steps[] = {
        { "spbHolSetT1", 1, "12/25", "00/00" },
        { "spbHolSetT2", 2, "12/25", "07/04" },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.button);
        // Stays 0 if no form opens, which matches neither step.
        int type = 0;
        auto form = whenModal<TfrmHolSet>([&](TfrmHolSet &holidays) {
            type = holidays.type();
            holidays.bbnClose()->click();
        });
        menu.button(QLatin1String(s.button))->click();
        EXPECT_EQ(type, s.type);
        EXPECT_EQ(fixture.caches().Holiday1Date(1), QLatin1String(s.holiday1));
        EXPECT_EQ(fixture.caches().Holiday2Date(1), QLatin1String(s.holiday2));
    }
}

} // namespace
