#pragma once
// Waits for a condition with the event loop running, up to the hang bound:
// tests wait on what they check, never on elapsed time alone.

#include "HangBound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template<typename Condition> bool waitUntil(Condition condition, int ms = kHangBoundMs)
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
