// The door and controller lists' pop-up menus on a temporary station: which
// items the rights, the selected row and the registered forms enable, the
// quick-setting commands, and the rows the remote terminals read.

#include "ShellTestSupport.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/remote/TRemoteModule.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"

#include <QAction>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QStringList kDoorItems { "DoorSetting1", "PulseDoorOpen1", "SecurityMode1", "SecOff1", "SecOn1", "FireAlarmMode1",
    "FireArmOff2", "FireArmOn2" };
// The order within both lists matters: enabledItems walks the door items and then these, and its
// result is compared as an ordered list.
const QStringList kControllerItems { "ReloadControllerSettings1", "UpdateCardSettings1", "RetrieveControllerVersion2",
    "ControllerSetting1" };
// Opener keys that the tests register and empty again. Three menu items stay disabled while their
// form has no opener, whatever the rights say.
const QStringList kItemForms { "TfrmQInfoDoor", "TfrmQInfoCtrl", "TfrmUpdCard" };

WholeStation::Options withServers(bool servers)
{
    WholeStation::Options o;
    o.transactionServer = servers;
    return o;
}

// Adds the menu commands to a station with both lists. Tests prepare doors, slots, rights and
// openers, show the lists, select a row, and then ask enabledItems what the menus offer or call a
// command directly. Openers are replaced by recorders that write to opened, so no form appears.
class DoorListCommandsTest : public ::testing::Test
{
protected:
    // The option is a constructor argument because the station is built in the initializer list; a
    // derived fixture has no later chance to choose it.
    explicit DoorListCommandsTest(bool servers = false)
        : whole(withServers(servers))
    {
        TPortalisDB &db = whole.station().portalisDB();
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.OpenDoorTable();
        lists = new DoorControllerLists(whole.station(), &owner);
        commands = new DoorListCommands(whole.station(), *lists, &owner);
        // Drops messages raised while the station was set up, so that errors() holds what the test
        // itself caused.
        whole.messages().clear();
    }
    ~DoorListCommandsTest() override
    {
        // The opener registry outlives the fixture, and the recorders capture this. Emptying the
        // keys keeps a later test from calling into a destroyed object.
        for (const QString &key : kItemForms)
            RegisterItemOpener(key, {});
    }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }
    QTableWidget *doors() { return lists->DoorListGrid(); }
    QTableWidget *controllers() { return lists->ControllerListGrid(); }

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
    // Two steps: the cache is read from the table, then the grid is filled from the cache. Call it
    // again after changing the table.
    void showDoors()
    {
        lists->LoadDoorCache();
        lists->ShowDoorList();
    }
    // Changes the slot alone; the grid shows it after showControllers.
    void configure(int bus, int unit, const QString &name)
    {
        comm().EditController(bus, unit, [&](TController &slot) {
            slot.Configured = true;
            slot.Name = name;
            slot.CType = QStringLiteral("TypeA");
        });
    }
    void showControllers()
    {
        lists->ShapeControllerList();
        lists->ShowControllerList();
    }
    void registerForms()
    {
        for (const QString &key : kItemForms)
            RegisterItemOpener(key, [this, key](QWidget *, const QString &item) {
                // Recorded as key and item, for example "TfrmQInfoDoor:Door1". Returning true
                // reports the form as opened.
                opened << key + u':' + item;
                return true;
            });
    }
    // Rights are texts with one character per item, read by position. In doorItems the fourth
    // character grants SecOn1 and the sixth FireArmOn2; in menu3 the second grants
    // UpdateCardSettings1 and the fourth RetrieveControllerVersion2. The single character of
    // controllerItem grants ControllerSetting1.
    void setRights(const QString &doorItems, const QString &menu3, const QString &controllerItem)
    {
        station().rights().item(3, 3) = doorItems;
        station().rights().menu(3) = menu3;
        station().rights().item(1, 2) = controllerItem;
    }
    QStringList enabledItems()
    {
        // The pop-up handlers set the enabled states, so both must run before the actions are
        // read.
        commands->ppmDoorPopup();
        commands->ppmControllerPopup();
        QStringList names;
        for (const QString &name : kDoorItems + kControllerItems) {
            QAction *item = commands->action(name);
            EXPECT_TRUE(item) << name.toStdString();
            if (item && item->isEnabled())
                names << name;
        }
        return names;
    }

    WholeStation whole;
    QWidget owner;
    DoorControllerLists *lists = nullptr;
    DoorListCommands *commands = nullptr;
    QStringList opened;
};

