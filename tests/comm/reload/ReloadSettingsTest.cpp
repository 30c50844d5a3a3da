// Reloading settings: which controllers each command works on, the questions
// before commands that destroy controller data and the order of the reload
// sequences per kind of controller. The download engine runs every operation
// against a scripted controller.

#include "comm/reload/ReloadSettings.h"
#include "DownloadOpNames.h"
#include "ReloadFixture.h"
#include "ReloadInstallation.h"
#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "SimRecords.h"
#include "TempStation.h"
#include "comm/download/SendDataEngine.h"
#include "comm/reload/ReloadCommands.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

namespace {

using namespace ReloadCommandNo;
using Item = ReloadSettings::Item;
using Op = DownloadOp;

// ---------------------------------------------------------------- sequences

TEST_F(ReloadFixture, ReloadSequencesFollowTheKindOfController)
{
    // Four kinds, each cleared right before it is sent again. Only the plain controller's
    // sequences below include this block; a clear moved behind its own send would wipe what had
    // just been loaded.
    const QList<DownloadOp> gt { Op::ClearGTTimeSets, Op::SendGTTimeSets, Op::ClearGTRoutes, Op::SendGTRoutes,
        Op::ClearGTShifts, Op::SendGTShifts, Op::ClearGTSchedules, Op::SendGTSchedules };
    // Cards go first, then the SMS settings. ClearSms stands here twice on purpose: the comparison
    // is of whole lists, so a sequence that ran it once, or three times, would fail.
    const QList<DownloadOp> sms { Op::ClearCards, Op::SendCards, Op::ClearSms, Op::ClearSms, Op::SendSmsUsers,
        Op::UpdateSmsMessages, Op::SendGsmMode, Op::SendGsmPhoneBook };
    // One run of command k on the single controller called name; ops is the complete sequence
    // expected from it, in order.
    struct Case
    {
        const char *what;
        QString name;
        int k;
        QList<DownloadOp> ops;
    };
    // The two plain cases show what a Total Reload adds: ClearMemory in front of everything, and
    // the card and SMS block between the holidays and the guard tour. ClearMemory has to lead,
    // since anything sent before it would be lost.
    const Case cases[] = {
        { "plain, reload all", reload::Plain, Reload,
            QList<DownloadOp> { Op::ClearAntiPassback, Op::ClearLockOut, Op::SendDateTime, Op::SendDoors,
                Op::SendGlobalDoor, Op::ClearAccessLevels, Op::SendAccessLevels, Op::SendInterlockGroups,
                Op::SendTimeSets, Op::SendTimeZones, Op::SendHolidays1, Op::SendHolidays2 }
                + gt + QList<DownloadOp> { Op::SendEventRelays, Op::SendGPRelayTimeZones } },
        { "plain, total reload", reload::Plain, TotReload,
            QList<DownloadOp> { Op::ClearMemory, Op::ClearAntiPassback, Op::ClearLockOut, Op::SendDateTime,
                Op::SendDoors, Op::SendGlobalDoor, Op::ClearAccessLevels, Op::SendAccessLevels, Op::SendInterlockGroups,
                Op::SendTimeSets, Op::SendTimeZones, Op::SendHolidays1, Op::SendHolidays2 }
                + sms + gt + QList<DownloadOp> { Op::SendEventRelays, Op::SendGPRelayTimeZones } },
        // No interlocking, guard tour or relay time zone; floors after the access levels.
        { "lift, reload all", reload::Lift, Reload,
            { Op::ClearAntiPassback, Op::ClearLockOut, Op::SendDateTime, Op::SendDoors, Op::SendGlobalDoor,
                Op::ClearAccessLevels, Op::SendAccessLevels, Op::ClearFloorZones, Op::SendFloorZones,
                Op::ClearFloorAccessLevels, Op::SendFloorAccessLevels, Op::SendTimeSets, Op::SendTimeZones,
                Op::SendHolidays1, Op::SendHolidays2, Op::SendEventRelays } },
        // Fingerprint door records, cards, and no SMS, GSM or guard tour.
        { "fingerprint, total reload", reload::Finger, TotReload,
            { Op::ClearMemory, Op::ClearAntiPassback, Op::ClearLockOut, Op::SendDateTime, Op::SendDoors,
                Op::SendGlobalDoor, Op::ClearAccessLevels, Op::SendAccessLevels, Op::SendTimeSets, Op::SendTimeZones,
                Op::SendHolidays1, Op::SendHolidays2, Op::ClearCards, Op::SendCards, Op::SendEventRelays,
                Op::SendGPRelayTimeZones } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture collects operations and messages over its whole life, so both are emptied
        // for each case. One Yes is enough for a question asked per controller, as each case ticks
        // just one.
        ops.clear();
        messages.clear();
        messages.answer(mrYes);
        run(c.k, { c.name });
        EXPECT_EQ(ops, c.ops);
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'|').toStdString();
        EXPECT_TRUE(warnings().isEmpty());
    }
}

TEST_F(ReloadFixture, RecordsGoToTheTickedControllerAsUnitLines)
{
    // Emptied so that the indexes below count from the first command of this test.
    sender.sent.clear();
    run(DrIndiv, { reload::Finger });
    run(SetFlrAcc, { reload::Lift });
    // One frame from DrIndiv and two from SetFlrAcc, its clear and then one record.
    ASSERT_EQ(sender.sent.size(), 3);
    // The fingerprint door record alone, no name in front (its password ends it).
    EXPECT_TRUE(sender.sent[0].startsWith(QStringLiteral("1/2 10:01"))) << sender.sent[0].toStdString();
    EXPECT_TRUE(sender.sent[0].endsWith(QStringLiteral("pass"))) << sender.sent[0].toStdString();
    // The prefix "1/2 10:" is seven characters long, so mid(7) leaves the bare record, from "01"
    // to "pass", for the simulator's format check. An empty result means it found no fault.
    EXPECT_EQ(sim::recordFault("10", sender.sent[0].mid(7).toLatin1()), QByteArray());
    // The same J1 command both clears and loads: "1" alone is the clear, the longer data is a
    // floor access level. The clear must come first or it would take the record away again.
    EXPECT_EQ(sender.sent[1], QStringLiteral("0/5 J1:1"));
    EXPECT_EQ(sender.sent[2], QStringLiteral("0/5 J1:0020101"));
}

// ---------------------------------------------------------------- controllers

TEST_F(ReloadFixture, EachCommandWorksOnTheControllersItSuits)
{
    // In the expected lines these are 0/3, 0/5 and 1/2, the number after the slash being the unit.
    // Runs follow this order.
    const QStringList all { reload::Plain, reload::Lift, reload::Finger };
    struct Case
    {
        int k;
        QStringList ticked;
        QStringList runs; // empty: "Nothing to send.."
    };
    // Ticking all three shows a command's filter by who is missing from runs: the GSM commands
    // reach only 0/3, the relay modes skip the lift, the floor zones reach only the lift.
    // SetEvnRelay by itself passes over the lift, although a Reload of the lift does include
    // SendEventRelays.
    const Case cases[] = {
        { UpdGSM, { reload::Lift, reload::Finger }, {} },
        { UpdGSM, all, { "0/3 SendGsmMode" } },
        { EPhone, all, { "0/3 SendGsmPhoneBook" } },
        { SetAllSecOn, all, { "0/3 SendSecurityModeAllDoors", "0/5 SendSecurityModeAllDoors" } },
        { SetGPRelayOff, all, { "0/3 SendGPRelayModeOff", "1/2 SendGPRelayModeOff" } },
        { SetGPRelayOn, all, { "0/3 SendGPRelayModeOn", "1/2 SendGPRelayModeOn" } },
        { SetInterlock, all, { "0/3 SendInterlockGroups" } },
        { SetFlrZone, all, { "0/5 ClearFloorZones", "0/5 SendFloorZones" } },
        { DrIndiv, all, { "0/3 SendDoors", "0/5 SendDoors", "1/2 SendDoors" } },
        { SetHol2, { reload::Lift }, { "0/5 SendHolidays2" } },
        { SetEvnRelay, { reload::Plain, reload::Lift }, { "0/3 SendEventRelays" } },
        { SetDate, {}, {} },
        // A controller renamed since the list was made.
        { ClrLO, { QStringLiteral("GONE") }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << ReloadCommandAt(c.k).rightsName << " on " << c.ticked.join(u',').toStdString());
        runs.clear();
        messages.clear();
        run(c.k, c.ticked);
        EXPECT_EQ(runs, c.runs);
        // The warning comes once per command, not once per controller: UpdGSM on the lift and the
        // fingerprint controller skips two and still warns once. As soon as one controller is
        // served there is none.
        EXPECT_EQ(warnings(), c.runs.isEmpty() ? QStringList { "Nothing to send.." } : QStringList());
    }
}

TEST_F(ReloadFixture, UntickedControllersAreLeftAlone)
{
    // Called directly, because here the tick of each controller matters: the unticked ones are in
    // the list too and must be passed over.
    reload.RunCommand(ClrAPB, { { reload::Plain, false }, { reload::Lift, true }, { reload::Finger, false } });
    EXPECT_EQ(runs, QStringList { "0/5 ClearAntiPassback" });
}

// ---------------------------------------------------------------- questions

TEST_F(ReloadFixture, CommandsThatDestroyDataAskForEachController)
{
    const QStringList all { reload::Plain, reload::Lift, reload::Finger };
    messages.answers({ mrNo, mrNo, mrNo });
    run(ClrMem, all);
    EXPECT_TRUE(runs.isEmpty());
    ASSERT_EQ(messages.boxes().size(), 3u); // the questions, and no warning after them
    for (const auto &box : messages.boxes()) {
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.lines.Line1, "Warning :");
        EXPECT_EQ(box.lines.Line2, "Confirm to proceed with Clear Memory");
        EXPECT_EQ(box.kind, 0);
    }
    // A refused controller still counts: three answers of No give no run at all, yet SentCount is
    // 3.
    EXPECT_EQ(reload.SentCount, 3);

