#pragma once
// The columns of the station's grids and lists, and its value panels, show
// what they hold whole. A column keeps the width its form was drawn with
// unless its title (a larger font, a longer translation) or its widest value
// needs more with the style's margins; a panel or field that shows one
// value is at least as wide as the widest value of the field behind it.

class QHeaderView;
class QDateTimeEdit;
class QListView;
class QString;
class QTableView;
class QWidget;

// Section section of header: leastWidth, or what its title needs when that is more.
void SetSectionWidth(QHeaderView *header, int section, int leastWidth);
// Every column of grid as wide as its title and the widest value it lists now, where it is narrower.
void WidenColumnsToContents(QTableView *grid);
// The widest value of a text field width characters long: that many of the
// font's widest capital.
QString WidestValue(int width);
// control (a line edit or a framed label) shows widest whole.
void ShowWhole(QWidget *control, const QString &widest);
// A list of one column shows widest whole beside its scroll bar.
void ShowWhole(QListView *list, const QString &widest);
// A list of one column shows every item it holds now whole (with its tick
// box or picture) beside its scroll bar.
void ShowItemsWhole(QListView *list);
// A date field shows every date whole in its format (the longest weekday and
// month names), not only the first and last dates it takes.
void ShowEveryDate(QDateTimeEdit *edit);
