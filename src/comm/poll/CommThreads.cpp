/*
 * Runs the loops that poll the controllers, set their clocks, service the printer and keep the TCP
 * sockets connected. A poll sends the unit's TransPointer, DecodePollReply stores the records that
 * come back and moves the pointer, and CountPoll turns the outcome into the fail and skip counters
 * that later passes go by. Pointer and counters live in the controller table and are changed
 * through EditController. The loops rest in pause, which stop and wake cut short. On a serial bus
 * a parked command goes before the unit's poll; the TCP passes give way through a pair of events.
 */
#include "comm/poll/CommThreads.h"

#include "comm/commsys/TCommSys.h"
#include "comm/link/BusLink.h"
#include "comm/link/TUnitSocket.h"
#include "platform/Clock.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TextUtils.h"

#include <QDateTime>
#include <chrono>
#include <exception>
#include <utility>

namespace {

const QString kLogFile = QStringLiteral("Portalisv5.Log");

QString twoDigits(int n)
{
    return QString::asprintf("%02d", n);
}

// Blanks and control characters off both ends.
QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

// Called from the catch handlers of the thread loops, where a second exception would leave run, so
// whatever the append throws ends here.
void logThreadError(const QString &what, const QString &reason)
{
    try {
        AppendLog(kLogFile, what + QStringLiteral(": ") + reason);
    } catch (...) {
        // Nowhere left to say it; the thread goes on.
    }
}

} // namespace

// ---- CommThread

CommThread::CommThread(TCommSys &comm, CommTimer &timer)
    : m_comm(comm)
    , m_timer(timer)
{ }

// The flag is set under the lock that pause holds while it tests it; otherwise the notify could
// fall between that test and the wait and be lost. It is not cleared again, so every later pause
// returns false.
void CommThread::stop()
{
    requestInterruption();
    {
        const std::lock_guard lock(m_stopLock);
        m_stop = true;
    }
    m_stopWake.notify_all();
}

void CommThread::wake()
{
    {
        const std::lock_guard lock(m_stopLock);
        m_wake = true;
    }
    m_stopWake.notify_all();
}

bool CommThread::takeWake()
{
    const std::lock_guard lock(m_stopLock);
    return std::exchange(m_wake, false);
}

bool CommThread::stopping() const
{
    const std::lock_guard lock(m_stopLock);
    return m_stop;
}

// On the system timer the thread waits on the condition variable. Any other timer keeps its own
// time, so it is slept on in steps of at most 100 ms with the flags looked at before each: 250 ms
// becomes 100, 100 and 50. A wake ends the pause but still returns true; only a stop gives false.
bool CommThread::pause(int ms)
{
    if (&m_timer == &CommTimer::system()) {
        // Real time: the pause ends early when the thread is asked to end
        // or woken.
        std::unique_lock lock(m_stopLock);
        // The condition is tested before the wait begins, so a wake that came between two pauses
        // ends this one at once.
        m_stopWake.wait_for(lock, std::chrono::milliseconds(qMax(ms, 0)), [this] { return m_stop || m_wake; });
        m_wake = false;
        return !m_stop;
    }
    while (ms > 0) {
        if (stopping())
            return false;
        if (takeWake())
            break;
        const int step = qMin(ms, 100);
        m_timer.sleep(step);
        ms -= step;
    }
    return !stopping();
}

// Buses count from 0, so bus 1 needs a BusCount of at least 2. The second bus is looked at before
// PollingStarted, which lets the poll thread open its port while polling has not been started yet.
CommThread::BusGate CommThread::busGate(int bus) const
{
    if (!m_comm.PollingEnabled.load())
        return BusGate::Disabled;
    if (m_comm.BusCount() < bus + 1)
        return BusGate::NoBus;
    if (bus == 1 && m_comm.station().globals().SecondBusState.load() < 2)
        return BusGate::SecondBusClosed;
    if (!m_comm.PollingStarted.load())
        return BusGate::NotStarted;
    return BusGate::Open;
}

