// The station's entry routine: reads the command line, makes the station on
// its folder with its main window and runs the event loop.

#include "app/forms/EveryForm.h"
#include "attendance/forms/TCalculateLeaveBalanceForm.h"
#include "comm/forms/TLoadCardHolderForm.h"
#include "platform/TerminationSignals.h"
#include "shell/PortalisApplication.h"
#include "shell/TOnlinePhotoForm.h"
#include "shell/TPortalisProMainForm.h"
#include "station/StationBuilder.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "ui/StationReportServices.h"
#include "ui/UserInterface.h"

#include <QCommandLineParser>

#include <memory>

int main(int argc, char *argv[])
{
    // Made first and so destroyed last: Qt needs the application object before any widget, and the
    // station below must be gone before it.
    PortalisApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portalis"));
    QApplication::setApplicationDisplayName(QStringLiteral("Portalisv5"));
    QApplication::setApplicationVersion(QStringLiteral(PORTALIS_VERSION));
    InstallUserInterface();
    InstallLoadCardHolderForm();
    RegisterEveryForm();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Portalis door access management station"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption stationOption(QStringLiteral("station"),
        QStringLiteral("The station folder (settings, tables, day files)."), QStringLiteral("DIR"),
        Station::defaultFolder());
    parser.addOption(stationOption);
    // Ends the program itself on --help, --version or an unknown option, so no station is made in
    // those cases; without --station, value() below gives the default folder.
    parser.process(app);

    Station station(parser.value(stationOption));
    if (!station.ready()) {
        ShowError(station.error());
        return 1;
    }
    InstallStationReportServices();

    StationOptions options;
    // The factories that capture station hold it by reference, so they must not be called once
    // main() has returned.
    options.mainWindow = [&station] { return std::make_unique<TPortalisProMainForm>(station); };
    options.onlinePhotoForm = [&station] { return std::make_unique<TOnlinePhotoForm>(station); };
    options.leaveBalanceForm = [] { return std::make_unique<TCalculateLeaveBalanceForm>(); };
    // Must come before mainWindow() is read below; the static_cast there is unchecked and relies
    // on the mainWindow factory making a TPortalisProMainForm.
    StationBuilder::Build(station, options);

    // SIGTERM and SIGINT end the run as a window close would.
    auto *window = static_cast<TPortalisProMainForm *>(station.mainWindow());
    TerminationSignals termination;
    // With window as the context object, Qt drops the connection when the window is destroyed, so
    // the lambda never runs on a dangling pointer.
    QObject::connect(
        &termination, &TerminationSignals::received, window, [window](int) { window->TerminationRequested(); });
    window->show();
    return app.exec();
}
