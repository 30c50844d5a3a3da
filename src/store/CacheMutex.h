#pragma once
// CacheMutex: the lock around one configuration cache of the station. Any
// thread may take it, and the thread that holds it may take it again. A
// caller that does not get it within one wait step writes a line to the text
// log and goes on waiting: nobody ever works on a cache without its lock, so
// two threads can never be in one cache at once, however long a holder keeps
// it.

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

class CacheMutex
{
public:
    static constexpr std::chrono::milliseconds DefaultWaitStep { 20000 };

    // name: what the log line calls the cache ("Time set cache").
    explicit CacheMutex(const QString &name);
    CacheMutex(const CacheMutex &) = delete;
    CacheMutex &operator=(const CacheMutex &) = delete;

    const QString &name() const { return m_name; }

    // Waits until the lock is taken, logging each wait step that ends without it.
    void lock();
    void unlock();

    // Tests shorten the step; it applies to waits that start afterwards.
    void setWaitStep(std::chrono::milliseconds step) { m_waitStepMs = step.count(); }
    std::chrono::milliseconds waitStep() const { return std::chrono::milliseconds(m_waitStepMs.load()); }

private:
    QString m_name;
    std::recursive_timed_mutex m_mutex;
    std::atomic<qint64> m_waitStepMs { DefaultWaitStep.count() };
};
