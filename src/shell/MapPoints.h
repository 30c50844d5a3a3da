#pragma once
// The floor-plan setting's door points on its map panel: for each of the 20
// slots a point (the door bitmap's first frame) and the door's name under it,
// both hidden until placed, their mouse watched by the form. Drawing only;
// where the points go is the map's record (MapSetting).

#include "shell/MapRecord.h"

#include <QImage>

#include <array>

class QLabel;
class QObject;
class QWidget;

class MapPoints
{
public:
    // Makes the points and their labels (PointImage1.., PointLabel1..) on panel.
    MapPoints(QWidget *panel, QObject *filter);

    // Slots 1 to 20; nullptr outside.
    QLabel *point(int slot) const;
    QLabel *label(int slot) const;
    // 1..20 for a point or its label; 0 for anything else.
    int slotOf(const QObject *widget) const;

    void hideAll();
    // The point's picture and its door's name; nothing for a blank name.
    void setName(int slot, const QString &name);
    // The point at (x, y) with its label under it, red for the selected point,
    // blue for the others, both shown on top; a point under the mouse keeps it.
    void place(int slot, int x, int y, bool selected);

private:
    std::array<QLabel *, mappoints::SlotCount> m_points {};
    std::array<QLabel *, mappoints::SlotCount> m_labels {};
    QImage m_doorBitmap;
};
