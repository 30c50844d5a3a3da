// One tick of the live intake at its heaviest: the live queue full of new
// transactions, drained into an online list that already holds its 200 rows,
// each record copied to the transaction server, the remote terminals and the
// printer queue (all full already, so each drops its oldest lines), then the
// grid (shown, offscreen) painted once. The time is
// printed beside the 500 ms between two ticks.
//
//   bench_live_intake [ticks]

#include "comm/commsys/OnlineTransaction.h"
#include "comm/commsys/TPrinterDrv.h"
#include "comm/remote/TRemoteModule.h"
#include "comm/remote/TransactionServer.h"
#include "shell/LiveIntake.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveOutputQueues.h"
#include "shell/LiveTransactionGrid.h"
#include "store/Station.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The interval that the printed times are divided by: a tick of 5 ms shows as 0.0100, a fraction
// and not a percentage.
constexpr double kTickMs = 500.0;

// The communication object's live queue, filled here instead of by polls.
class QueueLink : public LiveCommLink
{
public:
    // Filled before each tick and emptied through ReadOnlineTransaction.
    OnlineLineQueue queue;

    // The record is overwritten on every call: an empty queue gives a default record, so nothing
    // of the previous transaction stays in it.
    void ReadOnlineTransaction(OnlineTransactionRecord &record) override
    {
        QString line;
        record = queue.Pop(line) ? OnlineTransactionRecord::fromLine(line) : OnlineTransactionRecord();
    }
    // The answers are constant, so every tick meets the same conditions: an alarm pending and no
    // lift controller.
    bool AlarmPending() const override { return true; }
    bool IsLiftController(int, int) const override { return false; }
    void SetDoorAlarmFlag(int, int, int) override { }
    void ClearDoorAlarmFlags() override { }
    void LogAcknowledgement(const QString &) override { }
};

// Only the last transaction line does real work here, on a QLabel; the other hooks are empty and
// add next to nothing to the measured time.
class LabelWindow : public LiveWindowHooks
{
public:
    QLabel LastTran;

    bool MonitorRunning() const override { return true; }
    void BringToFront() override { }
    void ShowDoorList() override { }
    void ShowFloorPlan() override { }
    bool FloorPlanOnAlarm() const override { return false; }
    void ShowDoorOnFloorPlan(const QString &) override { }
    void SetLastTransactionText(const QString &text) override { LastTran.setText(text); }
    void SetLastTransactionColour(bool alarm) override
    {
        // Setting a style sheet makes Qt restyle the label, a cost that counts in the tick.
        LastTran.setStyleSheet(alarm ? QStringLiteral("color: red") : QStringLiteral("color: navy"));
    }
    void SetTopPanelNormal() override { }
    void CardTransaction(const OnlineTransactionRecord &) override { }
};

// Transactions of every class, each with its own time so that none repeats.
void fill(OnlineLineQueue &queue, int &serial, int count)
{
    // The code follows from the serial, so the six come round in turn: serial 3661 gives remainder
    // 1, "Cc", at time 01:01:01.
    static const char *codes[] = { "Ca", "Cc", "Ag", "x60", "Dd", "Ia" };
    for (int i = 0; i < count; ++i, ++serial) {
        OnlineTransactionRecord r;
        r.Date = QStringLiteral("2024/03/05");
        r.Time = QStringLiteral("%1:%2:%3")
                     .arg(serial / 3600 % 24, 2, 10, QLatin1Char('0'))
                     .arg(serial / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(serial % 60, 2, 10, QLatin1Char('0'));
        r.Code = QString::fromLatin1(codes[serial % 6]);
        r.Description = QStringLiteral("Some transaction text");
        r.Bus = QStringLiteral("01");
        r.Unit = QStringLiteral("03");
        r.Reader = QStringLiteral("05");
        r.Card = QStringLiteral("%1").arg(serial, 10, 10, QLatin1Char('0'));
        r.Controller = QStringLiteral("Controller 1");
        r.Door = QStringLiteral("Main Door");
        r.Holder = QStringLiteral("Holder number %1").arg(serial);
        // Queued as text, so that parsing it back in ReadOnlineTransaction falls inside the
        // measured tick.
        queue.Push(r.toLine());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. A value already
    // set is kept, so the bench can also run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number gives 0 and is raised to 1, so there is at least one time to sort and
    // average.
    const int ticks = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    QTemporaryDir dir;
    // The folder is declared first, so it is removed only after the station is destroyed.
    Station station(dir.path());

    QueueLink link;
    TransactionServer server;
    RemoteTerminalSettings remoteSettings;
    remoteSettings.address = QHostAddress::LocalHost;
    // Port 0 asks for no fixed port number.
    remoteSettings.mainPort = remoteSettings.transPort = remoteSettings.cmdPort = 0;
    TRemoteModule remote(remoteSettings);
    TPrinterDrv printer;
    printer.setEnablePrinting(true);
    LiveOutputQueues outputs(&server.TransBuffer, &remote, &printer);
    LabelWindow window;
    LiveMonitor monitor(link);
    // The intake is given the link, outputs, monitor and window, all declared above it and so
    // destroyed after it.
    LiveIntake intake(link, outputs, monitor, window);
    monitor.ClearOnlineList();
    monitor.ClearAlarmList();

    LiveTransactionGrid &grid = *monitor.OnlineTransactionScreen();
    grid.resize(1024, 600);
    grid.show();
    window.LastTran.show();
    int serial = 0;
    // Unmeasured ticks until the list is full, so that each measured one works on a full list. The
    // serial runs on into the measured ticks.
    while (monitor.OnlineCount() < LiveMonitor::OnlineCapacity) {
        fill(link.queue, serial, link.queue.Capacity());
        intake.OnlineTimerTimer();
    }
    // Handles the pending show and paint events now, so that the first measured tick does not pay
    // for them.
    QApplication::processEvents();

    const int perTick = link.queue.Capacity();
    std::vector<double> ms;
    ms.reserve(size_t(ticks));
    for (int t = 0; t < ticks; ++t) {
        // Filling stays outside the timer; only draining and painting are measured.
        fill(link.queue, serial, perTick);
        QElapsedTimer timer;
        timer.start();
        intake.OnlineTimerTimer();
        // repaint() paints at once, where update() would leave the work to an event loop that does
        // not run here. The header has a viewport of its own and is painted separately.
        grid.viewport()->repaint();
        grid.horizontalHeader()->viewport()->repaint();
        window.LastTran.repaint();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Sorting puts the worst time last and the median in the middle; with 200 ticks that is index
    // 100, the upper of the two middle values.
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    const double mean = sum / double(ms.size());
    const double median = ms[ms.size() / 2];
    const double worst = ms.back();

    std::printf("one tick: %d queued transactions into a full %d-row online list, grid shown and painted (%d ticks)\n",
        perTick, LiveMonitor::OnlineCapacity, ticks);
    std::printf("%-10s %10s %16s\n", "", "ms", "of a 500 ms tick");
    std::printf("%-10s %10.3f %15.4f\n", "mean", mean, mean / kTickMs);
    std::printf("%-10s %10.3f %15.4f\n", "median", median, median / kTickMs);
    std::printf("%-10s %10.3f %15.4f\n", "worst", worst, worst / kTickMs);
    return 0;
}
