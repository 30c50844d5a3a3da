// The bus serial port on a pseudo-terminal: which device a COM name opens,
// what opening refuses, that bytes pass both ways untouched, and a device
// that goes away.

#include "comm/link/TSxComm32.h"
#include "SimTransport.h"
#include "TempStation.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

QByteArray readFor(sim::PtyTransport &pty, qsizetype count)
{
    QByteArray got;
    QElapsedTimer elapsed;
    elapsed.start();
    while (got.size() < count && elapsed.elapsed() < kHangBoundMs) {
        pty.waitReadable(10);
        got += pty.read();
    }
    return got;
}

TEST(TSxComm32, ComNamesMapToDevicesFromTheSettings)
{
    EXPECT_EQ(TSxComm32::DevicePath(1), QStringLiteral("/dev/ttyS0"));
    TempStation station;
    station.station().settings().writeString(
        QStringLiteral("ports"), QStringLiteral("com2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(TSxComm32::DevicePath(2), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(TSxComm32::DevicePath(8), QStringLiteral("/dev/ttyS7"));

    TSxComm32 port;
    port.setCommPort(2);
    EXPECT_EQ(port.devicePath(), QStringLiteral("/dev/ttyUSB0"));
}

TEST(TSxComm32, OpeningRefusals)
{
    TempStation station;
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM3"), plainFile);
    station.station().settings().writeString(
        QStringLiteral("Ports"), QStringLiteral("COM4"), dir.filePath(QStringLiteral("missing")));

    TSxComm32 port;
    port.setCommPort(9);
    try {
        port.Open();
        ADD_FAILURE() << "COM9 opened";
    } catch (const ECommsError &error) {
        EXPECT_STREQ(error.what(), "Error Opening Comm Port()!");
    }

    port.setCommPort(4);
    try {
        port.Open();
        ADD_FAILURE() << "a missing device opened";
    } catch (const ECommsError &error) {
        EXPECT_STREQ(error.what(), "Error Opening Comm Port(COM4)!");
    }

    // Not a character device: refused without an error.
    port.setCommPort(3);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());

    // A closed port takes nothing and closes again harmlessly.
    EXPECT_FALSE(port.Write(QByteArray("abc")));
    EXPECT_EQ(port.TransmitRing().Count(), 0);
    port.Close();
    port.Close();
}

TEST(TSxComm32, BytesPassBothWaysUntouched)
{
    TempStation station;
    sim::PtyTransport pty;
    ASSERT_TRUE(pty.isOpen());
    station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), pty.name());

    TSxComm32 port;
    port.setCommPort(1);
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsOpen());
    // A pseudo-terminal has no modem lines; driving them changes nothing.
    port.SetDTR(false);
    port.SetRTS(true);

    const QByteArray bytes = allBytes();
    ASSERT_TRUE(port.Write(bytes));
    EXPECT_EQ(readFor(pty, bytes.size()).toHex(), bytes.toHex());
    EXPECT_TRUE(port.waitUntilSent(kHangBoundMs));
    EXPECT_EQ(port.sentCount(), quint64(bytes.size()));

    ASSERT_TRUE(pty.write(bytes));
    ASSERT_TRUE(port.waitForReceivedCount(quint64(bytes.size()), kHangBoundMs));
    QByteArray got(bytes.size(), '\0');
    int count = 0;
    ASSERT_TRUE(port.ReceiveRing().ReadBlock(count, int(got.size()), got.data()));
    EXPECT_EQ(got.left(count).toHex(), bytes.toHex());

    // Closed and opened again, the port still carries bytes.
    port.Close();
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.Write(QByteArray("\x02xyz\x03", 5)));
    EXPECT_EQ(readFor(pty, 5), QByteArray("\x02xyz\x03", 5));
}

TEST(TSxComm32, APortWhoseDeviceGoesAwayFailsAndTakesNothingUntilOpenedAgain)
{
    TempStation station;
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("line"));
    sim::PtyTransport pty;
    pty.setLink(link);
    station.station().settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), link);
    TSxComm32 port;
    port.setCommPort(1);
    ASSERT_TRUE(port.Open());

    pty.unplug();
    ASSERT_TRUE(waitUntil([&] { return port.Failed(); }));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write(QByteArray("abc")));
    EXPECT_EQ(port.TransmitRing().Count(), 0);

    // No line behind the name: the opening fails and the port stays closed.
    EXPECT_THROW(port.Open(), ECommsError);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Failed());

    // Another device behind the same name: open again, bytes pass.
    ASSERT_TRUE(pty.plugIn());
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write(QByteArray("\x02xyz\x03", 5)));
    EXPECT_EQ(readFor(pty, 5), QByteArray("\x02xyz\x03", 5));
}

} // namespace
