#pragma once
// The two live lists of the main window and what acts on them: the online
// list (OnlineTransactionScreen, the latest 200 transactions, on the page
// "Latest Transaction List") and the alarm list (OnlineAlarmMonitor, the
// latest 50 alarms, under its title panel AlarmTitle on the page "Latest
// Alarm List"), the acknowledgement button sbAcknow of the top panel, and the
// card look-up from a row of the online list. The live intake fills the lists
// through LiveLists. The widgets are made here, children of owner, and the
// main window places them on its pages; those still there when the monitor
// goes go with it, before the lists they show.
//
// An acknowledgement only records "Sl" through the communication object;
// the alarm flags and the alarm list are cleared when that "Sl" comes back
// through the live queue.

#include "shell/LiveLinks.h"

#include <QObject>
#include <QPointer>

#include <functional>

class LiveTransactionGrid;
class LiveTransactionModel;
class QLabel;
class QToolButton;
class QWidget;

// The codes of transactions that name a card on file: a double click on
// their row looks the card up.
bool IsCardBearingCode(const QString &code);

class LiveMonitor : public QObject, public LiveLists
{
    Q_OBJECT
public:
    static constexpr int OnlineCapacity = 200;
    static constexpr int AlarmCapacity = 50;
    static constexpr int DefaultAcknowledgeDelayMs = 100;

    // What the main window provides.
    struct Hooks
    {
        std::function<bool()> monitorRunning;
        // Stops a playing alarm sound file (the media player's Close).
        std::function<void()> stopAlarmSound;
        // Whether the tool button sbFindCard is enabled.
        std::function<bool()> findCardEnabled;
        // The card information of a card number.
        std::function<void(const QString &card)> showCardInfo;
    };

    LiveMonitor(LiveCommLink &comm, QWidget *owner = nullptr);
    ~LiveMonitor() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The pause between recording "Sl" and stopping the sound.
    void setAcknowledgeDelay(int ms) { m_acknowledgeDelay = ms; }

    LiveTransactionGrid *OnlineTransactionScreen() const;
    LiveTransactionGrid *OnlineAlarmMonitor() const;
    QLabel *AlarmTitle() const;
    QToolButton *sbAcknow() const;
    LiveTransactionModel &OnlineList() const { return *m_onlineList; }
    LiveTransactionModel &AlarmList() const { return *m_alarmList; }
    int OnlineCount() const;
    int AlarmCount() const;

    // Empty lists show one empty row.
    void ClearOnlineList();
    void SetOnlineListHeaders();
    void SetAlarmListHeaders();

    // LiveLists
    void AddOnline(const OnlineTransactionRecord &record) override;
    void SelectLatestOnline() override;
    // AlarmTitle turns red.
    void AddAlarm(const OnlineTransactionRecord &record) override;
    // AlarmTitle takes its normal colour again.
    void ClearAlarmList() override;

public slots:
    // The button sbAcknow and the key F8: records "Sl" with the logged-in
    // user's ID, then after the delay stops the alarm sound. Nothing before
    // the monitor runs.
    void sbAcknowClick();
    // A double click or Enter on the online list: the card information of
    // the current row's card, when the operator may look cards up and the
    // row is a card transaction of a card number.
    void OnlineTransactionScreenDblClick();

private:
    bool cardLookupAllowed() const;
    void setAlarmTitleColour(bool alarm);

    LiveCommLink &m_comm;
    Hooks m_hooks;
    int m_acknowledgeDelay = DefaultAcknowledgeDelayMs;
    LiveTransactionModel *m_onlineList;
    LiveTransactionModel *m_alarmList;
    QPointer<LiveTransactionGrid> m_onlineGrid;
    QPointer<LiveTransactionGrid> m_alarmGrid;
    QPointer<QLabel> m_alarmTitle;
    QPointer<QToolButton> m_acknow;
};
