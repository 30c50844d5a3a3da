#pragma once
// The commands of the reload-settings form, in the order of the Reload item
// of the role rights: character k of that item enables command k. Each has
// its button, its caption, the name the role editor lists it under, the tab
// it sits on, which ticked controllers it works on, and the question asked
// before it destroys data in a controller.

#include <span>

enum class ReloadTab { Controller, DoorSet, TimeSet, CardUser, GuardTour, AuxIO };

// Which ticked controllers a command works on, by the controller's two flags.
enum class ReloadTarget {
    All,
    NotLift, // lift flag clear
    NotFingerprint, // fingerprint flag clear
    Plain, // neither flag set
    FingerprintOnly,
    LiftOnly,
};

struct ReloadCommand
{
    int k; // 1..44: the rights character and the command's number
    const char *button;
    const char *caption;
    const char *rightsName;
    ReloadTab tab;
    ReloadTarget target;
    const char *confirmation; // nullptr: sent without a question
    int tag; // 1 for the second button of a pair sharing one handler
};

// The 44 commands, k = 1..44 at index k - 1.
std::span<const ReloadCommand> ReloadCommands();
const ReloadCommand &ReloadCommandAt(int k);

bool ReloadTargetTakes(ReloadTarget target, bool lift, bool fingerprint);

// Command numbers the form and its handlers use by name.
namespace ReloadCommandNo {
enum : int {
    ClrMem = 1,
    ClrAPB,
    ClrLO,
    SetDate,
    SetLCD,
    UpdGSM,
    EPhone,
    Reload,
    TotReload,
    DrGlobal,
    DrIndiv,
    DrAcc,
    ClrInterlock,
    SetInterlock,
    SetAllSecOff,
    SetAllSecOn,
    ClrTimer,
    SetTimer,
    ClrTimeZone,
    SetTimeZone,
    SetHol1,
    SetHol2,
    ClrCardUser,
    InsCardUser,
    ClrSMS,
    InsSMSUser,
    InsSMS,
    ClrAllFP,
    SynAllFP,
    ClrGTUser,
    ClrGTTimer,
    SetGTTimer,
    ClrGTRoute,
    SetGTRoute,
    ClrGTShift,
    SetGTShift,
    ClrGTSchedule,
    SetGTSchedule,
    SetGPRelayOff,
    SetGPRelayOn,
    SetGPRelayTZ,
    SetEvnRelay,
    SetFlrZone,
    SetFlrAcc,
};
} // namespace ReloadCommandNo
