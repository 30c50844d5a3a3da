// The monitor's floor plan on a whole station: maps from the map table with
// their pictures in FLOORPLAN, the door icons and labels placed on them, the
// alarm of a door on a map bringing it up with its icon blinking (through
// the live intake, and end to end from a simulated controller), the text
// switch and the door operations from a double click; and map IDs that must
// not name a file outside FLOORPLAN.

#include "StartupStation.h"

#include "comm/commsys/OnlineTransaction.h"
#include "shell/FloorPlanView.h"
#include "shell/MainMenu.h"
#include "ui/OpenerRegistry.h"
#include "ui/TAnimated.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Checks the floor plan through a started station. A test writes its rows with tables() and its
// bitmaps with picture(), and start() comes after them so that the start-up loads what they left.
// The live suite runs the start steps itself, because its simulated bus has to be on the port by
// then. From there doorAlarm() or the bus raises an alarm, and visibleIcons() and blinkingIcons()
// turn the icon slots into lists that can be compared. The map ID test at the end calls a static
// function and needs no station.
struct DoorRow
{
    QString name;
    int bus;
    int unit;
    int door;
};

// One door placed on a map. The device is found by its name, so a test may place one that has no
// row in the door table.
struct PlacedDoor
{
    // Counted from 1, while MapEntry::doors counts from 0: slot 20 is read back as doors[19].
    int slot;
    QString device;
    // Kept as text, like y, so that a test can store what is no number, such as "1a" or an empty
    // string.
    QString x;
    QString y;
};

// One row of the map table. The doors list names just the slots to fill; the fields of the other
// slots are left as append() made them.
struct MapRow
{
    QString id;
    QString description;
    QList<PlacedDoor> doors;
};

// Short, so that the waits for a change of frame end quickly. The live test also expects to read
// this value back from the icon.
constexpr int kBlinkMs = 20;
// Fills the test bitmaps, so a grabbed pixel of this colour shows the picture itself and not an
// icon or a label.
const QColor kPicture { 0, 160, 0 };
// The back of a label that is not selected; the selected one has kBlack.
const QColor kBlue { 0, 0, 255 };
const QColor kBlack { 0, 0, 0 };

class FloorPlanTest : public ::testing::Test, protected StartupStation
{
protected:
    // The base class has already made the window when this body runs, so the interval is in place
    // before any start-up or alarm.
    FloorPlanTest() { window().floorPlan().setBlinkInterval(kBlinkMs); }
    // The openers are registered outside the fixture and would outlive it. One of them holds
    // references to locals of its test, so it is replaced by an empty one before another test can
    // call it.
    ~FloorPlanTest() override
    {
        UnregisterOpener(QStringLiteral("DoorOperations1"));
        RegisterItemOpener(QStringLiteral("TfrmDoorOp"), {});
    }

    FloorPlanView &plan() { return window().floorPlan(); }

