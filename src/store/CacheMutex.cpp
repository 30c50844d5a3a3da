#include "store/CacheMutex.h"

#include "store/AppendLog.h"

CacheMutex::CacheMutex(const QString &name)
    : m_name(name)
{ }

void CacheMutex::lock()
{
    qint64 waitedMs = 0;
    for (;;) {
        const std::chrono::milliseconds step = waitStep();
        if (m_mutex.try_lock_for(step))
            return;
        waitedMs += step.count();
        try {
            AppendLog(QStringLiteral("Portalisv5.Log"),
                QStringLiteral("%1: lock still held by another task after %2 ms, waiting on")
                    .arg(m_name)
                    .arg(waitedMs));
        } catch (const AppendLogError &) {
            // The wait itself is what keeps the cache whole; a log that cannot
            // be written (no station, full disk) must not end it.
        }
    }
}

void CacheMutex::unlock()
{
    m_mutex.unlock();
}
