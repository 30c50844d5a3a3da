/*
 * Checks a byte ring that holds at most one byte less than its size and, when a write does not
 * fit, drops the oldest bytes to make room. Two table-driven suites cover what is left after
 * overflowing or wrapping writes and where a block read stops; single tests cover empty reads,
 * clearing, resizing and a writer thread against a reader thread. drain takes the ring's content
 * out through ReadBlock, so checks of Count and HasData on that content must come before it.
 */
#include "comm/link/TCircularBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Everything the ring holds, oldest first, taken out.
QByteArray drain(TCircularBuffer &ring)
{
    // MaxSize is one more than the ring can hold, so a single ReadBlock empties it. That needs the
    // stop character to be off; otherwise the read would end at the first one.
    QByteArray all(ring.MaxSize(), '\0');
    int count = 0;
    if (!ring.ReadBlock(count, int(all.size()), all.data()))
        return {};
    all.truncate(count);
    return all;
}

struct FillCase
{
    const char *name;
    int maxSize;
    QByteArray first;
    int readBetween; // bytes taken with ReadByte after the first write
    QByteArray second;
    QByteArray held; // what the ring holds at the end, oldest first
};

class RingFill : public testing::TestWithParam<FillCase>
{ };

TEST_P(RingFill, HoldsTheNewestBytesInOrder)
{
    const FillCase &c = GetParam();
    TCircularBuffer ring(c.maxSize);
    ring.Write(c.first);
    for (int i = 0; i < c.readBetween; ++i)
        ring.ReadByte();
    // "OverflowAfterAWrap" traced: size 4 holds three bytes, "abc" less one read leaves "bc", and
    // adding "de" would make four, so b goes and "cde" stays.
    ring.Write(c.second);

    EXPECT_EQ(ring.Count(), c.held.size());
    EXPECT_EQ(ring.HasData(), !c.held.isEmpty());
    EXPECT_EQ(drain(ring), c.held);
    EXPECT_EQ(ring.Count(), 0);
}

const FillCase fillCases[] = {
    { "ThreeFitInFour", 4, "abc", 0, "", "abc" },
    { "FourthDropsTheFirst", 4, "abc", 0, "d", "bcd" },
    { "OneWriteLongerThanTheRing", 4, "abcdefg", 0, "", "efg" },
    { "WrapsAroundTheEnd", 4, "ab", 2, "cde", "cde" },
    { "OverflowAfterAWrap", 4, "abc", 1, "de", "cde" },
    { "ReadAfterAnOverflow", 4, "abcde", 1, "f", "def" },
    { "EmptyWriteAddsNothing", 4, "ab", 0, "", "ab" },
    { "SizeOneHoldsNothing", 1, "abc", 0, "d", "" },
    { "LargeRing", 8192, QByteArray(8191, 'x'), 0, "yz", QByteArray(8189, 'x') + "yz" },
};

