#pragma once
// The main window's menu tree and tool bar, written once: what each entry is
// called, which rights character enables it, what its command tests first,
// which registered form it opens and what the window refreshes afterwards.
// MainMenu builds the widgets from these tables and runs the commands.

#include <span>

namespace mainmenu {

// Character index of an item rights string: item right (main, sub, index).
// main 0: none.
struct ItemRightRef
{
    int main = 0;
    int sub = 0;
    int index = 0;
};

// A table that must hold a row before the command opens anything.
enum class EmptyTest { None, Controllers, CardUsers, Doors };

// What a command does around its form. The Keep* steps restore tables and
// run however the form ends; the others only after it closed normally.
enum Step : unsigned {
    NoStep = 0,
    // Before: the card display table closed. After: opened again and the card tab arranged.
    KeepCardDisplay = 1u << 0,
    // Before: the common setting and attendance tables closed, the attendance
    // tables opened again. After: the common setting tables opened again.
    KeepCommonSettings = 1u << 1,
    ReloadAfterSystemSetting = 1u << 2,
    ControllerList = 1u << 3,
    DoorCache = 1u << 4,
    DoorList = 1u << 5,
    MapCache = 1u << 6,
    MapChoice = 1u << 7,
    FloorPlan = 1u << 8,
    // The card display table reopened with the card tab arranged, and the tab arranged once more.
    CardDisplayReopened = 1u << 9,
    // The card tab arranged when it is the page shown and the start-up has finished.
    CardTabWhenShown = 1u << 10,
    SystemParams = 1u << 11,
    DoorNames = 1u << 12,
    TimeSetCache = 1u << 13,
    TimeZoneCache = 1u << 14,
};

// After a tool that may have put back the station's tables (the backup and
// restore, from its button or the data maintenance menu): every copy of the
// main window's made from them (doors, maps, the system settings, the
// controller list over the communication object's controllers).
constexpr unsigned AfterRestore
    = ReloadAfterSystemSetting | ControllerList | DoorCache | DoorList | MapCache | MapChoice | FloorPlan;

// How an entry's handler runs: the plain opener pattern over its key, or a
// command of the main menu's own.
enum class Handler {
    Opener,
    ReloadSettings,
    ControllerVersion,
    Help,
    About,
    LogOut,
    ShutDown,
    TransactionServer,
    BackupRestore,
    Reindex,
};

struct TopMenu
{
    const char *name;
    const char *caption;
};

// Top menus 1 to 8 in order; 8 is Quit, which no right touches.
inline constexpr int QuitMenu = 8;
inline constexpr int HelpMenu = 7;
// Sub items a top menu's rights can reach.
inline constexpr int MaxMenuItems = 20;

struct MenuItem
{
    const char *name;
    const char *caption;
    int menu; // top menu n, 1..8
    int index; // k: the item's menu right is (menu, index)
    Handler handler;
    // The registered form: the opener run by Handler::Opener, or the form
    // the own handler needs (the controller picker). nullptr: none needed.
    const char *openerKey;
    EmptyTest emptyTest;
    // Tested again when clicked; nothing at all happens when not granted.
    ItemRightRef recheck;
    unsigned steps;
};

enum class ButtonGate {
    MenuRight, // sbContent: menu right (Help, 1) is "F"
    ItemRight, // any of "1"-"9", "A"-"F" at its item right
    FollowsCardUser, // sbFindCard: exactly as sbCardDB
    TransactionServer, // sbTCPCon: the servers were switched on at start-up
};

struct ToolButton
{
    const char *name;
    const char *hint;
    const char *caption; // shown beside the picture; nullptr: the picture only
    int width;
    ButtonGate gate;
    ItemRightRef right;
    Handler handler;
    const char *openerKey;
    unsigned steps;
};

inline constexpr int ButtonHeight = 45;

std::span<const TopMenu> topMenus();
std::span<const MenuItem> menuItems();
// Left to right.
std::span<const ToolButton> toolButtons();

} // namespace mainmenu
