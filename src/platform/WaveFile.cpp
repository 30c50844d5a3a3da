/*
 * Walks the chunks of a RIFF file by their headers and returns the first problem met, or an empty
 * string at a data chunk with at least one whole frame. The sound itself is never read, only its
 * length compared with the file's size.
 */
#include "platform/WaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

QString WaveFileProblem(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("it is not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read: ") + file.errorString();
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return QStringLiteral("it is not a wave file");

    // The chunks: the format first, then the sound.
    quint16 frameBytes = 0;
    // Chunks follow the 12-byte file header. A format chunk of length 16 at 12 puts the next one
    // at 12 + 8 + 16 = 36.
    qint64 at = 12;
    while (at + 8 <= size) {
        if (!file.seek(at))
            break;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        const quint32 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        // Kept in 64 bits, so that a length near 4 GiB cannot wrap the position back to an earlier
        // chunk.
        const qint64 body = at + 8;
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(16);
            if (length < 16 || format.size() < 16)
                return QStringLiteral("its sound format is cut short");
            const quint16 channels = qFromLittleEndian<quint16>(format.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(format.constData() + 4);
            // Bytes for one sample of all channels: with 4, a data chunk of 3 bytes holds no
            // sound.
            frameBytes = qFromLittleEndian<quint16>(format.constData() + 12);
            if (channels == 0 || rate == 0 || frameBytes == 0)
                return QStringLiteral("its sound format names no sound");
        } else if (chunk.startsWith("data")) {
            if (frameBytes == 0)
                return QStringLiteral("its sound comes without a format");
            // A file cut short holds less than its header says.
            if (std::min<qint64>(length, size - body) < frameBytes)
                return QStringLiteral("it holds no sound");
            return {};
        }
        // Chunks are padded to an even length.
        at = body + qint64(length) + (length & 1);
    }
    // No data chunk was found; frameBytes tells whether a format was.
    return frameBytes == 0 ? QStringLiteral("it has no sound format") : QStringLiteral("it holds no sound");
}
