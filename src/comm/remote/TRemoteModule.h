#pragma once
// TRemoteModule: the remote terminal server. Up to three terminals on the
// network log in with a software user allowed remote access, follow the live
// transactions, read the controller and door lists, record their operators'
// log-in and log-out, and ask for a controller reload. Made at start-up right
// after the transaction server form; it answers nothing unless the
// transaction server was enabled then (GlobalSettings::TransactionServerEnabled).
//
// Three datagram sockets: MainUDP takes log-ins, TransUDP the requests of a
// terminal slot, CmdUDP the remote commands. Every datagram, both ways, is
// XORed byte by byte with ScrambleKey. A reply goes to the sender's address at
// the socket's reply port.
//
// A slot is reserved by an "OK" log-in from one address, and logged in by an
// "I" from that address, whose source port it keeps. Afterwards only that
// address and port is served on it. A request from any other sender gets the
// not-logged-in answer "KO" and changes nothing; a command from an address
// that holds no logged-in slot is refused the same way.
//
// A password is checked against its hash on a thread of its own, one check
// at a time, so that no sender holds up the main thread: the reply goes when
// the check is done. A sender whose password was wrong is answered "WP" at
// once, without a check, for WrongLoginDelayMs after; so is one whose check
// is still running. A log-in that finds MaxChecksWaiting checks waiting gets
// no answer (the terminal asks again). Datagrams are served one per turn of
// the event loop; at most MaxDatagramsWaiting wait, more are dropped.
//
// The main window appends every live transaction, as a 119-character remote
// transaction line, to the three slot queues (QueueTransaction). The queues
// hold whole lines; a poll takes the oldest and sends it in the 114-character
// wire layout: the code's two characters and the card's last six digits.
//
// Installation settings, TARVIN.INI:
//     [RemoteTerminal]
//     Address=          address to listen on; empty: all addresses
//     MainPort=8016     local ports of the three sockets
//     TransPort=8017
//     CmdPort=8018
//     MainReplyPort=3847   ports at the terminal the replies go to
//     TransReplyPort=3848
//     CmdReplyPort=3849
//     ScrambleKey=A5    two hexadecimal digits; the terminals use the same key
// A missing or unreadable value gives the default shown, except the address:
// one that is none (a name, a group beyond 255) keeps the server from
// listening, and the operator and the text log are told so when it is made.

#include "comm/commsys/OnlineTransaction.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <functional>

class IniFile;
class QThreadPool;
class QTimer;
class TCommSys;
class QUdpSocket;

struct RemoteTerminalSettings
{
    static constexpr quint8 DefaultScrambleKey = 0xA5;

    QHostAddress address = QHostAddress(QHostAddress::Any);
    // Why the address setting names no address to listen on; empty when it names one.
    QString addressProblem;
    quint16 mainPort = 8016;
    quint16 transPort = 8017;
    quint16 cmdPort = 8018;
    quint16 mainReplyPort = 3847;
    quint16 transReplyPort = 3848;
    quint16 cmdReplyPort = 3849;
    quint8 scrambleKey = DefaultScrambleKey;

    static RemoteTerminalSettings fromSettings(const IniFile &ini);
};

