/*
 * Carries commands to the controllers of one bus and collects their replies. SendCommand picks the
 * way: the TCP route, the queued route, or a serial transaction on the caller's thread under
 * m_lock. Transact then reopens the port when its countdown has run out, and repeats SendFrame and
 * ReadReply until a reply is good or the tries are used up. ReopenIfDue takes the same lock, so a
 * port is not reopened by it in the middle of a serial transaction started here.
 */
#include "comm/link/BusLink.h"

#include "store/Station.h"

#include <QDateTime>
#include <iterator>

namespace {

// Index = the port's baud rate ordinal; 2400 (ordinal 4) is also the answer
// for every number not listed.
constexpr int kBaudRates[] = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000 };
// Points at 2400 in kBaudRates, so a rate inserted before that entry must move this index too. The
// positions are also cast to TBaudRate and have to keep matching it.
constexpr int DefaultBaudIndex = 4;

} // namespace

BusLink::BusLink(int bus, CommTimer &timer)
    : m_bus(bus)
    , m_timer(timer)
    , m_reopenCountdown(bus == 0 ? ReopenEvery : 0)
    , m_serialLineMode(SerialLineModeSetting())
{
    m_port.setCommPort(bus + 1);
}

// Without a current station the setting counts as off.
bool BusLink::SerialLineModeSetting()
{
    Station *station = Station::current();
    return station && station->settings().readBool(QStringLiteral("Ports"), QStringLiteral("SerialLineMode"), false);
}

BusLink::~BusLink() = default;

// For unit 3, address byte 0x88, command "A0" and no data, seed 0xAA runs through 02 88 82 83 41
// 30 to 0x50, and bit 7 makes it 0xD0. With bit 7 set, a checksum can never look like STX, ETX or
// NUL, which ReadReply treats specially.
quint8 BusLink::Checksum(quint8 seed, const QByteArray &text)
{
    quint8 sum = seed;
    for (const char c : text)
        sum ^= quint8(c);
    return sum | 0x80;
}

// Keeps only the low four bits, so unit 3 gives 0x83 and a number above 15 would wrap onto another
// unit.
quint8 BusLink::UnitByte(int unit)
{
    return quint8(0x80 | (unit & 0x0F));
}

int BusLink::BaudRateIndex(int baud)
{
    for (int i = 0; i < int(std::size(kBaudRates)); ++i)
        if (kBaudRates[i] == baud)
            return i;
    return DefaultBaudIndex;
}

QByteArray BusLink::ControllerFrame(
    quint8 addressByte, int unit, const QByteArray &command, const QByteArray &data, quint8 sendSeed)
{
    QByteArray frame;
    frame.reserve(9 + command.size() + data.size());
    frame.append(STX);
    frame.append(char(addressByte));
    frame.append(char(0x82));
    frame.append(char(UnitByte(unit)));
    frame.append(command);
    frame.append(data);
    // Computed once the data is in and before ETX is added, so it covers everything from STX
    // through the data but not ETX or the closing "3".
    frame.append(char(Checksum(sendSeed, frame)));
    frame.append(ETX);
    frame.append('3');
    return frame;
}

QByteArray BusLink::RawFrame(const QByteArray &payload, quint8 sendSeed)
{
    QByteArray frame;
    frame.reserve(4 + payload.size());
    frame.append(STX);
    frame.append(payload);
    frame.append(char(Checksum(sendSeed, frame)));
    frame.append(ETX);
    frame.append('3');
    return frame;
}

