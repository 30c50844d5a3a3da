#pragma once
// Where an export may write its file. The exports read the station's tables
// and never change them, so a file name that is one of the station's own
// tables is refused whether the station has it open or not: a table of
// SYSDATA by its name, a day file (TR, TK, TC and a date) of LOGDATA, in any
// spelling. A dBase table anywhere else that the station or another program
// holds open is refused by the engine when the export's create meets it
// (FileInUse, told by TellTableError); the export writes it only once no one
// holds it.

#include <QString>

class QWidget;
class Station;

// Whether path names one of the station's tables.
bool IsStationTableFile(const Station &station, const QString &path);

// The check every export makes on the file chosen, before it writes: true,
// after an error box naming the file, when path is one of the station's
// tables (nothing is then written).
bool ExportTargetRefused(const QString &path, QWidget *owner);

// What an export that was refused says after the file's reason.
QString ExportNotDone();