    messages.clear();
    // The answers are used in list order, so the No falls to the lift: 0/3 and 1/2 are cleared and
    // 0/5 is left out. One refusal does not end the command for the controllers after it.
    messages.answers({ mrYes, mrNo, mrYes });
    run(ClrCardUser, all);
    EXPECT_EQ(runs, (QStringList { "0/3 ClearCards", "1/2 ClearCards" }));
    EXPECT_EQ(messages.boxes().front().lines.Line2, "Confirm to proceed with Clear Card Database?");
}

TEST_F(ReloadFixture, SynchronizingFingerprintsAsksAndSendsNothing)
{
    // A single answer for two ticked controllers, as only one question is expected. Even a Yes
    // leads to no download operation.
    messages.answer(mrYes);
    run(SynAllFP, { reload::Plain, reload::Finger });
    EXPECT_TRUE(runs.isEmpty());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(
        messages.boxes()[0].lines.Line1, "Confirm to proceed with Resynchronize Finger Print User-Template records?");
    EXPECT_EQ(messages.boxes()[0].lines.Line2, "Continue?");
    EXPECT_EQ(messages.boxes()[0].kind, 3);
}

// ---------------------------------------------------------------- builders

TEST_F(ReloadFixture, AccessLevelsFollowTheirClear)
{
    // Only the fixed levels: the clear goes, then "Nothing to send..".
    reload::makeTable(station.path("SYSDATA"), "Kx7DACC", { { { "T_NAME", "000" } }, { { "T_NAME", "001" } } });
    // Closed so that the command opens the table just written rather than going on with one opened
    // earlier. The other tests that replace a table do the same.
    db.CloseAccessTable();
    run(DrAcc, { reload::Plain });
    EXPECT_EQ(runs, QStringList { "0/3 ClearAccessLevels" });
    EXPECT_EQ(warnings(), QStringList { "Nothing to send.." });

    // A clear the controller refuses: no records and no warning, the dialog's own error instead.
    runs.clear();
    // The first half left a warning behind, which would spoil the check for none below.
    messages.clear();
    sender.script = { '0', '0', '0' };
    run(DrAcc, { reload::Plain });
    EXPECT_EQ(runs, QStringList { "0/3 ClearAccessLevels" });
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_EQ(messages.errors(), QStringList { "Unable to send command!" });
}

