#pragma once
// The live monitor's link to the communication object of the run: live
// records off its queue, its alarm-pending flag, the lift controllers of its
// controller table, the door alarm flags of its door name table (through its
// locked accessors) and the acknowledgement through its LogTransaction.

#include "shell/LiveLinks.h"

class Station;
class TCommSys;

class CommSysLiveLink : public LiveCommLink
{
public:
    explicit CommSysLiveLink(TCommSys &comm);
    // The station's communication object, found at each call: the main
    // window that owns this link is made before it.
    explicit CommSysLiveLink(Station &station);

    void ReadOnlineTransaction(OnlineTransactionRecord &record) override;
    bool AlarmPending() const override;
    bool IsLiftController(int bus, int unit) const override;
    void SetDoorAlarmFlag(int bus, int unit, int door) override;
    void ClearDoorAlarmFlags() override;
    void LogAcknowledgement(const QString &userId) override;

private:
    TCommSys &comm() const;

    TCommSys *m_comm = nullptr;
    Station *m_station = nullptr;
};
