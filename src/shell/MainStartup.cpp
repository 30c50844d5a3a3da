/*
 * Carries out the steps of the main window's start and keeps the port, rate and alarm choices they
 * share. The values come first from the settings file, may be replaced by the operator's start-up
 * choice, and are then used to open the serial buses and copied to the parameter table. So
 * loadMainSettings and storeOptions have to run before openBusesAndTables. The second bus, the
 * caption and the alarm options are read from the parameter table, and reloadAfterSystemSetting
 * reads part of it again while the program runs.
 */
#include "shell/MainStartup.h"

#include "comm/commsys/TCommSys.h"
#include "comm/link/FrameScrambler.h"
#include "platform/IniFile.h"
#include "shell/PortalisApplication.h"
#include "shell/TitleText.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QDir>
#include <QSize>

namespace {

const QString kMain = QStringLiteral("Main");

// Reads from the record the table stands on, so the caller has to position the table first.
QString fieldText(StationTable &table, const char *name)
{
    return table.fieldByName(QLatin1String(name)).asString();
}

// The value of an all-digit text, else def (also for one too large for an int).
int digitsOr(const QString &text, int def)
{
    // Stays false when the text is not all digits, and toInt sets it to false for a number like
    // 99999999999; both ways lead to def.
    bool ok = false;
    const int value = IsAllDigits(text) ? text.toInt(&ok) : def;
    return ok ? value : def;
}

} // namespace

MainStartup::MainStartup(Station &station)
    : m_station(station)
{ }

// mkpath creates missing parent folders too and accepts a folder that already exists, so this can
// run at every start.
void MainStartup::makeFolders()
{
    for (const QString &name : Station::folderNames())
        QDir().mkpath(m_station.filePath(name));
}

// A log that cannot be written is reported through the application's handler, and the start goes
// on.
void MainStartup::logStart()
{
    try {
        AppendLog(QStringLiteral("Portalisv5.Log"), QStringLiteral("Application Start Up"));
    } catch (const AppendLogError &e) {
        PortalisApplication::AppExceptionHandler(QString::fromUtf8(e.what()));
    }
}

// Reads each value with a default and writes most of them back, so that a new or incomplete file
// ends up holding the full set of keys for editing.
void MainStartup::loadMainSettings()
{
    IniFile &ini = m_station.settings();
    m_alarmSoundMode = ini.readInteger(kMain, QStringLiteral("Beeper"), 0);
    // A mode this program does not know would neither sound nor flash.
    if (m_alarmSoundMode < 0 || m_alarmSoundMode > 3)
        m_alarmSoundMode = 0;
    m_station.globals().loadMainSettings(ini);
    m_remoteTerminalNQB500 = ini.readBool(kMain, QStringLiteral("RemoteTerminalNQB500"), true);
    m_commPort = ini.readInteger(kMain, QStringLiteral("CommPort"), 0);
    m_commBaud = ini.readInteger(kMain, QStringLiteral("CommBaud"), 9600);
    // Encode is only read: it stays as the installation wrote it.
    m_station.comm().Sockets().setScrambler(FrameScrambler::fromSettings(ini));

    // The globals were filled from the same file above; writing them before that call would
    // replace the stored values with whatever the globals held.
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
    // As the other writers of the file: a file that cannot be written costs
    // the next run these values, not this run.
    ini.save();

    // Tested after the save, so a CommPort of 12 is written back as 12 while this run goes on with
    // 0, which means no port on the first bus.
    if (m_commPort < 0 || m_commPort > 8)
        m_commPort = 0;
}

// With a null choice the members keep their values and the port and rate are still saved. The
// validate, reindex and backup choices are not written to the file here; they last for this run.
void MainStartup::storeOptions(const TfrmStartupOp::Choice *choice)
{
    if (choice) {
        TPortalisDB &db = m_station.portalisDB();
        m_commPort = choice->commPort;
        m_commBaud = choice->commBaud;
        db.ValidateOnStart = choice->validate;
        db.ReindexOnStart = choice->reindex;
        m_backupOnExit = choice->backup;
    }
    IniFile &ini = m_station.settings();
    ini.writeInteger(kMain, QStringLiteral("CommPort"), m_commPort);
    ini.writeInteger(kMain, QStringLiteral("CommBaud"), m_commBaud);
    ini.save();
}

void MainStartup::openBusesAndTables()
{
    TCommSys &comm = m_station.comm();
    comm.SetBusCount(2);
    // m_commBaud holds a rate while OpenSerialChannel takes an index: the '0' conversion turns the
    // rate into the index, and the '1' conversion there turns it back.
    if (m_commPort != 0)
        OpenSerialChannel(0, m_commPort, ConvertBaudRate(u'0', QString::number(m_commBaud)).toInt());

    m_station.globals().ApplicationTitle = TitleText();

    TPortalisDB &db = m_station.portalisDB();
    db.ValidateDataFiles();
    // The parameter record gets the port and rate really in use, so that reloadAfterSystemSetting
    // can later tell an edited port from the current one.
    StationTable &param = db.ParamTable;
    param.edit();
    param.fieldByName(QStringLiteral("T_PORT")).setAsString(QString::number(m_commPort));
    param.fieldByName(QStringLiteral("T_BAUD")).setAsString(QString::number(m_commBaud));
    param.post();
    // Comes last because it compares its port with m_commPort and edits the same parameter record,
    // which must be posted by then.
    SetupSecondBus();
}

