#pragma once
// Waits for a condition with the event loop running, up to a generous bound:
// tests wait on what they check, never on elapsed time alone.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template<typename Condition> bool waitUntil(Condition condition, int ms = 30000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}
