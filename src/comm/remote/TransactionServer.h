#pragma once
// The transaction server: hands the station's live transactions to one
// outside program over TCP. The program connects as a client and polls with a
// text starting with "P"; each poll is answered with the oldest queued
// transaction in the 69-character wire layout, or "XX" when none waits.
// Other texts get no answer. TTCPConnectionForm is its window.
//
// The connection is a stream, not a series of messages: polls the client
// sent one by one may come in one read ("PP"), and text may come in pieces.
// So every "P" received starts a request that runs up to the next "P" and is
// answered as soon as it has come; text before the first "P" of a read
// (the rest of an earlier request, or anything else) is a request that gets
// no answer. Each poll is thus answered once, however the bytes arrive.
// What a client sent is taken ReadChunk bytes per turn of the event loop,
// and not at all while ReplyBacklogLimit of its replies wait to be taken, so
// that no client holds up the main thread or fills the station's memory.
//
// The main window queues one 74-character transaction text per live
// transaction (QueueTransaction): code 3, date yyyymmdd, time hhmmss, card 10,
// holder name 35, door name 12. The queue holds whole texts; a reply is made
// of one: the code's two characters, date, time, the card's last six digits,
// holder name and door name.
//
// Everything runs on the main thread: the server's sockets report there, and
// the main window fills the queue there.

#include "comm/commsys/OnlineTransaction.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class TransactionServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int LineLength = 74; // as queued
    static constexpr int WireLength = 69; // as sent
    // As many whole texts as an 8000-byte queue holds.
    static constexpr int QueueLines = 8000 / LineLength;
    // What the station holds for one client at most: its replies not yet
    // taken and its requests not yet read. A client that does not take its
    // replies is not read from until it does.
    static constexpr qint64 ReadChunk = 64;
    static constexpr qint64 ReadBufferLimit = 4096;
    static constexpr qint64 ReplyBacklogLimit = 16 * 1024;
    static constexpr qint64 HeldPerClient = ReadBufferLimit + ReplyBacklogLimit + ReadChunk * WireLength;

    explicit TransactionServer(QObject *parent = nullptr);
    ~TransactionServer() override;

    // Listens on address and port, after closing what listened before.
    bool listen(const QHostAddress &address, quint16 port);
    // Stops listening; connected clients are dropped.
    void close();
    bool isListening() const;
    // The port it listens on, or was last set to (0 after close).
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    QString errorString() const;

    void QueueTransaction(const QString &line);
    OnlineLineQueue TransBuffer { QueueLines };

    // The reply to one request text: empty for no reply.
    QString Serve(const QString &request);
    // The requests in what one read from a client brought, in order.
    static QStringList Requests(const QString &received);
    // A queued 74-character text in the 69-character wire layout.
    static QString WireLine(const QString &line);

signals:
    void clientConnected(const QString &address);
    // One request and its reply (empty when none was sent).
    void requestServed(const QString &request, const QString &reply);

private:
    void acceptClients();
    void readClient(QTcpSocket *client);

    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
};
