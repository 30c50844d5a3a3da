#include "comm/link/TUnitSocket.h"

#include "comm/link/BusLink.h"
#include "comm/link/HostAddress.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Commands that may keep a controller busy for long before it answers.
bool isLongCommand(const QByteArray &command)
{
    static const char *const longCommands[] = { "80", "CA", "CB", "B0", "CR", "CQ", "CF" };
    for (const char *name : longCommands)
        if (command == name)
            return true;
    return false;
}

} // namespace

TUnitSocket::TUnitSocket(CommTimer &timer)
    : m_timer(timer)
{ }

TUnitSocket::~TUnitSocket()
{
    Close();
}

QString TUnitSocket::Address() const
{
    std::lock_guard lock(m_reserveLock);
    return m_address;
}

int TUnitSocket::Port() const
{
    std::lock_guard lock(m_reserveLock);
    return m_port;
}

void TUnitSocket::Reserve(const QString &address, int port)
{
    std::lock_guard lock(m_reserveLock);
    m_address = address;
    m_port = port;
    m_inUse = true;
}

void TUnitSocket::setScrambler(const FrameScrambler &scrambler)
{
    std::lock_guard lock(m_lock);
    m_scrambler = scrambler;
}

int TUnitSocket::SitePort(const QString &portNo)
{
    bool ok = false;
    const int port = portNo.trimmed().toInt(&ok);
    return ok && port > 0 ? port : DefaultPort;
}

int TUnitSocket::IdleLimitMs(const QByteArray &command)
{
    if (command == "A0")
        return PollIdleMs;
    return isLongCommand(command) ? LongIdleMs : IdleMs;
}

QByteArray TUnitSocket::Frame(
    quint8 addressByte, int unit, const QByteArray &command, const QByteArray &data, quint8 sendSeed)
{
    QByteArray frame = BusLink::ControllerFrame(addressByte, unit, command, data, sendSeed);
    frame.chop(1); // the serial line's trailing "3"
    return frame;
}

QByteArray TUnitSocket::RawFrame(const QByteArray &payload, quint8 seed)
{
    QByteArray frame = BusLink::RawFrame(payload, seed);
    frame.chop(1);
    return frame;
}

bool TUnitSocket::Open()
{
    std::lock_guard lock(m_lock);
    closeLocked();
    m_inbox.clear();
    QString address;
    int port = 0;
    {
        std::lock_guard reserve(m_reserveLock);
        // An address that names no one host (0.0.0.0 would reach this
        // machine) is never connected to.
        if (HostAddressProblem(m_address).isEmpty())
            address = NumericHostAddress(m_address);
        port = m_port;
    }
    if (address.isEmpty() || port <= 0 || port > 65535)
        return false;

    // Numeric addresses only: a name would need a look-up that can block.
    struct addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    struct addrinfo *found = nullptr;
    if (::getaddrinfo(address.toLatin1().constData(), QByteArray::number(port).constData(), &hints, &found) != 0
        || !found)
        return false;

    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::freeaddrinfo(found);
        return false;
    }
    // Frames are short and each waits for its answer: send them at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int rc;
    do {
        rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    } while (rc < 0 && errno == EINTR);
    const int error = rc < 0 ? errno : 0;
    ::freeaddrinfo(found);
    if (rc < 0 && error != EINPROGRESS) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_openedAtMs = m_timer.elapsedMs();
    m_active = true;
    m_connected = rc == 0;
    return true;
}

void TUnitSocket::Close()
{
    std::lock_guard lock(m_lock);
    closeLocked();
}

void TUnitSocket::closeLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_active = false;
    m_connected = false;
}

void TUnitSocket::Pump()
{
    std::unique_lock lock(m_lock, std::try_to_lock);
    if (lock.owns_lock())
        refreshLocked();
}

void TUnitSocket::refreshLocked()
{
    if (m_fd < 0)
        return;
    struct pollfd watch = { m_fd, short(m_connected ? POLLIN | POLLRDHUP : POLLOUT), 0 };
    int ready;
    do {
        ready = ::poll(&watch, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        closeLocked();
        return;
    }

    if (!m_connected) {
        if (watch.revents & (POLLOUT | POLLERR | POLLHUP)) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0
                || !(watch.revents & POLLOUT)) {
                closeLocked();
                return;
            }
            m_connected = true;
        } else if (m_timer.elapsedMs() - m_openedAtMs > ConnectLimitMs) {
            closeLocked();
        }
        return;
    }

    // A connection the other end has closed or broken: what it sent before
    // is not waited for by anyone, as no transaction is going on.
    if (watch.revents & (POLLERR | POLLHUP | POLLRDHUP))
        closeLocked();
}

