/*
 * Holds the fixed tables behind a role's command rights: the rows, the codes of the rows that
 * carry options, and the option names of each code. The tables are tied together by number only:
 * row { 3, 1 } has code 31, which OptionGroups lists and OptionNames answers. A new option group
 * therefore needs an entry in all three.
 */
#include "setup/CmdAccOptions.h"

#include "comm/reload/ReloadCommands.h"

#include <algorithm>

const std::array<RoleRow, 20> &RoleRows()
{
    // The size is fixed at 20: with fewer entries the rest would silently become { 0, 0 } rows,
    // with more it does not compile.
    static const std::array<RoleRow, 20> rows { {
        { 1, 1 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, //
        { 2, 1 }, { 2, 2 }, { 2, 3 }, //
        { 3, 1 }, { 3, 2 }, { 3, 3 }, //
        { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, //
        { 5, 1 }, { 5, 2 }, { 5, 3 }, //
        { 6, 1 }, { 6, 2 }, //
    } };
    return rows;
}

const std::array<int, 9> &OptionGroups()
{
    static const std::array<int, 9> groups { 31, 32, 33, 41, 51, 52, 53, 61, 62 };
    return groups;
}

bool IsOptionGroup(int group)
{
    const auto &groups = OptionGroups();
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

QStringList OptionNames(int group)
{
    // Order is data here: in group 33 "Pulse Door Open" is the second name, so the second
    // character of row { 3, 3 } grants it. Inserting, removing or reordering names shifts the
    // meaning of rights already stored; a name added at the end leaves the earlier positions
    // alone.
    switch (group) {
    case 31: {
        // The reload form enables its commands by these positions: one list
        // keeps the editor and that form in step.
        QStringList names;
        for (const ReloadCommand &command : ReloadCommands())
            names << QLatin1String(command.rightsName);
        return names;
    }
    case 32:
        return { "Install Card", "Delete Card", "Update Card PIN", "Clear Card Anti-Passback", "Clear Card Lock Out",
            "Update Card Status", "Update Door Accessibility", "Update Dual-Card Access", "Install SMS User",
            "Delete SMS User", "Clear SMS DB", "Update SMS Mail Box", "Install Guard Tour User",
            "Delete Guard Tour User", "Retrieve FP User ID", "Restore FP User ID", "Retrieve FP Template ID",
            "Restore FP Template ID", "Synchronize FP DB", "Delete FP Template", "Floor Accessibility" };
    case 33:
        return { "Door Setting", "Pulse Door Open", "Set Security Mode Off", "Set Security Mode On",
            "Set Fire Alarm Mode Off", "Set Fire Alarm Mode On" };
    case 41:
        return { "Daily T.Attendance Rebuild", "Daily Historical Data", "Monthly T.Attendance Rebuild",
            "Monthly Historical Data", "Card User-TA Compilation List" };
    case 51:
        return { "Transaction Log Preview", "Transaction Log Listing", "Card User Tracking Report",
            "Card User Distribution Report" };
    case 52:
        return { "Daily TA Analysis Listing", "Daily TA Detail Listing", "Daily TA History Listing",
            "Daily TA Meal Break Listing", "Daily TA Special Listing", "Monthly TA Detail Listing",
            "Monthly TA Special Listing", "Monthly TA History Listing" };
    case 53:
        return { "G.Tour Log Rebuild", "G.Tour Log Summary List", "G.Tour Log Detail List",
            "G.Tour Log Analysis List" };
    case 61:
        return { "Data File Exporting", "Transaction Log Exporting", "Card User Importing" };
    case 62:
        return { "Backup System Files", "Clear Transaction Log", "Reindex Database" };
    // Reached by rows without options too, such as { 1, 1 } with code 11.
    default:
        return {};
    }
}