    // The door and map tables, made before the start-up.
    void tables(const QList<DoorRow> &doors, const QList<MapRow> &maps)
    {
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
        DbfTable doorTable;
        doorTable.open(
            db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes);
        for (const DoorRow &d : doors) {
            doorTable.append();
            doorTable.fieldByName(QStringLiteral("T_NAME")).setAsString(d.name);
            // Numbers go in without leading zeros: unit 1 is stored as "1", while an alarm record
            // carries "01". The tests expect both to lead to the same DoorName(0, 1, ...).
            doorTable.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QString::number(d.bus));
            doorTable.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(d.unit));
            doorTable.fieldByName(QStringLiteral("T_DOORNO")).setAsString(QString::number(d.door));
            doorTable.post();
        }
        DbfTable mapTable;
        // Opened with the indexes of the table's definition, since the tests expect the maps in
        // the order of their IDs and not in the order of appending.
        mapTable.open(
            db().SysDataPath(), QStringLiteral("Kx7MAP.DBF"), FindTableDef(QStringLiteral("Kx7MAP.DBF"))->indexes);
        for (const MapRow &m : maps) {
            mapTable.append();
            mapTable.fieldByName(QStringLiteral("MAPID")).setAsString(m.id);
            mapTable.fieldByName(QStringLiteral("T_DESC")).setAsString(m.description);
            for (const PlacedDoor &p : m.doors) {
                // The slot is the two-digit end of three field names: slot 3 fills DEV03, X03 and
                // Y03, slot 20 fills DEV20, X20 and Y20.
                mapTable.fieldByName(QString::asprintf("DEV%02d", p.slot)).setAsString(p.device);
                mapTable.fieldByName(QString::asprintf("X%02d", p.slot)).setAsString(p.x);
                mapTable.fieldByName(QString::asprintf("Y%02d", p.slot)).setAsString(p.y);
            }
            mapTable.post();
        }
    }

    // A bitmap of one colour, at a path relative to the station's folder.
    void picture(const QString &relative, QSize size = { 200, 120 })
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPicture);
        // The format is named because Qt cannot tell it from the ending .CDM. A failed ASSERT
        // leaves just this helper; the test runs on, marked as failed.
        ASSERT_TRUE(image.save(folder + u'/' + relative, "BMP"));
    }

    void start(bool floorPlanOnAlarm)
    {
        // Decides whether an alarm brings its map to the front. It is written before startUp(), as
        // are the scripted answers the start-up will ask for.
        setParams({ { "T_FlrPlan", floorPlanOnAlarm ? QStringLiteral("Y") : QStringLiteral("N") } });
        scriptOptions({ 0, QString() });
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    // Pages are told apart by object name, which does not depend on their order or on the text of
    // their tabs.
    QString pageShown() { return window().OnlinePages()->currentWidget()->objectName(); }
    void showFloorPlanPage()
    {
        window().OnlinePages()->setCurrentWidget(window().findChild<QWidget *>(QStringLiteral("OnlineFloorPlan")));
    }

    // A door alarm as the live queue hands it over.
    void doorAlarm(const QString &door, const QString &unit, const QString &reader)
    {
        OnlineTransactionRecord r;
        r.Date = QStringLiteral("2024/03/05");
        r.Time = QStringLiteral("09:00:00");
        r.Code = QStringLiteral("Ag");
        // Fixed, so a test's door must be on bus 0. The tests pass the door's number as the
        // reader: "02" is the door they look up as DoorName(0, 1, 2).
        r.Bus = QStringLiteral("0");
        r.Unit = unit;
        r.Reader = reader;
        r.Door = door;
        // Called directly on the test's own thread, so the tests check the outcome at once,
        // without waitUntil().
        window().intake().ProcessOnlineTransaction(r, false);
    }

    QList<int> visibleIcons()
    {
        QList<int> shown;
        // isHidden() is the icon's own state. isVisible() would be false for every icon as long as
        // the window or the page around it is not shown, as in the tests that never call show().
        for (int slot = 1; slot <= FloorPlanView::SlotCount; ++slot)
            if (!plan().DoorIcon(slot)->isHidden())
                shown << slot;
        return shown;
    }
    QList<int> blinkingIcons()
    {
        QList<int> shown;
        // Asks for the play state whether or not the icon is hidden, so an icon left blinking out
        // of sight is listed too.
        for (int slot = 1; slot <= FloorPlanView::SlotCount; ++slot)
            if (plan().DoorIcon(slot)->Play())
                shown << slot;
        return shown;
    }
};

// End to end: the alarm comes from a simulated controller through the poll
// thread and the live queue; the acknowledgement goes back the same way.
class FloorPlanLiveTest : public FloorPlanTest, public ::testing::WithParamInterface<bool>
{ };

