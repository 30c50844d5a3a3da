/*
 * Passes the live monitor's calls on to the communication object, which comm() looks up anew for
 * each call, so the link holds no alarm or controller state of its own.
 */
#include "shell/CommSysLiveLink.h"

#include "comm/commsys/TCommSys.h"
#include "store/Station.h"

CommSysLiveLink::CommSysLiveLink(TCommSys &comm)
    : m_comm(&comm)
{ }

CommSysLiveLink::CommSysLiveLink(Station &station)
    : m_station(&station)
{ }

TCommSys &CommSysLiveLink::comm() const
{
    // Whichever constructor ran set one pointer and left the other null; asking for the station
    // first keeps a null m_comm from being dereferenced.
    return m_station ? m_station->comm() : *m_comm;
}

void CommSysLiveLink::ReadOnlineTransaction(OnlineTransactionRecord &record)
{
    comm().ReadOnlineTransaction(record);
}

bool CommSysLiveLink::AlarmPending() const
{
    return comm().AlarmPending();
}

bool CommSysLiveLink::IsLiftController(int bus, int unit) const
{
    return comm().Controller(bus, unit).LiftController;
}

void CommSysLiveLink::SetDoorAlarmFlag(int bus, int unit, int door)
{
    comm().SetDoorAlarmFlag(bus, unit, door, true);
}

void CommSysLiveLink::ClearDoorAlarmFlags()
{
    TCommSys &c = comm();
    // Goes over the whole flag table, whether or not a slot has a door.
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit)
            for (int door = 0; door < TCommSys::DoorSlots; ++door)
                c.SetDoorAlarmFlag(bus, unit, door, false);
}

void CommSysLiveLink::LogAcknowledgement(const QString &userId)
{
    // The operator waits on it: a day file that does not take it is told.
    comm().LogStationEvent(QStringLiteral("Sl"), userId, TCommSys::EventFailure::Told);
}
