// The download operations against a scripted sender: for each operation the
// commands and data that go out, the result lines, the failure and the error
// code it is recorded under, the boxes and beeps, and the pauses.

#include "comm/download/SendDataEngine.h"
#include "DownloadOpNames.h"
#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "TempStation.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

using Op = DownloadOp;

// Runs the engine's operations against a sender that replays scripted answers, and compares what
// went out, what was shown and what was stored. The table test drives one Case after another
// through the fixture's run(), which loads sender and engine and calls Run(); since the cases
// share one engine, sender and message service, their state must be cleared between cases. The
// later tests look at single concerns: fingerprint replies reaching the tables, error events,
// panel texts, the firmware version, the retry flag, a nested Run() and an exception during a run.
struct Case
{
    const char *name;
    DownloadOp op;
    // The form of a line depends on the operation. Some take bare records for controller 0/3,
    // others start with the controller's name and address as ctl() writes them, and the time set
    // and time zone lines per controller have one more digit in front of the name.
    QStringList lines;
    QString single;
    // One character for each command sent, in order: a digit is the status replied, T no reply, S
    // a reply too short, E a wrong echo. A controller that is not ready uses up none. Once the
    // script has run out the sender answers well, which is why the time sets by type pass with an
    // empty script and three commands.
    const char *replies; // the script
    QStringList sent; // "bus/unit command:data"
    // Operations that address each controller by its line do not fail when a controller is silent
    // or refuses; they report it in results and go on. The door per controller case gets T and
    // still expects false. Operations on the one controller 0/3 report through this flag instead.
    bool failed;
    QStringList results = {};
    // Milliseconds asked of the pause function, in order. They are part of what is checked:
    // installing two cards expects 100, 100 and a closing 400, while a full database stops the run
    // with none.
    QList<int> pauses = {};
    // The failure box that ends a failed run is not listed. For a full card database the case
    // lists only Database FULL!, although the user sees Unable to send command! after it.
    QStringList boxes = {}; // second lines of the boxes before the run's own
    int beeps = 0;
    // This and the next two flags concern controller 0/3 alone. In a case that also addresses
    // 1/12, that one is ready, keeps six-digit cards and is no lift controller, so a floor access
    // line for it is passed over without a result.
    bool notReady = false; // controller 0/3 is not ready
    bool longCards = false; // controller 0/3 keeps ten-digit cards
    bool lift = false; // controller 0/3 is a lift controller
};

// A controller line of controller CTRL-A or CTRL-B.
QString ctl(const QString &name, int bus, int unit, const QString &record)
{
    // A negative width fills the name on the right. CTRL-A on bus 0, unit 3 gives the name in
    // twelve characters, then 0003, so the record starts at position 16. A name longer than twelve
    // is not cut and would push everything after it out of place.
    return QStringLiteral("%1%2%3").arg(name, -12).arg(bus, 2, 10, QLatin1Char('0')).arg(unit, 2, 10, QLatin1Char('0'))
        + record;
}

const QString A = QStringLiteral("CTRL-A");
const QString B = QStringLiteral("CTRL-B");
// The results quote a controller in two ways: in brackets, as here, or as the bare name with its
// filling blanks. The blanks belong to the text in both, and the comparison is exact.
const QString LA = QStringLiteral("[CTRL-A      ]");
const QString LB = QStringLiteral("[CTRL-B      ]");

class SendDataEngineTest : public ::testing::Test
{
protected:
    SendDataEngineTest()
    {
        // The user ID lives outside the fixture and turns up as the second entry of each error
        // event, so it is set before any run and cleared again in the destructor, where it cannot
        // reach other tests.
        CurrentUser().userId = QStringLiteral("OPER1");
        // The tables the fingerprint operations store into.
        StationTable scratch;
        db.CreateUserTable(scratch, "Kx7USER", true);
        db.CreateFingerTable(scratch, "Kx7FINGER", true);
        db.CreateFPWorkTable(scratch, "Kx7FPWORK", true);
    }
    ~SendDataEngineTest() override { CurrentUser().userId.clear(); }

    // Sets up the sender and engine for one case and starts the run. It only adds 0/3 to the
    // sender's sets and never takes it out, so a caller that runs several cases must clear the
    // sets first, as the table test does.
    void run(const Case &c)
    {
        // Copies the characters without the closing zero, which would otherwise count as one more
        // reply. The script must not be a null pointer; an empty one is fine.
        sender.script.assign(c.replies, c.replies + strlen(c.replies));
        if (c.notReady)
            sender.notReady.insert({ 0, 3 });
        if (c.longCards)
            sender.longCards.insert({ 0, 3 });
        if (c.lift)
            sender.lifts.insert({ 0, 3 });
        // This address serves the operations whose lines name no controller. Lines made by ctl()
        // bring their own, which is how commands to 1/12 come out of a run set up for 0/3.
        engine.BusNo = 0;
        engine.UnitAddr = 3;
        engine.OperationCode = c.op;
        engine.ControllerLines = c.lines;
        engine.SingleData = c.single;
        engine.Run();
    }

    // The order of the members matters. db refers into station, and the engine holds on to the
    // sender and writes to pauses through its lambda, so these must be built before it and outlive
    // it.
    TempStation station;
    TPortalisDB &db = station.station().portalisDB();
    ScriptedMessageService messages;
    ScriptedSender sender;
    QList<int> pauses;
    // The pause function notes the milliseconds instead of waiting, so the table runs at once and
    // the pauses can be compared.
    SendDataEngine engine { sender, [this](int ms) { pauses << ms; } };
};

