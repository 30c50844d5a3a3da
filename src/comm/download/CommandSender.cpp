/*
 * Passes each request of the download operations straight on to the communication object. It keeps
 * only a reference to it, so that object must outlive the sender.
 */
#include "comm/download/CommandSender.h"

#include "comm/commsys/TCommSys.h"
#include "comm/link/BusLink.h"

bool CommSysSender::IsUnitReady(int bus, int unit) const
{
    return m_comm.IsUnitReady(bus, unit);
}

bool CommSysSender::LongCardNumbers(int bus, int unit) const
{
    // Read afresh from a copy of the controller's slot, so a setup change shows at the next call.
    return m_comm.Controller(bus, unit).LongCardNumbers;
}

bool CommSysSender::LiftController(int bus, int unit) const
{
    return m_comm.Controller(bus, unit).LiftController;
}

bool CommSysSender::FingerprintModel(int bus, int unit) const
{
    return m_comm.Controller(bus, unit).FingerprintModel;
}

CommResult CommSysSender::SendCommand(
    int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply)
{
    // Command and data are both byte arrays: swapping them here would still compile.
    return m_comm.SendCommand(
        bus, unit, true, false, retry, reply, data, BusLink::ReplySeed, BusLink::SendSeed, command);
}

void CommSysSender::LogTransaction(const QString &code, const QString &card, const QString &bus, const QString &unit)
{
    m_comm.LogTransaction(code, QString(), QString(), card, QString(), bus, unit, QString());
}

bool CommSysSender::RemoteCommandActive() const
{
    return m_comm.RemoteCommandActive.load();
}
