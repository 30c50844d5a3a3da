#pragma once
// The main window's timers, running from its creation: the live queue's
// (0.5 s) and the alarm sound's (1 s), whose ticks the window gives; the
// clock on TimePanel and the floor plan's size line (1 s), the free space on
// HDDLevel and the controller list (10 s), the scheduled tasks (60 s). With
// them the watch on the system clock, whose settings the window records.

#include <QObject>

#include <functional>
#include <memory>

class ClockStepWatcher;
class QLabel;
class QTimer;
class QWidget;
class ScheduledTasks;
class Station;

class MainTimers : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> onlineTick;
        std::function<void()> beeperTick;
        // After each reading of the free space.
        std::function<void()> showControllerList;
        // The system clock was set.
        std::function<void()> clockSet;
    };

    // window owns the scheduled tasks' forms and holds the floor plan whose
    // size line the clock's tick fills.
    MainTimers(Station &station, QWidget *window, QLabel *timePanel, QLabel *hddLevel, Hooks hooks);
    ~MainTimers() override;

    QTimer *OnlineTimer() const { return m_onlineTimer; }
    QTimer *BeeperTimer() const { return m_beeperTimer; }
    QTimer *TimeTimer() const { return m_timeTimer; }
    QTimer *HDDTimer() const { return m_hddTimer; }
    QTimer *DataTimer() const { return m_dataTimer; }
    void stop();

    void TimeTimerTimer();
    // Returns at once while a run of its own is still going.
    void HDDTimerTimer();
    void DataTimerTimer();

    // The tasks of the system settings row that DataTimer runs.
    ScheduledTasks &scheduledTasks() { return *m_tasks; }
    // Where HDDTimerTimer reads the bytes available, given the station
    // folder; GetDiskFreeSpace unless a test sets another.
    void setFreeSpaceSource(std::function<double(const QString &folder)> source);

private:
    Station &m_station;
    QWidget *m_window;
    QLabel *m_timePanel;
    QLabel *m_hddLevel;
    Hooks m_hooks;
    std::unique_ptr<ScheduledTasks> m_tasks;
    std::function<double(const QString &folder)> m_freeSpace;
    bool m_hddRunning = false;
    QTimer *m_onlineTimer = nullptr;
    QTimer *m_beeperTimer = nullptr;
    QTimer *m_timeTimer = nullptr;
    QTimer *m_hddTimer = nullptr;
    QTimer *m_dataTimer = nullptr;
    ClockStepWatcher *m_clockWatcher = nullptr;
};
