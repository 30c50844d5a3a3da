#pragma once
// Every window the station shows stays inside the screen's available area:
// when a window is shown, or grows while it is shown, it is made no larger
// than that area (as far as its smallest size allows) and moved back inside
// it. InstallUserInterface() watches every window of the program this way;
// menus and tool tips place themselves.

class QWidget;

void InstallWindowsOnScreen();
// Fits one window into the available area of its screen.
void KeepWindowOnScreen(QWidget *window);
