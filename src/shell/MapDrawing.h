#pragma once
// What the floor plan monitor and the floor plan setting form draw alike: the
// First / Prior / Next / Last buttons over the map table, and a door's name
// under its point.

#include <functional>

class DbfTable;
class QColor;
class QLabel;
class QString;
class QWidget;

// The four buttons (nbFirst ... nbLast, flat, with hints) in a row named
// name, kept to the left when leftAligned; a press hands the table move to
// move.
QWidget *MakeMapNavigator(
    QWidget *parent, const QString &name, std::function<void(void (DbfTable::*)())> move, bool leftAligned = false);

// The label of the door whose point stands at (x, y): sized to its text,
// centred on the point and just below it, yellow on blue, or on selectedBack
// while the door is the selected one. It stays hidden.
void PlaceDoorLabel(QLabel *label, int x, int y, bool selected, const QColor &selectedBack);
