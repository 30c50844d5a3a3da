#pragma once
// The controllers' side of the wire, for the simulated controllers: what a
// frame from the station looks like once it is taken apart, how a reply is
// put together, and how a script says that a reply should arrive (whole, in
// pieces, late, damaged...).
//
// Written from the controllers' protocol as a controller sees it, apart from
// the station's own code, so that each checks the other.
//
// Station to controller:   STX addr 0x82 unit cmd(2) data ck ETX ["3"]
//                          STX addr 0x80 0x8F "00" yyyymmddhhnnss ck ETX ["3"]   (clock)
// Controller to station:   STX byte unit cmd(2) status/data ck ETX
// ck = seed XOR every byte from STX up to ck, OR 0x80; seed 0xAA from the
// station, 0x55 from a controller. Serial frames from the station end with
// the character "3" after ETX; TCP frames do not.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace sim {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr quint8 StationSeed = 0xAA;
constexpr quint8 ControllerSeed = 0x55;

quint8 checksum(quint8 seed, const QByteArray &bytes);

// One frame received from the station.
struct Frame
{
    enum Kind { Command, Clock, Unknown };
    Kind kind = Unknown;
    QByteArray bytes; // as received, STX up to ETX and the trailer
    quint8 address = 0; // the byte after STX
    int unit = -1; // commands: the low four bits of the unit byte
    bool unitByteOk = false; // commands: the unit byte's high bits are 0x80
    QByteArray command; // commands: two characters
    QByteArray data; // commands: what follows the command
    QByteArray clockText; // clock frames: "00" and the 14 digits of the time
    bool checksumOk = false;
    bool trailerOk = false; // "3" after ETX where the transport wants one
    qint64 atMs = 0; // the bus's time when the frame was complete
};

// Cuts a byte stream into frames. Bytes outside a frame are dropped; an STX
// inside a frame starts it over.
class FrameParser
{
public:
    explicit FrameParser(bool trailer)
        : m_trailer(trailer)
    { }
    void feed(const QByteArray &bytes, qint64 atMs, QList<Frame> &out);

private:
    Frame finish(bool trailerOk, qint64 atMs);

    enum State { Idle, Collecting, Trailer };
    bool m_trailer;
    State m_state = Idle;
    QByteArray m_bytes;
};

// How one reply is made and delivered. The defaults give a good reply at
// once; every field changes one thing, and they combine.
struct Reply
{
    // Content of a download reply: position 6 (the status) and the data after
    // it. The version reply has no status: its data starts at position 6.
    char status = '1';
    QByteArray data;
    // When set: the whole reply text after STX up to the checksum, as it
    // stands (for a reply of another unit or command, or a malformed one).
    QByteArray text;

    bool silent = false; // no answer at all
    bool hangUp = false; // the line is dropped after what is sent of the answer (TCP)
    bool badChecksum = false; // the checksum byte is wrong
    QByteArray garbage; // bytes sent before the reply's STX
    QByteArray falseStart; // a reply broken off after STX and these bytes, before the real one
    bool nulBytes = false; // a NUL after every byte
    int pieces = 1; // the bytes go out in this many pieces
    int delayMs = 0; // before the first piece
    int gapMs = 0; // between pieces
    // The reply goes out only once the station has sent its next command
    // frame: an answer that comes after the station has stopped waiting for
    // it, whatever the station's clock.
    bool holdUntilNextFrame = false;
    // Above 0: a reply that never ends. After its text come this many more
    // bytes (none of them STX, ETX or NUL) instead of the checksum and ETX.
    int runOnBytes = 0;
};

// A reply made ready for the wire: pieces with the pause before each.
struct Piece
{
    int delayMs = 0;
    QByteArray bytes;
    bool hangUp = false; // instead of bytes: drop the line
};
QList<Piece> deliver(const QByteArray &text, const Reply &how);
// STX, text, checksum (with the controller seed), ETX.
QByteArray replyFrame(const QByteArray &text, bool badChecksum = false);

} // namespace sim
