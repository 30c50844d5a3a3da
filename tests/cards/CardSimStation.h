#pragma once
// A card station whose controller table names two door controllers on bus 0
// (units 2 and 3), both simulated on one pseudo-terminal and polled by the
// station's own communication object, so that card downloads go end to end.

#include "CardStation.h"
#include "SimBus.h"
#include "WaitUntil.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

class CardSimStation
{
public:
    static constexpr int kFirst = 2;
    static constexpr int kSecond = 3;

    CardSimStation()
    {
        s.db().CreateSiteTable(s.db().SiteTable, QStringLiteral("Kx7SITE"), true);
        for (const auto &[name, unit] : { std::pair { "FRONT", "02" }, { "BACK", "03" } }) {
            DbfTable t;
            t.open(s.db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
                FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
            t.append();
            for (const auto &[field, value] :
                { std::pair { "T_NAME", name }, { "T_TYPE", "0" }, { "T_BUSNO", "00" }, { "T_ADDR", unit } })
                t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
            t.post();
        }
    }
    TCommSys &comm() { return s.station().comm(); }

    // Starts polling both controllers and waits until both are ready.
    bool startPolling()
    {
        s.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        first = &bus.addController(kFirst);
        second = &bus.addController(kSecond);
        bus.start();
        comm().OpenBusPort(true, 0, 1, 9600);
        comm().SetBusCount(1);
        comm().LoadControllers();
        comm().PollingEnabled = true;
        comm().PollingStarted = true;
        comm().WakePollThreads();
        return waitUntil([&] { return comm().IsUnitReady(0, kFirst) && comm().IsUnitReady(0, kSecond); });
    }

    // Puts a card with its data straight into a controller's card list, as
    // a card download would.
    bool putCard(int unit, const QString &card, const QByteArray &data)
    {
        CommandSender &sender = s.station().sendDataForm().engine().Sender();
        const QByteArray number = sender.LongCardNumbers(0, unit) ? card.toLatin1() : card.right(6).toLatin1();
        QByteArray reply;
        return sender.SendCommand(0, unit, "CB", number + data, true, reply) == CommSuccess;
    }

    // A controller's card list key for a card.
    QByteArray listKey(int unit, const QString &card)
    {
        CommandSender &sender = s.station().sendDataForm().engine().Sender();
        return sender.LongCardNumbers(0, unit) ? card.toLatin1() : card.right(6).toLatin1();
    }

    sim::Bus bus;
    CardStation s;
    sim::Controller *first = nullptr;
    sim::Controller *second = nullptr;
};
