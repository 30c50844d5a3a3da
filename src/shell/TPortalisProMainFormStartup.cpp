// The main window's start-up: the sequence of its first activation, the
// serial channels, the second bus, the caption and the login.

#include "shell/TPortalisProMainForm.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TLoadSysUserForm.h"
#include "comm/link/FrameScrambler.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "shell/AlarmSoundButton.h"
#include "shell/CardTransactionTab.h"
#include "shell/DoorListCommands.h"
#include "shell/LoginCheck.h"
#include "shell/PortalisApplication.h"
#include "shell/TLoginForm.h"
#include "shell/TfrmStartupOp.h"
#include "shell/TitleText.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

namespace {

const QString kMain = QStringLiteral("Main");

QString fieldText(StationTable &table, const char *name)
{
    return table.fieldByName(QLatin1String(name)).asString();
}

// The value of an all-digit text, else def (also for one too large for an int).
int digitsOr(const QString &text, int def)
{
    bool ok = false;
    const int value = IsAllDigits(text) ? text.toInt(&ok) : def;
    return ok ? value : def;
}

} // namespace

void TPortalisProMainForm::FormActivate()
{
    if (m_startupEntered || m_monitorRunning)
        return;
    m_startupEntered = true;
    QDir::setCurrent(m_station.folder());

    readMainSettings();
    writeMainSettings();

    m_onlinePages->setCurrentIndex(0);
    connectScanPanels();

    if (m_commPort < 0 || m_commPort > 8)
        m_commPort = 0;

    TPortalisDB &db = m_station.portalisDB();
    TfrmStartupOp::Choice choice;
    const bool accepted = TfrmStartupOp::Ask(this, m_commPort, choice);
    if (accepted) {
        m_commPort = choice.commPort;
        m_commBaud = choice.commBaud;
        db.ValidateOnStart = choice.validate;
        db.ReindexOnStart = choice.reindex;
        m_backupOnExit = choice.backup;
    }
    IniFile &ini = m_station.settings();
    ini.writeInteger(kMain, QStringLiteral("CommPort"), m_commPort);
    ini.writeInteger(kMain, QStringLiteral("CommBaud"), m_commBaud);
    saveSettings();
    if (!accepted) {
        Terminate();
        return;
    }

    TCommSys &comm = m_station.comm();
    comm.SetBusCount(2);
    if (m_commPort != 0)
        OpenSerialChannel(0, m_commPort, ConvertBaudRate(u'0', QString::number(m_commBaud)).toInt());

    m_station.globals().ApplicationTitle = TitleText();

    db.ValidateDataFiles();
    storeBusZero();
    SetupSecondBus();
    SetWindowTitle();
    DisableMenus();

    if (!Login()) {
        Terminate();
        return;
    }

    comm.LoadControllers();
    comm.LoadDoorNames();
    comm.ShowLoadCardHolders(this);
    connectSockPanel();

    TPortalisUtil &caches = m_station.portalisUtil();
    caches.TimeSetCache(1);
    caches.TimeZoneCache(1);
    caches.Holiday1Cache(1);
    caches.Holiday2Cache(1);

    ShapeControllerList();
    LoadSystemUsers();
    LoadDoorCache();
    ShowDoorList();
    ShowControllerList();
    // The remote terminals' list requests read these two grids from now on.
    m_doorCommands->InstallRemoteListSources();
    LoadMapCache();
    ShowFloorPlan();
    FillMapChoice();

    readParams();

    ShowMessageBox(ProductName(),
        TMsgBoxRec { QStringLiteral("Auto Time Synchronization will be started in 1 minute time."),
            QStringLiteral("Please check your PC clock!") },
        2, this);
    const QScreen *shown = screen();
    if (shown)
        CheckScreenResolution(shown->size(), this);

    m_cardTab->DT1()->setDate(Clock::current().today());
    db.CardDispTable.close();
    db.CardDispTable.open();
    ArrangeCardTab();

    comm.PollingEnabled = true;
    comm.PollingStarted = true;
    // The threads look at the flags now, not at the end of their pause.
    comm.WakePollThreads();
    m_monitorRunning = true;
    update();
}

void TPortalisProMainForm::LoadSystemUsers()
{
    // The remote terminals log in against this copy of the software users.
    TLoadSysUserForm::Run(m_station.comm().LoginUserTable(), this);
}

void TPortalisProMainForm::readMainSettings()
{
    IniFile &ini = m_station.settings();
    m_alarmSoundMode = ini.readInteger(kMain, QStringLiteral("Beeper"), 0);
    // A mode this program does not know would neither sound nor flash.
    if (m_alarmSoundMode < 0 || m_alarmSoundMode > 3)
        m_alarmSoundMode = 0;
    // The buttons were shown before the mode was read.
    m_soundButton->showMode(m_alarmSoundMode);
    m_station.globals().loadMainSettings(ini);
    m_remoteTerminalNQB500 = ini.readBool(kMain, QStringLiteral("RemoteTerminalNQB500"), true);
    m_commPort = ini.readInteger(kMain, QStringLiteral("CommPort"), 0);
    m_commBaud = ini.readInteger(kMain, QStringLiteral("CommBaud"), 9600);
    // Encode is only read: it stays as the installation wrote it.
    m_station.comm().Sockets().setScrambler(FrameScrambler::fromSettings(ini));
}

