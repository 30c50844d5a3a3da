#pragma once
// One controller bus as the wire layer sees it: its serial port, the lock
// that lets one transaction at a time onto the bus, and the rules of the
// controllers' frames, replies and retries. The communication object owns
// one BusLink per bus and passes the poll and clock threads' and the download
// dialog's commands to it (SendCommand); the operation names are the ones the
// rest of the station knows.
//
// A command frame on the wire:
//     STX, address byte, 0x82, unit byte, command (2 characters), data,
//     checksum, ETX, "3"
// the address byte being 0x90 for a lift controller, 0x89 for a unit with
// long card numbers, else 0x88, and the unit byte 0x80 OR the unit. A raw
// frame (the clock) is STX, payload, checksum, ETX, "3". A reply is STX,
// one byte, the unit byte, the command's echo, status and data, checksum,
// ETX. Checksums start from a seed (0xAA for what the station sends, 0x55
// for replies), XOR every byte from STX on, and set bit 7.
//
// Commands for units reached over TCP, and commands handed to the bus's poll
// thread to run, leave through routes that their owners install.

#include "comm/link/CommResult.h"
#include "comm/link/CommTimer.h"
#include "comm/link/TSxComm32.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <mutex>

class QDateTime;

// What the wire layer needs to know of a unit; the communication object
// answers it from its controller table.
struct UnitRoute
{
    bool LiftController = false; // address byte 0x90
    bool LongCardNumbers = false; // address byte 0x89 (else 0x88)
    bool ModemSite = false; // site type "M": the modem lines are left alone
    bool TcpRoute = false; // remote type "C": every command goes over TCP
};

// One command as a route receives it.
struct CommandRequest
{
    int unit = 0;
    bool raw = false;
    bool retry = false;
    QByteArray data;
    quint8 replySeed = 0x55;
    quint8 sendSeed = 0xAA;
    QByteArray command;
};

class BusLink
{
public:
    static constexpr char STX = 0x02;
    static constexpr char ETX = 0x03;
    static constexpr quint8 SendSeed = 0xAA;
    static constexpr quint8 ReplySeed = 0x55;
    static constexpr quint8 AddrNormal = 0x88;
    static constexpr quint8 AddrCMode = 0x89;
    static constexpr quint8 AddrLift = 0x90;

    // The port is closed and reopened before every 401st transaction.
    static constexpr int ReopenEvery = 400;
    // A port the station has opened and that is closed again (its device
    // failed, or a reopen did not succeed) is tried again on this period,
    // the one on which the sockets of the TCP controllers are reopened.
    static constexpr int ReopenIntervalMs = 30000;
    // A reply read looks at the receive ring every 25 ms and gives up after
    // 200 quiet passes (5 s; 5000 passes, 125 s, for the memory clear "80").
    static constexpr int PassMs = 25;
    static constexpr int IdlePasses = 200;
    static constexpr int LongIdlePasses = 5000;
    static constexpr int MaxBytesPerPass = 100;
    // The longest reply there is, from STX through the checksum: a poll reply
    // with nine records (STX, byte, unit byte, "A0", count, 9 x 34, pointer
    // of six, checksum). Bytes that go on coming past it without ETX are no
    // reply: reading stops and counts them as a bad one (1), rather than go
    // on for as long as the line stays busy.
    static constexpr int MaxReplyLength = 319;
    static constexpr int RetryPauseMs = 400;
    static constexpr int RawFramePauseMs = 25;
    static constexpr int RetryTries = 3;

    using UnitLookup = std::function<UnitRoute(int unit)>;
    using Route = std::function<CommResult(const CommandRequest &request, QByteArray &reply)>;

    // bus 0 or 1; the port starts as COM1 or COM2, closed. The countdown of
    // bus 0 starts at 400, that of bus 1 at 0, so that the first transaction
    // on bus 1 opens its port afresh.
    explicit BusLink(int bus, CommTimer &timer = CommTimer::system());
    ~BusLink();
    BusLink(const BusLink &) = delete;
    BusLink &operator=(const BusLink &) = delete;

    int bus() const { return m_bus; }
    TSxComm32 &port() { return m_port; }

    // Without a lookup every unit is a plain serial unit (address 0x88).
    void setUnitLookup(UnitLookup lookup) { m_unitLookup = std::move(lookup); }
    // Commands of TCP units; without it they get 7.
    void setTcpRoute(Route route) { m_tcpRoute = std::move(route); }
    // Queued commands (handed to the bus's poll thread); without it they run
    // on the caller's thread under the bus lock, as a poll thread would.
    void setQueuedRoute(Route route) { m_queuedRoute = std::move(route); }

