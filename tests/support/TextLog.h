#pragma once
// What the station's text log (Portalisv5.Log) holds; empty when it has no log.

#include "store/Station.h"

#include <QFile>

inline QString ReadTextLog(const Station &station)
{
    QFile log(station.filePath(QStringLiteral("Portalisv5.Log")));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(log.readAll());
}