TEST_P(FloorPlanLiveTest, ADoorAlarmBringsUpItsMapAndBlinksItsIconUntilTheAcknowledgement)
{
    const bool onAlarm = GetParam();
    addControllerRow("0", "01", "CTRL-A");
    // ANNEX comes first and is the map chosen at the start. MainDoor is on LOBBY alone, beside
    // BackDoor, so the alarm has to change the map and then blink slot 3 but not slot 1.
    tables({ { "MainDoor", 0, 1, 5 }, { "BackDoor", 0, 1, 6 } },
        { { "ANNEX", "Annex", { { 1, "BackDoor", "10", "10" } } },
            { "LOBBY", "Lobby", { { 1, "BackDoor", "5", "5" }, { 3, "MainDoor", "40", "30" } } } });
    picture(QStringLiteral("FLOORPLAN/ANNEX.CDM"));
    // The file name is in lower case and the ID in upper case; the icons expected on LOBBY below
    // need this picture to be found.
    picture(QStringLiteral("FLOORPLAN/lobby.cdm"));
    sim::Bus bus;
    sim::Controller &unit = bus.addController(1);
    unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 40)), "0", "0000", "05", "Ag" });
    bus.start();
    // The port number has to agree with CommPort below, or the station would not poll this bus.
    usePort(1, bus);
    ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);
    setParams({ { "T_FlrPlan", onAlarm ? QStringLiteral("Y") : QStringLiteral("N") } });
    scriptOptions({});
    scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
    startUp();
    ASSERT_TRUE(window().MonitorRunning());
    EXPECT_EQ(plan().MapID()->currentText(), "ANNEX");

    // The alarm arrives through the poll thread, so it has to be waited for. The flag is set
    // whatever T_FlrPlan says, which makes it the meeting point for both cases. The checks after
    // it do not wait: page and map must have changed by then.
    ASSERT_TRUE(waitUntil([&] { return comm().DoorName(0, 1, 5).AlarmFlag; }));
    TAnimated *icon = plan().DoorIcon(3);
    if (!onAlarm) {
        EXPECT_EQ(pageShown(), "OnlineTransactionPage");
        EXPECT_EQ(plan().MapID()->currentText(), "ANNEX");
        // Not even on its own map does the door blink.
        showFloorPlanPage();
        ASSERT_TRUE(plan().ShowDoorMap(QStringLiteral("MainDoor")));
        EXPECT_EQ(plan().MapID()->currentText(), "LOBBY");
        EXPECT_EQ(visibleIcons(), QList<int>({ 1, 3 }));
        EXPECT_EQ(blinkingIcons(), QList<int>());
        // The station goes down before the bus it polls. The bus is a local and is destroyed
        // before the fixture, so this cannot be left to the fixture's own clean-up.
        whole.tearDown();
        bus.stop();
        return;
    }
    EXPECT_EQ(pageShown(), "OnlineFloorPlan");
    EXPECT_EQ(plan().MapID()->currentText(), "LOBBY");
    EXPECT_EQ(plan().DBEdit1()->text(), "Lobby");
    EXPECT_EQ(visibleIcons(), QList<int>({ 1, 3 }));
    EXPECT_EQ(blinkingIcons(), QList<int>({ 3 }));
    EXPECT_EQ(icon->Interval(), kBlinkMs);
    // Frame 1, then 0, then 1 again: one change alone would not show that the icon keeps
    // alternating.
    EXPECT_TRUE(waitUntil([&] { return icon->Frame() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return icon->Frame() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return icon->Frame() == 1; }));

    window().TopPanel()->findChild<QToolButton *>(QStringLiteral("sbAcknow"))->click();
    ASSERT_TRUE(waitUntil([&] { return !icon->Play(); }));
    // The icon must come to rest on its first frame, not on whichever one the click met, and its
    // timer must stop as well.
    EXPECT_EQ(icon->Frame(), 0);
    EXPECT_FALSE(icon->Ticking());
    EXPECT_EQ(visibleIcons(), QList<int>({ 1, 3 }));
    whole.tearDown();
    bus.stop();
}

