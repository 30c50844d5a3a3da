/*
 * Keeps the reload commands in one constant table and answers two questions: which row belongs to
 * a command number, and whether a target kind takes a controller with given lift and fingerprint
 * flags. The place in the table is the number less one, and a check at compile time holds the two
 * together. Rows are handed out as a span or a reference into static storage, so a caller may hold
 * on to them for the whole run.
 */
#include "comm/reload/ReloadCommands.h"

#include <array>
#include <stdexcept>

namespace {

using T = ReloadTarget;
using Tab = ReloadTab;

// The row order is the numbering, and the rights characters follow it: a row put in the middle
// would shift the rights of all commands behind it, so a new one goes at the end with the next
// number. The names in ReloadCommandNo count in the same order but are not compared with this
// table, so both have to change together.
constexpr std::array<ReloadCommand, 44> kCommands { {
    { 1, "spbClrMem", "Clear &Memory", "Clear Memory", Tab::Controller, T::All, "Clear Memory", 0 },
    { 2, "spbClrAPB", "Clear Anti&Pasback", "Clear Anti-Pasback", Tab::Controller, T::All, nullptr, 0 },
    { 3, "spbClrLO", "Clear &Lock Out", "Clear Lock Out", Tab::Controller, T::All, nullptr, 0 },
    { 4, "spbSetDate", "Update &Date and Time", "Update Date and Time", Tab::Controller, T::All, nullptr, 0 },
    { 5, "spbSetLCD", "Update LCD &Header", "Update Controller LCD Header", Tab::Controller, T::All, nullptr, 0 },
    { 6, "spbUpdGSM", "Update &GSM Mode", "Update GSM Mode", Tab::Controller, T::Plain, nullptr, 0 },
    { 7, "spbEPhone", "Update GSM Phone &Book", "Update GSM Phone Book", Tab::Controller, T::Plain, nullptr, 0 },
    { 8, "spbReload", "&Reload All", "Reload All", Tab::Controller, T::All, "Reload All", 0 },
    { 9, "spbTotReload", "&Total Reload", "Total Reload", Tab::Controller, T::All, "Total Reload", 1 },
    { 10, "spbDrGlobal", "&Global Door Setting", "Global Door", Tab::DoorSet, T::All, nullptr, 0 },
    { 11, "spbDrIndiv", "&Individual Door Setting", "Individual Door", Tab::DoorSet, T::All, nullptr, 0 },
    { 12, "spbDrAcc", "&Door Accessibility", "Door Accessibility", Tab::DoorSet, T::All, nullptr, 0 },
    { 13, "spbClrInterlock", "Clear In&terlocking", "Clear Interlock Group", Tab::DoorSet, T::Plain, nullptr, 0 },
    { 14, "spbSetInterlock", "Update Interloc&king", "Update Interlock Group", Tab::DoorSet, T::Plain, nullptr, 0 },
    { 15, "spbSetAllSecOff", "Set All Security O&ff", "Set All Security Mode Off", Tab::DoorSet, T::NotFingerprint,
        nullptr, 0 },
    { 16, "spbSetAllSecOn", "Set All Security O&n", "Set All Security Mode On", Tab::DoorSet, T::NotFingerprint,
        nullptr, 1 },
    { 17, "spbClrTimer", "Clear All &Time Set", "Clear All Time Set", Tab::TimeSet, T::All, "Clear Time Set", 0 },
    { 18, "spbSetTimer", "Update Ti&me Set", "Update Time Set", Tab::TimeSet, T::All, nullptr, 0 },
    { 19, "spbClrTimeZone", "Clear All Time &Zone", "Clear All Time Zone", Tab::TimeSet, T::All, "Clear Time Zone", 0 },
    { 20, "spbSetTimeZone", "Update Time Z&one", "Update Time Zone", Tab::TimeSet, T::All, nullptr, 0 },
    { 21, "spbSetHol1", "Update Holiday Type &1", "Update Holiday Type I", Tab::TimeSet, T::All, nullptr, 0 },
    { 22, "spbSetHol2", "Update Holiday Type &2", "Update Holiday Type II", Tab::TimeSet, T::All, nullptr, 1 },
    { 23, "spbClrCardUser", "Cl&ear Card DB", "Clear Card DB", Tab::CardUser, T::All, "Clear Card Database?", 0 },
    { 24, "spbInsCardUser", "&Install All Cards", "Install All Cards", Tab::CardUser, T::All, nullptr, 0 },
    { 25, "spbClrSMS", "Clear &SMS DB", "Clear SMS DB", Tab::CardUser, T::Plain, "Clear SMS MailBox?", 0 },
    { 26, "spbInsSMSUser", "Install All S&MS Users", "Install All SMS Users", Tab::CardUser, T::Plain, nullptr, 0 },
    { 27, "spbInsSMS", "Update SMS Mail&Box", "Update SMS Mail Box", Tab::CardUser, T::Plain, nullptr, 0 },
    { 28, "spbClrAllFP", "Clear All FP &Templates", "Clear All FP Templates", Tab::CardUser, T::FingerprintOnly,
        "Clear All Finger Print Tempaltes?", 0 },
    { 29, "spbSynAllFP", "Synchronize &FP DB", "Synchronize FP DB", Tab::CardUser, T::FingerprintOnly, nullptr, 0 },
    { 30, "spbClrGTUser", "Cl&ear All &GT User", "Clear All GT Users", Tab::GuardTour, T::Plain, nullptr, 0 },
    { 31, "spbClrGTTimer", "Clear All GT &Time Set", "Clear All GT Time Set", Tab::GuardTour, T::Plain,
        "Clear Guard Tour Time Set?", 0 },
    { 32, "spbSetGTTimer", "Update GT Ti&me Set", "Update GT Time Set", Tab::GuardTour, T::Plain, nullptr, 0 },
    { 33, "spbClrGTRoute", "Clear All GT &Route Set", "Clear All GT Route Set", Tab::GuardTour, T::Plain,
        "Clear Guard Tour Route Set?", 0 },
    { 34, "spbSetGTRoute", "Update GT R&oute Set", "Update GT Route Set", Tab::GuardTour, T::Plain, nullptr, 0 },
    { 35, "spbClrGTShift", "Clear All GT Sh&ift Set", "Clear All GT Shift Set", Tab::GuardTour, T::Plain,
        "Clear Guard Tour Shift Set?", 0 },
    { 36, "spbSetGTShift", "Update GT S&hift Set", "Update GT Shift Set", Tab::GuardTour, T::Plain, nullptr, 0 },
    { 37, "spbClrGTSchedule", "Clear All GT Sch&edule", "Clear All GT Schedule", Tab::GuardTour, T::Plain,
        "Clear Guard Tour Schedule Set?", 0 },
    { 38, "spbSetGTSchedule", "Update GT Sche&dule", "Update GT Schedule", Tab::GuardTour, T::Plain, nullptr, 0 },
    { 39, "spbSetGPRelayOff", "Set &GP Relay Mode Off", "Set GP Relay Mode Off", Tab::AuxIO, T::NotLift, nullptr, 0 },
    { 40, "spbSetGPRelayOn", "Set GP Relay M&ode On", "Set GP Relay Mode On", Tab::AuxIO, T::NotLift, nullptr, 1 },
    { 41, "spbSetGPRelayTZ", "Set GP Relay &Time Zone", "Set GP Relay Time Zone", Tab::AuxIO, T::NotLift, nullptr, 0 },
    { 42, "spbSetEvnRelay", "Set &Event Relay", "Set Event Relay", Tab::AuxIO, T::NotLift, nullptr, 0 },
    { 43, "spbSetFlrZone", "Update &Floor Zone", "Update Floor Zone", Tab::Controller, T::LiftOnly, nullptr, 0 },
    { 44, "spbSetFlrAcc", "Floor &Accessibility", "Floor Accessibility", Tab::DoorSet, T::LiftOnly, nullptr, 0 },
} };

// Row i must carry number i + 1: index 0 holds 1 and index 43 holds 44. A row moved, left out or
// numbered twice stops the build, as does an array size that is too large, since the leftover rows
// would be zero-filled with k = 0.
static_assert([] {
    for (size_t i = 0; i < kCommands.size(); ++i)
        if (kCommands[i].k != int(i) + 1)
            return false;
    return true;
}());

} // namespace

