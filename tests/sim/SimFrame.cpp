/*
 * Takes the station's byte stream apart into frames and builds the controllers' replies. Inward,
 * feed runs a small state machine over the bytes and has finish check and classify each completed
 * frame. Outward, deliver wraps a text through replyFrame, applies the damage asked for and cuts
 * the result into timed pieces. Both directions use checksum, each with its own seed.
 */
#include "SimFrame.h"

namespace sim {

// The OR keeps the result at 0x80 or above, so a checksum byte can't be taken for STX, ETX or the
// trailer. Seed 0xAA over a lone STX gives 0xA8.
quint8 checksum(quint8 seed, const QByteArray &bytes)
{
    quint8 value = seed;
    for (const char c : bytes)
        value = quint8(value ^ quint8(c));
    return quint8(value | 0x80);
}

// State and collected bytes outlive the call, so a frame may span several chunks; it gets the time
// of the chunk that completed it.
void FrameParser::feed(const QByteArray &bytes, qint64 atMs, QList<Frame> &out)
{
    for (const char c : bytes) {
        switch (m_state) {
        case Idle:
            if (c == STX) {
                m_bytes = QByteArray(1, STX);
                m_state = Collecting;
            }
            break;
        case Collecting:
            if (c == STX) {
                m_bytes = QByteArray(1, STX);
            } else if (c == ETX) {
                m_bytes.append(c);
                if (m_trailer) {
                    m_state = Trailer;
                } else {
                    out.append(finish(true, atMs));
                }
            } else {
                m_bytes.append(c);
            }
            break;
        case Trailer:
            if (c == '3') {
                m_bytes.append(c);
                out.append(finish(true, atMs));
            } else {
                // finish sets the state to Idle, so the test for STX has to follow it. A byte that
                // is neither '3' nor STX is dropped.
                out.append(finish(false, atMs));
                if (c == STX) {
                    m_bytes = QByteArray(1, STX);
                    m_state = Collecting;
                }
            }
            break;
        }
    }
}

Frame FrameParser::finish(bool trailerOk, qint64 atMs)
{
    Frame frame;
    frame.bytes = m_bytes;
    frame.trailerOk = trailerOk;
    frame.atMs = atMs;
    m_state = Idle;
    m_bytes.clear();

    const int etx = int(frame.bytes.indexOf(ETX));
    // Between STX and ETX: the content and, last, the checksum byte.
    const QByteArray inner = frame.bytes.mid(1, etx - 1);
    if (inner.isEmpty())
        return frame;
    const QByteArray content = inner.left(inner.size() - 1);
    frame.checksumOk = checksum(StationSeed, QByteArray(1, STX) + content) == quint8(inner.back());
    if (content.size() >= 5 && quint8(content[1]) == 0x82) {
        frame.kind = Frame::Command;
        frame.address = quint8(content[0]);
        frame.unit = quint8(content[2]) & 0x0F;
        frame.unitByteOk = (quint8(content[2]) & 0xF0) == 0x80;
        frame.command = content.mid(3, 2);
        frame.data = content.mid(5);
    } else if (content.size() >= 3 && quint8(content[1]) == 0x80 && quint8(content[2]) == 0x8F) {
        frame.kind = Frame::Clock;
        frame.address = quint8(content[0]);
        frame.clockText = content.mid(3);
    } else {
        frame.address = quint8(content[0]);
    }
    return frame;
}

QByteArray replyFrame(const QByteArray &text, bool badChecksum)
{
    QByteArray bytes = QByteArray(1, STX) + text;
    quint8 sum = checksum(ControllerSeed, bytes);
    if (badChecksum)
        sum = quint8(sum ^ 0x01);
    bytes.append(char(sum));
    bytes.append(ETX);
    return bytes;
}

QList<Piece> deliver(const QByteArray &text, const Reply &how)
{
    QList<Piece> pieces;
    if (how.silent) {
        if (how.hangUp)
            pieces.append({ how.delayMs, QByteArray(), true });
        return pieces;
    }
    QByteArray stream = how.garbage;
    // Tested for null, not empty: an empty but non-null falseStart still sends a lone STX.
    if (!how.falseStart.isNull())
        stream += QByteArray(1, STX) + how.falseStart;
    if (how.runOnBytes > 0)
        stream += QByteArray(1, STX) + text + QByteArray(how.runOnBytes, '7');
    else
        stream += replyFrame(text, how.badChecksum);
    if (how.nulBytes) {
        QByteArray spaced;
        for (const char c : stream) {
            spaced.append(c);
            spaced.append('\0');
        }
        stream = spaced;
    }
    // The stream holds at least one STX, so the upper bound is never below 1 and no piece comes
    // out empty.
    const int count = qBound(1, how.pieces, int(stream.size()));
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        // Cumulative ends spread the remainder without losing a byte: 10 bytes in 3 pieces end at
        // 3, 6 and 10.
        const qsizetype to = stream.size() * (i + 1) / count;
        pieces.append({ i == 0 ? how.delayMs : how.gapMs, stream.mid(from, to - from) });
        from = to;
    }
    if (how.hangUp)
        pieces.append({ 0, QByteArray(), true });
    return pieces;
}

} // namespace sim
