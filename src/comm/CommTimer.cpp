/*
 * Supplies the process-wide CommTimer on real time; its elapsed count uses the steady clock, so
 * changing the computer's date does not make it jump.
 */
#include "comm/CommTimer.h"

#include "comm/TSxComm32.h"

#include <QThread>
#include <chrono>

namespace {

class SystemCommTimer : public CommTimer
{
public:
    qint64 elapsedMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // A negative ms would turn into a huge unsigned sleep.
    void sleep(int ms) override { QThread::msleep(ulong(qMax(ms, 0))); }
    void waitForData(TSxComm32 &port, int ms) override { port.waitForData(ms); }
};

} // namespace

CommTimer &CommTimer::system()
{
    static SystemCommTimer timer;
    return timer;
}