INSTANTIATE_TEST_SUITE_P(FloorPlanOnAlarm, FloorPlanLiveTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Set" : "Clear"; });

TEST_F(FloorPlanTest, AnAlarmShowsTheFirstMapOfItsDoorAndADoorOnNoMapLeavesThePage)
{
    // Made in the other order: the table's order is that of the map IDs.
    tables({ { "Both", 0, 1, 1 }, { "Lonely", 0, 1, 2 } },
        { { "ZED", "Last", { { 2, "Both", "20", "20" } } }, { "ALPHA", "First", { { 1, "Both", "0", "0" } } } });
    picture(QStringLiteral("FLOORPLAN/ZED.CDM"));
    picture(QStringLiteral("FLOORPLAN/ALPHA.CDM"));
    start(true);
    // Shown, so that the alarm's bringing it to the front does not make it choose its first map again.
    window().show();
    // The name has to match in case: "both" finds no map and gives an empty string.
    EXPECT_EQ(plan().FindMapOfDevice(QStringLiteral("Both")), "ALPHA");
    EXPECT_EQ(plan().FindMapOfDevice(QStringLiteral("both")), "");

    // Leaves ALPHA, so that the alarm's return to it can be seen. A door on no map must then leave
    // ZED in place.
    plan().MapID()->setCurrentText(QStringLiteral("ZED"));
    plan().MapIDChange();
    ASSERT_EQ(plan().CurrentMap().id, "ZED");
    doorAlarm(QStringLiteral("Lonely"), QStringLiteral("01"), QStringLiteral("02"));
    EXPECT_TRUE(comm().DoorName(0, 1, 2).AlarmFlag);
    EXPECT_EQ(pageShown(), "OnlineTransactionPage");
    EXPECT_EQ(plan().MapID()->currentText(), "ZED");

    // ZED, now chosen, holds this door as well, yet the alarm goes to the first map in the table's
    // order, where the door has slot 1.
    doorAlarm(QStringLiteral("Both"), QStringLiteral("01"), QStringLiteral("01"));
    EXPECT_EQ(pageShown(), "OnlineFloorPlan");
    EXPECT_EQ(plan().MapID()->currentText(), "ALPHA");
    EXPECT_EQ(plan().DBEdit1()->text(), "First");
    EXPECT_EQ(blinkingIcons(), QList<int>({ 1 }));

    // The navigator moves the map table and the map follows it.
    plan().DBNavigator1()->findChild<QToolButton *>(QStringLiteral("nbNext"))->click();
    EXPECT_EQ(plan().MapID()->currentText(), "ZED");
    EXPECT_EQ(plan().DBEdit1()->text(), "Last");
    EXPECT_EQ(plan().CurrentMap().id, "ZED");
    EXPECT_EQ(visibleIcons(), QList<int>({ 2 }));
}

TEST_F(FloorPlanTest, ARowWithABlankIdIsPassedOverAndHidesNoMap)
{
    // A blank ID, as another tool may leave it, comes first in the table's order.
    tables({ { "MainDoor", 0, 1, 3 } },
        { { "LOBBY", "Lobby", { { 3, "MainDoor", "40", "30" } } },
            { QString(), "Left by another tool", { { 1, "MainDoor", "0", "0" } } }, { "ROOF", "Roof", {} } });
    picture(QStringLiteral("FLOORPLAN/LOBBY.CDM"));
    start(true);
    window().show();
    // Three rows but two choices: the blank ID is not offered.
    EXPECT_EQ(plan().MapID()->count(), 2);
    EXPECT_EQ(plan().MapID()->itemText(0), "LOBBY");
    EXPECT_EQ(plan().FindMapOfDevice(QStringLiteral("MainDoor")), "LOBBY");

    doorAlarm(QStringLiteral("MainDoor"), QStringLiteral("01"), QStringLiteral("03"));
    EXPECT_EQ(pageShown(), "OnlineFloorPlan");
    EXPECT_EQ(plan().MapID()->currentText(), "LOBBY");
    EXPECT_EQ(plan().CurrentMap().id, "LOBBY");
    EXPECT_FALSE(plan().MapImage()->isHidden());
    EXPECT_TRUE(window().findChild<QLabel *>(QStringLiteral("NoMapInstalled"))->isHidden());
    // Slot 3 is where LOBBY has the door. Slot 1 here would mean that the blank row had been read
    // instead.
    EXPECT_EQ(visibleIcons(), QList<int>({ 3 }));
    EXPECT_EQ(blinkingIcons(), QList<int>({ 3 }));
}

TEST_F(FloorPlanTest, IconsSitOnThePictureWithTheirLabelsBelowAndTheSelectedLabelIsBlack)
{
    tables({ { "Corner", 0, 1, 1 }, { "Middle", 0, 1, 2 } },
        { { "LOBBY", "Lobby", { { 1, "Corner", "0", "0" }, { 2, "Middle", "100", "50" } } } });
    picture(QStringLiteral("FLOORPLAN/LOBBY.CDM"), { 300, 200 });
    start(true);
    window().show();
    showFloorPlanPage();
    QWidget *panel = plan().MapPanel();
    const QWidget *page = window().findChild<QWidget *>(QStringLiteral("OnlineFloorPlan"));
    EXPECT_TRUE(page->isAncestorOf(panel));
    EXPECT_TRUE(page->findChild<QLabel *>(QStringLiteral("MapTopPanel")));
    // The layout has to settle first: the pixels read below go as far as (250, 150), so the panel
    // must have room for the whole 300 by 200 picture.
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && panel->width() >= 300 && panel->height() >= 200; }));
    ASSERT_EQ(visibleIcons(), QList<int>({ 1, 2 }));

    QLabel *label1 = plan().DoorLabel(1);
    QLabel *label2 = plan().DoorLabel(2);
    EXPECT_EQ(plan().DoorIcon(1)->geometry(), QRect(0, 0, 16, 16));
    EXPECT_EQ(label1->text(), " Corner ");
    // A label starts 24 below the top of its icon: 0 + 24 here, and 50 + 24 = 74 for the second
    // door.
    EXPECT_EQ(label1->y(), 24);
    // The label's centre belongs at x = 12. Both sides are doubled to stay in whole numbers, and 1
    // is allowed for odd widths: x = -8 with width 41 gives 25 against 24.
    EXPECT_LE(std::abs(2 * label1->x() + label1->width() - 2 * 12), 1);
    EXPECT_EQ(label2->y(), 74);

    const QImage door = QImage(QStringLiteral(":/bitmaps/Door.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(door.isNull());
    // The label's right end, where the blank after the name is.
    const auto labelBack = [](const QImage &shot, const QLabel *label) {
        return shot.pixelColor(label->geometry().right() - 1, label->y() + 2);
    };
    QImage shot = panel->grab().toImage();
    // The first icon sits at (0, 0), so the same point can be read from the grab and from the
    // bitmap.
    for (const QPoint p : { QPoint(0, 0), QPoint(6, 8), QPoint(15, 15) })
        EXPECT_EQ(shot.pixelColor(p), door.pixelColor(p)) << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixelColor(250, 150), kPicture);
    EXPECT_EQ(labelBack(shot, label1), kBlue);
    EXPECT_EQ(labelBack(shot, label2), kBlue);

    QTest::mouseClick(plan().DoorIcon(2), Qt::LeftButton);
    EXPECT_EQ(plan().SelectedIcon(), 2);
    shot = panel->grab().toImage();
    EXPECT_EQ(labelBack(shot, label1), kBlue);
    EXPECT_EQ(labelBack(shot, label2), kBlack);
    QTest::mouseClick(label1, Qt::LeftButton);
    EXPECT_EQ(plan().SelectedIcon(), 1);
    shot = panel->grab().toImage();
    EXPECT_EQ(labelBack(shot, label1), kBlack);
    EXPECT_EQ(labelBack(shot, label2), kBlue);
}