void CommThread::RecordUnitEvent(const QString &code, int bus, int unit)
{
    m_comm.LogTransaction(code, QString(), QString(), QString(), QString(), twoDigits(bus), twoDigits(unit), QString());
}

// With FailCount at 19, one more failure makes it 20: the unit goes offline, its pointer jumps to
// TransPointerMax and SkipCount becomes 10. Further failures hold the count at 20 and renew the
// skip without a second event. The events are recorded after the edit has returned, not from
// inside it.
void CommThread::CountPoll(int bus, int unit, bool answered)
{
    if (answered) {
        bool wasOffline = false;
        m_comm.EditController(bus, unit, [&](TController &s) {
            wasOffline = s.FailCount >= OfflineFailCount;
            s.FailCount = 0;
            s.SkipCount = 0;
        });
        if (wasOffline)
            RecordUnitEvent(QStringLiteral("Sf"), bus, unit);
        return;
    }
    bool wentOffline = false;
    m_comm.EditController(bus, unit, [&](TController &s) {
        if (s.FailCount < OfflineFailCount) {
            // A negative count is taken as 0, so that the unit does not need more than twenty
            // failures to go offline.
            if (s.FailCount < 0)
                s.FailCount = 0;
            ++s.FailCount;
            if (s.FailCount == OfflineFailCount) {
                wentOffline = true;
                s.TransPointer = s.TransPointerMax;
            }
        } else {
            s.FailCount = OfflineFailCount;
        }
        if (s.FailCount >= OfflineFailCount)
            s.SkipCount = OfflineSkipPasses;
    });
    if (wentOffline)
        RecordUnitEvent(QStringLiteral("Se"), bus, unit);
}

// ---- TPollThread

TPollThread::TPollThread(TCommSys &comm, int bus, CommTimer &timer)
    : CommThread(comm, timer)
    , m_bus(bus)
{ }

// Looks at the gate anew before every pass. The closed states pause and go back to the loop's
// checks, so a change of the flags is seen after one short wait instead of after a pass.
void TPollThread::run()
{
    while (!stopping()) {
        // Looked at before the polling flag: the main window clears that
        // first when it closes, and the thread must still end.
        if (m_comm.CommShutdownState.load() > 1)
            return;
        switch (busGate(m_bus)) {
        case BusGate::Disabled:
        case BusGate::NoBus:
            pause(IdleMs);
            continue;
        case BusGate::SecondBusClosed:
            // A second bus whose opening failed at start-up comes into use
            // once its line is there.
            if (reopenPort())
                m_comm.station().globals().SecondBusState = 2;
            else
                pause(SecondBusWaitMs);
            continue;
        case BusGate::NotStarted:
            break;
        case BusGate::Open:
            // The result is not needed: the pass runs even when the port was not opened, so that
            // parked commands are still taken and their callers get an answer.
            reopenPort();
            m_comm.pollPause().enterPass();
            // An std::exception from a unit is caught inside the pass, so it does not skip
            // leavePass, which must follow each enterPass.
            runPass();
            m_comm.pollPause().leavePass();
            break;
        }
        pause(PassPauseMs);
    }
}

