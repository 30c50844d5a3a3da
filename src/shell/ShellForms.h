#pragma once
// The main window's own forms that its menus open through the opener
// registry (ui/OpenerRegistry.h). main() and the test fixtures call this.

void RegisterShellForms();