TEST_F(FloorPlanTest, F3SwitchesTheLabelsOnlyOnItsPageAndADoubleClickOpensTheDoorOperationsForThatDoor)
{
    // "Gone" has no row in the door table; its icon and label are shown all the same, and the
    // double click on it has to fail.
    tables({ { "MainDoor", 0, 1, 5 } },
        { { "LOBBY", "Lobby", { { 1, "MainDoor", "10", "10" }, { 2, "Gone", "60", "10" } } } });
    picture(QStringLiteral("FLOORPLAN/LOBBY.CDM"));
    QStringList opened;
    // Registered before start(), after which the menu command is expected to be enabled.
    RegisterOpener(QStringLiteral("DoorOperations1"), [](QWidget *) { return true; });
    RegisterItemOpener(QStringLiteral("TfrmDoorOp"), [&](QWidget *owner, const QString &door) {
        EXPECT_EQ(owner, &window());
        opened << door;
        return true;
    });
    start(true);
    window().show();
    QAction *doorOperations = window().mainMenu().action(QStringLiteral("DoorOperations1"));
    ASSERT_TRUE(doorOperations->isEnabled());
    const auto labelsShown = [&] { return !plan().DoorLabel(1)->isHidden() && !plan().DoorLabel(2)->isHidden(); };
    // Reads the setting from the file, not from memory, so it shows that F3 has saved it.
    // "TextOn=0" gives "0", the part after its 7 characters; no such line gives an empty string.
    const auto textOnWritten = [&] {
        const QStringList main = sectionOnDisk(QStringLiteral("Main"));
        for (const QString &line : main)
            if (line.startsWith(QStringLiteral("TextOn="), Qt::CaseInsensitive))
                return line.mid(7);
        return QString();
    };
    ASSERT_TRUE(labelsShown());
    // Drops what the start-up may have said, so that the box counts below belong to the double
    // clicks.
    whole.messages().clear();

    // Another page: F3 goes nowhere.
    QTest::keyClick(&window(), Qt::Key_F3);
    EXPECT_EQ(plan().TextMsg()->text(), "Text On");
    EXPECT_TRUE(labelsShown());
    EXPECT_EQ(textOnWritten(), "");

    showFloorPlanPage();
    QTest::keyClick(&window(), Qt::Key_F3);
    EXPECT_EQ(plan().TextMsg()->text(), "Text Off");
    EXPECT_TRUE(plan().DoorLabel(1)->isHidden());
    EXPECT_TRUE(plan().DoorLabel(2)->isHidden());
    EXPECT_FALSE(plan().DoorIcon(1)->isHidden());
    EXPECT_EQ(textOnWritten(), "0");
    // Labels off: a double click does nothing.
    QTest::mouseDClick(plan().DoorIcon(1), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList());
    EXPECT_TRUE(whole.messages().boxes().empty());

    QTest::keyClick(&window(), Qt::Key_F3);
    EXPECT_EQ(plan().TextMsg()->text(), "Text On");
    EXPECT_TRUE(labelsShown());
    EXPECT_EQ(textOnWritten(), "1");

    // A door no longer in the door table.
    QTest::mouseDClick(plan().DoorIcon(2), Qt::LeftButton);
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    EXPECT_EQ(whole.messages().boxes()[0].text(), "Error :\nNo record found!");
    EXPECT_EQ(opened, QStringList());

    // The command disabled by the operator's rights.
    doorOperations->setEnabled(false);
    QTest::mouseDClick(plan().DoorIcon(1), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList());
    doorOperations->setEnabled(true);

    // The door operations for that one door; the door names are loaded
    // again after it, which clears the door's alarm flag.
    comm().SetDoorAlarmFlag(0, 1, 5, true);
    QTest::mouseDClick(plan().DoorLabel(1), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({ "MainDoor" }));
    EXPECT_FALSE(comm().DoorName(0, 1, 5).AlarmFlag);
    // Still the one box from "Gone": neither the disabled command nor the successful opening added
    // another.
    EXPECT_EQ(whole.messages().boxes().size(), 1u);
}

