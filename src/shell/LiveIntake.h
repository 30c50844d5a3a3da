#pragma once
// The intake of live transactions. Twice a second (the main window's
// OnlineTimer) it takes the records the communication object has queued,
// drops a record that repeats the one before it, and for each new record
// keeps the door alarm flags, brings the window forward on an alarm, fills
// the online list and the last-transaction label, copies the record to the
// transaction server, the remote terminals and the printer, and feeds the
// alarm list and the card views. Everything runs on the main thread.

#include "shell/LiveLinks.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// False when record repeats previous: same date, time, code, bus, unit and
// reader (exact, case-sensitive). Card, names and description are not compared.
bool IsNewTransaction(const OnlineTransactionRecord &record, const OnlineTransactionRecord &previous);

// The class of a code (0 normal, 1 warning, 2 alarm) from the code table,
// with the station's door-left-open setting. Every error code is class 1.
quint8 LiveCodeClass(const QString &code);

// The door alarm codes: the codes whose alarm names one door.
bool IsDoorAlarmCode(const QString &code);

// One door of the door name table.
struct DoorSlot
{
    int bus = 0;
    int unit = 0;
    int door = 0;
    bool operator==(const DoorSlot &) const = default;
};

// The door an alarm record names: bus and unit as decimal digits, the reader
// as decimal digits or else as two hexadecimal digits, whose low five bits
// are the door; a lift controller reports door 1 on readers 8 and 12 and
// door 0 on every other. Nothing when the bus or unit is not a number or a
// value is outside the table.
std::optional<DoorSlot> AlarmDoor(
    const OnlineTransactionRecord &record, const std::function<bool(int bus, int unit)> &isLiftController);

class LiveIntake
{
public:
    LiveIntake(LiveCommLink &comm, LiveLineOutputs &outputs, LiveLists &lists, LiveWindowHooks &window);

    // One tick of OnlineTimer: one drain, unless the monitor is not running
    // yet or a drain is already under way. A step that throws ends the drain
    // (the exception goes on to the caller) and the next tick drains again.
    void OnlineTimerTimer();
    bool IntakeBusy() const { return m_intakeBusy; }
    // The start-up clears it.
    void ClearIntakeBusy() { m_intakeBusy = false; }

    // Takes records until the queue is empty or a record repeats the one
    // before it; the repeat is dropped, what is still queued waits for the
    // next drain. Repeats are only recognised within one drain.
    void DrainOnlineTransactions();
    // One record (final false), or the closing call of a drain (final true),
    // which only selects the newest row of the online list.
    void ProcessOnlineTransaction(const OnlineTransactionRecord &record, bool final);

private:
    void doorAlarm(const OnlineTransactionRecord &record);

    LiveCommLink &m_comm;
    LiveLineOutputs &m_outputs;
    LiveLists &m_lists;
    LiveWindowHooks &m_window;
    bool m_intakeBusy = false;
};
