#include "comm/link/TSxComm32.h"

#include "platform/Clock.h"
#include "store/Station.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <future>
#include <iterator>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace {

constexpr int ChunkSize = 1024; // bytes taken from the transmit ring per write
constexpr int PauseAfterWriteMs = 6; // after each completed write, unless NoDTR
constexpr int PauseBeforeDtrMs = 3; // after the last byte, before DTR goes up again
constexpr int CloseWaitMs = 5000;

constexpr int kBaudRates[] = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000 };

QString openErrorText(const QString &name)
{
    return QStringLiteral("Error Opening Comm Port(") + name + QStringLiteral(")") + QStringLiteral("!");
}

} // namespace

// Handed from Open to the port thread: the thread says whether the device
// opened, and which worker now serves it.
struct SxPortStart
{
    std::promise<SxPortWorker *> opened;
};

// Lives in the port's thread beside its QSerialPort: takes what the device
// delivers into the receive ring, and sends what the transmit ring holds,
// chunk by chunk, with the DTR handling of a half-duplex bus.
class SxPortWorker : public QObject
{
public:
    SxPortWorker(TSxComm32 &port, QSerialPort &serial, QEventLoop &loop)
        : m_port(port)
        , m_serial(serial)
        , m_loop(loop)
    {
        connect(&m_serial, &QSerialPort::readyRead, this, [this] { readAvailable(); });
        connect(&m_serial, &QSerialPort::bytesWritten, this, [this](qint64 n) { written(n); });
        connect(&m_serial, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { failed(error); });
    }

    void quit() { m_loop.quit(); }

    // The write event: something was queued.
    void flush()
    {
        if (!m_busy)
            nextChunk();
    }

    void setDtr(bool on)
    {
        if (m_serial.isOpen() && !m_serial.setDataTerminalReady(on))
            m_serial.clearError();
    }
    void setRts(bool on)
    {
        if (m_serial.isOpen() && !m_serial.setRequestToSend(on))
            m_serial.clearError();
    }

private:
    bool noDtr() const { return m_port.m_noDtr; }

    void readAvailable()
    {
        const QByteArray bytes = m_serial.readAll();
        if (!bytes.isEmpty())
            m_port.noteReceived(bytes);
    }

    void nextChunk()
    {
        // Nothing is ever written to a device that has gone: what is queued
        // is dropped with the batch.
        if (!m_serial.isOpen()) {
            m_port.m_transmitRing.Clear();
            batchDone();
            return;
        }
        int count = 0;
        if (!m_port.m_transmitRing.ReadBlock(count, ChunkSize, m_chunk) || count <= 0) {
            batchDone();
            return;
        }
        m_busy = true;
        ++m_batch;
        if (m_serial.write(m_chunk, count) != count)
            writeFailed(QStringLiteral("Error to writing to CommFile"));
    }

    void written(qint64 count)
    {
        m_port.noteSent(count);
        if (!m_busy || m_serial.bytesToWrite() > 0)
            return;
        m_drainTimer.start();
        drain();
    }

    // The chunk has gone to the driver; wait until it has left the UART too,
    // since the line driver must not turn round under its last byte.
    void drain()
    {
        int queued = 0;
        if (m_serial.isOpen() && ::ioctl(int(m_serial.handle()), TIOCOUTQ, &queued) == 0 && queued > 0) {
            const int baud = qMax(TSxComm32::BaudRateValue(m_port.m_baudRate), 110);
            const qint64 limitMs = 50 + qint64(queued) * 10 * 1000 / baud;
            if (m_drainTimer.elapsed() < limitMs) {
                QTimer::singleShot(1, this, [this] { drain(); });
                return;
            }
        }
        if (noDtr())
            nextChunk();
        else
            QTimer::singleShot(PauseAfterWriteMs, this, [this] { nextChunk(); });
    }

    void batchDone()
    {
        m_busy = false;
        if (noDtr()) {
            m_port.noteTransmitIdle();
            return;
        }
        const quint64 batch = m_batch;
        QTimer::singleShot(PauseBeforeDtrMs, this, [this, batch] {
            // A frame queued meanwhile keeps the line its own.
            if (m_busy || batch != m_batch)
                return;
            setDtr(true);
            m_port.noteTransmitIdle();
        });
    }

    void writeFailed(const QString &message)
    {
        m_port.logError(message, errno);
        if (!noDtr())
            setDtr(true);
        m_busy = false;
        ++m_batch;
        // What is left of the batch waits for the next frame's write event.
        m_port.noteTransmitIdle(true);
    }

