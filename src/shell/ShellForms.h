#pragma once
// Makes the main window's own forms that other places open known to the
// opener registry (ui/OpenerRegistry.h): door operations from the main menu
// and for one door, the system settings. main() and the test fixtures call it
// once.

void RegisterShellForms();
