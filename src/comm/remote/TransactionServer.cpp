#include "comm/remote/TransactionServer.h"

#include "platform/CodePage.h"

#include <QTcpServer>
#include <QTcpSocket>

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
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readClient(client); });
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
    for (const QString &request : Requests(CodePage::decode(client->readAll()))) {
        const QString reply = Serve(request);
        if (!reply.isEmpty())
            client->write(CodePage::encode(reply));
        emit requestServed(request, reply);
    }
}
