#pragma once
// A loopback TCP port that nothing listens on now, in the range the
// transaction server's four-digit port field can hold. Spread by the process
// ID, so that test programs running side by side seldom try the same one.

#include <QHostAddress>
#include <QTcpServer>

#include <unistd.h>

inline quint16 FreeFourDigitPort()
{
    for (int i = 0; i < 4000; ++i) {
        const quint16 port = quint16(5000 + (getpid() + i * 7) % 4000);
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}
