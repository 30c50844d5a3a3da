// The main window: its frame, its creation and the operations that other
// pieces fill in. The start-up sequence is in TPortalisProMainFormStartup.cpp.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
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
#include "shell/TOnlinePhotoForm.h"
#include "shell/TfrmStartupOp.h"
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
#include <QShowEvent>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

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
                if (m_topPanel)
                    m_topPanel->alarmOutput().stopAlarmFile();
            },
        .findCardEnabled = [this] { return findCardEnabled(); },
        .showCardInfo = [this](const QString &card) { ShowCardInfo(card); },
    });
    buildFrame();
    m_mainMenu = new MainMenu(*this);
    // Before the first login nobody may reach a command, however the
    // start-up ends.
    m_mainMenu->DisableMenus();
    m_mainMenu->setTextSwitch([this] { m_floorPlan->TextMsgClick(); });
    FormCreate();
    m_timers = new MainTimers(m_station, this, TimePanel(), HDDLevel(),
        { .onlineTick = [this] { OnlineTimerTimer(); },
            .beeperTick = [this] { BeeperTimerTimer(); },
            .showControllerList = [this] { m_doorLists->ShowControllerList(); },
            // The clock was set: "Sj" with the user logged in (empty when none).
            .clockSet = [this] { m_start.recordClockChange(); } });
}

bool TPortalisProMainForm::findCardEnabled() const
{
    // The locate button comes with the menus; until then the rights decide.
    const auto *findCard = findChild<QToolButton *>(QStringLiteral("sbFindCard"));
    return findCard && findCard->isEnabled();
}

TPortalisProMainForm::~TPortalisProMainForm()
{
    m_timers->stop();
    m_shutdown.FormDestroy();
}

StationSession::Hooks TPortalisProMainForm::sessionHooks()
{
    StationSession::Hooks h;
    h.login = [this] { return Login(); };
    h.disableMenus = [this] { DisableMenus(); };
    h.showLatestTransactions = [this] { m_pages->setCurrentIndex(MainPages::Transactions); };
    h.setUserPanel = [this](const QString &text) { UserPanel()->setText(text); };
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
    m_topPanel = new MainTopPanel(
        m_station, this, central, m_monitor.sbAcknow(), [this](int mode) { m_start.setAlarmSoundMode(mode); });
    layout->addWidget(m_topPanel);
    m_pages = new MainPages(central);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    m_pages->place(MainPages::Transactions, m_monitor.OnlineTransactionScreen());
    m_pages->place(MainPages::Alarms, m_monitor.AlarmTitle());
    m_pages->place(MainPages::Alarms, m_monitor.OnlineAlarmMonitor());
    m_doorLists = new DoorControllerLists(m_station, this);
    m_pages->place(MainPages::Doors, m_doorLists->DoorListGrid());
    m_pages->place(MainPages::Controllers, m_doorLists->ControllerListGrid());
    QWidget *floorPage = m_pages->page(MainPages::FloorPlan);
    m_floorPlan = new FloorPlanView(m_station, floorPage,
        { .floorPlanOnAlarm = [this] { return m_start.FloorPlanOnAlarm(); },
            .pageShown = [this, floorPage] { return m_pages->currentWidget() == floorPage; },
            .doorOperationsEnabled =
                [this] {
                    const QAction *doorOperations = m_mainMenu->action(QStringLiteral("DoorOperations1"));
                    return doorOperations && doorOperations->isEnabled();
                },
            .showDoorList = [this] { ShowDoorList(); } });
    m_doorCommands = new DoorListCommands(m_station, *m_doorLists, this);
    m_cardTab = new CardTransactionTab(m_station, m_pages, m_pages->page(MainPages::Cards),
        { .monitorRunning = [this] { return m_monitorRunning; },
            .findCardEnabled = [this] { return findCardEnabled(); },
            .showCardInfo = [this](const QString &card) { ShowCardInfo(card); } });
    connect(OnlinePhotoButton(), &QToolButton::clicked, this, &TPortalisProMainForm::OnlinePhotoButtonClick);

    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
}

void TPortalisProMainForm::FormCreate()
{
    m_ntPlatform = true;
    InitLanguage();
    ApplyLanguage(this);

    // Printing to the line printer works on every device here.
    m_onlinePrintingAllowed = true;
    m_topPanel->allowOnlinePrinting(m_onlinePrintingAllowed);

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
    m_topPanel->soundButton().showMode(m_start.AlarmSoundMode());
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

// ---- The live monitor.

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
    LastTran()->setText(text);
}

void TPortalisProMainForm::SetLastTransactionColour(bool alarm)
{
    m_topPanel->setLastTransactionColour(alarm);
}

void TPortalisProMainForm::SetTopPanelNormal()
{
    m_topPanel->setNormal();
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
        m_pages->setCurrentWidget(m_pages->page(MainPages::FloorPlan));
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
    if (TOnlinePhotoForm *photo = onlinePhotoForm())
        photo->ShowInUse();
}

void TPortalisProMainForm::CardTransaction(const OnlineTransactionRecord &record)
{
    if (m_cardTab->AutoRefresh()->isChecked())
        m_cardTab->ShowCardTransactions();
    if (TOnlinePhotoForm *photo = onlinePhotoForm())
        photo->TakeCardTransaction(record.Code, record.Card, record.Holder);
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
    if (!m_tablesOpened) {
        // No table has been opened, so there is nothing to close or pack.
        m_endBeforeTables = true;
        if (auto *options = qobject_cast<TfrmStartupOp *>(QApplication::activeModalWidget()))
            options->reject();
        return;
    }
    m_shutdown.EndRun();
    close();
}

// ---- The alarm sound, on the top panel.

void TPortalisProMainForm::BeeperTimerTimer()
{
    const TCommSys &comm = m_station.comm();
    m_topPanel->alarmSounder().tick({ .monitorRunning = m_monitorRunning,
        .commShutdownState = comm.CommShutdownState,
        .alarmPending = comm.AlarmPending(),
        .alarmSoundMode = m_start.AlarmSoundMode(),
        .beepMode = m_start.BeepMode() });
}
