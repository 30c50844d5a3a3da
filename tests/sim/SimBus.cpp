/*
 * Carries frames from the transport to the simulated controllers and their replies back. Bytes go
 * through the parser, complete frames are recorded, and the addressed controller's answer is cut
 * into pieces that wait in a queue until they are due. Either the bus's own thread or a caller of
 * service() drives this, the first on real time and the second on the time passed in. The lock
 * guards the frames, the controllers and both queues, and is released while a controller answers
 * or the transport writes.
 */
#include "SimBus.h"

#include <chrono>

namespace sim {

namespace {

qint64 realMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Bus::Bus()
    : Bus(std::make_unique<PtyTransport>())
{ }

// The parser's setting is read from m_transport, which is declared before m_parser and so is
// already set.
Bus::Bus(std::unique_ptr<Transport> transport)
    : m_transport(std::move(transport))
    , m_parser(m_transport->framesHaveTrailer())
{ }

Bus::~Bus()
{
    stop();
}

Controller &Bus::addController(int unit)
{
    // The map owns each controller through a pointer, so a reference handed out stays good when
    // more units are added.
    std::lock_guard lock(m_lock);
    auto &slot = m_controllers[unit];
    if (!slot)
        slot = std::make_unique<Controller>(unit);
    return *slot;
}

Controller *Bus::controller(int unit)
{
    std::lock_guard lock(m_lock);
    auto found = m_controllers.find(unit);
    return found == m_controllers.end() ? nullptr : found->second.get();
}

void Bus::start()
{
    if (m_running.exchange(true))
        return;
    m_thread = std::thread([this] { run(); });
}

void Bus::stop()
{
    // The exchange lets one call alone join the thread, and makes a stop without a start harmless.
    // The thread sees the flag after its current round, whose wait for input is at most 10 ms.
    if (!m_running.exchange(false))
        return;
    m_thread.join();
}

void Bus::run()
{
    while (m_running) {
        qint64 now = realMs();
        writeDue(now);
        int waitMs = 10;
        {
            std::lock_guard lock(m_lock);
            // Sleeps no longer than the first piece allows: due in 3 ms waits 3, overdue waits 0,
            // due in 500 waits 10.
            if (!m_outgoing.empty())
                waitMs = int(qBound(qint64(0), m_outgoing.front().dueMs - now, qint64(10)));
        }
        if (waitMs > 0)
            m_transport->waitReadable(waitMs);
        const QByteArray bytes = m_transport->read();
        if (!bytes.isEmpty())
            take(bytes, realMs());
    }
}

int Bus::service(qint64 nowMs, quint64 expectReceived, int waitMs)
{
    // The wait runs on real time even though answers are timed by nowMs. expectReceived is
    // compared with the total since the bus was made, not with this call's bytes; with 0 there is
    // one read and no wait.
    const qint64 deadline = realMs() + waitMs;
    for (;;) {
        const QByteArray bytes = m_transport->read();
        if (!bytes.isEmpty())
            take(bytes, nowMs);
        const qint64 left = deadline - realMs();
        if (m_received >= expectReceived || left <= 0)
            break;
        m_transport->waitReadable(int(left));
    }
    return writeDue(nowMs);
}

bool Bus::hasPending() const
{
    std::lock_guard lock(m_lock);
    return !m_outgoing.empty();
}

void Bus::take(const QByteArray &bytes, qint64 nowMs)
{
    // Counts raw bytes, so parts of unfinished frames help to satisfy service() too.
    m_received += quint64(bytes.size());
    QList<Frame> complete;
    m_parser.feed(bytes, nowMs, complete);
    for (const Frame &frame : complete) {
        Controller *unit = nullptr;
        {
            std::lock_guard lock(m_lock);
            m_frames.append(frame);
            if (frame.kind == Frame::Command && !m_held.empty()) {
                // The station has moved on: what was held back comes now,
                // before the answer to this frame.
                qint64 due = m_outgoing.empty() ? nowMs : qMax(nowMs, m_outgoing.back().dueMs);
                // A held piece carries its pause, which becomes a due time here: with nothing
                // queued at 1000, pauses of 100 and 50 give 1100 and 1150.
                for (Outgoing &piece : m_held) {
                    due += piece.dueMs;
                    piece.dueMs = due;
                    m_outgoing.push_back(piece);
                }
                m_held.clear();
            }
            if (frame.kind == Frame::Command && frame.checksumOk && frame.unitByteOk) {
                auto found = m_controllers.find(frame.unit);
                if (found != m_controllers.end())
                    unit = found->second.get();
            }
        }
        // Wakes waitForFrames() as soon as the frame is recorded, which is before its answer has
        // been made.
        m_framesChanged.notify_all();
        if (!unit)
            continue;
        QByteArray text;
        const Reply how = unit->answer(frame, text);
        std::lock_guard lock(m_lock);
        if (how.holdUntilNextFrame) {
            for (const Piece &piece : deliver(text, how))
                m_held.push_back({ piece.delayMs, piece.bytes, piece.hangUp });
            continue;
        }
        // A controller answers one frame after the other.
        qint64 due = m_outgoing.empty() ? nowMs : qMax(nowMs, m_outgoing.back().dueMs);
        // Delays add up from the last queued piece, which keeps the queue in due order: behind a
        // piece due at 5000, delays of 20 and 30 give 5020 and 5050. writeDue() relies on this
        // when it looks at the front alone.
        for (const Piece &piece : deliver(text, how)) {
            due += piece.delayMs;
            m_outgoing.push_back({ due, piece.bytes, piece.hangUp });
        }
    }
}

int Bus::writeDue(qint64 nowMs)
{
    int written = 0;
    for (;;) {
        Outgoing piece;
        {
            std::lock_guard lock(m_lock);
            if (m_outgoing.empty() || m_outgoing.front().dueMs > nowMs)
                break;
            // The piece leaves the queue before it is written, so one the transport refuses is
            // dropped and not counted as sent.
            piece = m_outgoing.front();
            m_outgoing.pop_front();
        }
        const QByteArray &bytes = piece.bytes;
        if (piece.hangUp) {
            m_transport->hangUp();
        } else if (m_transport->write(bytes)) {
            written += int(bytes.size());
            m_sent += quint64(bytes.size());
        }
    }
    return written;
}

QList<Frame> Bus::frames() const
{
    std::lock_guard lock(m_lock);
    return m_frames;
}

int Bus::frameCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_frames.size());
}

bool Bus::waitForFrames(int count, int ms) const
{
    std::unique_lock lock(m_lock);
    // The count covers all frames since the last clearFrames(), so frames already there can end
    // the wait at once. False means the time ran out.
    return m_framesChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_frames.size() >= count; });
}

void Bus::clearFrames()
{
    std::lock_guard lock(m_lock);
    m_frames.clear();
}

} // namespace sim
