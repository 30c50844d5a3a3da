/*
 * Reads one map row into a plain record and answers questions about it without touching the table
 * again. Slots count from 1 everywhere, the array from 0, and 0 as a result means no slot. The
 * placing rules work on sizes and points alone, so they need no widget.
 */
#include "shell/MapRecord.h"

#include "dbase/DbfTable.h"

#include <algorithm>

namespace mappoints {

namespace {

constexpr int kDefaultCoordinate = 10;
constexpr int kDefaultKind = 1;
constexpr int kInsertStep = 50;
constexpr int kInsertTop = 20;
constexpr int kIdLength = 12;
constexpr int kDescriptionLength = 30;

int numberOr(const QString &text, int fallback)
{
    const QString t = text.trimmed();
    // Nine digits always fit an int. A sign or a decimal point also leads to the fallback, so "-5"
    // as a coordinate reads as 10.
    if (t.isEmpty() || t.size() > 9 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return fallback;
    return t.toInt();
}

} // namespace

QString slotField(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::asprintf("%02d", n);
}

MapRecord ReadMapRecord(DbfTable &maps)
{
    MapRecord record;
    // A closed table or one without a current row gives the record's defaults, not an error.
    if (!maps.isOpen() || !maps.hasRecord())
        return record;
    record.id = maps.fieldByName(QStringLiteral("MAPID")).asString().left(kIdLength);
    record.description = maps.fieldByName(QStringLiteral("T_DESC")).asString().left(kDescriptionLength);
    for (int n = 1; n <= SlotCount; ++n) {
        MapSlot &slot = record.doors[size_t(n - 1)];
        slot.device = maps.fieldByName(slotField("DEV", n)).asString();
        slot.x = numberOr(maps.fieldByName(slotField("X", n)).asString(), kDefaultCoordinate);
        slot.y = numberOr(maps.fieldByName(slotField("Y", n)).asString(), kDefaultCoordinate);
        slot.t = numberOr(maps.fieldByName(slotField("T", n)).asString(), kDefaultKind);
    }
    return record;
}

int firstFreeSlot(const MapRecord &record)
{
    for (int n = 1; n <= SlotCount; ++n)
        if (record.doors[size_t(n - 1)].device.trimmed().isEmpty())
            return n;
    return 0;
}

int slotOfDevice(const MapRecord &record, const QString &device)
{
    const QString wanted = device.trimmed();
    for (int n = 1; n <= SlotCount; ++n)
        if (!wanted.isEmpty() && record.doors[size_t(n - 1)].device.trimmed() == wanted)
            return n;
    return 0;
}

bool boxInside(QPoint topLeft, QSize picture)
{
    // Touching the edge still counts as inside: on a picture 782 wide, x may go up to 758.
    return topLeft.x() >= 0 && topLeft.y() >= 0 && topLeft.x() + PointBox <= picture.width()
        && topLeft.y() + PointBox <= picture.height();
}

QPoint keptOnPicture(QPoint topLeft, QSize box, QSize picture)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a box of 24 on a width of 100, 90 becomes 76 and -5 becomes 0.
    const auto along = [](int place, int length, int room) { return std::clamp(place, 0, std::max(0, room - length)); };
    return { along(topLeft.x(), box.width(), picture.width()), along(topLeft.y(), box.height(), picture.height()) };
}

QPoint insertPosition(int slot, QSize picture)
{
    const QPoint wanted(kInsertStep * slot, kInsertTop);
    // On a picture 782 x 424, slot 15 gives x = 750 and fits, as 774 is within 782; slot 16 gives
    // 800 and is moved to 758.
    if (picture.isEmpty() || boxInside(wanted, picture))
        return wanted;
    return { std::max(0, picture.width() - PointBox), kInsertTop };
}

bool isPlainMapId(const QString &mapId)
{
    // Left to FloorPlanView, so that both follow one rule for IDs.
    return FloorPlanView::IsPlainMapId(mapId);
}

} // namespace mappoints
