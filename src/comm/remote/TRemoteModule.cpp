/*
 * Serves remote terminals over three UDP sockets: one takes logins, one takes polls and list
 * requests, one takes commands. Arriving datagrams go into a single waiting list and are handled
 * one per turn of the event loop, while password checks run on a one-thread pool that posts its
 * result back. A terminal first reserves a slot with a login on the main socket, then activates it
 * with an 'I' request on the transaction socket; list requests and commands are answered only for
 * a peer with an active slot. The slots, their timeouts and the three line queues are the shared
 * state, and a one-second timer frees slots that stop polling.
 */
#include "comm/remote/TRemoteModule.h"

#include "comm/commsys/TCommSys.h"
#include "comm/link/FrameScrambler.h"
#include "comm/link/HostAddress.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "store/AppendLog.h"
#include "store/CodeTables.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/PasswordHash.h"
#include "store/TPortalisDB.h"
#include "store/TablePlace.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUdpSocket>

namespace {

const QString Section = QStringLiteral("RemoteTerminal");
// Answers transaction and command requests whose sender holds no matching logged-in slot.
const QString NotLoggedIn = QStringLiteral("KO");

// The range is checked on the int, before the cast: 70000 cast first would wrap to 4464 and pass
// as a port. Zero, negative and too large values all give the default.
quint16 readPort(const IniFile &ini, const QString &key, quint16 def)
{
    const int value = ini.readInteger(Section, key, def);
    return value > 0 && value <= 65535 ? quint16(value) : def;
}

// Cut to width and blank-padded on the right.
QString cell(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// Two decimal digits, or -1.
int twoDigits(const QString &text)
{
    // The length test makes a request that is cut short fail here, since mid() past the end yields
    // fewer characters: "07" gives 7, "7" and "" give -1. Callers drop the datagram on -1.
    if (text.size() != 2 || !text[0].isDigit() || !text[1].isDigit())
        return -1;
    return text.toInt();
}

} // namespace

// Each value starts from the default in the struct and is replaced only by a usable setting, so an
// absent section still gives a complete set. An address that cannot be used is reported in
// addressProblem, which the constructor tests before it binds.
RemoteTerminalSettings RemoteTerminalSettings::fromSettings(const IniFile &ini)
{
    RemoteTerminalSettings s;
    ReadListenAddress(ini, Section, s.address, s.addressProblem);
    s.mainPort = readPort(ini, QStringLiteral("MainPort"), s.mainPort);
    s.transPort = readPort(ini, QStringLiteral("TransPort"), s.transPort);
    s.cmdPort = readPort(ini, QStringLiteral("CmdPort"), s.cmdPort);
    s.mainReplyPort = readPort(ini, QStringLiteral("MainReplyPort"), s.mainReplyPort);
    s.transReplyPort = readPort(ini, QStringLiteral("TransReplyPort"), s.transReplyPort);
    s.cmdReplyPort = readPort(ini, QStringLiteral("CmdReplyPort"), s.cmdReplyPort);
    const QString key = ini.readString(Section, QStringLiteral("ScrambleKey")).trimmed();
    bool ok = false;
    // Read as hexadecimal, at most two digits, so that the value fits the quint8: "1F" gives 31,
    // while "100" or text that is no number leaves the default key.
    const uint value = key.toUInt(&ok, 16);
    if (ok && key.size() <= 2)
        s.scrambleKey = quint8(value);
    return s;
}

TRemoteModule::TRemoteModule(const RemoteTerminalSettings &settings, TCommSys *comm, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_comm(comm)
    , m_mainUDP(new QUdpSocket(this))
    , m_transUDP(new QUdpSocket(this))
    , m_cmdUDP(new QUdpSocket(this))
    , m_timer1(new QTimer(this))
    , m_checks(new QThreadPool(this))
{
    // One thread, so password checks run one after another however many addresses try to log in.
    m_checks->setMaxThreadCount(1);
    // Has to run before the first login, because the delay after a wrong password is measured with
    // elapsed().
    m_clock.start();
    m_mainUDP->setObjectName(QStringLiteral("MainUDP"));
    m_transUDP->setObjectName(QStringLiteral("TransUDP"));
    m_cmdUDP->setObjectName(QStringLiteral("CmdUDP"));
    m_timer1->setObjectName(QStringLiteral("Timer1"));

    if (m_settings.addressProblem.isEmpty()) {
        m_mainUDP->bind(m_settings.address, m_settings.mainPort);
        m_transUDP->bind(m_settings.address, m_settings.transPort);
        m_cmdUDP->bind(m_settings.address, m_settings.cmdPort);
    } else {
        // Listening on every address instead would open the server to the
        // network the setting meant to keep it from.
        const QString reason = QStringLiteral("Remote terminal server not started: ") + m_settings.addressProblem;
        // A log that cannot be written must not end the constructor: the message box still has to
        // appear and the rest of the set-up still has to run.
        try {
            AppendLog(QStringLiteral("Portalisv5.Log"), reason);
        } catch (const AppendLogError &) { }
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), reason }, 1);
    }
    connect(m_mainUDP, &QUdpSocket::readyRead, this, [this] { readPending(m_mainUDP, MainKind); });
    connect(m_transUDP, &QUdpSocket::readyRead, this, [this] { readPending(m_transUDP, TransKind); });
    connect(m_cmdUDP, &QUdpSocket::readyRead, this, [this] { readPending(m_cmdUDP, CmdKind); });

    // Without a communication object the events go nowhere, but logins and commands work the same.
    m_events = [comm](const QString &code, const QString &card, const QString &bus) {
        if (comm)
            comm->LogTransaction(code, QString(), QString(), card, QString(), bus, QString(), QString());
    };

    for (int i = 0; i < SlotCount; ++i)
        resetSlot(i);
    // One tick a second is what makes SlotTimeout a count of seconds; setTimerInterval changes
    // that scale.
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TRemoteModule::Timer1Timer);
    m_timer1->start();
}

