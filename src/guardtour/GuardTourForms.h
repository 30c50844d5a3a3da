#pragma once
// Makes the forms of the guard tour subsystem known to the shared dialogs
// and menus that open them without including them: the time set, route,
// shift and schedule forms (by their class names "TfrmGTTimeSet",
// "TfrmGTRouteSet", "TfrmGTShiftSet" and "TfrmGTSchedSet", and for their
// tables, the pickers' Add New), their listings, and the three guard
// tour pickers "TfrmSltGTTsData", "TfrmSltGTRtData" and "TfrmSltGTShData"
// (each also as an item opener that starts on the tag given; on OK the data
// module's table stands on the row picked). main() calls it once at
// start-up, before any form is shown; test fixtures call it too. Calling it
// again changes nothing.

void RegisterGuardTourForms();
