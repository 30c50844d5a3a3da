// End to end: the interlock group form sends a saved group, and the clearing
// of a deleted one, through the station's own download dialog and
// communication object to simulated controllers on a pseudo-terminal. Only
// the group's own controller receives a line; the one beside it, ready too,
// gets nothing. A group whose controller is not ready sends nothing.

#include "DialogTestSupport.h"
#include "DoorStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "access/TfrmDrInterlockSet.h"
#include "access/TfrmSltDrData.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "ui/TViewResultStringForm.h"

namespace {

constexpr int kLobbyUnit = 3;
constexpr int kStdUnit = 2; // the standard controller "STD" of the station

// The constructor sets up LOBBY at unit 3 beside the station's own STD at unit 2, so that a frame
// sent to the wrong unit would show up. It does not start the bus; a test that needs live
// controllers calls startPolling itself.
class InterlockSimTest : public ::testing::Test
{
protected:
    InterlockSimTest()
    {
        TPortalisDB &db = s.db();
        db.CreateDrInterTable(db.DrInterTable, QStringLiteral("Kx7DRINTER"), true);
        s.addController({ "LOBBY", "0", "2", "0", "3" });
        // Door numbers 0 and 5 give two different values, 01 and 06, in the record checked after
        // the save.
        for (const auto &[name, number] : { std::pair { "A", "0" }, { "D", "5" } })
            s.addDoor({ { "T_NAME", name }, { "T_CTRLTAG", "LOBBY" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" },
                { "T_DOORNO", number } });
        CurrentUser().item(3, 1) = QString(50, u'F');
        Globals().RequestUpload = true;
        s.boxes().clear();
    }
    // RequestUpload is global and outlives the fixture, so it is switched off again for the tests
    // that run later in the same process.
    ~InterlockSimTest() override { Globals().RequestUpload = false; }

    TCommSys &comm() { return s.station().comm(); }

    void startPolling()
    {
        // The simulated device has to stand in the settings as COM1 before OpenBusPort is called.
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        lobby = &bus.addController(kLobbyUnit);
        other = &bus.addController(kStdUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        // Both units must be ready before a test sends. Only then does silence at the second one
        // show that it was not addressed, rather than passed over as not ready.
        ASSERT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kLobbyUnit) && comm().IsUnitReady(0, kStdUnit); }));
    }

    // Polling also sends command frames to a ready unit, so only commands that start with D are
    // counted.
    int interlockFramesTo(int unit) const
    {
        int count = 0;
        for (const sim::Frame &f : bus.frames())
            count += f.kind == sim::Frame::Command && f.unit == unit && f.command.startsWith('D');
        return count;
    }

    void pickDoor(TfrmDrInterlockSet &form, int slot, const QString &name)
    {
        // The handler is set before the click because the picker is modal and runs inside it. The
        // picker's own table is walked until the wanted door is the current row, and only then
        // accepted; without a match it is rejected.
        onNextModal<TfrmSltDrData>([name](TfrmSltDrData &picker) {
            DbfTable &t = picker.tblSelData();
            for (t.first(); !t.eof(); t.next())
                if (picker.fieldValue(QStringLiteral("T_NAME")) == name) {
                    picker.accept();
                    return;
                }
            picker.reject();
        });
        form.bbnDoor(slot)->click();
    }

    // The simulated bus goes last, after the station.
    sim::Bus bus;
    DoorStation s;
    sim::Controller *lobby = nullptr;
    sim::Controller *other = nullptr;
};

TEST_F(InterlockSimTest, TheGroupReachesItsOwnControllerOnly)
{
    startPolling();
    ModalSafetyNet net;
    int results = 0;
    // Counts and accepts result windows while the returned object lives, so the caller keeps it in
    // a block around the clicks.
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            ++results;
            view.accept();
        });
    };
    TfrmDrInterlockSet form;
    form.show();
    s.boxes().answer(mrYes);
    {
        auto saved = resultWindows();
        // This click starts a new group and the later click on the same button saves it. The Yes
        // is queued beforehand because the upload question comes up during the save.
        form.bbnAdd()->click();
        s.pickController = QStringLiteral("LOBBY");
        form.bbnCtlTag()->click();
        form.medName()->setText(QStringLiteral("2"));
        pickDoor(form, 1, QStringLiteral("A"));
        pickDoor(form, 3, QStringLiteral("D"));
        form.bbnAdd()->click();
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::SendInterlockGroup);
    // Read in pairs: 02 is the group, 01 is door number 0 in slot 1, 00 is the empty slot 2, 06 is
    // door number 5 in slot 3, and the last two slots are empty.
    EXPECT_EQ(lobby->setting("interlock", "02"),
        "0201000600"
        "00");
    EXPECT_TRUE(lobby->recordFaults().isEmpty()) << lobby->recordFaults().join('|').toStdString();

    // Delete, Yes to both questions: the controller forgets the group.
    ASSERT_TRUE(form.table().findKey(QStringLiteral("002")));
    // The table was moved directly, so the grid's signal is raised by hand to make the form follow
    // to the group, typed as 2 and stored as 002.
    emit form.grid()->rowMoved();
    s.boxes().clear();
    s.boxes().answers({ mrYes, mrYes });
    {
        auto deleted = resultWindows();
        form.bbnDel()->click();
    }
    EXPECT_EQ(results, 2);
    EXPECT_EQ(s.station().sendDataForm().engine().OperationCode, DownloadOp::DeleteInterlockGroup);
    EXPECT_TRUE(lobby->setting("interlock", "02").isEmpty());
    EXPECT_EQ(interlockFramesTo(kStdUnit), 0);
    EXPECT_FALSE(other->settingKinds().contains("interlock"));
    EXPECT_TRUE(s.boxes().errors().isEmpty()) << s.boxes().errors().join(u'|').toStdString();
}

TEST_F(InterlockSimTest, ANotReadyControllerOrNoControllerGetsNothing)
{
    // Unit 9 has no controller slot: it is never ready.
    s.db().DrInterTable.close();
    s.putRow(QStringLiteral("Kx7DRINTER.DBF"),
        { { "T_NAME", "004" }, { "T_CTRLTAG", "GONE" }, { "T_BUSNO", "0" }, { "T_ADDR", "9" } });
    // Group 005 has LOBBY's address but no controller tag, so it covers a missing controller,
    // while 004 covers one that is named but never ready.
    s.putRow(QStringLiteral("Kx7DRINTER.DBF"), { { "T_NAME", "005" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" } });
    ModalSafetyNet net;
    TfrmDrInterlockSet form;
    form.show();
    for (const char *group : { "004", "005" }) {
        ASSERT_TRUE(form.table().findKey(QLatin1String(group)));
        emit form.grid()->rowMoved();
        s.boxes().clear();
        s.boxes().answer(mrYes);
        form.bbnSend()->click();
        EXPECT_EQ(s.boxes().errors(), QStringList { "No active controller!" }) << group;
        EXPECT_EQ(s.station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
    }
}

} // namespace