std::span<const ReloadCommand> ReloadCommands()
{
    return kCommands;
}

const ReloadCommand &ReloadCommandAt(int k)
{
    // Both bounds are tested before the subtraction, as k = 0 would otherwise become a huge
    // unsigned index. Number 8 gives the row at index 7 and 44 the one at 43, while 0 and 45
    // throw.
    if (k < 1 || k > int(kCommands.size()))
        throw std::out_of_range("reload command number");
    return kCommands[size_t(k - 1)];
}

// A lift controller without the fingerprint flag is taken by All, NotFingerprint and LiftOnly. One
// with both flags set is taken by All, FingerprintOnly and LiftOnly, and refused by the other
// three.
bool ReloadTargetTakes(ReloadTarget target, bool lift, bool fingerprint)
{
    // Without a default label the compiler can warn when a new enumerator has no case here.
    switch (target) {
    case ReloadTarget::All:
        return true;
    case ReloadTarget::NotLift:
        return !lift;
    case ReloadTarget::NotFingerprint:
        return !fingerprint;
    case ReloadTarget::Plain:
        return !lift && !fingerprint;
    case ReloadTarget::FingerprintOnly:
        return fingerprint;
    case ReloadTarget::LiftOnly:
        return lift;
    }
    // Reached only with a value that is none of the enumerators; such a target takes no
    // controller.
    return false;
}