void TPortalisProMainForm::writeMainSettings()
{
    IniFile &ini = m_station.settings();
    const GlobalSettings &g = m_station.globals();
    ini.writeInteger(kMain, QStringLiteral("Beeper"), m_alarmSoundMode);
    ini.writeBool(kMain, QStringLiteral("DoorLeftOpenAlarm"), g.DoorLeftOpenAlarm);
    ini.writeString(kMain, QStringLiteral("ExportStartDelimitor"), g.ExportStartDelimitor);
    ini.writeString(kMain, QStringLiteral("ExportEndDelimitor"), g.ExportEndDelimitor);
    ini.writeString(kMain, QStringLiteral("CardTrExportFormat"), g.CardTrExportFormat);
    ini.writeBool(kMain, QStringLiteral("ExpoFileHeader"), g.ExpoFileHeader);
    ini.writeBool(kMain, QStringLiteral("RemoteTerminalNQB500"), m_remoteTerminalNQB500);
    ini.writeInteger(kMain, QStringLiteral("CommPort"), m_commPort);
    ini.writeInteger(kMain, QStringLiteral("CommBaud"), m_commBaud);
    ini.writeBool(kMain, QStringLiteral("RequestUpload"), g.RequestUpload);
    ini.writeInteger(kMain, QStringLiteral("ExpiryDuration"), g.ExpiryDuration);
    saveSettings();
}

void TPortalisProMainForm::saveSettings()
{
    // As the other writers of the file: a file that cannot be written costs
    // the next run these values, not this run.
    m_station.settings().save();
}

void TPortalisProMainForm::storeBusZero()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    param.edit();
    param.fieldByName(QStringLiteral("T_PORT")).setAsString(QString::number(m_commPort));
    param.fieldByName(QStringLiteral("T_BAUD")).setAsString(QString::number(m_commBaud));
    param.post();
}

void TPortalisProMainForm::readParams()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    GlobalSettings &g = m_station.globals();
    param.first();
    m_beepMode = digitsOr(fieldText(param, "T_Beep"), 0);
    m_floorPlanOnAlarm = fieldText(param, "T_FlrPlan") == QLatin1String("Y");
    m_onlinePhoto->setVisible(fieldText(param, "T_PHOTO") == QLatin1String("Y"));
    g.AutoPhotoDisplay = fieldText(param, "T_APHDISP") == QLatin1String("Y");
}

bool TPortalisProMainForm::OpenSerialChannel(int bus, int port, int baudIndex)
{
    const int rate = ConvertBaudRate(u'1', QString::number(baudIndex)).toInt();
    if (port < 1 || port > 8)
        return false;
    try {
        m_station.comm().OpenBusPort(true, bus, port, rate);
    } catch (const std::exception &e) {
        PortalisApplication::AppExceptionHandler(QString::fromLocal8Bit(e.what()));
        return false;
    }
    return m_station.comm().busLink(bus).port().IsOpen();
}

void TPortalisProMainForm::SetupSecondBus()
{
    GlobalSettings &g = m_station.globals();
    m_secondPort = 0;
    g.SecondBusState = 0;
    StationTable &param = m_station.portalisDB().ParamTable;
    QString portText = fieldText(param, "T_PORT1");
    if (!IsAllDigits(portText))
        return;

    m_station.comm().SetBusCount(2);
    m_secondPort = digitsOr(portText, 0);
    g.SecondBusState = 1;
    if (m_secondPort == m_commPort || m_secondPort < 1 || m_secondPort > 8) {
        portText = QStringLiteral("0");
    } else {
        const QString baudText = fieldText(param, "T_BAUD1").trimmed();
        if (IsAllDigits(baudText)) {
            // The second bus is slower by design: above 19200 it stays closed.
            const int index = ConvertBaudRate(u'0', baudText).toInt();
            if (index < 5 && OpenSerialChannel(1, m_secondPort, index))
                g.SecondBusState = 2;
        }
    }
    param.edit();
    param.fieldByName(QStringLiteral("T_PORT1")).setAsString(portText);
    param.post();
}

void TPortalisProMainForm::SetWindowTitle()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    GlobalSettings &g = m_station.globals();
    g.CompanyName = fieldText(param, "T_COMP");
    g.CompanyLogoFlag = fieldText(param, "T_COMPLOGO");
    setWindowTitle(TitleText() + QStringLiteral(" -") + QLatin1String(CaptionVersion) + u' '
        + QStringLiteral("[%1 %2] %3")
              .arg(QString::number(ControllerCount), Translate(QStringLiteral("Controller Version")), g.CompanyName));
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
    m_station.comm().LogTransaction(
        QStringLiteral("Sa"), QString(), QString(), userId, QString(), QString(), QString(), QString());
    m_userPanel->setText(
        Translate(QStringLiteral("User")) + QStringLiteral(" : ") + QStringLiteral("[%1]").arg(userId));
    return true;
}

bool TPortalisProMainForm::CheckScreenResolution(const QSize &size, QWidget *owner)
{
    if (size.width() >= 800 && size.height() >= 600)
        return true;
    ShowMessageBox(ProductName(),
        TMsgBoxRec { QStringLiteral("Error :"),
            Translate(QStringLiteral("Invalid screen resolution!"))
                + QString::asprintf("(%d x %d)", size.width(), size.height()) },
        1, owner);
    return false;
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