    // On: DTR and RTS are raised for every frame and left up (NoDTR). Off:
    // DTR is lowered for every frame and the port raises it after the frame.
    // An installation setting, TARVIN.INI [Ports] SerialLineMode (default
    // off), read when the link is made.
    static bool SerialLineModeSetting();
    bool SerialLineMode() const { return m_serialLineMode; }
    void setSerialLineMode(bool on) { m_serialLineMode = on; }

    int ReopenCountdown() const { return m_reopenCountdown; }
    // The main window sets 0 after a change of the port settings, so that the
    // next transaction reopens the port.
    void setReopenCountdown(int count) { m_reopenCountdown = count; }

    static quint8 Checksum(quint8 seed, const QByteArray &text);
    static quint8 UnitByte(int unit);
    // The port's baud rate ordinal of a number of bits per second; any number
    // not in the list (57600 for one) gives 2400.
    static int BaudRateIndex(int baud);
    static QByteArray ControllerFrame(
        quint8 addressByte, int unit, const QByteArray &command, const QByteArray &data, quint8 sendSeed);
    static QByteArray RawFrame(const QByteArray &payload, quint8 sendSeed);
    // The payload of the clock frame (sent raw): the address byte, 0x80,
    // 0x8F, "00" and the time as yyyymmddhhnnss.
    static QByteArray ClockFrame(bool longCardNumbers, const QDateTime &at);
    quint8 AddressByte(int unit) const;

    // Closes the port and, when open is set and port is 1..8, opens COM<port>
    // at the baud rate's ordinal. Raises ECommsError when it cannot be opened.
    // From then on the port is meant to be open (whether or not this opening
    // succeeded) until a call closes it without opening it.
    void OpenBusPort(bool open, int port, int baud);
    bool PortWanted() const { return m_portWanted.load(); }

    // While the port is meant to be open but is not (its device failed, or
    // an opening did not succeed), at most once per interval: opens it again,
    // under the bus lock. True when this call opened it. The bus's poll
    // thread calls it, so that a line that comes back is used again by
    // itself.
    bool ReopenIfDue();
    // Tests shorten the interval (milliseconds of the link's timer).
    void setReopenInterval(int ms) { m_reopenIntervalMs = ms; }

    // Every command of the bus: queued (handed to the poll thread), raw (a
    // raw frame, no reply read), retry (three tries). reply gets the reply
    // text from STX up to the checksum, empty on failure.
    CommResult SendCommand(int unit, bool queued, bool raw, bool retry, QByteArray &reply, const QByteArray &data,
        quint8 replySeed, quint8 sendSeed, const QByteArray &command);
    // One serial transaction with its tries; the caller holds the bus lock.
    CommResult Transact(int unit, bool raw, bool retry, QByteArray &reply, const QByteArray &data, quint8 replySeed,
        quint8 sendSeed, const QByteArray &command);
    // Empties both rings and queues the frame; false when the port refused it.
    bool SendFrame(int unit, const QByteArray &data, quint8 sendSeed, const QByteArray &command);
    // Queues a raw frame (the rings are left alone), then pauses 25 ms.
    bool SendRawFrame(int unit, const QByteArray &payload, quint8 sendSeed);
    // Collects one reply from the receive ring: 4, 1 (checksum, or longer
    // than any reply), 2 (time-out) or 0 (the port failed or was closed
    // meanwhile).
    CommResult ReadReply(
        int unit, QByteArray &reply, const QByteArray &data, quint8 replySeed, const QByteArray &command);

private:
    UnitRoute unitRoute(int unit) const;
    CommResult runSerial(const CommandRequest &request, QByteArray &reply);
    // Opens the port afresh with its settings; false (port closed) when it
    // cannot be opened. Notes the time of the try.
    bool reopenPort();

    const int m_bus;
    CommTimer &m_timer;
    TSxComm32 m_port;
    std::mutex m_lock; // the bus's critical section
    std::atomic<int> m_reopenCountdown;
    std::atomic<bool> m_serialLineMode { false };
    std::atomic<bool> m_portWanted { false };
    std::atomic<int> m_reopenIntervalMs { ReopenIntervalMs };
    std::atomic<qint64> m_lastOpenMs { 0 }; // the timer's time of the last opening tried
    UnitLookup m_unitLookup;
    Route m_tcpRoute;
    Route m_queuedRoute;
};
