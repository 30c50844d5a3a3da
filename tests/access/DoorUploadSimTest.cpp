// End to end: the door form sends a saved door, and the delete record of a
// deleted one, through the station's own download dialog and communication
// object to a simulated controller on a pseudo-terminal, which keeps the
// doors it is sent. A door whose controller is not ready sends nothing and
// is deleted all the same.

#include "DoorStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "ui/TViewResultStringForm.h"

namespace {

constexpr int kUnit = 2; // the standard controller "STD"

class DoorUploadSimTest : public ::testing::Test
{
protected:
    DoorUploadSimTest() { Globals().RequestUpload = true; }
    ~DoorUploadSimTest() override { Globals().RequestUpload = false; }

    TCommSys &comm() { return s.station().comm(); }

    void startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        controller = &bus.addController(kUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] { return polls() > 0; }));
        ASSERT_TRUE(comm().IsUnitReady(0, kUnit));
    }
    int polls() const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.command == "A0";
        return count;
    }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    DoorStation s;
    sim::Controller *controller = nullptr;
};

TEST_F(DoorUploadSimTest, ASavedAndADeletedDoorReachTheController)
{
    startPolling();
    ModalSafetyNet net;
    int results = 0;
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    TfrmDoor &f = s.open();
    s.boxes().answer(mrYes);
    auto saved = resultWindows();
    s.addOn(QStringLiteral("STD"));
    f.edtName()->setText(QStringLiteral("FRONT"));
    s.control<QLineEdit>("medEmerPIN")->setText(QStringLiteral("12"));
    f.bbnAdd()->click();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::SendDoor);
    const QByteArray door = controller->setting("door", "01");
    EXPECT_EQ(door.size(), 88) << door.toStdString();
    EXPECT_EQ(door.mid(11, 10), "1200580947") << "emergency and master PIN";
    EXPECT_TRUE(controller->recordFaults().isEmpty());

    // Delete, Yes to both questions: the delete record goes out before the row goes.
    s.showDoor(QStringLiteral("FRONT"));
    s.boxes().clear();
    s.boxes().answers({ mrYes, mrYes });
    auto deleted = resultWindows();
    f.bbnDel()->click();
    EXPECT_EQ(results, 2);
    ASSERT_EQ(s.boxes().boxes().size(), 2u);
    EXPECT_EQ(s.boxes().boxes()[1].text(), "Update this setting to the controller?\nRecord : (FRONT)");
    EXPECT_TRUE(controller->setting("door", "01").isEmpty()) << "the controller forgot the door";
    EXPECT_TRUE(controller->recordFaults().isEmpty()) << controller->recordFaults().join('|').toStdString();
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7DOOR.DBF")).contains(QStringLiteral("FRONT")));
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
}

TEST_F(DoorUploadSimTest, ANotReadyControllerGetsNothingAndTheDoorGoesAllTheSame)
{
    // Unit 9 has no controller slot: it is never ready.
    s.addDoor(
        { { "T_NAME", "SIDE" }, { "T_CTRLTAG", "GONE" }, { "T_BUSNO", "0" }, { "T_ADDR", "9" }, { "T_DOORNO", "1" } });
    ModalSafetyNet net;
    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("SIDE"));
    s.boxes().answers({ mrYes, mrYes });
    f.bbnDel()->click();
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
    EXPECT_EQ(s.station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
    EXPECT_FALSE(s.rows(QStringLiteral("Kx7DOOR.DBF")).contains(QStringLiteral("SIDE")));

    // The Upload button asks whatever the setting says, then finds no ready controller.
    Globals().RequestUpload = false;
    s.addDoor(
        { { "T_NAME", "SIDE2" }, { "T_CTRLTAG", "GONE" }, { "T_BUSNO", "0" }, { "T_ADDR", "9" }, { "T_DOORNO", "2" } });
    s.boxes().clear();
    s.showDoor(QStringLiteral("SIDE2"));
    s.boxes().answer(mrYes);
    f.bbnSend()->click();
    ASSERT_EQ(s.boxes().boxes().size(), 2u);
    EXPECT_EQ(s.boxes().boxes()[0].text(), "Update this setting to the controller?");
    EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" });
}

// Save after another station took the door out of its interlock group while
// the form showed it in the group (its number as an older program stored it,
// without its zeros): the door's row and the record sent after it name no
// group.
TEST_F(DoorUploadSimTest, TheUploadAfterSaveSendsTheGroupTheFileHolds)
{
    startPolling();
    s.addDoor({ { "T_NAME", "FRONT" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
        { "T_DOORNO", "0" }, { "T_INTER", "2" }, { "T_ILGM", "Y" } });
    ModalSafetyNet net;
    auto results = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });
    TfrmDoor &f = s.open();
    s.showDoor(QStringLiteral("FRONT"));
    f.bbnMod()->click();
    s.otherSetsDoor(QStringLiteral("FRONT"), { { "T_INTER", "000" }, { "T_ILGM", "N" } });
    f.edtDesc()->setText(QStringLiteral("Front door"));
    s.boxes().answer(mrYes);
    f.bbnMod()->click();
    const DoorStation::Row row = s.rows(QStringLiteral("Kx7DOOR.DBF")).value(QStringLiteral("FRONT"));
    EXPECT_EQ(row.value("T_DESC"), "Front door");
    EXPECT_EQ(row.value("T_INTER") + row.value("T_ILGM"), "000N");
    const QByteArray door = controller->setting("door", "01");
    ASSERT_EQ(door.size(), 88) << door.toStdString();
    EXPECT_EQ(door.mid(77, 3), "000") << "interlock group and mode";
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
}

} // namespace