    void failed(QSerialPort::SerialPortError error)
    {
        switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::UnsupportedOperationError: // modem lines of a device without them
        case QSerialPort::TimeoutError:
            return;
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
        case QSerialPort::ResourceError:
            // The device went away, hung up or takes no more bytes (an
            // adapter pulled out, the other end of the line closed): stop
            // using it, since its notifier would fire for ever with the same
            // error. The port counts as failed, no longer open, until it is
            // closed or opened again; nothing more is written to it.
            m_port.logError(QStringLiteral("Device lost: ") + m_serial.errorString(), int(error));
            m_serial.close();
            m_port.noteFailed();
            if (m_busy)
                writeFailed(QStringLiteral("Error to writing to CommFile"));
            return;
        default:
            m_port.logError(m_serial.errorString(), int(error));
            break;
        }
        m_serial.clearError();
    }

    TSxComm32 &m_port;
    QSerialPort &m_serial;
    QEventLoop &m_loop;
    char m_chunk[ChunkSize];
    bool m_busy = false;
    quint64 m_batch = 0;
    QElapsedTimer m_drainTimer;
};

TSxComm32::TSxComm32()
{
    setCommPort(1);
}

TSxComm32::~TSxComm32()
{
    Close();
}

void TSxComm32::setCommPort(int comPort)
{
    m_commPort = qBound(1, comPort, MaxCommPort);
    m_devicePath = DevicePath(m_commPort);
}

QString TSxComm32::DevicePath(int comPort)
{
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
    Station *station = Station::current();
    if (!station)
        return fallback;
    const QString path
        = station->settings().readString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(comPort)).trimmed();
    return path.isEmpty() ? fallback : path;
}

int TSxComm32::BaudRateValue(TBaudRate rate)
{
    const int index = int(rate);
    return index >= 0 && index < int(std::size(kBaudRates)) ? kBaudRates[index] : 9600;
}

bool TSxComm32::Open()
{
    std::lock_guard guard(m_stateLock);
    closeLocked();
    openLog();
    if (m_commPort < 1 || m_commPort > MaxOpenablePort) {
        log(openErrorText(QString()));
        closeLog();
        throw ECommsError(openErrorText(QString()).toStdString());
    }
    const QString name = QStringLiteral("COM%1").arg(m_commPort);

    struct stat info;
    if (::stat(QFile::encodeName(m_devicePath).constData(), &info) == 0 && !S_ISCHR(info.st_mode)) {
        log(QStringLiteral("Not a character device: ") + m_devicePath);
        closeLog();
        return false;
    }

    auto start = std::make_shared<SxPortStart>();
    std::future<SxPortWorker *> opened = start->opened.get_future();
    QThread *thread = QThread::create([this, start] { runPort(start); });
    thread->start(QThread::HighestPriority);
    SxPortWorker *worker = opened.get();
    if (!worker) {
        thread->wait();
        delete thread;
        closeLog();
        throw ECommsError(openErrorText(name).toStdString());
    }
    m_thread = thread;
    m_worker = worker;
    m_failed = false;
    return true;
}

void TSxComm32::runPort(const std::shared_ptr<SxPortStart> &start)
{
    QSerialPort serial;
    serial.setPortName(m_devicePath);
    if (!serial.open(QIODevice::ReadWrite)) {
        logError(QStringLiteral("Error Opening Comm Port(") + m_devicePath + QStringLiteral(")"), int(serial.error()));
        start->opened.set_value(nullptr);
        return;
    }
    // A setting the device refuses is noted and the port stays open, as the
    // device keeps its previous setting.
    if (!serial.setBaudRate(BaudRateValue(m_baudRate)))
        logError(QStringLiteral("Unable to set the baud rate"), int(serial.error()));
    static constexpr QSerialPort::DataBits dataBits[]
        = { QSerialPort::Data5, QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7, QSerialPort::Data8 };
    if (m_dataBits == db4 || !serial.setDataBits(dataBits[m_dataBits]))
        logError(QStringLiteral("Unable to set the data bits"), int(serial.error()));
    static constexpr QSerialPort::Parity parities[] = { QSerialPort::NoParity, QSerialPort::OddParity,
        QSerialPort::EvenParity, QSerialPort::MarkParity, QSerialPort::SpaceParity };
    if (!serial.setParity(parities[m_parity]))
        logError(QStringLiteral("Unable to set the parity"), int(serial.error()));
    static constexpr QSerialPort::StopBits stopBits[]
        = { QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop };
    if (!serial.setStopBits(stopBits[m_stopBits]))
        logError(QStringLiteral("Unable to set the stop bits"), int(serial.error()));
    serial.setFlowControl(QSerialPort::NoFlowControl);
    serial.clearError();

    QEventLoop loop;
    SxPortWorker worker(*this, serial, loop);
    start->opened.set_value(&worker);
    log(QStringLiteral("Waiting for data from comm connection."));
    loop.exec();
    log(QStringLiteral("Port thread shutting down"));
    serial.close();
}