bool TPollThread::reopenPort()
{
    try {
        return m_comm.busLink(m_bus).ReopenIfDue();
    } catch (const std::exception &e) {
        logThreadError(QStringLiteral("Reopen bus %1").arg(m_bus), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// The try block stands around one unit, so an error there does not cost the units after it their
// turn. offlinePolled lives for one pass and is shared by its units.
void TPollThread::runPass()
{
    bool offlinePolled = false;
    for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
        if (stopping() || m_comm.CommShutdownState.load() > 1)
            return;
        try {
            pollUnit(unit, offlinePolled);
        } catch (const std::exception &e) {
            logThreadError(
                QStringLiteral("Poll bus %1 unit %2").arg(m_bus).arg(unit), QString::fromLocal8Bit(e.what()));
        }
    }
}

void TPollThread::pollUnit(int unit, bool &offlinePolled)
{
    if (m_comm.Controller(m_bus, unit).RemoteType == QLatin1String("C"))
        return;
    // Comes before the checks for Initialised, the site type and the skip counter, so a parked
    // command also reaches a unit that would not be polled. The unit's own poll then waits for the
    // next pass.
    if (RunQueuedRequest(unit))
        return;
    const TController slot = m_comm.Controller(m_bus, unit);
    // A busy bus here means a command parked for another unit: this one is passed over, and the
    // pass gets to the waiting command sooner.
    if (m_comm.BusBusy(m_bus) || !slot.Initialised || slot.SiteType == QLatin1String("M"))
        return;

    bool skip = false;
    bool offline = false;
    int pointer = 0;
    // With SkipCount at 10, ten visits only count it down to 0 and the eleventh polls. If that
    // poll fails, CountPoll sets 10 again. The cap beforehand keeps a larger value from holding
    // the unit back longer.
    m_comm.EditController(m_bus, unit, [&](TController &s) {
        s.SkipCount = qMin(s.SkipCount, OfflineSkipPasses);
        if (s.SkipCount > 0) {
            --s.SkipCount;
            skip = true;
            return;
        }
        offline = s.FailCount >= OfflineFailCount;
        // A pointer outside 0 to TransPointerMax starts again at 0, so what is sent is within the
        // range.
        if (s.TransPointer < 0 || s.TransPointer > s.TransPointerMax)
            s.TransPointer = 0;
        pointer = s.TransPointer;
    });
    if (skip)
        return;
    // One offline unit is polled per pass, so that several silent ones do not add up their reply
    // waits. When units 3 and 7 are both due, 3 is polled and, if it fails, skips the next passes;
    // 7 keeps its SkipCount of 0 and gets its turn in the next pass.
    if (offline) {
        if (offlinePolled) {
            pause(OfflineBusyMs);
            return;
        }
        offlinePolled = true;
    }

    emit m_comm.Signals().scanPanel(m_bus, unit, !offline);

    QByteArray reply;
    // The pointer goes out as six digits, 42 as 000042.
    const CommResult result = m_comm.SendCommand(m_bus, unit, false, false, false, reply,
        QString::asprintf("%06d", pointer).toLatin1(), BusLink::ReplySeed, BusLink::SendSeed, QByteArrayLiteral("A0"));
    // Only a successful command is decoded, and a reply the decoder refuses counts as a failed
    // poll.
    CountPoll(m_bus, unit, result == CommSuccess && DecodePollReply(m_comm, m_bus, unit, reply));
    pause(m_comm.busLink(m_bus).SerialLineMode() ? UnitPauseLineModeMs : UnitPauseMs);
}

// After a successful Take, Complete must be called on every way out: Queue withdraws parked
// commands only and would wait on a running one without end.
bool TPollThread::RunQueuedRequest(int unit)
{
    CommandRequest request;
    if (!m_comm.Requests(m_bus).Take(unit, request))
        return false;
    QByteArray reply;
    CommResult result = CommTimeout;
    try {
        result = m_comm.SendCommand(m_bus, unit, false, request.raw, request.retry, reply, request.data,
            request.replySeed, request.sendSeed, request.command);
    } catch (...) {
        // The caller must not wait for ever on a command that went wrong.
        m_comm.Requests(m_bus).Complete(unit, CommTimeout, QByteArray());
        // Passed on so that the pass logs the error; the caller already has its time-out by now.
        throw;
    }
    m_comm.Requests(m_bus).Complete(unit, result, reply);
    return true;
}

namespace {

// Whether a reply may be stored: one without an unreadable record always;
// one with, only when the unit has now sent it UnreadableRepeats times in a
// row. Any other reply starts the count again.
bool takeUnreadable(TCommSys &comm, int bus, int unit, const QByteArray &reply, bool hasUnreadable)
{
    bool take = true;
    comm.EditController(bus, unit, [&](TController &s) {
        if (!hasUnreadable) {
            s.RefusedReply.clear();
            s.RefusedCount = 0;
            return;
        }
        // The whole reply is compared, its pointer included. The same reply is refused with counts
        // 1 and 2 and taken with 3. The count is then cleared, so if it comes yet again, it needs
        // three more.
        if (s.RefusedReply == reply) {
            ++s.RefusedCount;
        } else {
            s.RefusedReply = reply;
            s.RefusedCount = 1;
        }
        take = s.RefusedCount >= TPollThread::UnreadableRepeats;
        if (take) {
            s.RefusedReply.clear();
            s.RefusedCount = 0;
        }
    });
    return take;
}

// The record as it came, every byte outside printable ASCII as <xx>.
QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = quint8(c);
        // The character < is written as <3C>, so that in the log it always opens a byte code and
        // cannot be mistaken for data. The byte is compared unsigned, as a plain char may be
        // negative from 0x80 on.
        if (byte >= 0x20 && byte < 0x7f && byte != '<')
            text += QLatin1Char(c);
        else
            text += QString::asprintf("<%02X>", byte);
    }
    return text;
}

// The raw characters go to the text log alone. The event carries no date, time or card and names
// the unit in its text, bus 0 unit 7 as B0 U07.
void logUnreadableRecord(TCommSys &comm, int bus, int unit, const QByteArray &record)
{
    logThreadError(QStringLiteral("Poll bus %1 unit %2").arg(bus).arg(unit),
        QStringLiteral("record not readable, not stored [%1]").arg(printable(record)));
    // The error event names the unit as the download errors do.
    comm.LogReplyTransaction(QStringLiteral("x18"), QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("B%1 U%2").arg(bus).arg(unit, 2, 10, QLatin1Char('0')), QString());
}

} // namespace

