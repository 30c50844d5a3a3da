/*
 * Selects the rows of a tracking file that match the report's settings. select() reads the file
 * record by record into hashes keyed by upper-case field name, keeps those that passes() accepts
 * and sorts them by card number. passes() uses the option to choose two field prefixes, then tests
 * the time and code fields under them as plain text. opensWithIndexes() is a separate probe that
 * reads no rows.
 */
#include "logs/TrackingQuery.h"

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

#include <QFileInfo>

#include <algorithm>

QString TrackingQuery::Window::start() const
{
    return on ? QString::asprintf("%02d:%02d:00", fromHour, fromMinute) : QStringLiteral("00:00:00");
}

// The closing 59 seconds make the last minute count in full: 08:30 to 17:15 gives 08:30:00 to
// 17:15:59, so a time of 17:15:40 is still inside.
QString TrackingQuery::Window::end() const
{
    return on ? QString::asprintf("%02d:%02d:59", toHour, toMinute) : QStringLiteral("23:59:59");
}

const QList<QPair<QString, QString>> &TrackingQuery::trackingTypes()
{
    static const QList<QPair<QString, QString>> types = {
        { "Aj", "Wrong Time Zone" },
        { "Al", "Duress Alarm" },
        { "Ca", "Valid Card Entry" },
        { "Cb", "Valid Card Exit" },
        { "Cc", "Unknown Card Number" },
        { "Cd", "Wrong Facility Code" },
        { "Ce", "Anti-Passback Violation" },
        { "Cg", "Card Enabled " },
        { "Ch", "Card Disabled" },
        { "Ci", "Card Inactive" },
        { "Cj", "Card Expired" },
        { "Ck", "Card Locked Out" },
        { "Cm", "Valid First Dual-Card Access" },
        { "Cn", "Valid Dual-Card Entry" },
        { "Co", "Valid Dual-Card Exit" },
        { "Cp", "Unknown Dual-Card User" },
        { "Cq", "Dual-Card Violation" },
        { "Cr", "Dual-Card UnMatched" },
        { "Cu", "Dual-Card Locked Out" },
        { "Dn", "PIN Changed" },
        { "Fa", "Valid Guard Tour Card Scan" },
        { "Fb", "Invalid Guard Tour Card Scan" },
        { "Fc", "Valid Guard Tour Duress Alarm" },
        { "Fg", "Wrong Guard Tour Station Checked" },
        { "Fh", "Wrong Guard Tour Time Zone" },
        { "Fi", "Valid Guard Tour Station Checked" },
        { "Ia", "Valid Finger Print Entry" },
        { "Ib", "Valid Finger Print Exit" },
        { "Id", "Master Finger Print Log In" },
        { "Ie", "Master Finger Print Log Out" },
        { "Ih", "Valid Dual-Finger Entry" },
        { "Ii", "Valid Dual-Finger Exit" },
        { "Ij", "Dual-Finger UnMatched" },
        { "Ik", "Valid First Dual-Finger" },
    };
    return types;
}

QString TrackingQuery::firstPrefix(Option option)
{
    return option == ValidTransaction ? QStringLiteral("FV")
        : option == ValidInOut        ? QStringLiteral("FI")
                                      : QStringLiteral("FA");
}

QString TrackingQuery::lastPrefix(Option option)
{
    return option == ValidTransaction ? QStringLiteral("LV")
        : option == ValidInOut        ? QStringLiteral("LO")
                                      : QStringLiteral("LA");
}

// The tests are joined by "and", and the first that fails rejects the row. A field absent from the
// row reads as an empty string.
bool TrackingQuery::passes(const Row &row) const
{
    const QString f = firstPrefix(option), l = lastPrefix(option);
    const QString firstTime = row.value(f + QStringLiteral("TIME"));
    const QString lastTime = row.value(l + QStringLiteral("TIME"));
    // Text comparison gives time order because both sides are zero-padded HH:MM:SS. The bounds
    // apply even with the window off: an empty time sorts before 00:00:00, so a row with no time
    // in the chosen group is rejected.
    if (firstTime < first.start() || firstTime > first.end())
        return false;
    if (lastTime < last.start() || lastTime > last.end())
        return false;
    if (firstCodes.on && !firstCodes.codes.isEmpty()
        && !firstCodes.codes.contains(row.value(f + QStringLiteral("TRCODE"))))
        return false;
    if (lastCodes.on && !lastCodes.codes.isEmpty()
        && !lastCodes.codes.contains(row.value(l + QStringLiteral("TRCODE"))))
        return false;
    // The typed number is trimmed and zero-filled to ten characters before an exact text match, so
    // CARDNO must be stored in that same padded form.
    if (!allCards && row.value(QStringLiteral("CARDNO")) != PadString(true, 10, card.trimmed(), QLatin1Char('0')))
        return false;
    return true;
}

QList<TrackingQuery::Row> TrackingQuery::select(const QString &path) const
{
    const QFileInfo info(path);
    DbfTable t;
    // Opened without index definitions, so the scan does not depend on the index; the order comes
    // from the sort below.
    t.open(info.absolutePath(), info.fileName(), {}, DbfTable::ReadOnly);
    QList<Row> out;
    for (t.first(); !t.eof(); t.next()) {
        Row row;
        // Upper-casing the names lets the lookups in passes() match however the file spells its
        // fields.
        for (int i = 0; i < t.fieldCount(); ++i)
            row.insert(t.fieldDef(i).name.toUpper(), t.field(i).asString());
        if (passes(row))
            out << row;
    }
    // Compares card numbers as text; the stable sort leaves rows with equal numbers in file order.
    std::stable_sort(out.begin(), out.end(), [](const Row &a, const Row &b) {
        return a.value(QStringLiteral("CARDNO")) < b.value(QStringLiteral("CARDNO"));
    });
    return out;
}

bool TrackingQuery::opensWithIndexes(const QString &path)
{
    const QFileInfo info(path);
    try {
        DbfTable t;
        // The definition is built just for its index list. A DbfError from the open becomes false;
        // other exceptions pass through to the caller.
        t.open(
            info.absolutePath(), info.fileName(), TrackLogTableDef(QStringLiteral("TK")).indexes, DbfTable::ReadOnly);
        return true;
    } catch (const DbfError &) {
        return false;
    }
}
