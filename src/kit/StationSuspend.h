#pragma once
// The one way the station lets a tool replace its table files (the backup
// and restore of the data files): the operator confirms, the poll threads
// are held at their pause point, the day files the transaction storage keeps
// open are released, every table of the data module is closed (packed
// behind its progress window) with the card display view; then the tool
// runs. Afterwards, also when the tool throws, the current folder goes back
// to the station folder, the tables and the card display view are opened
// again, every copy the station keeps in memory of a table whose file the
// tool replaced or changed is loaded again from it (the configuration
// caches; the communication object's controllers, door names, card holders
// and login users), and the poll threads go on. The main window's tool
// button and the data maintenance menu both come here; the copies of the
// main window (doors, maps, settings) are its own to reload.

#include <functional>

class QWidget;
class Station;

// False, and nothing closed or run, unless the operator answers Yes to
// "Warning :" / "Confirm to suspend the background data retrieving process?".
bool RunWithStationSuspended(Station &station, QWidget *owner, const std::function<void()> &tool);
