#include "platform/ClockStepWatcher.h"

#include "platform/Clock.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstdint>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

ClockStepWatcher::ClockStepWatcher(QObject *parent)
    : QObject(parent)
{
    QPointer<ClockStepWatcher> self(this);
    m_listener = Clock::addStepListener([self] {
        if (!self)
            return;
        if (QThread::currentThread() == self->thread())
            self->stepAnnounced();
        else
            QMetaObject::invokeMethod(self, &ClockStepWatcher::stepAnnounced, Qt::QueuedConnection);
    });
#ifdef __linux__
    m_timerFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        armTimer();
        m_notifier = new QSocketNotifier(qintptr(m_timerFd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ClockStepWatcher::timerCancelled);
    }
#endif
}

ClockStepWatcher::~ClockStepWatcher()
{
    Clock::removeStepListener(m_listener);
    delete m_notifier;
#ifdef __linux__
    if (m_timerFd >= 0)
        ::close(m_timerFd);
#endif
}

void ClockStepWatcher::armTimer()
{
#ifdef __linux__
    // An absolute expiry that never comes: only a setting of the clock
    // wakes the descriptor, by cancelling the timer.
    itimerspec far {};
    far.it_value.tv_sec = time_t(4102444800LL); // 2100-01-01
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
#endif
}

void ClockStepWatcher::timerCancelled()
{
#ifdef __linux__
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_timerFd, &expirations, sizeof expirations);
    const bool cancelled = n < 0 && errno == ECANCELED;
    // A cancelled timer stays cancelled until it is set again.
    armTimer();
    // The station runs on a test clock: the machine's clock is not its time.
    if (cancelled && dynamic_cast<SystemClock *>(&Clock::current()))
        emit stepped();
#endif
}

void ClockStepWatcher::stepAnnounced()
{
    emit stepped();
}
