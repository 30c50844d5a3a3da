#pragma once
// What the floor plan monitor and the floor plan setting form draw alike: the
// First / Prior / Next / Last buttons over the map table, the door bitmap, and
// a door's point and its name under it.

#include <array>
#include <functional>

class DbfTable;
class QColor;
class QImage;
class QLabel;
class QObject;
class QScrollArea;
class QString;
class QWidget;

// The scrolled picture of the setting forms: "ScrollBox1" holding "MapPanel"
// (1 x 1 until a picture is loaded) with "MapImage" at its top left.
struct ScrolledMap
{
    QScrollArea *scrollBox;
    QWidget *panel;
    QLabel *image;
};
ScrolledMap MakeScrolledMap(QWidget *owner);

// The four buttons (nbFirst ... nbLast, flat, with hints) in a row named
// name, kept to the left when leftAligned; a press hands the table move to
// move.
QWidget *MakeMapNavigator(
    QWidget *parent, const QString &name, std::function<void(void (DbfTable::*)())> move, bool leftAligned = false);

// The label of the door whose point stands at (x, y): sized to its text,
// centred on the point and just below it, yellow on blue, or on selectedBack
// while the door is the selected one. It stays hidden.
void PlaceDoorLabel(QLabel *label, int x, int y, bool selected, const QColor &selectedBack);

// The door bitmap: a strip of 16 x 16 frames, the first the door at rest.
QImage DoorStrip();

// A hidden label named name on a map's panel, its mouse watched by filter:
// the picture of a door's point or the name under it.
QLabel *MakeMapPointLabel(QWidget *panel, const QString &name, QObject *filter);

// The slot (1..N) whose point or name label widget is; 0 for anything else.
template<typename Point, std::size_t N>
int SlotOfWidget(const std::array<Point *, N> &points, const std::array<QLabel *, N> &labels, const QObject *widget)
{
    for (std::size_t i = 0; i < N; ++i)
        if (widget && (widget == points[i] || widget == labels[i]))
            return int(i) + 1;
    return 0;
}