// Byte 2 holds the unit, bytes 3 and 4 the command, byte 5 the record count; then come the records
// of 34 characters and a pointer of six. With two records the pointer starts at 6 + 2 x 34 = 74,
// and the reply needs at least 80 bytes. True means that the unit answered properly, also when the
// flush fails and the pointer stays, so that CountPoll does not hold a disk error against the
// unit.
bool TPollThread::DecodePollReply(TCommSys &comm, int bus, int unit, const QByteArray &reply)
{
    if (reply.size() < 7 || quint8(reply.at(2)) != BusLink::UnitByte(unit) || reply.mid(3, 2) != "A0")
        return false;
    const char count = reply.at(5);
    if (count < '0' || count > '9')
        return false;
    const int records = count - '0';
    const int pointerAt = 6 + RecordLength * records;
    // Nothing is stored from a reply that does not hold all it announces.
    if (reply.size() < pointerAt + 6)
        return false;
    // All records are judged before the first is stored, so a refused reply leaves nothing behind.
    // Only the 14 characters of date and time decide.
    QList<bool> unreadable;
    for (int k = 0; k < records; ++k)
        unreadable << !IsAllDigits(QString::fromLatin1(reply.mid(6 + RecordLength * k, 14)));
    // Called for a readable reply as well, because that is what clears the unit's count of refused
    // replies.
    if (!takeUnreadable(comm, bus, unit, reply, unreadable.contains(true)))
        return false;

    const QString busText = twoDigits(bus);
    const QString unitText = twoDigits(unit);
    for (int k = 0; k < records; ++k) {
        if (unreadable[k]) {
            logUnreadableRecord(comm, bus, unit, reply.mid(6 + RecordLength * k, RecordLength));
            continue;
        }
        // The fields fill the 34 characters: 14 of date and time, 10 of card, 4 of aux, 2 of
        // reader and 4 of code. The date and time 20240131235959 become 2024/01/31 and 23:59:59.
        const QString record = QString::fromLatin1(reply.mid(6 + RecordLength * k, RecordLength));
        const QString date = record.mid(0, 4) + u'/' + record.mid(4, 2) + u'/' + record.mid(6, 2);
        const QString time = record.mid(8, 2) + u':' + record.mid(10, 2) + u':' + record.mid(12, 2);
        const QString card = PadString(true, 10, trimControls(record.mid(14, 10)), u'0');
        const QString aux = record.mid(24, 4);
        const QString reader = record.mid(28, 2);
        QString code;
        // The code comes as two pairs of hex digits, one for each character: 4131 gives A1.
        // Control characters and blanks at its ends are trimmed before it is padded to two with 9.
        code.append(QChar(HexToByte(record.mid(30, 2))));
        code.append(QChar(HexToByte(record.mid(32, 2))));
        code = PadString(true, 2, trimControls(code), u'9');
        comm.LogReplyTransaction(code, date, time, card, aux, busText, unitText, reader);
    }

    // One wait for the disk for the whole reply, before the pointer moves:
    // the next poll tells the controller to let go of these records, so they
    // must be on the disk by then. When the disk refuses them, the pointer
    // stays, the controller hands them over again (the day file keeps each
    // once) and that reply's flush tries the disk again.
    if (!comm.FlushTransactions())
        return true;
    const QString pointer = QString::fromLatin1(reply.mid(pointerAt, 6));
    // Without six digits here the old pointer stays, and the next poll asks from the same place.
    // The range is not tested at this point; the next poll does that before it sends the value.
    if (IsAllDigits(pointer)) {
        const int value = pointer.toInt();
        comm.EditController(bus, unit, [value](TController &s) { s.TransPointer = value; });
    }
    return true;
}

