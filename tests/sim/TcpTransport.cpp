/*
 * Carries the station's bytes over one loopback TCP connection, through non-blocking sockets.
 * Waiting, reading and writing each take in pending connections first, so a reconnecting station
 * replaces the old client before any byte moves. The mask is applied at the edge, after receiving
 * and before sending, so callers see only plain bytes.
 */
#include "SimTransport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

// XOR undoes itself, so one function serves both directions: with mask 0x5A, 0x0F becomes 0x55 and
// 0x55 becomes 0x0F again.
QByteArray masked(const QByteArray &bytes, quint8 mask)
{
    QByteArray out(bytes);
    if (mask)
        for (char &c : out)
            c = char(quint8(c) ^ mask);
    return out;
}

} // namespace

TcpTransport::TcpTransport(quint8 mask, int port)
    : m_mask(mask)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // getsockname reads back the port actually bound, which is the only way to learn it when port
    // is 0.
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
}

TcpTransport::~TcpTransport()
{
    hangUp();
    if (m_listener >= 0)
        ::close(m_listener);
}

void TcpTransport::acceptPending()
{
    if (m_listener < 0)
        return;
    // With several connections waiting, the last one accepted stays; each is counted. The
    // non-blocking listener ends the loop.
    for (;;) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        hangUp();
        m_client = client;
        ++m_accepted;
    }
}

void TcpTransport::hangUp()
{
    // The exchange hands the descriptor to one caller only, so it cannot be closed twice.
    const int client = m_client.exchange(-1);
    if (client >= 0)
        ::close(client);
}

bool TcpTransport::waitReadable(int ms)
{
    acceptPending();
    struct pollfd watch[2] = { { m_listener, POLLIN, 0 }, { m_client, POLLIN, 0 } };
    const int count = m_client >= 0 ? 2 : 1;
    if (::poll(watch, nfds_t(count), ms) <= 0)
        return false;
    acceptPending();
    // A call that began without a client returns false even if it has just accepted one; the next
    // call watches it.
    return count == 2 && (watch[1].revents & POLLIN);
}

QByteArray TcpTransport::read()
{
    acceptPending();
    QByteArray bytes;
    char buffer[4096];
    while (m_client >= 0) {
        const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes received before the close are still returned below.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            hangUp(); // the station closed its side
        break;
    }
    return masked(bytes, m_mask);
}

bool TcpTransport::write(const QByteArray &bytes)
{
    acceptPending();
    if (m_client < 0)
        return false;
    const QByteArray wire = masked(bytes, m_mask);
    qsizetype done = 0;
    // Counts waits in a row without progress, about 1 ms each; the 1000th gives up, and part of
    // the bytes may already be sent.
    int stalls = 0;
    while (done < wire.size()) {
        const ssize_t n = ::send(m_client, wire.constData() + done, size_t(wire.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            stalls = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && ++stalls < 1000) {
            struct pollfd watch = { m_client, POLLOUT, 0 };
            ::poll(&watch, 1, 1);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace sim
