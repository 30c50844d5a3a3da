#pragma once
// Pieces the leave forms share: their buttons (Tag kept in the "tag"
// property), a record navigator over a table shown in a grid, and the texts
// of the leave row flags.

#include <QString>

#include <functional>

class DbfTable;
class QPushButton;
class QWidget;
class TableGrid;

namespace LeaveForms {

QPushButton *makeButton(QWidget *parent, const char *name, const char *text);
int tagOf(const QWidget *widget);
// The button's caption (translated) and Tag.
void setButton(QPushButton *button, const char *text, int tag);
// First, Prior, Next, Last and Refresh over the grid's table; moved runs
// after each move.
QWidget *makeNavigator(QWidget *parent, const char *name, TableGrid *grid, std::function<void()> moved);
// "yyyy/mm/dd" of a "yyyy/mm/dd" text as "dd/mm/yyyy".
QString dayMonthYear(const QString &date);

} // namespace LeaveForms
