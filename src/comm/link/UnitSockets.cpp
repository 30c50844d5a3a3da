/*
 * Keeps a fixed table of sockets, gives each network address one index into it and sends unit
 * commands by that index. FindUnitSocket reserves an entry; ReconnectSockets and PumpSockets act
 * on reserved entries alone, so a socket is opened here only after its address was given. The
 * route made by tcpRoute looks the unit up first and then ends in the same SendCommand.
 */
#include "comm/link/UnitSockets.h"

#include "comm/link/FrameScrambler.h"
#include "comm/link/TUnitSocket.h"

UnitSockets::UnitSockets(CommTimer &timer)
    : m_timer(timer)
    , m_lastReconnectMs(timer.elapsedMs())
{
    for (auto &socket : m_sockets)
        socket = std::make_unique<TUnitSocket>(timer);
}

UnitSockets::~UnitSockets() = default;

TUnitSocket &UnitSockets::socket(int index)
{
    Q_ASSERT(index >= 0 && index < SocketCount);
    return *m_sockets[size_t(index)];
}

void UnitSockets::setScrambler(const FrameScrambler &scrambler)
{
    for (auto &socket : m_sockets)
        socket->setScrambler(scrambler);
}

int UnitSockets::FindUnitSocket(const QString &address, int port)
{
    if (address.isEmpty())
        return -1;
    // Held over both the search and the reservation, so that two callers with the same new address
    // cannot reserve a socket each.
    std::lock_guard lock(m_reserveLock);
    for (int i = 0; i < SocketCount; ++i)
        if (m_sockets[size_t(i)]->Address().compare(address, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < SocketCount; ++i) {
        TUnitSocket &candidate = *m_sockets[size_t(i)];
        if (!candidate.InUse() && candidate.Address().isEmpty()) {
            candidate.Reserve(address, port);
            return i;
        }
    }
    return -1;
}

bool UnitSockets::ReconnectDue() const
{
    return m_timer.elapsedMs() - m_lastReconnectMs > ReconnectIntervalMs;
}

QList<int> UnitSockets::ReconnectSockets()
{
    // Noted before the opens, so the interval runs from the start of the pass. The sockets are
    // opened one after another: with all 32 down, the waits alone hold the caller for 32 x 200 =
    // 6400 ms.
    m_lastReconnectMs = m_timer.elapsedMs();
    QList<int> down;
    for (int i = 0; i < SocketCount; ++i) {
        TUnitSocket &socket = *m_sockets[size_t(i)];
        if (!socket.InUse())
            continue;
        // An attempt that has been pending too long ends here and is made anew.
        socket.Pump();
        if (socket.Active())
            continue;
        socket.Open();
        m_timer.sleep(OpenSettleMs);
        socket.Pump();
        if (!socket.Active())
            down.append(i);
    }
    return down;
}

void UnitSockets::PumpSockets()
{
    for (auto &socket : m_sockets)
        if (socket->InUse())
            socket->Pump();
}

CommResult UnitSockets::SendCommand(int socketIndex, int unit, bool longCardNumbers, QByteArray &reply,
    const QByteArray &data, quint8 replySeed, quint8 sendSeed, const QByteArray &command)
{
    reply.clear();
    if (socketIndex < 0 || socketIndex >= SocketCount)
        return CommSocketUnavailable;
    TUnitSocket &target = socket(socketIndex);
    if (!target.Active())
        return CommSocketUnavailable;
    return target.Transact(
        unit, reply, data, command, replySeed, sendSeed, longCardNumbers ? BusLink::AddrCMode : BusLink::AddrNormal);
}

BusLink::Route UnitSockets::tcpRoute(std::function<TcpUnitRoute(int unit)> lookup)
{
    // The route holds this object by its address and must not be called after it is gone. The
    // lookup runs for each command, so a changed socket index counts from the next command on.
    return [this, lookup = std::move(lookup)](const CommandRequest &request, QByteArray &reply) {
        const TcpUnitRoute unit = lookup(request.unit);
        return SendCommand(unit.SocketIndex, request.unit, unit.LongCardNumbers, reply, request.data, request.replySeed,
            request.sendSeed, request.command);
    };
}