TRemoteModule::~TRemoteModule()
{
    // A check that ends now posts its answer to this object, which drops it.
    m_checks->waitForDone();
}

// With a communication object the flag is the one it holds, so its other users see a remote
// command running; the local flag only stands in when there is none.
std::atomic<bool> &TRemoteModule::commandActive()
{
    return m_comm ? m_comm->RemoteCommandActive : m_localCommandActive;
}

// True only when all three sockets are bound. It stays false when the address setting was refused,
// since bind is then not called.
bool TRemoteModule::listening() const
{
    return m_mainUDP->state() == QAbstractSocket::BoundState && m_transUDP->state() == QAbstractSocket::BoundState
        && m_cmdUDP->state() == QAbstractSocket::BoundState;
}

quint16 TRemoteModule::mainPort() const
{
    return m_mainUDP->localPort();
}
quint16 TRemoteModule::transPort() const
{
    return m_transUDP->localPort();
}
quint16 TRemoteModule::cmdPort() const
{
    return m_cmdUDP->localPort();
}

// Every slot has its own queue, and each gets the line whether or not a terminal is logged in. One
// terminal's polls therefore take nothing away from another's.
void TRemoteModule::QueueTransaction(const QString &line)
{
    TransBuffer1.Push(line);
    TransBuffer2.Push(line);
    TransBuffer3.Push(line);
}

// The row count also decides which 'D' requests are answered: without it no door row is sent.
void TRemoteModule::setDoorList(CellSource cell, RowCountSource rowCount)
{
    m_doorCell = std::move(cell);
    m_doorRowCount = std::move(rowCount);
}

void TRemoteModule::setTimerInterval(int ms)
{
    m_timer1->setInterval(ms);
}

// Used in both directions with the same key: on a request before it is decoded, and on a reply
// after it is encoded.
QByteArray TRemoteModule::ScrambleText(const QByteArray &text, quint8 key)
{
    return FrameScrambler::XorText(text, key);
}

// Drops the third character of the code and the first four of the card, so the result is five
// characters shorter than LineLength. Padding first keeps the columns in place for a short line.
QString TRemoteModule::WireLine(const QString &line)
{
    const QString full = cell(line, LineLength);
    // code 3, date 10, time 8, card 10, then the rest (88) as it stands
    return full.left(2) + full.mid(3, 18) + full.mid(21 + 4, 6) + full.mid(31);
}

