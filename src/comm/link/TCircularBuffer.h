#pragma once
// A thread-safe byte ring. The serial port keeps one for the bytes it receives
// and one for the bytes it still has to send; other queues of the station are
// built on it too. A writer never waits for room: when the ring is full the
// oldest byte is dropped, so a ring of MaxSize bytes holds at most MaxSize-1.
//
// Any thread may write and any thread may read. Every operation, a whole
// Write and a whole ReadBlock included, runs under the ring's one lock, so
// the bytes of two writes never interleave and two readers never take
// the same byte.

#include <QByteArray>
#include <QtGlobal>
#include <mutex>
#include <vector>

class TCircularBuffer
{
public:
    static constexpr int DefaultMaxSize = 4096;

    explicit TCircularBuffer(int maxSize = DefaultMaxSize);
    TCircularBuffer(const TCircularBuffer &) = delete;
    TCircularBuffer &operator=(const TCircularBuffer &) = delete;

    int MaxSize() const;
    // Makes a new, empty store of the given size (at least 1); what the ring
    // held is gone.
    void setMaxSize(int maxSize);

    char StopReadChar() const;
    void setStopReadChar(char c);
    bool UseStopReadChar() const;
    void setUseStopReadChar(bool on);
    // Kept for the callers that set it; every operation is locked anyway.
    bool SynchronizeAccess() const;
    void setSynchronizeAccess(bool on);

    void Clear();
    bool HasData() const;
    int Count() const;

    // The oldest byte, removed; 0 when the ring is empty (a stored 0x00 looks
    // the same, which is why readers ignore 0x00).
    quint8 ReadByte();
    // False when the ring is empty. Otherwise takes bytes, oldest first, into
    // buffer until max bytes are taken or the ring is empty or, when
    // UseStopReadChar is on, up to and including the first StopReadChar;
    // count says how many.
    bool ReadBlock(int &count, int max, char *buffer);

    // Appends n bytes (nothing when n <= 0), dropping the oldest when full.
    void Write(const char *bytes, int n);
    void Write(const QByteArray &bytes) { Write(bytes.constData(), int(bytes.size())); }

private:
    mutable std::mutex m_lock;
    std::vector<char> m_store;
    int m_readIndex = 0;
    int m_writeIndex = 0;
    char m_stopReadChar = 0;
    bool m_useStopReadChar = false;
    bool m_synchronizeAccess = false;
};