// The fields are positional. A case that needs only a late one must spell out those before it: a
// controller not ready is written as {}, {}, {}, 0, true after the failed flag, for no results,
// pauses, boxes or beeps. One value too few puts true into the beeps or shifts lift into longCards
// without an error from the compiler.
const Case cases[] = {
    // Controller and door commands.
    { "clock", Op::SendDateTime, {}, "20240305091530", "1", { "0/3 00:20240305091530" }, false },
    { "clock refused", Op::SendDateTime, {}, "20240305091530", "0", { "0/3 00:20240305091530" }, true },
    { "clock short reply", Op::SendDateTime, {}, "20240305091530", "S", { "0/3 00:20240305091530" }, true },
    { "clock not ready", Op::SendDateTime, {}, "20240305091530", "", {}, true, {}, {}, {}, 0, true },
    { "door per controller", Op::SendDoor, { ctl(A, 0, 3, "01XYZ "), ctl(B, 1, 12, "02Q") }, "", "T",
        { "0/3 10:01XYZ ", "1/12 10:02Q" }, false, { "No response from " + LA, "Sending successfully to " + LB },
        { 200 } },
    { "door per controller, short and wrong", Op::SendDoor, { ctl(A, 0, 3, "01"), ctl(B, 1, 12, "02") }, "", "S0",
        { "0/3 10:01", "1/12 10:02" }, false, { "Invalid reply from " + LA, "Error sending to " + LB }, { 200 } },
    { "doors of one controller", Op::SendDoors, { "01AB  ", "02CD" }, "", "S1", { "0/3 10:01AB", "0/3 10:02CD" }, false,
        {}, { 400 } },
    { "doors stop at a refusal", Op::SendDoors, { "01AB", "02CD" }, "", "0", { "0/3 10:01AB" }, true },
    { "doors to a controller not ready", Op::SendDoors, { "01AB" }, "", "", {}, true, {}, {}, {}, 0, true },
    { "no doors", Op::SendDoors, {}, "", "", {}, false, {}, { 400 } },
    { "isolation on", Op::SendDoorIsolation, { "051" }, "", "1", { "0/3 11:051" }, false },
    { "isolation bad mode", Op::SendDoorIsolation, { "052" }, "", "", {}, true },
    { "security all doors", Op::SendSecurityModeAllDoors, { "000" }, "", "1", { "0/3 61:000" }, false },
    { "fire alarm", Op::SendDoorFireAlarmMode, { "011" }, "", "1", { "0/3 62:011" }, false },
    { "pulse door", Op::PulseDoorOpen, { "04" }, "", "T", { "0/3 70:04" }, true },
    { "clear memory", Op::ClearMemory, {}, "x", "1", { "0/3 80:" }, false, {}, { 1000 } },
    { "global door setting", Op::SendGlobalDoor, { "REC" }, "", "1", { "0/3 B0:REC" }, false, {}, { 200 } },
    { "global door setting to each", Op::SendGlobalDoorToEach, { ctl(A, 0, 3, "REC  "), ctl(B, 1, 12, "R2") }, "", "1T",
        { "0/3 B0:REC", "1/12 B0:R2" }, false, { "Sending successfully to " + LA, "No response from " + LB } },
    { "LCD header", Op::SendLcdHeader, {}, "ABCDEFGHIJKLMNOPQRSTUVWXY", "1", { "0/3 B1:ABCDEFGHIJKLMNOPQRST" }, false },
    { "phone book", Op::SendGsmPhoneBook, { "01+4412", "02+4413" }, "", "11", { "0/3 B2:01+4412", "0/3 B2:02+4413" },
        false, {}, { 800, 800 } },
    { "phone book to a controller not ready", Op::SendGsmPhoneBook, { "01+4412" }, "", "", {}, true, {}, {}, {}, 0,
        true },
    { "GSM setting", Op::SendGsmMode, { "123456789" }, "", "E", { "0/3 B3:123456789" }, true },
    // Numbered settings and holidays.
    { "time sets by type", Op::SendTimeSets, { "005REC ", "205REC", "305REC" }, "", "",
        { "0/3 20:05REC", "0/3 22:05REC", "0/3 23:05REC" }, false },
    { "time set of type 1 refused", Op::SendTimeSets, { "005REC", "105REC" }, "", "", { "0/3 20:05REC" }, true },
    { "time zone stops at a failure", Op::SendTimeZones, { "001A", "002B" }, "", "T", { "0/3 30:01A" }, true },
    { "door access levels pause", Op::SendAccessLevels, { "001A", "002B", "003C" }, "", "S11",
        { "0/3 40:01A", "0/3 40:02B", "0/3 40:03C" }, false, {}, { 100, 100, 100 } },
    { "time set per controller", Op::SendTimeSet,
        { "0" + ctl(A, 0, 3, "07X"), "1" + ctl(B, 1, 12, "07X"), "3" + ctl(B, 1, 12, "01Y") }, "", "1T",
        { "0/3 20:07X", "1/12 23:01Y" }, false,
        { "Sending successfully to " + LA, "No response from " + LB, "No response from " + LB } },
    { "time zone per controller not ready", Op::SendTimeZone, { "2" + ctl(A, 0, 3, "07X") }, "", "", {}, false,
        { "No response from " + LA }, { 200 }, {}, 0, true },
    { "clear time sets", Op::ClearTimeSets, {}, "", "1", { "0/3 21:" }, false, {}, { 400 } },
    { "clear door access levels sends no data", Op::ClearAccessLevels, {}, "junk", "0", { "0/3 41:" }, true, {},
        { 1000 } },
    { "clear time zones not ready", Op::ClearTimeZones, {}, "", "", {}, true, {}, {}, {}, 0, true },
    { "holidays to one controller", Op::SendHolidays1, { "0101020203030404050506  " }, "", "S",
        { "0/3 50:0101020203030404050506  " }, false },
    { "holidays per controller", Op::SendHolidays2ToEach, { ctl(A, 0, 3, "0101  ") }, "", "0", { "0/3 51:0101" }, false,
        { "Error sending to " + LA }, { 200 } },
    // Cards, on a controller with six-digit cards unless said.
    { "install cards cut", Op::SendCards, { "0000123456ABC", "0000654321DEF" }, "", "11",
        { "0/3 CB:123456ABC", "0/3 CB:654321DEF" }, false, {}, { 100, 100, 400 } },
    { "install cards long", Op::SendCards, { "0000123456ABC" }, "", "1", { "0/3 CB:0000123456ABC" }, false, {},
        { 100, 400 }, {}, 0, false, true },
    { "install card already there", Op::SendCards, { "0000123456ABC", "0000654321DEF" }, "", "01",
        { "0/3 CB:123456ABC", "0/3 CB:654321DEF" }, false, {}, { 1000, 100, 100, 400 }, { "Record :123456" }, 1 },
    { "install card database full", Op::SendCards, { "0000123456ABC", "0000654321DEF" }, "", "2",
        { "0/3 CB:123456ABC" }, true, {}, {}, { "Database FULL!" } },
    { "install card to a controller not ready", Op::SendCards, { "0000123456ABC" }, "", "", {}, true, {}, {}, {}, 0,
        true },
    { "delete cards", Op::DeleteCards, { "0000123456", "0000654321", "0000111111" }, "", "019",
        { "0/3 CC:123456", "0/3 CC:654321", "0/3 CC:111111" }, true, {}, { 800 }, {}, 1 },
    { "delete card everywhere", Op::DeleteCardEverywhere, { ctl(A, 0, 3, "0000123456"), ctl(B, 1, 12, "0000654321") },
        "", "1T11", { "0/3 CC:123456", "0/3 CT:123456", "1/12 CC:654321", "1/12 CT:654321" }, false,
        { "Delete Card", "Sending successfully to CTRL-A      ", "Delete FP Template", "No response from CTRL-A      ",
            "Delete Card", "Sending successfully to CTRL-B      ", "Delete FP Template",
            "Sending successfully to CTRL-B      " },
        { 200 } },
    { "clear APB of a card", Op::ClearCardAntiPassback, { "0000123456" }, "", "0", { "0/3 CE:123456" }, false, {},
        { 400 }, {}, 1 },
    { "clear APB unknown status", Op::ClearCardAntiPassback, { "0000123456", "0000654321" }, "", "7",
        { "0/3 CE:123456", "0/3 CE:654321" }, true },
    { "card PIN refused", Op::SendCardPins, { "0000123456PIN1", "0000654321PIN2" }, "", "0", { "0/3 CF:123456PIN1" },
        true },
    { "card PIN per controller", Op::SendCardPin, { ctl(A, 0, 3, "0000123456PIN1") }, "", "1", { "0/3 CF:123456PIN1" },
        false, { "Sending successfully to CTRL-A      " }, { 400 } },
    { "door access of a card", Op::UpdateCardDoorAccess, { "0000123456ABC" }, "", "1", { "0/3 CH:123456ABC" }, false },
    { "clear SMS database no reply", Op::ClearSms, {}, "", "T", { "0/3 CJ:" }, true },
    { "clear SMS database", Op::ClearSms, {}, "", "1", { "0/3 CJ:" }, false, {}, { 200 } },
    { "install SMS user mailbox full", Op::SendSmsUsers, { "0000123456" }, "", "5", { "0/3 CL:123456" }, true, {}, {},
        { "MailBox FULL!" } },
    { "SMS message mailbox full", Op::UpdateSmsMessages, { "0000123456HELLO" }, "", "5", { "0/3 CM:123456HELLO" }, true,
        {}, {}, { "MailBox full!" } },
    { "SMS message per controller", Op::SendSmsMessage, { ctl(A, 0, 3, "0000123456HI"), ctl(B, 1, 12, "0000123456HI") },
        "", "51", { "0/3 CM:123456HI", "1/12 CM:123456HI" }, false,
        { "MailBox full reported at CTRL-A      ", "Sending successfully to CTRL-B      " } },
    { "clear lock-out of a card", Op::ClearCardLockOut, { "0000123456" }, "", "1", { "0/3 CP:123456" }, false },
    { "clear lock-out of all cards", Op::ClearLockOut, {}, "", "1", { "0/3 CO:" }, false, {}, { 400 } },
    { "clear card database", Op::ClearCards, {}, "", "0", { "0/3 CA:" }, true, {}, { 1000 } },
    // Interlocking and guard tour.
    { "clear interlocking takes status 0", Op::ClearInterlock, {}, "", "0", { "0/3 D0:" }, false, {}, { 200 } },
    { "clear interlocking refuses status 1", Op::ClearInterlock, {}, "", "1", { "0/3 D0:" }, true, {}, { 200 } },
    { "clear interlocking no reply, no pause", Op::ClearInterlock, {}, "", "T", { "0/3 D0:" }, true },
    { "clear interlocking not ready", Op::ClearInterlock, {}, "", "", {}, true, {}, {}, {}, 0, true },
    { "clear guard tour users pauses after a failure too", Op::ClearGTUsers, {}, "x", "T", { "0/3 E0:" }, true, {},
        { 400 } },
    { "clear guard tour schedules not ready", Op::ClearGTSchedules, {}, "", "", {}, true, {}, {}, {}, 0, true },
    { "delete interlocking group as given, bare name", Op::DeleteInterlockGroup,
        { ctl(A, 0, 3, "05 "), ctl(B, 1, 12, "06") }, "", "1T", { "0/3 D1:05 ", "1/12 D1:06" }, false,
        { "Sending successfully to CTRL-A      ", "No response from CTRL-B      " } },
    { "set interlocking group trimmed", Op::SendInterlockGroup, { ctl(A, 0, 3, " 01ABC ") }, "", "S",
        { "0/3 D2:01ABC" }, false, { "Invalid reply from " + LA } },
    { "delete route set with its number", Op::DeleteGTRoute, { ctl(A, 0, 3, "007 ") }, "", "1", { "0/3 E5:007" }, false,
        { "Sending successfully to " + LA } },
    { "time set halves", Op::SendGTTimeSet,
        { ctl(A, 0, 3, "1REC1"), ctl(A, 0, 3, "2REC2"), ctl(B, 1, 12, "1X"), ctl(B, 1, 12, "2X") }, "", "10TT",
        { "0/3 E4:1REC1", "0/3 E4:2REC2", "1/12 E4:1X", "1/12 E4:2X" }, false,
        { "<1> Sending successfully to " + LA, "<2> Error sending to " + LA, "No response from " + LB,
            "No response from " + LB },
        { 200 } },
    { "delete schedule, controller silent twice", Op::DeleteGTSchedule, { ctl(B, 1, 12, "001"), ctl(B, 1, 12, "002") },
        "", "TT", { "1/12 EC:001", "1/12 EC:002" }, false, { "No response from " + LB, "No response from " + LB } },
    { "set schedule to a controller not ready", Op::SendGTSchedule, { ctl(A, 0, 3, "1") }, "", "", {}, false,
        { "No response from " + LA }, {}, {}, 0, true },
    { "set all: a refusal, then a good reply", Op::SendGTRoutes, { "001R ", "002R" }, "", "01",
        { "0/3 E7:001R ", "0/3 E7:002R" }, false, {}, { 400, 400 } },
    { "set all: no reply stops the run", Op::SendGTShifts, { "001", "002", "003" }, "", "1T",
        { "0/3 EA:001", "0/3 EA:002" }, true, {}, { 400 } },
    { "set all: short reply stops the run", Op::SendGTSchedules, { "1", "2" }, "", "S", { "0/3 ED:1" }, true },
    { "set all: nothing taken fails", Op::SendInterlockGroups, { "01A", "02B" }, "", "0E",
        { "0/3 D2:01A", "0/3 D2:02B" }, true },
    { "set all trimmed", Op::SendGTTimeSets, { " 1ABC ", "2DEF" }, "", "11", { "0/3 E4:1ABC", "0/3 E4:2DEF" }, false,
        {}, { 400, 400 } },
    { "set all to a controller not ready sends nothing and fails", Op::SendGTTimeSets, { "1ABC" }, "", "", {}, true, {},
        {}, {}, 0, true },
    { "set all empty fails", Op::SendGTShifts, {}, "", "", {}, true },
    { "delete guard tour users, six digits", Op::DeleteGTUsers, { "0000123456", "0000654321" }, "", "11",
        { "0/3 E1:123456", "0/3 E1:654321" }, false, {}, { 200 } },
    { "delete guard tour user, ten digits", Op::DeleteGTUsers, { "0000123456" }, "", "1", { "0/3 E1:0000123456" },
        false, {}, { 200 }, {}, 0, false, true },
    // Controller settings and relays.
    { "controller batch: lift controller, then a full group", Op::SendControllerSettings,
        { ctl(A, 0, 3, "HEADER A"), "005", "0010", "1", "01", "02", "03", ctl(B, 1, 12, "HEADER-B-TWENTY-CHRSXY"),
            " 007 ", "00301020304", " 0", "01 5551234", "02 5551235", "03" },
        "", "11T0111S",
        { "0/3 B1:HEADER A", "1/12 B1:HEADER-B-TWENTY-CHRS", "1/12 G2:007", "1/12 F1:00301020304", "1/12 B3:0",
            "1/12 B2:01 5551234", "1/12 B2:02 5551235", "1/12 B2:03" },
        false,
        { "Sending successfully to " + LA, "Sending successfully to " + LB, "No response from " + LB,
            "Error sending to " + LB, "Sending successfully to " + LB, "Sending successfully to " + LB,
            "Sending successfully to " + LB, "Invalid reply from " + LB },
        { 200 }, {}, 0, false, false, true },
    { "controller batch to a controller not ready", Op::SendControllerSettings,
        { ctl(A, 0, 3, "H"), "1", "2", "3", "4", "5", "6" }, "", "", {}, false,
        QStringList(7, "No response from " + LA), { 200 }, {}, 0, true },
    { "controller batch empty", Op::SendControllerSettings, {}, "", "", {}, false, {}, { 200 } },
    { "GP relay mode on", Op::SendGPRelayModeOn, {}, "", "1", { "0/3 G1:1" }, false },
    { "GP relay mode off refused", Op::SendGPRelayModeOff, {}, "", "0", { "0/3 G1:0" }, true },
    { "GP relay mode not ready", Op::SendGPRelayModeOff, {}, "", "", {}, true, {}, {}, {}, 0, true },
    { "GP relay time zones go on after no reply", Op::SendGPRelayTimeZones, { "005 ", "006" }, "", "T1",
        { "0/3 G2:005", "0/3 G2:006" }, false },
    { "GP relay time zones none taken", Op::SendGPRelayTimeZones, { "005" }, "", "0", { "0/3 G2:005" }, true },
    { "GP relay time zones empty", Op::SendGPRelayTimeZones, {}, "", "", {}, true },
    { "event relays stop at no reply", Op::SendEventRelays, { "0010AB", "0020CD" }, "", "T", { "0/3 F1:0010AB" },
        true },
    { "event relays: a refusal, then a good reply", Op::SendEventRelays, { "0010AB ", "0020CD" }, "", "01",
        { "0/3 F1:0010AB", "0/3 F1:0020CD" }, false },
    // Floors, controller 0/3 a lift controller where said.
    { "clear floor zones", Op::ClearFloorZones, {}, "1", "1", { "0/3 J0:1" }, false, {}, {}, {}, 0, false, false,
        true },
    { "clear floor zones of a door controller", Op::ClearFloorZones, {}, "1", "", {}, true },
    { "clear floor access refused", Op::ClearFloorAccessLevels, {}, "1", "0", { "0/3 J1:1" }, true, {}, {}, {}, 0,
        false, false, true },
    { "set all floor zones, a short reply passes", Op::SendFloorZones, { "01ZONE", "02ZONE" }, "", "S1",
        { "0/3 J0:001ZONE", "0/3 J0:002ZONE" }, false, {}, {}, {}, 0, false, false, true },
    { "set all floor zones to a door controller", Op::SendFloorZones, { "01ZONE" }, "", "", {}, true },
    { "set all floor access not ready", Op::SendFloorAccessLevels, { "01A" }, "", "", {}, true, {}, {}, {}, 0, true,
        false, true },
    { "set all floor access stops at a refusal", Op::SendFloorAccessLevels, { "01A", "02B" }, "", "0",
        { "0/3 J1:001A" }, true, {}, {}, {}, 0, false, false, true },
    { "floor zone per controller", Op::SendFloorZone,
        { ctl(A, 0, 3, "01ZONE-RECORD "), ctl(B, 1, 12, "02SHORT"), ctl(B, 1, 12, "03ZONE-RECORD") }, "", "1",
        { "1/12 J0:003ZONE-RECORD" }, false, { "Controller not active! - " + LA, "Sending successfully to " + LB }, {},
        {}, 0, true },
    { "floor access per lift controller", Op::SendFloorAccessLevel,
        { "ABC", ctl(A, 0, 3, "01ACC "), ctl(B, 1, 12, "02ACC") }, "", "0", { "0/3 J1:001ACC" }, false,
        { "Error sending to " + LA }, {}, {}, 0, false, false, true },
    { "floor access to a lift controller not ready", Op::SendFloorAccessLevel, { ctl(A, 0, 3, "01ACC") }, "", "", {},
        false, { "Controller not active! - " + LA }, {}, {}, 0, true, false, true },
    // Fingerprint templates and ids.
    { "clear fingerprint templates pauses after a failure too", Op::ClearFPTemplates, {}, "", "0", { "0/3 CS:" }, true,
        {}, { 1000 } },
    { "clear fingerprint templates not ready", Op::ClearFPTemplates, {}, "", "", {}, true, {}, {}, {}, 0, true },
    { "template ids, six digits, other kinds passed over", Op::UpdateFPTemplateIds,
        { "1AB0000345678T001", "0AB0000111111T002", "2AB0000654321T003" }, "", "31",
        { "0/3 CQ:1AB345678T001", "0/3 CQ:2AB654321T003" }, false, {}, { 400 }, {}, 1 },
    { "template id, ten digits", Op::UpdateFPTemplateIds, { "2AB0000345678T001" }, "", "1",
        { "0/3 CQ:2AB0000345678T001" }, false, {}, {}, {}, 0, false, true },
    { "template id refused fails after the rest", Op::UpdateFPTemplateIds, { "1AB0000345678T001", "1AB0000345679T001" },
        "", "71", { "0/3 CQ:1AB345678T001", "0/3 CQ:1AB345679T001" }, true },
    { "template id wrong echo stops", Op::UpdateFPTemplateIds, { "1AB0000345678T001", "1AB0000345679T001" }, "", "E",
        { "0/3 CQ:1AB345678T001" }, true },
    { "fingerprint user id, six digits", Op::UpdateFPUserIds, { "000003456780007" }, "", "1", { "0/3 CQ:03456780007" },
        false },
    { "fingerprint user id no reply stops", Op::UpdateFPUserIds, { "000003456780007", "000003456790008" }, "", "T",
        { "0/3 CQ:03456780007" }, true },
    { "fingerprint user id not ready", Op::UpdateFPUserIds, { "000003456780007" }, "", "", {}, true, {}, {}, {}, 0,
        true },
    { "fingerprint user count", Op::CountFPUsers, {}, "3", "1", { "0/3 CR:3" }, false, {}, { 100 } },
    { "fingerprint user count, other query", Op::CountFPUsers, {}, "2", "", {}, true },
    { "fingerprint user count refused", Op::CountFPUsers, {}, "3", "0", { "0/3 CR:3" }, true },
    { "fingerprint user count not ready", Op::CountFPUsers, {}, "3", "", {}, true, {}, {}, {}, 0, true },
    { "template ids read, six digits, other kinds passed over", Op::ReadFPTemplateIds,
        { "10000345678", "00000111111", "40000654321" }, "", "11", { "0/3 CR:1345678", "0/3 CR:4654321" }, false, {},
        { 200, 200 } },
    { "template id read, ten digits", Op::ReadFPTemplateIds, { "40000345678" }, "", "1", { "0/3 CR:40000345678" },
        false, {}, { 200 }, {}, 0, false, true },
    { "template id read refused stops", Op::ReadFPTemplateIds, { "10000345678", "10000345679" }, "", "3",
        { "0/3 CR:1345678" }, true },
    { "template ids read, no lines", Op::ReadFPTemplateIds, {}, "", "", {}, false },
    { "fingerprint user id read", Op::ReadFPUserIds, { "00000345678" }, "", "1", { "0/3 CR:00000345678" }, false, {},
        { 200 } },
    { "fingerprint user id read, wrong echo", Op::ReadFPUserIds, { "00000345678" }, "", "E", { "0/3 CR:00000345678" },
        true },
    { "fingerprint user id read, no reply", Op::ReadFPUserIds, { "00000345678" }, "", "T", { "0/3 CR:00000345678" },
        true },
    { "cards read, a wrong echo passes the id over and fails at the end", Op::ReadFPCards,
        { "20001", "20002", "00003", "20004" }, "", "E13", { "0/3 CR:20001", "0/3 CR:20002", "0/3 CR:20004" }, true, {},
        { 200 } },
    { "cards read, an ID not held passes over", Op::ReadFPCards, { "20001", "20002" }, "", "31",
        { "0/3 CR:20001", "0/3 CR:20002" }, false, {}, { 200 } },
    { "cards read, no reply stops", Op::ReadFPCards, { "20001", "20002" }, "", "T", { "0/3 CR:20001" }, true },
    { "cards read, no lines", Op::ReadFPCards, {}, "", "", {}, false },
    { "templates deleted, six digits shown, ten sent", Op::DeleteFPTemplates,
        { "00000345678", "00000345679", "00000345670" }, "", "132",
        { "0/3 CT:00000345678", "0/3 CT:00000345679", "0/3 CT:00000345670" }, false, {}, { 800 }, {}, 1 },
    { "templates deleted, other kinds only", Op::DeleteFPTemplates, { "10000345678" }, "", "", {}, false },
    { "templates deleted, wrong echo stops", Op::DeleteFPTemplates, { "00000345678", "00000345679" }, "", "E",
        { "0/3 CT:00000345678" }, true },
};

