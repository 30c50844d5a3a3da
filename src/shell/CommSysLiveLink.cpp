#include "shell/CommSysLiveLink.h"

#include "comm/commsys/TCommSys.h"

CommSysLiveLink::CommSysLiveLink(TCommSys &comm)
    : m_comm(comm)
{ }

void CommSysLiveLink::ReadOnlineTransaction(OnlineTransactionRecord &record)
{
    m_comm.ReadOnlineTransaction(record);
}

bool CommSysLiveLink::AlarmPending() const
{
    return m_comm.AlarmPending();
}

bool CommSysLiveLink::IsLiftController(int bus, int unit) const
{
    return m_comm.Controller(bus, unit).LiftController;
}

void CommSysLiveLink::SetDoorAlarmFlag(int bus, int unit, int door)
{
    m_comm.SetDoorAlarmFlag(bus, unit, door, true);
}

void CommSysLiveLink::ClearDoorAlarmFlags()
{
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit)
            for (int door = 0; door < TCommSys::DoorSlots; ++door)
                m_comm.SetDoorAlarmFlag(bus, unit, door, false);
}

void CommSysLiveLink::LogAcknowledgement(const QString &userId)
{
    m_comm.LogTransaction(
        QStringLiteral("Sl"), QString(), QString(), userId, QString(), QString(), QString(), QString());
}