// ---- TRefreshThread

TRefreshThread::TRefreshThread(TCommSys &comm, int bus, CommTimer &timer)
    : CommThread(comm, timer)
    , m_bus(bus)
{ }

// Waits for polling to start and then one minute more before the first clock pass, unless a wake
// shortens that wait. While polling is disabled or the bus is closed the pauses are short, so that
// the clocks are set soon after the gate opens and not up to a minute later.
void TRefreshThread::run()
{
    while (!m_comm.PollingStarted.load()) {
        if (!pause(StartCheckMs))
            return;
    }
    if (!pause(MinuteMs))
        return;
    while (!stopping()) {
        switch (busGate(m_bus)) {
        case BusGate::Disabled:
            pause(DisabledMs);
            continue;
        case BusGate::NoBus:
            pause(IdleMs);
            continue;
        case BusGate::SecondBusClosed:
            pause(SecondBusWaitMs);
            continue;
        case BusGate::NotStarted:
            break;
        case BusGate::Open:
            try {
                SendClock();
            } catch (const std::exception &e) {
                logThreadError(QStringLiteral("Clock bus %1").arg(m_bus), QString::fromLocal8Bit(e.what()));
            }
            break;
        }
        pause(MinuteMs);
    }
}

void TRefreshThread::SendClock()
{
    // Read once, so all units of the pass are sent the same time.
    const QDateTime now = Clock::current().now();
    for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
        const TController slot = m_comm.Controller(m_bus, unit);
        if (slot.RemoteType == QLatin1String("C") || !slot.Configured)
            continue;
        // Looked at for each unit anew: a busy bus costs only the units reached meanwhile their
        // clock frame, and they get the next one a minute later.
        if (m_comm.BusBusy(m_bus))
            continue;
        QByteArray reply;
        // Sent raw, with the ready-made frame as data and an empty command. The result is not
        // looked at, so a lost clock frame does not touch the unit's fail counter.
        m_comm.SendCommand(m_bus, unit, false, true, false, reply, BusLink::ClockFrame(slot.LongCardNumbers, now),
            BusLink::ReplySeed, BusLink::SendSeed, QByteArray());
    }
}