TEST_F(SendDataEngineTest, Operations)
{
    // The reads' replies echo the card or ID asked about, then the value:
    // six-digit cards 345678 and 654321 with template ID 0042, user ID 0012,
    // the card of IDs 0001 and 0002.
    sender.tails
        = { { "3", "3" }, { "1345678", "3456780042" }, { "4654321", "6543210042" }, { "40000345678", "00003456780042" },
              { "00000345678", "3456780012" }, { "20001", "00010000345678" }, { "20002", "00020000345678" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here resets itself between cases. A 0/3 left over in notReady would make the
        // next case send nothing, and left over in longCards would send its cards uncut.
        sender.notReady.clear();
        sender.longCards.clear();
        sender.lifts.clear();
        sender.sent.clear();
        sender.events.clear();
        sender.retries.clear();
        messages.clear();
        pauses.clear();
        // Beeps are compared as a difference, so the count of earlier cases does not matter.
        const int beepsBefore = messages.beeps();
        engine.ResultLines.clear();
        run(c);

        EXPECT_EQ(sender.sent, c.sent);
        EXPECT_EQ(engine.SendFailed, c.failed);
        EXPECT_EQ(engine.ResultLines, c.results);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(messages.beeps() - beepsBefore, c.beeps);
        // The lines are used up by the end of a run whatever became of it. When the doors stop at
        // a refusal the second line was never sent, yet it must not be left for the next run.
        EXPECT_TRUE(engine.ControllerLines.isEmpty());
        // Tag is 1 after good and failed runs alike, so it says nothing about success; SendFailed
        // does.
        EXPECT_EQ(engine.Tag, 1);
        QStringList boxes = messages.errors();
        if (c.failed) {
            // takeLast() needs a list that is not empty, hence ASSERT instead of EXPECT. It leaves
            // the whole test, so the cases after this one are not run.
            ASSERT_FALSE(boxes.isEmpty());
            // A failed run closes with this box and leaves exactly one error event. Taking the box
            // off the list leaves the ones the operation showed itself, which are compared with
            // the case further down.
            EXPECT_EQ(boxes.takeLast(), "Unable to send command!");
            ASSERT_EQ(sender.events.size(), 1);
            EXPECT_EQ(sender.events[0][1], "OPER1");
        } else {
            EXPECT_TRUE(sender.events.isEmpty());
        }
        EXPECT_EQ(boxes, c.boxes);
    }
}

// The card's T_FPTID and T_RX7000_FPID, and the T, E, R cells of controller
// 0/3.
QStringList fingerprintState(TPortalisDB &db, const QString &card)
{
    // Finds the card by key in both tables, which moves the current record of each. A test that
    // wants to know where the user table stands must look before calling this. If either table
    // lacks the card, the single entry returned cannot equal a full state of five.
    db.OpenUserTable();
    db.OpenFingerTable();
    if (!db.UserTable.findKey(card) || !db.FingerIDTable.findKey(card))
        return { QStringLiteral("<none>") };
    return { db.UserTable.fieldByName("T_FPTID").asString(), db.UserTable.fieldByName("T_RX7000_FPID").asString(),
        db.FingerIDTable.fieldByName("T0003").asString(), db.FingerIDTable.fieldByName("E0003").asString(),
        db.FingerIDTable.fieldByName("R0003").asString() };
}

QStringList workRows(TPortalisDB &db)
{
    QStringList rows;
    // The rows are read without a named index, and I_FIELD is set before returning because the
    // engine's saves work on the same table object.
    db.FPWorkTable.setIndexName(QString());
    for (db.FPWorkTable.first(); !db.FPWorkTable.eof(); db.FPWorkTable.next())
        rows << db.FPWorkTable.fieldByName("T_FIELD").asString() + u'/'
                + db.FPWorkTable.fieldByName("T_NAME").asString() + u'/'
                + db.FPWorkTable.fieldByName("T_STATUS").asString();
    db.FPWorkTable.setIndexName("I_FIELD");
    return rows;
}

// Calls SaveFingerprintReply directly with replies of different shapes, then runs whole read
// operations while the user table stands on another card. Both must land on the card named in the
// line or reply, and not on whichever record happens to be current.
TEST_F(SendDataEngineTest, FingerprintRepliesAreStoredOnTheCardByItsKey)
{
    const QString card = QStringLiteral("0000345678");
    db.OpenUserTable();
    db.UserTable.append();
    db.UserTable.fieldByName("T_CARDNO").setAsString(card);
    // The eight digits are two halves: 2468 is the in template ID and 1357 the out one. With all
    // digits different, a write into the wrong half shows at once.
    db.UserTable.fieldByName("T_FPTID").setAsString("24681357");
    db.UserTable.post();
    db.SetFingerCells(1, card, "00000000");
    db.SetFingerCells(2, card, "0000");
    db.SetFingerCells(3, card, "00");
    engine.BusNo = 0;
    engine.UnitAddr = 3;

    // Template ids: id, a separator, finger count (two digits), flag.
    engine.SaveFingerprintReply("1" + card, "0042x031");
    // Line kind 1 is the in half. Of 0042x031 the ID 0042 replaces 2468 and fills the first half
    // of the T cell, the count 03 the first half of the E cell, and the flag 1 the first place of
    // the R cell. The out half 1357 stays.
    EXPECT_EQ(fingerprintState(db, card), (QStringList { "00421357", "", "00420000", "0300", "10" }));
    engine.SaveFingerprintReply("4345678", "0007");
    // Kind 4 is the out half, here with the card in six digits, which must still find 0000345678.
    // The reply ends after the ID, so the in half's 03 and 1 stay as they were.
    EXPECT_EQ(fingerprintState(db, card), (QStringList { "00420007", "", "00420007", "0300", "10" }));
    // Counts that are not digits are none.
    engine.SaveFingerprintReply("4" + card, "0008xAB");
    EXPECT_EQ(fingerprintState(db, card), (QStringList { "00420008", "", "00420008", "0300", "10" }));
    engine.SaveFingerprintReply("9" + card, "1111");
    // No read has the leading digit 9, so the reply must change nothing; without a check for
    // unknown kinds it could end up in one of the halves.
    EXPECT_EQ(fingerprintState(db, card)[0], "00420008");

    // The work table gets one row per id and card.
    engine.SaveFingerprintReply("20012", " 345678 ");
    engine.SaveFingerprintReply("20012", card);
    engine.SaveFingerprintReply("20013", card);
    // Three replies give two rows. The card is trimmed and filled to ten digits before the key is
    // made, so the blanks and six digits of the first reply lead to the same key as the second,
    // 0012 followed by 0000345678, and the repeat adds no row.
    EXPECT_EQ(workRows(db), (QStringList { "00120000345678/0012/N", "00130000345678/0013/N" }));

    // The card form stands on another card while the reads store theirs.
    db.UserTable.append();
    // Appending makes this the current record. If a read stored its result on the current record
    // instead of looking the card up, it would end up here.
    db.UserTable.fieldByName("T_CARDNO").setAsString("0000000001");
    db.UserTable.post();
    const struct
    {
        DownloadOp op;
        // Decides whether the user and template ID replies echo the card in six digits or ten. The
        // reply to a card query holds ten digits either way, filled with 0000 for a six-digit
        // controller.
        bool longCards;
        QString line;
        QByteArray tail;
    } reads[] = {
        { Op::ReadFPUserIds, false, "0" + card,
            "345678"
            "0055" },
        { Op::ReadFPTemplateIds, true, "1" + card,
            "0000345678"
            "0099" },
        { Op::ReadFPCards, false, "20021",
            "0021"
            "0000"
            "345678" },
        { Op::ReadFPCards, true, "20022",
            "0022"
            "0000345678" },
        { Op::DeleteFPTemplates, true, "0" + card, "" },
    };
    for (const auto &r : reads) {
        SCOPED_TRACE(testing::PrintToString(r.op));
        sender.longCards.clear();
        if (r.longCards)
            sender.longCards.insert({ 0, 3 });
        sender.tail = r.tail;
        sender.retries.clear();
        engine.OperationCode = r.op;
        engine.ControllerLines = { r.line };
        engine.Run();
        EXPECT_FALSE(engine.SendFailed);
        // Each run sends one command, so there is one flag. Reading the card of an ID is the only
        // one of these operations that asks for no retry.
        EXPECT_EQ(sender.retries, std::vector<bool> { r.op != Op::ReadFPCards });
    }
    // This must be checked before fingerprintState(), which moves the user table to the other card
    // itself. It shows that the reads left the current record where it was.
    EXPECT_EQ(db.UserTable.fieldByName("T_CARDNO").asString(), "0000000001");
    // The user ID 0055 comes from the first read. The template ID 0099 of the second does not
    // show, because the deletion at the end of the list sets both halves and the T, E and R cells
    // to zero, while the user ID remains.
    EXPECT_EQ(fingerprintState(db, card), (QStringList { "00000000", "0055", "00000000", "0000", "00" }));
    EXPECT_EQ(workRows(db),
        (QStringList {
            "00120000345678/0012/N", "00130000345678/0013/N", "00210000345678/0021/N", "00220000345678/0022/N" }));
}

// Makes each operation fail in the simplest way, with its controller not ready, and checks the
// event that is recorded: the operation's code, the user, an empty entry and the unit label. In
// the label the bus is written as it is and the unit in two digits, so 0/3 gives B0 U03.
TEST_F(SendDataEngineTest, ErrorEventCarriesTheOperationsCodeAndUnitLabel)
{
    const struct
    {
        DownloadOp op;
        int bus, unit;
        const char *code;
        const char *unitLabel;
    } rows[] = {
        { Op::SendDateTime, 1, 12, "x01", "B1 U12" },
        { Op::ClearTimeSets, 0, 3, "x05", "B0 U03" },
        { Op::ReadFirmwareVersion, 0, 3, "x17", "B0 U03" },
        { Op::SendCards, 0, 3, "x24", "B0 U03" },
        { Op::UpdateCardFloorAccess, 0, 3, "x73", "B0 U03" },
        { Op::DeleteGTUsers, 0, 3, "x44", "B0 U03" },
        { Op::SendGPRelayModeOn, 0, 3, "x58", "B0 U03" },
        { Op::ClearFloorZones, 0, 3, "x69", "B0 U03" },
        { Op::SendFloorAccessLevels, 0, 3, "x72", "B0 U03" },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.op));
        sender.events.clear();
        // Assigned and not inserted, so only this row's controller is not ready and the one of the
        // row before is ready again.
        sender.notReady = { { r.bus, r.unit } };
        engine.BusNo = r.bus;
        engine.UnitAddr = r.unit;
        engine.OperationCode = r.op;
        engine.ControllerLines = { "0000123456ABC" };
        engine.Run();
        EXPECT_TRUE(engine.SendFailed);
        ASSERT_EQ(sender.events.size(), 1);
        EXPECT_EQ(sender.events[0], (QStringList { r.code, "OPER1", "", r.unitLabel }));
    }
}

