#pragma once
// The station's 32 TCP unit sockets, owned by the communication object: one
// per network address of controllers reached over TCP, handed out as the
// controller table is loaded and kept for the whole run. Controllers at the
// same address (written in any letter case) share one socket, and its port is
// the one the first of them gave.
//
// The socket poll thread keeps them connected: every 30 s it opens again
// each socket that is not active, gives it 200 ms, and learns which ones are
// still down (their controllers are then offline). In between, a socket that
// is down stays down: commands to its controllers get 7 at once.
//
// Commands to a TCP controller, from the poll thread or from a bus link's
// TCP route, go through SendCommand: one framed command, once, whatever the
// raw and retry wishes of the caller (the TCP controllers have no raw
// commands and the poll passes do the retrying).

#include "comm/link/BusLink.h"
#include "comm/link/CommResult.h"
#include "comm/link/CommTimer.h"

#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class FrameScrambler;
class TUnitSocket;

// What the TCP route needs to know of a unit; the communication object
// answers it from its controller table.
struct TcpUnitRoute
{
    int SocketIndex = -1;
    bool LongCardNumbers = false; // address byte 0x89 (else 0x88)
};

class UnitSockets
{
public:
    static constexpr int SocketCount = 32;
    static constexpr int ReconnectIntervalMs = 30000;
    // What an opened socket is given to connect before it counts as down.
    static constexpr int OpenSettleMs = 200;

    explicit UnitSockets(CommTimer &timer = CommTimer::system());
    ~UnitSockets();
    UnitSockets(const UnitSockets &) = delete;
    UnitSockets &operator=(const UnitSockets &) = delete;

    TUnitSocket &socket(int index);
    // Applies to every socket.
    void setScrambler(const FrameScrambler &scrambler);

    // The socket of an address: the one that already has it, else the first
    // free one, which is reserved for it with this port. -1 for an empty
    // address or when all 32 are taken.
    int FindUnitSocket(const QString &address, int port);

    // True when more than 30 s have passed since the last reconnection pass
    // (or since the sockets were made).
    bool ReconnectDue() const;
    // Opens again every reserved socket that is not active. Returns the
    // indexes of those that are still not active 200 ms after their opening.
    QList<int> ReconnectSockets();
    // Takes note of what happened on every reserved socket (connections made,
    // failed or closed by the other end).
    void PumpSockets();

    // One command to a TCP unit: 7 when it has no socket or its socket is
    // not active, else the result of the socket's Transact.
    CommResult SendCommand(int socketIndex, int unit, bool longCardNumbers, QByteArray &reply, const QByteArray &data,
        quint8 replySeed, quint8 sendSeed, const QByteArray &command);
    // The TCP route of a bus link (BusLink::setTcpRoute), the units looked up
    // through lookup.
    BusLink::Route tcpRoute(std::function<TcpUnitRoute(int unit)> lookup);

private:
    CommTimer &m_timer;
    std::array<std::unique_ptr<TUnitSocket>, SocketCount> m_sockets;
    std::mutex m_reserveLock; // FindUnitSocket against itself
    std::atomic<qint64> m_lastReconnectMs;
};
