#pragma once
// A bus link talking to simulated controllers on a pseudo-terminal, on a
// clock of the test's own: the clock moves only when the link waits, and at
// every wait the simulated bus reads what the station sent and writes the
// reply pieces due by then. A reply that comes "5 s later" thus costs no
// real time, and every step happens in the same order on every run.

#include "HangBound.h"
#include "SimBus.h"
#include "TempStation.h"
#include "comm/link/BusLink.h"

#include <functional>

class VirtualCommTimer : public CommTimer
{
public:
    qint64 elapsedMs() const override { return m_now; }
    void sleep(int ms) override { advance(ms); }
    void waitForData(TSxComm32 &, int ms) override { advance(ms); }

    std::function<void(qint64 now)> onAdvance;

private:
    void advance(int ms)
    {
        m_now += ms;
        if (onAdvance)
            onAdvance(m_now);
    }
    qint64 m_now = 0;
};

class SteppedWire
{
public:
    // Bus 0's port COM1 is the simulator's pseudo-terminal, open at 9600.
    SteppedWire()
    {
        station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
        timer.onAdvance = [this](qint64 now) { pump(now); };
    }

    void open() { link.OpenBusPort(true, 1, 9600); }

    // Lets the simulated bus catch up with the station as of now.
    void pump(qint64 now)
    {
        TSxComm32 &port = link.port();
        port.waitUntilSent(kHangBoundMs);
        const quint64 before = port.receivedCount();
        const int written = bus.service(now, port.sentCount(), kHangBoundMs);
        if (written > 0)
            port.waitForReceivedCount(before + quint64(written), kHangBoundMs);
    }

    TempStation station;
    sim::Bus bus;
    VirtualCommTimer timer;
    BusLink link { 0, timer };
};