// ---- TPrinterThread

TPrinterThread::TPrinterThread(TCommSys &comm, CommTimer &timer)
    : CommThread(comm, timer)
{ }

void TPrinterThread::run()
{
    while (!stopping()) {
        // Caught inside the loop, so that a printer error ends one service call and not the
        // thread.
        try {
            m_comm.PrinterDrv1.Service();
        } catch (const std::exception &e) {
            logThreadError(QStringLiteral("Printer"), QString::fromLocal8Bit(e.what()));
        }
        pause(ServiceMs);
    }
}

// ---- TSockPollThread

TSockPollThread::TSockPollThread(TCommSys &comm, CommTimer &timer)
    : CommThread(comm, timer)
{ }

void TSockPollThread::run()
{
    // Both intervals start now, so the first clock pass comes after more than a minute and the
    // first poll pass after more than 50 ms.
    qint64 lastClock = m_timer.elapsedMs();
    qint64 lastPoll = lastClock;
    while (!stopping()) {
        if (m_comm.CommShutdownState.load() > 1)
            return;
        if (!m_comm.PollingEnabled.load()) {
            pause(DisabledMs);
            continue;
        }
        try {
            // Reconnecting goes first, so that the passes below already see which sockets are up.
            if (m_comm.Sockets().ReconnectDue())
                ReconnectSockets();
            if (m_timer.elapsedMs() - lastClock > ClockMs) {
                lastClock = m_timer.elapsedMs();
                SendClock();
            }
            if (m_timer.elapsedMs() - lastPoll > PollMs) {
                // Noted before the pass, so the interval runs from start to start. Two units with
                // their 50 ms pauses already outlast PollMs, and the next pass is due after the
                // loop's pause of 10 ms. A pass that throws also waits for its interval.
                lastPoll = m_timer.elapsedMs();
                PollUnits();
            }
            m_comm.Sockets().PumpSockets();
        } catch (const std::exception &e) {
            logThreadError(QStringLiteral("Socket poll"), QString::fromLocal8Bit(e.what()));
        }
        pause(LoopMs);
    }
}

void TSockPollThread::ReconnectSockets()
{
    const QList<int> down = m_comm.Sockets().ReconnectSockets();
    for (const int index : down) {
        // Several units can share one socket, so the whole controller table is searched for each
        // socket that is down.
        for (int bus = 0; bus < TCommSys::BusSlots; ++bus) {
            for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
                bool wentOffline = false;
                m_comm.EditController(bus, unit, [&](TController &s) {
                    if (!s.Configured || s.RemoteType != QLatin1String("C") || !s.TcpLink || s.SocketIndex != index
                        || s.FailCount >= OfflineFailCount)
                        return;
                    // At 21 the unit counts as offline, and the test above passes it over at the
                    // next reconnection, so its event is recorded once. A later failed poll brings
                    // the count back to 20. SkipCount is left as it is.
                    s.FailCount = OfflineFailCount + 1;
                    s.TransPointer = s.TransPointerMax;
                    wentOffline = true;
                });
                if (wentOffline)
                    RecordUnitEvent(QStringLiteral("Se"), bus, unit);
            }
        }
    }
}

bool TSockPollThread::passAllowed() const
{
    return m_comm.PollingEnabled.load() && m_comm.PollingStarted.load();
}

