/*
 * A ring over a fixed store with a read and a write index, both wrapping at its size. Equal
 * indexes mean empty, so one slot stays unused and a full ring can be told from an empty one. The
 * lock is not recursive: a method holding it must not call another that takes it.
 */
#include "comm/link/TCircularBuffer.h"

#include <algorithm>

// At least one slot, so the index arithmetic never divides by zero. A ring of size 1 never holds a
// byte.
TCircularBuffer::TCircularBuffer(int maxSize)
    : m_store(std::max(maxSize, 1))
{ }

int TCircularBuffer::MaxSize() const
{
    const std::lock_guard guard(m_lock);
    return int(m_store.size());
}

void TCircularBuffer::setMaxSize(int maxSize)
{
    const std::lock_guard guard(m_lock);
    // Indexes into the old store mean nothing in the new one (and may lie
    // beyond its end), so the ring starts empty.
    m_store.assign(std::max(maxSize, 1), 0);
    m_store.shrink_to_fit();
    m_readIndex = 0;
    m_writeIndex = 0;
}

char TCircularBuffer::StopReadChar() const
{
    const std::lock_guard guard(m_lock);
    return m_stopReadChar;
}

void TCircularBuffer::setStopReadChar(char c)
{
    const std::lock_guard guard(m_lock);
    m_stopReadChar = c;
}

bool TCircularBuffer::UseStopReadChar() const
{
    const std::lock_guard guard(m_lock);
    return m_useStopReadChar;
}

void TCircularBuffer::setUseStopReadChar(bool on)
{
    const std::lock_guard guard(m_lock);
    m_useStopReadChar = on;
}

bool TCircularBuffer::SynchronizeAccess() const
{
    const std::lock_guard guard(m_lock);
    return m_synchronizeAccess;
}

void TCircularBuffer::setSynchronizeAccess(bool on)
{
    const std::lock_guard guard(m_lock);
    m_synchronizeAccess = on;
}

void TCircularBuffer::Clear()
{
    const std::lock_guard guard(m_lock);
    // The old bytes stay in the store, but equal indexes put them out of reach.
    m_readIndex = 0;
    m_writeIndex = 0;
}

bool TCircularBuffer::HasData() const
{
    const std::lock_guard guard(m_lock);
    return m_readIndex != m_writeIndex;
}

int TCircularBuffer::Count() const
{
    const std::lock_guard guard(m_lock);
    // Negative once the writer has wrapped: with size 8, read index 6 and write index 2, -4 + 8
    // gives the 4 bytes in slots 6, 7, 0 and 1.
    const int held = m_writeIndex - m_readIndex;
    return held < 0 ? held + int(m_store.size()) : held;
}

quint8 TCircularBuffer::ReadByte()
{
    // The emptiness test and the take are one step: a writer that overruns the
    // ring between them would otherwise move the read index under us.
    const std::lock_guard guard(m_lock);
    // Compares the indexes itself because HasData would lock m_lock a second time.
    if (m_readIndex == m_writeIndex)
        return 0;
    const quint8 byte = quint8(m_store[m_readIndex]);
    m_readIndex = (m_readIndex + 1) % int(m_store.size());
    return byte;
}

bool TCircularBuffer::ReadBlock(int &count, int max, char *buffer)
{
    count = 0;
    const std::lock_guard guard(m_lock);
    // False means empty and nothing else: with data present and max 0 the result is true with
    // count 0.
    if (m_readIndex == m_writeIndex)
        return false;
    const int size = int(m_store.size());
    while (count < max && m_readIndex != m_writeIndex) {
        const char byte = m_store[m_readIndex];
        m_readIndex = (m_readIndex + 1) % size;
        buffer[count++] = byte;
        if (m_useStopReadChar && byte == m_stopReadChar)
            break;
    }
    return true;
}

void TCircularBuffer::Write(const char *bytes, int n)
{
    if (n <= 0)
        return;
    const std::lock_guard guard(m_lock);
    const int size = int(m_store.size());
    // Writing A to E into an empty ring of size 4 drops A when D is stored and B when E is,
    // leaving C, D and E. A block longer than the ring thus keeps just its tail.
    for (int i = 0; i < n; ++i) {
        m_store[m_writeIndex] = bytes[i];
        m_writeIndex = (m_writeIndex + 1) % size;
        // Full: the oldest byte gives way.
        if (m_writeIndex == m_readIndex)
            m_readIndex = (m_readIndex + 1) % size;
    }
}