TEST_F(SendDataEngineTest, TextsShown)
{
    // The callback notes the bottom text at each change of the panels. Several texts pass during
    // one run, so the checks look for one among them, whereas TopMsg is read once the run is over.
    QStringList bottoms;
    engine.panelsChanged = [&] { bottoms << engine.BottomMsg; };
    // One reply for the first run; the runs after it find the script used up and get good answers
    // until a new script is set.
    sender.script = { '1' };
    engine.OperationCode = Op::SendDateTime;
    engine.SingleData = "20240305091530";
    engine.Run();
    EXPECT_EQ(engine.TopMsg, "Sending <Date and Time> ...(0,0)");
    EXPECT_TRUE(bottoms.contains("2024/03/05 09:15:30"));

    bottoms.clear();
    engine.OperationCode = Op::SendTimeSets;
    engine.ControllerLines = { "005X", "205X", "305X" };
    engine.Run();
    // The first digit of the line is the type and is shown in another form: type 0 shows the bare
    // number 05, type 2 puts a 1 before it and type 3 a 2. All three lines carry the number 05.
    EXPECT_TRUE(bottoms.contains("05") && bottoms.contains("105") && bottoms.contains("205"));

    bottoms.clear();
    engine.OperationCode = Op::SendCards;
    engine.ControllerLines = { "0000123456ABCDE" };
    engine.Run();
    // The card is shown in six digits, followed by the first three characters of the rest; D and E
    // are left out.
    EXPECT_TRUE(bottoms.contains("123456-ABC"));
    EXPECT_EQ(engine.TopMsg, "Sending <Card User Setting> ...(0,0)");

    bottoms.clear();
    engine.OperationCode = Op::SendDoor;
    engine.ControllerLines = { ctl(A, 1, 5, "01X") };
    engine.Run();
    EXPECT_TRUE(bottoms.contains("0"));
    // Bus and unit in the text come from the line, as no address was set in this test; the runs
    // before this one showed (0,0).
    EXPECT_EQ(engine.TopMsg, "Sending <Door Setting> ...(1,5)");

    engine.OperationCode = Op::DeleteGTRoute;
    engine.ControllerLines = { ctl(A, 0, 3, "007") };
    engine.Run();
    EXPECT_EQ(engine.TopMsg, "Deleting < G.Tour Route Set> ...(0,3)");

    bottoms.clear();
    engine.OperationCode = Op::SendGTSchedule;
    engine.ControllerLines = { ctl(A, 0, 3, "112345678901234") };
    engine.Run();
    // The record is cut as 1, 12, 345, 678, 901 and 234. The first two go before the colon, then
    // three groups are shown, and the dots stand for what is left.
    EXPECT_TRUE(bottoms.contains("1-12:345,678,901..."));

    bottoms.clear();
    engine.OperationCode = Op::SendEventRelays;
    engine.ControllerLines = { "00100203040506" };
    engine.Run();
    EXPECT_TRUE(bottoms.contains("0010-02-03..."));
    // The relay lines name no controller and the test sets no address here. The (0,3) is what the
    // schedule run before it left in the engine, so changing the order of these blocks changes
    // this text.
    EXPECT_EQ(engine.TopMsg, "Sending <Event Relay> to all...(0,3)");

    bottoms.clear();
    engine.OperationCode = Op::SendGTTimeSet;
    engine.ControllerLines = { ctl(A, 0, 3, "2345") };
    engine.Run();
    // The digit that tells the two halves of a time set apart comes first in the record but is
    // shown last.
    EXPECT_TRUE(bottoms.contains("345-2"));

    bottoms.clear();
    sender.script = { '3' };
    engine.OperationCode = Op::UpdateFPUserIds;
    engine.ControllerLines = { "000003456780007" };
    engine.Run();
    EXPECT_TRUE(bottoms.contains("[345678 - 0] is not found!"));

    bottoms.clear();
    sender.tail = "42";
    engine.OperationCode = Op::CountFPUsers;
    engine.SingleData = "3";
    engine.Run();
    EXPECT_EQ(engine.ReplyText, "42");
    EXPECT_TRUE(bottoms.contains("Total : 42"));
}

