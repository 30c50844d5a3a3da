/*
 * Real-time pauses of the wire layer: a plain sleep, a wait handed on to the serial port, and a
 * poll on a socket.
 */
#include "comm/link/CommTimer.h"

#include "comm/link/TSxComm32.h"

#include <QThread>
#include <chrono>
#include <poll.h>

namespace {

class SystemCommTimer : public CommTimer
{
public:
    qint64 elapsedMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // A negative pause becomes 0; cast to ulong unclamped, it would turn into an enormous one.
    void sleep(int ms) override { QThread::msleep(ulong(qMax(ms, 0))); }
    void waitForData(TSxComm32 &port, int ms) override { port.waitForData(ms); }
    void waitForSocket(int fd, int ms) override
    {
        if (fd < 0) {
            sleep(ms);
            return;
        }
        // POLLRDHUP ends the wait when the other end closes. No outcome is returned, so the caller
        // learns what happened by reading.
        struct pollfd watch = { fd, POLLIN | POLLRDHUP, 0 };
        ::poll(&watch, 1, qMax(ms, 0));
    }
};

} // namespace

CommTimer &CommTimer::system()
{
    static SystemCommTimer timer;
    return timer;
}
