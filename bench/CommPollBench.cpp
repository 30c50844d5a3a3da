// Polls per second through a bus link against simulated controllers on a
// pseudo-terminal, beside the limit that the wire itself would set at each
// baud rate: (frame bytes + reply bytes) x 10 bits / baud per poll.
// A pseudo-terminal moves bytes without a baud rate, so the measured time of
// a poll is the station's own overhead (with the simulator's and the
// kernel's); the ratio says how much that adds to the wire time.
//
// Each rate is measured twice: with the serial line mode off the port lowers
// DTR for each frame and raises it 6 + 3 ms after the frame has left (the
// turn-round of a half-duplex line driver), and the next frame cannot leave
// before; on the wire that pause mostly runs while the reply comes in. With
// the line mode on DTR stays up and there is no pause: that row is the
// station's own overhead.
//
// 115200 is not among the port's baud rates (the list stops at 56000,
// 128000, 256000): the port is opened at the ordinal BaudRateIndex gives,
// which a pseudo-terminal ignores; the wire limit is that of 115200.

#include "SimBus.h"
#include "comm/link/BusLink.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Load
{
    const char *name;
    const char *pointer; // asks for records from here
    int records; // records in each reply
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 1;

    QTemporaryDir dir;
    Station station(dir.path());
    sim::Bus bus;
    sim::Controller &controller = bus.addController(0);
    const QDateTime at(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < 9; ++i)
        controller.addEvent({ at.addSecs(i), QByteArray::number(100000 + i), "0000", "01", "Ca" });
    station.settings().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), bus.deviceName());
    bus.start();

    const Load loads[] = { { "empty poll", "000009", 0 }, { "9 records", "000000", 9 } };
    BusLink link(0);
    std::printf("%-7s %-4s %-11s %6s %10s %12s %12s %12s %8s\n", "baud", "DTR", "reply", "bytes", "polls/s", "ms/poll",
        "wire ms", "wire polls/s", "ratio");
    for (const int baud : { 9600, 38400, 115200 }) {
        link.OpenBusPort(true, 1, baud);
        for (const bool lineMode : { false, true })
            for (const Load &load : loads) {
                link.setSerialLineMode(lineMode);
                QByteArray reply;
                if (link.SendCommand(0, false, false, false, reply, load.pointer, 0x55, 0xAA, "A0") != CommSuccess) {
                    std::fprintf(stderr, "no reply from the simulator\n");
                    return 1;
                }
                // Frame: STX, address, 0x82, unit, "A0", 6 digits, checksum, ETX, "3".
                // Reply: the text returned (STX up to the checksum), checksum, ETX.
                const int wireBytes = 15 + int(reply.size()) + 2;
                int polls = 0;
                int failed = 0;
                QElapsedTimer clock;
                clock.start();
                while (clock.elapsed() < seconds * 1000) {
                    if (link.SendCommand(0, false, false, false, reply, load.pointer, 0x55, 0xAA, "A0") != CommSuccess)
                        ++failed;
                    ++polls;
                }
                const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
                const double msPerPoll = elapsedMs / polls;
                const double wireMs = wireBytes * 10.0 * 1000.0 / baud;
                std::printf("%-7d %-4s %-11s %6d %10.0f %12.3f %12.3f %12.1f %8.3f%s\n", baud, lineMode ? "up" : "turn",
                    load.name, wireBytes, polls * 1000.0 / elapsedMs, msPerPoll, wireMs, 1000.0 / wireMs,
                    msPerPoll / wireMs, failed ? " (failures)" : "");
            }
    }
    std::printf("ratio: the station's time per poll on a line without wire time, over the wire time of the "
                "same bytes\n");
    bus.stop();
    return 0;
}
