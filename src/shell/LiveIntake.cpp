/*
 * Moves live records from the communication object to the lists, the line outputs and the window.
 * A timer tick that passes the checks in OnlineTimerTimer() runs one drain, which hands records
 * one at a time to ProcessOnlineTransaction(); there the class from LiveCodeClass() and the code
 * "Sl" decide the extra steps. Door alarms go through AlarmDoor() to find the flag to set.
 * m_intakeBusy is the state kept between ticks, while the previous record lives just for one
 * drain.
 */
#include "shell/LiveIntake.h"

#include "comm/commsys/OnlineTransaction.h"
#include "comm/commsys/TCommSys.h"
#include "shell/LiveLines.h"
#include "store/CodeTables.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/TextUtils.h"

namespace {

// Clears the busy flag however the drain ends.
class BusyGuard
{
public:
    explicit BusyGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    bool &m_flag;
};

std::optional<int> decimal(const QString &text)
{
    if (!IsAllDigits(text))
        return std::nullopt;
    return StrToIntDefault(text, 0);
}

} // namespace

bool IsNewTransaction(const OnlineTransactionRecord &record, const OnlineTransactionRecord &previous)
{
    return !(record.Date == previous.Date && record.Time == previous.Time && record.Code == previous.Code
        && record.Bus == previous.Bus && record.Unit == previous.Unit && record.Reader == previous.Reader);
}

quint8 LiveCodeClass(const QString &code)
{
    return TransCodeClass(code, Globals().DoorLeftOpenAlarm);
}

bool IsDoorAlarmCode(const QString &code)
{
    static const QStringList codes { "Ag", "Al", "Av", "Be", "Bg", "Dd", "De", "Do", "Fc", "Fe" };
    return codes.contains(code);
}

std::optional<DoorSlot> AlarmDoor(
    const OnlineTransactionRecord &record, const std::function<bool(int bus, int unit)> &isLiftController)
{
    const std::optional<int> bus = decimal(record.Bus);
    const std::optional<int> unit = decimal(record.Unit);
    if (!bus || !unit || *bus >= TCommSys::BusSlots || *unit >= TCommSys::UnitSlots)
        return std::nullopt;
    // Digits are tried first, so "12" is read as decimal 12 and "0C" as hexadecimal, also 12. The
    // mask then keeps 0 to 31: "2A" is 42 and gives door 10.
    const int reader = IsAllDigits(record.Reader) ? StrToIntDefault(record.Reader, 0) : HexToByte(record.Reader);
    int door = reader & 31;
    // A lift controller's readers 8 and 12 stand for its second door.
    if (isLiftController && isLiftController(*bus, *unit))
        door = door == 8 || door == 12 ? 1 : 0;
    return DoorSlot { *bus, *unit, door };
}

LiveIntake::LiveIntake(LiveCommLink &comm, LiveLineOutputs &outputs, LiveLists &lists, LiveWindowHooks &window)
    : m_comm(comm)
    , m_outputs(outputs)
    , m_lists(lists)
    , m_window(window)
{ }

void LiveIntake::OnlineTimerTimer()
{
    if (!m_window.MonitorRunning() || m_intakeBusy)
        return;
    // Should a step of the drain run an event loop, a timer tick arriving there finds the flag set
    // and returns, so records are not processed out of turn.
    const BusyGuard busy(m_intakeBusy);
    DrainOnlineTransactions();
}

void LiveIntake::DrainOnlineTransactions()
{
    OnlineTransactionRecord record;
    m_comm.ReadOnlineTransaction(record);
    if (record.Date.isEmpty())
        return;
    OnlineTransactionRecord previous;
    // With A, A, B queued, the first A is processed, the second is taken off the queue and ends
    // the loop, and B is read by the next drain.
    while (!record.Date.isEmpty() && IsNewTransaction(record, previous)) {
        ProcessOnlineTransaction(record, false);
        previous = record;
        m_comm.ReadOnlineTransaction(record);
    }
    // The record passed here is the empty or repeated one that ended the loop; the final call
    // returns before looking at it.
    ProcessOnlineTransaction(record, true);
}

void LiveIntake::ProcessOnlineTransaction(const OnlineTransactionRecord &record, bool final)
{
    if (final) {
        m_lists.SelectLatestOnline();
        return;
    }
    const bool acknowledgement = record.Code == QLatin1String("Sl");

    if (acknowledgement) {
        // The flags are cleared before the door list is shown, as doorAlarm() sets its flag before
        // showing it.
        m_comm.ClearDoorAlarmFlags();
        m_window.ShowDoorList();
        m_window.ShowFloorPlan();
    }

    const quint8 c = LiveCodeClass(record.Code);
    if (c == ClassWarning) {
        // While an alarm is pending its sound says enough; clearing a
        // controller's memory is never worth a beep.
        if (record.Code != QLatin1String("Bh") && !m_comm.AlarmPending())
            MessageBeep();
    } else if (c == ClassAlarm) {
        m_window.BringToFront();
        if (IsDoorAlarmCode(record.Code))
            doorAlarm(record);
    }

    m_lists.AddOnline(record);
    m_window.SetLastTransactionText(LastTransactionText(record));
    m_outputs.QueueServerLine(TransactionServerLine(record));
    m_window.SetLastTransactionColour(c == ClassAlarm);
    m_outputs.QueueRemoteLine(RemoteTerminalLine(record));
    if (m_outputs.PrintingEnabled())
        m_outputs.PrintLine(OnlinePrintLine(record));

    // An acknowledgement empties the alarm list and is not added to it, whatever class its code
    // has.
    if (acknowledgement) {
        m_window.SetTopPanelNormal();
        m_lists.ClearAlarmList();
    } else if (c == ClassAlarm) {
        m_lists.AddAlarm(record);
    }

    // A card field with an F in it names no card to show.
    if (!record.Card.trimmed().contains(u'F'))
        m_window.CardTransaction(record);
}

void LiveIntake::doorAlarm(const OnlineTransactionRecord &record)
{
    // AlarmDoor() calls the lambda after its range check, so IsLiftController() is asked about a
    // bus and unit inside the table.
    const std::optional<DoorSlot> slot
        = AlarmDoor(record, [this](int bus, int unit) { return m_comm.IsLiftController(bus, unit); });
    if (!slot)
        return;
    m_comm.SetDoorAlarmFlag(slot->bus, slot->unit, slot->door);
    m_window.ShowDoorList();
    const QString doorName = record.Door.trimmed();
    if (m_window.FloorPlanOnAlarm() && !doorName.isEmpty())
        m_window.ShowDoorOnFloorPlan(doorName);
}
