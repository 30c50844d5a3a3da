// The door operations dialog on a temporary station, where no command
// reaches a controller: the list in its two modes, the buttons by the
// operator's rights, the refusal of a command with no door, its own close on
// an empty door table, and the two openers it registers.

#include "ShellTestSupport.h"
#include "WholeStation.h"

#include "shell/ShellForms.h"
#include "shell/TfrmDoorOp.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Opens with an empty door table and full door rights, so a test takes away just what it is about.
// Doors are added before a form is shown, and the form is then driven through its own widgets;
// rows reads the list with its ticks, and the station's messages tell how a command was refused.
class DoorOpFormTest : public ::testing::Test
{
protected:
    DoorOpFormTest()
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.OpenDoorTable();
        station().rights().item(3, 3) = QStringLiteral("FFFFFF");
        whole.messages().clear();
    }
    // Runs even when a failed assertion leaves a test early, so an opener that captured a test's
    // local variables does not stay in the registry.
    ~DoorOpFormTest() override { RegisterItemOpener(QStringLiteral("TfrmQInfoDoor"), {}); }

    Station &station() { return whole.station(); }

    void addDoor(const QString &name, int bus, int unit, int door)
    {
        StationTable &t = station().portalisDB().DoorTable;
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QString::number(bus));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(unit));
        t.fieldByName(QStringLiteral("T_DOORNO")).setAsString(QString::number(door));
        t.post();
    }

    // The order is that of the rights text: the button at index b belongs to character b + 2,
    // counted from 1. The rights test relies on it.
    static QList<QToolButton *> commandButtons(TfrmDoorOp &form)
    {
        return { form.spbPulseDoor(), form.spbSecOff(), form.spbSecOn(), form.spbFireAOff(), form.spbFireAOn() };
    }

    // Gives the name followed by "+" when ticked and "-" when not, so one comparison covers both.
    static QStringList rows(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? u'+' : u'-');
        return texts;
    }

    WholeStation whole;
    QWidget owner;
};

TEST_F(DoorOpFormTest, EveryCommandWithoutATickedDoorIsRefused)
{
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 0, 2, 0);
    TfrmDoorOp form(station(), &owner);
    form.show();
    EXPECT_EQ(rows(form.clbDoor()), (QStringList { "Door1-", "Door2-" }));
    // Each command counts from none, whatever the one before it did.
    for (QToolButton *button : commandButtons(form)) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Cleared for every button, otherwise the errors of the earlier clicks would add up and
        // the one-entry comparison would fail.
        whole.messages().clear();
        button->click();
        EXPECT_EQ(form.DoorsDone(), 0);
        EXPECT_EQ(whole.messages().errors(), QStringList { "Invalid data selection!" });
    }

    // A ticked name that is no longer in the door table is skipped.
    form.SetSingleDoor(QStringLiteral("Gone"));
    whole.messages().clear();
    form.spbSecOn()->click();
    EXPECT_EQ(whole.messages().errors(), QStringList { "Invalid data selection!" });

    // The handler is called directly after the index is set. In one-door mode it must leave the
    // list alone: the door stays listed and ticked.
    form.rdgSelectAll()->setItemIndex(1);
    form.rdgSelectAllClick();
    EXPECT_EQ(rows(form.clbDoor()), QStringList { "Gone+" });
}

TEST_F(DoorOpFormTest, EachCommandButtonShowsByItsRight)
{
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    TfrmDoorOp form(station(), &owner);
    form.show();
    // k counts characters from 1. The first one belongs to none of these five buttons, so the loop
    // runs from 2 to 6.
    for (int k = 2; k <= 6; ++k) {
        QString rights = QStringLiteral("FFFFFF");
        // For k = 3 the text becomes "FF0FFF", and the button at index 1, spbSecOff, is the one
        // that must be hidden.
        rights[k - 1] = u'0';
        station().rights().item(3, 3) = rights;
        // The form is already shown, so activation is repeated to make it take up the changed
        // rights.
        form.FormActivate();
        const QList<QToolButton *> buttons = commandButtons(form);
        for (int b = 0; b < buttons.size(); ++b)
            EXPECT_EQ(buttons[b]->isHidden(), b + 2 == k) << k << ' ' << buttons[b]->objectName().toStdString();
    }
    // A short rights text hides what it does not reach.
    station().rights().item(3, 3) = QStringLiteral("F1");
    form.FormActivate();
    EXPECT_FALSE(form.spbPulseDoor()->isHidden());
    EXPECT_TRUE(form.spbSecOff()->isHidden());
}

