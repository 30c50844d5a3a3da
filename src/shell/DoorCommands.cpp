/*
 * Builds the text records of the door commands, runs them through the station's download dialog
 * and stores a mode in the door's row. WriteMode does not check that a command went out: the
 * caller calls it only after Send returned true.
 */
#include "shell/DoorCommands.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "store/HeldRow.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

namespace doorcommands {

int LiftDoorNumber(const TCommSys &comm, int bus, int unit, int door)
{
    // Door 2 becomes 4 on a lift controller and stays 2 on another; door 0 stays 0 on both.
    return door != 0 && comm.Controller(bus, unit).LiftController ? 4 : door;
}

QString PulseRecord(int door)
{
    return QStringLiteral("%1").arg(door, 2, 10, QChar(u'0'));
}

QString ModeRecord(int door, bool on)
{
    return PulseRecord(door) + (on ? u'1' : u'0');
}

bool Send(Station &station, DownloadOp op, int bus, int unit, const QString &record)
{
    TSendDataForm &dialog = station.sendDataForm();
    SendDataEngine &engine = dialog.engine();
    engine.BusNo = bus;
    engine.UnitAddr = unit;
    engine.OperationCode = op;
    engine.ControllerLines = QStringList { record };
    // The engine belongs to the station's dialog, so texts from an earlier command are emptied
    // before this one runs.
    engine.SingleData.clear();
    engine.ReplyText.clear();
    dialog.exec();
    return !engine.SendFailed;
}

void WriteMode(TPortalisDB &db, const QString &doorName, const char *field, bool on, QWidget *owner)
{
    StationTable &doors = db.DoorTable;
    try {
        if (!db.DoorNameExists(doorName)) {
            TellRowGone(doorName, owner);
            return;
        }
        doors.edit();
        doors.fieldByName(QLatin1String(field)).setAsString(on ? QStringLiteral("Y") : QStringLiteral("N"));
        doors.post();
    } catch (const DbfError &error) {
        // Without the cancel a refused write would leave the table in its edit state.
        if (doors.active() && doors.state() != DbfTable::Browse)
            doors.cancel();
        TellWriteError(error, doorName, owner);
    }
}

} // namespace doorcommands
