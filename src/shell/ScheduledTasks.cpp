#include "shell/ScheduledTasks.h"

#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TablePlace.h"
#include "store/TextUtils.h"
#include "ui/OpenerRegistry.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <exception>

namespace {

const QString kExportClass = QStringLiteral("TExportForm");
const QString kCardUpdateClass = QStringLiteral("TfrmUpdCard");

QString dayOf(const QDateTime &at)
{
    return at.date().toString(QStringLiteral("yyyyMMdd"));
}

QString timeOf(const QDateTime &at)
{
    return at.toString(QStringLiteral("HH:mm"));
}

} // namespace

const QString ScheduledTasks::AutoExportKey = QStringLiteral("TExportForm.AutoExport");
const QString ScheduledTasks::AutoCardUpdateKey = QStringLiteral("TfrmUpdCard.AutoUpdate");

ScheduledTasks::ScheduledTasks(Station &station, QWidget *owner)
    : m_station(station)
    , m_owner(owner)
{ }

bool ScheduledTasks::TaskDue(bool tableOpen, const QString &flag, const QString &lastDate, const QString &timeOfDay,
    const QString &today, const QString &now)
{
    return tableOpen && flag == u"Y" && lastDate < today && timeOfDay <= now;
}

bool ScheduledTasks::FormOpen(const char *className, const QString &objectName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (w->isVisible() && (w->inherits(className) || w->objectName() == objectName))
            return true;
    return false;
}

bool ScheduledTasks::due(const char *flagField, const char *dateField, const char *timeField, const QDateTime &at)
{
    StationTable &param = m_station.portalisDB().ParamTable;
    if (!param.active())
        return false;
    const TablePlace keep(param);
    param.first();
    if (!param.hasRecord())
        return false;
    const auto field = [&param](const char *name) { return param.fieldByName(QLatin1String(name)).asString(); };
    // A run whose date could not be stored is not run again for the date it ran on.
    const QString day = dayOf(at);
    const auto ran = m_unstored.find(QLatin1String(dateField));
    if (ran != m_unstored.end() && ran->second == std::pair(field(dateField), day))
        return false;
    return TaskDue(true, field(flagField), field(dateField), field(timeField), day, timeOf(at));
}

void ScheduledTasks::writeDate(const char *dateField, const QString &day)
{
    StationTable &param = m_station.portalisDB().ParamTable;
    if (!param.active())
        return;
    const TablePlace keep(param);
    param.first();
    if (!param.hasRecord())
        return;
    DbfField date = param.fieldByName(QLatin1String(dateField));
    const QString stored = date.asString();
    m_unstored.erase(QLatin1String(dateField));
    const QString what = QStringLiteral("Scheduled task date %1").arg(QLatin1String(dateField));
    bool written = false;
    try {
        written = WriteOrLog(param, what, [&] {
            param.edit();
            date.setAsString(day);
            param.post();
        });
    } catch (const DbfError &e) {
        // A disk that takes no more: kept as a refused date is, so that the
        // task still runs once a day; its event has told the operator.
        if (e.code() != DbfError::WriteFailed)
            throw;
        if (param.state() != DbfTable::Browse)
            param.cancel();
        LogLine(what + QStringLiteral(" not written: ") + e.message());
    }
    if (!written)
        m_unstored[QLatin1String(dateField)] = { stored, day };
}

void ScheduledTasks::record(const char *code)
{
    // Unattended: a day file another program holds loses the event, never the task's date.
    m_station.comm().LogStationEvent(QLatin1String(code), m_station.rights().userId);
}

void ScheduledTasks::RunScheduledExport(const QDateTime &at)
{
    // The shared flag is left alone by a tick that arrives inside a running
    // export's modal loop: only the run that opened the form reads it.
    if (FormOpen("TExportForm", QStringLiteral("ExportForm")) || !OpenerRegistered(AutoExportKey))
        return;
    if (!due("T_ATREXFLAG", "T_ATREXDATE", "T_ATREXTIME", at))
        return;
    GlobalSettings &g = m_station.globals();
    g.AutoExportOk = true;
    OpenRegistered(AutoExportKey, m_owner);
    record(g.AutoExportOk ? "Sm" : "x60");
    writeDate("T_ATREXDATE", dayOf(at));
}

void ScheduledTasks::RunScheduledCardExpiry(const QDateTime &at)
{
    if (FormOpen("TfrmUpdCard", QStringLiteral("frmUpdCard")) || !OpenerRegistered(AutoCardUpdateKey))
        return;
    // The card update form sends through the download dialog: while a run
    // of it waits for a reply the task waits too, and is tried at a later
    // tick, as the remote reload is turned away meanwhile.
    if (m_station.sendDataForm().Running())
        return;
    if (!due("T_ACDEXFLAG", "T_ACDEXDATE", "T_ACDEXTIME", at))
        return;
    // With no card user there is nothing to send; the task stays due and
    // is tried again at the next tick.
    const StationTable &users = m_station.portalisDB().UserTable;
    if (!users.active() || users.recordCount() == 0)
        return;
    OpenRegistered(AutoCardUpdateKey, m_owner);
    record("Sn");
    writeDate("T_ACDEXDATE", dayOf(at));
}

void ScheduledTasks::RunScheduledCardImport(const QDateTime &at)
{
    // The card import form lets the window turn while it imports; the
    // scheduled import waits for it to close rather than run among its lines.
    if (FormOpen("TfrmCardImport", QStringLiteral("frmCardImport")))
        return;
    if (!due("T_ACDIMFLAG", "T_ACDIMDATE", "T_ACDIMTIME", at))
        return;
    if (!m_station.portalisDB().UserTable.active())
        return;
    StationTable &param = m_station.portalisDB().ParamTable;
    const QString path = param.fieldByName(QStringLiteral("T_ACDIMPATH")).asString();
    bool imported = false;
    try {
        imported = QFileInfo(path).isFile() && ImportCardFile(path);
    } catch (const std::exception &e) {
        // Unattended: the failure is recorded as any other, and the next
        // try is tomorrow's rather than a box every minute.
        LogLine(QStringLiteral("Card import of %1 failed: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
    record(imported ? "So" : "x74");
    writeDate("T_ACDIMDATE", dayOf(at));
}

bool ScheduledTasks::ImportCardFile(const QString &path)
{
    if (QFileInfo(path).suffix().toUpper() != u"TXT")
        return false;
    TPortalisUtil &util = m_station.portalisUtil();
    TFileStruRec rec;
    util.LoadCardImportLayout(rec);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A card form open meanwhile finds the card table where it left it.
    const TablePlace keep(m_station.portalisDB().UserTable);
    const QStringList lines = CardImportLines(file.readAll());
    file.close();
    const TPortalisUtil::FingerCellRun run(util);
    for (const QString &line : lines) {
        rec.cutLine(line);
        const CardImportResult result = util.ImportCardRecord(rec);
        // Swipes of the card carry its holder's name from now on.
        if (result == CardImportResult::Inserted || result == CardImportResult::Updated)
            CardHolderLoader::StoreCardHolder(m_station.comm(), m_station.portalisDB().UserTable);
    }
    return !lines.isEmpty();
}
