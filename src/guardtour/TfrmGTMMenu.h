#pragma once
// "Guard Tour Management Menu Options": the launcher of the guard tour forms.
// Page "S&etup": time sets, routes, shifts, schedules (each table opened
// before its form and closed after), doors (the door names reloaded after),
// global door (the system parameters reloaded after) and card users (the
// card display table closed meanwhile); page "De&tail": the log rebuild and
// the summary, detail and analysis reports, which answer "No record found!"
// while their tables are empty. Each button is enabled by its rights digit.

#include "kit/LauncherMenu.h"

class TfrmGTMMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmGTMMenu(QWidget *owner = nullptr);

    void spbRGTSumClick();
    void spbRGTDetClick();
    void spbRGTAnaClick();

protected:
    void FormShow() override;
};
