#pragma once
// "Leave Application Management Menu Options": the launcher of the leave
// forms (leave types, leave application, bulk clear, the run-wide balance
// form) and of the card user form, each button enabled by its rights digit.
// The main window opens it from its leave menu item ("StaffLeave1").

#include "kit/LauncherMenu.h"

class TfrmSLMMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmSLMMenu(QWidget *owner = nullptr);
};
