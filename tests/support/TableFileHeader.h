#pragma once
// What a test reads straight from a table file's header.

#include <QFile>
#include <QString>

// The record count in a table file's header: rows deleted but not packed
// still count there. 0 for a file that cannot be read.
inline quint32 rowsInFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(8);
    if (header.size() < 8)
        return 0;
    return quint8(header[4]) | quint8(header[5]) << 8 | quint8(header[6]) << 16 | quint32(quint8(header[7])) << 24;
}
