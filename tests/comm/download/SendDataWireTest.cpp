// Download operations end to end: the download engine's commands go over a bus
// link to simulated controllers on a pseudo-terminal, on the test's own clock
// (a silent controller costs its three tries in no real time), and reach the
// simulated controller's card list and settings memory.

#include "DownloadOpNames.h"
#include "ReloadInstallation.h"
#include "ScriptedMessageService.h"
#include "SendDataWireFixture.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/download/SettingRecords.h"
#include "comm/reload/ReloadCommands.h"
#include "comm/reload/ReloadSettings.h"
#include "platform/Clock.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

namespace {

using namespace sendwire;

// The parts build on each other: the PIN and the deletion act on the cards the first download left
// in controller 3. Its list is keyed by the last six digits of the ten sent.
TEST_F(SendDataWireTest, CardAddedPinChangedAndDeletedReachTheController)
{
    using Cards = QMap<QByteArray, QByteArray>;
    // A card line is the ten-digit number followed by a three-character access level, so
    // 0000123456A01 is kept as 123456 with A01.
    ASSERT_TRUE(run(DownloadOp::SendCards, 3, { "0000123456A01", "0000654321A02" }));
    EXPECT_EQ(wire.bus.controller(3)->cards(), (Cards { { "123456", "A01" }, { "654321", "A02" } }));

    // A PIN line is the ten-digit number followed by four digits. The simulated list holds one
    // value per card, so the PIN 9999 takes the place of A01.
    ASSERT_TRUE(run(DownloadOp::SendCardPins, 3, { "00001234569999" }));
    EXPECT_EQ(wire.bus.controller(3)->cards().value("123456"), "9999");

    ASSERT_TRUE(run(DownloadOp::DeleteCards, 3, { "0000654321" }));
    EXPECT_EQ(wire.bus.controller(3)->cards(), (Cards { { "123456", "9999" } }));

    // A controller with long card numbers keeps all ten digits.
    ASSERT_TRUE(run(DownloadOp::SendCards, 5, { "0000123456A01" }));
    EXPECT_EQ(wire.bus.controller(5)->cards(), (Cards { { "0000123456", "A01" } }));

    // The PIN to each controller, one of them silent.
    engine.ControllerLines.clear();
    // The unit argument is 0 because the lines carry their own addresses: a name padded to twelve
    // characters, four address digits, then the card and its PIN. A name that is not padded would
    // shift all that follows it.
    ASSERT_TRUE(run(DownloadOp::SendCardPin, 0,
        { QStringLiteral("DOOR-3      0003") + "00001234561111", QStringLiteral("DOOR-5      0005") + "00001234562222",
            QStringLiteral("GONE        0009") + "00001234563333" }));
    // The results come in the order of the lines and repeat the name with its padding, so the
    // trailing blanks are part of the expected text.
    EXPECT_EQ(engine.ResultLines,
        (QStringList { "Sending successfully to DOOR-3      ", "Sending successfully to DOOR-5      ",
            "No response from GONE        " }));
    EXPECT_EQ(wire.bus.controller(3)->cards().value("123456"), "1111");
    EXPECT_EQ(wire.bus.controller(5)->cards().value("0000123456"), "2222");
    // In this operation a silent controller is reported by its result line and raises no error
    // code, unlike the single-controller download of cards in the last test.
    EXPECT_TRUE(sender.codes.isEmpty());
}

TEST_F(SendDataWireTest, InterlockGroupAndFloorAccessLevelReachTheController)
{
    // The negative width left-aligns the name in twelve columns, which gives "CTRL-A      0003",
    // the sixteen characters in front of the record.
    const QString line
        = QStringLiteral("%1%2%3").arg(QStringLiteral("CTRL-A"), -12).arg(QStringLiteral("00"), QStringLiteral("03"));
    sender.liftUnits = { 3 };
    wire.bus.clearFrames();
    EXPECT_TRUE(run(DownloadOp::SendInterlockGroup, 3, { line + QStringLiteral("01ABC") }));
    EXPECT_TRUE(run(DownloadOp::SendFloorAccessLevel, 3, { line + QStringLiteral("01ACC") }));

    QStringList sent;
    for (const sim::Frame &frame : wire.bus.frames())
        if (frame.unit == 3)
            sent << QString::fromLatin1(frame.command + ':' + frame.data);
    // D2 carries the record as it was given. J1 gets a set mode of 0 in front, so 01ACC goes out
    // as 001ACC.
    EXPECT_EQ(sent, (QStringList { QStringLiteral("D2:01ABC"), QStringLiteral("J1:001ACC") }));
    EXPECT_TRUE(sender.codes.isEmpty());
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(SendDataWireTest, ReloadedSettingsAreWhatTheControllerKeeps)
{
    // The reload form's records, handed to the engine as it hands them: a
    // set-all operation takes bare records.
    auto send = [this](const DownloadStep &step) {
        // The engine takes its input from these fields and keeps them between runs, so they are
        // all set again for each step. Without the clearing of ControllerLines the records of the
        // step before would go out again.
        engine.OperationCode = step.operation;
        engine.BusNo = 0;
        engine.UnitAddr = 3;
        engine.SingleData = step.singleData;
        engine.ControllerLines.clear();
        for (const QString &line : step.lines)
            engine.ControllerLines << line.mid(16);
        engine.Run();
        return !engine.SendFailed;
    };
    // The key is the first two characters of the record, which fits the interlock groups and floor
    // zones. Time sets are numbered with three digits and are compared by hand below.
    auto records = [](const DownloadStep &step) {
        QMap<QByteArray, QByteArray> byKey;
        for (const QString &line : step.lines)
            byKey.insert(line.mid(16, 2).toLatin1(), line.mid(16).toLatin1());
        return byKey;
    };
    SettingTarget target;
    target.name = QStringLiteral("CTRL-A");
    target.unit = 3;
    target.lift = true;
    sender.liftUnits = { 3 };
    sim::Controller &unit = *wire.bus.controller(3);

    const SettingDownload timeSets = SendTimeSets(target,
        { { { "T_NAME", "002" }, { "T_START01", "800" }, { "T_END01", "1700" } },
            { { "T_NAME", "150" }, { "T_START01", "900" } } });
    ASSERT_EQ(timeSets.steps.size(), 1);
    ASSERT_TRUE(send(timeSets.steps[0]));
    const QString set2 = timeSets.steps[0].lines[0].mid(16);
    const QString set150 = timeSets.steps[0].lines[1].mid(16);
    // Set 150 is kept as 250, because a number from 100 up has one added to its hundreds digit.
    EXPECT_EQ(unit.settings("time set"),
        (QMap<QByteArray, QByteArray> { { "002", set2.toLatin1() }, { "250", set150.toLatin1() } }));

    const SettingDownload groups = SendInterlockGroups(target,
        { { { "T_BUSNO", "0" }, { "T_ADDR", "3" }, { "T_NAME", "01" }, { "T_DOOR1NO", "0" }, { "T_DOOR1", "Front" },
            { "T_DOOR2NO", "1" }, { "T_DOOR2", "Back" } } });
    ASSERT_TRUE(send(groups.steps[0]));
    EXPECT_EQ(unit.settings("interlock"), records(groups.steps[0]));

    const SettingDownload holidays = SendHolidays(target, 1, { { { "T_DATE", "12/25" } }, { { "T_DATE", "01/01" } } });
    ASSERT_TRUE(send(holidays.steps[0]));
    EXPECT_EQ(unit.setting("holiday 1"), holidays.steps[0].lines[0].mid(16).toLatin1());

    const SettingDownload zones = SendFloorZones(target,
        { { { "T_NAME", "001" }, { "T_START01", "1" } },
            { { "T_NAME", "002" }, { "T_START01", "3" }, { "T_END01", "9" } } });
    // The first step clears the floor zones and the second carries the records, which is why the
    // kept settings are compared with steps[1].
    ASSERT_EQ(zones.steps.size(), 2);
    for (const DownloadStep &step : zones.steps)
        ASSERT_TRUE(send(step)) << testing::PrintToString(step.operation);
    EXPECT_EQ(unit.settings("floor zone"), records(zones.steps[1]));
    // The clear and the records share the command J0 and differ in the mode in front, so the one
    // entry here is the clear.
    EXPECT_EQ(unit.clears(), QByteArrayList { "J0" });

    // Clearing the time sets leaves the other kinds; clearing the memory leaves nothing.
    ASSERT_TRUE(send(SendClearTimeSets().steps[0]));
    EXPECT_EQ(unit.settingKinds(), (QByteArrayList { "floor zone", "holiday 1", "interlock" }));
    ASSERT_TRUE(send(SendClearMemory().steps[0]));
    EXPECT_TRUE(unit.settingKinds().isEmpty());
    // The list of clears grows over the whole test: J0 from the floor zones, 21 from the time sets
    // and 80 from the memory.
    EXPECT_EQ(unit.clears(), (QByteArrayList { "J0", "21", "80" }));
    EXPECT_TRUE(unit.recordFaults().isEmpty());
    EXPECT_TRUE(sender.codes.isEmpty());
}

// A Total Reload of one controller from the station's tables: every kind of
// setting goes out in its turn, and the controller ends up holding them.
TEST_F(SendDataWireTest, TotalReloadLeavesTheControllerWithTheStationsSettings)
{
    // The clock must stand still before the reload starts, since the date and time sent to the
    // controller are compared to the second further down.
    FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    ScopedClock scopedClock(clock);
    reload::fillInstallation(wire.station.path(QStringLiteral("SYSDATA")));
    TPortalisDB &db = wire.station.station().portalisDB();
    // The reload fills the engine's fields and calls back to have them sent; running the engine
    // inside the callback finishes one operation before the next is prepared.
    ReloadSettings reload(
        db, engine, [this] { engine.Run(); }, [](int) {});
    sim::Controller &unit = *wire.bus.controller(3);
    wire.bus.clearFrames();

    // The reply has to be in place before the command runs, because the question is asked from
    // within RunCommand.
    messages.answer(mrYes);
    reload.RunCommand(ReloadCommandNo::TotReload, { { reload::Plain, true } });
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'|').toStdString();
    EXPECT_TRUE(sender.codes.isEmpty());
    EXPECT_TRUE(unit.recordFaults().isEmpty());

    // The commands in the order they went, repeats of one command folded.
    QByteArrayList sent;
    // Only neighbouring repeats are folded, so a command that came back later in the reload would
    // show up a second time and fail the comparison.
    for (const sim::Frame &frame : wire.bus.frames())
        if (frame.unit == 3 && (sent.isEmpty() || sent.last() != frame.command))
            sent << frame.command;
    EXPECT_EQ(sent,
        (QByteArrayList { "80", "CD", "CO", "00", "10", "B0", "41", "40", "D2", "20", "22", "30", "50", "51", "CA",
            "CB", "CJ", "CL", "CM", "B3", "B2", "E2", "E4", "E5", "E7", "E8", "EA", "EB", "ED", "F1", "G2" }));
    // Clears are not folded: CJ was sent twice in a row and stands once in the list above but
    // twice here.
    EXPECT_EQ(unit.clears(), (QByteArrayList { "80", "CD", "CO", "41", "CA", "CJ", "CJ", "E2", "E5", "E8", "EB" }));

    using Keys = QByteArrayList;
    // The keys are the numbers as the controller files them: 250 is time set 150, and the guard
    // tour time set 001 arrives in two halves, kept as 0011 and 0012.
    const struct
    {
        QByteArray kind;
        Keys keys;
    } kinds[] = {
        { "door", { "01", "02" } },
        { "access level", { "002" } },
        { "interlock", { "03" } },
        { "time set", { "002", "250" } },
        { "time zone", { "002" } },
        { "sms user", { "234567" } },
        { "sms message", { "234567" } },
        { "gsm phone", { "01", "02", "03" } },
        { "gt time set", { "0011", "0012" } },
        { "gt route", { "001" } },
        { "gt shift", { "001" } },
        { "gt schedule", { "0" } },
    };
    // A QMap returns its keys sorted, so this checks what is held and not the order of arrival.
    for (const auto &k : kinds)
        EXPECT_EQ(unit.settings(k.kind).keys(), k.keys) << k.kind.toStdString();
    EXPECT_EQ(unit.setting("clock"), "20260615100000");
    EXPECT_EQ(unit.setting("time set", "002"),
        "002"
        "08001700"
        "00000000"
        "00000000");
    // A holiday list has fifty places of four digits, so one date is followed by 49 places of
    // zeros.
    EXPECT_EQ(unit.setting("holiday 1"), "1225" + QByteArray(49 * 4, '0'));
    EXPECT_EQ(unit.setting("holiday 2"), "0101" + QByteArray(49 * 4, '0'));
    EXPECT_EQ(unit.setting("gsm mode"), "1");
    EXPECT_EQ(unit.setting("gsm phone", "01"), "015551234NNN");
    // The card number is cut to the six digits this controller uses, then come the two-digit
    // length and the text: Hello has 05 characters.
    EXPECT_EQ(unit.setting("sms message", "234567"),
        "234567"
        "05"
        "Hello"); // six-digit cards
    // The first four digits are the duration, followed by twenty codes of two characters: Ca and
    // then 38 zeros for the other nineteen.
    EXPECT_EQ(unit.setting("event relay"), "0005Ca" + QByteArray(38, '0'));
    EXPECT_EQ(unit.setting("gp relay time zone"), "002");
    EXPECT_TRUE(unit.setting("global door").startsWith("1101"));
    EXPECT_EQ(unit.cards().keys(), (QByteArrayList { "234567", "654321" }));
}

TEST_F(SendDataWireTest, SilentControllerFailsAfterItsTries)
{
    wire.bus.clearFrames();
    // No simulated controller answers as unit 9, so the first card uses up the tries and ends the
    // run.
    EXPECT_FALSE(run(DownloadOp::SendCards, 9, { "0000123456A01", "0000654321A02" }));
    int tries = 0;
    // The comparison adds 1 for a matching frame, so frames of another command or to another unit
    // do not count as tries.
    for (const sim::Frame &frame : wire.bus.frames())
        tries += frame.unit == 9 && frame.command == "CB";
    EXPECT_EQ(tries, BusLink::RetryTries); // the second card is never sent
    EXPECT_EQ(sender.codes, QStringList { "x24" });
    EXPECT_EQ(messages.errors(), QStringList { "Unable to send command!" });
}

} // namespace
