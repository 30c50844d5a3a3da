// The main window's own timers: the clock, the free space and the
// controller list, the scheduled tasks; and the record of a clock setting.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
#include "platform/Clock.h"
#include "platform/ClockStepWatcher.h"
#include "shell/DoorControllerLists.h"
#include "shell/ScheduledTasks.h"
#include "shell/StatusTexts.h"
#include "store/Globals.h"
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
const QColor kPurple { 128, 0, 128 };

} // namespace

// Builds the tasks, the default free space source, the five timers and the clock watcher. The free
// space label must exist by now, because its palette is changed here.
void TPortalisProMainForm::makeTimers()
{
    m_tasks = std::make_unique<ScheduledTasks>(m_station, this);
    // Default source: the bytes available for the folder. It is set here, so a call to
    // setFreeSpaceSource holds only when it comes after this method.
    m_freeSpace = [](const QString &folder) { return GetDiskFreeSpace(folder).availableBytes; };

    // A label does not paint its background by default, so without this the purple would not show.
    m_hddLevel->setAutoFillBackground(true);
    QPalette palette = m_hddLevel->palette();
    palette.setColor(QPalette::Window, kPurple);
    palette.setColor(QPalette::WindowText, Qt::white);
    m_hddLevel->setPalette(palette);

    const struct
    {
        // A reference to the member pointer, so that the assignment in the loop below lands in the
        // member itself.
        QTimer *&timer;
        const char *name;
        int interval;
        void (TPortalisProMainForm::*handler)();
    } timers[] = {
        { m_onlineTimer, "OnlineTimer", kOnlineTimerMs, &TPortalisProMainForm::OnlineTimerTimer },
        { m_beeperTimer, "BeeperTimer", kBeeperTimerMs, &TPortalisProMainForm::BeeperTimerTimer },
        { m_timeTimer, "TimeTimer", kTimeTimerMs, &TPortalisProMainForm::TimeTimerTimer },
        { m_hddTimer, "HDDTimer", kHddTimerMs, &TPortalisProMainForm::HDDTimerTimer },
        { m_dataTimer, "DataTimer", kDataTimerMs, &TPortalisProMainForm::DataTimerTimer },
    };
    for (const auto &t : timers) {
        t.timer = new QTimer(this);
        t.timer->setObjectName(QLatin1String(t.name));
        t.timer->setInterval(t.interval);
        connect(t.timer, &QTimer::timeout, this, t.handler);
        t.timer->start();
    }

    m_clockWatcher = new ClockStepWatcher(this);
    // The clock was set: "Sj" with the user logged in (empty when none).
    connect(m_clockWatcher, &ClockStepWatcher::stepped, this, [this] { m_start.recordClockChange(); });
}

void TPortalisProMainForm::setFreeSpaceSource(std::function<double(const QString &folder)> source)
{
    m_freeSpace = std::move(source);
}

void TPortalisProMainForm::TimeTimerTimer()
{
    m_timePanel->setText(TimePanelText(Clock::current().now()));
    // Both widgets are looked up by object name at each tick; when either does not exist, the size
    // text is left as it is.
    auto *mapTop = findChild<QLabel *>(QStringLiteral("MapTopPanel"));
    const auto *map = findChild<QWidget *>(QStringLiteral("MapPanel"));
    if (mapTop && map)
        mapTop->setText(MapSizeText(map->size()));
}

void TPortalisProMainForm::HDDTimerTimer()
{
    // A timeout that arrives while an earlier one is still being handled is dropped, so the
    // controller list is not refreshed from inside itself.
    if (m_hddRunning)
        return;
    m_hddRunning = true;
    // Clears the flag on every way out, an exception included; a flag left set would stop all
    // later refreshes.
    const auto done = qScopeGuard([this] { m_hddRunning = false; });
    m_hddLevel->setText(FreeSpaceText(m_freeSpace(m_station.folder())));
    m_doorLists->ShowControllerList();
}

void TPortalisProMainForm::DataTimerTimer()
{
    // Read once, so the three tasks compare against the same minute even when an earlier one takes
    // long.
    const QString now = Clock::current().now().toString(QStringLiteral("HH:mm"));
    m_tasks->RunScheduledExport(now);
    m_tasks->RunScheduledCardExpiry(now);
    m_tasks->RunScheduledCardImport(now);
}
