#pragma once
// The TCP connection to the controllers at one network address. A controller
// whose site is a network site with remote type "C" keeps its bus and unit
// number but is reached through one of these instead of the serial bus;
// every controller at the same address shares the one connection (the
// communication object hands them out, see UnitSockets).
//
// The frame on TCP is the serial one without the trailing "3":
//     STX, address byte (0x89 long card numbers, else 0x88), 0x82,
//     unit byte (0x80 OR unit), command (2 characters), data, checksum, ETX
// and a raw frame (the clock) is STX, payload, checksum, ETX. With
// scrambling on (FrameScrambler, mode 2) every byte on the wire, STX and ETX
// included, is XORed with the mask in both directions.
//
// The connection is made without blocking: Open starts it, and the socket is
// active from then until an error or the other end closes it; it is
// connected once the connection is made. An error never raises: it closes
// the socket, and the next reconnection pass opens it again. A connection
// attempt still pending after ConnectLimitMs counts as failed, so that an
// address that does not answer is tried afresh at every pass.
//
// A connection carries the replies of several units one after the other, and
// a reply may come after the station has stopped waiting for it. So that
// such a reply never stands in for the answer to a later command, whatever
// has arrived is discarded before a command goes out (as the serial bus
// empties its receive ring), and the reply reader passes over a frame of
// another unit or another command.
//
// Threads: the socket poll thread polls through the socket and the main
// thread sends its commands through it. The socket's lock is held by a whole
// Transact (frame out, reply in) and by every send, so frames and replies of
// two threads never interleave on one connection; the second thread waits.
// The socket is a plain non-blocking descriptor watched with poll(): unlike a
// QTcpSocket it belongs to no thread and needs no event loop, so whichever
// thread holds the lock may use it.

#include "comm/link/CommResult.h"
#include "comm/link/CommTimer.h"
#include "comm/link/FrameScrambler.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>

class QDateTime;

class TUnitSocket
{
public:
    // The port of a site that gives none.
    static constexpr int DefaultPort = 7257;
    // How long a reply may stay silent, from the last byte received: polls
    // 2.5 s, the long commands (memory clear, card and bulk downloads) 6 s,
    // every other command 3 s. Reading looks for bytes every 200 ms.
    static constexpr int PollIdleMs = 2500;
    static constexpr int LongIdleMs = 6000;
    static constexpr int IdleMs = 3000;
    static constexpr int ReadPauseMs = 200;
    // However a peer talks, a reply that has not come is given up (result
    // 2) once reading it has taken three idle limits (a reply may pause just
    // short of the limit twice) or brought ReplyByteBudget bytes: a peer that
    // never stops sending holds the poll of the other units no longer than
    // a silent one.
    static constexpr int ReplyIdleLimits = 3;
    static constexpr int ReplyByteBudget = 64 * 1024;
    static constexpr int ConnectLimitMs = 20000;
    // The clock frame is checksummed like every other frame the station sends.
    static constexpr quint8 ClockSeed = 0xAA;

    explicit TUnitSocket(CommTimer &timer = CommTimer::system());
    ~TUnitSocket();
    TUnitSocket(const TUnitSocket &) = delete;
    TUnitSocket &operator=(const TUnitSocket &) = delete;

    // Reserved for an address; kept for the whole run.
    bool InUse() const { return m_inUse; }
    QString Address() const;
    int Port() const;
    void Reserve(const QString &address, int port);

    // The scrambling in force for what is sent and read from now on.
    void setScrambler(const FrameScrambler &scrambler);

    // Starts connecting to the reserved address (closing first whatever is
    // open). False, and not active, when it fails at once (an address that
    // names no one host, HostAddressProblem; a refused connection).
    bool Open();
    void Close();
    bool Active() const { return m_active; }
    bool Connected() const { return m_connected; }
    // Takes note of what happened on the connection meanwhile: an attempt
    // that succeeded or failed, the other end closing. Does nothing while
    // another thread is in a transaction on the socket.
    void Pump();

    // One command and its reply, under the socket's lock: what is waiting on
    // the connection is discarded, the frame sent and the reply of this unit
    // read. reply gets the reply text from STX up to the checksum, empty on
    // failure. Results: 4, 1 (checksum, or bytes that go on past the longest
    // reply without ending it), 2 (silence, or no reply within the reply's
    // bound), 5 (the connection was lost after
    // the frame had gone out), 7 (the frame could not be sent).
    CommResult Transact(int unit, QByteArray &reply, const QByteArray &data, const QByteArray &command,
        quint8 replySeed, quint8 sendSeed, quint8 addressByte);
    // False when the socket is not connected or did not take the whole frame.
    bool SendFrame(int unit, const QByteArray &data, const QByteArray &command, quint8 sendSeed, quint8 addressByte);
    bool SendRawFrame(quint8 seed, const QByteArray &payload);
    // The clock frame of a unit, set to at; no reply is read.
    bool SendClock(bool longCardNumbers, const QDateTime &at);
    // Collects the reply to command: 4, 1, 2 or 5. Frames that echo another
    // command, or (unit 0..15) whose unit byte is another unit's, are skipped.
    // The idle limit counts from the last byte received that is not NUL.
    CommResult ReadReply(QByteArray &reply, quint8 replySeed, const QByteArray &command, int unit = -1);

    static QByteArray Frame(
        quint8 addressByte, int unit, const QByteArray &command, const QByteArray &data, quint8 sendSeed);
    static QByteArray RawFrame(const QByteArray &payload, quint8 seed);
    static int IdleLimitMs(const QByteArray &command);
    static int ReplyBoundMs(const QByteArray &command) { return ReplyIdleLimits * IdleLimitMs(command); }
    // The port of a site: its T_PORTNO when that is a positive number, else
    // 7257.
    static int SitePort(const QString &portNo);

    // Bytes sent since the socket was made (tests playing the controller).
    quint64 sentCount() const { return m_sent; }

private:
    void refreshLocked();
    void closeLocked();
    bool sendLocked(const QByteArray &frame);
    // Takes in what has arrived, up to maxBytes.
    void receiveLocked(qsizetype maxBytes);
    void discardWaitingLocked();

    CommTimer &m_timer;
    // The socket's critical section; recursive, so that Transact may call the
    // public send and read operations.
    mutable std::recursive_mutex m_lock;

    mutable std::mutex m_reserveLock;
    QString m_address;
    int m_port = 0;
    std::atomic<bool> m_inUse { false };

    // Under m_lock.
    int m_fd = -1;
    qint64 m_openedAtMs = 0;
    // Received and not yet looked at, as it came off the wire; what came
    // before the other end closed stays until the socket is opened again.
    QByteArray m_inbox;
    FrameScrambler m_scrambler;

    std::atomic<bool> m_active { false };
    std::atomic<bool> m_connected { false };
    std::atomic<quint64> m_sent { 0 };
};