// RawFrame adds no address, so the payload brings its own. For 5 March 2024, 09:15:02 the text
// part is "0020240305091502".
QByteArray BusLink::ClockFrame(bool longCardNumbers, const QDateTime &at)
{
    QByteArray payload;
    payload.append(char(longCardNumbers ? AddrCMode : AddrNormal));
    payload.append(char(0x80));
    payload.append(char(0x8F));
    payload.append("00");
    payload.append(at.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
    return payload;
}

UnitRoute BusLink::unitRoute(int unit) const
{
    return m_unitLookup ? m_unitLookup(unit) : UnitRoute {};
}

// Lift comes first: a lift controller with long card numbers still gets AddrLift.
quint8 BusLink::AddressByte(int unit) const
{
    const UnitRoute route = unitRoute(unit);
    if (route.LiftController)
        return AddrLift;
    return route.LongCardNumbers ? AddrCMode : AddrNormal;
}

void BusLink::OpenBusPort(bool open, int port, int baud)
{
    if (open && port >= 1 && port <= TSxComm32::MaxOpenablePort) {
        m_port.Close();
        m_port.setCommPort(port);
        m_port.setBaudRate(TBaudRate(BaudRateIndex(baud)));
        // Both values are set before Open because Open may throw: the port then still counts as
        // wanted, and ReopenIfDue measures its wait from this try.
        m_portWanted = true;
        m_lastOpenMs = m_timer.elapsedMs();
        m_port.Open();
        return;
    }
    // The flag is cleared before the port is closed. ReopenIfDue reads it again after opening, so
    // a reopening that overlaps this call sees the change and closes the port again.
    m_portWanted = false;
    m_port.Close();
}

// A false result and an ECommsError from Open are treated alike, so callers need no try block. The
// time is noted first, so failed tries also hold back the next one.
bool BusLink::reopenPort()
{
    m_lastOpenMs = m_timer.elapsedMs();
    m_port.Close();
    bool reopened = false;
    try {
        // The same device path; a link that names the line (a USB adapter's
        // by-id name, the simulator's --link) is followed afresh.
        reopened = m_port.Open();
    } catch (const ECommsError &) {
        reopened = false;
    }
    if (!reopened)
        m_port.Close();
    return reopened;
}

// The first checks run without the lock, so a poll thread with nothing to reopen does not wait for
// a running transaction. The port state is checked again under the lock, as it may have changed
// during the wait. With the default interval, a try at 10000 ms allows the next from 40000 ms.
bool BusLink::ReopenIfDue()
{
    if (!m_portWanted.load() || m_port.IsOpen())
        return false;
    if (m_timer.elapsedMs() - m_lastOpenMs.load() < m_reopenIntervalMs.load())
        return false;
    std::lock_guard lock(m_lock);
    if (!m_portWanted.load() || m_port.IsOpen())
        return false;
    if (!reopenPort())
        return false;
    // Closed for good by the main window meanwhile: it stays closed.
    if (!m_portWanted.load()) {
        m_port.Close();
        return false;
    }
    return true;
}

CommResult BusLink::SendCommand(int unit, bool queued, bool raw, bool retry, QByteArray &reply, const QByteArray &data,
    quint8 replySeed, quint8 sendSeed, const QByteArray &command)
{
    Q_ASSERT(unit >= 0 && unit <= 15);
    const CommandRequest request { unit, raw, retry, data, replySeed, sendSeed, command };
    reply.clear();
    // Tested before queued, so a TCP unit's command goes to the TCP route even when it was meant
    // for the queue.
    if (unitRoute(unit).TcpRoute)
        return m_tcpRoute ? m_tcpRoute(request, reply) : CommSocketUnavailable;
    if (queued && m_queuedRoute)
        return m_queuedRoute(request, reply);
    return runSerial(request, reply);
}

CommResult BusLink::runSerial(const CommandRequest &request, QByteArray &reply)
{
    // The mutex is not recursive. Code that runs under it, including the unit lookup, must not
    // send a serial command on the same bus through SendCommand.
    std::lock_guard lock(m_lock);
    return Transact(request.unit, request.raw, request.retry, reply, request.data, request.replySeed, request.sendSeed,
        request.command);
}

CommResult BusLink::Transact(int unit, bool raw, bool retry, QByteArray &reply, const QByteArray &data,
    quint8 replySeed, quint8 sendSeed, const QByteArray &command)
{
    reply.clear();
    const int tries = retry ? RetryTries : 1;
    CommResult result = CommTimeout;
    if (!m_port.IsOpen())
        return CommPortClosed;

    // A port left open for long can stop answering on some adapters; it is
    // opened afresh every 400 transactions.
    if (m_reopenCountdown.load() <= 0) {
        // Counts transactions, not tries. The one that reopens does not count down itself, so 400
        // more pass before the next reopening.
        m_reopenCountdown = ReopenEvery;
        if (!reopenPort())
            return CommPortClosed;
    } else {
        --m_reopenCountdown;
    }

    m_port.ReceiveRing().Clear();
    const bool modemSite = unitRoute(unit).ModemSite;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!modemSite) {
            if (m_serialLineMode) {
                m_port.SetDTR(true);
                m_port.SetRTS(true);
                m_port.SetNoDTR(true);
            } else {
                m_port.SetDTR(false);
                m_port.SetNoDTR(false);
            }
        }
        // Returns on the first pass, so retry has no effect on raw frames; success means only that
        // the port accepted the bytes.
        if (raw)
            return SendRawFrame(unit, command + data, sendSeed) ? CommSuccess : CommSendRefused;
        if (!SendFrame(unit, data, sendSeed, command))
            return CommSendRefused;
        result = ReadReply(unit, reply, data, replySeed, command);
        if (result == CommSuccess)
            return result;
        // The pause also follows the last failed try. A silent unit with retry set thus takes
        // about 3 * (5000 + 400) = 16200 ms, and the bus is held all that time.
        m_timer.sleep(RetryPauseMs);
    }
    return result;
}

