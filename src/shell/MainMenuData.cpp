/*
 * Holds the menu tree and the tool bar as constant tables and hands them out as spans, so no
 * widget or command logic lives here. Each row ties an entry to its rights position, its handler,
 * the key of the form it needs and the steps that follow. The steps are bit flags joined with |,
 * so one row can ask for several refreshes. The tables sit in static storage, which keeps the
 * spans valid for the whole run.
 */
#include "shell/MainMenuData.h"

namespace mainmenu {

namespace {

// The order is part of the data: a row's position counted from 1 is the menu number used by
// MenuItem::menu and by the rights. Help1 is the seventh row to match HelpMenu, and Quit1 the
// eighth to match QuitMenu, so a row put in between shifts the meaning of the numbers after it.
constexpr TopMenu kTopMenus[] = {
    { "System1", "&System" },
    { "Data1", "&Data" },
    { "Upload1", "&Upload" },
    { "SubModule2", "Sub-&Module" },
    { "Report1", "&Report" },
    { "Tools1", "&Tools" },
    { "Help1", "&Help" },
    { "Quit1", "&Quit" },
};

// All three numbers are zero, and main 0 means no right. In a menu row it stands for no second
// test on the click, in a button row for a gate that does not use an item right.
constexpr ItemRightRef kNone {};
constexpr unsigned kCardTab = CardTabWhenShown;

// The two numbers after the caption are the menu and the item's place in it, counted from 1
// without gaps; together they choose the menu right. DoorOperations1 with 3, 3 is the third item
// of Upload and needs a row in the doors table first. FloorPlanSetting1 also tests item right (2,
// 3, 1) again on the click, then refreshes the map cache and the map choice.
constexpr MenuItem kMenuItems[] = {
    { "SystemSetting1", "System Setting", 1, 1, Handler::Opener, "SystemSetting1", EmptyTest::None, kNone,
        ReloadAfterSystemSetting },
    { "Software1", "Software Setting", 1, 2, Handler::Opener, "Software1", EmptyTest::None, kNone, NoStep },
    { "Hardware1", "Hardware Setting", 1, 3, Handler::Opener, "Hardware1", EmptyTest::None, kNone,
        ControllerList | DoorCache | DoorList },
    { "TimeSetting1", "Time Setting", 2, 1, Handler::Opener, "TimeSetting1", EmptyTest::None, kNone, NoStep },
    { "CardUserSetting1", "Card User Setting", 2, 2, Handler::Opener, "CardUserSetting1", EmptyTest::None, kNone,
        kCardTab },
    { "FloorPlanSetting1", "Floor Plan Setting", 2, 3, Handler::Opener, "FloorPlanSetting1", EmptyTest::None,
        { 2, 3, 1 }, MapCache | MapChoice },
    { "ReloadSettingstoController1", "Reload Settings to Controller", 3, 1, Handler::ReloadSettings, nullptr,
        EmptyTest::Controllers, kNone, NoStep },
    { "UpdateCardSettingsinController1", "Update Card Settings in Controller", 3, 2, Handler::Opener, "TfrmUpdCard",
        EmptyTest::CardUsers, kNone, NoStep },
    { "DoorOperations1", "Door Operations", 3, 3, Handler::Opener, "DoorOperations1", EmptyTest::Doors, kNone, NoStep },
    { "RetrieveControllerVersion1", "Retrieve Controller Version", 3, 4, Handler::ControllerVersion, "TfrmSltCtrData",
        EmptyTest::Controllers, kNone, NoStep },
    { "TimeAttendance1", "Time Attendance", 4, 1, Handler::Opener, "TimeAttendance1", EmptyTest::None, kNone,
        CardDisplayReopened | kCardTab },
    { "StaffLeave1", "Leave Application", 4, 2, Handler::Opener, "StaffLeave1", EmptyTest::None, kNone, kCardTab },
    { "GuardTour1", "Guard Tour Setting", 4, 3, Handler::Opener, "GuardTour1", EmptyTest::None, kNone, kCardTab },
    { "SMSMessage1", "SMS Message Setting", 4, 4, Handler::Opener, "SMSMessage1", EmptyTest::None, { 4, 4, 1 },
        NoStep },
    { "CarParkCollection1", "Car Park Collection", 4, 5, Handler::Opener, "CarParkCollection1", EmptyTest::None,
        { 4, 5, 1 }, NoStep },
    { "TransactionLog1", "Transaction Log", 5, 1, Handler::Opener, "TransactionLog1", EmptyTest::None, kNone, NoStep },
    { "DataFilesMaintenance1", "Data Files Maintenance", 6, 1, Handler::Opener, "DataFilesMaintenance1",
        EmptyTest::None, kNone, AfterRestore },
    { "LoadSavedReport1", "Load Saved Report", 6, 2, Handler::Opener, "LoadSavedReport1", EmptyTest::None, kNone,
        NoStep },
    { "Contents1", "Contents", 7, 1, Handler::Help, nullptr, EmptyTest::None, kNone, NoStep },
    { "About1", "About", 7, 2, Handler::About, nullptr, EmptyTest::None, kNone, NoStep },
    { "LogOut1", "Log Out", QuitMenu, 1, Handler::LogOut, nullptr, EmptyTest::None, kNone, NoStep },
    { "ShutDown1", "Shut Down", QuitMenu, 2, Handler::ShutDown, nullptr, EmptyTest::None, kNone, NoStep },
};

// The right column is read according to the gate: sbDrGlob looks at character 2 of item right (1,
// 3), while sbFindCard leaves it at kNone because it follows sbCardDB. A null caption shows the
// picture alone.
constexpr ToolButton kToolButtons[] = {
    { "sbContent", "Online help", "Help", 70, ButtonGate::MenuRight, { HelpMenu, 0, 1 }, Handler::Help, nullptr,
        NoStep },
    { "sbTCPCon", "Transaction Server", nullptr, 45, ButtonGate::TransactionServer, kNone, Handler::TransactionServer,
        nullptr, NoStep },
    { "sbDrGlob", "Global Door Setting", nullptr, 45, ButtonGate::ItemRight, { 1, 3, 2 }, Handler::Opener, "sbDrGlob",
        SystemParams },
    { "sbDrIndiv", "Individual Door Setting", nullptr, 45, ButtonGate::ItemRight, { 1, 3, 1 }, Handler::Opener,
        "sbDrIndiv", DoorNames },
    { "sbTimeSet", "Time Set Setting", nullptr, 45, ButtonGate::ItemRight, { 2, 1, 1 }, Handler::Opener, "sbTimeSet",
        TimeSetCache },
    { "sbTimeZone", "Time Zone Setting", nullptr, 45, ButtonGate::ItemRight, { 2, 1, 2 }, Handler::Opener, "sbTimeZone",
        TimeZoneCache },
    { "sbCardDB", "Card User Setting", nullptr, 45, ButtonGate::ItemRight, { 2, 2, 3 }, Handler::Opener, "sbCardDB",
        KeepCardDisplay | kCardTab },
    { "sbFindCard", "(F9) Locate Card Holder", nullptr, 45, ButtonGate::FollowsCardUser, kNone, Handler::Opener,
        "sbFindCard", NoStep },
    { "sbDailyTA", "Daily Time Attendance Records", nullptr, 45, ButtonGate::ItemRight, { 4, 1, 1 }, Handler::Opener,
        "sbDailyTA", KeepCommonSettings },
    { "sbSave", "Backup/Restore System Files", nullptr, 45, ButtonGate::ItemRight, { 6, 2, 1 }, Handler::BackupRestore,
        "TSaveForm", NoStep },
    { "sbReindex", "Reindex Database", nullptr, 45, ButtonGate::ItemRight, { 6, 2, 3 }, Handler::Reindex, nullptr,
        NoStep },
};

} // namespace

std::span<const TopMenu> topMenus()
{
    // The span takes its length from the array, so a new row needs no count changed elsewhere.
    return kTopMenus;
}

std::span<const MenuItem> menuItems()
{
    return kMenuItems;
}

std::span<const ToolButton> toolButtons()
{
    return kToolButtons;
}

} // namespace mainmenu
