/*
 * Keeps the fixed table that tells the download engine how to run each operation, and the two
 * functions that read it. A row joins an operation to the engine family that runs it, the shape of
 * the lines it takes, the controller command, the pieces of its caption and the error code a
 * failed run is logged under. A row's position is the number of its operation, so a lookup is a
 * plain index, and a check at compile time keeps the two equal. The table is constant, so it can
 * be read at any time, from any thread and without a lock.
 */
#include "comm/download/DownloadOperations.h"

#include <array>
#include <stdexcept>

namespace {

using F = DownloadFamily;
using L = DownloadLines;
using E = CaptionEnding;

// The operation and its name from one token, so that the two cannot differ.
#define OP(name) DownloadOp::name, #name

// The verb brings the opening bracket and the caption ending brings the closing one, so verb, kind
// and ending join to "Sending <Date and Time> ...". A new verb needs its own "<" at the end, or
// the caption shows a bracket that is closed but never opened. The verbs are also what the engine
// hands to the translation, each as a text of its own.
constexpr const char *Sending = "Sending <";
constexpr const char *Clearing = "Clearing <";
constexpr const char *Deleting = "Deleting <";
constexpr const char *Updating = "Updating <";
constexpr const char *Retrieving = "Retrieving <";

// To add an operation, give it the next value, put its row at that index and raise
// DownloadOperationCount. The fields are filled by position: a row that needs one of the last ones
// must also fill those before it, which is why SendSmsMessage gives nullptr and false ahead of its
// status '5'. The command does not identify a row: "CR" serves four fingerprint reads and "B1"
// both the LCD header and the controller settings. Look rows up by operation, not by command.
constexpr std::array<DownloadOperation, DownloadOperationCount> kOperations { {
    // ---- Controller and doors.
    { OP(SendDateTime), F::DateTime, L::None, "00", Sending, "Date and Time", E::One, "x01" },
    { OP(SendDoor), F::Doors, L::Controller, "10", Sending, "Door Setting", E::One, "x02" },
    { OP(SendDoors), F::Doors, L::Unit, "10", Sending, "Door Setting", E::ToAll, "x02" },
    { OP(SendDoorIsolation), F::DoorMode, L::Unit, "11", Sending, "Door Isolation", E::One, "x03" },
    // ---- Time sets, time zones, door access levels, holidays.
    { OP(ClearTimeSets), F::ClearAll, L::None, "21", Clearing, "Time Set", E::One, "x05" },
    { OP(SendTimeSets), F::Numbered, L::Unit, "2", Sending, "Time Set", E::One, "x04" },
    { OP(SendTimeSet), F::Numbered, L::Controller, "2", Sending, "Time Set", E::ToAll, "x04" },
    { OP(ClearTimeZones), F::ClearAll, L::None, "31", Clearing, "Time Zone", E::One, "x07" },
    { OP(SendTimeZones), F::Numbered, L::Unit, "3", Sending, "Time Zone", E::One, "x06" },
    { OP(SendTimeZone), F::Numbered, L::Controller, "3", Sending, "Time Zone", E::ToAll, "x06" },
    { OP(ClearAccessLevels), F::ClearAll, L::None, "41", Clearing, "Door Accessibility", E::One, "x09" },
    { OP(SendAccessLevels), F::Numbered, L::Unit, "4", Sending, "Door Accessibility", E::One, "x08" },
    { OP(SendAccessLevel), F::Numbered, L::Controller, "4", Sending, "Door Accessibility", E::ToAll, "x08" },
    { OP(SendHolidays1), F::Holidays, L::Unit, "50", Sending, "Holiday Type I", E::One, "x10" },
    { OP(SendHolidays1ToEach), F::Holidays, L::Controller, "50", Sending, "Holiday Type I", E::ToAll, "x10" },
    { OP(SendHolidays2), F::Holidays, L::Unit, "51", Sending, "Holiday Type II", E::One, "x11" },
    { OP(SendHolidays2ToEach), F::Holidays, L::Controller, "51", Sending, "Holiday Type II", E::ToAll, "x11" },
    // ---- Door modes and controller commands.
    { OP(SendDoorSecurityMode), F::DoorMode, L::Unit, "60", Sending, "Door Security Mode Off", E::One, "x12",
        "Door Security Mode On" },
    { OP(SendSecurityModeAllDoors), F::DoorMode, L::Unit, "61", Sending, "Door Security Mode Off", E::ToAll, "x13",
        "Door Security Mode On" },
    { OP(SendDoorFireAlarmMode), F::DoorMode, L::Unit, "62", Sending, "Fire Alarm Mode Off", E::One, "x14",
        "Fire Alarm Mode On" },
    { OP(PulseDoorOpen), F::PulseDoor, L::Unit, "70", Sending, "Pulse Door Open", E::One, "x15" },
    { OP(ClearMemory), F::ClearAll, L::None, "80", Sending, "Clear Memory", E::One, "x16" },
    { OP(ReadFirmwareVersion), F::FirmwareVersion, L::None, "90", Retrieving, "Firmware Version", E::One, "x17" },
    { OP(SendGlobalDoor), F::GlobalDoor, L::Unit, "B0", Sending, "Global Door Setting", E::One, "x19" },
    { OP(SendGlobalDoorToEach), F::GlobalDoor, L::Controller, "B0", Sending, "Global Door Setting", E::ToAll, "x19" },
    { OP(SendLcdHeader), F::LcdHeader, L::None, "B1", Sending, "Controller LCD Header", E::One, "x20" },
    { OP(SendGsmPhoneBook), F::Gsm, L::Unit, "B2", Sending, "GSM Phone Setting", E::One, "x21" },
    { OP(SendGsmMode), F::Gsm, L::Unit, "B3", Sending, "GSM Setting", E::One, "x22" },
    // ---- Cards and SMS.
    { OP(ClearCards), F::ClearAll, L::None, "CA", Clearing, "Card Database", E::One, "x23" },
    { OP(SendCards), F::Cards, L::Unit, "CB", Sending, "Card User Setting", E::One, "x24" },
    { OP(DeleteCards), F::Cards, L::Unit, "CC", Deleting, "Card User", E::Short, "x25" },
    { OP(DeleteCardEverywhere), F::DeleteCardEverywhere, L::Controller, "CC", Deleting, "Card User Setting", E::ToAll,
        "x25", nullptr, true },
    { OP(ClearAntiPassback), F::ClearAll, L::None, "CD", Clearing, "Anti-Passback Status", E::One, "x26" },
    { OP(ClearCardAntiPassback), F::Cards, L::Unit, "CE", Clearing, "Card APB Status", E::One, "x27" },
    { OP(SendCardPins), F::Cards, L::Unit, "CF", Sending, "Card PIN", E::One, "x28" },
    { OP(SendCardPin), F::Cards, L::Controller, "CF", Sending, "Card PIN", E::ToAll, "x28" },
    { OP(UpdateCardStatus), F::Cards, L::Unit, "CG", Updating, "Card Status", E::One, "x29" },
    { OP(UpdateCardDoorAccess), F::Cards, L::Unit, "CH", Updating, "Door Accessibility", E::One, "x30" },
    { OP(UpdateCardFloorAccess), F::Cards, L::Unit, "CU", Updating, "Floor Accessibility", E::One, "x73" },
    { OP(ClearSms), F::ClearAll, L::None, "CJ", Clearing, "SMS Database", E::One, "x32" },
    { OP(DeleteSmsUsers), F::Cards, L::Unit, "CK", Deleting, "SMS User", E::One, "x33" },
    { OP(SendSmsUsers), F::Cards, L::Unit, "CL", Sending, "Install SMS User", E::One, "x34" },
    { OP(UpdateSmsUser), F::Cards, L::Controller, "CL", Updating, "SMS User", E::One, "x34" },
    { OP(UpdateSmsMessages), F::Cards, L::Unit, "CM", Updating, "SMS Message", E::One, "x35" },
    { OP(SendSmsMessage), F::Cards, L::Controller, "CM", Sending, "SMS Message", E::ToAll, "x35", nullptr, false, '5',
        "MailBox full reported at" },
    { OP(UpdateDualCardMatch), F::Cards, L::Unit, "CN", Updating, "Dual-Card Match No", E::One, "x36" },
    { OP(ClearLockOut), F::ClearAll, L::None, "CO", Clearing, "Lock Out Status", E::One, "x37" },
    { OP(ClearCardLockOut), F::Cards, L::Unit, "CP", Clearing, "Card LO Status", E::One, "x38" },
    // ---- Interlocking and guard tour.
    { OP(ClearInterlock), F::ClearInterlock, L::None, "D0", Clearing, "Interlocking Group", E::One, "x39" },
    { OP(DeleteInterlockGroup), F::InterlockAndTour, L::Controller, "D1", Deleting, "Interlocking Group", E::One,
        "x40" },
    { OP(SendInterlockGroup), F::InterlockAndTour, L::Controller, "D2", Sending, "Interlocking Group", E::One, "x41" },
    { OP(SendInterlockGroups), F::InterlockAndTour, L::Unit, "D2", Sending, "Interlocking Group", E::ToAll, "x41" },
    { OP(ClearGTUsers), F::ClearAll, L::None, "E0", Clearing, "G.Tour User Set", E::ToAll, "x43" },
    { OP(DeleteGTUsers), F::InterlockAndTour, L::Unit, "E1", Deleting, "G.Tour User Set", E::One, "x44" },
    { OP(ClearGTTimeSets), F::ClearAll, L::None, "E2", Clearing, "G.Tour Time Set", E::ToAll, "x45" },
    { OP(DeleteGTTimeSet), F::InterlockAndTour, L::Controller, "E3", Deleting, "G.Tour Time Set", E::One, "x46" },
    { OP(SendGTTimeSet), F::InterlockAndTour, L::Controller, "E4", Sending, "G.Tour Time Set", E::One, "x47" },
    { OP(SendGTTimeSets), F::InterlockAndTour, L::Unit, "E4", Sending, "G.Tour Time Set", E::ToAll, "x47" },
    { OP(ClearGTRoutes), F::ClearAll, L::None, "E5", Clearing, "G.Tour Route Set", E::ToAll, "x48" },
    // Deleting one route set sends the route's number with the clear-all
    // command: with no number it clears every route.
    { OP(DeleteGTRoute), F::InterlockAndTour, L::Controller, "E5", Deleting, "G.Tour Route Set", E::One, "x49", nullptr,
        true },
    { OP(SendGTRoute), F::InterlockAndTour, L::Controller, "E7", Sending, "G.Tour Route Set", E::One, "x50" },
    { OP(SendGTRoutes), F::InterlockAndTour, L::Unit, "E7", Sending, "G.Tour Route Set", E::ToAll, "x50" },
    { OP(ClearGTShifts), F::ClearAll, L::None, "E8", Clearing, "G.Tour Shift Set", E::ToAll, "x51" },
    { OP(DeleteGTShift), F::InterlockAndTour, L::Controller, "E9", Deleting, "G.Tour Shift Set", E::One, "x52" },
    { OP(SendGTShift), F::InterlockAndTour, L::Controller, "EA", Sending, "G.Tour Shift Set", E::One, "x53" },
    { OP(SendGTShifts), F::InterlockAndTour, L::Unit, "EA", Sending, "G.Tour Shift Set", E::ToAll, "x53" },
    { OP(ClearGTSchedules), F::ClearAll, L::None, "EB", Clearing, "G.Tour Schedule Set", E::ToAll, "x54" },
    { OP(DeleteGTSchedule), F::InterlockAndTour, L::Controller, "EC", Deleting, "G.Tour Schedule Set", E::One, "x55" },
    { OP(SendGTSchedule), F::InterlockAndTour, L::Controller, "ED", Sending, "G.Tour Schedule Set", E::One, "x56" },
    { OP(SendGTSchedules), F::InterlockAndTour, L::Unit, "ED", Sending, "G.Tour Schedule Set", E::ToAll, "x56" },
    // ---- Controller settings and relays. The controller settings show the
    // caption of each setting as it goes; theirs is that of the first.
    { OP(SendControllerSettings), F::ControllerSettings, L::ControllerGroups, "B1", Sending, "Controller LCD Header",
        E::One, "x20" },
    { OP(SendGPRelayModeOn), F::GPRelayMode, L::None, "G1", Sending, "GP Relay Mode On", E::One, "x58" },
    { OP(SendGPRelayModeOff), F::GPRelayMode, L::None, "G1", Sending, "GP Relay Mode Off", E::One, "x58" },
    { OP(SendGPRelayTimeZones), F::Relays, L::Unit, "G2", Sending, "GP Relay Time Zone", E::ToAll, "x59" },
    { OP(SendEventRelays), F::Relays, L::Unit, "F1", Sending, "Event Relay", E::ToAll, "x57" },
    // ---- Fingerprints.
    { OP(ClearFPTemplates), F::ClearAll, L::None, "CS", Clearing, "FP Template", E::ToAll, "x67" },
    { OP(DeleteFPTemplates), F::DeleteFPTemplates, L::Unit, "CT", Deleting, "FP Template", E::ToAll, "x68" },
    { OP(ReadFPTemplateIds), F::ReadFPIds, L::Unit, "CR", Retrieving, "FP Template ID", E::One, "x64" },
    { OP(UpdateFPTemplateIds), F::UpdateFPIds, L::Unit, "CQ", Updating, "FP Template ID", E::One, "x62" },
    { OP(ReadFPUserIds), F::ReadFPIds, L::Unit, "CR", Retrieving, "FP User ID", E::One, "x63" },
    { OP(UpdateFPUserIds), F::UpdateFPIds, L::Unit, "CQ", Updating, "FP User ID", E::One, "x61" },
    { OP(CountFPUsers), F::CountFPUsers, L::None, "CR", Retrieving, "FP User ID", E::One, "x66" },
    { OP(ReadFPCards), F::ReadFPIds, L::Unit, "CR", Retrieving, "FP Associated Card No", E::One, "x65" },
    // ---- Floors.
    { OP(ClearFloorZones), F::Floors, L::None, "J0", Clearing, "Floor Zone", E::One, "x69" },
    { OP(SendFloorZones), F::Floors, L::Unit, "J0", Sending, "Floor Zone", E::One, "x70" },
    { OP(SendFloorZone), F::Floors, L::Controller, "J0", Sending, "Floor Zone", E::ToAll, "x70" },
    { OP(ClearFloorAccessLevels), F::Floors, L::None, "J1", Clearing, "Floor Accessibility", E::One, "x71" },
    { OP(SendFloorAccessLevels), F::Floors, L::Unit, "J1", Sending, "Floor Accessibility", E::One, "x72" },
    { OP(SendFloorAccessLevel), F::Floors, L::Controller, "J1", Sending, "Floor Accessibility", E::ToAll, "x72" },
} };

#undef OP

// Stops the build when a row stands at the wrong index. With SendDoors (value 2) put at index 1,
// the comparison 2 != 1 fails the check. A row forgotten at the end is caught as well: the array
// fills the gap with an empty row whose operation is 0, which does not match its index.
static_assert([] {
    // The loop covers the whole array and not just the rows written out, so that rows filled in by
    // the compiler are compared too.
    for (size_t i = 0; i < kOperations.size(); ++i)
        if (static_cast<size_t>(kOperations[i].op) != i)
            return false;
    return true;
}());

} // namespace

// The span looks at the table itself and copies nothing. The table lives as long as the program,
// so a caller may keep the span, or a pointer to one of its rows, for any length of time. The
// index of an element is the operation number.
std::span<const DownloadOperation> DownloadOperations()
{
    return kOperations;
}

// Returns a reference into the table, which stays valid for the life of the program. A caller that
// takes its number from outside has to test the range first or be ready for the exception; the
// engine tests first and turns such a number into a failed run.
const DownloadOperation &DownloadOperationOf(DownloadOp op)
{
    // The enumeration is stored in a quint8, so a number cast to it lies between 0 and 255 and
    // cannot be negative. One test against the upper end is therefore enough: 88 is the last value
    // that passes, and 89 to 255 throw.
    const auto index = static_cast<size_t>(op);
    if (index >= kOperations.size())
        throw std::out_of_range("download operation");
    // The index has just been tested, and the check at compile time makes the row at it the right
    // one: value 70 gives the row of SendControllerSettings.
    return kOperations[index];
}
