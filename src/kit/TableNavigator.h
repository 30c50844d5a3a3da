#pragma once
// The record navigator of the browsing forms: First, Prior, Next, Last and
// Refresh buttons (nbFirst ... nbRefresh) over the table a grid shows.

#include <QWidget>

#include <functional>

class DbfTable;
class QHBoxLayout;
class TableGrid;

// The move buttons nbFirst, nbPrior, nbNext, nbLast (and nbRefresh when
// withRefresh) in a row laid on navigator: flat, captioned, with hints. A
// press hands its table move to pressed (a null move for Refresh).
QHBoxLayout *AddMoveButtons(
    QWidget *navigator, bool withRefresh, const std::function<void(void (DbfTable::*)())> &pressed);

class TableNavigator : public QWidget
{
public:
    // A press does nothing while there is no grid or its table is not open;
    // otherwise it moves the table (or reloads the grid), shows a table error
    // in the error box, brings the grid to the table's row and runs Moved.
    TableNavigator(QWidget *parent, const QString &name, TableGrid *grid = nullptr, std::function<void()> moved = {});

    // For a form that builds its navigator before its grid.
    void setGrid(TableGrid *grid, std::function<void()> moved);

private:
    TableGrid *m_grid;
    std::function<void()> m_moved;
};
