// End to end: the floor access form sends a saved level, and the cleared
// record of a deleted one, through the station's own download dialog and
// communication object to simulated controllers on a pseudo-terminal. The
// zone of a panel is chosen in the real floor zone list. The lift controller
// keeps the level with its panels' zones; the door controller beside it,
// ready too, is sent no floor frame at all.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmFlrAccSet.h"
#include "access/TfrmSltFzData.h"
#include "comm/commsys/TCommSys.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/TViewResultStringForm.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <tuple>

namespace {

// The unit numbers must match the T_ADDR values "02" and "04" that the fixture writes to the
// controller table, because the simulated controllers are added under these numbers.
constexpr int kDoorUnit = 2;
constexpr int kLiftUnit = 4;

// Appends one row through a table object of its own. The file is opened with the index definitions
// from FindTableDef, and fields not passed in are left as append() made them.
void putRow(const QString &folder, const QString &file, const QList<std::pair<const char *, QString>> &fields)
{
    DbfTable t;
    t.open(folder, file, FindTableDef(file)->indexes);
    t.append();
    for (const auto &[field, value] : fields)
        t.fieldByName(QLatin1String(field)).setAsString(value);
    t.post();
}

class FloorAccessSimTest : public ::testing::Test
{
protected:
    // The user's rights are copied before the body overwrites them, so that the destructor can put
    // them back.
    FloorAccessSimTest()
        : m_rights(CurrentUser().item(3, 1))
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CreateFlrZoneTable(db.FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
        db.CheckFlrZoneTable();
        db.CreateFlrAccTable(db.FlrAccTable, QStringLiteral("Kx7FACC"), true);
        db.CheckFlrAccTable();
        // The station's own zone and level tables are closed before putRow appends to the zone
        // file through a second table object.
        db.FlrZoneTable.close();
        db.FlrAccTable.close();
        const QString sys = db.SysDataPath();
        for (const auto &[name, unit, type, doorMode] :
            { std::tuple { "DOOR-A", "02", "0", "2" }, { "LIFT-A", "04", "2", "1" } })
            putRow(sys, QStringLiteral("Kx7CTRLER.DBF"),
                { { "T_NAME", name }, { "T_BUSNO", "00" }, { "T_ADDR", unit }, { "T_TYPE", type },
                    { "T_DMODE", doorMode } });
        // T_FIELD joins bus, unit and door, so LIFT-A2 gets "00" + "04" + "01" = "000401". Two of
        // the three doors belong to LIFT-A, which is why the form's grid is later expected to have
        // two rows.
        for (const auto &[name, controller, unit, door] : { std::tuple { "LIFT-A1", "LIFT-A", "04", "00" },
                 { "LIFT-A2", "LIFT-A", "04", "01" }, { "FRONT", "DOOR-A", "02", "00" } })
            putRow(sys, QStringLiteral("Kx7DOOR.DBF"),
                { { "T_NAME", name }, { "T_CTRLTAG", controller }, { "T_BUSNO", "00" }, { "T_ADDR", unit },
                    { "T_DOORNO", door }, { "T_FIELD", QStringLiteral("00") + unit + door } });
        putRow(sys, QStringLiteral("Kx7FZONE.DBF"), { { "T_NAME", "003" }, { "T_DESC", "Lobby" } });
        RegisterAccessForms();
        Globals().RequestUpload = true;
        CurrentUser().item(3, 1) = QString(50, u'F');
        // Messages from the setup are dropped, so that a test sees only its own.
        whole.messages().clear();
    }
    // Both values are reached through global functions and outlive the fixture, so leaving them
    // changed would affect later tests.
    ~FloorAccessSimTest() override
    {
        Globals().RequestUpload = false;
        CurrentUser().item(3, 1) = m_rights;
    }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }

    // The pseudo-terminal's name has to be in the settings as COM1 before the port is opened, and
    // the controllers are added before the bus starts. Polling is switched on only after the
    // controller rows are loaded.
    void startPolling()
    {
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        doorController = &bus.addController(kDoorUnit);
        liftController = &bus.addController(kLiftUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        // Waiting for both units matters: if the door controller were not ready, receiving no
        // floor frame would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kDoorUnit) && comm().IsUnitReady(0, kLiftUnit); }));
    }

    // Counts command frames to the unit that start with 'J'. Nothing resets the record between
    // calls here, so a zero at the end of the test covers the save as well as the delete.
    int floorFramesTo(int unit) const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.unit == unit && f.command.startsWith('J');
        return count;
    }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    WholeStation whole;
    // Both pointers stay null until startPolling() sets them, and they are used only while the bus
    // exists.
    sim::Controller *doorController = nullptr;
    sim::Controller *liftController = nullptr;

private:
    QString m_rights;
};

TEST_F(FloorAccessSimTest, TheLiftControllerKeepsTheLevelAndTheDoorControllerGetsNothing)
{
    startPolling();
    ModalSafetyNet net;
    int results = 0;
    // Counts each result window and accepts it. The returned object is held in a block around the
    // click that brings the window up.
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    TfrmFlrAccSet form;
    form.show();
    // The answer is scripted before the clicks, since the question comes up while the saving click
    // is still running.
    whole.messages().answer(mrYes);
    form.bbnAdd()->click();
    form.medName()->setText(QStringLiteral("2"));
    form.edtDesc()->setText(QStringLiteral("Lobby only"));
    QTableWidget *panels = form.stgFlrAccSet();
    ASSERT_EQ(panels->rowCount(), 2);
    ASSERT_EQ(panels->item(1, 1)->text(), "LIFT-A2");
    panels->setCurrentCell(1, 1);
    {
        // The handler is set up before the double click is simulated, because the zone list is
        // modal and has to be closed from inside that call.
        auto pick = whenModal<TfrmSltFzData>([](TfrmSltFzData &list) {
            list.searchEdit()->setText(QStringLiteral("003"));
            list.accept();
        });
        form.stgFlrAccSetDblClick();
    }
    // The grid shows the zone without leading zeros: "003" becomes "3".
    EXPECT_EQ(panels->item(1, 5)->text(), "3");
    {
        auto saved = resultWindows();
        // The same button that began the new level now saves it and starts the download.
        form.bbnAdd()->click();
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendFloorAccessLevel);
    // The record is the level followed by two digits for each panel: "02", then "00" for LIFT-A1,
    // which was given no zone, then "03" for LIFT-A2.
    EXPECT_EQ(liftController->setting("floor access", "02"), "020003");
    EXPECT_TRUE(liftController->recordFaults().isEmpty());
    EXPECT_EQ(floorFramesTo(kDoorUnit), 0);
    EXPECT_FALSE(doorController->settingKinds().contains("floor access"));

    // Delete with Yes to both questions: the lift controller is left with the level's zones cleared.
    ASSERT_TRUE(form.table().findKey(QStringLiteral("002")));
    // findKey() only moves the table, so the signal is emitted by hand to let the form take up the
    // row that is to be deleted.
    emit form.grid()->rowMoved();
    whole.messages().clear();
    whole.messages().answers({ mrYes, mrYes });
    {
        auto deleted = resultWindows();
        form.bbnDel()->click();
    }
    EXPECT_EQ(results, 2);
    // The level number stays and both panels' zones are overwritten with "00".
    EXPECT_EQ(liftController->setting("floor access", "02"), "020000");
    EXPECT_EQ(floorFramesTo(kDoorUnit), 0);
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

} // namespace
