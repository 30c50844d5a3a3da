#pragma once
// "Software Setting Menu Options": opens the role editor, the software user
// form and the password change, each by its item right (1, 1, 2 to 4). The
// software user table is packed after the password change has closed.

#include "kit/LauncherMenu.h"

class TfrmSysSoftMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmSysSoftMenu(QWidget *owner = nullptr);
};
