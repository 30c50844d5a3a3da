// Download operations over a bus link to simulated controllers on a
// pseudo-terminal, on the test's own clock: the command sender that goes
// straight over the link and the engine on it. Shared by the engine's wire
// tests and the download dialog's.
#pragma once

#include "ScriptedMessageService.h"
#include "WireHarness.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"

#include <gtest/gtest.h>

namespace sendwire {

// Sends straight over the link (no poll thread runs).
class LinkSender : public CommandSender
{
public:
    explicit LinkSender(SteppedWire &wire)
        : m_wire(wire)
    { }
    bool IsUnitReady(int, int) const override { return true; }
    bool LongCardNumbers(int, int unit) const override { return longUnits.contains(unit); }
    bool LiftController(int, int unit) const override { return liftUnits.contains(unit); }
    bool FingerprintModel(int, int) const override { return false; }
    CommResult SendCommand(
        int, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply) override
    {
        return m_wire.link.SendCommand(
            unit, false, false, retry, reply, data, BusLink::ReplySeed, BusLink::SendSeed, command);
    }
    void LogTransaction(const QString &code, const QString &, const QString &, const QString &) override
    {
        codes << code;
    }

    QList<int> longUnits;
    QList<int> liftUnits;
    QStringList codes;

private:
    SteppedWire &m_wire;
};

class SendDataWireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wire.bus.addController(3);
        wire.bus.addController(5);
        sender.longUnits = { 5 };
        wire.link.setUnitLookup([](int unit) {
            UnitRoute route;
            route.LongCardNumbers = unit == 5;
            return route;
        });
        ASSERT_NO_THROW(wire.open());
    }

    bool run(DownloadOp op, int unit, const QStringList &lines)
    {
        engine.OperationCode = op;
        engine.BusNo = 0;
        engine.UnitAddr = unit;
        engine.ControllerLines = lines;
        engine.Run();
        return !engine.SendFailed;
    }

    SteppedWire wire;
    ScriptedMessageService messages;
    LinkSender sender { wire };
    SendDataEngine engine { sender, [this](int ms) { wire.timer.sleep(ms); } };
};

} // namespace sendwire
