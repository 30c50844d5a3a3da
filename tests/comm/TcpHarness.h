#pragma once
// The station's TCP unit sockets talking to simulated controllers on a
// loopback port, on a clock of the test's own: the clock moves only when the
// station waits, and at every wait the simulated controllers read what the
// station sent and write the reply pieces due by then, and the harness waits
// (in real time) until those bytes, or the hang-up, have reached the
// station's socket. Silences of seconds cost no real time.

#include "HangBound.h"
#include "SimBus.h"
#include "comm/link/TUnitSocket.h"
#include "comm/link/UnitSockets.h"

#include <chrono>
#include <functional>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>

class SteppedSocketTimer : public CommTimer
{
public:
    qint64 elapsedMs() const override { return m_now; }
    void sleep(int ms) override { advance(ms, -1); }
    void waitForData(TSxComm32 &, int ms) override { advance(ms, -1); }
    void waitForSocket(int fd, int ms) override { advance(ms, fd); }
    // Moves the clock without anybody waiting (time passing between calls).
    void pass(qint64 ms) { m_now += ms; }

    std::function<void(qint64 now, int fd)> onAdvance;

private:
    void advance(int ms, int fd)
    {
        m_now += ms;
        if (onAdvance)
            onAdvance(m_now, fd);
    }
    qint64 m_now = 0;
};

class SteppedTcp
{
public:
    explicit SteppedTcp(quint8 simMask = 0, int port = 0)
        : tcp(new sim::TcpTransport(simMask, port))
        , bus(std::unique_ptr<sim::Transport>(tcp))
    {
        timer.onAdvance = [this](qint64 now, int fd) { pump(now, fd); };
    }

    int port() const { return tcp->port(); }

    // The socket of the simulated address, reserved and connected.
    int connect()
    {
        const int index = sockets.FindUnitSocket(QStringLiteral("127.0.0.1"), port());
        if (index >= 0 && !sockets.socket(index).Active())
            sockets.ReconnectSockets();
        return index;
    }

    quint64 stationSent()
    {
        quint64 sent = 0;
        for (int i = 0; i < UnitSockets::SocketCount; ++i)
            sent += sockets.socket(i).sentCount();
        return sent;
    }

    // Lets the reply pieces due by the station's present time reach its
    // socket while the station is not reading (a late reply that comes
    // between two commands).
    void settle() { pump(timer.elapsedMs(), lastFd); }

    // Lets the simulated controllers catch up with the station as of now.
    void pump(qint64 now, int fd)
    {
        if (fd >= 0)
            lastFd = fd;
        const bool wasConnected = tcp->isConnected();
        const int written = bus.service(now, stationSent(), kHangBoundMs);
        if (fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangBoundMs);
        if (wasConnected && !tcp->isConnected()) {
            struct pollfd watch = { fd, POLLRDHUP, 0 };
            ::poll(&watch, 1, kHangBoundMs);
            return;
        }
        while (written > 0 && std::chrono::steady_clock::now() < deadline) {
            int waiting = 0;
            if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting >= written)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    sim::TcpTransport *tcp; // owned by bus
    sim::Bus bus;
    SteppedSocketTimer timer;
    UnitSockets sockets { timer };
    int lastFd = -1; // the station's socket, as last seen waiting
};
