#pragma once
// A bus of simulated controllers on one line (a pseudo-terminal for a serial
// bus, a TCP connection for the controllers at one network address). It
// takes the station's frames apart, records every one of them (clock frames
// and frames with a bad checksum included; neither is ever answered), and
// lets the controller whose unit a command names answer it by its script.
//
// Two ways to run it:
// - start(): a thread of its own answers as frames arrive, pausing in real
//   time where a script asks for delays (benchmarks, the standalone program);
// - service(now): a test drives it step by step on the test's own clock:
//   each call reads what the station has sent, answers it, and writes the
//   reply pieces that are due by then. A reply "5 s late" then costs no
//   real time.

#include "SimController.h"
#include "SimTransport.h"

#include <QList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace sim {

class Bus
{
public:
    // A bus on a fresh pseudo-terminal.
    Bus();
    explicit Bus(std::unique_ptr<Transport> transport);
    ~Bus();
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    // The device path (the address) the station opens.
    QString deviceName() const { return m_transport->name(); }
    Transport &transport() { return *m_transport; }

    // Adds a controller (or returns the one already at that unit).
    Controller &addController(int unit);
    Controller *controller(int unit);

    void start();
    void stop();

    // Step by step: reads what the station sent, first waiting (up to waitMs
    // of real time) until `expectReceived` bytes have come in all told;
    // answers complete frames as of nowMs; writes the reply pieces due by
    // nowMs. Returns how many bytes it wrote.
    int service(qint64 nowMs, quint64 expectReceived = 0, int waitMs = 2000);
    // True when a reply piece is still to be written (a reply held until
    // the station's next frame counts once that frame has come).
    bool hasPending() const;

    QList<Frame> frames() const;
    int frameCount() const;
    bool waitForFrames(int count, int ms) const;
    void clearFrames();

    quint64 receivedCount() const { return m_received; }
    quint64 sentCount() const { return m_sent; }

private:
    struct Outgoing
    {
        qint64 dueMs = 0;
        QByteArray bytes;
        bool hangUp = false;
    };

    void take(const QByteArray &bytes, qint64 nowMs);
    int writeDue(qint64 nowMs);
    void run();

    std::unique_ptr<Transport> m_transport;
    FrameParser m_parser;
    std::map<int, std::unique_ptr<Controller>> m_controllers;
    mutable std::mutex m_lock; // frames and outgoing pieces
    mutable std::condition_variable m_framesChanged;
    QList<Frame> m_frames;
    std::deque<Outgoing> m_outgoing;
    // Replies held until the station's next command frame; dueMs is the
    // pause before each piece.
    std::deque<Outgoing> m_held;
    std::atomic<quint64> m_received { 0 };
    std::atomic<quint64> m_sent { 0 };
    std::thread m_thread;
    std::atomic<bool> m_running { false };
};

} // namespace sim