TEST_F(ReloadFixture, CardWithAMissingAccessLevelIsReportedAndLeftOut)
{
    reload::makeTable(station.path("SYSDATA"), "Kx7USER",
        { { { "T_CARDNO", "1234567" }, { "T_ACCESS", "009" }, { "T_ACTIVE", "Y" } } });
    db.CloseUserTables();
    run(InsCardUser, { reload::Plain });
    // A level missing from a readable table does not hold back the clear, which has gone by the
    // time the card is left out. The controller therefore ends up with no cards.
    EXPECT_EQ(runs, QStringList { "0/3 ClearCards" }); // the clear only
    EXPECT_EQ(messages.errors(), QStringList { "No record found! (009)" });
}

TEST_F(ReloadFixture, RecordsThatCannotBeBuiltAreNamedAndTheRestSent)
{
    reload::Row bad = reload::door("DOOR-A1", 0, 3, 1);
    // Bound by reference, so the assignment changes the row itself; with a copy, bad would stay a
    // good door.
    for (auto &[field, value] : bad)
        if (field == QLatin1String("T_LOCK"))
            value = QStringLiteral("x");
    reload::makeTable(station.path("SYSDATA"), "Kx7DOOR", { reload::door("DOOR-A0", 0, 3, 0), bad });
    db.CloseDoorTable();
    sender.sent.clear();
    run(DrIndiv, { reload::Plain });
    // One error, for the field that would not convert, and one frame, for DOOR-A0: the row made
    // with 0 as its last number goes out as "01". The faulty row costs only itself.
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].contains("T_LOCK")) << messages.errors()[0].toStdString();
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_TRUE(sender.sent[0].startsWith("0/3 10:01"));
}

} // namespace
