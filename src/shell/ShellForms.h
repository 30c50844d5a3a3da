#pragma once
// Makes the main window's own forms that other places open known to the
// opener registry: door operations from the main menu and for one door.
// main() and the test fixtures call it once.

void RegisterShellForms();
