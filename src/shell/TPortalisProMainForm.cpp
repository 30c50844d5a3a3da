// The main window: its frame, its creation and the operations that other
// pieces fill in. The start-up sequence is in TPortalisProMainFormStartup.cpp.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
#include "comm/poll/CommThreads.h"
#include "shell/AlarmSoundButton.h"
#include "shell/AlarmSoundOutput.h"
#include "shell/AlarmSounder.h"
#include "shell/CardInfo.h"
#include "shell/CardTransactionTab.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "shell/FloorPlanView.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/MainMenu.h"
#include "shell/OnlinePrintingSwitch.h"
#include "shell/PortalisApplication.h"
#include "shell/ScheduledTasks.h"
#include "shell/TOnlinePhotoForm.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TTSLEngine.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/TDBLabel3D.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kAlarmRed { 255, 0, 0 };
const QColor kNavy { 0, 0, 128 };

QLabel *makeStatusPanel(QWidget *parent, const char *name, int minimumWidth)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(minimumWidth);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(hint);
    button->setAutoRaise(true);
    return button;
}

void setPanelColour(QLabel *panel, const QColor &colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, colour);
    panel->setPalette(palette);
}

} // namespace

TPortalisProMainForm::TPortalisProMainForm(Station &station, QWidget *parent)
    : QMainWindow(parent)
    , m_station(station)
    , m_start(station)
    , m_session(station, this, sessionHooks())
    , m_shutdown(station, this, m_session, shutdownOptions())
    , m_liveLink(station)
    , m_liveOutputs(station)
    , m_monitor(m_liveLink, this)
    , m_intake(m_liveLink, m_liveOutputs, m_monitor, *this)
{
    m_monitor.setHooks({
        .monitorRunning = [this] { return m_monitorRunning; },
        .stopAlarmSound =
            [this] {
                if (m_alarmOutput)
                    m_alarmOutput->stopAlarmFile();
            },
        .findCardEnabled = [this] { return findCardEnabled(); },
        .showCardInfo = [this](const QString &card) { ShowCardInfo(card); },
    });
    buildFrame();
    m_mainMenu = new MainMenu(*this);
    m_mainMenu->setTextSwitch([this] { m_floorPlan->TextMsgClick(); });
    FormCreate();
    makeTimers();
}

bool TPortalisProMainForm::findCardEnabled() const
{
    // The locate button comes with the menus; until then the rights decide.
    const auto *findCard = findChild<QToolButton *>(QStringLiteral("sbFindCard"));
    return findCard && findCard->isEnabled();
}

TPortalisProMainForm::~TPortalisProMainForm()
{
    m_onlineTimer->stop();
    m_beeperTimer->stop();
    m_timeTimer->stop();
    m_hddTimer->stop();
    m_dataTimer->stop();
    FormDestroy();
}

StationSession::Hooks TPortalisProMainForm::sessionHooks()
{
    StationSession::Hooks h;
    h.login = [this] { return Login(); };
    h.disableMenus = [this] { DisableMenus(); };
    h.showLatestTransactions = [this] { m_onlinePages->setCurrentIndex(0); };
    h.setUserPanel = [this](const QString &text) { m_userPanel->setText(text); };
    h.acknowledgeAlarm = [this] { sbAcknowClick(); };
    return h;
}

StationShutdown::Options TPortalisProMainForm::shutdownOptions()
{
    StationShutdown::Options o;
    o.backupOnExit = [this] { return m_start.BackupOnExit(); };
    return o;
}

