// The alarm sound button and the online printing switch of the real main
// window on a whole station: the mode cycle written to TARVIN.INI, the mode
// read back at start-up, and online printing end to end from the simulated
// controller to the printer's device file.

#include "StartupStation.h"

#include "comm/commsys/TCommSys.h"
#include "shell/LiveLines.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveTransactionModel.h"

#include <QToolButton>

namespace {

// Adds to StartupStation a start-up without a simulated bus and a reader of the stored sound mode.
// The inheritance is protected, so the test bodies, which are classes derived from this one, can
// use the station's members directly.
class MainFormAlarmSoundTest : public ::testing::Test, protected StartupStation
{
protected:
    // Port 0 in the options keeps the serial line out of these runs. Both dialogs are scripted
    // before startUp, which goes through them. The ASSERT leaves only this helper: after a failure
    // the calling test still goes on.
    void startWithoutBus()
    {
        scriptOptions({ 0, QString() });
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    // Reads the file rather than the window, so a mode that was changed but not written shows up.
    // The line "Beeper=2" gives "2"; a missing key gives an empty string, which equals no mode
    // number.
    QString beeperOnDisk() const
    {
        for (const QString &line : sectionOnDisk(QStringLiteral("Main")))
            if (line.startsWith(QLatin1String("Beeper=")))
                return line.mid(7);
        return {};
    }
};

// The codes of the online list's rows, oldest first.
QStringList onlineCodes(TPortalisProMainForm &window)
{
    QStringList codes;
    // The list is read afresh on every call, so a waitUntil condition built on this function sees
    // rows that arrived since its last try.
    const LiveTransactionModel &list = window.monitor().OnlineList();
    for (int i = 0; i < list.Count(); ++i)
        codes << list.Entry(i).Code;
    return codes;
}

} // namespace

TEST_F(MainFormAlarmSoundTest, TheButtonCyclesTheModesAndWritesEachToTheSettingsFile)
{
    // Neither key belongs to the button. They are looked for again at the end, to show that
    // rewriting Beeper leaves the rest of its section and the other sections alone.
    ini().writeString(QStringLiteral("Main"), QStringLiteral("Zebra"), QStringLiteral("5"));
    ini().writeString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("x"));
    startWithoutBus();
    QToolButton *beeper = window().spbBeeper();
    QToolButton *noBeeper = window().spbNoBeeper();
    ASSERT_TRUE(beeper && noBeeper);
    EXPECT_EQ(window().TopPanel(), beeper->parentWidget());
    EXPECT_TRUE(beeper->isHidden());
    EXPECT_FALSE(noBeeper->isHidden());
    EXPECT_EQ(beeper->text(), "Sound off");

    struct Step
    {
        const char *caption;
        int mode;
        // The number of boxes since the clear before the loop, not per step. Only the return to
        // "Sound off" warns, so it stays 0 for three steps and ends at 1.
        size_t boxes;
    };
    const Step steps[] = { { "Sound on", 1, 0 }, { "10 secs", 2, 0 }, { "15 mins", 3, 0 }, { "Sound off", 0, 1 } };
    whole.messages().clear();
    // Only one of the two buttons is visible at a time, and the visible one is clicked:
    // spbNoBeeper in the first step, spbBeeper in the other three. The caption is read from
    // spbBeeper even while it is hidden.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.caption);
        (beeper->isHidden() ? noBeeper : beeper)->click();
        EXPECT_EQ(beeper->text(), s.caption);
        EXPECT_EQ(beeper->isHidden(), s.mode == 0);
        EXPECT_EQ(noBeeper->isHidden(), s.mode != 0);
        EXPECT_EQ(window().AlarmSoundMode(), s.mode);
        EXPECT_EQ(beeperOnDisk(), QString::number(s.mode));
        ASSERT_EQ(whole.messages().boxes().size(), s.boxes);
    }
    EXPECT_EQ(
        whole.messages().boxes()[0].text(), "Warning :\nPC speaker will not be turned on if any alarm triggered!");
    EXPECT_TRUE(sectionOnDisk(QStringLiteral("Main")).contains("Zebra=5"));
    EXPECT_EQ(sectionOnDisk(QStringLiteral("Other")), QStringList({ "Key=x" }));
}

TEST(MainFormAlarmSound, TheStoredModeIsShownAfterStartUpAndAnUnknownOneIsOff)
{
    // A stored 2 comes back as mode 2, while 9, which is no mode, has to come back as 0 with the
    // caption and buttons of the silent state.
    for (const auto &[stored, caption, shown] : { std::tuple { 2, "10 secs", 2 }, { 9, "Sound off", 0 } }) {
        SCOPED_TRACE(stored);
        StartupStation run;
        run.ini().writeInteger(QStringLiteral("Main"), QStringLiteral("Beeper"), stored);
        run.scriptOptions({ 0, QString() });
        run.scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        run.window().show();
        run.startUp();
        EXPECT_EQ(run.window().AlarmSoundMode(), shown);
        EXPECT_EQ(run.window().spbBeeper()->text(), caption);
        EXPECT_EQ(run.window().spbBeeper()->isHidden(), shown == 0);
        EXPECT_EQ(run.window().spbNoBeeper()->isHidden(), shown != 0);
    }
}

