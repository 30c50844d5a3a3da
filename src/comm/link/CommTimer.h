#pragma once
// The time source of the wire layer: the pauses between reads of a reply,
// the pause between tries and after a raw frame, and the clock that measures
// how long a controller has been silent. The station runs on real time; tests
// install a timer of their own so that a silence of five seconds (or the two
// minutes allowed to a memory clear) costs no real time.

#include <QtGlobal>

class TSxComm32;

class CommTimer
{
public:
    virtual ~CommTimer() = default;

    // Milliseconds from an arbitrary start; never goes back.
    virtual qint64 elapsedMs() const = 0;
    // A plain pause.
    virtual void sleep(int ms) = 0;
    // One pause of a reply read: at most ms, over as soon as the port has
    // received bytes, so that a reply is taken when it arrives rather than
    // at the next tick.
    virtual void waitForData(TSxComm32 &port, int ms) = 0;
    // The same for a TCP socket (a descriptor): at most ms, over as soon as
    // the socket has bytes to read or has been closed by the other end.
    // Without an override it is a plain pause.
    virtual void waitForSocket(int fd, int ms) { sleep(ms); }

    // Real time (shared; it keeps no state of its own).
    static CommTimer &system();
};