void TRemoteModule::readPending(QUdpSocket *socket, SocketKind kind)
{
    // Taken off the socket at once, served one per turn of the event loop:
    // a burst waits its turn behind the station's other work. What comes
    // while the waiting list is full is dropped, as the network may.
    while (socket->hasPendingDatagrams()) {
        // Asks for one byte more than allowed, because a longer datagram is cut to the size asked
        // for. With exactly MaxDatagram, a cut one would look like a valid one of full size.
        const QNetworkDatagram datagram = socket->receiveDatagram(MaxDatagram + 1);
        const QByteArray data = datagram.data();
        if (data.isEmpty() || data.size() > MaxDatagram || m_waiting.size() >= MaxDatagramsWaiting)
            continue;
        QHostAddress from = datagram.senderAddress();
        // Peers are compared as addresses, whichever family the socket reports them in.
        bool isV4 = false;
        const quint32 v4 = from.toIPv4Address(&isV4);
        if (isV4)
            from = QHostAddress(v4);
        m_waiting.push_back({ kind, from, quint16(datagram.senderPort()), data });
    }
    // m_serveQueued keeps at most one serveWaiting call in the event queue, however many datagrams
    // arrive before it runs.
    if (!m_waiting.empty() && !m_serveQueued) {
        m_serveQueued = true;
        QMetaObject::invokeMethod(this, &TRemoteModule::serveWaiting, Qt::QueuedConnection);
    }
}

void TRemoteModule::serveWaiting()
{
    m_serveQueued = false;
    if (m_waiting.empty())
        return;
    // Copied and removed before it is handled, and the next turn is queued first as well. If a
    // handler runs an event loop of its own, the rest of the list is still served and this entry
    // is not served twice.
    const Waiting next = m_waiting.front();
    m_waiting.pop_front();
    if (!m_waiting.empty()) {
        m_serveQueued = true;
        QMetaObject::invokeMethod(this, &TRemoteModule::serveWaiting, Qt::QueuedConnection);
    }
    switch (next.kind) {
    case MainKind:
        HandleMainRequest(next.from, next.port, next.data);
        break;
    case TransKind:
        HandleTransRequest(next.from, next.port, next.data);
        break;
    case CmdKind:
        HandleCommand(next.from, next.port, next.data);
        break;
    }
}

void TRemoteModule::HandleMainRequest(const QHostAddress &from, quint16, const QByteArray &datagram)
{
    if (!Globals().TransactionServerEnabled)
        return;
    const QString request = CodePage::decode(ScrambleText(datagram, m_settings.scrambleKey));
    if (!request.startsWith(u'X'))
        return;
    // An empty reply means that nothing is sent now: either finishLogin will answer once the
    // password is checked, or the login was dropped because too many checks are waiting.
    const QString reply = RemoteLogin(from, request);
    if (!reply.isEmpty())
        SendReply(MainKind, from, reply);
}

// Empty when the user may have a slot. A user who already holds one gets "EX" even when all slots
// are taken, because that loop runs first; "FL" means no slot is free.
QString TRemoteModule::slotRefusal(const QString &user) const
{
    for (const Slot &s : m_slots)
        if (s.SlotUser == user)
            return QStringLiteral("EX");
    for (const Slot &s : m_slots)
        if (s.SlotUser.isEmpty())
            return QString();
    return QStringLiteral("FL");
}

// The request is 'X', then user and password in 12 characters each. The password is not checked
// here: what can be refused at once is returned, otherwise a check is started and the reply is
// empty.
QString TRemoteModule::RemoteLogin(const QHostAddress &from, const QString &request)
{
    const QString user = request.mid(1, 12).trimmed();
    const QString password = request.mid(13, 12).trimmed();
    QString reply = QStringLiteral("KO");

    const QString refusal = slotRefusal(user);
    if (!refusal.isEmpty())
        return refusal;

    TPortalisDB &db = PortalisDB();
    if (!db.SysUserTable.isOpen())
        db.OpenSysUserTable();
    QString stored;
    {
        // The software user form may be open on this table: it is left where it stood.
        const TablePlace keep(db.SysUserTable);
        db.SysUserTable.setIndexName(QStringLiteral("I_USERID"));
        if (user.isEmpty() || !db.SysUserTable.findKey(user)
            || db.SysUserTable.fieldByName(QStringLiteral("T_REMOTE")).asString() != QStringLiteral("Y"))
            return reply;
        stored = db.SysUserTable.fieldByName(QStringLiteral("T_PASS")).asString();
    }

    // While a check for this address runs, or too soon after a wrong password, the answer is "WP"
    // without a check. With a delay of 2000 ms and a wrong password at 10000, a try at 11500 is
    // refused and one at 12000 is checked. A refusal here does not restart the delay.
    const auto wrong = m_lastWrong.constFind(from);
    if (m_checking.contains(from) || (wrong != m_lastWrong.cend() && m_clock.elapsed() - *wrong < m_wrongLoginDelay))
        return QStringLiteral("WP");
    if (m_checking.size() >= MaxChecksWaiting)
        return QString();
    // Entered before the check starts, so that a second login from the same address is caught
    // above.
    m_checking.insert(from);
    // The worker gets copies and touches no member data. Its result is queued back to this
    // object's thread, which alone changes the slots and m_checking.
    m_checks->start([this, from, user, password, stored] {
        const bool ok = VerifyPassword(password, stored).ok;
        QMetaObject::invokeMethod(
            this, [this, from, user, ok] { finishLogin(from, user, ok); }, Qt::QueuedConnection);
    });
    return QString();
}

