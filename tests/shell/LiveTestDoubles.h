#pragma once
// Scripted stand-ins for what the live monitor reaches outside itself: a
// communication object with a queue of live records, door alarm flags and an
// alarm-pending flag; output queues; main window hooks that record what was
// asked of them, in order.

#include "LiveRecord.h"

#include "shell/LiveIntake.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <set>
#include <tuple>

using Door = std::tuple<int, int, int>;

class ScriptedCommLink : public LiveCommLink
{
public:
    std::deque<OnlineTransactionRecord> queue;
    int reads = 0;
    bool alarmPending = false;
    std::set<std::pair<int, int>> liftControllers;
    std::set<Door> doorAlarms;
    int clears = 0;
    QStringList acknowledgements; // the user IDs
    // Whether a stored "Sl" comes back through the queue, as the
    // communication object does while an alarm is pending.
    bool echoAcknowledgement = false;

    void push(const OnlineTransactionRecord &r) { queue.push_back(r); }

    void ReadOnlineTransaction(OnlineTransactionRecord &record) override
    {
        ++reads;
        record = OnlineTransactionRecord();
        if (!queue.empty()) {
            record = queue.front();
            queue.pop_front();
        }
    }
    bool AlarmPending() const override { return alarmPending; }
    bool IsLiftController(int bus, int unit) const override { return liftControllers.count({ bus, unit }) > 0; }
    void SetDoorAlarmFlag(int bus, int unit, int door) override { doorAlarms.insert({ bus, unit, door }); }
    void ClearDoorAlarmFlags() override
    {
        ++clears;
        doorAlarms.clear();
    }
    void LogAcknowledgement(const QString &userId) override
    {
        acknowledgements << userId;
        if (echoAcknowledgement && alarmPending) {
            alarmPending = false;
            push(liveRecord(QStringLiteral("Sl"), QStringLiteral("09:00:00"), [&](OnlineTransactionRecord &r) {
                r.Description = QStringLiteral("Alarm Acknowledged");
                r.Card.clear();
                r.Holder = userId;
                r.Controller.clear();
                r.Door.clear();
                r.Bus.clear();
                r.Unit.clear();
                r.Reader.clear();
            }));
        }
    }
};

class RecordingOutputs : public LiveLineOutputs
{
public:
    QStringList serverLines;
    QStringList remoteLines;
    QStringList printedLines;
    bool printing = false;
    QStringList *log = nullptr; // where the order of calls is kept, if anywhere

    void QueueServerLine(const QString &line) override
    {
        serverLines << line;
        note(QStringLiteral("server"));
    }
    void QueueRemoteLine(const QString &line) override
    {
        remoteLines << line;
        note(QStringLiteral("remote"));
    }
    bool PrintingEnabled() const override { return printing; }
    void PrintLine(const QString &line) override
    {
        printedLines << line;
        note(QStringLiteral("print"));
    }

private:
    void note(const QString &call)
    {
        if (log)
            *log << call;
    }
};

// Records every call as a short text, in order.
class RecordingWindow : public LiveWindowHooks
{
public:
    QStringList calls;
    bool monitorRunning = true;
    bool floorPlanOnAlarm = false;
    QString lastText;
    bool lastAlarmColour = false;
    // Runs inside the card step (the last step of a record): a step that
    // throws, or a tick that comes in the middle of a drain.
    std::function<void()> duringCard;

    bool MonitorRunning() const override { return monitorRunning; }
    void BringToFront() override { calls << QStringLiteral("front"); }
    void ShowDoorList() override { calls << QStringLiteral("doors"); }
    void ShowFloorPlan() override { calls << QStringLiteral("plan"); }
    bool FloorPlanOnAlarm() const override { return floorPlanOnAlarm; }
    void ShowDoorOnFloorPlan(const QString &doorName) override { calls << QStringLiteral("map ") + doorName; }
    void SetLastTransactionText(const QString &text) override
    {
        lastText = text;
        calls << QStringLiteral("label");
    }
    void SetLastTransactionColour(bool alarm) override
    {
        lastAlarmColour = alarm;
        calls << (alarm ? QStringLiteral("label red") : QStringLiteral("label navy"));
    }
    void SetTopPanelNormal() override { calls << QStringLiteral("top panel"); }
    void CardTransaction(const OnlineTransactionRecord &record) override
    {
        calls << QStringLiteral("card ") + record.Card;
        if (duringCard)
            duringCard();
    }
};

// Lists that only record, for the tests of the intake's order of steps.
class RecordingLists : public LiveLists
{
public:
    explicit RecordingLists(QStringList &calls)
        : m_calls(calls)
    { }
    void AddOnline(const OnlineTransactionRecord &record) override
    {
        m_calls << QStringLiteral("online ") + record.Code;
    }
    void SelectLatestOnline() override { m_calls << QStringLiteral("select latest"); }
    void AddAlarm(const OnlineTransactionRecord &record) override { m_calls << QStringLiteral("alarm ") + record.Code; }
    void ClearAlarmList() override { m_calls << QStringLiteral("clear alarms"); }

private:
    QStringList &m_calls;
};
