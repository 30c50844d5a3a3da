// End to end: the floor zone form sends a saved zone, and the cleared record
// of a deleted one, through the station's own download dialog and
// communication object to simulated controllers on a pseudo-terminal. The
// lift controller keeps the zone; the door controller beside it, ready too,
// is sent no floor frame at all.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmFlrZoneSet.h"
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
#include <QSpinBox>

#include <memory>
#include <tuple>

namespace {

// These numbers have to agree with the T_ADDR values "02" and "04" in the controller rows below.
constexpr int kDoorUnit = 2;
constexpr int kLiftUnit = 4;

// Joins a temporary station to a simulated bus. The constructor fills the tables and rights,
// startPolling() brings both controllers to ready, and only then does a test use the form.
class FloorZoneSimTest : public ::testing::Test
{
protected:
    FloorZoneSimTest()
        : m_rights(CurrentUser().item(3, 1))
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateFlrZoneTable(db.FlrZoneTable, QStringLiteral("Kx7FZONE"), true);
        db.CheckFlrZoneTable();
        DbfTable controllers;
        controllers.open(
            db.SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        // The two controllers differ in T_TYPE and T_DMODE as well as in name and unit; the test
        // expects the zone to reach LIFT-A alone.
        for (const auto &[name, unit, type, doorMode] :
            { std::tuple { "DOOR-A", "02", "0", "2" }, { "LIFT-A", "04", "2", "1" } }) {
            controllers.append();
            for (const auto &[f, value] : { std::pair { "T_NAME", name }, { "T_BUSNO", "00" }, { "T_ADDR", unit },
                     { "T_TYPE", type }, { "T_DMODE", doorMode } })
                controllers.fieldByName(QLatin1String(f)).setAsString(QLatin1String(value));
            controllers.post();
        }
        controllers.close();
        RegisterAccessForms();
        // Has to be on for the form to go on from a save or a delete to the download.
        Globals().RequestUpload = true;
        CurrentUser().item(3, 1) = QString(50, u'F');
        whole.messages().clear();
    }
    // The upload switch and the user's rights are global, so they are put back for the tests that
    // follow.
    ~FloorZoneSimTest() override
    {
        Globals().RequestUpload = false;
        CurrentUser().item(3, 1) = m_rights;
    }

    Station &station() { return whole.station(); }
    TCommSys &comm() { return station().comm(); }

    // The steps build on each other: the device name is stored before the port opens, the bus runs
    // before it is polled, and the controllers are loaded before the polling threads are woken.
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
        // Both units must be ready, or the missing frames to the door controller could simply mean
        // that it was offline.
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kDoorUnit) && comm().IsUnitReady(0, kLiftUnit); }));
    }

    // Frames of other kinds and commands with another first letter are left out, so ordinary
    // polling does not disturb the count.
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
    sim::Controller *doorController = nullptr;
    sim::Controller *liftController = nullptr;

private:
    QString m_rights;
};

TEST_F(FloorZoneSimTest, TheLiftControllerKeepsTheZoneAndTheDoorControllerGetsNothing)
{
    startPolling();
    ModalSafetyNet net;
    int results = 0;
    // The counter is shared by both uses, so it reads 1 after the save and 2 after the delete.
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    TfrmFlrZoneSet form;
    form.show();
    // Yes is scripted ahead, because the question is asked inside the click that saves.
    whole.messages().answer(mrYes);
    {
        // Kept alive until the block ends, since the result window appears during the second Add
        // click.
        auto saved = resultWindows();
        form.bbnAdd()->click();
        form.medName()->setText(QStringLiteral("2"));
        form.edtDesc()->setText(QStringLiteral("Upper"));
        form.speFrom(1)->setValue(5);
        form.speTo(1)->setValue(12);
        form.speFrom(2)->setValue(20);
        form.speTo(2)->setValue(25);
        form.bbnAdd()->click();
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendFloorZone);
    // "02" is the zone, "0512" and "2025" the two ranges entered, and the 16 zeros the four unused
    // ranges at four digits each.
    EXPECT_EQ(liftController->setting("floor zone", "02"), "0205122025" + QByteArray(16, '0'));
    EXPECT_TRUE(liftController->recordFaults().isEmpty());
    EXPECT_EQ(floorFramesTo(kDoorUnit), 0);
    EXPECT_FALSE(doorController->settingKinds().contains("floor zone"));

    // Delete with Yes to both questions: the lift controller is left with the zone's floors cleared.
    ASSERT_TRUE(form.table().findKey(QStringLiteral("002")));
    // Moving the table does not tell the form, so the signal is sent by hand before Delete is
    // clicked.
    emit form.grid()->rowMoved();
    // The old messages are cleared before the new answers are scripted, so the last check covers
    // the errors of the delete alone.
    whole.messages().clear();
    whole.messages().answers({ mrYes, mrYes });
    {
        auto deleted = resultWindows();
        form.bbnDel()->click();
    }
    EXPECT_EQ(results, 2);
    // The record keeps its number and full length, with six ranges of "0000" in place of the
    // floors.
    EXPECT_EQ(liftController->setting("floor zone", "02"), "02" + QByteArray(24, '0'));
    // The count runs from the start of the bus, so this covers both downloads.
    EXPECT_EQ(floorFramesTo(kDoorUnit), 0);
    EXPECT_TRUE(whole.messages().errors().isEmpty()) << whole.messages().errors().join(u'|').toStdString();
}

} // namespace
