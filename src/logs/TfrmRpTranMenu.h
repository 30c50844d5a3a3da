#pragma once
// "Transaction Log Report Menu Options": the transaction log preview and
// listing, the card user tracking and distribution reports, each opened
// through the opener registry by its form's name.

#include "kit/LauncherMenu.h"

class TfrmRpTranMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmRpTranMenu(QWidget *owner = nullptr);
};
