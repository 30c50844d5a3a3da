#include "comm/remote/TransactionServer.h"

#include "platform/CodePage.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QVariant>

namespace {

// Set on a client while the reading of what it sent goes on at the next turn.
const char *const kReadQueued = "readQueued";

} // namespace

TransactionServer::TransactionServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->setObjectName(QStringLiteral("ServerSocket1"));
    connect(m_server, &QTcpServer::newConnection, this, &TransactionServer::acceptClients);
}

TransactionServer::~TransactionServer() = default;

bool TransactionServer::listen(const QHostAddress &address, quint16 port)
{
    close();
    m_port = port;
    return m_server->listen(address, port);
}

void TransactionServer::close()
{
    if (m_server->isListening())
        m_server->close();
    // The clients go with the server, as they did with the old socket component.
    for (QTcpSocket *client : findChildren<QTcpSocket *>()) {
        client->abort();
        client->deleteLater();
    }
}

bool TransactionServer::isListening() const
{
    return m_server->isListening();
}

QString TransactionServer::errorString() const
{
    return m_server->errorString();
}

void TransactionServer::QueueTransaction(const QString &line)
{
    TransBuffer.Push(line);
}

QString TransactionServer::WireLine(const QString &line)
{
    const QString full = line.left(LineLength).leftJustified(LineLength, u' ');
    // code 3, date 8, time 6, card 10, holder 35, door 12
    return full.left(2) + full.mid(3, 14) + full.mid(17 + 4, 6) + full.mid(27);
}

QString TransactionServer::Serve(const QString &request)
{
    if (request.isEmpty() || request[0] != u'P')
        return QString();
    QString line;
    if (!TransBuffer.Pop(line))
        return QStringLiteral("XX");
    const qsizetype nul = line.indexOf(QChar(0));
    return WireLine(nul >= 0 ? line.left(nul) : line);
}

void TransactionServer::acceptClients()
{
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        client->setParent(this);
        // Qt reads no more from the system than this ahead of the server, so
        // that a client sending faster than it is served waits in its own
        // send buffer, not in the station's memory.
        client->setReadBufferSize(ReadBufferLimit);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readClient(client); });
        connect(client, &QTcpSocket::bytesWritten, this, [this, client] { readClient(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        QHostAddress address = client->peerAddress();
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4)
            address = QHostAddress(v4);
        emit clientConnected(address.toString());
    }
}

QStringList TransactionServer::Requests(const QString &received)
{
    QStringList requests;
    qsizetype from = 0;
    while (from < received.size()) {
        qsizetype next = received.indexOf(u'P', from + 1);
        if (next < 0)
            next = received.size();
        requests << received.mid(from, next - from);
        from = next;
    }
    return requests;
}

void TransactionServer::readClient(QTcpSocket *client)
{
    // A bounded piece of what came per turn of the event loop, and nothing
    // while the client leaves its replies untaken: however much a client
    // sends at once, the main thread's other work waits for one piece only,
    // and the station holds at most HeldPerClient for it. Each piece is a
    // read as TCP might have delivered it, so every poll is still answered
    // once.
    if (client->bytesToWrite() >= ReplyBacklogLimit || client->bytesAvailable() == 0)
        return;
    for (const QString &request : Requests(CodePage::decode(client->read(ReadChunk)))) {
        const QString reply = Serve(request);
        if (!reply.isEmpty())
            client->write(CodePage::encode(reply));
        emit requestServed(request, reply);
    }
    if (client->bytesAvailable() > 0 && !client->property(kReadQueued).toBool()) {
        client->setProperty(kReadQueued, true);
        QMetaObject::invokeMethod(
            client,
            [this, client] {
                client->setProperty(kReadQueued, false);
                readClient(client);
            },
            Qt::QueuedConnection);
    }
}
