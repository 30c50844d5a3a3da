#pragma once
// Makes the forms of this subsystem known to the shared dialogs that open
// them without including them: the setup forms of the department and job
// title tables (opened by the pickers' Add New and by the card setting menu)
// and their listing reports (printed by the report options dialog); the site
// and event relay forms and their pickers also with the opener registry
// (keyed by class name) for the hardware setting and controller forms; the
// time set, time zone and holiday forms, and the time setting menu. main()
// calls it once at start-up, before any form is shown; test fixtures call it
// too. Calling it again changes nothing.

void RegisterSetupForms();
