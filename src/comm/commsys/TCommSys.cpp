// The communication object: creation and destruction, the controller and
// door name tables, the card holder table and the buses. Transaction storage
// is in TCommSysStorage.cpp.

#include "comm/commsys/TCommSys.h"

#include "comm/poll/CommThreads.h"

#include "comm/commsys/CardHolderLoader.h"
#include "comm/link/FrameScrambler.h"
#include "comm/link/HostAddress.h"
#include "comm/link/TUnitSocket.h"
#include "dbase/DbfTable.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

namespace {

const QString kLogFile = QStringLiteral("Portalisv5.Log");

// The table methods ask this before they index the slot arrays, which do no range check of their
// own.
bool validSlot(int bus, int unit)
{
    return bus >= 0 && bus < TCommSys::BusSlots && unit >= 0 && unit < TCommSys::UnitSlots;
}

// An all-digit text below limit, else -1.
int numberBelow(const QString &text, int limit)
{
    // The digit check turns away signs and blanks that toInt would accept. With limit 16, "07"
    // gives 7, while "16", "-1" and a number too large for an int all give -1.
    if (!IsAllDigits(text))
        return -1;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value < limit ? value : -1;
}

// A setup table of SYSDATA on a handle of its own, so that no form's
// current row moves while the tables are read.
void openSetupTable(Station &station, DbfTable &table, const QString &fileName, const QString &indexName)
{
    // A file without a table definition is opened with an empty index list. The index chosen below
    // sets the order of the rows and the field that findKey searches.
    const TableDef *def = FindTableDef(fileName);
    table.open(station.portalisDB().SysDataPath(), fileName, def ? def->indexes : DbfIndexDefs());
    table.setIndex(indexName);
}

QString text(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

} // namespace

// The order of the body matters: the memory tables, the day file folder and the buses are ready
// before "Sc" is stored, and the threads start last because they work on this object from their
// first moment.
TCommSys::TCommSys(Station &station, std::chrono::milliseconds transactionLockStep, CommTimer &timer)
    : m_station(station)
    , m_lockStep(transactionLockStep)
    , m_transLog(QStringLiteral("TransLogTable"), QStringLiteral("I_FIELD"),
          [&station](StationTable &t, const QString &name, const QString &folder) {
              // The station is captured by reference and its data module looked up at each call.
              // The handle may run this long after the constructor has returned, so the station
              // must outlive this object.
              station.portalisDB().CreateTransLogTable(t, name, folder);
          })
    , m_trackLog(QStringLiteral("TrackLogTable"), QStringLiteral("I_CARDNO"),
          [&station](StationTable &t, const QString &name, const QString &folder) {
              station.portalisDB().CreateTrackLogTable(t, name, folder);
          })
    , m_timer(timer)
    , m_sockets(timer)
    , m_signals(std::make_unique<CommSignals>())
{
    // Every slot starts unconfigured and uninitialised, without a socket.
    for (int capacity : { CardHolderCapacity, LoginUserCapacity }) {
        // The allocate operation takes its capacity as six digits in the record's text: 10000 goes
        // in as "010000", 100 as "000100".
        TKitMemRecord allocation(QString(), QString::asprintf("%06d", capacity));
        (capacity == CardHolderCapacity ? m_cardHolders : m_loginUsers).Execute(TKitMemDB::OpAllocate, allocation);
    }
    OnlineTransBuffer.Clear();
    // Must be set before the first LogTransaction, which is the "Sc" below.
    m_dayFileFolder = m_station.filePath(QStringLiteral("LOGDATA"));

    m_sockets.setScrambler(FrameScrambler::fromSettings(m_station.settings()));

    // Bus 0 first: its port is COM1, bus 1's COM2; both stay closed until
    // OpenBusPort.
    for (int bus = 0; bus < BusSlots; ++bus) {
        m_buses[size_t(bus)] = std::make_unique<BusLink>(bus, m_timer);
        // The lookup reads a fresh copy of the slot each time it is called, so changes made by
        // LoadControllers reach the bus without setting it up again.
        m_buses[size_t(bus)]->setUnitLookup([this, bus](int unit) {
            const TController slot = Controller(bus, unit);
            UnitRoute route;
            route.LiftController = slot.LiftController;
            route.LongCardNumbers = slot.LongCardNumbers;
            route.ModemSite = slot.SiteType == QLatin1String("M");
            route.TcpRoute = slot.RemoteType == QLatin1String("C");
            return route;
        });
        m_buses[size_t(bus)]->setQueuedRoute([this, bus](const CommandRequest &request, QByteArray &reply) {
            // The user interface goes on drawing while its command waits.
            const auto whileWaiting = [] {
                QCoreApplication *app = QCoreApplication::instance();
                // Only the main thread handles events here; for a command queued from another
                // thread the callback does nothing.
                if (app && QThread::currentThread() == app->thread())
                    QCoreApplication::processEvents();
            };
            return m_requests[size_t(bus)].Queue(request, reply, m_timer, whileWaiting);
        });
        // The inner route knows the unit's socket and card number format. It is then wrapped in
        // PausedSocketCommand, so that no TCP command of the bus goes out before the socket poll
        // thread has been considered.
        BusLink::Route socketRoute = m_sockets.tcpRoute([this, bus](int unit) {
            const TController slot = Controller(bus, unit);
            return TcpUnitRoute { slot.SocketIndex, slot.LongCardNumbers };
        });
        m_buses[size_t(bus)]->setTcpRoute(
            [this, bus, socketRoute = std::move(socketRoute)](const CommandRequest &request, QByteArray &reply) {
                return PausedSocketCommand(socketRoute, request, reply, Controller(bus, request.unit).SocketIndex);
            });
    }

    // Stored while no thread of this object exists yet, so no transaction of theirs can come
    // before it.
    recordSoftwareEvent(QStringLiteral("Sc"));

    // All thread objects are made before the first one starts. A running thread could otherwise
    // reach this object while the remaining pointers are still being assigned.
    for (int bus = 0; bus < BusSlots; ++bus) {
        m_pollThreads[size_t(bus)] = std::make_unique<TPollThread>(*this, bus, m_timer);
        m_clockThreads[size_t(bus)] = std::make_unique<TRefreshThread>(*this, bus, m_timer);
    }
    m_printerThread = std::make_unique<TPrinterThread>(*this, m_timer);
    m_sockPollThread = std::make_unique<TSockPollThread>(*this, m_timer);
    for (int bus = 0; bus < BusSlots; ++bus) {
        m_pollThreads[size_t(bus)]->start();
        m_clockThreads[size_t(bus)]->start();
    }
    m_printerThread->start();
    m_sockPollThread->start();
}

// Works in two passes: first every thread is asked to stop, then each is waited for. The threads
// wind down side by side, so the whole wait is about that of the slowest one, not the sum of all.
// Empty pointers are skipped, and the destructor calls this again even when it was called before.
void TCommSys::StopThreads()
{
    QList<CommThread *> threads;
    for (int bus = 0; bus < BusSlots; ++bus)
        threads << m_pollThreads[size_t(bus)].get() << m_clockThreads[size_t(bus)].get();
    threads << m_printerThread.get() << m_sockPollThread.get();
    for (CommThread *thread : threads) {
        if (thread)
            thread->stop();
    }
    // A poll thread may be inside a transaction; its reply wait bounds it.
    for (CommThread *thread : threads) {
        if (thread)
            thread->wait();
    }
}

void TCommSys::WakePollThreads()
{
    for (auto &thread : m_pollThreads)
        thread->wake();
    m_sockPollThread->wake();
}

// The threads end first because they use the buses, the tables and the day files. "Sd" comes after
// them, so that it follows their last transaction, and before ReleaseDayFiles, because storing it
// may open a day file again.
TCommSys::~TCommSys()
{
    StopThreads();
    m_pollThreads = {};
    m_clockThreads = {};
    m_printerThread.reset();
    m_sockPollThread.reset();
    recordSoftwareEvent(QStringLiteral("Sd"));
    for (auto &bus : m_buses)
        bus.reset();
    ReleaseDayFiles();
}

// Also runs inside the destructor, where an escaping exception would end the program. For that
// reason a text log that cannot be written is passed over as well.
void TCommSys::recordSoftwareEvent(const QString &code)
{
    // Creation and destruction go on when the day file cannot be written;
    // the text log says why the event is missing.
    try {
        LogTransaction(code, QString(), QString(), QString(), QString(), QString(), QString(), QString());
    } catch (const std::exception &e) {
        try {
            AppendLog(kLogFile, QStringLiteral("Event %1 not stored: %2").arg(code, QString::fromLocal8Bit(e.what())));
        } catch (const AppendLogError &) { }
    }
}

void TCommSys::SetBusCount(int n)
{
    if (n == 1 || n == 2)
        m_busCount = n;
}

// ---- controller and door name tables

void TCommSys::LoadControllers()
{
    // One controller with its site's data, copied out of the tables. All file reading is done
    // before m_tableLock is taken, so the poll threads do not wait for the disk, and an engine
    // error during the read leaves the controller table as it was.
    struct Row
    {
        int bus = 0;
        int unit = 0;
        QString name, type, doorMode, cardMode, cType;
        bool siteFound = false;
        QString siteType, siteName, remote, ipAddress;
        int port = TUnitSocket::DefaultPort;
    };
    QList<Row> rows;
    {
        // Both table handles live only in this block and are closed before the slots are changed.
        DbfTable controllers;
        DbfTable sites;
        openSetupTable(m_station, controllers, QStringLiteral("Kx7CTRLER.DBF"), QStringLiteral("I_NAME"));
        openSetupTable(m_station, sites, QStringLiteral("Kx7SITE.DBF"), QStringLiteral("I_NAME"));
        for (controllers.first(); !controllers.eof(); controllers.next()) {
            // Rows whose bus is not 0 or 1, or whose unit is not 0 to 15, have no slot and are
            // left out.
            const int bus = numberBelow(text(controllers, "T_BUSNO"), BusSlots);
            const int unit = numberBelow(text(controllers, "T_ADDR"), UnitSlots);
            if (bus < 0 || unit < 0)
                continue;
            Row row;
            row.bus = bus;
            row.unit = unit;
            // Twelve characters is the width of the controller column in the live line.
            row.name = text(controllers, "T_NAME").left(12);
            row.type = text(controllers, "T_TYPE");
            row.doorMode = text(controllers, "T_DMODE");
            row.cardMode = text(controllers, "T_CMODE");
            row.cType = ControllerTypeText(row.type, row.doorMode);
            // A controller whose site is not found is still loaded. Its site fields stay empty, so
            // it gets no TCP link and counts as a unit on the bus.
            if (sites.findKey(text(controllers, "T_SITE"))) {
                row.siteFound = true;
                row.siteType = text(sites, "T_TYPE");
                row.siteName = text(sites, "T_NAME");
                row.remote = text(sites, "T_REMOTE");
                row.ipAddress = text(sites, "T_IPADDR");
                row.port = TUnitSocket::SitePort(text(sites, "T_PORTNO"));
            }
            rows.append(row);
        }
    }

    QStringList unreachable;
    // A unique_lock, because it has to be released before the end of the method: connectTcpUnits
    // takes m_tableLock again through Controller and EditController, and a std::mutex locked twice
    // by one thread blocks for good.
    std::unique_lock lock(m_tableLock);
    for (auto &bus : m_controllers) {
        // Clears what is derived from the setup tables. The pointer, the counters and Initialised
        // are left alone, which is how a slot that stays configured goes on where it was.
        for (TController &slot : bus) {
            slot.Configured = false;
            slot.TcpLink = false;
            slot.LongCardNumbers = false;
            slot.LiftController = false;
            slot.FingerprintModel = false;
            slot.CType.clear();
            slot.SiteType.clear();
            slot.SiteName.clear();
            slot.RemoteType.clear();
            slot.IPAddress.clear();
            slot.AddressProblem.clear();
            // The slot is without a socket until connectTcpUnits gives it one at the end.
            slot.SocketIndex = -1;
            slot.DMode = 0;
            slot.TcpPort = TUnitSocket::DefaultPort;
        }
    }
    for (const Row &row : rows) {
        TController &slot = m_controllers[size_t(row.bus)][size_t(row.unit)];
        slot.Name = row.name;
        slot.AddrNormal = BusLink::AddrNormal;
        slot.AddrCMode = BusLink::AddrCMode;
        slot.CType = row.cType;
        // A door mode that is not a number leaves DMode at the 0 set above.
        if (IsAllDigits(row.doorMode))
            slot.DMode = GetMaxDoorIndex(row.doorMode.toUInt());
        const QString typeCode = GetControllerTypeCode(row.type);
        slot.LongCardNumbers = row.cardMode == QLatin1String("1");
        slot.FingerprintModel = typeCode == QLatin1String("FP");
        slot.LiftController = typeCode == QLatin1String("LF");
        // Only a slot that is new, or was out of the table at the previous load, gets starting
        // values. A FailCount of 5 is below the 20 at which IsUnitReady gives a unit up, so a new
        // controller can be sent commands before it has answered once.
        if (!slot.Initialised) {
            slot.TransPointer = 999999;
            slot.TransPointerMax = 999999;
            slot.FailCount = 5;
            slot.SkipCount = 0;
        }
        slot.Initialised = true;
        slot.Configured = true;
        slot.TcpLink = false;
        if (row.siteFound) {
            slot.SiteType = row.siteType;
            slot.SiteName = row.siteName;
            slot.RemoteType = row.remote;
            // All three conditions are needed for a TCP link. A site with remote type "C" but
            // another site type or no address keeps its RemoteType, yet TcpLink stays false and
            // connectTcpUnits passes it by.
            if (row.siteType == QLatin1String("N") && row.remote == QLatin1String("C") && !row.ipAddress.isEmpty()) {
                slot.TcpLink = true;
                slot.IPAddress = row.ipAddress;
                slot.TcpPort = row.port;
                // A problem with the address does not clear TcpLink; the text is kept in the slot
                // and reported. The report lines are gathered here and written after the unlock,
                // so no file is written under the table lock. Bus 1 unit 5 appears in them as "bus
                // 01 unit 05".
                slot.AddressProblem = HostAddressProblem(row.ipAddress);
                if (!slot.AddressProblem.isEmpty())
                    unreachable << QStringLiteral("Controller %1 of site %2 (bus %3 unit %4) is not connected: %5")
                                       .arg(row.name, row.siteName)
                                       .arg(row.bus, 2, 10, QLatin1Char('0'))
                                       .arg(row.unit, 2, 10, QLatin1Char('0'))
                                       .arg(slot.AddressProblem);
            }
        }
    }
    // A controller taken out of the table starts afresh when it comes back.
    for (auto &bus : m_controllers)
        for (TController &slot : bus)
            if (slot.Initialised && !slot.Configured)
                slot.Initialised = false;
    lock.unlock();
    // An address the station cannot reach is said, not left to show only as
    // a controller that is down.
    for (const QString &line : std::as_const(unreachable)) {
        // Each line has its own try, so one that cannot be written does not keep back the others
        // or the connecting of the sockets.
        try {
            AppendLog(kLogFile, line);
        } catch (const AppendLogError &) { }
    }
    connectTcpUnits();
}

// Call it without m_tableLock held, as each step takes that lock for itself.
void TCommSys::connectTcpUnits()
{
    for (int bus = 0; bus < BusSlots; ++bus)
        for (int unit = 0; unit < UnitSlots; ++unit) {
            const TController slot = Controller(bus, unit);
            if (slot.Configured && slot.TcpLink && slot.RemoteType == QLatin1String("C"))
                ConnectUnitSocket(bus, unit);
        }
}

// Reads the address from a copy of the slot and asks for the socket with the table lock released.
// The result is written back even when it is -1, so the slot does not go on naming a socket it no
// longer has. A unit with another remote type is left unchanged.
int TCommSys::ConnectUnitSocket(int bus, int unit)
{
    if (!validSlot(bus, unit))
        return -1;
    const TController slot = Controller(bus, unit);
    if (slot.RemoteType != QLatin1String("C"))
        return -1;
    const int index = m_sockets.FindUnitSocket(slot.IPAddress, slot.TcpPort);
    EditController(bus, unit, [index](TController &s) { s.SocketIndex = index; });
    return index;
}

// Asks the socket poll thread to stand aside, then sends the command through route as soon as that
// thread is between units or busy on another socket. If neither happens in time, nothing is sent
// and the caller gets CommSocketUnavailable.
CommResult TCommSys::PausedSocketCommand(
    const BusLink::Route &route, const CommandRequest &request, QByteArray &reply, int socketIndex)
{
    // The stop request is withdrawn however the command ends.
    struct Withdraw
    {
        TEvent &event;
        ~Withdraw() { event.ResetEvent(); }
    } withdraw { EventStopSockThread };
    EventStopSockThread.SetEvent();
    QCoreApplication *app = QCoreApplication::instance();
    const bool mainThread = app && QThread::currentThread() == app->thread();
    // With the thread on socket 3, a command for socket 5 may go at once, while one for socket 3
    // has to wait. A value of -1 means the thread is between units, and then the wait event
    // decides.
    const auto busyElsewhere = [this, socketIndex] {
        const int busy = SockThreadSocket.load();
        return busy >= 0 && busy != socketIndex;
    };
    // 4500 ms in steps of 20 ms makes 225 rounds. Each round looks at the busy socket first, so a
    // thread that has moved to another unit is noticed within about one step. Only the steps are
    // counted: time spent handling events comes on top.
    for (int waited = 0; waited < SockPauseWaitMs; waited += SockPauseStepMs) {
        if (busyElsewhere() || EventWaitSockThread.WaitFor(SockPauseStepMs))
            return route(request, reply);
        // The user interface goes on drawing while the command waits.
        if (mainThread)
            QCoreApplication::processEvents();
    }
    // Emptied so that the caller does not take earlier content for an answer.
    reply.clear();
    return CommSocketUnavailable;
}

// Reads the door table completely before it takes the lock, as LoadControllers does, so a failed
// read leaves the names in place. When two rows give the same bus, unit and door, the later one in
// index order wins.
void TCommSys::LoadDoorNames()
{
    struct Row
    {
        int bus, unit, door;
        QString name;
    };
    QList<Row> rows;
    {
        DbfTable doors;
        openSetupTable(m_station, doors, QStringLiteral("Kx7DOOR.DBF"), QStringLiteral("I_NAME"));
        for (doors.first(); !doors.eof(); doors.next()) {
            const int bus = numberBelow(text(doors, "T_BUSNO"), BusSlots);
            const int unit = numberBelow(text(doors, "T_ADDR"), UnitSlots);
            const int door = numberBelow(text(doors, "T_DOORNO"), DoorSlots);
            if (bus >= 0 && unit >= 0 && door >= 0)
                rows.append({ bus, unit, door, text(doors, "T_NAME").left(12) });
        }
    }

    const std::lock_guard lock(m_tableLock);
    for (auto &bus : m_doorNames)
        for (auto &unit : bus)
            for (TDoorNameEntry &entry : unit)
                entry.Configured = false;
    for (const Row &row : rows) {
        TDoorNameEntry &entry = m_doorNames[size_t(row.bus)][size_t(row.unit)][size_t(row.door)];
        entry.Name = row.name;
        entry.Configured = true;
        entry.AlarmFlag = false;
    }
}

// For a TCP unit the fail count alone decides: 19 is still ready, 20 is not. The bus port plays no
// part, since its commands do not use it.
bool TCommSys::IsUnitReady(int bus, int unit) const
{
    if (!validSlot(bus, unit))
        return false;
    // Works on a copy, so the table lock is already free when the port is asked further down.
    const TController slot = Controller(bus, unit);
    if (slot.TcpLink)
        return slot.FailCount < 20;
    // TcpLink is false from here on, but the remote type may still be "C" when the site has no
    // address or another site type. That case is settled by the last line.
    if (!slot.Configured || !slot.Initialised || slot.FailCount >= 20)
        return false;
    // A unit whose commands go over TCP (remote type "C") is not on the bus.
    // One on a bus whose port is closed (a bus not set up, or one whose
    // device failed) is polled by nobody: nothing may wait on it.
    return slot.RemoteType == QLatin1String("C") || m_buses[size_t(bus)]->port().IsOpen();
}

TController TCommSys::Controller(int bus, int unit) const
{
    if (!validSlot(bus, unit))
        return {};
    const std::lock_guard lock(m_tableLock);
    return m_controllers[size_t(bus)][size_t(unit)];
}

TDoorNameEntry TCommSys::DoorName(int bus, int unit, int door) const
{
    if (!validSlot(bus, unit) || door < 0 || door >= DoorSlots)
        return {};
    const std::lock_guard lock(m_tableLock);
    return m_doorNames[size_t(bus)][size_t(unit)][size_t(door)];
}

// change runs while m_tableLock is held. It must be short and must not call Controller, DoorName,
// SetDoorAlarmFlag or EditController, which would wait for the same lock forever. A slot outside
// the table is ignored and change is not called.
void TCommSys::EditController(int bus, int unit, const std::function<void(TController &)> &change)
{
    if (!validSlot(bus, unit))
        return;
    const std::lock_guard lock(m_tableLock);
    change(m_controllers[size_t(bus)][size_t(unit)]);
}

void TCommSys::SetDoorAlarmFlag(int bus, int unit, int door, bool on)
{
    if (!validSlot(bus, unit) || door < 0 || door >= DoorSlots)
        return;
    const std::lock_guard lock(m_tableLock);
    m_doorNames[size_t(bus)][size_t(unit)][size_t(door)].AlarmFlag = on;
}

// ---- card holders

bool TCommSys::AddCardHolder(const QString &card, const QString &text)
{
    // The text goes in as it comes, neither cut nor padded here. UpdateCardHolder counts on the
    // holder part filling the first 59 characters, so the caller has to lay the text out that way.
    TKitMemRecord record(card, text);
    return m_cardHolders.Execute(TKitMemDB::OpInsert, record);
}

bool TCommSys::UpdateCardHolder(const QString &card, const QString &text)
{
    // Under the transaction lock, so that a transaction stored meanwhile
    // does not lose its last-transaction part to this replace, nor this
    // holder part to its own.
    lockTransactions();
    // lockTransactions has already taken the mutex; the guard only adopts it, so that each return
    // below releases it. A caller that holds the transaction lock itself must not come here, as
    // the mutex cannot be taken twice by one thread.
    const std::unique_lock guard(m_transLock, std::adopt_lock);
    TKitMemRecord record(card, QString());
    // The find puts the stored text into the record, from which the last transaction is then
    // carried over: 42 characters from position 59, which makes at most 101 in all. A new holder
    // part of 20 characters gets 39 blanks, one of 70 loses its last 11.
    if (!m_cardHolders.Execute(TKitMemDB::OpFind, record))
        return false;
    // The holder part keeps its width, so that the last transaction stays
    // at its positions.
    record.setText(text.left(59).leftJustified(59, u' ') + record.Text().mid(59, 42));
    return m_cardHolders.Execute(TKitMemDB::OpReplace, record);
}

bool TCommSys::DeleteCardHolder(const QString &card)
{
    TKitMemRecord record(card, QString());
    return m_cardHolders.Execute(TKitMemDB::OpDelete, record);
}

bool TCommSys::FindCardHolder(const QString &card, QString &text)
{
    TKitMemRecord record(card, QString());
    const bool found = m_cardHolders.Execute(TKitMemDB::OpFind, record);
    // The caller's text is overwritten in both cases, so nothing from an earlier search remains in
    // it.
    text = found ? record.Text() : QString();
    return found;
}

void TCommSys::ShowLoadCardHolders(QWidget *owner)
{
    // The guard lasts until the method is left, also by an exception, so the poll threads cannot
    // stay paused after a load that failed.
    const PollPause::Guard paused(m_pollPause);
    RunCardHolderLoad(m_cardHolders, owner);
}

// ---- buses

void TCommSys::OpenBusPort(bool open, int bus, int port, int baud)
{
    // busLink checks the bus with at(): a number other than 0 or 1 raises std::out_of_range here
    // and in SendCommand, whereas the table methods quietly ignore such a slot.
    busLink(bus).OpenBusPort(open, port, baud);
}

CommResult TCommSys::SendCommand(int bus, int unit, bool queued, bool raw, bool retry, QByteArray &reply,
    const QByteArray &data, quint8 replySeed, quint8 sendSeed, const QByteArray &command)
{
    return busLink(bus).SendCommand(unit, queued, raw, retry, reply, data, replySeed, sendSeed, command);
}
