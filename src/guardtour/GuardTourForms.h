#pragma once
// Makes the forms of the guard tour subsystem known to the shared dialogs
// and menus that open them without including them: the time set, route,
// shift and schedule forms (by their class names "TfrmGTTimeSet",
// "TfrmGTRouteSet", "TfrmGTShiftSet" and "TfrmGTSchedSet", and for their
// tables, the pickers' Add New), their listings, and the three guard
// tour pickers "TfrmSltGTTsData", "TfrmSltGTRtData" and "TfrmSltGTShData"
// (each also as an item opener that starts on the tag given; on OK the data
// module's table stands on the row picked), and the guard tour menu
// "GuardTour1" (time sets to schedules, the log rebuild and the three log
// reports; it reaches the door, global door and card user forms through
// their own keys "TfrmDoor", "sbDrGlob" and "TfrmCardUser"). main() calls it once at
// start-up, before any form is shown; test fixtures call it too. Calling it
// again changes nothing.

void RegisterGuardTourForms();
