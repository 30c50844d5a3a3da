// The live intake: the steps one record goes through and their order, the
// beep and the window to the front by class, the door alarm step, the
// repeat test within a drain and the busy flag.

#include "LiveTestDoubles.h"
#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "shell/LiveIntake.h"
#include "store/Globals.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Puts doubles on every side of the intake and gathers their calls into one sequence: the lists
// are given window.calls and the constructor points the outputs' log at it. An expected list in a
// test is therefore the order of steps across all three doubles. The window has to be declared
// before the lists, which take its calls when they are built.
class LiveIntakeTest : public ::testing::Test
{
protected:
    LiveIntakeTest() { outputs.log = &window.calls; }

    // Processes the queued records in one drain; the calls they made.
    QStringList drain()
    {
        // Without this a second drain in the same test would also return the calls of the first.
        window.calls.clear();
        intake.OnlineTimerTimer();
        return window.calls;
    }

    TempStation station;
    ScriptedMessageService boxes;
    ScriptedCommLink comm;
    RecordingOutputs outputs;
    RecordingWindow window;
    RecordingLists lists { window.calls };
    LiveIntake intake { comm, outputs, lists, window };
};

TEST_F(LiveIntakeTest, ACardTransactionGoesThroughTheStepsInOrder)
{
    // With printing left off, as in the door alarm test, the sequence has no "print" between
    // "remote" and the next step.
    outputs.printing = true;
    comm.push(liveRecord(QStringLiteral("Ca")));
    EXPECT_EQ(drain(),
        QStringList(
            { "online Ca", "label", "server", "label navy", "remote", "print", "card 1234567890", "select latest" }));
    EXPECT_EQ(outputs.serverLines.value(0).size(), 74);
    EXPECT_EQ(outputs.remoteLines.value(0).size(), 119);
    EXPECT_TRUE(window.lastText.startsWith(QString::fromUtf16(u"Last\u00A0Trans.\u00A0: 2005/03/01 08:15:30 Lobby")));
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(LiveIntakeTest, ADoorAlarmSetsItsFlagAndFeedsTheAlarmList)
{
    // Lets the alarm reach the floor plan, so that the map step shows up in the sequence.
    window.floorPlanOnAlarm = true;
    comm.push(liveRecord(QStringLiteral("Ag")));
    EXPECT_EQ(drain(),
        QStringList({ "front", "doors", "map MainDoor", "online Ag", "label", "server", "label red", "remote",
            "alarm Ag", "card 1234567890", "select latest" }));
    // The record's bus 01, unit 03 and reader 05 become the slot { 1, 3, 5 }.
    EXPECT_EQ(comm.doorAlarms, std::set<Door>({ { 1, 3, 5 } }));
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST_F(LiveIntakeTest, AnAcknowledgementClearsTheDoorAlarmsAndTheAlarmList)
{
    // Two flags on different buses and units show that one acknowledgement clears the whole set,
    // not just one door.
    comm.doorAlarms = { { 0, 1, 2 }, { 1, 15, 31 } };
    comm.push(liveRecord(QStringLiteral("Sl"), QStringLiteral("09:00:00"), [](OnlineTransactionRecord &r) {
        r.Card.clear();
        r.Holder = QStringLiteral("TARVIN");
    }));
    outputs.printing = true;
    EXPECT_EQ(drain(),
        QStringList({ "doors", "plan", "online Sl", "label", "server", "label navy", "remote", "print", "top panel",
            "clear alarms", "card ", "select latest" }));
    // The flags go in a single clear, and the card view is still called, with an empty card.
    EXPECT_TRUE(comm.doorAlarms.empty());
    EXPECT_EQ(comm.clears, 1);
    // TARVIN is filled to the 12 columns of the user ID and one separating blank follows, which
    // makes the seven blanks before the description.
    EXPECT_TRUE(outputs.printedLines.value(0).contains(QStringLiteral(" TARVIN       Description of Sl")));
}

TEST_F(LiveIntakeTest, ClassDecidesBeepWindowAndAlarmList)
{
    struct Case
    {
        const char *code;
        bool doorLeftOpenAlarm;
        bool alarmPending;
        int beeps;
        bool front;
        bool alarmListed;
    };
    // Several rows queue a record with the same code and time. They still count as new because
    // each row has a drain of its own, and repeats are looked for within one drain.
    const Case cases[] = {
        { "Cc", false, false, 1, false, false }, // a warning beeps
        { "Cc", false, true, 0, false, false }, // unless an alarm is pending
        { "x74", false, false, 1, false, false }, // error codes are warnings
        { "x60", false, false, 1, false, false },
        { "Bh", false, false, 0, false, false }, // memory cleared is silent
        { "Ca", false, false, 0, false, false },
        { "De", false, false, 1, false, false }, // door left open: a warning
        { "De", true, false, 0, true, true }, // or an alarm, where the site says so
        { "Se", false, false, 0, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Both switches are written for every row, so no row inherits the setting of the one
        // before it.
        Globals().DoorLeftOpenAlarm = c.doorLeftOpenAlarm;
        comm.alarmPending = c.alarmPending;
        // The beep counter runs on through the whole table, so a row is judged by the difference
        // it makes.
        const int beepsBefore = boxes.beeps();
        comm.push(liveRecord(QString::fromLatin1(c.code)));
        const QStringList calls = drain();
        EXPECT_EQ(boxes.beeps() - beepsBefore, c.beeps);
        EXPECT_EQ(calls.contains(QStringLiteral("front")), c.front);
        EXPECT_EQ(calls.contains(QStringLiteral("alarm ") + QString::fromLatin1(c.code)), c.alarmListed);
        EXPECT_EQ(window.lastAlarmColour, c.alarmListed);
    }
}

TEST(AlarmDoor, ReaderBusAndUnitToTheDoorOfTheTable)
{
    struct Case
    {
        const char *bus;
        const char *unit;
        const char *reader;
        bool lift;
        std::optional<DoorSlot> door;
    };
    // A reader number written in digits is read as decimal and then cut to its low five bits: 37
    // is 32 + 5, which leaves 5. With a letter in it the text is hexadecimal, so 1F is 31. On a
    // lift controller the number is worked out first and then mapped, which is why "12" and "0C"
    // both give door 1.
    const Case cases[] = {
        { "01", "03", "05", false, DoorSlot { 1, 3, 5 } },
        { "01", "03", "0C", false, DoorSlot { 1, 3, 12 } }, // not all digits: hexadecimal
        { "01", "03", "37", false, DoorSlot { 1, 3, 5 } }, // decimal 37, low five bits
        { "00", "15", "1F", false, DoorSlot { 0, 15, 31 } },
        { "01", "03", "08", true, DoorSlot { 1, 3, 1 } }, // lift: readers 8 and 12 are door 1
        { "01", "03", "12", true, DoorSlot { 1, 3, 1 } },
        { "01", "03", "0C", true, DoorSlot { 1, 3, 1 } },
        { "01", "03", "03", true, DoorSlot { 1, 3, 0 } }, // every other reader door 0
        { "2", "03", "05", false, std::nullopt }, // no such bus
        { "01", "16", "05", false, std::nullopt }, // no such unit
        { "01", "xx", "05", false, std::nullopt }, // not a number
        { "", "03", "05", false, std::nullopt },
        { "0x", "03", "05", false, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bus) + "/" + c.unit + "/" + c.reader);
        const OnlineTransactionRecord r
            = liveRecord(QStringLiteral("Ag"), QStringLiteral("08:15:30"), [&](OnlineTransactionRecord &r) {
                  r.Bus = QString::fromLatin1(c.bus);
                  r.Unit = QString::fromLatin1(c.unit);
                  r.Reader = QString::fromLatin1(c.reader);
              });
        std::vector<std::pair<int, int>> asked;
        const auto lift = [&](int bus, int unit) {
            asked.emplace_back(bus, unit);
            return c.lift;
        };
        EXPECT_EQ(AlarmDoor(r, lift), c.door);
        if (c.door) {
            // The lift question must be put exactly once, with the parsed bus and unit. Rows
            // without a door make no demand on whether it was asked.
            EXPECT_EQ(asked, (std::vector<std::pair<int, int>> { { c.door->bus, c.door->unit } }));
        }
    }
}

TEST_F(LiveIntakeTest, ADoorAlarmOutsideTheTableChangesNoFlagAndRunsEveryOtherStep)
{
    window.floorPlanOnAlarm = true;
    for (const auto &[bus, unit] : { std::pair { "2", "03" }, std::pair { "01", "xx" } }) {
        SCOPED_TRACE(std::string(bus) + "/" + unit);
        comm.push(liveRecord(QStringLiteral("Ag"), QStringLiteral("08:15:30"), [&](OnlineTransactionRecord &r) {
            r.Bus = QString::fromLatin1(bus);
            r.Unit = QString::fromLatin1(unit);
        }));
        // This is the sequence of a door alarm inside the table without "doors" and "map
        // MainDoor"; the record is still listed, sent on and shown.
        EXPECT_EQ(drain(),
            QStringList({ "front", "online Ag", "label", "server", "label red", "remote", "alarm Ag", "card 1234567890",
                "select latest" }));
        EXPECT_TRUE(comm.doorAlarms.empty());
    }
}

TEST_F(LiveIntakeTest, ALiftControllerFlagsItsDoorByReader)
{
    // Only bus 1, unit 3 is a lift. Its reader 08 therefore flags door 1, while reader 03 on unit
    // 04 keeps its own number and flags door 3.
    comm.liftControllers = { { 1, 3 } };
    comm.push(liveRecord(QStringLiteral("Dd"), QStringLiteral("08:15:30"), [](auto &r) { r.Reader = "08"; }));
    comm.push(liveRecord(QStringLiteral("Dd"), QStringLiteral("08:15:31"), [](auto &r) {
        r.Reader = "03";
        r.Unit = "04";
    }));
    drain();
    EXPECT_EQ(comm.doorAlarms, std::set<Door>({ { 1, 3, 1 }, { 1, 4, 3 } }));
}

TEST_F(LiveIntakeTest, AnAlarmWithoutADoorNameStaysOffTheFloorPlan)
{
    window.floorPlanOnAlarm = true;
    // The flag is found from bus, unit and reader, so a blank door name does not prevent it. The
    // map step goes by the name and is left out.
    comm.push(liveRecord(QStringLiteral("Fe"), QStringLiteral("08:15:30"), [](auto &r) { r.Door = "   "; }));
    const QStringList calls = drain();
    EXPECT_EQ(comm.doorAlarms, std::set<Door>({ { 1, 3, 5 } }));
    EXPECT_TRUE(calls.contains(QStringLiteral("doors")));
    EXPECT_EQ(calls.filter(QStringLiteral("map")), QStringList());
}

TEST_F(LiveIntakeTest, AnAlarmCodeThatNamesNoDoorSetsNoFlag)
{
    // The record carries the same bus, unit and reader as the door alarms above, so it is the code
    // that keeps the flag from being set.
    comm.push(liveRecord(QStringLiteral("Se"))); // controller down: an alarm, but no door's
    const QStringList calls = drain();
    EXPECT_TRUE(comm.doorAlarms.empty());
    EXPECT_FALSE(calls.contains(QStringLiteral("doors")));
}

TEST_F(LiveIntakeTest, ACardFieldWithAnFStaysOutOfTheCardViews)
{
    // The two times must differ: the card is not part of the repeat test, so with equal times the
    // second record would be dropped as a repeat. The second card also shows that the view
    // receives the field with its blanks untrimmed.
    comm.push(liveRecord(QStringLiteral("Cc"), QStringLiteral("08:15:30"), [](auto &r) { r.Card = "FFFFFFFFFF"; }));
    comm.push(liveRecord(QStringLiteral("Cc"), QStringLiteral("08:15:31"), [](auto &r) { r.Card = " 0012 "; }));
    const QStringList calls = drain();
    EXPECT_EQ(calls.filter(QStringLiteral("card")), QStringList({ "card  0012 " }));
}

TEST(IsNewTransaction, ComparesDateTimeCodeBusUnitAndReaderOnly)
{
    const OnlineTransactionRecord a = liveRecord(QStringLiteral("Ca"));
    EXPECT_FALSE(IsNewTransaction(a, a));
    // An empty record as the previous one makes the first record of a drain new.
    EXPECT_TRUE(IsNewTransaction(a, OnlineTransactionRecord()));
    using Edit = void (*)(OnlineTransactionRecord &);
    // The fields are compared as text: "CA" differs from "Ca", and reader "5" differs from "05"
    // although the number is the same.
    const Edit differentKey[] = { [](auto &r) { r.Date = "2005/03/02"; }, [](auto &r) { r.Time = "08:15:31"; },
        [](auto &r) { r.Code = "CA"; }, [](auto &r) { r.Bus = "00"; }, [](auto &r) { r.Unit = "04"; },
        [](auto &r) { r.Reader = "5"; } };
    for (Edit edit : differentKey) {
        OnlineTransactionRecord b = a;
        edit(b);
        EXPECT_TRUE(IsNewTransaction(b, a));
    }
    // A change in these fields alone still leaves the record a repeat.
    const Edit sameKey[] = { [](auto &r) { r.Card = "9999999999"; }, [](auto &r) { r.Holder = "OTHER"; },
        [](auto &r) { r.Door = "Other"; }, [](auto &r) { r.Controller = "Other"; },
        [](auto &r) { r.Description = "Other"; } };
    for (Edit edit : sameKey) {
        OnlineTransactionRecord b = a;
        edit(b);
        EXPECT_FALSE(IsNewTransaction(b, a));
    }
}

TEST_F(LiveIntakeTest, NothingRunsBeforeTheMonitorOrInsideADrain)
{
    window.monitorRunning = false;
    comm.push(liveRecord(QStringLiteral("Ca")));
    EXPECT_EQ(drain(), QStringList());
    // The queue is not even read, so the first record stays there and is processed together with
    // the second one below.
    EXPECT_EQ(comm.reads, 0);

    window.monitorRunning = true;
    comm.push(liveRecord(QStringLiteral("Cb")));
    // The value -1 means the inner tick has not been tried yet. It runs at the first card step,
    // while the second record is still queued; a drain that let it in would read that record in
    // the middle of the first one's steps.
    int readsInside = -1;
    window.duringCard = [&] {
        if (readsInside < 0) {
            const int before = comm.reads;
            intake.OnlineTimerTimer(); // a tick inside the drain
            readsInside = comm.reads - before;
        }
    };
    drain();
    EXPECT_EQ(readsInside, 0);
    // Both records were sent once, the one kept back while the monitor was not running and the one
    // queued after it.
    EXPECT_EQ(outputs.serverLines.size(), 2);
    EXPECT_FALSE(intake.IntakeBusy());
}

TEST_F(LiveIntakeTest, AStepThatFailsLeavesTheIntakeFreeForTheNextTick)
{
    comm.push(liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:30")));
    comm.push(liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:31")));
    // The card step comes after the server line, so the first record has already been sent when
    // this throws.
    window.duringCard = [] { throw std::runtime_error("card view failed"); };
    EXPECT_THROW(intake.OnlineTimerTimer(), std::runtime_error);
    // If the error left the flag set, every later tick would be turned away as a tick inside a
    // drain.
    EXPECT_FALSE(intake.IntakeBusy());
    window.duringCard = nullptr;
    intake.OnlineTimerTimer();
    // One line comes from each tick. The record whose step failed is not taken up again, and the
    // next tick goes on with the second.
    EXPECT_EQ(outputs.serverLines.size(), 2);
    EXPECT_TRUE(outputs.serverLines[1].contains(QStringLiteral("081531")));
}

} // namespace