void TRemoteModule::finishLogin(const QHostAddress &from, const QString &user, bool passwordOk)
{
    // Must come before every return: an address left in the set would get "WP" for each later
    // login.
    m_checking.remove(from);
    if (!passwordOk) {
        const qint64 now = m_clock.elapsed();
        // Entries whose delay has passed no longer matter; removing them here keeps the table from
        // growing with every address that ever failed.
        m_lastWrong.removeIf([&](const auto &entry) { return now - entry.value() >= m_wrongLoginDelay; });
        m_lastWrong.insert(from, now);
        SendReply(MainKind, from, QStringLiteral("WP"));
        return;
    }
    // The slots may have changed while the password was checked.
    const QString refusal = slotRefusal(user);
    if (!refusal.isEmpty()) {
        SendReply(MainKind, from, refusal);
        return;
    }
    // The search needs no bound, because slotRefusal has just returned empty, which it does only
    // when a slot is free.
    int free = 0;
    while (!m_slots[size_t(free)].SlotUser.isEmpty())
        ++free;
    Slot &s = m_slots[size_t(free)];
    // A non-empty SlotUser marks the slot as taken. It is only reserved so far: SlotLoggedIn and
    // the port are set by the 'I' request, which must start with the digit sent here, as in "OK1".
    s.SlotUser = user;
    s.peer = from;
    s.peerPort = 0;
    SendReply(MainKind, from, QStringLiteral("OK") + QString::number(free));
}

bool TRemoteModule::servedSlot(int slot, const QHostAddress &from, quint16 port) const
{
    const Slot &s = m_slots.at(size_t(slot));
    return s.SlotLoggedIn && s.peer == from && s.peerPort == port;
}

// Commands pass portMatters as false since they are sent from another port than the polls; list
// requests need the port that logged in.
bool TRemoteModule::loggedInPeer(const QHostAddress &from, quint16 port, bool portMatters) const
{
    for (const Slot &s : m_slots)
        if (s.SlotLoggedIn && s.peer == from && (!portMatters || s.peerPort == port))
            return true;
    return false;
}