// Returns true only when the port is open at the end. A port outside 1 to 8 is refused without a
// message; an exception while opening is reported and gives false, so the start continues.
bool MainStartup::OpenSerialChannel(int bus, int port, int baudIndex)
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
    // Asks the port itself, since the lack of an exception alone does not prove that it opened.
    return m_station.comm().busLink(bus).port().IsOpen();
}

// SecondBusState ends as 0 when T_PORT1 is not a number, 1 when a number is there but no port was
// opened, and 2 when the bus is open.
void MainStartup::SetupSecondBus()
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
    // Two buses cannot share a port: with m_commPort 3 and T_PORT1 "3", nothing is opened, the
    // state stays 1 and "0" is stored in the record.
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

// Also fills CompanyName and CompanyLogoFlag in the globals, so code that needs them has to run
// after this.
QString MainStartup::readCaption()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    GlobalSettings &g = m_station.globals();
    g.CompanyName = fieldText(param, "T_COMP");
    g.CompanyLogoFlag = fieldText(param, "T_COMPLOGO");
    // The three texts go in through one arg() call, so a company name that contains "%1" is shown
    // as it is and not filled in again.
    return TitleText() + QStringLiteral(" -") + QLatin1String(CaptionVersion) + u' '
        + QStringLiteral("[%1 %2] %3")
              .arg(QString::number(ControllerCount), Translate(QStringLiteral("Controller Version")), g.CompanyName);
}

void MainStartup::recordLogin(const QString &userId)
{
    // The operator is in either way: a day file that does not take the
    // event is told, and the start goes on to the monitor.
    m_station.comm().LogStationEvent(QStringLiteral("Sa"), userId, TCommSys::EventFailure::Told);
}

QString MainStartup::userPanelText(const QString &userId)
{
    return Translate(QStringLiteral("User")) + QStringLiteral(" : ") + QStringLiteral("[%1]").arg(userId);
}

void MainStartup::loadCommunication(QWidget *owner)
{
    TCommSys &comm = m_station.comm();
    comm.LoadControllers();
    comm.LoadDoorNames();
    comm.ShowLoadCardHolders(owner);
}

void MainStartup::loadTimeCaches()
{
    TPortalisUtil &caches = m_station.portalisUtil();
    caches.TimeSetCache(1);
    caches.TimeZoneCache(1);
    caches.Holiday1Cache(1);
    caches.Holiday2Cache(1);
}

// Stores the beep, floor plan and photo display options, and returns the T_PHOTO flag to the
// caller. Anything but a capital "Y" counts as no, and a beep mode that is not a number becomes 0.
bool MainStartup::readParams()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    param.first();
    m_beepMode = digitsOr(fieldText(param, "T_Beep"), 0);
    m_floorPlanOnAlarm = fieldText(param, "T_FlrPlan") == QLatin1String("Y");
    m_station.globals().AutoPhotoDisplay = fieldText(param, "T_APHDISP") == QLatin1String("Y");
    return fieldText(param, "T_PHOTO") == QLatin1String("Y");
}

// An empty result means the table was closed or had no record and nothing was changed; otherwise
// the value is the photo flag.
std::optional<bool> MainStartup::reloadAfterSystemSetting()
{
    StationTable &param = m_station.portalisDB().ParamTable;
    if (!param.active())
        return std::nullopt;
    param.first();
    if (param.eof())
        return std::nullopt;
    TCommSys &comm = m_station.comm();

    const int port = digitsOr(fieldText(param, "T_PORT"), 0);
    // A port already used by either bus is left alone. For a new one, the old port and rate are
    // passed on before the members are overwritten. A T_PORT that is not a number becomes 0, which
    // OpenSerialChannel refuses.
    if (port != m_commPort && port != m_secondPort) {
        comm.OpenBusPort(false, 0, m_commPort, m_commBaud);
        m_commPort = port;
        m_commBaud = digitsOr(fieldText(param, "T_BAUD"), 0);
        OpenSerialChannel(0, m_commPort, ConvertBaudRate(u'0', QString::number(m_commBaud)).toInt());
    }

    m_beepMode = digitsOr(fieldText(param, "T_Beep"), 0);
    m_floorPlanOnAlarm = fieldText(param, "T_FlrPlan") == QLatin1String("Y");
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        comm.busLink(bus).setReopenCountdown(0);
    return fieldText(param, "T_Photo") == QLatin1String("Y");
}

void MainStartup::startPolling()
{
    // Both flags are set before the wake; a thread woken earlier could still read the old values
    // and go back to its pause.
    TCommSys &comm = m_station.comm();
    comm.PollingEnabled = true;
    comm.PollingStarted = true;
    // The threads look at the flags now, not at the end of their pause.
    comm.WakePollThreads();
}

// Both sides must reach the minimum: 800 x 600 passes, while 1024 x 576 shows the message with
// that size and returns false.
bool MainStartup::CheckScreenResolution(const QSize &size, QWidget *owner)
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

// Takes the user from the current rights, so the event is recorded under whoever is logged in at
// that moment.
void MainStartup::recordClockChange()
{
    m_station.comm().LogStationEvent(QStringLiteral("Sj"), m_station.rights().userId);
}
