#pragma once
// The operations of the download dialog, one row each: what it is called,
// which part of the engine runs it, what lines it takes, the controller
// command it sends, its caption and the error code a failed run is recorded
// under. The engine runs an operation from its row; the setting record
// builders and the reload form name the operations they hand over.
//
// The values are the operation numbers the dialog has always had (0..88):
// callers that hold a number hand it over as it is.
//
// Names: a plural name sends its records to the one controller the engine is
// set to (BusNo/UnitAddr); a singular name, or one ending in ToEach, takes
// lines that each name their controller. The lines column says which.

#include <QtGlobal>

#include <span>

enum class DownloadOp : quint8 {
    SendDateTime = 0,
    SendDoor = 1,
    SendDoors = 2,
    SendDoorIsolation = 3,
    ClearTimeSets = 4,
    SendTimeSets = 5,
    SendTimeSet = 6,
    ClearTimeZones = 7,
    SendTimeZones = 8,
    SendTimeZone = 9,
    ClearAccessLevels = 10,
    SendAccessLevels = 11,
    SendAccessLevel = 12,
    SendHolidays1 = 13,
    SendHolidays1ToEach = 14,
    SendHolidays2 = 15,
    SendHolidays2ToEach = 16,
    SendDoorSecurityMode = 17,
    SendSecurityModeAllDoors = 18,
    SendDoorFireAlarmMode = 19,
    PulseDoorOpen = 20,
    ClearMemory = 21,
    ReadFirmwareVersion = 22,
    SendGlobalDoor = 23,
    SendGlobalDoorToEach = 24,
    SendLcdHeader = 25,
    SendGsmPhoneBook = 26,
    SendGsmMode = 27,
    ClearCards = 28,
    SendCards = 29,
    DeleteCards = 30,
    DeleteCardEverywhere = 31,
    ClearAntiPassback = 32,
    ClearCardAntiPassback = 33,
    SendCardPins = 34,
    SendCardPin = 35,
    UpdateCardStatus = 36,
    UpdateCardDoorAccess = 37,
    UpdateCardFloorAccess = 38,
    ClearSms = 39,
    DeleteSmsUsers = 40,
    SendSmsUsers = 41,
    UpdateSmsUser = 42,
    UpdateSmsMessages = 43,
    SendSmsMessage = 44,
    UpdateDualCardMatch = 45,
    ClearLockOut = 46,
    ClearCardLockOut = 47,
    ClearInterlock = 48,
    DeleteInterlockGroup = 49,
    SendInterlockGroup = 50,
    SendInterlockGroups = 51,
    ClearGTUsers = 52,
    DeleteGTUsers = 53,
    ClearGTTimeSets = 54,
    DeleteGTTimeSet = 55,
    SendGTTimeSet = 56,
    SendGTTimeSets = 57,
    ClearGTRoutes = 58,
    DeleteGTRoute = 59,
    SendGTRoute = 60,
    SendGTRoutes = 61,
    ClearGTShifts = 62,
    DeleteGTShift = 63,
    SendGTShift = 64,
    SendGTShifts = 65,
    ClearGTSchedules = 66,
    DeleteGTSchedule = 67,
    SendGTSchedule = 68,
    SendGTSchedules = 69,
    SendControllerSettings = 70,
    SendGPRelayModeOn = 71,
    SendGPRelayModeOff = 72,
    SendGPRelayTimeZones = 73,
    SendEventRelays = 74,
    ClearFPTemplates = 75,
    DeleteFPTemplates = 76,
    ReadFPTemplateIds = 77,
    UpdateFPTemplateIds = 78,
    ReadFPUserIds = 79,
    UpdateFPUserIds = 80,
    CountFPUsers = 81,
    ReadFPCards = 82,
    ClearFloorZones = 83,
    SendFloorZones = 84,
    SendFloorZone = 85,
    ClearFloorAccessLevels = 86,
    SendFloorAccessLevels = 87,
    SendFloorAccessLevel = 88,
};

// The part of the engine that runs an operation.
enum class DownloadFamily {
    DateTime,
    Doors,
    DoorMode, // one door line: the door and the mode
    PulseDoor,
    ClearAll, // one command, nothing (or the single data) after it
    FirmwareVersion,
    GlobalDoor,
    LcdHeader,
    Gsm,
    Numbered, // time sets, time zones, door access levels: typed lines
    Holidays,
    Cards,
    DeleteCardEverywhere,
    ClearInterlock,
    InterlockAndTour,
    ControllerSettings,
    GPRelayMode,
    Relays, // lines to one controller of which at least one must be taken
    DeleteFPTemplates,
    ReadFPIds,
    UpdateFPIds,
    CountFPUsers,
    Floors,
};

// What the caller puts into ControllerLines.
enum class DownloadLines {
    None, // nothing; the single data or no data at all
    Unit, // records for the controller the engine is set to
    Controller, // name (12), bus and unit (two digits each), then the record
    ControllerGroups, // seven lines per controller, the first naming it
};

// How the caption ends after the setting kind.
enum class CaptionEnding {
    One, // "> ..."
    ToAll, // "> to all..."
    Short, // "> .."
};

struct DownloadOperation
{
    DownloadOp op;
    const char *name; // the enumerator's name
    DownloadFamily family;
    DownloadLines lines;
    // The controller command. Numbered settings: its first character, the
    // line's type digit completes it.
    const char *command;
    const char *verb; // "Sending <", "Clearing <", ...
    const char *kind;
    CaptionEnding ending;
    const char *errorCode;
    // The kind shown when the line sets the mode on (kind is then the off kind).
    const char *kindOn = nullptr;
    // A blank between the verb and the kind, as these captions have always shown.
    bool blankBeforeKind = false;
    // A reply status other than taken or refused that the result line names,
    // in place of "Error sending to".
    char otherStatus = 0;
    const char *otherStatusWording = nullptr;
};

constexpr int DownloadOperationCount = 89;

// Every operation, at the index of its value.
std::span<const DownloadOperation> DownloadOperations();
// Throws std::out_of_range for a value that is no operation.
const DownloadOperation &DownloadOperationOf(DownloadOp op);