TEST_F(SendDataEngineTest, FirmwareVersion)
{
    // Ten characters is the shortest reply taken. The text then starts at the fifth character: of
    // three leading bytes, a 9 and 0V1.2A, only 0V1.2A is left. The literals are split after the
    // bytes because a hex escape runs on over following hex digits, and the 9 and 0 would become
    // part of the last byte.
    const struct
    {
        const char *name;
        CommResult result;
        QByteArray reply;
        bool failed;
        QString text;
    } rows[] = {
        { "ten characters", CommSuccess,
            "\x02\x88\x83"
            "90V1.2A",
            false, "0V1.2A" },
        { "nine characters", CommSuccess,
            "\x02\x88\x83"
            "90V1.2",
            true, "Invalid reply from Controller!" },
        { "no reply", CommTimeout, {}, true, "No response from Controller!" },
    };
    // Hands back a fixed result and raw reply, past the script of the base class, so that a reply
    // of exactly nine or ten characters can be given.
    struct OneReply : ScriptedSender
    {
        CommResult result;
        QByteArray text;
        CommResult SendCommand(int, int, const QByteArray &, const QByteArray &, bool, QByteArray &reply) override
        {
            reply = text;
            return result;
        }
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        OneReply one;
        one.result = r.result;
        one.text = r.reply;
        SendDataEngine e(one, [](int) {});
        e.OperationCode = Op::ReadFirmwareVersion;
        e.Run();
        // The outcome is told twice, and a caller needs both: on failure ReplyText holds a message
        // for the user and not a version, so only SendFailed tells the two apart.
        EXPECT_EQ(e.SendFailed, r.failed);
        EXPECT_EQ(e.ReplyText, r.text);
    }
}

