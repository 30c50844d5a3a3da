#pragma once
// The remote terminal server's settings for a test: on loopback, local ports
// the system picks, every reply to one terminal port, scrambled with key.

#include "comm/remote/TRemoteModule.h"

inline RemoteTerminalSettings loopbackTerminalSettings(quint16 replyPort, quint8 key)
{
    RemoteTerminalSettings settings;
    settings.address = QHostAddress::LocalHost;
    settings.mainPort = settings.transPort = settings.cmdPort = 0;
    settings.mainReplyPort = settings.transReplyPort = settings.cmdReplyPort = replyPort;
    settings.scrambleKey = key;
    return settings;
}
