#pragma once
// The immediate door commands the door list's pop-up and the door operations
// dialog send: pulse a door open, switch its security or fire alarm mode.
// Each goes to the door's own controller through the station's download
// dialog, run modally, which reports its own failures; a mode is written into
// the door's row only once the controller took it, so that the door settings
// show what the controller now has.

#include <QString>

class Station;
class TCommSys;
class TPortalisDB;
class QWidget;
enum class DownloadOp : quint8;

namespace doorcommands {

// A lift controller knows its doors other than 0 as door 4.
int LiftDoorNumber(const TCommSys &comm, int bus, int unit, int door);
// The pulse record: the door number in two digits.
QString PulseRecord(int door);
// A mode record: the door number in two digits, then "1" on or "0" off.
QString ModeRecord(int door, bool on);

// Runs op for the one controller at (bus, unit) with the one record, in the
// download dialog shown modally; true when it was sent.
bool Send(Station &station, DownloadOp op, int bus, int unit, const QString &record);

// The mode fields of a door row.
inline constexpr const char *SecurityField = "T_SEC";
inline constexpr const char *FireAlarmField = "T_FIREALM";
// field := "Y" or "N" on the door of that name, after a command sent to it:
// a door that has gone, or a write another program refuses, is told to the
// operator over owner (TellWriteError).
void WriteMode(TPortalisDB &db, const QString &doorName, const char *field, bool on, QWidget *owner);

} // namespace doorcommands