void TRemoteModule::HandleTransRequest(const QHostAddress &from, quint16 port, const QByteArray &datagram)
{
    if (!Globals().TransactionServerEnabled)
        return;
    const QString request = CodePage::decode(ScrambleText(datagram, m_settings.scrambleKey));
    // A request is a slot digit, a letter and the letter's arguments. 'C' and 'D' need the digit
    // to be there but do not use its value.
    if (request.size() < 2 || !request[0].isDigit())
        return;
    const int slot = request[0].digitValue();
    const QChar letter = request[1];
    QString reply;

    if (letter == u'I' || letter == u'O' || letter == u'P') {
        if (slot >= SlotCount)
            return;
        Slot &s = m_slots[size_t(slot)];
        if (letter == u'I') {
            if (s.SlotLoggedIn) {
                // A repeated 'I' from the terminal that holds the slot gets no answer and changes
                // nothing; one from elsewhere gets "KO".
                if (!servedSlot(slot, from, port))
                    SendReply(TransKind, from, NotLoggedIn);
                return;
            }
            // Only the address that reserved the slot may log it in.
            if (s.SlotUser.isEmpty() || s.peer != from) {
                SendReply(TransKind, from, NotLoggedIn);
                return;
            }
            // From here on servedSlot accepts only this port, so it has to be stored before the
            // slot counts as logged in.
            s.peerPort = port;
            SlotLogIn(slot, request.mid(2, 12).trimmed(), request.mid(14, 12).trimmed());
            return;
        }
        if (!servedSlot(slot, from, port)) {
            SendReply(TransKind, from, NotLoggedIn);
            return;
        }
        // A log-out does not return: after the pause it goes on to Poll, so it is answered with a
        // line like any poll. The pause blocks this object's thread, and datagrams and the timer
        // wait meanwhile.
        if (letter == u'O') {
            SlotLogOut(slot, request.mid(2, 12).trimmed(), request.mid(14, 12).trimmed());
            if (m_logoutPause > 0)
                QThread::msleep(ulong(m_logoutPause));
        }
        reply = Poll(slot);
    } else if (letter == u'C' || letter == u'D') {
        const int row = twoDigits(request.mid(2, 2));
        if (row < 0)
            return;
        if (!loggedInPeer(from, port, true)) {
            SendReply(TransKind, from, NotLoggedIn);
            return;
        }
        // Controller rows count from 1, door rows from 0: with five doors, "D00" to "D04" after
        // the slot digit are answered. A row out of range leaves the reply empty, and SendReply
        // then sends nothing.
        if (letter == u'C' && row >= 1 && row <= ControllerRows)
            reply = ControllerListRow(row);
        else if (letter == u'D' && m_doorRowCount && row < m_doorRowCount())
            reply = DoorListRow(row);
    }
    SendReply(TransKind, from, reply);
}

// Each poll renews the timeout, takes the oldest step first from the slot's queue, and with
// nothing queued sends the next controller row instead. An idle terminal thus walks through the
// whole controller list, one row per poll, starting again at 1 after ControllerRows.
QString TRemoteModule::Poll(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    s.SlotTimeout = SlotTimeoutSeconds;
    QString line;
    if (buffer(slot).Pop(line)) {
        const qsizetype nul = line.indexOf(QChar(0));
        return WireLine(nul >= 0 ? line.left(nul) : line);
    }
    const QString row = ControllerListRow(s.SlotCursor);
    s.SlotCursor = s.SlotCursor >= ControllerRows ? 1 : s.SlotCursor + 1;
    return row;
}

void TRemoteModule::SlotLogIn(int slot, const QString &text1, const QString &text2)
{
    m_slots[size_t(slot)].SlotLoggedIn = true;
    m_slots[size_t(slot)].SlotTimeout = SlotTimeoutSeconds;
    Globals().RemoteCardText = text1;
    Globals().RemoteBusText = text2;
    record(QStringLiteral("IL"), text1, text2);
}

void TRemoteModule::SlotLogOut(int slot, const QString &text1, const QString &text2)
{
    // The cursor and the queue stay as they are: the poll answered with the
    // log-out still reads them.
    Slot &s = m_slots[size_t(slot)];
    // Clearing the user frees the slot for the next login; clearing SlotLoggedIn makes servedSlot
    // refuse further polls and stops the timeout.
    s.SlotUser.clear();
    s.SlotLoggedIn = false;
    Globals().RemoteCardText = text1;
    Globals().RemoteBusText = text2;
    record(QStringLiteral("OL"), text1, text2);
}

