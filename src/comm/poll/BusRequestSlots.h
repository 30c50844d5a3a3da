#pragma once
// The request slots of one bus: where a command of the user interface waits
// for the bus's poll thread to run it between two polls, so that the
// interface never talks to the port itself while the poll thread does. The
// caller parks the command in its unit's slot and waits; the poll thread
// takes it at its next visit of that unit, runs it and hands the result
// back. While a command is parked or running the bus is busy: the poll and
// clock threads send nothing else on it.
//
// A caller does not wait for ever: a command that no poll thread has taken
// within the longest reply wait of the bus is withdrawn and gets a time-out.
// Once taken, it is waited for until it is done (its own reply waits bound it).

#include "comm/link/BusLink.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class BusRequestSlots
{
public:
    static constexpr int Units = 16;
    // How long a parked command waits to be taken, on the bus's timer.
    static constexpr qint64 TakeBoundMs = qint64(BusLink::LongIdlePasses) * BusLink::PassMs;

    // Caller side: parks the request and waits for its result. whileWaiting
    // runs between the checks (the user interface's messages).
    CommResult Queue(const CommandRequest &request, QByteArray &reply, CommTimer &timer,
        const std::function<void()> &whileWaiting = {});

    // Poll thread side: takes the unit's parked request, if any.
    bool Take(int unit, CommandRequest &request);
    // Hands the result of a taken request back to its caller.
    void Complete(int unit, CommResult result, const QByteArray &reply);

    bool BusBusy() const { return m_busy.load() > 0; }

private:
    enum class State { Empty, Parked, Running, Done };
    struct Slot
    {
        State state = State::Empty;
        CommandRequest request;
        QByteArray reply;
        CommResult result = CommTimeout;
    };

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::array<Slot, Units> m_slots;
    std::atomic<int> m_busy { 0 };
};
