#pragma once
// Makes the main window's own forms that other places open known to the
// opener registry (ui/OpenerRegistry.h): door operations from the main menu
// and for one door, the system settings. main() and the test fixtures call it
// once.
// Also the card quick setting for the card UserTable stands on
// ("TfrmQInfoCard") and the locate card holder command ("sbFindCard").

void RegisterShellForms();