class TRemoteModule : public QObject
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 3;
    static constexpr int SlotTimeoutSeconds = 60;
    static constexpr int ControllerRows = 16;
    static constexpr int MaxDatagram = 400;
    static constexpr int LineLength = 119; // as queued
    static constexpr int WireLength = 114; // as sent
    // As many whole lines as a 20480-byte queue holds.
    static constexpr int QueueLines = 20480 / LineLength;
    static constexpr int WrongLoginDelayMs = 1000;
    static constexpr int MaxChecksWaiting = 4;
    static constexpr int MaxDatagramsWaiting = 256;

    // Runs the reload settings form for one controller, modally; true when
    // the reload was done.
    using ReloadHandler = std::function<bool(const QString &controllerName)>;
    // Records an event: code, card argument, bus argument.
    using EventSink = std::function<void(const QString &code, const QString &card, const QString &bus)>;
    // A cell of the main window's controller or door list (row 0 is the title row).
    using CellSource = std::function<QString(int row, int column)>;
    using RowCountSource = std::function<int()>;

    struct Slot
    {
        bool SlotLoggedIn = false;
        qint32 SlotTimeout = SlotTimeoutSeconds;
        qint32 SlotCursor = 1;
        QString SlotUser;
        QHostAddress peer; // who reserved it, then who logged it in
        quint16 peerPort = 0; // the logged-in sender's source port
    };

    // Binds the three sockets (none when the settings' address is none, which
    // it tells) and starts the slot timer. comm: the
    // communication object the events are stored through and whose remote
    // command flag the commands hold; none for a module tested alone.
    explicit TRemoteModule(const RemoteTerminalSettings &settings, TCommSys *comm = nullptr, QObject *parent = nullptr);
    ~TRemoteModule() override;

    // False when a socket could not be bound (its port taken).
    bool listening() const;
    quint16 mainPort() const;
    quint16 transPort() const;
    quint16 cmdPort() const;

    // Appends one remote transaction line to each slot's queue.
    void QueueTransaction(const QString &line);
    OnlineLineQueue TransBuffer1 { QueueLines };
    OnlineLineQueue TransBuffer2 { QueueLines };
    OnlineLineQueue TransBuffer3 { QueueLines };

    const Slot &slot(int index) const { return m_slots.at(size_t(index)); }

    // Seams the main window and the reload settings form fill in. Without a
    // reload handler a reload fails; without list sources the lists are empty;
    // the default event sink stores through the communication object.
    void setReloadHandler(ReloadHandler handler) { m_reload = std::move(handler); }
    // Asked before a reload: true while a download runs, and the command is
    // then dropped as busy (no event, nothing done).
    void setDownloadRunning(std::function<bool()> running) { m_downloadRunning = std::move(running); }
    void setEventSink(EventSink sink) { m_events = std::move(sink); }
    void setControllerList(CellSource cell) { m_controllerCell = std::move(cell); }
    void setDoorList(CellSource cell, RowCountSource rowCount);
    // The pause between a log-out and the poll answered with it (100 ms).
    void setLogoutPause(int ms) { m_logoutPause = ms; }
    // The slot timer's interval (1000 ms); tests drive Timer1Timer directly.
    void setTimerInterval(int ms);
    // How long a sender's log-ins are refused after a wrong password.
    void setWrongLoginDelay(int ms) { m_wrongLoginDelay = ms; }

    // The datagram handlers; the sockets call them with the sender.
    void HandleMainRequest(const QHostAddress &from, quint16 port, const QByteArray &datagram);
    void HandleTransRequest(const QHostAddress &from, quint16 port, const QByteArray &datagram);
    void HandleCommand(const QHostAddress &from, quint16 port, const QByteArray &datagram);
    // One second of slot time-outs.
    void Timer1Timer();

    // The 73-character row n of the controller list, the 59-character row n
    // of the door list.
    QString ControllerListRow(int n) const;
    QString DoorListRow(int n) const;
    static QByteArray ScrambleText(const QByteArray &text, quint8 key);
    // A queued 119-character line in the 114-character wire layout.
    static QString WireLine(const QString &line);

private:
    enum SocketKind { TransKind = 1, CmdKind = 2, MainKind = 3 };

    void readPending(QUdpSocket *socket, SocketKind kind);
    void serveWaiting();
    // The reply to a log-in, or empty when it comes once its password is checked.
    QString RemoteLogin(const QHostAddress &from, const QString &request);
    // "EX" when the user holds a slot, "FL" when none is free, else empty.
    QString slotRefusal(const QString &user) const;
    void finishLogin(const QHostAddress &from, const QString &user, bool passwordOk);
    void SlotLogIn(int slot, const QString &text1, const QString &text2);
    void SlotLogOut(int slot, const QString &text1, const QString &text2);
    QString Poll(int slot);
    void RemoteReload(const QString &controllerName);
    void SendReply(SocketKind kind, const QHostAddress &to, const QString &reply);
    void record(const QString &code, const QString &card, const QString &bus);
    bool servedSlot(int slot, const QHostAddress &from, quint16 port) const;
    bool loggedInPeer(const QHostAddress &from, quint16 port, bool portMatters) const;
    OnlineLineQueue &buffer(int slot);
    void resetSlot(int slot);

    std::atomic<bool> &commandActive();

    RemoteTerminalSettings m_settings;
    TCommSys *m_comm = nullptr;
    // The command flag when there is no communication object.
    std::atomic<bool> m_localCommandActive { false };
    QUdpSocket *m_mainUDP = nullptr;
    QUdpSocket *m_transUDP = nullptr;
    QUdpSocket *m_cmdUDP = nullptr;
    QTimer *m_timer1 = nullptr;
    std::array<Slot, SlotCount> m_slots;
    int m_logoutPause = 100;

    struct Waiting
    {
        SocketKind kind;
        QHostAddress from;
        quint16 port;
        QByteArray data;
    };
    std::deque<Waiting> m_waiting; // datagrams received, not yet served
    bool m_serveQueued = false;

    QThreadPool *m_checks = nullptr;
    QElapsedTimer m_clock;
    int m_wrongLoginDelay = WrongLoginDelayMs;
    QHash<QHostAddress, qint64> m_lastWrong; // sender, when its password was last wrong
    QSet<QHostAddress> m_checking; // senders whose password is being checked

    ReloadHandler m_reload;
    std::function<bool()> m_downloadRunning;
    EventSink m_events;
    CellSource m_controllerCell;
    CellSource m_doorCell;
    RowCountSource m_doorRowCount;
};
