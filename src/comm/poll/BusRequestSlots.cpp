/*
 * Hands one command per unit from a waiting caller to a poll thread and the result back. Queue
 * parks it, Take marks it running, Complete marks it done, and Queue then empties the slot. These
 * steps are made under one lock, and Queue waits between its looks at the state.
 */
#include "comm/poll/BusRequestSlots.h"

#include <chrono>

CommResult BusRequestSlots::Queue(
    const CommandRequest &request, QByteArray &reply, CommTimer &timer, const std::function<void()> &whileWaiting)
{
    Q_ASSERT(request.unit >= 0 && request.unit < Units);
    reply.clear();
    Slot &slot = m_slots[size_t(request.unit)];
    std::unique_lock lock(m_lock);
    ++m_busy;
    slot = Slot();
    slot.request = request;
    slot.state = State::Parked;
    const qint64 start = timer.elapsedMs();
    for (;;) {
        if (slot.state == State::Done) {
            reply = slot.reply;
            const CommResult result = slot.result;
            slot = Slot();
            --m_busy;
            return result;
        }
        // Only a parked command may be withdrawn. Once it is running, the slot must stay as it is
        // until Complete fills it.
        if (slot.state == State::Parked && timer.elapsedMs() - start >= TakeBoundMs) {
            // No poll thread is polling this bus: the command never went out.
            slot = Slot();
            --m_busy;
            return CommTimeout;
        }
        if (whileWaiting) {
            // Released during the callback, so that Take and Complete are not held up by it. A
            // notify missed meanwhile costs at most one PassMs, as the wait below is bounded.
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
        m_changed.wait_for(lock, std::chrono::milliseconds(BusLink::PassMs));
    }
}

bool BusRequestSlots::Take(int unit, CommandRequest &request)
{
    if (unit < 0 || unit >= Units)
        return false;
    const std::lock_guard lock(m_lock);
    Slot &slot = m_slots[size_t(unit)];
    if (slot.state != State::Parked)
        return false;
    slot.state = State::Running;
    request = slot.request;
    return true;
}

void BusRequestSlots::Complete(int unit, CommResult result, const QByteArray &reply)
{
    {
        const std::lock_guard lock(m_lock);
        Slot &slot = m_slots[size_t(unit)];
        if (slot.state != State::Running)
            return;
        slot.result = result;
        slot.reply = reply;
        slot.state = State::Done;
    }
    m_changed.notify_all();
}
