/*
 * Stands in for a serial line with a pseudo-terminal: the simulator works the master end while the
 * station opens the slave, by its device name or through a symbolic link. Plugging in again may
 * give another device name, so the link is moved along whenever the pair is opened, closed or
 * given a new link path. Both descriptors are -1 while unplugged, and the other methods test the
 * master for that.
 */
#include "SimTransport.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

// Removes the link only while it still points at the given device; a plain file, or a link that
// now leads elsewhere, stays.
bool removeLinkTo(const QString &link, const QString &device)
{
    const QByteArray path = QFile::encodeName(link);
    char target[4096];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    if (length < 0 || QFile::decodeName(QByteArray(target, int(length))) != device)
        return false;
    return ::unlink(path.constData()) == 0;
}

PtyTransport::PtyTransport()
{
    plugIn();
}

PtyTransport::~PtyTransport()
{
    unplug();
}

bool PtyTransport::plugIn()
{
    unplug();
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return false;
    }
    // Raw mode keeps the terminal layer from echoing or translating the binary frames. The master
    // must not block, as read() goes on until nothing is left.
    struct termios raw;
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_name = QString::fromLocal8Bit(name);
    relink();
    return true;
}

void PtyTransport::unplug()
{
    if (m_master >= 0)
        ::close(m_master);
    // Holding the slave open until now keeps the master usable while the station closes and
    // reopens its end.
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_link.isEmpty())
        removeLinkTo(m_link, m_name);
}

void PtyTransport::setLink(const QString &path)
{
    if (!m_link.isEmpty())
        removeLinkTo(m_link, m_name);
    m_link = path;
    relink();
}

void PtyTransport::relink()
{
    if (m_link.isEmpty() || m_master < 0)
        return;
    QFile::remove(m_link);
    QFile::link(m_name, m_link);
}

bool PtyTransport::waitReadable(int ms)
{
    if (m_master < 0)
        return false;
    struct pollfd fd = { m_master, POLLIN, 0 };
    return ::poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN);
}

QByteArray PtyTransport::read()
{
    QByteArray bytes;
    if (m_master < 0)
        return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return bytes;
}

bool PtyTransport::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    qsizetype done = 0;
    int stalls = 0;
    // A write may take only part of the bytes. Each stall waits up to 1 ms, and the 1000th in a
    // row gives up; any progress starts the count again.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            stalls = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR) && ++stalls < 1000) {
            struct pollfd fd = { m_master, POLLOUT, 0 };
            ::poll(&fd, 1, 1);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace sim