void TRemoteModule::HandleCommand(const QHostAddress &from, quint16 port, const QByteArray &datagram)
{
    if (!Globals().TransactionServerEnabled)
        return;
    const QString request = CodePage::decode(ScrambleText(datagram, m_settings.scrambleKey));
    const int number = twoDigits(request.mid(1, 2));
    if (number < 0)
        return;
    // Commands come from their own port; the address must hold a logged-in slot.
    if (!loggedInPeer(from, port, false)) {
        SendReply(CmdKind, from, NotLoggedIn);
        return;
    }
    std::atomic<bool> &active = commandActive();
    // A command that arrives while another runs, as it can when the reload runs an event loop, is
    // dropped without an answer.
    if (active.load())
        return;
    const QChar letter = request.isEmpty() ? QChar() : request[0];
    const QString controllerName = request.mid(3, 12).trimmed();
    // A reload would wait for the download that runs: the command is dropped as busy.
    if (letter == u'C' && m_downloadRunning && m_downloadRunning())
        return;

    active = true;
    Globals().RemoteBusText = request.mid(15, 12).trimmed();
    Globals().RemoteCardText = request.mid(27, 12).trimmed();
    // The number only selects the event: "C05" records event 5, "D05" event 105, other letters
    // event 0.
    const int event = letter == u'D' ? number + 100 : letter == u'C' ? number : 0;
    try {
        record(GetRemoteCodeName(event, true), Globals().RemoteCardText, Globals().RemoteBusText);
        if (letter == u'C')
            RemoteReload(controllerName);
        record(GetRemoteCodeName(event, false), Globals().RemoteCardText, Globals().RemoteBusText);
    } catch (...) {
        // Without this reset, a failed reload would leave the flag set and every later command
        // would be dropped.
        active = false;
        throw;
    }
    active = false;
}

void TRemoteModule::RemoteReload(const QString &controllerName)
{
    // No reload form installed: the reload fails and only its two events remain.
    if (m_reload)
        m_reload(controllerName);
}

// A slot is freed on the tick that finds its count already below 1. With a count of 3, three ticks
// bring it to 0 and the fourth resets the slot, unless a poll renews it before.
void TRemoteModule::Timer1Timer()
{
    for (int i = 0; i < SlotCount; ++i) {
        Slot &s = m_slots[size_t(i)];
        if (!s.SlotLoggedIn)
            continue;
        if (s.SlotTimeout < 1)
            resetSlot(i);
        else
            --s.SlotTimeout;
    }
}

// Fixed width: two digits of row number and 71 characters of cells, 73 in all. Without a cell
// source the cells are blank, so the terminal still finds each column in its place.
QString TRemoteModule::ControllerListRow(int n) const
{
    static constexpr int widths[] = { 12, 3, 2, 2, 4, 12, 12, 12, 12 };
    QString row = QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    for (int column = 1; column <= 9; ++column)
        row += cell(m_controllerCell ? m_controllerCell(n, column) : QString(), widths[column - 1]);
    return row;
}

QString TRemoteModule::DoorListRow(int n) const
{
    static constexpr int widths[] = { 12, 30, 2, 2, 2, 3 };
    const int count = m_doorRowCount ? m_doorRowCount() : 0;
    QString row = QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    for (int column = 1; column <= 6; ++column)
        row += cell(m_doorCell ? m_doorCell(n, column) : QString(), widths[column - 1]);
    // Tells the terminal which row to ask for next, going back to 0 after the last: of 5 doors,
    // row 2 ends in "030005" and row 4 in "000005".
    const int next = n + 1 >= count ? 0 : n + 1;
    row += QStringLiteral("%1").arg(next, 2, 10, QChar(u'0'));
    row += QStringLiteral("%1").arg(count, 4, 10, QChar(u'0'));
    return row;
}

// Replies go to the sender's address but to the reply port from the settings, not the port the
// request came from. An empty reply sends nothing, which the handlers use for requests they leave
// unanswered.
void TRemoteModule::SendReply(SocketKind kind, const QHostAddress &to, const QString &reply)
{
    if (reply.isEmpty())
        return;
    QUdpSocket *socket = kind == MainKind ? m_mainUDP : kind == TransKind ? m_transUDP : m_cmdUDP;
    const quint16 port = kind == MainKind ? m_settings.mainReplyPort
        : kind == TransKind               ? m_settings.transReplyPort
                                          : m_settings.cmdReplyPort;
    socket->writeDatagram(ScrambleText(CodePage::encode(reply), m_settings.scrambleKey), to, port);
}

void TRemoteModule::record(const QString &code, const QString &card, const QString &bus)
{
    if (m_events)
        m_events(code, card, bus);
}

// The order must match the slot numbers, as a slot's lines are read only through here.
OnlineLineQueue &TRemoteModule::buffer(int slot)
{
    return slot == 0 ? TransBuffer1 : slot == 1 ? TransBuffer2 : TransBuffer3;
}

// Puts the slot back to its free state. The line queue is kept outside the slot and is not
// emptied.
void TRemoteModule::resetSlot(int slot)
{
    m_slots[size_t(slot)] = Slot();
}
