/*
 * Deletes the day files of a range of dates from one folder, leaving today's alone. WalkEraseDays
 * turns the range into day texts, and EraseDayFiles looks up four file names for each in a listing
 * taken at the start. Dates are handled as "yyyymmdd" text throughout, and today must come in that
 * form to be recognised.
 */
#include "logs/DayFileErase.h"

#include "platform/FileLookup.h"
#include "store/Translate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString dayText(int year, int month, int day)
{
    // The fixed widths make text order equal date order: 2024, 3, 7 gives "20240307".
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// "yyyymmdd" as the walk writes it again: year, month and day as numbers.
QString normalised(const QString &day)
{
    return dayText(day.mid(0, 4).toInt(), day.mid(4, 2).toInt(), day.mid(6, 2).toInt());
}

} // namespace

QStringList WalkEraseDays(const QString &start, const QString &end)
{
    int year = start.mid(0, 4).toInt();
    int month = start.mid(4, 2).toInt();
    int day = start.mid(6, 2).toInt();
    const QString last = normalised(end);
    QStringList days;
    // Compared as text, with the end day included; a start after the end gives an empty list.
    for (QString current = dayText(year, month, day); current <= last; current = dayText(year, month, day)) {
        days << current;
        // Each month is walked to day 31 without a calendar, so 20240229 is followed by 20240230
        // and 20240231 before 20240301. No real day is missed, and the extra ones merely cost a
        // look-up.
        if (++day > 31) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return days;
}

int EraseDayFiles(
    const QString &folder, const QString &start, const QString &end, const QString &today, const EraseStatus &status)
{
    // Listed once: each day then costs a look-up, whatever the folder holds.
    const FileLookup::Listing listing(folder);
    int deleted = 0;
    for (const QString &day : WalkEraseDays(start, end)) {
        if (day != today) {
            for (const char *name : { "TR%1.DBF", "TR%1.MDX", "TK%1.DBF", "TK%1.MDX" }) {
                const QString wanted = QLatin1String(name).arg(day);
                // Every spelling names the day's file: each of them goes.
                bool found = false;
                for (const QString &path : listing.spellings(wanted)) {
                    // The listing is a snapshot, so the path is checked again here; this also
                    // passes over a folder bearing such a name.
                    if (!QFileInfo(path).isFile())
                        continue;
                    // Set before the removal, so a file that cannot be removed is not reported as
                    // searched for; it is just not counted.
                    found = true;
                    if (status)
                        status(Translate(QStringLiteral("Erasing")) + u' ' + path);
                    if (QFile::remove(path))
                        ++deleted;
                }
                if (!found && status)
                    status(
                        Translate(QStringLiteral("Searching")) + QStringLiteral(" [") + folder + u'/' + wanted + u']');
            }
        }
        // Lets the window repaint between days while mouse and key input waits, so the operator
        // cannot start something else in the middle of the erase.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return deleted;
}
