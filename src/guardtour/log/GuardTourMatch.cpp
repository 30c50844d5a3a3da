/*
 * Judges one scan against one checkpoint's window and writes it into the row when it counts.
 * Moments are fixed-width text, so string order is time order, across midnight too. Scans must
 * come in time order, because the status left by earlier ones decides whether an early or late
 * scan is taken.
 */
#include "guardtour/log/GuardTourMatch.h"

QString GuardTourMoment(const QString &date, const QString &time)
{
    return date + u' ' + time.left(5);
}

void UpdateLogRecord(GuardTourCheckpoint &row, int mode, const QString &status, const GuardTourScan &scan)
{
    if (mode == 1) {
        row.dTime = scan.time;
        // Set, not added up: a second duress scan overwrites the time and the count stays 1.
        row.dCount = 1;
    } else {
        row.status = status;
    }
    row.time = scan.time;
    row.cardNo = scan.cardNo;
    row.name = scan.name;
    row.trCode = scan.code;
}

bool ApplyGuardTourScan(GuardTourCheckpoint &row, const GuardTourScan &scan)
{
    const QString t = GuardTourMoment(scan.date, scan.time);
    const bool inside = row.from <= t && t <= row.to;
    if (scan.code == QLatin1String("Al") || scan.code == QLatin1String("Fc")) {
        if (!inside)
            return false;
        UpdateLogRecord(row, 1, row.status, scan);
        return true;
    }
    if (scan.code == QLatin1String("Fa")) {
        if (!inside)
            return false;
        UpdateLogRecord(row, 0, GuardTourStatus::Checked, scan);
        return true;
    }
    if (scan.code == QLatin1String("Fh")) {
        if (t < row.from && row.status != GuardTourStatus::Checked && row.status != GuardTourStatus::Early) {
            UpdateLogRecord(row, 0, GuardTourStatus::Early, scan);
            return true;
        }
        // A late scan replaces an early or a previous late one, so the last stands: for 08:00 to
        // 08:15, scans at 07:50 and 08:20 leave late at 08:20.
        if (t > row.to && row.status != GuardTourStatus::Checked) {
            UpdateLogRecord(row, 0, GuardTourStatus::Late, scan);
            return true;
        }
    }
    return false;
}
