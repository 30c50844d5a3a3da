#pragma once
// The small window behind which the station copies every software user into
// the communication object's login table at start-up, for the remote
// terminals: "Loading System User", the user ID of each user as it goes, a
// bar over all of them, and at the end how many were read. Each record's key
// is the user ID without trailing blanks, its text the stored password form
// as it stands in the table, padded to 35 characters. It loads as soon as it
// is shown and closes itself after a short pause (800 ms).

#include "comm/forms/LoadingWindow.h"

class TKitMemDB;

class TLoadSysUserForm : public LoadingWindow
{
    Q_OBJECT
public:
    explicit TLoadSysUserForm(QWidget *owner = nullptr);

    // The table to fill; set before the window is shown.
    void SetLoginUserTable(TKitMemDB *table) { m_loginUsers = table; }

    // How long the final count stays on screen before the window closes
    // itself (800 ms).
    static void setCloseDelay(int ms);

    // The whole call: shows the window modally over owner on table.
    static void Run(TKitMemDB &table, QWidget *owner = nullptr);

public slots:
    // Clears the login table, fills it from the software user table and
    // closes the window; an engine error is shown in an error box first.
    void FormActivate() override;

private:
    TKitMemDB *m_loginUsers = nullptr;
};
