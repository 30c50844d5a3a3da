#pragma once
// The serial port of one controller bus. The transaction layer queues whole
// frames with Write and reads replies out of the receive ring; a thread of
// the port's own moves bytes between the two rings and the device, so no
// caller ever blocks on the device itself.
//
// The station names its ports COM1 to COM8. On Linux each name stands for a
// device path, read from TARVIN.INI when the port is chosen:
//     [Ports]
//     COM1=/dev/ttyUSB0
//     COM2=/dev/ttyS1
// A port without a key is /dev/ttyS0 (COM1) to /dev/ttyS7 (COM8).
//
// The modem line DTR switches the direction of the line driver on half-duplex
// buses: the transaction layer lowers it before a frame and, unless NoDTR is
// set, the port raises it again 3 ms after the last byte has left. A device
// without modem lines (a pseudo-terminal, some USB adapters) is driven all
// the same; its line changes are ignored and never fail the port.

#include "comm/link/TCircularBuffer.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

class QFile;
class QThread;
class SxPortWorker;
struct SxPortStart;

// Raised by TSxComm32::Open when the device cannot be opened.
class ECommsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum TBaudRate {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br128000,
    br256000,
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
// 4 + the ordinal data bits.
enum TDataBits { db4, db5, db6, db7, db8 };
enum TStopBits { sb1, sb1_5, sb2 };

class TSxComm32
{
public:
    static constexpr int RingSize = 8192;
    // Com1 .. Com20 can be chosen; only these can be opened.
    static constexpr int MaxCommPort = 20;
    static constexpr int MaxOpenablePort = 8;

    TSxComm32();
    ~TSxComm32();
    TSxComm32(const TSxComm32 &) = delete;
    TSxComm32 &operator=(const TSxComm32 &) = delete;

    // 1 for COM1. Choosing a port looks its device path up in the settings.
    int CommPort() const { return m_commPort; }
    void setCommPort(int comPort);
    const QString &devicePath() const { return m_devicePath; }

    TBaudRate BaudRate() const { return m_baudRate; }
    void setBaudRate(TBaudRate rate) { m_baudRate = rate; }
    TParity Parity() const { return m_parity; }
    void setParity(TParity parity) { m_parity = parity; }
    TDataBits DataBits() const { return m_dataBits; }
    void setDataBits(TDataBits bits) { m_dataBits = bits; }
    TStopBits StopBits() const { return m_stopBits; }
    void setStopBits(TStopBits bits) { m_stopBits = bits; }
    bool NoDTR() const { return m_noDtr; }
    // Takes effect at once, also on an open port.
    void SetNoDTR(bool noDtr) { m_noDtr = noDtr; }
    // A diagnostic log of the port's events; empty (the station's choice):
    // no log.
    const QString &CommsLogFileName() const { return m_logFileName; }
    void setCommsLogFileName(const QString &name) { m_logFileName = name; }

    // Closes the port first when it is open. False when the path is not a
    // character device; raises ECommsError "Error Opening Comm Port(COMn)!"
    // when the device cannot be opened (with an empty name beyond COM8).
    bool Open();
    // Harmless on a closed port. The rings keep what they hold.
    void Close();
    // Open, and its device has not failed.
    bool IsOpen() const;
    // Opened, but its device has since gone away or refused to take bytes
    // (an adapter pulled out, the other end of a pseudo-terminal closed). A
    // failed port is not open: it writes nothing until Open (or Close) starts
    // afresh.
    bool Failed() const;

    // Queues bytes for sending; false (and nothing queued) when the port is
    // not open (or has failed).
    bool Write(const char *bytes, int length);
    bool Write(const QByteArray &bytes) { return Write(bytes.constData(), int(bytes.size())); }

    // The modem lines; ignored by a device without them and on a closed port.
    void SetDTR(bool on);
    void SetRTS(bool on);

    TCircularBuffer &ReceiveRing() { return m_receiveRing; }
    TCircularBuffer &TransmitRing() { return m_transmitRing; }

    // Waits up to ms for received bytes; true when the receive ring holds
    // some.
    bool waitForData(int ms);

    // Bytes that went to and came from the device since the port object was
    // made, and waits on them: a test that plays the controller side uses
    // them to know that a frame has left and that its answer has arrived.
    quint64 sentCount() const;
    quint64 receivedCount() const;
    // True once everything queued has been written (or dropped on an error).
    bool waitUntilSent(int ms);
    bool waitForReceivedCount(quint64 count, int ms);

    // The device path of COMn: [Ports] COMn of the station's settings, else
    // /dev/ttyS(n-1).
    static QString DevicePath(int comPort);
    // The bits per second of a baud rate ordinal.
    static int BaudRateValue(TBaudRate rate);

private:
    friend class SxPortWorker;

    void runPort(const std::shared_ptr<SxPortStart> &start);
    void closeLocked();
    void noteReceived(const QByteArray &bytes);
    void noteSent(qint64 count);
    void noteTransmitIdle(bool stopped = false);
    void noteFailed();
    void openLog();
    void closeLog();
    void log(const QString &line);
    void logError(const QString &message, int error);

    int m_commPort = 1;
    QString m_devicePath;
    TBaudRate m_baudRate = br9600;
    TParity m_parity = paNone;
    TDataBits m_dataBits = db8;
    TStopBits m_stopBits = sb1;
    std::atomic<bool> m_noDtr { false };
    QString m_logFileName;

    TCircularBuffer m_receiveRing { RingSize };
    TCircularBuffer m_transmitRing { RingSize };

    // Open, Close and Write against each other (any thread may call them).
    mutable std::mutex m_stateLock;
    QThread *m_thread = nullptr;
    SxPortWorker *m_worker = nullptr; // lives in m_thread
    // Set by the port's thread when the device fails; cleared by Open.
    std::atomic<bool> m_failed { false };

    // What waiters watch: the byte counters and whether a send is going on.
    mutable std::mutex m_signalLock;
    std::condition_variable m_signal;
    quint64 m_received = 0;
    quint64 m_sent = 0;
    bool m_transmitBusy = false;

    std::mutex m_logLock;
    std::unique_ptr<QFile> m_log;
};
