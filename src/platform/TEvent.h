#pragma once
// An event between threads of the station, as the communication object uses
// them to pause its socket poll thread: one thread sets it, another waits for
// it with a time limit. An auto-reset event lets exactly one wait through per
// SetEvent and clears itself in doing so; a manual-reset event stays set, and
// lets every wait through, until ResetEvent.

#include <condition_variable>
#include <mutex>

class TEvent
{
public:
    enum ResetMode { AutoReset, ManualReset };

    explicit TEvent(ResetMode mode, bool initiallySet = false);
    TEvent(const TEvent &) = delete;
    TEvent &operator=(const TEvent &) = delete;

    ResetMode resetMode() const { return m_mode; }

    void SetEvent();
    void ResetEvent();
    // True when the event is (or becomes) set within ms; 0 only looks, a
    // negative ms waits without a limit. An auto-reset event that lets the
    // wait through is clear again afterwards.
    bool WaitFor(int ms);

private:
    const ResetMode m_mode;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_set;
};