void TUnitSocket::receiveLocked(qsizetype maxBytes)
{
    char buffer[512];
    while (m_fd >= 0 && m_inbox.size() < maxBytes) {
        const ssize_t n
            = ::recv(m_fd, buffer, size_t(std::min<qsizetype>(sizeof buffer, maxBytes - m_inbox.size())), 0);
        if (n > 0) {
            m_inbox.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // 0: the other end closed the connection; else an error.
        closeLocked();
    }
}

void TUnitSocket::discardWaitingLocked()
{
    m_inbox.clear();
    if (m_fd < 0 || !m_connected)
        return;
    // Bounded, for a peer that never stops sending: the reply reader cuts
    // such a stream itself.
    constexpr int MaxReads = 256;
    char buffer[4096];
    for (int reads = 0; reads < MaxReads && m_fd >= 0; ++reads) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // 0: the other end closed the connection; else an error.
        closeLocked();
    }
}

bool TUnitSocket::sendLocked(const QByteArray &frame)
{
    refreshLocked();
    if (!m_connected)
        return false;
    const QByteArray wire
        = m_scrambler.TcpScrambleOn() ? m_scrambler.ScrambleOut(frame, FrameScrambler::TcpMode) : frame;
    ssize_t n;
    do {
        n = ::send(m_fd, wire.constData(), size_t(wire.size()), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        m_sent += quint64(n);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        closeLocked();
    return n == wire.size();
}

bool TUnitSocket::SendFrame(
    int unit, const QByteArray &data, const QByteArray &command, quint8 sendSeed, quint8 addressByte)
{
    std::lock_guard lock(m_lock);
    return sendLocked(Frame(addressByte, unit, command, data, sendSeed));
}

bool TUnitSocket::SendRawFrame(quint8 seed, const QByteArray &payload)
{
    std::lock_guard lock(m_lock);
    return sendLocked(RawFrame(payload, seed));
}

bool TUnitSocket::SendClock(bool longCardNumbers, const QDateTime &at)
{
    return SendRawFrame(ClockSeed, BusLink::ClockFrame(longCardNumbers, at));
}

CommResult TUnitSocket::Transact(int unit, QByteArray &reply, const QByteArray &data, const QByteArray &command,
    quint8 replySeed, quint8 sendSeed, quint8 addressByte)
{
    std::lock_guard lock(m_lock);
    reply.clear();
    // A reply that came after its command had given up waiting (or the rest
    // of one that never ended) answers nothing asked from now on.
    refreshLocked();
    discardWaitingLocked();
    if (!SendFrame(unit, data, command, sendSeed, addressByte))
        return CommSocketUnavailable;
    return ReadReply(reply, replySeed, command, unit);
}

CommResult TUnitSocket::ReadReply(QByteArray &reply, quint8 replySeed, const QByteArray &command, int unit)
{
    std::lock_guard lock(m_lock);
    reply.clear();
    // Only an attempt may have finished meanwhile: a connection that has
    // closed since the frame went out is found by reading, so that a reply
    // sent just before the close is still taken.
    if (!m_connected)
        refreshLocked();
    if (!m_connected)
        return CommConnectionLost;

    const qint64 idleLimitMs = IdleLimitMs(command);
    const bool scrambled = m_scrambler.TcpScrambleOn();
    const bool anyUnit = unit < 0 || unit > 15;
    QByteArray text;
    const qint64 startMs = m_timer.elapsedMs();
    qint64 lastByteMs = startMs;
    qint64 received = 0;
    for (;;) {
        if (m_timer.elapsedMs() - startMs > ReplyBoundMs(command) || received >= ReplyByteBudget) {
            m_inbox.clear();
            return CommTimeout;
        }
        if (m_inbox.isEmpty())
            receiveLocked(ReplyByteBudget - received);
        if (!m_inbox.isEmpty()) {
            received += m_inbox.size();
            qsizetype used = 0;
            bool counted = false;
            while (used < m_inbox.size()) {
                char c = m_inbox.at(used++);
                if (scrambled)
                    c = char(m_scrambler.ScrambleByte(quint8(c), FrameScrambler::TcpMode));
                if (c == 0)
                    continue;
                counted = true;
                if (c == BusLink::STX) {
                    text = QByteArray(1, BusLink::STX);
                } else if (c == BusLink::ETX) {
                    if (BusLink::Checksum(replySeed, text) & 0x7F) {
                        m_inbox.remove(0, used);
                        return CommChecksumError;
                    }
                    if (text.size() >= 5 && text.mid(3, 2) == command
                        && (anyUnit || quint8(text.at(2)) == BusLink::UnitByte(unit))) {
                        m_inbox.remove(0, used);
                        reply = text.left(text.size() - 1);
                        return CommSuccess;
                    }
                    // The answer to another command or another unit, late, or
                    // a fragment.
                    text.clear();
                } else {
                    text.append(c);
                    if (text.size() > BusLink::MaxReplyLength) {
                        m_inbox.remove(0, used);
                        return CommChecksumError;
                    }
                }
            }
            m_inbox.clear();
            // A peer that sends nothing but NULs is as good as silent.
            if (counted)
                lastByteMs = m_timer.elapsedMs();
            continue;
        }
        // Bytes that came before the other end closed have been looked at.
        if (!m_connected)
            return CommConnectionLost;
        if (m_timer.elapsedMs() - lastByteMs > idleLimitMs)
            return CommTimeout;
        m_timer.waitForSocket(m_fd, ReadPauseMs);
    }
}