void TSxComm32::Close()
{
    std::lock_guard guard(m_stateLock);
    closeLocked();
}

void TSxComm32::closeLocked()
{
    if (!m_thread)
        return;
    log(QStringLiteral("Stopping the Comm"));
    SxPortWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->quit(); }, Qt::QueuedConnection);
    if (!m_thread->wait(CloseWaitMs)) {
        // Never leave the thread running over a closed handle: keep waiting.
        log(QStringLiteral("Port thread not exiting.  Waiting on."));
        m_thread->wait();
    }
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    {
        std::lock_guard signal(m_signalLock);
        m_transmitBusy = false;
    }
    m_signal.notify_all();
    closeLog();
}

bool TSxComm32::IsOpen() const
{
    std::lock_guard guard(m_stateLock);
    return m_worker != nullptr && !m_failed;
}

bool TSxComm32::Failed() const
{
    std::lock_guard guard(m_stateLock);
    return m_worker != nullptr && m_failed;
}

void TSxComm32::noteFailed()
{
    {
        std::lock_guard signal(m_signalLock);
        m_failed = true;
    }
    // A reply read waiting on the port hears of it at once.
    m_signal.notify_all();
}

bool TSxComm32::Write(const char *bytes, int length)
{
    std::lock_guard guard(m_stateLock);
    if (!m_worker || m_failed)
        return false;
    if (length <= 0)
        return true;
    {
        std::lock_guard signal(m_signalLock);
        m_transmitBusy = true;
    }
    m_transmitRing.Write(bytes, length);
    SxPortWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->flush(); }, Qt::QueuedConnection);
    return true;
}

void TSxComm32::SetDTR(bool on)
{
    std::lock_guard guard(m_stateLock);
    if (SxPortWorker *worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [worker, on] { worker->setDtr(on); }, Qt::QueuedConnection);
}

void TSxComm32::SetRTS(bool on)
{
    std::lock_guard guard(m_stateLock);
    if (SxPortWorker *worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [worker, on] { worker->setRts(on); }, Qt::QueuedConnection);
}

bool TSxComm32::waitForData(int ms)
{
    std::unique_lock lock(m_signalLock);
    if (m_receiveRing.HasData())
        return true;
    const quint64 seen = m_received;
    m_signal.wait_for(
        lock, std::chrono::milliseconds(qMax(ms, 0)), [&] { return m_received != seen || m_failed.load(); });
    return m_receiveRing.HasData();
}

quint64 TSxComm32::sentCount() const
{
    std::lock_guard lock(m_signalLock);
    return m_sent;
}

quint64 TSxComm32::receivedCount() const
{
    std::lock_guard lock(m_signalLock);
    return m_received;
}

bool TSxComm32::waitUntilSent(int ms)
{
    std::unique_lock lock(m_signalLock);
    return m_signal.wait_for(lock, std::chrono::milliseconds(qMax(ms, 0)), [&] { return !m_transmitBusy; });
}

bool TSxComm32::waitForReceivedCount(quint64 count, int ms)
{
    std::unique_lock lock(m_signalLock);
    return m_signal.wait_for(lock, std::chrono::milliseconds(qMax(ms, 0)), [&] { return m_received >= count; });
}

void TSxComm32::noteReceived(const QByteArray &bytes)
{
    m_receiveRing.Write(bytes);
    {
        std::lock_guard lock(m_signalLock);
        m_received += quint64(bytes.size());
    }
    m_signal.notify_all();
}

void TSxComm32::noteSent(qint64 count)
{
    {
        std::lock_guard lock(m_signalLock);
        m_sent += quint64(count);
    }
    m_signal.notify_all();
}

void TSxComm32::noteTransmitIdle(bool stopped)
{
    {
        std::lock_guard lock(m_signalLock);
        // Bytes queued meanwhile keep the port busy; their flush follows.
        if (!stopped && m_transmitRing.HasData())
            return;
        m_transmitBusy = false;
    }
    m_signal.notify_all();
}

void TSxComm32::openLog()
{
    std::lock_guard lock(m_logLock);
    m_log.reset();
    if (m_logFileName.isEmpty())
        return;
    auto file = std::make_unique<QFile>(m_logFileName);
    if (file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        m_log = std::move(file);
}

void TSxComm32::closeLog()
{
    std::lock_guard lock(m_logLock);
    m_log.reset();
}

void TSxComm32::log(const QString &line)
{
    std::lock_guard lock(m_logLock);
    if (!m_log)
        return;
    m_log->write((Clock::current().now().toString(QStringLiteral("hh:mm:ss.zzz ")) + line + u'\n').toLocal8Bit());
    m_log->flush();
}

void TSxComm32::logError(const QString &message, int error)
{
    log(QStringLiteral("Error :") + message + u' ' + QString::number(error));
}
