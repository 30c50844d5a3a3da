#pragma once
// The "Card User Setting Menu Options": the launcher of the forms that keep
// card users and the tables their records point to (departments, job titles,
// card users, card PINs, working shifts, door access levels, guard tour
// shifts), each button enabled by its rights digit. Card PIN Setting is
// further kept to software users whose own record allows PIN changes; the
// door access group cache is reloaded after the door access level form.

#include "kit/LauncherMenu.h"

class TfrmDtCardSetMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmDtCardSetMenu(QWidget *owner = nullptr);

    // Card PIN Setting: the checks, then the card PIN form.
    static bool spbCardPINClick(QWidget *owner);
};
