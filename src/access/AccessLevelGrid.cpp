/*
 * Keeps the time zones of one level in a flat array of bytes and converts them to and from the
 * text columns of the level table. load fills the grid from a row, setZone alters it, and column
 * or changedColumn turns an address back into text. changedColumn needs a second grid, left as it
 * was loaded, to tell changed doors from the rest. The dates of a new level and its upload
 * descriptor stand apart from the grid.
 */
#include "access/AccessLevelGrid.h"

#include "store/TextUtils.h"

namespace {

int indexOf(int bus, int unit, int door)
{
    // Bus 1, unit 2, door 5 gives (1 * 16 + 2) * 32 + 5 = 581, and the last door 1023. The
    // arguments must have passed inGrid first.
    return (bus * AccessLevelGrid::kUnits + unit) * AccessLevelGrid::kDoors + door;
}

bool inGrid(int bus, int unit, int door)
{
    return bus >= 0 && bus < AccessLevelGrid::kBuses && unit >= 0 && unit < AccessLevelGrid::kUnits && door >= 0
        && door < AccessLevelGrid::kDoors;
}

} // namespace

void AccessLevelGrid::clear()
{
    m_zones.fill(0);
}

int AccessLevelGrid::zone(int bus, int unit, int door) const
{
    return inGrid(bus, unit, door) ? m_zones[indexOf(bus, unit, door)] : 0;
}

void AccessLevelGrid::setZone(int bus, int unit, int door, int zone)
{
    // A zone is held in one byte, so 300 is kept as 255 and -1 as 0.
    if (inGrid(bus, unit, door))
        m_zones[indexOf(bus, unit, door)] = quint8(qBound(0, zone, 255));
}

QString AccessLevelGrid::columnName(int bus, int unit)
{
    return QStringLiteral("C%1%2").arg(bus, 2, 10, QLatin1Char('0')).arg(unit, 2, 10, QLatin1Char('0'));
}

int AccessLevelGrid::zoneOf(const QString &column, int door)
{
    // In "007015" door 1 is "015", zone 15. Past the end of a short column mid gives an empty
    // piece, so the doors there read 0.
    const QString piece = column.mid(3 * door, 3).trimmed();
    if (piece.isEmpty() || !IsAllDigits(piece))
        return 0;
    return piece.toInt();
}

void AccessLevelGrid::load(const SettingRow &row)
{
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit) {
            const QString text = row.text(columnName(bus, unit));
            for (int door = 0; door < kDoors; ++door)
                setZone(bus, unit, door, zoneOf(text, door));
        }
}

QString AccessLevelGrid::column(int bus, int unit) const
{
    QString out;
    out.reserve(kDoors * 3);
    for (int door = 0; door < kDoors; ++door)
        out += QStringLiteral("%1").arg(zone(bus, unit, door), 3, 10, QLatin1Char('0'));
    return out;
}

std::optional<QString> AccessLevelGrid::changedColumn(
    const AccessLevelGrid &loaded, const QString &stored, int bus, int unit) const
{
    QString out;
    out.reserve(kDoors * 3);
    bool changed = false;
    for (int door = 0; door < kDoors; ++door) {
        // The grids are compared, not the text: a stored "300" loads as 255 and still keeps its
        // characters while the door is unchanged.
        const bool mine = zone(bus, unit, door) != loaded.zone(bus, unit, door);
        changed = changed || mine;
        const QString piece = stored.mid(3 * door, 3);
        out += mine || piece.trimmed().isEmpty()
            ? QStringLiteral("%1").arg(zone(bus, unit, door), 3, 10, QLatin1Char('0'))
            : piece.leftJustified(3, u' ');
    }
    // Blank pieces filled with "000" are not a change by themselves.
    if (!changed)
        return std::nullopt;
    return out;
}

std::pair<QDate, QDate> NewLevelDates(const QDate &today, int years)
{
    // QDate::addYears already moves a 29 February to the 28th of a common year.
    return { today, today.addYears(years) };
}

UploadDescriptor AccessLevelUpload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendAccessLevel;
    upload.typeDigit = true;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 12;
    upload.record = [](const SettingRow &row, const SettingTarget &target, bool deleting) {
        const QString name = row.text(QStringLiteral("T_NAME"));
        // The name becomes the record number, so "12" gives 12, while "256" and "0012" are
        // refused.
        if (!IsAllDigits(name) || name.size() > 3 || name.toInt() > 255)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        const int number = name.toInt();
        return deleting ? RecordResult { clearedAccessLevelRecord(number, target), {} }
                        : accessLevelRecord(row, number, target);
    };
    return upload;
}
