/*
 * Builds the station's shared objects in a fixed sequence, handing each adopted one to the station
 * with a label and the member that is to hold it. Download commands travel from the dialog through
 * StationSender to whatever station.comm() yields at that moment. The remote terminal module
 * instead gets the communication object's address directly, and reaches the dialog and the main
 * window through callbacks that ask the station on each call.
 */
#include "station/StationBuilder.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/CommandSender.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TTCPConnectionForm.h"
#include "comm/forms/TfrmTransmitParam.h"
#include "comm/remote/TRemoteModule.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/TGetTimeForm.h"

#include <QWidget>

namespace {

// The download dialog is made before the communication object: its commands
// find the object when they are sent.
class StationSender : public CommandSender
{
public:
    explicit StationSender(Station &station)
        : m_station(station)
    { }

    bool IsUnitReady(int bus, int unit) const override { return comm().IsUnitReady(bus, unit); }
    bool LongCardNumbers(int bus, int unit) const override { return comm().LongCardNumbers(bus, unit); }
    bool LiftController(int bus, int unit) const override { return comm().LiftController(bus, unit); }
    bool FingerprintModel(int bus, int unit) const override { return comm().FingerprintModel(bus, unit); }
    CommResult SendCommand(
        int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply) override
    {
        return comm().SendCommand(bus, unit, command, data, retry, reply);
    }
    void LogTransaction(const QString &code, const QString &card, const QString &bus, const QString &unit) override
    {
        comm().LogTransaction(code, card, bus, unit);
    }
    bool RemoteCommandActive() const override { return comm().RemoteCommandActive(); }

private:
    // Wraps the station's communication object anew for each call, so nothing here keeps a
    // reference to it. The forwarding methods above need that object, so they must not run before
    // Build has adopted it.
    CommSysSender comm() const { return CommSysSender(m_station.comm()); }

    Station &m_station;
};

} // namespace

void StationBuilder::Build(Station &station, const StationOptions &options)
{
    // m_comm is the mark tested here, so a repeated call is caught once an earlier one has got as
    // far as the communication object; qFatal then ends the program.
    if (station.m_comm)
        qFatal("StationBuilder::Build: the station is built already");

    if (options.mainWindow)
        station.adopt(QStringLiteral("main window"), station.m_mainWindow, options.mainWindow());
    // The result is dropped: the call stands here to have the data module made at this point in
    // the order.
    station.portalisDB();
    station.adopt(QStringLiteral("download dialog"), station.m_sendDataForm,
        std::make_unique<TSendDataForm>(std::make_unique<StationSender>(station)));
    station.adopt(QStringLiteral("communication object"), station.m_comm, std::make_unique<TCommSys>(station));
    if (options.onlinePhotoForm)
        station.adopt(QStringLiteral("online photo window"), station.m_onlinePhotoForm, options.onlinePhotoForm());
    if (options.leaveBalanceForm)
        station.adopt(QStringLiteral("leave balance form"), station.m_leaveBalanceForm, options.leaveBalanceForm());
    station.adopt(
        QStringLiteral("transaction server"), station.m_transactionServer, std::make_unique<TTCPConnectionForm>());
    // Tested only after the transaction server window is made, since making it is what asks
    // whether the servers may run.
    if (station.globals().TransactionServerEnabled) {
        // Takes a plain pointer to the communication object, which must therefore be adopted
        // earlier and outlive the module; the station's reverse-order destruction sees to that.
        auto remote = std::make_unique<TRemoteModule>(
            RemoteTerminalSettings::fromSettings(station.settings()), &station.comm());
        // A remote terminal's reload opens the reload form on the station's
        // screen for the controller it names; none while a download runs.
        remote->setReloadHandler([&station](const QString &name) {
            return ReloadControllerSettings(name, station.sendDataForm(), station.mainWindow());
        });
        remote->setDownloadRunning([&station] { return station.sendDataForm().Running(); });
        // Both handlers are set before this, because the move leaves remote empty.
        station.adopt(QStringLiteral("remote terminal module"), station.m_remoteModule, std::move(remote));
    }
    // The caches hold their default sets until the start-up reloads them.
    station.portalisUtil();
    station.adopt(QStringLiteral("time prompt"), station.m_getTimeForm, std::make_unique<TGetTimeForm>());
}
