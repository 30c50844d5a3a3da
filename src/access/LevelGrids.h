#pragma once
// The grids in which the access level forms show what a level gives: one row
// per door (door access levels and their list) or per lift panel (floor
// access levels). They are read only, select whole rows one at a time and
// stand on the colour of a hint, so that they are not taken for a list to
// type in.

#include <QString>

#include <functional>
#include <initializer_list>

class QTableWidget;
class QWidget;
class SetupForm;
class StationTable;

namespace LevelGrids {

QTableWidget *MakeGrid(QWidget *parent, const QString &name);
// The page "De&tail" (tbsDetail) added to the form's pages, holding only a
// grid named name that tells hint; page is set to the page.
QTableWidget *AddDetailPage(SetupForm &form, const QString &name, const QString &hint, QWidget *&page);
// A column of a level grid: its title before translation and its width in pixels.
struct Title
{
    const char *text;
    int width;
};
// The grid emptied to one blank row under the translated titles, each column
// as wide as given or as its title needs.
void SetTitles(QTableWidget *grid, std::initializer_list<Title> titles);
// The time zone of a door in the current row of a level table; 0 with no
// row or no column of the door's controller.
int DoorZone(StationTable &levels, int bus, int unit, int door);
// A row for each door of the data module's door table in its order: item,
// name, bus, unit, door and the time zone zone gives; the first row
// selected. A table error shows its message over owner and ends the rows.
void FillDoorRows(QTableWidget *grid, const std::function<int(int bus, int unit, int door)> &zone, QWidget *owner);

} // namespace LevelGrids