// A number from outside that names no operation.
TEST_F(SendDataEngineTest, NumberOfNoOperationFailsAndSendsNothing)
{
    // OperationCount used as an operation number names none of the operations. The line is there
    // to show that even with data waiting nothing goes out, and the user still gets the usual
    // failure box.
    engine.OperationCode = static_cast<DownloadOp>(SendDataEngine::OperationCount);
    engine.ControllerLines = { "0000123456ABC" };
    engine.Run();
    EXPECT_TRUE(engine.SendFailed);
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(messages.errors(), QStringList { "Unable to send command!" });
}

TEST_F(SendDataEngineTest, PulseDoorMakesOneTryOnly)
{
    engine.OperationCode = Op::PulseDoorOpen;
    engine.ControllerLines = { "01" };
    engine.Run();
    engine.OperationCode = Op::ClearMemory;
    engine.Run();
    // The list holds the retry flag passed with each command. The second run shows that the
    // refusal to retry belongs to the pulse and does not stick to the engine.
    EXPECT_EQ(sender.retries, (std::vector<bool> { false, true }));
}

TEST_F(SendDataEngineTest, SecondActivationDuringARunStartsNothing)
{
    // A box of the run closes and the dialog is activated again.
    struct Reentering : ScriptedMessageService
    {
        SendDataEngine *engine = nullptr;
        int nested = 0;
        // The base class notes the box first, then Run() is called from inside the run that is
        // showing it. Any box the inner call brought up would raise nested, so 0 means that it
        // returned without one.
        void showMessageBox(const QString &t, const TMsgBoxRec &l, quint8 k, QWidget *o) override
        {
            ScriptedMessageService::showMessageBox(t, l, k, o);
            const int before = int(boxes().size());
            engine->Run();
            nested += int(boxes().size()) - before;
        }
    } reentering;
    reentering.engine = &engine;
    // Status 0 on the first card brings up the box and with it the inner Run(), and status 1
    // answers the second card. Exactly two commands show that the inner call sent nothing and that
    // the outer run went on with its remaining line afterwards.
    sender.script = { '0', '1' };
    engine.OperationCode = Op::SendCards;
    engine.ControllerLines = { "0000123456ABC", "0000654321DEF" };
    engine.Run();
    EXPECT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(reentering.nested, 0);
    EXPECT_FALSE(engine.SendFailed);
}

} // namespace

