// The main window's start-up: the sequence of its first activation, the
// caption and the login; their steps that need no widget are MainStartup's.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TLoadSysUserForm.h"
#include "comm/poll/CommThreads.h"
#include "platform/Clock.h"
#include "shell/AlarmSoundButton.h"
#include "shell/CardTransactionTab.h"
#include "shell/DoorControllerLists.h"
#include "shell/DoorListCommands.h"
#include "shell/FloorPlanView.h"
#include "shell/LoginCheck.h"
#include "shell/MainPages.h"
#include "shell/PortalisApplication.h"
#include "shell/TLoginForm.h"
#include "shell/TOnlinePhotoForm.h"
#include "shell/TfrmStartupOp.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <exception>

void TPortalisProMainForm::FormActivate()
{
    if (m_startupEntered || m_monitorRunning)
        return;
    m_startupEntered = true;
    QDir::setCurrent(m_station.folder());

    m_start.loadMainSettings();
    // The buttons were shown before the mode was read.
    m_topPanel->soundButton().showMode(m_start.AlarmSoundMode());
    m_pages->setCurrentIndex(MainPages::Transactions);
    connect(&m_station.comm().Signals(), &CommSignals::scanPanel, m_statusBar, &MainStatusBar::showScan);

    TfrmStartupOp::Choice choice;
    const bool accepted = !m_endBeforeTables && TfrmStartupOp::Ask(this, m_start.CommPort(), choice);
    m_start.storeOptions(accepted ? &choice : nullptr);
    if (!accepted || m_endBeforeTables) {
        Terminate();
        return;
    }

    try {
        m_start.openBusesAndTables();
    } catch (const std::exception &e) {
        // Tables that cannot be checked leave nothing to work on: the
        // program says why and ends.
        PortalisApplication::AppExceptionHandler(QString::fromUtf8(e.what()));
        Terminate();
        return;
    }
    m_tablesOpened = true;
    SetWindowTitle();
    DisableMenus();

    if (!Login()) {
        Terminate();
        return;
    }

    m_start.loadCommunication(this);
    connect(&m_station.comm().Signals(), &CommSignals::sockScanPanel, m_statusBar, &MainStatusBar::showSockScan);
    m_start.loadTimeCaches();

    m_doorLists->ShapeControllerList();
    LoadSystemUsers();
    m_doorLists->LoadDoorCache();
    ShowDoorList();
    m_doorLists->ShowControllerList();
    // The remote terminals' list requests read these two grids from now on.
    m_doorCommands->InstallRemoteListSources();
    m_floorPlan->LoadMapCache();
    ShowFloorPlan();
    m_floorPlan->FillMapChoice();

    OnlinePhotoButton()->setVisible(m_start.readParams());
    if (TOnlinePhotoForm *photo = onlinePhotoForm())
        photo->PlaceOver(m_pages);

    ShowMessageBox(ProductName(),
        TMsgBoxRec { QStringLiteral("Auto Time Synchronization will be started in 1 minute time."),
            QStringLiteral("Please check your PC clock!") },
        2, this);
    if (const QScreen *shown = screen())
        MainStartup::CheckScreenResolution(shown->size(), this);

    m_cardTab->DT1()->setDate(Clock::current().today());
    TPortalisDB &db = m_station.portalisDB();
    db.CardDispTable.close();
    db.CardDispTable.open();
    ArrangeCardTab();

    m_start.startPolling();
    m_monitorRunning = true;
    update();
}

void TPortalisProMainForm::LoadSystemUsers()
{
    // The remote terminals log in against this copy of the software users.
    TLoadSysUserForm::Run(m_station.comm().LoginUserTable(), this);
}

void TPortalisProMainForm::SetWindowTitle()
{
    setWindowTitle(m_start.readCaption());
}

bool TPortalisProMainForm::Login()
{
    QString userId;
    QString password;
    if (!TLoginForm::AskUser(this, userId, password))
        return false;
    if (!LoginCheck(m_station.portalisDB()).Login(userId, password, this))
        return false;
    EnableMenusByRights();
    m_start.recordLogin(userId);
    UserPanel()->setText(MainStartup::userPanelText(userId));
    return true;
}

void TPortalisProMainForm::ReloadAfterSystemSetting()
{
    const std::optional<bool> photo = m_start.reloadAfterSystemSetting();
    if (!photo)
        return;
    OnlinePhotoButton()->setVisible(*photo);
    ShowFloorPlan();
    SetWindowTitle();
}

void TPortalisProMainForm::Terminate()
{
    m_terminated = true;
    // The program ends when the activation returns to the event loop; the
    // window is then destroyed as at any other end. With no loop running
    // (the window driven directly) there is nothing to leave.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
