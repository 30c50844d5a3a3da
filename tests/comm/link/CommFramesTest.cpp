// Frames as they go on the wire, byte for byte, and the small rules around
// them: checksums, unit and address bytes, the baud rate list.

#include "comm/link/BusLink.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(CommFrames, CommandFramesByteForByte)
{
    struct Case
    {
        quint8 address;
        int unit;
        const char *command;
        const char *data;
        const char *wire;
    } cases[] = {
        // The first poll of a unit asks from 999999.
        { 0x88, 0, "A0", "999999", "02 88 82 80 41 30 39 39 39 39 39 39 D3 03 33" },
        { 0x89, 5, "A0", "000123", "02 89 82 85 41 30 30 30 30 31 32 33 D7 03 33" },
        { 0x90, 15, "10", "0112345", "02 90 82 8F 31 30 30 31 31 32 33 34 35 84 03 33" },
        // No data at all: the checksum follows the command.
        { 0x88, 3, "80", "", "02 88 82 83 38 30 A9 03 33" },
        // Only the low four bits of the unit reach the unit byte.
        { 0x88, 17, "CA", "", "02 88 82 81 43 41 A1 03 33" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(BusLink::ControllerFrame(c.address, c.unit, c.command, c.data, BusLink::SendSeed).toHex(' '),
            hex(c.wire).toHex(' '));
    }
}

TEST(CommFrames, ClockFramesAreRawFramesOfTheTime)
{
    struct Case
    {
        bool longCards;
        QDateTime at;
        const char *wire;
    } cases[] = {
        { false, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
            "02 88 80 8F 30 30 32 30 32 34 30 33 30 35 31 34 30 37 30 39 A6 03 33" },
        { true, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
            "02 89 80 8F 30 30 31 39 39 39 31 32 33 31 32 33 35 39 35 39 A6 03 33" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        const QByteArray payload = BusLink::ClockFrame(c.longCards, c.at);
        EXPECT_EQ(BusLink::RawFrame(payload, BusLink::SendSeed).toHex(' '), hex(c.wire).toHex(' '));
    }
}

TEST(CommFrames, ChecksumSeedsAndReplyRule)
{
    // Seed 0x55 over a reply "STX 88 83 C A 1" gives EF; the reply check XORs
    // the checksum byte in as well and must leave nothing in the low 7 bits.
    const QByteArray reply = hex("02 88 83 43 41 31");
    EXPECT_EQ(BusLink::Checksum(BusLink::ReplySeed, reply), 0xEF);
    EXPECT_EQ(BusLink::Checksum(BusLink::ReplySeed, reply + char(0xEF)) & 0x7F, 0);
    EXPECT_NE(BusLink::Checksum(BusLink::ReplySeed, reply + char(0xEE)) & 0x7F, 0);
    // Bit 7 is always set, so a checksum can never be taken for STX or ETX.
    EXPECT_EQ(BusLink::Checksum(0x00, QByteArray()), 0x80);
    EXPECT_EQ(BusLink::Checksum(BusLink::SendSeed, QByteArray(1, char(0xAA))), 0x80);
}

TEST(CommFrames, AddressByteLiftFirstThenLongCards)
{
    struct Case
    {
        bool lift;
        bool longCards;
        quint8 address;
    } cases[] = { { false, false, 0x88 }, { false, true, 0x89 }, { true, false, 0x90 }, { true, true, 0x90 } };
    BusLink link(0);
    for (const Case &c : cases) {
        link.setUnitLookup([&](int) { return UnitRoute { c.lift, c.longCards, false, false }; });
        EXPECT_EQ(link.AddressByte(4), c.address) << c.lift << c.longCards;
    }
    EXPECT_EQ(BusLink::UnitByte(0), 0x80);
    EXPECT_EQ(BusLink::UnitByte(15), 0x8F);
}

TEST(CommFrames, BaudRateIndexFallsBackTo2400)
{
    const int listed[] = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000 };
    for (int i = 0; i < int(std::size(listed)); ++i) {
        EXPECT_EQ(BusLink::BaudRateIndex(listed[i]), i);
        EXPECT_EQ(TSxComm32::BaudRateValue(TBaudRate(i)), listed[i]);
    }
    for (const int other : { 57600, 115200, 0, -1, 9601 })
        EXPECT_EQ(BusLink::BaudRateIndex(other), 4) << other;
}

} // namespace