void TPortalisProMainForm::buildFrame()
{
    setObjectName(QStringLiteral("PortalisProMainForm"));
    resize(1000, 700);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topPanel = new QFrame(central);
    m_topPanel->setObjectName(QStringLiteral("TopPanel"));
    m_topPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_topPanel->setAutoFillBackground(true);
    auto *top = new QHBoxLayout(m_topPanel);
    top->setContentsMargins(4, 2, 4, 2);
    m_notOnPrint = makeToolButton(m_topPanel, "spbNotOnPrint", QStringLiteral("Online Printing"));
    m_notOnPrint->setProperty("tag", 0);
    m_onPrint = makeToolButton(m_topPanel, "spbOnPrint", QStringLiteral("Online Printing"));
    m_onPrint->setProperty("tag", 1);
    m_onPrint->hide();
    m_onlinePhoto = makeToolButton(m_topPanel, "OnlinePhotoButton", QStringLiteral("Online Photo"));
    top->addWidget(m_notOnPrint);
    top->addWidget(m_onPrint);
    makeAlarmSound(top);
    top->addWidget(m_onlinePhoto);
    top->addWidget(m_monitor.sbAcknow());
    m_lastTran = new TDBLabel3D(m_topPanel);
    m_lastTran->setObjectName(QStringLiteral("LastTran"));
    top->addWidget(m_lastTran, 1);
    layout->addWidget(m_topPanel);

    m_onlinePages = new QTabWidget(central);
    m_onlinePages->setObjectName(QStringLiteral("OnlinePages"));
    const struct
    {
        const char *name;
        const char *caption;
    } pages[] = {
        { "OnlineTransactionPage", "Latest Transaction List" },
        { "OnlineAlarmPage", "Latest Alarm List" },
        { "OnlineDoorPage", "Door List" },
        { "OnlineControllerPage", "Controller List" },
        { "OnlineFloorPlan", "Floor Plan" },
        { "OnlineCardPage", "Card User Transaction" },
    };
    for (const auto &p : pages) {
        auto *page = new QWidget(m_onlinePages);
        page->setObjectName(QLatin1String(p.name));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        m_onlinePages->addTab(page, QLatin1String(p.caption));
    }
    layout->addWidget(m_onlinePages, 1);
    setCentralWidget(central);
    placeLiveMonitor();
    m_doorLists = new DoorControllerLists(m_station, this);
    m_onlinePages->widget(2)->layout()->addWidget(m_doorLists->DoorListGrid());
    m_onlinePages->widget(3)->layout()->addWidget(m_doorLists->ControllerListGrid());
    QWidget *floorPage = m_onlinePages->widget(4);
    m_floorPlan = new FloorPlanView(m_station, floorPage,
        { .floorPlanOnAlarm = [this] { return m_start.FloorPlanOnAlarm(); },
            .pageShown = [this, floorPage] { return m_onlinePages->currentWidget() == floorPage; },
            .doorOperationsEnabled =
                [this] {
                    const QAction *doorOperations = m_mainMenu->action(QStringLiteral("DoorOperations1"));
                    return doorOperations && doorOperations->isEnabled();
                },
            .showDoorList = [this] { ShowDoorList(); } });
    m_doorCommands = new DoorListCommands(m_station, *m_doorLists, this);
    m_cardTab = new CardTransactionTab(m_station, m_onlinePages, m_onlinePages->widget(5),
        { .monitorRunning = [this] { return m_monitorRunning; },
            .findCardEnabled = [this] { return findCardEnabled(); },
            .showCardInfo = [this](const QString &card) { ShowCardInfo(card); } });
    connect(m_onlinePhoto, &QToolButton::clicked, this, &TPortalisProMainForm::OnlinePhotoButtonClick);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    m_userPanel = makeStatusPanel(bar, "UserPanel", 160);
    m_timePanel = makeStatusPanel(bar, "TimePanel", 200);
    m_hddLevel = makeStatusPanel(bar, "HDDLevel", 160);
    m_scanPanel1 = makeStatusPanel(bar, "ScanPanel1", 40);
    m_scanPanel2 = makeStatusPanel(bar, "ScanPanel2", 40);
    m_panelSock = makeStatusPanel(bar, "PanelSock", 60);
    // Dark panels, so that the polling colours (yellow, red) read well.
    for (QLabel *scan : { m_scanPanel1, m_scanPanel2, m_panelSock }) {
        scan->setAutoFillBackground(true);
        QPalette palette = scan->palette();
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::yellow);
        scan->setPalette(palette);
    }
    bar->addWidget(m_userPanel, 1);
    bar->addPermanentWidget(m_timePanel);
    bar->addPermanentWidget(m_hddLevel);
    bar->addPermanentWidget(m_scanPanel1);
    bar->addPermanentWidget(m_scanPanel2);
    bar->addPermanentWidget(m_panelSock);
}