TEST_F(FloorPlanTest, MapsWithoutAUsablePictureShowNoIconsAndNoFileOutsideFloorPlanIsRead)
{
    tables({ { "MainDoor", 0, 1, 5 } },
        { { "NOPIC", "No picture", { { 1, "MainDoor", "10", "10" } } },
            { "../OUT", "Outside", { { 1, "MainDoor", "10", "10" } } },
            { "SUB\\OUT", "Outside", { { 1, "MainDoor", "10", "10" } } },
            { "XYZ", "Odd numbers", { { 1, "MainDoor", "1a", "" }, { 20, "MainDoor", " 7", "12345" } } } });
    // Bitmaps where an unchecked ID would find them.
    picture(QStringLiteral("OUT.CDM"));
    // QImage::save() makes no folders, so SUB has to exist before the picture is saved into it.
    QDir(folder).mkpath(QStringLiteral("FLOORPLAN/SUB"));
    picture(QStringLiteral("FLOORPLAN/SUB/OUT.CDM"));
    picture(QStringLiteral("FLOORPLAN/xyz.Cdm"));
    start(true);

    // Table order: "../OUT", "NOPIC", "SUB\OUT", "XYZ"; the last position stays empty.
    EXPECT_EQ(plan().GetCachedMap(0).id, "../OUT");
    EXPECT_EQ(plan().GetCachedMap(3).id, "XYZ");
    EXPECT_EQ(plan().GetCachedMap(4).id, "");
    // An index as high as MapCount is still answered, with an entry whose ID is empty.
    EXPECT_EQ(plan().GetCachedMap(FloorPlanView::MapCount).id, "");
    const MapEntry odd = plan().GetCachedMap(3);
    // Text that is no number, "1a" or empty, is read as 10. The blank in " 7" is passed over, and
    // 12345 is kept although it lies far outside the picture.
    EXPECT_EQ(std::pair(odd.doors[0].x, odd.doors[0].y), std::pair(10, 10));
    EXPECT_EQ(std::pair(odd.doors[19].x, odd.doors[19].y), std::pair(7, 12345));
    // IDs that may not become file names are still offered as maps; what they lose is the picture.
    EXPECT_EQ(plan().MapID()->count(), 4);
    EXPECT_EQ(plan().GetMapFileName(QStringLiteral("../OUT")), "");
    EXPECT_EQ(plan().GetMapFileName(QStringLiteral("SUB\\OUT")), "");
    // The name comes back as the file is spelled on disk, not as the ID is.
    EXPECT_EQ(plan().GetMapFileName(QStringLiteral("XYZ")), folder + QStringLiteral("/FLOORPLAN/xyz.Cdm"));

    const struct
    {
        const char *id;
        bool picture;
    } shown[] = { { "../OUT", false }, { "NOPIC", false }, { "SUB\\OUT", false }, { "XYZ", true } };
    for (const auto &m : shown) {
        SCOPED_TRACE(m.id);
        plan().MapID()->setCurrentText(QLatin1String(m.id));
        plan().MapIDChange();
        // The map becomes the current one even without a picture. The picture, the
        // "NoMapInstalled" label and the icons then follow from whether a file was found.
        EXPECT_EQ(plan().CurrentMap().id, QLatin1String(m.id));
        EXPECT_EQ(plan().MapImage()->isHidden(), !m.picture);
        EXPECT_EQ(window().findChild<QLabel *>(QStringLiteral("NoMapInstalled"))->isHidden(), m.picture);
        EXPECT_EQ(visibleIcons(), m.picture ? QList<int>({ 1, 20 }) : QList<int>());
    }

    // Every map gone: an empty choice and nothing drawn.
    StationTable &maps = db().MapTable;
    maps.first();
    while (maps.recordCount() > 0)
        maps.remove();
    // The rows were removed directly in the table, so the view's cache and its choice are filled
    // again here before they are checked.
    window().floorPlan().LoadMapCache();
    window().floorPlan().FillMapChoice();
    EXPECT_EQ(plan().MapID()->count(), 0);
    EXPECT_TRUE(plan().MapImage()->isHidden());
    EXPECT_EQ(visibleIcons(), QList<int>());
}

TEST(FloorPlanMapIdTest, OnlyPlainNamesBecomeFileNames)
{
    // Letters, digits, "-" and "_" pass. Twelve characters are accepted and thirteen refused; an
    // empty ID, dots, blanks, colons and both slashes are refused too.
    const struct
    {
        const char *id;
        bool plain;
    } cases[] = { { "LOBBY", true }, { "b-1_2", true }, { "ABCDEFGHIJKL", true }, { "ABCDEFGHIJKLM", false },
        { "", false }, { "..", false }, { "A/B", false }, { "A\\B", false }, { "A B", false }, { "A.B", false },
        { "A:B", false } };
    for (const auto &c : cases)
        EXPECT_EQ(FloorPlanView::IsPlainMapId(QString::fromUtf8(c.id)), c.plain) << c.id;
}

} // namespace
