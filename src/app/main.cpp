// The station's entry routine: reads the command line, makes the station on
// its folder and runs the event loop.

#include "comm/commsys/TLoadCardHolderForm.h"
#include "station/StationBuilder.h"
#include "store/AppendLog.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TTSLEngine.h"
#include "ui/ApplyLanguage.h"
#include "ui/StationReportServices.h"
#include "ui/UserInterface.h"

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
        QStringLiteral("The station folder (settings, tables, day files)."), QStringLiteral("DIR"),
        Station::defaultFolder());
    parser.addOption(stationOption);
    parser.process(app);

    Station station(parser.value(stationOption));
    if (!station.ready()) {
        ShowError(station.error());
        return 1;
    }
    InstallStationReportServices();
    InitLanguage();

    StationOptions options;
    options.mainWindow = [&station] {
        auto window = std::make_unique<QMainWindow>();
        window->setObjectName(QStringLiteral("frmMain"));
        window->setWindowTitle(QStringLiteral("Portalis"));
        auto *label = new QLabel(QStringLiteral("Portalis station ready.\n%1").arg(station.folder()), window.get());
        label->setObjectName(QStringLiteral("lblReady"));
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(24);
        window->setCentralWidget(label);
        window->resize(480, 200);
        writeTextLog(QStringLiteral("Application Start Up"));
        return window;
    };
    StationBuilder::Build(station, options);

    QWidget *window = station.mainWindow();
    ApplyLanguage(window);
    window->show();
    const int result = app.exec();
    writeTextLog(QStringLiteral("Application Shut Down"));
    return result;
}
