#pragma once
// What the live monitor (the intake of live transactions, the online and
// alarm lists, the acknowledgement) reaches outside itself, as interfaces the
// main window fills: the communication object, the three queues a live
// transaction is copied to, the two lists, and the main window's own widgets
// and flags. CommSysLiveLink and LiveOutputQueues are the program's versions
// of the first two; tests script them all.

#include <QString>

struct OnlineTransactionRecord;

// The communication object as the live monitor uses it.
class LiveCommLink
{
public:
    virtual ~LiveCommLink() = default;
    // The oldest live record, taken off the queue; its date is empty when
    // none waits.
    virtual void ReadOnlineTransaction(OnlineTransactionRecord &record) = 0;
    // Set by a stored alarm, cleared by a stored "Sl".
    virtual bool AlarmPending() const = 0;
    virtual bool IsLiftController(int bus, int unit) const = 0;
    // The door alarm flags of the door name table, which the poll threads
    // read: they are written under the table's lock.
    virtual void SetDoorAlarmFlag(int bus, int unit, int door) = 0;
    virtual void ClearDoorAlarmFlags() = 0;
    // Records "Sl" with the user ID as its card. Stored only while an alarm
    // is pending; it comes back through the live queue. A day file that
    // does not take it is told to the operator, and the alarm stays pending.
    virtual void LogAcknowledgement(const QString &userId) = 0;
};

// Where every live transaction is copied: the transaction server's queue,
// the remote terminals' queues and the online printer.
class LiveLineOutputs
{
public:
    virtual ~LiveLineOutputs() = default;
    virtual void QueueServerLine(const QString &line) = 0;
    virtual void QueueRemoteLine(const QString &line) = 0;
    virtual bool PrintingEnabled() const = 0;
    virtual void PrintLine(const QString &line) = 0;
};

// The online list (latest transactions) and the alarm list.
class LiveLists
{
public:
    virtual ~LiveLists() = default;
    // Appends to the online list (the oldest entry goes when it is full) and
    // selects the new row.
    virtual void AddOnline(const OnlineTransactionRecord &record) = 0;
    // Selects the newest row of the online list.
    virtual void SelectLatestOnline() = 0;
    virtual void AddAlarm(const OnlineTransactionRecord &record) = 0;
    virtual void ClearAlarmList() = 0;
};

// The main window's part in the intake.
class LiveWindowHooks
{
public:
    virtual ~LiveWindowHooks() = default;
    // Set as the last step of the start-up; nothing runs before.
    virtual bool MonitorRunning() const = 0;
    // The window maximised and in the foreground, for an alarm.
    virtual void BringToFront() = 0;
    virtual void ShowDoorList() = 0;
    virtual void ShowFloorPlan() = 0;
    // Whether an alarm's door is to be shown on its floor plan.
    virtual bool FloorPlanOnAlarm() const = 0;
    // The floor-plan page with the map of the door, when the door is on one.
    virtual void ShowDoorOnFloorPlan(const QString &doorName) = 0;
    // The last-transaction label.
    virtual void SetLastTransactionText(const QString &text) = 0;
    virtual void SetLastTransactionColour(bool alarm) = 0;
    // The top panel back to the button face colour, on an acknowledgement.
    virtual void SetTopPanelNormal() = 0;
    // A record whose trimmed card holds no "F" (a card field of Fs
    // carries no card number): the card tab and the photo window follow it.
    virtual void CardTransaction(const OnlineTransactionRecord &record) = 0;
};