TEST_F(DoorListCommandsTest, ItemsFollowTheRightsDigitAndTheFormsRegistered)
{
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    showDoors();
    configure(0, 1, QStringLiteral("CTRL-1"));
    showControllers();
    // Row 1 is bus 0, unit 1, the slot configured above; without a configured row the controller
    // items would be disabled for another reason.
    controllers()->selectRow(1);
    registerForms();

    const struct
    {
        const char *digit;
        bool granted;
    } digits[] = { { "0", false }, { "1", true }, { "F", true }, { " ", false } };
    for (const auto &d : digits) {
        SCOPED_TRACE(d.digit);
        const QChar c = QLatin1Char(d.digit[0]);
        // Puts the same character in every position, so "1" becomes "111111", "1111" and "1". Both
        // "1" and "F" grant, while "0" and a space refuse.
        setRights(QString(6, c), QString(4, c), QString(c));
        EXPECT_EQ(enabledItems(), d.granted ? kDoorItems + kControllerItems : QStringList());
    }

    // A sub-menu opens when one of its two modes is granted.
    setRights(QStringLiteral("000100"), QStringLiteral("0001"), QStringLiteral("0"));
    // The fourth character grants SecOn1, which brings its parent SecurityMode1 with it. SecOff1
    // and the whole fire alarm sub-menu stay disabled.
    EXPECT_EQ(enabledItems(), (QStringList { "SecurityMode1", "SecOn1", "RetrieveControllerVersion2" }));
    setRights(QStringLiteral("000001"), QStringLiteral("0100"), QStringLiteral("1"));
    EXPECT_EQ(
        enabledItems(), (QStringList { "FireAlarmMode1", "FireArmOn2", "UpdateCardSettings1", "ControllerSetting1" }));

    // Full rights, and the quick-setting and card forms not there yet.
    for (const QString &key : kItemForms)
        RegisterItemOpener(key, {});
    // With every right granted, an item still disabled is so for want of its form. The other items
    // need no opener and stay enabled.
    setRights(QStringLiteral("FFFFFF"), QStringLiteral("FFFF"), QStringLiteral("F"));
    QStringList expected = kDoorItems + kControllerItems;
    for (const char *name : { "DoorSetting1", "UpdateCardSettings1", "ControllerSetting1" })
        expected.removeOne(QLatin1String(name));
    EXPECT_EQ(enabledItems(), expected);
}

TEST_F(DoorListCommandsTest, AnEmptyDoorListAndAnEmptyControllerSlotDisableEveryItem)
{
    registerForms();
    // Rights and forms are all in place, so the selected row is the one thing left that can
    // disable an item.
    setRights(QStringLiteral("FFFFFF"), QStringLiteral("FFFF"), QStringLiteral("F"));
    showDoors();
    configure(0, 1, QStringLiteral("CTRL-1"));
    showControllers();
    // Row 0 is unit 0, which was never configured.
    controllers()->selectRow(0);
    EXPECT_EQ(enabledItems(), QStringList());
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    showDoors();
    controllers()->selectRow(1);
    // One door in the list and a configured slot under the selection are enough to enable
    // everything again.
    EXPECT_EQ(enabledItems(), kDoorItems + kControllerItems);
}

