#pragma once
// For tests of the communication threads: a timer that runs faster than real
// time, and a wait on a condition with a generous bound.

#include "WaitUntil.h"
#include "comm/link/CommTimer.h"
#include "comm/link/TSxComm32.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <poll.h>
#include <thread>

// Real time multiplied by scale: a 5 s reply wait at 50 lasts 100 ms.
// waitOnPort false: a wait for serial data is a plain pause (for threads that
// work on sockets, with no serial port open).
class ScaledCommTimer : public CommTimer
{
public:
    explicit ScaledCommTimer(int scale, bool waitOnPort = true)
        : m_scale(scale)
        , m_waitOnPort(waitOnPort)
    {
        m_start.start();
    }
    qint64 elapsedMs() const override { return m_start.elapsed() * m_scale + m_skipped; }
    void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms) * 1000 / m_scale)); }
    // Over as soon as the socket has something to read, as on the real clock.
    void waitForSocket(int fd, int ms) override
    {
        struct pollfd watch = { fd, POLLIN | POLLRDHUP, 0 };
        ::poll(&watch, 1, qMax(1, ms / m_scale));
    }
    // Moves the clock on at once (the 30 s until the sockets are first
    // connected, on a clock that runs at real time).
    void skip(qint64 ms) { m_skipped += ms; }
    void waitForData(TSxComm32 &port, int ms) override
    {
        if (m_waitOnPort)
            port.waitForData(qMax(1, ms / m_scale));
        else
            sleep(ms);
    }

private:
    const int m_scale;
    const bool m_waitOnPort;
    QElapsedTimer m_start;
    std::atomic<qint64> m_skipped { 0 };
};
