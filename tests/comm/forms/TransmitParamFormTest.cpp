// The reload settings form: the buttons the operator's rights show, the list
// of controllers and its select-all, the one-controller form and the openers'
// refusals. Every button runs through the download dialog to a scripted sender.

#include "ReloadFixture.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TfrmTransmitParam.h"
#include "comm/reload/ReloadCommands.h"
#include "ui/RadioGroup.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace ReloadCommandNo;

class ReloadFormTest : public ReloadFixture
{
protected:
    // The dialog keeps to the scripted sender of the base fixture, so the commands end up in
    // sender.sent; the callback ignores its number.
    TSendDataForm dialog { &sender, [](int) {} };
};

TEST_F(ReloadFormTest, RightsDecideWhichButtonsShow)
{
    struct Case
    {
        const char *what;
        QString rights;
        QList<int> visible;
    };
    QList<int> allButGuardTourUsers;
    // ClrGTUser stays hidden even when its right is given, so it is left out of the full list.
    for (int k = 1; k <= 44; ++k)
        if (k != ClrGTUser)
            allButGuardTourUsers << k;
    // Character k of the rights belongs to button k, counted from 1. In "1a9 0AFG" the characters
    // 1, 9, A and F show buttons 1, 3, 6 and 7, while "a", the blank, "0" and "G" hide theirs.
    const Case cases[] = {
        { "nothing", QString(44, u'0'), {} },
        { "everything", QString(44, u'F'), allButGuardTourUsers },
        // Lower case, blanks, "0" and a short text hide.
        { "mixed", QStringLiteral("1a9 0AFG"), { 1, 3, 6, 7 } },
    };
    // One form serves all cases, so FormActivate must also hide again what the case before had
    // shown.
    TfrmTransmitParam form(dialog);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentUser().item(3, 1) = c.rights;
        form.FormActivate();
        QList<int> visible;
        // The form is never shown, so isVisible would be false for all buttons; isHidden tells
        // what was set on the button itself.
        for (int k = 1; k <= 44; ++k)
            if (!form.commandButton(k)->isHidden())
                visible << k;
        EXPECT_EQ(visible, c.visible);
    }
}

TEST_F(ReloadFormTest, ListsTheControllersAndSelectsAll)
{
    TfrmTransmitParam form(dialog);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Reload Settings to Controller");
    EXPECT_EQ(form.pgcControl()->currentWidget()->objectName(), "tbsController");
    QListWidget *list = form.clbController();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), reload::Plain); // name order
    EXPECT_EQ(list->item(1)->text(), reload::Finger);
    EXPECT_EQ(list->item(2)->text(), reload::Lift);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);

    // Index 1 ticks all controllers and index 0 clears them. The click handler is called by hand
    // after the index is set, as it works from that index.
    form.rdgSelectAll()->setItemIndex(1);
    form.rdgSelectAllClick();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);

    // A button press goes through the download dialog to every ticked controller it suits.
    form.button("spbSetAllSecOff")->click();
    // Three controllers are ticked but two commands go out: the one this command does not suit is
    // passed over without an error.
    EXPECT_EQ(sender.sent, (QStringList { "0/3 61:000", "0/5 61:000" }));

    form.rdgSelectAll()->setItemIndex(0);
    form.rdgSelectAllClick();
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    // With nothing ticked the press ends in a warning.
    form.button("spbClrAPB")->click();
    EXPECT_EQ(warnings(), QStringList { "Nothing to send.." });
    form.close();
}

TEST_F(ReloadFormTest, OneControllerFormWorksOnThatControllerOnly)
{
    TfrmTransmitParam form(dialog);
    // Chosen before the form is shown, so that the list comes up with this one controller, ticked
    // and locked against changes.
    form.SetSingleController(reload::Lift);
    form.show();
    EXPECT_EQ(form.Tag, 1);
    ASSERT_EQ(form.clbController()->count(), 1);
    EXPECT_EQ(form.clbController()->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(form.clbController()->isEnabled());
    EXPECT_FALSE(form.rdgSelectAll()->isEnabled());
    form.button("spbSetHol1")->click();
    EXPECT_EQ(sender.sent.size(), 1);
    // 0/5 is the address of this controller. Just the start of the command is compared, the data
    // after it is left open.
    EXPECT_TRUE(sender.sent[0].startsWith("0/5 50:1225")) << sender.sent[0].toStdString();
    form.close();
}

TEST_F(ReloadFormTest, OpenersRefuseWhatTheyCannotReload)
{
    EXPECT_FALSE(ReloadControllerSettings(QStringLiteral(" - "), dialog));
    EXPECT_FALSE(ReloadControllerSettings(QString(), dialog));
    // An empty controller table takes the place of the fixture's, so it comes after the checks
    // that need no table change.
    reload::makeTable(station.path("SYSDATA"), "Kx7CTRLER", {});
    ReloadSettingsToController(dialog);
    // Exactly one error in the list also shows that the two refusals above gave no message and
    // reported themselves by returning false.
    EXPECT_EQ(messages.errors(), QStringList { "No record found!" });
}

} // namespace
