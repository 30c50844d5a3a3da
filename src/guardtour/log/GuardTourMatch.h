#pragma once
// How one guard tour transaction changes one expected checkpoint of the guard
// tour log. The window is compared by date and by hours and minutes (a scan
// at 08:15:59 lies inside a window ending at 08:15); a checkpoint's window
// normally lies on its own day, and in a night patrol may run into the next.
//   "Fa" (valid scan) inside the window: "1" checked, whatever came before.
//   "Fh" (wrong guard tour time) before the window: "2" early, unless already
//   checked or early; after it: "3" late, unless checked.
//   "Al" / "Fc" (duress) inside the window: the duress time and a count of 1;
//   the status stays.
// Every change also takes the transaction's time, card, name and code.

#include <QString>

struct GuardTourScan
{
    QString date; // "yyyy/mm/dd"
    QString time; // "hh:mm:ss"
    QString bus; // two digits, as the day file keeps them
    QString unit;
    QString reader;
    QString cardNo;
    QString name;
    QString code; // "Al", "Fa", "Fc", "Fh"
};

struct GuardTourCheckpoint
{
    // The absolute window: "yyyy/mm/dd HH:MM" of its start and end.
    QString from;
    QString to;
    QString status = QStringLiteral("0");
    QString time = QStringLiteral("00:00:00");
    QString cardNo;
    QString name;
    QString trCode;
    QString dTime;
    int dCount = 0;
};

// Status codes of a checkpoint.
namespace GuardTourStatus {
inline const QString Absent = QStringLiteral("0");
inline const QString Checked = QStringLiteral("1");
inline const QString Early = QStringLiteral("2");
inline const QString Late = QStringLiteral("3");
} // namespace GuardTourStatus

// "yyyy/mm/dd HH:MM" of a date and a time of day ("HH:MM" or "hh:mm:ss").
QString GuardTourMoment(const QString &date, const QString &time);

// Writes a transaction into a checkpoint: mode 1 a duress alarm (time and
// count of the alarm), mode 0 a status; both then the time, card, name and code.
void UpdateLogRecord(GuardTourCheckpoint &row, int mode, const QString &status, const GuardTourScan &scan);

// Applies one transaction of the checkpoint's door and shift; true when the
// checkpoint changed.
bool ApplyGuardTourScan(GuardTourCheckpoint &row, const GuardTourScan &scan);