// The rows move through the online list in a fixed order, Sc, Sa, Sh, Ca, Si, and only Sh and Ca
// may reach the printer. Each wait below holds the next action back until the previous row has
// arrived.
TEST_F(MainFormAlarmSoundTest, OnlinePrintingPrintsFromItsOwnRowToTheSwitchingOff)
{
    const QString device = whole.path(QStringLiteral("lpt1.txt"));
    {
        QFile file(device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ini().writeString(QStringLiteral("Printer"), QStringLiteral("LPT1"), device);
    // The port is looked up when chosen, which the station did before the
    // test could write the key.
    comm().PrinterDrv1.setPrinterPort(PLPT1);
    addControllerRow("0", "01", "CTRL-A");
    sim::Bus bus;
    sim::Controller &unit = bus.addController(1);
    bus.start();
    startUpOnCom1(bus);
    ASSERT_TRUE(window().MonitorRunning());

    // Printing is off at the start of every run; both buttons may be used.
    EXPECT_FALSE(comm().PrinterDrv1.EnablePrinting());
    QToolButton *notOnPrint = window().spbNotOnPrint();
    QToolButton *onPrint = window().spbOnPrint();
    EXPECT_TRUE(notOnPrint->isEnabled() && onPrint->isEnabled());
    EXPECT_FALSE(notOnPrint->isHidden());
    EXPECT_TRUE(onPrint->isHidden());
    // The two start-up rows must be in the list before printing is switched on; arriving later,
    // they could be printed too.
    ASSERT_TRUE(waitUntil([&] { return onlineCodes(window()) == QStringList({ "Sc", "Sa" }); }));

    notOnPrint->click();
    EXPECT_TRUE(notOnPrint->isHidden());
    EXPECT_FALSE(onPrint->isHidden());
    EXPECT_TRUE(comm().PrinterDrv1.EnablePrinting());
    // The swipe is added only after Sh is listed. Otherwise Ca could come first, and the indexes 2
    // and 3 used for the expected print would name the wrong rows.
    ASSERT_TRUE(waitUntil([&] { return onlineCodes(window()).endsWith("Sh"); }));
    unit.addEvent({ QDateTime(QDate(2024, 3, 5), QTime(8, 59, 30)), "12345", "0000", "01", "Ca" });
    ASSERT_TRUE(waitUntil([&] { return onlineCodes(window()).endsWith("Ca"); }));

    onPrint->click();
    EXPECT_FALSE(notOnPrint->isHidden());
    EXPECT_TRUE(onPrint->isHidden());
    EXPECT_FALSE(comm().PrinterDrv1.EnablePrinting());
    ASSERT_TRUE(waitUntil([&] { return onlineCodes(window()).endsWith("Si"); }));
    EXPECT_EQ(onlineCodes(window()), QStringList({ "Sc", "Sa", "Sh", "Ca", "Si" }));
    EXPECT_EQ(dayCodes(), QStringList({ "Sc", "Sa", "Sh", "Ca", "Si" }));
    EXPECT_EQ(dayRows()[2]["NAME"], "Tarvin");
    EXPECT_EQ(dayRows()[4]["NAME"], "Tarvin");

    const LiveTransactionModel &list = window().monitor().OnlineList();
    // Entries 2 and 3 are Sh and Ca, each ended by CR LF. Si, entry 4, is left out because
    // printing is already off when it arrives.
    const QByteArray expected = (OnlinePrintLine(list.Entry(2)) + QStringLiteral("\r\n")
        + OnlinePrintLine(list.Entry(3)) + QStringLiteral("\r\n"))
                                    .toLatin1();
    // Opens the file anew on each try to see what the printer thread has written since. A file
    // that cannot be opened counts as empty, so the wait simply goes on.
    const auto printed = [&] {
        QFile file(device);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The wait ends at the expected size or beyond it, so surplus output is reported by the
    // comparison of contents below and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return printed().size() >= expected.size(); }));
    // The printer thread has taken every queued line; nothing follows them.
    ASSERT_TRUE(waitUntil([&] { return comm().PrinterDrv1.queuedLines() == 0; }));
    EXPECT_EQ(printed(), expected);
    EXPECT_TRUE(printed().contains("Tarvin"));
    // The controller sent the card as "12345"; the printed line carries it filled up with zeros to
    // ten digits.
    EXPECT_TRUE(printed().contains("0000012345"));
}
