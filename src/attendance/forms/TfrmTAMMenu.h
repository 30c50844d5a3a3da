#pragma once
// "Time Attendance Management Menu Options": the launcher of the attendance
// forms on two tabs, "Daily" and "Monthly", each button enabled by its
// rights digit every time the menu becomes active. The forms of other
// subsystems (working shifts, card users) and the attendance forms are
// opened through the opener registry; the steps around each (tables closed
// and opened again, the daily table's order kept) are the menu's. The report
// buttons catch their form's error and show it; the menu stays open.

#include "kit/LauncherMenu.h"

#include <functional>

class TfrmTAMMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmTAMMenu(QWidget *owner = nullptr);

protected:
    void FormShow() override;
    bool event(QEvent *event) override;

private:
    struct Steps
    {
        std::function<void()> before;
        std::function<void()> after;
    };
    // Opens key between the steps; a report's error is caught and shown.
    bool run(const QString &key, const Steps &steps, bool report);
    void spbMSpecialClick();
};

// Registers the menu as the opener of the main menu item "TimeAttendance1".
void RegisterTimeAttendanceMenu();