INSTANTIATE_TEST_SUITE_P(Cases, RingFill, testing::ValuesIn(fillCases),
    [](const testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

TEST(TCircularBuffer, DefaultsTo4096Bytes)
{
    TCircularBuffer ring;
    EXPECT_EQ(ring.MaxSize(), 4096);
    ring.Write(QByteArray(5000, 'a'));
    EXPECT_EQ(ring.Count(), 4095);
}

TEST(TCircularBuffer, ReadByteOnAnEmptyRingReturnsZeroAndChangesNothing)
{
    TCircularBuffer ring(4);
    ring.Write("ab");
    ring.ReadByte();
    ring.ReadByte();
    // Zero is also what a stored NUL byte would read as, so the return value alone does not tell
    // an empty ring; Count does. The write that follows shows that the refused read did not move
    // the read position.
    EXPECT_EQ(ring.ReadByte(), 0);
    EXPECT_EQ(ring.Count(), 0);
    ring.Write("cde");
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.ReadByte(), 'c');
}

TEST(TCircularBuffer, ReadByteReturnsHighBytesUnsigned)
{
    TCircularBuffer ring(4);
    // Where char is signed, 0xFF would come back as -1 if the byte were not converted to unsigned.
    ring.Write("\xFF\x80");
    EXPECT_EQ(ring.ReadByte(), 0xFF);
    EXPECT_EQ(ring.ReadByte(), 0x80);
}

struct BlockCase
{
    const char *name;
    bool useStop;
    int max;
    int readFirst; // bytes taken before, to move the block across the end of the store
    QByteArray held;
    QByteArray taken;
    QByteArray left;
};

class RingBlock : public testing::TestWithParam<BlockCase>
{ };

TEST_P(RingBlock, TakesUpToTheLimitOrTheStopCharacter)
{
    const BlockCase &c = GetParam();
    TCircularBuffer ring(8);
    ring.setStopReadChar('\r');
    ring.setUseStopReadChar(c.useStop);
    // Writing and reading back filler moves both positions without leaving data behind. With 6 of
    // 8 places passed, "abc\rde" has to continue at the start of the store.
    ring.Write(QByteArray(c.readFirst, '-'));
    for (int i = 0; i < c.readFirst; ++i)
        ring.ReadByte();
    ring.Write(c.held);

    QByteArray buffer(16, '\0');
    // Starts at -1 so that ReadBlock has to set it, also for a limit of zero, which answers true
    // with no bytes because the ring is not empty.
    int count = -1;
    ASSERT_TRUE(ring.ReadBlock(count, c.max, buffer.data()));
    EXPECT_EQ(buffer.left(count), c.taken);
    // The rest may contain the stop character too: with "c\rd" left, drain would return just "c\r"
    // if stopping were still on.
    ring.setUseStopReadChar(false);
    EXPECT_EQ(drain(ring), c.left);
}

const BlockCase blockCases[] = {
    { "StopInTheMiddle", true, 16, 0, "ab\rcd", "ab\r", "cd" },
    { "StopFirst", true, 16, 0, "\rab", "\r", "ab" },
    { "StopIgnoredWhenOff", false, 16, 0, "ab\rcd", "ab\rcd", "" },
    { "NoStopTakesAll", true, 16, 0, "abcd", "abcd", "" },
    { "MaxBeforeTheStop", true, 2, 0, "abc\rd", "ab", "c\rd" },
    { "AcrossTheEnd", true, 16, 6, "abc\rde", "abc\r", "de" },
    { "MaxZeroTakesNothing", false, 0, 0, "ab", "", "ab" },
};

INSTANTIATE_TEST_SUITE_P(Cases, RingBlock, testing::ValuesIn(blockCases),
    [](const testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

TEST(TCircularBuffer, ReadBlockOnAnEmptyRingAnswersFalse)
{
    TCircularBuffer ring(8);
    char buffer[8];
    int count = -1;
    EXPECT_FALSE(ring.ReadBlock(count, 8, buffer));
    EXPECT_EQ(count, 0);
}

TEST(TCircularBuffer, ClearEmpties)
{
    TCircularBuffer ring(8);
    ring.Write("abc");
    ring.ReadByte();
    ring.Clear();
    EXPECT_FALSE(ring.HasData());
    ring.Write("xy");
    EXPECT_EQ(drain(ring), "xy");
}

// Indexes of the old store may lie beyond the end of a smaller new one.
TEST(TCircularBuffer, NewSizeStartsEmpty)
{
    TCircularBuffer ring(16);
    ring.Write("0123456789");
    ring.ReadByte();
    ring.setMaxSize(4);
    EXPECT_EQ(ring.MaxSize(), 4);
    EXPECT_EQ(ring.Count(), 0);
    ring.Write("abcde");
    EXPECT_EQ(drain(ring), "cde");
}

// A writer and a reader on their own threads: the writer keeps below the
// ring's size, so every byte must come out once, in order, across thousands
// of wrap-arounds, through both ways of reading.
TEST(TCircularBuffer, WriterAndReaderThreadsLoseNothing)
{
    constexpr int total = 2'000'000;
    TCircularBuffer ring(1024);
    auto byteAt = [](int i) { return char(i % 251 + 1); }; // never 0, which reads as "empty"

    std::thread writer([&] {
        QByteArray chunk;
        int next = 0;
        while (next < total) {
            const int size = std::min(1 + next % 97, total - next);
            // Nobody else adds bytes, so between this check and the write the count can only fall.
            // The chunk therefore still fits and pushes nothing out.
            while (ring.Count() + size > ring.MaxSize() - 1)
                std::this_thread::yield();
            chunk.resize(size);
            for (int i = 0; i < size; ++i)
                chunk[i] = byteAt(next + i);
            ring.Write(chunk);
            next += size;
        }
    });

    int received = 0;
    int mismatches = 0;
    char buffer[64];
    while (received < total && mismatches == 0) {
        // The running count picks the way of reading, which mixes single bytes and blocks of up to
        // 64 at changing positions in the ring.
        if (received % 3 == 0) {
            const quint8 byte = ring.ReadByte();
            if (byte == 0) {
                std::this_thread::yield();
                continue;
            }
            mismatches += char(byte) != byteAt(received);
            ++received;
            continue;
        }
        int count = 0;
        if (!ring.ReadBlock(count, int(sizeof buffer), buffer)) {
            std::this_thread::yield();
            continue;
        }
        for (int i = 0; i < count; ++i)
            mismatches += buffer[i] != byteAt(received + i);
        received += count;
    }
    writer.join();

    EXPECT_EQ(mismatches, 0) << "at byte " << received;
    EXPECT_EQ(received, total);
    EXPECT_FALSE(ring.HasData());
}

} // namespace
