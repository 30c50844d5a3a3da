#pragma once
// The point at which the poll threads of both buses stop while something
// must not be disturbed by them (the card holder table being rebuilt). A poll
// thread runs each pass between enterPass() and leavePass(); pause() makes
// new passes wait and returns once no pass is running, resume() lets them go
// on. Pauses nest: the threads go on after the last resume().

#include <condition_variable>
#include <mutex>

class PollPause
{
public:
    void pause();
    void resume();
    bool paused() const;

    // Poll thread side: waits while paused, then counts the pass as running.
    void enterPass();
    void leavePass();

    // pause() for a scope, resume() however the scope is left.
    class Guard
    {
    public:
        explicit Guard(PollPause &pause)
            : m_pause(pause)
        {
            m_pause.pause();
        }
        ~Guard() { m_pause.resume(); }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        PollPause &m_pause;
    };

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_pauses = 0;
    int m_running = 0;
};
