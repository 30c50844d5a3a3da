// The floor-plan setting's steps without its window: maps added, described,
// deleted and given a picture on a temporary station while the shared map
// table is moved under the map held, door points inserted, removed and
// dragged, the buttons the rights enable, and Find. Every box the operator
// would see is read back from the scripted message service.

#include "ScriptedMessageService.h"
#include "TempStation.h"
#include "dbase/DbfRefusal.h"

#include "shell/MapSetting.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QFileInfo>
#include <QImage>

#include <array>

#include <gtest/gtest.h>

namespace {

using Fields = QMap<QString, QString>;

// Each test gets its own temporary station with empty map and door tables. The setting and the
// helpers work on the same map table, so goTo, field and ids move the very row and index the
// setting uses. A test that needs the table somewhere must put it there after the last helper
// call. Answers to questions are scripted before the step that asks them.
class MapSettingTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the setting already refers to the station while
    // its tables are still being created and opened.
    MapSettingTest()
    {
        db().CreateMapTable(db().MapTable, QStringLiteral("Kx7MAP"), true);
        db().CreateDoorTable(db().DoorTable, QStringLiteral("Kx7DOOR"), true);
        db().OpenMapTable();
        db().OpenDoorTable();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    StationTable &maps() { return db().MapTable; }
    // The tests name "BMP" when they save or read such a file, because Qt cannot tell a picture
    // format from the .CDM ending.
    QString picturePath(const QString &mapId) const
    {
        return station.path(QStringLiteral("FLOORPLAN/") + mapId + QStringLiteral(".CDM"));
    }

    // The extra fields go in as text under their column names, so a row can be made with door
    // points already in its slots, such as DEV01, X01, Y01 and T01.
    void addMap(const QString &id, const QString &description, const Fields &fields = {})
    {
        maps().append();
        maps().fieldByName(QStringLiteral("MAPID")).setAsString(id);
        maps().fieldByName(QStringLiteral("T_DESC")).setAsString(description);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            maps().fieldByName(it.key()).setAsString(it.value());
        maps().post();
    }
    void addDoors(const QStringList &names)
    {
        for (const QString &name : names) {
            db().DoorTable.append();
            db().DoorTable.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
            db().DoorTable.post();
        }
    }
    // Puts the table on a map, in ID order.
    void goTo(const QString &id)
    {
        // The key is looked up in the index in use, so the ID order has to be set first. The
        // ASSERT below leaves only this helper: after a missed ID the test is marked failed but
        // its caller carries on with the table wherever it stands.
        maps().setIndex(QStringLiteral("I_MAPID"));
        ASSERT_TRUE(maps().findKey(id)) << id.toStdString();
    }
    // The setting holding a map, as the form holds the row its grid stands on.
    void hold(const QString &id)
    {
        goTo(id);
        setting.holdCurrent();
    }
    // Reads the stored row, not the setting's copy of it, and leaves the table on that map in ID
    // order.
    QString field(const QString &id, const char *name)
    {
        goTo(id);
        return maps().fieldByName(QLatin1String(name)).asString();
    }
    // Lists the stored IDs in index order, whatever order they were added in, and leaves the table
    // past its last row.
    QStringList ids()
    {
        QStringList out;
        maps().setIndex(QStringLiteral("I_MAPID"));
        for (maps().first(); !maps().eof(); maps().next())
            out << maps().fieldByName(QStringLiteral("MAPID")).asString();
        return out;
    }
    // Every box as the operator reads it.
    QStringList said() const
    {
        // Questions and errors come together in the order shown, with the whole text: what
        // errors() gives as "No floor plan defined!" reads "Error :\nNo floor plan defined!" here.
        QStringList out;
        for (const auto &box : boxes.boxes())
            out << box.text();
        return out;
    }

    // The setting is built from the station, so the station must stay declared before it; it is
    // then also destroyed after it.
    TempStation station;
    ScriptedMessageService boxes;
    MapSetting setting { station.station() };
};

TEST_F(MapSettingTest, AddingRefusesBlankUnplainAndTakenIdsAndStoresTheRest)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Main lobby"));
    const struct
    {
        const char *id;
        MapSetting::Added result;
        // Null means that no error may be shown.
        const char *told;
    } cases[] = {
        { "   ", MapSetting::Added::Refused, "Invalid blank data entry!" },
        // An ID names a file: nothing that could leave the floor-plan folder.
        { "../x", MapSetting::Added::Refused, "Invalid data entry!" },
        { "A B", MapSetting::Added::Refused, "Invalid data entry!" },
        { " LOBBY ", MapSetting::Added::Refused, "Record already existed! (LOBBY)" },
        { " ZONE-2", MapSetting::Added::Added, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        boxes.clear();
        // Description order on purpose: the check for a taken ID has to work even when the table
        // was left in another index.
        maps().setIndex(QStringLiteral("I_DESC"));
        EXPECT_EQ(setting.addMap(QLatin1String(c.id), QStringLiteral("Second zone")), c.result);
        EXPECT_EQ(boxes.errors(), c.told ? QStringList { QLatin1String(c.told) } : QStringList {});
    }
    // Blanks around an ID are dropped before it is compared and stored: " LOBBY " clashes with
    // LOBBY, and " ZONE-2" is kept as ZONE-2.
    EXPECT_EQ(ids(), (QStringList { "LOBBY", "ZONE-2" }));
    EXPECT_EQ(field(QStringLiteral("ZONE-2"), "T_DESC"), "Second zone");
    // The refused " LOBBY " came with the text "Second zone", which must not have reached the
    // existing row.
    EXPECT_EQ(field(QStringLiteral("LOBBY"), "T_DESC"), "Main lobby");
}

TEST_F(MapSettingTest, EveryWriteFindsTheHeldMapAgainWhereverTheSharedTableWent)
{
    addMap(QStringLiteral("ALPHA"), QStringLiteral("Alpha"));
    addMap(QStringLiteral("ZED"), QStringLiteral("Zed"));
    // ALPHA gets a picture of its own, in another size and colour, so that a save or delete that
    // hits the wrong map shows up.
    QImage alpha(40, 30, QImage::Format_RGB32);
    alpha.fill(Qt::red);
    ASSERT_TRUE(alpha.save(picturePath(QStringLiteral("ALPHA")), "BMP"));
    hold(QStringLiteral("ZED"));
    EXPECT_EQ(setting.record().id, "ZED");

    // An alarm's map is brought up meanwhile: the same table on another row, in another order.
    const auto alarmMovesTheTable = [this] {
        // goTo sets ID order, so the switch to description order has to come after it. The lambda
        // is called again before later steps because field() puts the table back in ID order.
        goTo(QStringLiteral("ALPHA"));
        maps().setIndex(QStringLiteral("I_DESC"));
    };
    alarmMovesTheTable();
    EXPECT_TRUE(setting.describeHeldMap(QStringLiteral("Zed changed")));
    EXPECT_EQ(field(QStringLiteral("ZED"), "T_DESC"), "Zed changed");
    EXPECT_EQ(field(QStringLiteral("ALPHA"), "T_DESC"), "Alpha");

    QImage zed(20, 10, QImage::Format_RGB32);
    zed.fill(Qt::blue);
    setting.setPicture(zed);
    alarmMovesTheTable();
    boxes.answer(mrYes);
    EXPECT_TRUE(setting.savePicture());
    // Two QImages are equal only if their formats match too, and a BMP may be read back in another
    // one, hence the conversion to RGB32.
    EXPECT_EQ(QImage(picturePath(QStringLiteral("ZED")), "BMP").convertToFormat(QImage::Format_RGB32), zed);
    EXPECT_EQ(QImage(picturePath(QStringLiteral("ALPHA")), "BMP").convertToFormat(QImage::Format_RGB32), alpha);

    alarmMovesTheTable();
    boxes.answer(mrNo);
    EXPECT_FALSE(setting.deleteHeldMap()) << "kept";
    alarmMovesTheTable();
    boxes.answer(mrYes);
    EXPECT_TRUE(setting.deleteHeldMap());
    // The boxes were not cleared since the start, so exactly these three also shows that changing
    // the description asked and told nothing.
    EXPECT_EQ(said(),
        (QStringList { "Confirm to save this record?\nRecord :(ZED)", "Confirm to delete this record?\nRecord :(ZED)",
            "Confirm to delete this record?\nRecord :(ZED)" }));
    EXPECT_EQ(ids(), QStringList { "ALPHA" });
    EXPECT_FALSE(QFileInfo::exists(picturePath(QStringLiteral("ZED"))));
    EXPECT_TRUE(QFileInfo::exists(picturePath(QStringLiteral("ALPHA"))));

    // The map held has gone: nothing is written to the row the table stands on.
    boxes.clear();
    // The setting still holds ZED after deleting it. The table is put on a real row, so a write
    // that skipped the lookup would change ALPHA.
    goTo(QStringLiteral("ALPHA"));
    EXPECT_FALSE(setting.describeHeldMap(QStringLiteral("written to the wrong map")));
    EXPECT_EQ(said(), QStringList { "No record found!\nRecord :(ZED)" });
    EXPECT_EQ(field(QStringLiteral("ALPHA"), "T_DESC"), "Alpha");
}

TEST_F(MapSettingTest, AMapAnotherProgramRefusesIsToldByItsIdAndLeftAsItWas)
{
    addMap(QStringLiteral("ZED"), QStringLiteral("Zed"));
    hold(QStringLiteral("ZED"));
    const QString kMapFile = maps().fileName();
    const struct
    {
        DbfError::Code code;
        const char *told;
    } cases[] = {
        { DbfError::RecordGone, "No record found!\nRecord :(ZED)" },
        { DbfError::FileInUse, "another program holds the table" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DbfError::codeName(c.code));
        boxes.clear();
        {
            // The refusal applies to the map table's file and ends with this block, so the reads
            // that check the row afterwards are not refused.
            const DbfRefusal::Scoped refused(kMapFile, c.code);
            // True does not mean stored: the refusal is told in a box, and the row keeps its old
            // text, as checked below.
            EXPECT_TRUE(setting.describeHeldMap(QStringLiteral("not written")));
            // Armed again so that the delete meets a refusal of its own after the one for the
            // description.
            DbfRefusal::arm(kMapFile, c.code);
            boxes.answer(mrYes);
            EXPECT_TRUE(setting.deleteHeldMap());
            EXPECT_EQ(DbfRefusal::fired(), 1);
        }
        // Box 0 tells the refused description, box 1 asks about the delete and box 2 tells the
        // refused delete. It is an ASSERT because at(2) needs all three.
        ASSERT_EQ(said().size(), 3) << said().join(u'|').toStdString();
        EXPECT_TRUE(said().at(0).contains(QLatin1String(c.told))) << said().at(0).toStdString();
        EXPECT_TRUE(said().at(2).contains(QLatin1String(c.told))) << said().at(2).toStdString();
        EXPECT_EQ(ids(), QStringList { "ZED" });
        EXPECT_EQ(field(QStringLiteral("ZED"), "T_DESC"), "Zed");
        // The next case starts from a freshly held ZED, whatever the refused delete left in the
        // setting.
        hold(QStringLiteral("ZED"));
    }
}

TEST_F(MapSettingTest, APictureIsWrittenOnlyForAPlainIdAndOnlyWhenThereIsOne)
{
    const struct
    {
        const char *id;
        bool named;
    } names[] = { { "LOBBY", true }, { "ZONE-2_b", true }, { "../OUT", false }, { "SUB\\OUT", false }, { "A B", false },
        { "", false } };
    for (const auto &n : names) {
        SCOPED_TRACE(n.id);
        // An ID that is not plain gives an empty name instead of a path, so "../OUT" never becomes
        // a file outside the folder.
        EXPECT_EQ(setting.GetMapFileName(QLatin1String(n.id)), n.named ? picturePath(QLatin1String(n.id)) : QString());
    }

    // A row whose ID is no plain name (written by another tool) gets no picture file.
    addMap(QStringLiteral("A B"), QStringLiteral("Not a file name"));
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"));
    QImage plan(30, 20, QImage::Format_RGB32);
    plan.fill(Qt::green);
    hold(QStringLiteral("A B"));
    setting.setPicture(plan);
    EXPECT_FALSE(setting.savePicture());

    hold(QStringLiteral("LOBBY"));
    // A null image stands for a map without a picture.
    setting.setPicture(QImage());
    EXPECT_FALSE(setting.savePicture());
    EXPECT_EQ(boxes.errors(), (QStringList { "Invalid data entry!", "No floor plan defined!" }));

    // Choosing a picture: none is refused, and one over the map's own needs a Yes.
    boxes.clear();
    // The argument tells whether a new picture was chosen. False is an error at once; true asks
    // only if the setting already has a picture that would be lost.
    EXPECT_FALSE(setting.mayReplacePicture(false));
    EXPECT_TRUE(setting.mayReplacePicture(true)) << "nothing to clear, nothing asked";
    setting.setPicture(plan);
    boxes.answers({ mrNo, mrYes });
    EXPECT_FALSE(setting.mayReplacePicture(true));
    EXPECT_TRUE(setting.mayReplacePicture(true));
    EXPECT_EQ(said(),
        (QStringList { "Error :\nNo floor plan defined!", "Confirm to clear current floor plan?",
            "Confirm to clear current floor plan?" }));

    boxes.answer(mrNo);
    EXPECT_FALSE(setting.savePicture());
    EXPECT_FALSE(QFileInfo::exists(picturePath(QStringLiteral("LOBBY"))));
    // storedPicture reads what was saved, not the picture the setting holds, so it stays null
    // after the No although plan is still held.
    EXPECT_TRUE(setting.storedPicture().isNull());
    boxes.answer(mrYes);
    EXPECT_TRUE(setting.savePicture());
    EXPECT_EQ(setting.storedPicture().convertToFormat(QImage::Format_RGB32), plan);
}

TEST_F(MapSettingTest, ADoorTakesTheFirstFreeSlotOnceAndLeavesOnlyWhenAsked)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"),
        { { "DEV01", "D01" }, { "X01", "10" }, { "Y01", "10" }, { "T01", "1" } });
    hold(QStringLiteral("LOBBY"));
    // Slots count from 1, so 0 means none. Slot 2 is free here; it is the empty door table that
    // stops the insert.
    EXPECT_EQ(setting.slotForNewDoor(), 0);
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" }) << "no door to choose";

    // Removing: a point must be selected, and the operator must say Yes.
    boxes.clear();
    EXPECT_EQ(setting.removeSelectedDoor(), 0);
    EXPECT_EQ(boxes.errors(), QStringList { "No point has been selected!" });
    // Pressing selects the point and releasing ends only the drag; the selection stays for the
    // removal.
    setting.pressPoint(1, {});
    setting.releasePoint();
    boxes.clear();
    boxes.answers({ mrNo, mrYes });
    EXPECT_EQ(setting.removeSelectedDoor(), 0);
    // After a No the held record is unchanged. Slot n is at doors[n - 1], so slot 1 is doors[0].
    EXPECT_EQ(setting.record().doors[0].device, "D01");
    EXPECT_EQ(setting.removeSelectedDoor(), 1);
    EXPECT_EQ(said(),
        (QStringList { "Confirm to remove this point from the floor plan?\nD01",
            "Confirm to remove this point from the floor plan?\nD01" }));
    EXPECT_TRUE(setting.record().doors[0].device.isEmpty());
    EXPECT_EQ(setting.selectedPoint(), 0);

    // Inserting: the slot comes from the row as stored (the removal is not written yet).
    boxes.clear();
    addDoors({ QStringLiteral("D01"), QStringLiteral("D02") });
    ASSERT_EQ(setting.slotForNewDoor(), 2);
    StationTable &doors = db().DoorTable;
    doors.setIndex(QStringLiteral("I_NAME"));
    ASSERT_TRUE(doors.findKey(QStringLiteral("D01")));
    // D01 was removed from the held record above, but the stored row still has it, so it counts as
    // already on the map.
    EXPECT_FALSE(setting.insertPickedDoor(2));
    EXPECT_EQ(said(), QStringList { "Record already existed!\nRecord : (D01)" });
    ASSERT_TRUE(doors.findKey(QStringLiteral("D02")));
    // On a 120-wide picture slot 2's (100, 20) would leave the box outside: the right edge.
    setting.setPicture(QImage(120, 80, QImage::Format_RGB32));
    // The box is 24 wide: 100 + 24 = 124 passes the edge at 120, so x becomes 120 - 24 = 96.
    // Downwards 20 + 24 = 44 fits in 80, and y stays 20.
    EXPECT_TRUE(setting.insertPickedDoor(2));
    const MapSlot &placed = setting.record().doors[1];
    EXPECT_EQ(placed.device, "D02");
    EXPECT_EQ(QPoint(placed.x, placed.y), QPoint(96, 20));
    EXPECT_EQ(placed.t, 1);
    EXPECT_EQ(setting.selectedPoint(), 2);

    // Every slot taken.
    boxes.clear();
    Fields full;
    // Only the device names are filled in, which is enough for a slot to count as taken.
    for (int n = 1; n <= 20; ++n)
        full[mappoints::slotField("DEV", n)] = QStringLiteral("E%1").arg(n);
    addMap(QStringLiteral("FULL"), QStringLiteral("Full"), full);
    hold(QStringLiteral("FULL"));
    EXPECT_EQ(setting.slotForNewDoor(), 0);
    EXPECT_EQ(boxes.errors(), QStringList { "Map point limit exceeded (20)" });
}

