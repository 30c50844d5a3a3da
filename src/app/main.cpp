// The station's entry routine: reads the command line, makes the station on
// its folder and runs the event loop.

#include "store/MessageService.h"
#include "store/Station.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portalis"));
    QApplication::setApplicationVersion(QStringLiteral(PORTALIS_VERSION));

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

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Portalis"));
    auto *label = new QLabel(QStringLiteral("Portalis station ready.\n%1").arg(station.folder()), &window);
    label->setObjectName(QStringLiteral("lblReady"));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(480, 200);
    window.show();
    return app.exec();
}
