#pragma once
// The rules of the door setting that need no widgets: which settings each
// kind of controller lets the operator change, the record a door sends to its
// own controller (saved or deleted), and the removal of a deleted door from
// the access levels' controller columns.

#include "comm/download/SettingRecords.h"

#include <QString>

enum class DoorKind { Standard, Fingerprint, Lift };

// A controller flagged both ways is taken for a fingerprint controller, as
// the upload takes it.
DoorKind DoorKindOf(bool fingerprint, bool lift);

// The settings of a door by how the controller kinds treat them.
enum class DoorGroup {
    Times, // lock release and door open times, Security Mode, Attendance Recording
    LocationCodes, // entry and exit location codes
    Emergency, // Emergency Mode and Emergency PIN
    PinModes, // PIN Mode, Card + PIN Mode and time zone, exit button and auto-lock release time zones
    CommonPin, // Use Common PIN
    DualCardCounter, // Dual-Card Access Mode, door access counter mode, time zone and limit
    FingerprintZones, // the five fingerprint time zones
    LocalPins1To2, // local PINs #1 and #2 with their time zones
    LocalPins3To10, // local PINs #3 to #10 with their time zones
    FireAlarm, // Fire Alarm Mode
    Alarm, // Alarm Mode, delays, arming and output time zones, alarm PINs and zones, error limit
};

// Writable while editing (add and modify mode) for a door of this kind;
// otherwise locked in every mode.
bool DoorGroupEditable(DoorGroup group, DoorKind kind);

// The record a door row sends to its controller: the fingerprint layout for
// a fingerprint controller, else the standard or (lift flag) lift layout;
// deleting, the delete record of that layout, with the installation's door
// master PIN.
RecordResult DoorUploadRecord(const SettingRow &door, const SettingTarget &target, bool deleting);

// The record of the one-door dialog of the live lists: as DoorUploadRecord,
// but a standard door record carries the door's auto-lock release time zone
// in positions 22 to 24, as the lift record does, instead of "000".
RecordResult OneDoorUploadRecord(const SettingRow &door, const SettingTarget &target, bool deleting);

// "C" + bus and unit as two digits each: the access level column of a controller.
QString AccessLevelColumn(int bus, int unit);
// Puts "000" (no access) into the three characters of door (0 to 31) of an
// access level column. A column shorter than that stays as it is: false.
bool ClearDoorInColumn(QString &column, int door);
