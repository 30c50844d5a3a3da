/*
 * Runs the main window's periodic work from five repeating timers, made and started in the
 * constructor. Each timeout goes through PortalisApplication::RunCommand to a hook of the window
 * or to one of the three tick methods here. The hooks are called without a check, so all four must
 * be set. The timers are children of this object, which is itself a child of the window.
 */
#include "shell/MainTimers.h"

#include "platform/Clock.h"
#include "platform/ClockStepWatcher.h"
#include "shell/PortalisApplication.h"
#include "shell/ScheduledTasks.h"
#include "shell/StatusTexts.h"
#include "store/Station.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int kOnlineTimerMs = 500;
constexpr int kBeeperTimerMs = 1000;
constexpr int kTimeTimerMs = 1000;
constexpr int kHddTimerMs = 10000;
constexpr int kDataTimerMs = 60000;

} // namespace

MainTimers::MainTimers(Station &station, QWidget *window, QLabel *timePanel, QLabel *hddLevel, Hooks hooks)
    : QObject(window)
    , m_station(station)
    , m_window(window)
    , m_timePanel(timePanel)
    , m_hddLevel(hddLevel)
    , m_hooks(std::move(hooks))
    , m_tasks(std::make_unique<ScheduledTasks>(station, window))
    , m_freeSpace([](const QString &folder) { return GetDiskFreeSpace(folder).availableBytes; })
{
    const struct
    {
        // A reference to the member pointer, so the loop below fills the members themselves
        // through the table.
        QTimer *&timer;
        const char *name;
        int interval;
        std::function<void()> handler;
    } timers[] = {
        { m_onlineTimer, "OnlineTimer", kOnlineTimerMs, [this] { m_hooks.onlineTick(); } },
        { m_beeperTimer, "BeeperTimer", kBeeperTimerMs, [this] { m_hooks.beeperTick(); } },
        { m_timeTimer, "TimeTimer", kTimeTimerMs, [this] { TimeTimerTimer(); } },
        { m_hddTimer, "HDDTimer", kHddTimerMs, [this] { HDDTimerTimer(); } },
        { m_dataTimer, "DataTimer", kDataTimerMs, [this] { DataTimerTimer(); } },
    };
    for (const auto &t : timers) {
        t.timer = new QTimer(this);
        t.timer->setObjectName(QLatin1String(t.name));
        t.timer->setInterval(t.interval);
        // The handler is copied into the connection, because the table is gone when the
        // constructor returns.
        connect(t.timer, &QTimer::timeout, this, [handler = t.handler] { PortalisApplication::RunCommand(handler); });
        t.timer->start();
    }

    m_clockWatcher = new ClockStepWatcher(this);
    connect(m_clockWatcher, &ClockStepWatcher::stepped, this, [this] { m_hooks.clockSet(); });
}

// Defined here, where ScheduledTasks is a complete type, as the unique_ptr needs it for the
// deletion.
MainTimers::~MainTimers() = default;

void MainTimers::stop()
{
    // The watch on the system clock is not stopped with them.
    for (QTimer *timer : { m_onlineTimer, m_beeperTimer, m_timeTimer, m_hddTimer, m_dataTimer })
        timer->stop();
}

void MainTimers::setFreeSpaceSource(std::function<double(const QString &folder)> source)
{
    m_freeSpace = std::move(source);
}

void MainTimers::TimeTimerTimer()
{
    m_timePanel->setText(TimePanelText(Clock::current().now()));
    // Looked up by name at each tick, so the floor plan may be absent; the size line is then left
    // alone.
    auto *mapTop = m_window->findChild<QLabel *>(QStringLiteral("MapTopPanel"));
    const auto *map = m_window->findChild<QWidget *>(QStringLiteral("MapPanel"));
    if (mapTop && map)
        mapTop->setText(MapSizeText(map->size()));
}

void MainTimers::HDDTimerTimer()
{
    if (m_hddRunning)
        return;
    m_hddRunning = true;
    // Clears the flag on every way out, an exception included; otherwise one failed run would
    // block all later ones. The hook below still runs under the flag.
    const auto done = qScopeGuard([this] { m_hddRunning = false; });
    m_hddLevel->setText(FreeSpaceText(m_freeSpace(m_station.folder())));
    m_hooks.showControllerList();
}

void MainTimers::DataTimerTimer()
{
    // One reading for the whole tick: a task's form may run for minutes.
    const QDateTime now = Clock::current().now();
    // One after the other: a later task starts when the earlier one has returned, but still gets
    // the time of this tick.
    m_tasks->RunScheduledExport(now);
    m_tasks->RunScheduledCardExpiry(now);
    m_tasks->RunScheduledCardImport(now);
}
