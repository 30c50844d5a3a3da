#pragma once
// "Time Setting Menu Options": opens the time set, time zone, holiday type I
// and II and working shift forms, each by its item right (2, 1, 1 to 4; both
// holiday buttons by (2, 1, 3)). After each form has gone, also when it
// failed to show, the configuration cache its table feeds is reloaded: the
// time sets, the time zones, holidays I or holidays II (nothing after the
// working shifts). The working shift form is opened through the opener
// registry ("TfrmWorkShift").

#include "kit/LauncherMenu.h"

class TfrmDtTimeSetMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmDtTimeSetMenu(QWidget *owner = nullptr);
};
