/*
 * Holds poll passes and pauses apart with two counters under one mutex, each side waiting for the
 * other's count to reach zero.
 */
#include "comm/poll/PollPause.h"

void PollPause::pause()
{
    std::unique_lock lock(m_lock);
    // Counted before the wait, so that no new pass can start while the running ones finish.
    ++m_pauses;
    m_changed.wait(lock, [this] { return m_running == 0; });
}

void PollPause::resume()
{
    {
        const std::lock_guard lock(m_lock);
        if (m_pauses > 0)
            --m_pauses;
    }
    m_changed.notify_all();
}

bool PollPause::paused() const
{
    const std::lock_guard lock(m_lock);
    return m_pauses > 0;
}

void PollPause::enterPass()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_pauses == 0; });
    ++m_running;
}

void PollPause::leavePass()
{
    {
        const std::lock_guard lock(m_lock);
        if (m_running > 0)
            --m_running;
    }
    m_changed.notify_all();
}
