#pragma once
// The floor-plan setting's copy of one map row: its ID, description and 20
// door points, read from the map table the way the setting form reads it (a
// coordinate that is not all digits reads as 10, a kind as 1), and the rules
// that place a point on the map's picture. The monitor's cache keeps the same
// shape (FloorPlanView's MapEntry).

#include "shell/FloorPlanView.h"

#include <QPoint>
#include <QSize>
#include <QString>

class DbfTable;

using MapRecord = MapEntry;

namespace mappoints {

constexpr int SlotCount = FloorPlanView::SlotCount;
// The box a point takes on the picture while it is dragged.
constexpr int PointBox = 24;
// The picture a map keeps: the area cut out of a larger bitmap.
constexpr int FrameWidth = 782;
constexpr int FrameHeight = 424;

// "DEV07", "X07"...: the field of slot n (1..20) with that prefix.
QString slotField(const char *prefix, int n);

// The current row of the map table; an empty record on a table without a row.
MapRecord ReadMapRecord(DbfTable &maps);

// The first free slot (1..20), 0 when every slot holds a door.
int firstFreeSlot(const MapRecord &record);
// The slot (1..20) that holds the door, 0 when none does.
int slotOfDevice(const MapRecord &record, const QString &device);

// Where a door inserted into slot (1..20) goes: (50 x slot, 20) while its
// box lies inside the picture, else at the picture's right edge, so that it
// can still be seen and dragged. A map without a picture (an empty size)
// keeps (50 x slot, 20).
QPoint insertPosition(int slot, QSize picture);
// Whether a point's box at topLeft lies inside the picture.
bool boxInside(QPoint topLeft, QSize picture);
// Where a box of that size at topLeft stands on the picture: moved in just
// far enough to lie inside it (at the picture's left or top when the box is
// the larger).
QPoint keptOnPicture(QPoint topLeft, QSize box, QSize picture);

// A map ID that may name a picture file: letters, digits, "-" and "_".
bool isPlainMapId(const QString &mapId);

} // namespace mappoints
