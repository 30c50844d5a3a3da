// The hardware setting menu on a temporary station: each button's state from
// its item right (the Door page's Time Set and Time Zone following the
// Controller page's), the pages, and the reload after each close reaching
// the communication object and the configuration caches at once: the door
// and global door forms are the real ones, closed by the test; the site form
// (another subsystem's) is a stand-in under its key that changes the site
// table as the form would.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDoor.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmFlrAccSet.h"
#include "access/TfrmFlrZoneSet.h"
#include "access/TfrmSysHardMenu.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QTabWidget>
#include <QToolButton>

#include <array>
#include <memory>

namespace {

using Row = QMap<QString, QString>;

// Ties a button to the character that decides it: main and sub choose the right item, and index is
// the position in that item's string, counted from 1.
struct ButtonRight
{
    const char *name;
    int main, sub, index;
};

// The Door page's spbTimeSet2 and spbTimeZone2 are left out because they follow the Controller
// page's buttons and have no character here. A new main and sub pair also has to go into kRows, or
// it would be neither reset nor restored.
const ButtonRight kButtons[] = {
    { "spbController", 1, 2, 1 },
    { "spbEvnRelay", 1, 2, 2 },
    { "spbSite", 1, 2, 3 },
    { "spbDoor", 1, 3, 1 },
    { "spbDrGlob", 1, 3, 2 },
    { "spbDrAcc", 1, 3, 3 },
    { "spbDrInter", 1, 3, 4 },
    { "spbFlrZone", 1, 4, 1 },
    { "spbFlrAcc", 1, 4, 2 },
    { "spbTimeSet", 2, 1, 1 },
    { "spbTimeZone", 2, 1, 2 },
};

// Sets up a station with one site, one controller on it and the configuration tables the menu
// reloads from. The menu is declared after the station, so it is destroyed before it.
class HardwareMenuTest : public ::testing::Test
{
protected:
    // Saves the right items in the order of kRows and fills them with "F", so that the buttons
    // start out enabled. The site and controller rows have to be in their files before
    // LoadControllers reads them, and T_SITE "HQ" is what gives the controller its site type.
    HardwareMenuTest()
    {
        for (const auto &[main, sub] : kRows) {
            m_saved << CurrentUser().item(main, sub);
            CurrentUser().item(main, sub) = QString(50, u'F');
        }
        TPortalisDB &db = this->db();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CheckParamTable();
        db.CheckTimeSetTable();
        db.CheckTimeZoneTable();
        db.CheckFlrZoneTable();
        db.CheckFlrAccTable();
        putRow(QStringLiteral("Kx7SITE.DBF"), { { "T_NAME", "HQ" }, { "T_TYPE", "L" } });
        putRow(QStringLiteral("Kx7CTRLER.DBF"),
            { { "T_NAME", "LOBBY" }, { "T_TYPE", "0" }, { "T_DMODE", "2" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" },
                { "T_SITE", "HQ" } });
        comm().LoadControllers();
        RegisterAccessForms();
        for (const char *key : { "TfrmSiteSet", "sbTimeSet", "sbTimeZone" })
            RegisterOpener(QLatin1String(key), [this, name = QString::fromLatin1(key)](QWidget *) {
                opened << name;
                if (name == QLatin1String("TfrmSiteSet"))
                    siteChange();
                return true;
            });
        Globals().RequestUpload = false;
        whole.messages().clear();
    }
    ~HardwareMenuTest() override
    {
        menu.reset();
        for (const char *key : { "TfrmSiteSet", "sbTimeSet", "sbTimeZone" })
            UnregisterOpener(QLatin1String(key));
        for (int i = 0; i < int(kRows.size()); ++i)
            CurrentUser().item(kRows[i].first, kRows[i].second) = m_saved.at(i);
    }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    TCommSys &comm() { return station().comm(); }

    // Appends a row through a handle of its own, which closes when the method returns. The
    // station's own table objects are not touched, so the communication object learns of the row
    // by a reload.
    void putRow(const QString &file, const Row &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    // Changes the first row through the table object passed in, which must already be open and not
    // empty.
    static void editFirst(StationTable &t, const Row &fields)
    {
        t.first();
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    TfrmSysHardMenu &open()
    {
        menu = std::make_unique<TfrmSysHardMenu>();
        menu->show();
        return *menu;
    }
    // Finds a button by its object name. A name that is not there is reported together with that
    // name.
    QToolButton *button(const char *name) const
    {
        QToolButton *b = menu->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // The right items that kButtons refers to. Saving, resetting and restoring all run over this
    // list.
    static constexpr std::array<std::pair<int, int>, 4> kRows { { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 2, 1 } } };
    WholeStation whole;
    std::unique_ptr<TfrmSysHardMenu> menu;
    QStringList opened;
    // Does nothing unless a test sets it, so the site opener can be called without a change
    // prepared.
    std::function<void()> siteChange = [] {};

private:
    QStringList m_saved;
};

// Checks the start page and the page order, then tries four characters on the buttons one at a
// time, with the other rights left on.
TEST_F(HardwareMenuTest, ButtonsFollowTheirRightsAndTheDoorPageMirrorsTimeSetAndZone)
{
    TfrmSysHardMenu &m = open();
    EXPECT_EQ(m.windowTitle(), "Hardware Setting Menu Options");
    QTabWidget *pages = m.findChild<QTabWidget *>(QStringLiteral("pgcSysHardware"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tbsController");
    EXPECT_EQ(pages->tabText(1), "Door");
    EXPECT_EQ(pages->widget(2)->objectName(), "tbsFloor");
    EXPECT_EQ(button("spbFlrAcc")->parentWidget(), pages->widget(2));

    struct Case
    {
        QChar digit;
        bool enabled;
    };
    // "0" disables a button, "1" and "F" enable it, and a lower-case "a" counts as no right.
    for (const Case c : { Case { u'0', false }, { u'1', true }, { u'F', true }, { u'a', false } }) {
        // Only the button under test has the digit; every other right is "F".
        for (const ButtonRight &b : kButtons) {
            SCOPED_TRACE(b.name);
            // Reset on each round, or the character set for the previous button would still
            // disable it and spoil the check of the others.
            for (const auto &[main, sub] : kRows)
                CurrentUser().item(main, sub) = QString(50, u'F');
            // The table counts from 1 and the string from 0: spbFlrAcc with index 2 changes
            // character [1] of item (1, 4).
            CurrentUser().item(b.main, b.sub)[b.index - 1] = c.digit;
            // The buttons take their state from the rights when the form is activated, so the
            // changed string has no effect until this runs.
            m.FormActivate();
            EXPECT_EQ(button(b.name)->isEnabled(), c.enabled) << QString(c.digit).toStdString();
            // The other buttons staying enabled shows that no two of them share a character.
            for (const ButtonRight &other : kButtons)
                if (&other != &b)
                    EXPECT_TRUE(button(other.name)->isEnabled()) << other.name;
            EXPECT_EQ(button("spbTimeSet2")->isEnabled(), button("spbTimeSet")->isEnabled());
            EXPECT_EQ(button("spbTimeZone2")->isEnabled(), button("spbTimeZone")->isEnabled());
        }
    }
}

// Every change here is made in the tables while a form is open. The checks then read the
// communication object and the caches without reloading anything themselves, so the new values can
// come only from the menu's reload after the close.
TEST_F(HardwareMenuTest, EachCloseReloadsWhatItsFormFeeds)
{
    ModalSafetyNet net;
    TfrmSysHardMenu &m = open();

    // A site changed to a Network site reached over TCP: the live slot follows at once.
    ASSERT_EQ(comm().Controller(0, 3).SiteType, "L");
    siteChange = [this] {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7SITE.DBF"), FindTableDef(QStringLiteral("Kx7SITE.DBF"))->indexes);
        t.first();
        t.edit();
        for (const auto &[field, value] :
            { std::pair { "T_TYPE", "N" }, { "T_IPADDR", "10.0.0.5" }, { "T_REMOTE", "C" }, { "T_PORTNO", "7001" } })
            t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        t.post();
    };
    button("spbSite")->click();
    // A copy of the slot as it stands right after the click. The controller row itself was not
    // edited; the new values come from its site "HQ".
    const TController slot = comm().Controller(0, 3);
    EXPECT_EQ(slot.SiteType, "N");
    EXPECT_EQ(slot.IPAddress, "10.0.0.5");
    EXPECT_EQ(slot.RemoteType, "C");

    // Both Time Set and both Time Zone buttons open the forms whose closing reloads their caches.
    for (const char *name : { "spbTimeSet", "spbTimeZone2", "spbTimeSet2", "spbTimeZone" })
        button(name)->click();
    // The list starts with the site form opened above. The Door page's buttons give the same keys
    // as the Controller page's, sbTimeSet and sbTimeZone.
    EXPECT_EQ(opened, (QStringList { "TfrmSiteSet", "sbTimeSet", "sbTimeZone", "sbTimeSet", "sbTimeZone" }));

    // A door added while the door form was open is in the door name table.
    {
        // The row is added behind the open form, which is then rejected, so nothing the form
        // itself saves can account for the new name. T_FIELD "000301" repeats bus 0, unit 3 and
        // door 1, the numbers DoorName is asked for.
        auto close = whenModal<TfrmDoor>([&](TfrmDoor &form) {
            putRow(QStringLiteral("Kx7DOOR.DBF"),
                { { "T_NAME", "FRONT" }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" },
                    { "T_DOORNO", "1" }, { "T_FIELD", "000301" } });
            form.reject();
        });
        button("spbDoor")->click();
    }
    EXPECT_EQ(comm().DoorName(0, 3, 1).Name, "FRONT");

    // A global door change is in the system parameters.
    {
        // The parameter table may or may not be open at this point, and editFirst needs it open.
        // Rejecting the form leaves the close itself as the trigger for the reload.
        auto close = whenModal<TfrmDrGloSet>([&](TfrmDrGloSet &form) {
            if (!db().ParamTable.active())
                db().OpenParamTable();
            editFirst(db().ParamTable, { { "T_FACCODE", "4321" }, { "T_LO", "Y" } });
            form.reject();
        });
        button("spbDrGlob")->click();
    }
    EXPECT_EQ(station().portalisUtil().systemParams().facilityCode, "4321");
    EXPECT_TRUE(station().portalisUtil().systemParams().lockOut);

    // The floor zone form opens from the Floor page.
    {
        // The flag starts as false and is set by the handler, so a button that opened nothing
        // would be noticed.
        bool shown = false;
        auto close = whenModal<TfrmFlrZoneSet>([&](TfrmFlrZoneSet &form) {
            shown = true;
            form.reject();
        });
        button("spbFlrZone")->click();
        EXPECT_TRUE(shown);
    }
    // And the floor access form.
    {
        bool shown = false;
        auto close = whenModal<TfrmFlrAccSet>([&](TfrmFlrAccSet &form) {
            shown = true;
            form.reject();
        });
        button("spbFlrAcc")->click();
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

// Goes through the opener registry under the key "Hardware1". The menu is modal, so the handler
// has to reject it before OpenRegistered can return.
TEST_F(HardwareMenuTest, TheMainMenuOpensItUnderItsCommandName)
{
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("Hardware1")));
    bool shown = false;
    ModalSafetyNet net;
    auto close = whenModal<TfrmSysHardMenu>([&](TfrmSysHardMenu &m) {
        shown = true;
        m.reject();
    });
    OpenRegistered(QStringLiteral("Hardware1"), nullptr);
    EXPECT_TRUE(shown);
}

} // namespace
