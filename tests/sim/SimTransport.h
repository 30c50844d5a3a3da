#pragma once
// The line a simulated bus of controllers listens on. A pseudo-terminal
// stands in for a serial bus; a loopback TCP connection can stand in for a
// controller reached over the network, with the same controllers behind it.

#include <QByteArray>
#include <QString>

namespace sim {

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
    bool waitReadable(int ms) override;
    QByteArray read() override;
    bool write(const QByteArray &bytes) override;
    bool framesHaveTrailer() const override { return true; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_name;
};

} // namespace sim
