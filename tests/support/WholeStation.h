#pragma once
// A whole station on a temporary folder, made in one call the way main()
// makes it: every run-wide object of every layer, in the creation order.
// The start-up question of the transaction server is answered from the
// options through the scripted message service, which the fixture installs
// for as long as it lives. When the servers may run they listen on the
// loopback address at free ports, so that tests running side by side do not
// meet. Links portalis_station.

#include "FreePort.h"
#include "ScriptedMessageService.h"
#include "station/StationBuilder.h"
#include "store/Station.h"

#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class WholeStation
{
public:
    struct Options
    {
        // The answer to "Transaction Server requires Socket enabled."
        bool transactionServer = false;
        // A plain main window, made first as the program's is.
        bool mainWindow = true;
        // Makes the main window instead of the plain one (the shell's).
        std::function<std::unique_ptr<QWidget>(Station &)> makeMainWindow;
        // Makes the online photo window after the communication object (none when empty).
        std::function<std::unique_ptr<QWidget>(Station &)> makeOnlinePhotoForm;
        // Makes the leave balance form after the online photo window (none when empty).
        std::function<std::unique_ptr<QWidget>(Station &)> makeLeaveBalanceForm;
        // Writes the settings the station starts with, after the servers' free ports.
        std::function<void(IniFile &)> settings;
    };

    WholeStation()
        : WholeStation(Options())
    { }
    explicit WholeStation(const Options &options)
        : m_station(std::make_unique<Station>(m_dir.path()))
    {
        if (options.transactionServer)
            useFreePorts();
        if (options.settings)
            options.settings(m_station->settings());
        m_messages.answer(options.transactionServer ? mrYes : mrNo);
        StationOptions build;
        if (options.makeMainWindow)
            build.mainWindow = [this, make = options.makeMainWindow] { return make(*m_station); };
        else if (options.mainWindow)
            build.mainWindow = [] {
                auto window = std::make_unique<QWidget>();
                window->setObjectName(QStringLiteral("frmMain"));
                return window;
            };
        if (options.makeOnlinePhotoForm)
            build.onlinePhotoForm = [this, make = options.makeOnlinePhotoForm] { return make(*m_station); };
        if (options.makeLeaveBalanceForm)
            build.leaveBalanceForm = [this, make = options.makeLeaveBalanceForm] { return make(*m_station); };
        StationBuilder::Build(*m_station, build);
    }

    Station &station() { return *m_station; }
    ScriptedMessageService &messages() { return m_messages; }
    QString path(const QString &relative) const { return m_station->filePath(relative); }
    // Destroys the station (every object in reverse creation order) before the fixture goes.
    void tearDown() { m_station.reset(); }

private:
    void useFreePorts()
    {
        IniFile &ini = m_station->settings();
        ini.writeString(QStringLiteral("TransactionServer"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
        if (const quint16 port = FreeFourDigitPort())
            ini.writeInteger(QStringLiteral("TransactionServer"), QStringLiteral("Port"), port);
        ini.writeString(QStringLiteral("RemoteTerminal"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
        std::array<QUdpSocket, 3> probes;
        const char *keys[] = { "MainPort", "TransPort", "CmdPort" };
        for (size_t k = 0; k < probes.size(); ++k)
            if (probes[k].bind(QHostAddress::LocalHost, 0))
                ini.writeInteger(QStringLiteral("RemoteTerminal"), QLatin1String(keys[k]), probes[k].localPort());
    }

    QTemporaryDir m_dir;
    // Outlives the station: its forms may still ask on their way out.
    ScriptedMessageService m_messages;
    std::unique_ptr<Station> m_station;
};
