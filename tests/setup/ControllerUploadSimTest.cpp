// End to end: the controller form uploads a controller's own settings
// (operation 70) through the station's download dialog and communication
// object to a simulated controller on a pseudo-terminal, which keeps them in
// its settings memory; Delete sends the cleared settings before the row goes;
// with no ready controller nothing is sent.

#include "ControllerStation.h"
#include "DialogTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "setup/TfrmController.h"
#include "store/StationTable.h"
#include "ui/TViewResultStringForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the real form, download dialog and polling against a simulated bus, and judges an upload by
// the settings the simulated controller ends up holding. The fixture writes one controller row and
// the relay setting it names; startPolling then connects the station to the bus and waits until
// the unit is ready. The tests queue the answers to the form's questions, click its buttons and
// read the result window. The unit number has to equal the row's T_ADDR, or the station would poll
// an address nobody answers.
constexpr int kUnit = 3;

class ControllerUploadSimTest : public ::testing::Test
{
protected:
    ControllerUploadSimTest()
    {
        s->addController({ { "T_NAME", "CTRL-1" }, { "T_ADDR", "3" }, { "T_GPRTZ", "005" }, { "T_EVNRELAY", "007" },
            { "T_GSMMODE", "Y" }, { "T_EPHONE1", "1234567" }, { "T_EPHONE2", "5550001111" } });
        // The row that T_EVNRELAY "007" above refers to; the upload takes the duration and codes
        // from here, not from the controller row.
        DbfTable relays;
        relays.open(s->db().SysDataPath(), QStringLiteral("Kx7EVNRELAY.DBF"));
        relays.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "007" }, { "T_DESC", "Alarm relay" },
                 { "T_DURA", "0012" }, { "T_TRCODE1", "Aa" }, { "T_TRCODE2", "Bb" } })
            relays.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        relays.post();
    }

    Station &station() { return s->station(); }
    TCommSys &comm() { return station().comm(); }

    // The port setting must name the pseudo-terminal before the port is opened, and the controller
    // row must exist before LoadControllers. The poll threads are woken last, once both polling
    // flags are set.
    void startPolling()
    {
        station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        controller = &bus.addController(kUnit);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        ASSERT_TRUE(waitUntil([&] {
            for (const sim::Frame &f : bus.frames())
                if (f.kind == sim::Frame::Command && f.command == "A0")
                    return true;
            return false;
        }));
        ASSERT_TRUE(comm().IsUnitReady(0, kUnit));
    }

    // The station goes first, while the simulated bus still answers.
    sim::Bus bus;
    std::unique_ptr<ControllerStation> s = std::make_unique<ControllerStation>();
    // Not owned: it points into the bus and stays null until startPolling has run.
    sim::Controller *controller = nullptr;
};

TEST_F(ControllerUploadSimTest, UploadThenDeleteReachTheController)
{
    startPolling();
    ModalSafetyNet net;
    QStringList results;
    // The result window is modal and holds up the click that opens it, so the watch must be set
    // beforehand and kept alive for the whole click. Accepting the window lets the click return.
    auto resultWindows = [&] {
        return whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            results << view.ResultMemo()->toPlainText();
            view.accept();
        });
    };
    TfrmController form;
    form.show();
    ASSERT_EQ(form.edtName()->text(), "CTRL-1");
    s->messages().answer(mrYes);
    {
        auto watch = resultWindows();
        form.bbnSend()->click();
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(controller->setting("lcd header"), "TARVIN CONTROLS");
    EXPECT_EQ(controller->setting("gp relay time zone"), "005");
    // Duration 0012, codes Aa and Bb, then 18 empty slots of "00" each: 4 + 4 + 36 = 44
    // characters.
    EXPECT_EQ(controller->setting("event relay"), "0012AaBb" + QByteArray(36, '0'));
    EXPECT_EQ(controller->setting("gsm mode"), "1");
    // Two digits of entry number, then ten places filled up with N: 1234567 has seven digits and
    // gets NNN. The third phone keeps the default zeros.
    EXPECT_EQ(controller->setting("gsm phone", "01"), "011234567NNN");
    EXPECT_EQ(controller->setting("gsm phone", "02"), "025550001111");
    EXPECT_EQ(controller->setting("gsm phone", "03"), "030000000000");
    EXPECT_EQ(station().sendDataForm().engine().OperationCode, DownloadOp::SendControllerSettings);
    EXPECT_TRUE(s->messages().errors().isEmpty()) << s->messages().errors().join(u'|').toStdString();

    // Delete, Yes to both questions: the cleared settings go out while the row is still there.
    bool rowThereWhenSent = false;
    s->messages().answers({ mrYes, mrYes });
    {
        auto watch = whenModal<TViewResultStringForm>([&](TViewResultStringForm &view) {
            // Read while the result window is still open, which is after the sending but before
            // the click returns, so it shows the order of the two steps.
            rowThereWhenSent = s->rows().contains(QStringLiteral("CTRL-1"));
            results << view.ResultMemo()->toPlainText();
            view.accept();
        });
        form.bbnDel()->click();
    }
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(rowThereWhenSent);
    EXPECT_FALSE(s->rows().contains(QStringLiteral("CTRL-1")));
    EXPECT_EQ(controller->setting("lcd header"), "");
    EXPECT_EQ(controller->setting("gp relay time zone"), "000");
    EXPECT_EQ(controller->setting("event relay"), QByteArray(44, '0'));
    EXPECT_EQ(controller->setting("gsm mode"), "0");
    // A cleared phone keeps its entry number, for example "01" followed by ten zeros.
    for (const char *entry : { "01", "02", "03" })
        EXPECT_EQ(controller->setting("gsm phone", entry), entry + QByteArray(10, '0')) << entry;
    EXPECT_TRUE(s->messages().errors().isEmpty()) << s->messages().errors().join(u'|').toStdString();
}

TEST_F(ControllerUploadSimTest, NoReadyControllerSendsNothing)
{
    // startPolling is left out on purpose: the row exists, but no unit has become ready.
    ModalSafetyNet net;
    TfrmController form;
    form.show();
    s->messages().answer(mrYes);
    form.bbnSend()->click();
    EXPECT_EQ(s->messages().errors(), QStringList { "No active controller!" });
    EXPECT_EQ(station().sendDataForm().engine().Tag, 0) << "the download dialog never ran";
    EXPECT_TRUE(bus.frames().isEmpty());
}

} // namespace