bool BusLink::SendFrame(int unit, const QByteArray &data, quint8 sendSeed, const QByteArray &command)
{
    const QByteArray frame = ControllerFrame(AddressByte(unit), unit, command, data, sendSeed);
    m_port.TransmitRing().Clear();
    // Drops late bytes of an earlier try, which could otherwise be read as the answer to this
    // frame.
    m_port.ReceiveRing().Clear();
    return m_port.Write(frame);
}

bool BusLink::SendRawFrame(int unit, const QByteArray &payload, quint8 sendSeed)
{
    const bool accepted = m_port.Write(RawFrame(payload, sendSeed));
    m_timer.sleep(RawFramePauseMs);
    return accepted;
}

CommResult BusLink::ReadReply(
    int unit, QByteArray &reply, const QByteArray &data, quint8 replySeed, const QByteArray &command)
{
    reply.clear();
    const qint64 idleLimitMs = qint64(command == "80" ? LongIdlePasses : IdlePasses) * PassMs;
    QByteArray text;
    // Measured from the last byte that counts: the wait restarts with every
    // byte of the reply but STX and NUL.
    qint64 lastByteMs = m_timer.elapsedMs();
    char buffer[MaxBytesPerPass];
    for (;;) {
        int count = 0;
        while (m_port.ReceiveRing().ReadBlock(count, MaxBytesPerPass, buffer)) {
            for (int i = 0; i < count; ++i) {
                const char c = buffer[i];
                if (c == 0)
                    continue;
                if (c == STX) {
                    // STX starts the text afresh, dropping noise or a broken reply before it.
                    text = QByteArray(1, STX);
                } else if (c == ETX) {
                    // The text already includes the received checksum, so a good reply cancels to
                    // zero in the low seven bits; bit 7 is masked because Checksum always sets it.
                    // With seed 0x55, STX and "A" give 0x16, sent as 0x96, and XOR with that
                    // leaves 0x80. An ETX with no text before it leaves 0x55 and fails.
                    if (Checksum(replySeed, text) & 0x7F)
                        return CommChecksumError;
                    reply = text.left(text.size() - 1);
                    return CommSuccess;
                } else {
                    text.append(c);
                    if (text.size() > MaxReplyLength)
                        return CommChecksumError;
                    lastByteMs = m_timer.elapsedMs();
                }
            }
        }
        // The device went away under the frame: no reply can come.
        if (!m_port.IsOpen())
            return CommPortClosed;
        const qint64 quietMs = m_timer.elapsedMs() - lastByteMs;
        if (quietMs >= idleLimitMs)
            return CommTimeout;
        // Waits no longer than the time left: after 4990 quiet ms of 5000, just 10 ms instead of
        // 25.
        m_timer.waitForData(m_port, int(qMin<qint64>(PassMs, idleLimitMs - quietMs)));
    }
}
