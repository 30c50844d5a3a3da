#pragma once
// The line a simulated bus of controllers listens on. A pseudo-terminal
// stands in for a serial bus; a loopback TCP connection stands in for the
// controllers at one network address, with the same controllers behind it.

#include <QByteArray>
#include <QString>
#include <atomic>

namespace sim {

// Removes the symbolic link only while it still names device: a simulator
// started again on the same --link before this one ended has made the link
// its own, and must keep its line.
bool removeLinkTo(const QString &link, const QString &device);

class Transport
{
public:
    virtual ~Transport() = default;
    // What the station opens to reach the controllers (a device path).
    virtual QString name() const = 0;
    // Waits up to ms for bytes from the station; true when some are there.
    virtual bool waitReadable(int ms) = 0;
    // What the station has sent so far; empty when nothing waits.
    virtual QByteArray read() = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    // Serial frames from the station end with "3" after ETX.
    virtual bool framesHaveTrailer() const = 0;
    // Drops the line to the station, where the line can be dropped (a TCP
    // connection); the station may connect again.
    virtual void hangUp() { }
};

// A pseudo-terminal in raw mode. The station opens name(); the controllers
// sit on the master side. The transport keeps the slave side open itself,
// so that the station may close and reopen its port without the line
// hanging up.
class PtyTransport : public Transport
{
public:
    PtyTransport();
    ~PtyTransport() override;
    PtyTransport(const PtyTransport &) = delete;
    PtyTransport &operator=(const PtyTransport &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString name() const override { return m_name; }

    // The line taken away and given back, as a USB adapter pulled out and
    // plugged in again. unplug closes both sides: the station's port on it
    // fails. plugIn opens a fresh pseudo-terminal (another device path).
    // With a link, the link names the device while it is plugged in and is
    // gone while it is not. Call them while the bus is stopped.
    void setLink(const QString &path);
    void unplug();
    bool plugIn();
    bool waitReadable(int ms) override;
    QByteArray read() override;
    bool write(const QByteArray &bytes) override;
    bool framesHaveTrailer() const override { return true; }

private:
    void relink();

    int m_master = -1;
    int m_slave = -1;
    QString m_name;
    QString m_link;
};

// The controllers at one network address: listens on 127.0.0.1 at a port of
// its own and serves one connection at a time; a new
// connection from the station replaces the old one. With a mask other than
// 0, every byte is XORed with it in both directions, as the station's
// scrambling does.
class TcpTransport : public Transport
{
public:
    // port 0: one the system chooses.
    explicit TcpTransport(quint8 mask = 0, int port = 0);
    ~TcpTransport() override;
    TcpTransport(const TcpTransport &) = delete;
    TcpTransport &operator=(const TcpTransport &) = delete;

    bool isListening() const { return m_listener >= 0; }
    QString name() const override { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    bool waitReadable(int ms) override;
    QByteArray read() override;
    bool write(const QByteArray &bytes) override;
    bool framesHaveTrailer() const override { return false; }
    void hangUp() override;

    // Connections accepted so far, and whether one is open now.
    int connectionCount() const { return m_accepted; }
    bool isConnected() const { return m_client >= 0; }

private:
    void acceptPending();

    quint8 m_mask;
    int m_listener = -1;
    std::atomic<int> m_client { -1 };
    int m_port = 0;
    std::atomic<int> m_accepted { 0 };
};

} // namespace sim