// The walk shared by polling and clock setting. The slot given to work is a copy from the start of
// the visit, so whatever must be current, such as the pointer, has to be read again through
// EditController.
template<typename Work> void TSockPollThread::visitUnits(const char *what, Work work)
{
    if (!passAllowed())
        return;
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus) {
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
            if (stopping() || m_comm.CommShutdownState.load() > 1)
                return;
            const TController slot = m_comm.Controller(bus, unit);
            if (!slot.Configured || slot.RemoteType != QLatin1String("C") || !slot.Initialised || slot.SocketIndex < 0
                || slot.SocketIndex >= UnitSockets::SocketCount || !m_comm.Sockets().socket(slot.SocketIndex).Active())
                continue;
            // A command of the user interface waits: it goes first. The wait
            // event is cleared before the stop request is looked at, so that a
            // command never starts on the word of an earlier pause while this
            // thread starts on a unit.
            m_comm.EventWaitSockThread.ResetEvent();
            // Published once the wait event is clear, so that a command to
            // this socket never starts on the word of the pause before.
            m_comm.SockThreadSocket = slot.SocketIndex;
            // Only looks at the event and does not wait. When a stop is asked for, this unit is
            // left out with its counters unchanged, but the steps after the block still run and
            // give the waiting command its turn.
            if (!m_comm.EventStopSockThread.WaitFor(0)) {
                try {
                    bool due = false;
                    m_comm.EditController(bus, unit, [&](TController &s) {
                        s.SkipCount = qMin(s.SkipCount, OfflineSkipPasses);
                        due = s.SkipCount <= 0;
                    });
                    if (due)
                        work(bus, unit, slot);
                    // Counted down after work, unlike on the serial bus: a failed poll of an
                    // offline unit sets 10, this makes it 9 at once, nine visits are sat out and
                    // the tenth polls again. Clock passes count it down too.
                    m_comm.EditController(bus, unit, [](TController &s) {
                        if (s.SkipCount > 0)
                            --s.SkipCount;
                    });
                } catch (const std::exception &e) {
                    logThreadError(QStringLiteral("%1 bus %2 unit %3").arg(QLatin1String(what)).arg(bus).arg(unit),
                        QString::fromLocal8Bit(e.what()));
                }
            }
            // Reached also after a caught std::exception, as a command may be waiting for the
            // event. The socket is withdrawn before the event is set, so that whoever wakes finds
            // -1 and not this unit's socket.
            m_comm.SockThreadSocket = -1;
            m_comm.EventWaitSockThread.SetEvent();
            m_comm.Sockets().PumpSockets();
            // The event stays set during this pause, which leaves a waiting command time to begin
            // before the next unit.
            pause(UnitPauseMs);
        }
    }
}

void TSockPollThread::PollUnits()
{
    visitUnits("Socket poll", [this](int bus, int unit, const TController &slot) {
        emit m_comm.Signals().sockScanPanel(bus, unit);
        int pointer = 0;
        m_comm.EditController(bus, unit, [&](TController &s) {
            if (s.TransPointer < 0 || s.TransPointer > s.TransPointerMax)
                s.TransPointer = 0;
            pointer = s.TransPointer;
        });
        bool answered = false;
        // Looked at again because the socket may have gone down since visitUnits checked it. Then
        // nothing is sent and the visit counts as a failed poll.
        if (m_comm.Sockets().socket(slot.SocketIndex).Active()) {
            QByteArray reply;
            const CommResult result = m_comm.Sockets().SendCommand(slot.SocketIndex, unit, slot.LongCardNumbers, reply,
                QString::asprintf("%06d", pointer).toLatin1(), BusLink::ReplySeed, BusLink::SendSeed,
                QByteArrayLiteral("A0"));
            answered = result == CommSuccess && DecodePollReply(m_comm, bus, unit, reply);
        }
        CountPoll(bus, unit, answered);
    });
}

void TSockPollThread::SendClock()
{
    // The time is read for each unit, since the pauses between units would make one reading for
    // the whole pass grow old. The fail counters are not touched here.
    visitUnits("Socket clock", [this](int bus, int unit, const TController &slot) {
        emit m_comm.Signals().sockScanPanel(bus, unit);
        m_comm.Sockets().socket(slot.SocketIndex).SendClock(slot.LongCardNumbers, Clock::current().now());
    });
}
