// The station's entry routine: reads the command line, makes the station on
// its folder and runs the event loop.

#include "comm/commsys/TCommSys.h"
#include "comm/commsys/TLoadCardHolderForm.h"
#include "comm/download/SendDataEngine.h"
#include "comm/remote/TRemoteModule.h"
#include "comm/reload/TfrmTransmitParam.h"
#include "comm/remote/TTCPConnectionForm.h"
#include "store/AppendLog.h"
#include "ui/ApplyLanguage.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "ui/StationReportServices.h"
#include "ui/TGetTimeForm.h"
#include "ui/UserInterface.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TTSLEngine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>

#include <memory>

namespace {

// Until the application-wide error handler exists, a log that cannot be
// written is reported to the operator and the program goes on.
void writeTextLog(const QString &line)
{
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), line);
    } catch (const AppendLogError &e) {
        ShowError(QString::fromStdString(e.what()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portalis"));
    QApplication::setApplicationVersion(QStringLiteral(PORTALIS_VERSION));
    InstallUserInterface();
    InstallLoadCardHolderForm();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Portalis door access management station"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption stationOption(QStringLiteral("station"),
                                     QStringLiteral("The station folder (settings, tables, day files)."),
                                     QStringLiteral("DIR"), Station::defaultFolder());
    parser.addOption(stationOption);
    parser.process(app);

    Station station(parser.value(stationOption));
    if (!station.ready()) {
        ShowError(station.error());
        return 1;
    }
    InstallStationReportServices();
    InitLanguage();

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Portalis"));
    writeTextLog(QStringLiteral("Application Start Up"));
    // The data module comes second, right after the main window; its tables stay closed.
    station.portalisDB();
    // The communication object next; it records "Sc" now and "Sd" when it goes.
    TCommSys commSys;
    // The transaction server asks once whether the servers may run; the
    // remote terminal module runs only when they may.
    TTCPConnectionForm tcpConnectionForm;
    std::unique_ptr<TRemoteModule> remoteModule;
    if (Globals().TransactionServerEnabled) {
        remoteModule = std::make_unique<TRemoteModule>();
        // A remote terminal's reload opens the reload form on the station's
        // screen for the controller it names; none while a download runs.
        remoteModule->setReloadHandler([&window](const QString &name) { return ReloadControllerSettings(name, &window); });
        remoteModule->setDownloadRunning([] { return SendDataEngine::AnyRunning(); });
    }
    // The configuration caches hold their default sets until the start-up reloads them.
    station.portalisUtil();
    // The long-lived forms, last of them the time prompt.
    TGetTimeForm getTimeForm;
    TGetTimeForm::setRunInstance(&getTimeForm);
    auto *label = new QLabel(QStringLiteral("Portalis station ready.\n%1").arg(station.folder()), &window);
    label->setObjectName(QStringLiteral("lblReady"));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(480, 200);
    ApplyLanguage(&window);
    window.show();
    const int result = app.exec();
    writeTextLog(QStringLiteral("Application Shut Down"));
    return result;
}
