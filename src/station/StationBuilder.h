#pragma once
// Makes the run-wide objects of the layers above the data store and hands
// them to the station, which owns them from then on and destroys them in
// reverse order. main() builds its station with it; a test that needs the
// whole station does the same on a temporary folder.

#include <functional>
#include <memory>

class QWidget;
class Station;

struct StationOptions
{
    // Makes the main window, first of everything (its creation notes the
    // start-up in the text log); no main window when empty.
    std::function<std::unique_ptr<QWidget>()> mainWindow;
    // Makes the online photo window, right after the communication object;
    // none when empty.
    std::function<std::unique_ptr<QWidget>()> onlinePhotoForm;
    // Makes the leave balance form, hidden, right after the online photo
    // window; none when empty.
    std::function<std::unique_ptr<QWidget>()> leaveBalanceForm;
};

class StationBuilder
{
public:
    // In this order: the main window, the data module (its tables stay
    // closed), the download dialog, the communication object (records "Sc";
    // its threads idle until polling is enabled), the online photo window
    // when the options make one, the leave balance form when they make one,
    // the transaction server
    // window (asks whether the servers may run), the remote terminal server
    // when they may, the configuration caches and the time prompt. Once per
    // station.
    static void Build(Station &station, const StationOptions &options = {});
};
