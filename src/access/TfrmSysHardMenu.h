#pragma once
// "Hardware Setting Menu Options": the hub of the installation's hardware
// forms, on three pages. Controller: controllers, event relays, sites, time
// sets, time zones. Door: doors, the global door setting, door access levels,
// interlock groups and second Time Set and Time Zone buttons (the same
// forms and rights as the first ones). Floor: floor zones and floor access
// levels. Each button is enabled by its item right, and opens its form
// through the opener registry, so the menu includes none of them.
//
// After each form has gone, what the station keeps of its table is reloaded
// at once, whether or not anything changed: the controller slots after the
// controllers and sites, the door names after the doors and interlock groups,
// the system parameters after the global door setting, the access group,
// time set and time zone caches; nothing after event relays and floors. The
// controller, door, time set and time zone forms are opened as their
// tables' setup forms, whose closing runs that reload itself; the menu runs
// the others.

#include "kit/LauncherMenu.h"

class TfrmSysHardMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmSysHardMenu(QWidget *owner = nullptr);
};
