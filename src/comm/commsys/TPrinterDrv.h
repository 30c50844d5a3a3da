#pragma once
// The line printer of online printing. While printing is on, the main window
// queues one text line per live transaction with PrintLine; the communication
// object's printer thread calls Service every 200 ms, which passes queued
// bytes on to the printer, at most MaxBytesPerService per call. Neither
// thread ever waits for the printer: PrintLine only queues, and the device is
// written without blocking.
//
// The station's printer ports LPT1 and LPT2 are line-printer device files,
// read from TARVIN.INI when the port is chosen:
//     [Printer]
//     LPT1=/dev/lp0
//     LPT2=/dev/lp1
// A port without a key is /dev/lp0 (LPT1) or /dev/lp1 (LPT2).
//
// On a parallel-port printer (the kernel's lp driver) the printer's status is
// read before every write; while its busy line is up the rest waits for the
// next call. Every other device file (a USB printer, a plain file, a
// pseudo-terminal, a pipe) reports no such status and counts as ready; what
// it does not take at once stays queued all the same.
//
// The queue holds whole lines, at most QueueSize bytes. A line that does not
// fit drops the oldest lines the printer has not begun. Bytes leave the queue
// only once the device has taken them, so a printer that is missing, cannot
// be opened or stops taking bytes loses nothing until the queue overflows.
//
// Every port operation (the reset, and a status read with the write that
// follows it) holds the port mutex. An operation that cannot get the mutex
// within PortWaitMs is skipped, and the Service call ends there.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

enum TPrinterPort { PLPT1, PLPT2 };

class TPrinterDrv
{
public:
    static constexpr int QueueSize = 16384;
    // Characters of a line before its CR LF; a longer text is cut.
    static constexpr int MaxLineLength = 298;
    static constexpr int MaxBytesPerService = 400;
    static constexpr int PortWaitMs = 10000;

    // Takes the port mutex for one port operation: true once it holds it,
    // false when the wait failed (the mutex is then not held).
    using PortWait = std::function<bool(std::timed_mutex &portMutex)>;

    // Printing off, port LPT1.
    TPrinterDrv();
    ~TPrinterDrv();
    TPrinterDrv(const TPrinterDrv &) = delete;
    TPrinterDrv &operator=(const TPrinterDrv &) = delete;

    TPrinterPort PrinterPort() const;
    // Choosing a port looks its device path up in the settings; the next
    // port operation opens that device.
    void setPrinterPort(TPrinterPort port);
    QString devicePath() const;
    // The device path of a port: [Printer] LPT1 or LPT2 of the station's
    // settings, else /dev/lp0 or /dev/lp1.
    static QString DevicePath(TPrinterPort port);

    // Lines are queued only while it is set; clearing it leaves what is
    // queued to be printed.
    bool EnablePrinting() const { return m_enablePrinting; }
    void setEnablePrinting(bool on) { m_enablePrinting = on; }

    // Resets the printer (opening the device when it is not open yet).
    // 1 when done; 0 when the port mutex was not had or the device could not
    // be opened.
    int InitPrinter();
    // Queues text (in the station's code page, cut to MaxLineLength bytes)
    // and CR LF, when printing is on.
    void PrintLine(const QString &text);
    // Passes queued bytes on to the printer; the count passed on.
    int Service();

    int queuedBytes() const;
    int queuedLines() const;

    // How a port operation waits for the port mutex; by default up to
    // PortWaitMs. Tests make the wait fail without waiting.
    void setPortWait(PortWait wait);

private:
    // The bytes of the oldest line not yet passed on, at most max; marks the
    // line as in progress so that an overflow does not drop it meanwhile.
    QByteArray takeChunk(int max);
    // Removes count bytes of the line in progress from the queue.
    void consume(int count);
    // One port operation: status, then the write. The bytes the device took,
    // 0 when skipped, busy or failed.
    int writeToPrinter(const QByteArray &bytes);
    bool waitForPort();
    // Under the port mutex.
    bool ensureOpen();
    bool printerBusy() const;
    void closeDevice();

    std::atomic<bool> m_enablePrinting { false };

    mutable std::mutex m_stateLock; // the port and its path
    TPrinterPort m_printerPort = PLPT1;
    QString m_devicePath;

    mutable std::mutex m_queueLock;
    std::deque<QByteArray> m_lines;
    int m_queuedBytes = 0; // of every queued line, less what the first has passed on
    int m_headSent = 0; // bytes of the first line already passed on
    bool m_headInProgress = false;

    std::timed_mutex m_portMutex;
    PortWait m_portWait;
    // Under the port mutex.
    int m_fd = -1;
    QString m_openPath;
    bool m_hasStatus = false; // a parallel-port printer, whose status can be read
};
