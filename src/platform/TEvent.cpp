#include "platform/TEvent.h"

#include <chrono>

TEvent::TEvent(ResetMode mode, bool initiallySet)
    : m_mode(mode)
    , m_set(initiallySet)
{ }

void TEvent::SetEvent()
{
    {
        std::lock_guard lock(m_lock);
        m_set = true;
    }
    // One waiter is enough for an auto-reset event: the first one through
    // clears it again for the others.
    if (m_mode == AutoReset)
        m_changed.notify_one();
    else
        m_changed.notify_all();
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(m_lock);
    m_set = false;
}

bool TEvent::WaitFor(int ms)
{
    std::unique_lock lock(m_lock);
    const auto isSet = [this] { return m_set; };
    if (ms < 0)
        m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), isSet))
        return false;
    if (m_mode == AutoReset)
        m_set = false;
    return true;
}
