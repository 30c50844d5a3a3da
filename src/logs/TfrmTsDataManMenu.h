#pragma once
// "Data File Maintenance Menu Options": the data table and transaction log
// exports, the card user import, and the house keeping: backup and restore
// of the data files (with the station held still, kit/StationSuspend.h), the
// erase of old day files over a range of days, and the reindex of every table.

#include "kit/LauncherMenu.h"

class TfrmTsDataManMenu : public LauncherMenu
{
    Q_OBJECT
public:
    explicit TfrmTsDataManMenu(QWidget *owner = nullptr);

    // The house keeping actions, as the buttons run them.
    static bool BackupRestore(QWidget *owner);
    static bool ClearTransactionLog(QWidget *owner);
    static bool Reindex(QWidget *owner);
};