void TPortalisProMainForm::FormCreate()
{
    m_ntPlatform = true;
    InitLanguage();
    ApplyLanguage(this);

    // Printing to the line printer works on every device here.
    m_onlinePrintingAllowed = true;
    m_notOnPrint->setEnabled(m_onlinePrintingAllowed);
    m_onPrint->setEnabled(m_notOnPrint->isEnabled());

    m_start.makeFolders();

    m_startupEntered = false;
    m_intake.ClearIntakeBusy();

    m_monitor.ClearOnlineList();
    m_monitor.ClearAlarmList();
    m_doorLists->ShapeDoorList();
    m_doorLists->ShapeControllerList();
    m_floorPlan->CreateDoorIcons();

    m_start.logStart();
}

void TPortalisProMainForm::FormShow()
{
    m_floorPlan->FillMapChoice();
    m_soundButton->showMode(m_start.AlarmSoundMode());
}

void TPortalisProMainForm::FormDestroy()
{
    m_shutdown.FormDestroy();
}

void TPortalisProMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    if (m_firstShow) {
        m_firstShow = false;
        // The start-up runs once the window is on the screen and the event
        // loop runs, whether or not the window manager activates it.
        QMetaObject::invokeMethod(this, &TPortalisProMainForm::FormActivate, Qt::QueuedConnection);
    }
}

void TPortalisProMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TPortalisProMainForm::closeEvent(QCloseEvent *event)
{
    m_shutdown.CloseEvent(event);
    // The run has ended behind an accepted close. Another window without a
    // parent (the transaction server's, a report preview) would keep the
    // event loop going, so it is left here.
    if (event->isAccepted() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TPortalisProMainForm::connectScanPanels()
{
    connect(&m_station.comm().Signals(), &CommSignals::scanPanel, this, [this](int bus, int unit, bool online) {
        QLabel *panel = bus == 0 ? m_scanPanel1 : m_scanPanel2;
        setPanelColour(panel, online ? Qt::yellow : Qt::red);
        panel->setText(QString::asprintf(" %02d  ", unit));
        panel->repaint();
    });
}

void TPortalisProMainForm::connectSockPanel()
{
    connect(&m_station.comm().Signals(), &CommSignals::sockScanPanel, this, [this](int bus, int unit) {
        m_panelSock->setText(QString::asprintf("%02d - %02d", bus, unit));
        m_panelSock->repaint();
    });
}

// ---- The live monitor.

void TPortalisProMainForm::placeLiveMonitor()
{
    QWidget *latest = m_onlinePages->widget(0);
    latest->layout()->addWidget(m_monitor.OnlineTransactionScreen());
    QWidget *alarms = m_onlinePages->widget(1);
    alarms->layout()->addWidget(m_monitor.AlarmTitle());
    alarms->layout()->addWidget(m_monitor.OnlineAlarmMonitor());
}

void TPortalisProMainForm::sbAcknowClick()
{
    m_monitor.sbAcknowClick();
}

void TPortalisProMainForm::OnlineTimerTimer()
{
    m_intake.OnlineTimerTimer();
}

void TPortalisProMainForm::BringToFront()
{
    showMaximized();
    raise();
    activateWindow();
}

void TPortalisProMainForm::SetLastTransactionText(const QString &text)
{
    m_lastTran->setText(text);
}

void TPortalisProMainForm::SetLastTransactionColour(bool alarm)
{
    setPanelColour(m_lastTran, alarm ? kAlarmRed : kNavy);
}

void TPortalisProMainForm::SetTopPanelNormal()
{
    QPalette palette = m_topPanel->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_topPanel->setPalette(palette);
}

void TPortalisProMainForm::ShowDoorList()
{
    m_doorLists->ShowDoorList();
}

// ---- The floor plan.

void TPortalisProMainForm::ShowFloorPlan()
{
    m_floorPlan->ShowFloorPlan();
}

void TPortalisProMainForm::ShowDoorOnFloorPlan(const QString &doorName)
{
    if (m_floorPlan->ShowDoorMap(doorName))
        m_onlinePages->setCurrentWidget(m_onlinePages->widget(4));
}

// ---- Filled in by the menus, the floor plan and the card tab; until they
// are, the start-up and the live intake run through without them.

void TPortalisProMainForm::ArrangeCardTab()
{
    // Called after CardDBTable was opened again: its rows are read anew.
    m_cardTab->ReloadCardUsers();
    m_cardTab->ArrangeCardTab();
}

void TPortalisProMainForm::ShowCardInfo(const QString &card)
{
    ::ShowCardInfo(m_station, this, card);
}

TOnlinePhotoForm *TPortalisProMainForm::onlinePhotoForm() const
{
    return qobject_cast<TOnlinePhotoForm *>(m_station.onlinePhotoForm());
}

void TPortalisProMainForm::OnlinePhotoButtonClick()
{
    TOnlinePhotoForm *photo = onlinePhotoForm();
    if (!photo)
        return;
    photo->Tag = 1;
    photo->show();
    photo->raise();
}

void TPortalisProMainForm::CardTransaction(const OnlineTransactionRecord &record)
{
    if (m_cardTab->AutoRefresh()->isChecked())
        m_cardTab->ShowCardTransactions();
    TOnlinePhotoForm *photo = onlinePhotoForm();
    if (!photo)
        return;
    if (m_station.globals().AutoPhotoDisplay && !photo->isVisible() && TOnlinePhotoForm::IsAutoPhotoCode(record.Code))
        OnlinePhotoButtonClick();
    photo->ShowCardUserPhoto(record.Card, record.Holder);
}

void TPortalisProMainForm::DisableMenus()
{
    m_mainMenu->DisableMenus();
}

void TPortalisProMainForm::EnableMenusByRights()
{
    m_mainMenu->EnableMenusByRights();
    // Locating a card needs the card user picker, which comes with the card forms.
    if (!CardUserPickerInstalled())
        if (auto *findCard = findChild<QToolButton *>(QStringLiteral("sbFindCard")))
            findCard->setEnabled(false);
}

// ---- Log-out and the end of the run.

void TPortalisProMainForm::LogOut1Click()
{
    m_session.LogOut1Click();
}

void TPortalisProMainForm::ShutDown1Click()
{
    m_shutdown.ShutDown1Click();
}

void TPortalisProMainForm::TerminationRequested()
{
    m_shutdown.EndRun();
    close();
}

// ---- The alarm sound and the online printing switch.

void TPortalisProMainForm::makeAlarmSound(QBoxLayout *top)
{
    m_alarmOutput = new AlarmSoundOutput(m_station.folder(), this, m_topPanel);
    m_alarmSounder = std::make_unique<AlarmSounder>(*m_alarmOutput);
    m_soundButton
        = new AlarmSoundButton(m_station.settings(), m_topPanel, [this](int mode) { m_start.setAlarmSoundMode(mode); });
    top->addWidget(m_soundButton->spbBeeper());
    top->addWidget(m_soundButton->spbNoBeeper());
    m_printSwitch = new OnlinePrintingSwitch(m_station, m_notOnPrint, m_onPrint);
}

QToolButton *TPortalisProMainForm::spbBeeper() const
{
    return m_soundButton->spbBeeper();
}

QToolButton *TPortalisProMainForm::spbNoBeeper() const
{
    return m_soundButton->spbNoBeeper();
}

QMediaPlayer *TPortalisProMainForm::MediaPlayer1() const
{
    return m_alarmOutput->MediaPlayer1();
}

void TPortalisProMainForm::BeeperTimerTimer()
{
    const TCommSys &comm = m_station.comm();
    AlarmSounder::Inputs in;
    in.monitorRunning = m_monitorRunning;
    in.commShutdownState = comm.CommShutdownState;
    in.alarmPending = comm.AlarmPending();
    in.alarmSoundMode = m_start.AlarmSoundMode();
    in.beepMode = m_start.BeepMode();
    m_alarmSounder->tick(in);
}
