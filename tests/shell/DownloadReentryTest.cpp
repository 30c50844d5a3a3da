// The download dialog shown again while its run waits for a controller's
// reply: the station handles window events meanwhile, so a timer of the main
// window or any caller it reaches may fill the engine and show the dialog
// once more. On the program's main window after its start-up, against two
// simulated controllers on a pseudo-terminal: from every caller, the second
// show starts nothing and returns at once, the caller is told its command was
// not sent, and the run goes on to the controller it started with. The
// scheduled card expiry update, which needs the dialog, waits for the run.

#include "StartupStation.h"

#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/reload/ReloadCommands.h"
#include "comm/reload/ReloadSettings.h"
#include "kit/SendToControllers.h"
#include "shell/DoorCommands.h"
#include "shell/DoorListCommands.h"
#include "shell/ScheduledTasks.h"
#include "ui/OpenerRegistry.h"
#include "ui/TViewResultStringForm.h"

#include <QTimer>

#include <functional>

namespace {

constexpr int kRunUnit = 1; // CTRL-A, the run's controller
constexpr int kOtherUnit = 2; // CTRL-B, the one the second caller names

class DownloadReentryTest : public ::testing::Test, protected StartupStation
{
protected:
    DownloadReentryTest()
    {
        addControllerRow(QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("CTRL-A"));
        addRow("Kx7CTRLER.DBF",
            { { "T_NAME", "CTRL-B" }, { "T_BUSNO", "0" }, { "T_ADDR", "02" }, { "T_TYPE", "0" }, { "T_DMODE", "2" } });
        runUnit = &bus.addController(kRunUnit);
        otherUnit = &bus.addController(kOtherUnit);
        // The run's cards are answered late: the station waits, handling its events.
        sim::Reply late;
        late.delayMs = 150;
        runUnit->setReply("CB", late);
        bus.start();
        startUpOnCom1(bus);
        EXPECT_TRUE(window().MonitorRunning());
        EXPECT_TRUE(waitUntil([&] { return comm().IsUnitReady(0, kRunUnit) && comm().IsUnitReady(0, kOtherUnit); }));
        whole.messages().clear();
        safetyNet.restart();
    }
    ~DownloadReentryTest() override { UnregisterOpener(ScheduledTasks::AutoCardUpdateKey); }

    TSendDataForm &dialog() { return station().sendDataForm(); }

    // The command frames (no polls) that reached a unit, "command:data".
    QStringList sent(int unit) const
    {
        QStringList out;
        for (const sim::Frame &f : bus.frames())
            if (f.kind == sim::Frame::Command && f.unit == unit && f.command != "A0")
                out << QString::fromLatin1(f.command + ':' + f.data);
        return out;
    }

    // Two cards to the run's controller; while the run waits for a reply,
    // `during` is called once, as a timer of the window would be.
    void runWith(const std::function<void()> &during)
    {
        SendDataEngine &e = dialog().engine();
        e.OperationCode = DownloadOp::SendCards;
        e.BusNo = 0;
        e.UnitAddr = kRunUnit;
        e.ControllerLines = { "0000123456ABC", "0000654321DEF" };
        e.SingleData.clear();
        bool called = false;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (called || !e.Busy())
                return;
            called = true;
            during();
        });
        tick.start();
        dialog().exec();
        tick.stop();
        EXPECT_TRUE(called) << "the run did not wait";
    }

    sim::Bus bus;
    sim::Controller *runUnit = nullptr;
    sim::Controller *otherUnit = nullptr;
};

TEST_F(DownloadReentryTest, EveryCallerShowingTheDialogDuringARunStartsNothingAndTheRunKeepsItsController)
{
    const QString otherLine = QStringLiteral("CTRL-B      0002");
    Station &s = station();
    struct Caller
    {
        const char *what;
        // Shows the dialog as that caller does; false when the caller
        // takes its command as sent.
        std::function<bool()> show;
    };
    const Caller callers[] = {
        { "the dialog itself",
            [&] {
                SendDataEngine &e = dialog().engine();
                e.OperationCode = DownloadOp::SendCardPins;
                e.BusNo = 0;
                e.UnitAddr = kOtherUnit;
                e.ControllerLines = { "00009999991111" };
                dialog().exec();
                return !e.SendFailed;
            } },
        { "a setup form's upload",
            [&] {
                modals.on<TViewResultStringForm>([](TViewResultStringForm &f) { f.accept(); });
                RunDownload(DownloadOp::SendCardPin, { otherLine + "00009999992222" }, dialog(), &window());
                return !dialog().engine().SendFailed;
            } },
        { "a door command",
            [&] { return doorcommands::Send(s, DownloadOp::PulseDoorOpen, 0, kOtherUnit, QStringLiteral("00")); } },
        { "the controller version",
            [&] {
                DoorListCommands::RetrieveControllerVersion(s, 0, kOtherUnit, &window());
                return !dialog().engine().SendFailed;
            } },
        { "the reload form",
            [&] {
                ReloadSettings reload(
                    db(), dialog().engine(), [&] { dialog().exec(); }, [](int) {}, &window());
                reload.RunCommand(ReloadCommandNo::SetDate, { { QStringLiteral("CTRL-B"), true } });
                return !dialog().engine().SendFailed;
            } },
    };
    for (const Caller &c : callers) {
        SCOPED_TRACE(c.what);
        bus.clearFrames();
        bool returned = false;
        bool taken = true;
        runWith([&] {
            taken = c.show();
            returned = true;
        });
        EXPECT_TRUE(returned);
        EXPECT_FALSE(taken) << "the second show was taken as sent";
        EXPECT_FALSE(dialog().engine().SendFailed);
        EXPECT_EQ(sent(kRunUnit), (QStringList { "CB:123456ABC", "CB:654321DEF" }));
        EXPECT_EQ(sent(kOtherUnit), QStringList {});
        EXPECT_FALSE(dialog().isVisible());
        modals.forget();
    }
}

TEST_F(DownloadReentryTest, TheScheduledCardExpiryUpdateWaitsForTheRun)
{
    addRow("Kx7USER.DBF", { { "T_CARDNO", "0000123456" }, { "T_ACCESS", "001" } });
    db().OpenUserTable();
    setParams({ { "T_ACDEXFLAG", "Y" }, { "T_ACDEXDATE", "" }, { "T_ACDEXTIME", "08:00" } });
    db().OpenParamTable();
    QStringList opened;
    RegisterOpener(ScheduledTasks::AutoCardUpdateKey, [&](QWidget *) {
        // The card update form sends the card status to each controller.
        SendDataEngine &e = dialog().engine();
        e.OperationCode = DownloadOp::SendCardPins;
        e.BusNo = 0;
        e.UnitAddr = kOtherUnit;
        e.ControllerLines = { "00001234561111" };
        dialog().exec();
        opened << (e.SendFailed ? "card update, not sent" : "card update, sent");
        return true;
    });
    runWith([&] { window().DataTimerTimer(); });
    EXPECT_EQ(opened, QStringList {});
    EXPECT_EQ(sent(kRunUnit), (QStringList { "CB:123456ABC", "CB:654321DEF" }));
    EXPECT_EQ(param("T_ACDEXDATE"), "");

    // The next tick, with the run over, runs it.
    window().DataTimerTimer();
    EXPECT_EQ(opened, QStringList { "card update, sent" });
    EXPECT_EQ(param("T_ACDEXDATE"), "20240305");
}

} // namespace
