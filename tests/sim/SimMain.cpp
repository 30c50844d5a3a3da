// portalis-sim: door controllers on a pseudo-terminal, for trying the station
// without hardware. It prints the device path to give the station (TARVIN.INI
// [Ports] COM1=<path>) and answers until it is stopped (Ctrl+C or SIGTERM,
// which also removes the --link, so that a line can be unplugged). With --tcp
// the controllers are at a network address instead: 127.0.0.1 and the port
// printed, for a network site with remote type "C".
//
//   portalis-sim [--units 0,1,2] [--events N] [--link PATH] [--status C] [--verbose]
//                [--tcp [--port N] [--mask HH]]
//
//   --tcp      listen on 127.0.0.1 instead of a pseudo-terminal
//   --port     the port to listen on (default: one the system chooses)
//   --mask     scramble every byte with this mask, as the station's [WZ7301]
//              Mask2 (two hexadecimal digits; default 00, plain)
//   --units    the unit numbers of the controllers (default 0)
//   --events   card swipes each controller has to report when polled, stamped
//              as they are handed over, after the second the run started
//              (default 0)
//   --link     also make PATH a symbolic link to the device
//   --status   the status character of every download reply (default 1); the
//              version reply has none
//   --verbose  print every frame received

#include "SimBus.h"

#include <QFile>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

const char kUsage[] = "usage: portalis-sim [--units 0,1] [--events N] [--link PATH] [--status C] [--verbose]\n"
                      "                    [--tcp [--port N] [--mask HH]]\n";

const char kHelp[] = "usage: portalis-sim [--units 0,1] [--events N] [--link PATH] [--status C] [--verbose]\n"
                     "                    [--tcp [--port N] [--mask HH]]\n"
                     "\n"
                     "Simulated door controllers for trying the station without hardware. By default they\n"
                     "answer on a new pseudo-terminal, whose path is printed: give it to the station as\n"
                     "COM1 (TARVIN.INI, section [Ports]). They answer until Ctrl+C or SIGTERM\n"
                     "(kill PID), which also removes the --link: that is how to unplug the line.\n"
                     "\n"
                     "  --units LIST   unit numbers of the controllers, comma separated, 0 to 15 (default 0)\n"
                     "  --events N     card swipes (code Ca, cards 1000 and up, reader 00: the first door)\n"
                     "                 each controller reports when polled, one a second at most, each\n"
                     "                 stamped with the time it is handed over, never in the second the\n"
                     "                 simulator started (default 0); alarms are not simulated\n"
                     "  --link PATH    also make PATH a symbolic link to the pseudo-terminal, removed at the end\n"
                     "  --status C     status character of every download reply (default 1); the version\n"
                     "                 reply has none\n"
                     "  --verbose      print every frame received\n"
                     "  --tcp          listen on 127.0.0.1 instead, for a network site with remote type C\n"
                     "  --port N       the TCP port (default: one the system chooses, printed)\n"
                     "  --mask HH      scramble every TCP byte with this mask, as the station's [WZ7301] Mask2\n"
                     "                 (two hexadecimal digits; default 00, plain)\n"
                     "  -h, --help     print this text and exit\n";

std::atomic<bool> g_stop { false };

void onSignal(int)
{
    g_stop = true;
}

QByteArray show(const sim::Frame &frame)
{
    switch (frame.kind) {
    case sim::Frame::Command:
        return "unit " + QByteArray::number(frame.unit) + " " + frame.command + " " + frame.data
            + (frame.checksumOk ? "" : " (bad checksum)");
    case sim::Frame::Clock:
        return "clock " + frame.clockText + (frame.checksumOk ? "" : " (bad checksum)");
    case sim::Frame::Unknown:
        break;
    }
    return "unknown " + frame.bytes.toHex(' ');
}

} // namespace

int main(int argc, char **argv)
{
    QList<int> units { 0 };
    int events = 0;
    QString link;
    char status = '1';
    bool verbose = false;
    bool tcp = false;
    int port = 0;
    quint8 mask = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--units") && hasValue) {
            units.clear();
            for (const QString &unit : QString::fromLocal8Bit(argv[++i]).split(u',', Qt::SkipEmptyParts))
                units.append(unit.toInt() & 0x0F);
        } else if (arg == QLatin1String("--events") && hasValue) {
            events = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (arg == QLatin1String("--link") && hasValue) {
            link = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--status") && hasValue) {
            status = argv[++i][0];
        } else if (arg == QLatin1String("--verbose")) {
            verbose = true;
        } else if (arg == QLatin1String("--tcp")) {
            tcp = true;
        } else if (arg == QLatin1String("--port") && hasValue) {
            port = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (arg == QLatin1String("--mask") && hasValue) {
            mask = quint8(QString::fromLocal8Bit(argv[++i]).toUInt(nullptr, 16));
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "portalis-sim: unknown option %s\n", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    std::unique_ptr<sim::Transport> transport;
    QString where;
    if (tcp) {
        auto listener = std::make_unique<sim::TcpTransport>(mask, port);
        if (!listener->isListening()) {
            std::fprintf(stderr, "portalis-sim: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        where = listener->name() + u':' + QString::number(listener->port());
        transport = std::move(listener);
    } else {
        auto pty = std::make_unique<sim::PtyTransport>();
        if (!pty->isOpen()) {
            std::fprintf(stderr, "portalis-sim: no pseudo-terminal\n");
            return 1;
        }
        where = pty->name();
        transport = std::move(pty);
    }
    sim::Bus bus(std::move(transport));
    // A run started within a second of the last one's end stamps nothing in
    // the seconds that run may have used.
    const QDateTime started = QDateTime::currentDateTime();
    for (const int unit : units) {
        sim::Controller &controller = bus.addController(unit);
        sim::Reply reply;
        reply.status = status;
        controller.setDefaultReply(reply);
        controller.addSwipes(events, started);
    }
    if (!link.isEmpty() && !tcp) {
        QFile::remove(link);
        if (!QFile::link(bus.deviceName(), link))
            std::fprintf(stderr, "portalis-sim: cannot link %s\n", qPrintable(link));
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("portalis-sim: %lld controller(s) on %s\n", qlonglong(units.size()), qPrintable(where));
    std::fflush(stdout);

    bus.start();
    int shown = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (verbose) {
            const QList<sim::Frame> frames = bus.frames();
            for (; shown < frames.size(); ++shown)
                std::printf("%s\n", show(frames.at(shown)).constData());
            std::fflush(stdout);
        }
    }
    bus.stop();
    std::printf("portalis-sim: %d frame(s) received\n", bus.frameCount());
    if (!link.isEmpty() && !tcp)
        sim::removeLinkTo(link, bus.deviceName());
    return 0;
}
