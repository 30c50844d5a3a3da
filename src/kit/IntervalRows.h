#pragma once
// The interval rows of the time set forms: "Set #n", a start and an end panel
// showing "hh:mm" (lime and aqua on black, "00:00" at start) and a "..."
// button (property tag n, hint "Modify Interval Set #n") that opens the
// interval editor for the row.

#include <utility>

class QGridLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;

struct IntervalRow
{
    QLabel *start;
    QLabel *end;
    QPushButton *modify;
};

// Row n of grid, on gridRow: the panels pnlStart<n> and pnlEnd<n> and the
// button named buttonName, all owned by parent.
IntervalRow AddIntervalRow(QGridLayout *grid, int gridRow, QWidget *parent, int n, const QString &buttonName);

// The hours and minutes a panel shows; a blank reads as "0".
std::pair<int, int> PanelHourAndMinute(const QString &shown);
// "hh:mm".
QString PanelTime(int hour, int minute);
