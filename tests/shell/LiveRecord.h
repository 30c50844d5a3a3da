#pragma once
// Live records for the tests of the live monitor.

#include "comm/commsys/OnlineTransaction.h"

#include <functional>

// A card transaction at the main door of controller 1-03, reader 05.
inline OnlineTransactionRecord liveRecord(const QString &code, const QString &time = QStringLiteral("08:15:30"),
    const std::function<void(OnlineTransactionRecord &)> &edit = {})
{
    OnlineTransactionRecord r;
    r.Date = QStringLiteral("2005/03/01");
    r.Time = time;
    r.Code = code;
    r.Description = QStringLiteral("Description of ") + code;
    r.Bus = QStringLiteral("01");
    r.Unit = QStringLiteral("03");
    r.Reader = QStringLiteral("05");
    r.Card = QStringLiteral("1234567890");
    r.Controller = QStringLiteral("Lobby");
    r.Door = QStringLiteral("MainDoor");
    r.Holder = QStringLiteral("GUARD");
    if (edit)
        edit(r);
    return r;
}