namespace {

// A table error in the middle of a run reaches the caller, and the dialog can
// run again afterwards: it is not left busy for ever.
TEST_F(SendDataEngineTest, RunEndedByAnErrorLeavesTheEngineFree)
{
    // Throws on the first command only, before the base class has noted it, so sent stays empty
    // until the second run. The local sender hides the fixture's, and the engine below is a new
    // one built on it.
    struct FailingOnce : ScriptedSender
    {
        bool failed = false;
        CommResult SendCommand(int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry,
            QByteArray &reply) override
        {
            if (!failed) {
                failed = true;
                throw std::runtime_error("table unreadable");
            }
            return ScriptedSender::SendCommand(bus, unit, command, data, retry, reply);
        }
    } sender;
    SendDataEngine e(sender, [](int) {});
    e.OperationCode = Op::ClearMemory;
    EXPECT_THROW(e.Run(), std::runtime_error);
    // The busy mark must be taken back on the way out of an exception as well. If it stayed set,
    // the next Run() would return at once, and the single command expected below would be missing.
    EXPECT_FALSE(e.Busy());
    e.Run();
    EXPECT_FALSE(e.SendFailed);
    // One entry, from the second run, at address 0/0 because this engine was given none. The
    // operation code is still set from before, so the run is simply started again.
    EXPECT_EQ(sender.sent, QStringList { "0/0 80:" });
}

} // namespace
