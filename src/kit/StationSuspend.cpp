#include "kit/StationSuspend.h"

#include "comm/commsys/TCommSys.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

#include <QDir>
#include <QScopeGuard>

bool RunWithStationSuspended(Station &station, QWidget *owner, const std::function<void()> &tool)
{
    if (AskYesNo(ProductName(),
            { QStringLiteral("Warning :"),
                QStringLiteral("Confirm to suspend the background data retrieving process?") },
            0, owner)
        != mrYes)
        return false;
    TPortalisDB &db = station.portalisDB();
    TCommSys &comm = station.comm();
    // Held until every table is open again: a poll pass in between would
    // store into files the tool is replacing.
    PollPause::Guard hold(comm.pollPause());
    comm.ReleaseDayFiles();
    const auto reopen = qScopeGuard([&] {
        QDir::setCurrent(station.folder());
        db.OpenDatabaseFiles();
        if (!db.CardDispTable.isOpen())
            db.CardDispTable.open();
    });
    db.CloseDatabaseFiles(true);
    db.CardDispTable.close();
    tool();
    return true;
}