TEST_F(MapSettingTest, ADraggedPointMovesOnlyWhileItsBoxStaysOnThePicture)
{
    addMap(QStringLiteral("LOBBY"), QStringLiteral("Lobby"),
        { { "DEV01", "D01" }, { "X01", "10" }, { "Y01", "10" }, { "DEV02", "D02" }, { "X02", "100" },
            { "Y02", "50" } });
    hold(QStringLiteral("LOBBY"));
    setting.setPicture(QImage(300, 200, QImage::Format_RGB32));
    const auto at = [this](int slot) {
        const MapSlot &s = setting.record().doors[size_t(slot - 1)];
        return QPoint(s.x, s.y);
    };

    EXPECT_FALSE(setting.dragTo({ 50, 50 })) << "no button down";
    // The mouse is pressed at (5, 5) with the point at (100, 50); drags move the point by the
    // mouse's distance, not to the mouse. The result is the point selected before, 0 for none.
    EXPECT_EQ(setting.pressPoint(2, { 5, 5 }), 0);
    const struct
    {
        QPoint mouse;
        bool moved;
        QPoint point;
    } steps[] = {
        { { 45, 35 }, true, { 140, 80 } },
        // Past the right edge the point stays, and the move starts again from the mouse.
        { { 205, 5 }, false, { 140, 80 } },
        { { 341, 101 }, true, { 276, 176 } },
        { { 341, 102 }, false, { 276, 176 } },
    };
    // First step: the mouse goes (40, 30), so (100, 50) becomes (140, 80). Second: 160 to the
    // right gives x 300, and the box would end at 324 on a 300-wide picture. Third, counted from
    // (205, 5): (136, 96) gives (276, 176), where the 24-wide box ends exactly at 300 and 200 and
    // still fits. Fourth: one more down would end at 201.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.mouse.x());
        EXPECT_EQ(setting.dragTo(s.mouse), s.moved);
        EXPECT_EQ(at(2), s.point);
    }
    EXPECT_EQ(setting.releasePoint(), 2);
    EXPECT_FALSE(setting.dragging());
    EXPECT_FALSE(setting.dragTo({ 0, 0 }));
    EXPECT_EQ(at(2), QPoint(276, 176));

    // Another point: the one selected before is drawn again; the same one is not.
    EXPECT_EQ(setting.pressPoint(1, { 0, 0 }), 2);
    EXPECT_EQ(setting.pressPoint(1, { 0, 0 }), 0);
    EXPECT_EQ(at(1), QPoint(10, 10));
}

