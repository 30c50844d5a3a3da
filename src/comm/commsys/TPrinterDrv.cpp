#include "comm/commsys/TPrinterDrv.h"

#include "platform/CodePage.h"
#include "store/Station.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

TPrinterDrv::TPrinterDrv()
    : m_portWait(
        [](std::timed_mutex &portMutex) { return portMutex.try_lock_for(std::chrono::milliseconds(PortWaitMs)); })
{
    setPrinterPort(PLPT1);
}

TPrinterDrv::~TPrinterDrv()
{
    closeDevice();
}

TPrinterPort TPrinterDrv::PrinterPort() const
{
    const std::lock_guard guard(m_stateLock);
    return m_printerPort;
}

void TPrinterDrv::setPrinterPort(TPrinterPort port)
{
    const QString path = DevicePath(port);
    const std::lock_guard guard(m_stateLock);
    m_printerPort = port;
    m_devicePath = path;
}

QString TPrinterDrv::devicePath() const
{
    const std::lock_guard guard(m_stateLock);
    return m_devicePath;
}

QString TPrinterDrv::DevicePath(TPrinterPort port)
{
    const int number = port == PLPT2 ? 2 : 1;
    const QString fallback = QStringLiteral("/dev/lp%1").arg(number - 1);
    Station *station = Station::current();
    if (!station)
        return fallback;
    const QString path
        = station->settings().readString(QStringLiteral("Printer"), QStringLiteral("LPT%1").arg(number)).trimmed();
    return path.isEmpty() ? fallback : path;
}

int TPrinterDrv::InitPrinter()
{
    if (!waitForPort())
        return 0;
    const std::lock_guard port(m_portMutex, std::adopt_lock);
    if (!ensureOpen())
        return 0;
    // The lp driver pulses the printer's init line itself; other devices
    // have nothing to reset.
    if (m_hasStatus)
        ::ioctl(m_fd, LPRESET);
    return 1;
}

void TPrinterDrv::PrintLine(const QString &text)
{
    if (!m_enablePrinting)
        return;
    const QByteArray line = CodePage::encode(text).left(MaxLineLength) + QByteArrayLiteral("\r\n");

    const std::lock_guard guard(m_queueLock);
    // A line the printer has begun stays: dropping it would leave half a line
    // on the paper. Lines are short, so the queue always has room once the
    // others are gone.
    while (m_queuedBytes + line.size() > QueueSize && !m_lines.empty()) {
        const bool keepFirst = m_headInProgress || m_headSent > 0;
        if (keepFirst && m_lines.size() == 1)
            break;
        const auto oldest = keepFirst ? m_lines.begin() + 1 : m_lines.begin();
        m_queuedBytes -= int(oldest->size());
        m_lines.erase(oldest);
    }
    m_lines.push_back(line);
    m_queuedBytes += int(line.size());
}

int TPrinterDrv::Service()
{
    int sent = 0;
    while (sent < MaxBytesPerService) {
        const QByteArray chunk = takeChunk(MaxBytesPerService - sent);
        if (chunk.isEmpty())
            break;
        const int written = writeToPrinter(chunk);
        consume(written);
        if (written <= 0)
            break;
        sent += written;
    }
    return sent;
}

int TPrinterDrv::queuedBytes() const
{
    const std::lock_guard guard(m_queueLock);
    return m_queuedBytes;
}

int TPrinterDrv::queuedLines() const
{
    const std::lock_guard guard(m_queueLock);
    return int(m_lines.size());
}

void TPrinterDrv::setPortWait(PortWait wait)
{
    m_portWait = std::move(wait);
}

QByteArray TPrinterDrv::takeChunk(int max)
{
    const std::lock_guard guard(m_queueLock);
    if (m_lines.empty())
        return QByteArray();
    m_headInProgress = true;
    return m_lines.front().mid(m_headSent, max);
}

void TPrinterDrv::consume(int count)
{
    const std::lock_guard guard(m_queueLock);
    m_headInProgress = false;
    if (m_lines.empty() || count <= 0)
        return;
    m_headSent += count;
    m_queuedBytes -= count;
    if (m_headSent >= m_lines.front().size()) {
        m_lines.pop_front();
        m_headSent = 0;
    }
}

int TPrinterDrv::writeToPrinter(const QByteArray &bytes)
{
    if (!waitForPort())
        return 0;
    const std::lock_guard port(m_portMutex, std::adopt_lock);
    if (!ensureOpen() || printerBusy())
        return 0;
    ssize_t n;
    do
        n = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
    while (n < 0 && errno == EINTR);
    if (n >= 0)
        return int(n);
    // A full device tries again next time; any other failure (the printer
    // unplugged, a full disk) opens the device afresh next time.
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        closeDevice();
    return 0;
}

bool TPrinterDrv::waitForPort()
{
    return m_portWait && m_portWait(m_portMutex);
}

bool TPrinterDrv::ensureOpen()
{
    const QString path = devicePath();
    if (m_fd >= 0 && path == m_openPath)
        return true;
    closeDevice();
    // Never blocking: the lp driver then neither refuses the open of an
    // offline printer nor waits in a write for a busy one. Appending keeps
    // earlier output when the "printer" is a plain file.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_openPath = path;
    // Only the parallel-port lp driver answers the status request with the
    // port's status register; a USB printer's driver answers it too, but
    // without a busy bit, so it counts as a device without status.
    struct stat info;
    m_hasStatus = ::fstat(m_fd, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == LP_MAJOR;
    return true;
}

bool TPrinterDrv::printerBusy() const
{
    if (!m_hasStatus)
        return false;
    int status = 0;
    if (::ioctl(m_fd, LPGETSTATUS, &status) != 0)
        return false; // no status to go by: the write decides
    // The busy line arrives inverted: bit 7 is clear while the printer is busy.
    return (status & LP_PBUSY) == 0;
}

void TPrinterDrv::closeDevice()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_openPath.clear();
    m_hasStatus = false;
}
