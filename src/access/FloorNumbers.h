#pragma once
// How the floor forms and their report read the numbers they store (levels,
// zones, floors, controller and door positions), and which controllers of
// the controller file are lift controllers.

#include <QSet>
#include <QString>

namespace FloorNumbers {

// The integer of a stored number, -1 when it is not all digits.
int Stored(const QString &text);
// Two digits with leading zeros.
QString Two(int value);
// A controller position as one number: bus * 100 + unit.
inline int Address(int bus, int unit)
{
    return bus * 100 + unit;
}
// The positions of the lift controllers ("LF") of the station's controller
// file, their bus and unit read from the first two characters.
QSet<int> LiftAddresses();

} // namespace FloorNumbers