TEST_F(DoorListCommandsTest, DoorSettingOpensTheDoorOfTheRowOrSaysItIsGone)
{
    registerForms();
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 0, 1, 1);
    showDoors();
    doors()->selectRow(0);
    commands->DoorSetting1Click();
    EXPECT_EQ(opened, QStringList { "TfrmQInfoDoor:Door1" });
    EXPECT_EQ(whole.messages().errors(), QStringList());

    // The list does not follow the table until it is loaded again.
    TPortalisDB &db = station().portalisDB();
    ASSERT_TRUE(db.DoorNameExists(QStringLiteral("Door2")));
    // Deletes the record that DoorNameExists has just moved the table to, which is Door2. The
    // lookup above is therefore needed for its position as well as its answer.
    db.DoorTable.remove();
    doors()->selectRow(1);
    commands->DoorSetting1Click();
    // The failed lookup must not reach the opener: the count stays at the one opening from before.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(whole.messages().errors(), QStringList { "No record found!" });
}

// The same fixture with the transaction server switched on, which the tests below need for a
// remote module.
class RemoteListTest : public DoorListCommandsTest
{
protected:
    RemoteListTest()
        : DoorListCommandsTest(true)
    { }
};

TEST_F(RemoteListTest, TheRemoteTerminalsReadTheGridsRows)
{
    TRemoteModule *remote = station().remoteModule();
    ASSERT_TRUE(remote);
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    addDoor(QStringLiteral("Door2"), 1, 15, 31);
    showDoors();
    configure(0, 1, QStringLiteral("CTRL-1"));
    showControllers();
    // Connects the module to the lists; the rows are requested from it afterwards.
    commands->InstallRemoteListSources();

    // Name (12), installed (3), bus, unit, status...
    EXPECT_EQ(remote->ControllerListRow(2).left(2 + 12 + 3 + 2 + 2 + 4), QStringLiteral("02CTRL-1      Yes0 1 Up  "));
    // Row 1 is the unconfigured slot 0, whose "-" is still padded to the full 12 characters.
    EXPECT_EQ(remote->ControllerListRow(1).mid(2, 12), QStringLiteral("-           "));
    // Row 2 of 3 (the title row counts): the door, then the next row and the count.
    const QString door = remote->DoorListRow(2);
    EXPECT_EQ(door.left(14), QStringLiteral("02Door2       "));
    // The offset skips the row number (2), the name (12) and the 30 characters after it. Bus, unit
    // and door number then take two characters each: "1 ", "15", "31".
    EXPECT_EQ(door.mid(2 + 12 + 30, 6), QStringLiteral("1 1531"));
    // The last row names 00 as its next row, then the count in four digits.
    EXPECT_EQ(door.right(6), QStringLiteral("000003"));
    // Row 1 points on to row 02, with the same count.
    EXPECT_EQ(remote->DoorListRow(1).right(6), QStringLiteral("020003"));
}

// A door row another program left without a name sorts first; it is passed
// over, and every named door is listed, on the grid and to the remote
// terminals, each row with its commands.
TEST_F(RemoteListTest, ADoorRowWithoutANameHidesNoDoor)
{
    TRemoteModule *remote = station().remoteModule();
    ASSERT_TRUE(remote);
    registerForms();
    setRights(QStringLiteral("FFFFFF"), QStringLiteral("FFFF"), QStringLiteral("F"));
    addDoor(QStringLiteral("Door2"), 0, 1, 1);
    // Added between the two named doors and with its own door number, so a row taken for the wrong
    // record would show.
    addDoor(QString(), 0, 1, 2);
    addDoor(QStringLiteral("Door1"), 0, 1, 0);
    showDoors();
    commands->InstallRemoteListSources();

    ASSERT_EQ(doors()->rowCount(), 2);
    const QStringList names { "Door1", "Door2" };
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(doors()->item(r, 0)->text(), QString::number(r + 1));
        EXPECT_EQ(doors()->item(r, 1)->text(), names[r]);
        // Selecting and opening the menu row by row checks that the commands still find the door
        // of a row after the nameless record was dropped.
        doors()->selectRow(r);
        commands->ppmDoorPopup();
        EXPECT_TRUE(commands->action(QStringLiteral("DoorSetting1"))->isEnabled());
        EXPECT_EQ(remote->DoorListRow(r + 1).mid(2, 12), names[r].leftJustified(12));
    }
    // The count is the title row plus two doors: the nameless record is left out of it as well.
    EXPECT_EQ(remote->DoorListRow(1).right(6), QStringLiteral("020003"));
}

} // namespace
