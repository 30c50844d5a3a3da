// A station that polls, for the kill test: the station the program makes
// (StationBuilder) on the folder given, with what start-up does to switch
// polling on - the tables validated and opened, bus 0 opened on COM1, the
// controller, door and card holder tables loaded, the polling flags set -
// and SIGTERM or SIGINT ending the run as a close of the main window would
// (StationShutdown::EndRun, then the last line of the text log). No window
// is shown and no question asked: nothing of the ui layer is installed.
//
// One thing start-up does not do: the sockets of the TCP controllers are
// opened at once, where the socket poll thread would first open them 30 s
// after the start.
//
// Prints "polling" on its output once polling is on.
//
//   portalis_polling_station STATION_FOLDER

#include "comm/commsys/TCommSys.h"
#include "platform/TerminationSignals.h"
#include "shell/StationSession.h"
#include "shell/StationShutdown.h"
#include "station/StationBuilder.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: portalis_polling_station STATION_FOLDER\n");
        return 2;
    }
    // First of all, so that a request during start-up waits for the event loop.
    TerminationSignals termination;

    Station station(QString::fromLocal8Bit(argv[1]));
    if (!station.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(station.error()));
        return 1;
    }
    StationBuilder::Build(station);
    station.portalisDB().ValidateDataFiles();

    TCommSys &comm = station.comm();
    comm.SetBusCount(1);
    comm.OpenBusPort(true, 0, 1, 9600);
    comm.LoadControllers();
    comm.LoadDoorNames();
    comm.ShowLoadCardHolders();
    comm.Sockets().ReconnectSockets();
    comm.PollingEnabled = true;
    comm.PollingStarted = true;
    comm.WakePollThreads();

    StationSession session(station, nullptr, StationSession::Hooks());
    StationShutdown shutdown(station, nullptr, session, StationShutdown::Options());
    QObject::connect(&termination, &TerminationSignals::received, &app, [&] {
        shutdown.EndRun();
        shutdown.FormDestroy();
        QCoreApplication::quit();
    });

    std::printf("polling\n");
    std::fflush(stdout);
    return app.exec();
}