TEST_F(DoorOpFormTest, OneDoorModeListsTheDoorLockedAndOffersItsSetting)
{
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 0, 1, 1);
    QStringList opened;
    RegisterItemOpener(QStringLiteral("TfrmQInfoDoor"), [&](QWidget *, const QString &door) {
        opened << door;
        return true;
    });

    // The opener is registered by now, so the setting button is disabled here because of the mode:
    // no single door is named.
    TfrmDoorOp all(station(), &owner);
    all.show();
    EXPECT_FALSE(all.spbDoorSetting()->isEnabled());
    EXPECT_TRUE(all.clbDoor()->isEnabled());

    TfrmDoorOp one(station(), &owner);
    // Called before show, so the dialog comes up with the one door already ticked and the list and
    // selection group locked.
    one.SetSingleDoor(QStringLiteral("Door2"));
    one.show();
    EXPECT_EQ(one.Tag, 1);
    EXPECT_EQ(rows(one.clbDoor()), QStringList { "Door2+" });
    EXPECT_FALSE(one.clbDoor()->isEnabled());
    EXPECT_FALSE(one.rdgSelectAll()->isEnabled());
    ASSERT_TRUE(one.spbDoorSetting()->isEnabled());
    one.spbDoorSetting()->click();
    EXPECT_EQ(opened, QStringList { "Door2" });

    // Gone from the table meanwhile.
    ASSERT_TRUE(station().portalisDB().DoorNameExists(QStringLiteral("Door2")));
    // Removes Door2, on which the lookup above left the table, while the dialog still lists it.
    station().portalisDB().DoorTable.remove();
    one.spbDoorSetting()->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(whole.messages().errors(), QStringList { "No record found!" });

    // Not offered before the quick-setting form exists.
    RegisterItemOpener(QStringLiteral("TfrmQInfoDoor"), {});
    TfrmDoorOp later(station(), &owner);
    // Door1 is still in the table, so the missing opener is what disables the button.
    later.SetSingleDoor(QStringLiteral("Door1"));
    later.show();
    EXPECT_FALSE(later.spbDoorSetting()->isEnabled());
}

TEST_F(DoorOpFormTest, TheRegisteredOpenersShowTheDialogInItsTwoModes)
{
    RegisterShellForms();
    // The registrations outlive the test; the guard removes them even when an assertion below
    // returns early.
    const auto unregister = qScopeGuard([] {
        UnregisterOpener(QStringLiteral("DoorOperations1"));
        RegisterItemOpener(QStringLiteral("TfrmDoorOp"), {});
    });
    ASSERT_TRUE(OpenerRegistered(QStringLiteral("DoorOperations1")));
    ASSERT_TRUE(ItemOpenerRegistered(QStringLiteral("TfrmDoorOp")));
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 0, 1, 1);
    ModalSafetyNet safetyNet;

    QStringList seen;
    // Set up before the dialog is opened, because the opening call does not return until the
    // dialog closes. The handler reads the list while the form is up and then rejects it to end
    // the call.
    onNextModal<TfrmDoorOp>([&](TfrmDoorOp &form) {
        seen = rows(form.clbDoor());
        form.reject();
    });
    OpenRegistered(QStringLiteral("DoorOperations1"), &owner);
    EXPECT_EQ(seen, (QStringList { "Door1-", "Door2-" }));

    onNextModal<TfrmDoorOp>([&](TfrmDoorOp &form) {
        seen = rows(form.clbDoor());
        EXPECT_FALSE(form.clbDoor()->isEnabled());
        form.reject();
    });
    // The item passed to the opener becomes the single door, which is why the list shows Door2
    // alone, ticked and locked.
    OpenRegisteredFor(QStringLiteral("TfrmDoorOp"), &owner, QStringLiteral("Door2"));
    EXPECT_EQ(seen, QStringList { "Door2+" });
}

TEST_F(DoorOpFormTest, AnEmptyDoorTableClosesTheDialog)
{
    // The safety net fails the test when the dialog stays open.
    ModalSafetyNet safetyNet;
    TfrmDoorOp form(station(), &owner);
    // No handler closes the dialog here, so exec returns only if the form ends itself; the result
    // must then be a rejection.
    form.exec();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.clbDoor()->count(), 0);
}

} // namespace
