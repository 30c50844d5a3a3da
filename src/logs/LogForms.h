#pragma once
// Makes the forms of the transaction log and data care subsystem known to
// the shared dialogs and menus that open them without including them. main()
// calls it once at start-up, before any form is shown; test fixtures call it
// too. Calling it again changes nothing.

void RegisterLogForms();
