/*
 * Each signal travels as one byte from onSignal through the socket pair to readPending, which
 * emits it from the event loop. The constructor publishes the write end before installing the
 * handlers, and the destructor restores the old handlers before withdrawing it, so an installed
 * handler finds a descriptor to write to.
 */
#include "platform/TerminationSignals.h"

#include <QList>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT };

// Where the handler writes; -1 while no object lives. A lock-free atomic is
// safe to read in a signal handler.
std::atomic<int> g_writeFd { -1 };
// Index for index with kSignals; put back by the destructor, or by a constructor that fails
// halfway.
struct sigaction g_previous[std::size(kSignals)];

void onSignal(int signalNumber)
{
    // write may change errno, and the interrupted code may be about to read its own.
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // Non-blocking: should the pair be full, the signals already in it
        // say the same.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

[[noreturn]] void failed(const char *what)
{
    throw std::runtime_error(std::string("TerminationSignals: ") + what + ": " + std::strerror(errno));
}

} // namespace

static_assert(std::atomic<int>::is_always_lock_free);

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (g_writeFd.load() >= 0)
        throw std::logic_error("TerminationSignals: one lives already");
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        failed("socketpair");
    m_readFd = fds[0];
    m_writeFd = fds[1];
    g_writeFd.store(m_writeFd);

    m_notifier = new QSocketNotifier(qintptr(m_readFd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts go on; the program ends its run
    // from the event loop.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        // When the second call fails, i is 1, so only kSignals[0] is put back before the
        // descriptors close.
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            // The clean-up calls may overwrite errno, from which failed makes its message.
            const int error = errno;
            for (size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &g_previous[j], nullptr);
            g_writeFd.store(-1);
            ::close(m_readFd);
            ::close(m_writeFd);
            errno = error;
            failed("sigaction");
        }
    }
}

TerminationSignals::~TerminationSignals()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_writeFd.store(-1);
    // Deleted before the descriptors close, so that it never watches a closed or reused number.
    delete m_notifier;
    ::close(m_readFd);
    ::close(m_writeFd);
}

void TerminationSignals::readPending()
{
    QList<int> signalNumbers;
    unsigned char bytes[64];
    // The socket is non-blocking: once empty, read gives -1 and ends the loop. With 70 bytes
    // waiting, the reads return 64, then 6.
    for (;;) {
        const ssize_t n = ::read(m_readFd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            signalNumbers.append(int(bytes[i]));
    }
    // A receiver may end the object.
    const QPointer<TerminationSignals> alive(this);
    for (const int signalNumber : signalNumbers) {
        if (!alive)
            return;
        emit received(signalNumber);
    }
}