TEST_F(MapSettingTest, TheFloorPlanRightEnablesTheButtons)
{
    const struct
    {
        const char *right;
        // A picker alone does not enable inserting a door: rows "0" and "C" have one and keep the
        // button off.
        bool picker;
        std::array<bool, 6> on; // add, modify, remove, report, picture, insert door
    } cases[] = {
        { "0", true, { false, false, false, false, false, false } },
        { "1", true, { true, false, false, false, true, true } },
        { "2", false, { false, true, false, false, true, false } },
        { "C", true, { false, false, true, true, false, false } },
    };
    // The user's rights are shared by the whole program, so the old value is put back at the end.
    // The loop uses EXPECT only, so a failed case does not skip that.
    const QString before = CurrentUser().item(2, 3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right);
        // Only the first character differs between the cases; the rest is filled with "000".
        CurrentUser().item(2, 3) = QLatin1String(c.right) + QStringLiteral("000");
        const MapSetting::Buttons b = MapSetting::buttons(c.picker);
        EXPECT_EQ((std::array<bool, 6> { b.add, b.modify, b.remove, b.report, b.picture, b.insertDoor }), c.on);
    }
    CurrentUser().item(2, 3) = before;
}

TEST_F(MapSettingTest, FindStopsAtTheNearestMapAndLeavesTheTableInIdOrder)
{
    EXPECT_FALSE(setting.anyMap());
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    addMap(QStringLiteral("ZULU"), QStringLiteral("Zulu wing"));
    addMap(QStringLiteral("ALPHA"), QStringLiteral("Alpha wing"));
    addMap(QStringLiteral("MIKE"), QStringLiteral("Mike wing"));
    EXPECT_TRUE(setting.anyMap());

    boxes.clear();
    // No map is called BRAVO, so the error is told, yet the result is true and the table stands on
    // the next ID in order: ALPHA < BRAVO < MIKE.
    EXPECT_TRUE(setting.findMap(QStringLiteral("BRAVO"), false));
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    EXPECT_EQ(setting.currentMapId(), "MIKE");
    EXPECT_EQ(maps().indexName(), "I_MAPID");

    boxes.clear();
    // With true the text is looked up as a description. That needs another index, so the check of
    // I_MAPID below shows that ID order is set again afterwards.
    EXPECT_TRUE(setting.findMap(QStringLiteral("Zulu wing"), true));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(setting.currentMapId(), "ZULU");
    EXPECT_EQ(maps().indexName(), "I_MAPID");
}

} // namespace
