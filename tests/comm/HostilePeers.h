#pragma once
// What the hostile-peer checks need: the longest time the main thread's
// event loop went without turning, and a raw loopback TCP client on a thread
// of its own that sends what it is given and reads only if told to.

#include "HangBound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// The longest stretch of work the main thread did without its event loop
// turning, while the watch lives. Counted in the main thread's own CPU time,
// so that a loaded machine that leaves the test waiting for a core does not
// count as work the station did.
class MainThreadGapWatch
{
public:
    MainThreadGapWatch()
    {
        m_first = m_last = cpuMs();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = cpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_tick.start(5);
    }
    qint64 longestMs() const { return m_longest; }
    // All the main thread's work while the watch lives.
    qint64 totalMs() const { return cpuMs() - m_first; }
    // Runs the event loop for ms of real time, idle when there is nothing to do.
    void run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    static qint64 cpuMs()
    {
        timespec t = {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    QTimer m_tick;
    qint64 m_first = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A client of a loopback port. Sends its text (repeated until `total` bytes
// went, or stop) on a thread of its own; reads what comes only with
// `reads` set. Its receive buffer is small, as a client's that never reads.
class RawTcpClient
{
public:
    // hangUp: the connection is dropped once everything went, whatever the
    // server is still answering.
    RawTcpClient(quint16 port, QByteArray text, qint64 total, bool reads = false, bool hangUp = false)
        : m_text(std::move(text))
        , m_total(total)
        , m_reads(reads)
        , m_hangUp(hangUp)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
        m_thread = std::thread([this] { work(); });
    }
    ~RawTcpClient()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    bool connected() const { return m_connected; }
    qint64 sent() const { return m_sent; }
    qint64 received() const { return m_received; }
    bool done() const { return m_sent >= m_total; }

private:
    void work()
    {
        char buffer[4096];
        while (!m_stop && m_connected) {
            struct pollfd watch = { m_fd, short((m_sent < m_total ? POLLOUT : 0) | (m_reads ? POLLIN : 0)), 0 };
            if (::poll(&watch, 1, 10) <= 0)
                continue;
            if (watch.revents & POLLIN) {
                const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0)
                    m_received += n;
            }
            if ((watch.revents & POLLOUT) && m_sent < m_total) {
                const qint64 at = m_sent % m_text.size();
                const qint64 size = std::min<qint64>(m_text.size() - at, m_total - m_sent);
                const ssize_t n = ::send(m_fd, m_text.constData() + at, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n > 0)
                    m_sent += n;
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    return;
            }
            if (watch.revents & (POLLERR | POLLHUP))
                return;
            if (m_hangUp && m_sent >= m_total) {
                ::shutdown(m_fd, SHUT_RDWR);
                return;
            }
        }
    }

    int m_fd = -1;
    bool m_connected = false;
    const QByteArray m_text;
    const qint64 m_total;
    const bool m_reads;
    const bool m_hangUp;
    std::atomic<bool> m_stop { false };
    std::atomic<qint64> m_sent { 0 };
    std::atomic<qint64> m_received { 0 };
    std::thread m_thread;
};
