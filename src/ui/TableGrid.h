#pragma once
// The read-only grid of the setup forms and the pickers: whole rows, the
// selection always shown, on the info colour, over a TableGridModel of one
// table. The table's cursor is the grid's current row: when the operator
// moves to another row (click, keys) the table is moved there and rowMoved()
// is sent; when the form moves the table, followTable() selects its row.

#include <QTableView>

class DbfTable;
class TableGridModel;

class TableGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TableGrid(QWidget *parent = nullptr);

    TableGridModel *gridModel() const { return m_model; }
    // The table the grid lists (not owned); nullptr lists nothing.
    void setTable(DbfTable *table);
    DbfTable *table() const { return m_table; }

    // Reads the rows again and leaves the table on the row it stood on, or on
    // its first row when that row is gone. The columns are widened to their
    // titles and values until the grid first lists a row; after that they
    // stay as wide as the operator left them. Raises DbfError.
    void reload();
    // Selects the row the table stands on (none when it stands on none).
    void followTable();

signals:
    // The operator moved to another row, and the table stands on it.
    void rowMoved();

private:
    void currentRowChanged(int row);

    TableGridModel *m_model;
    DbfTable *m_table = nullptr;
    bool m_following = false;
    bool m_widened = false;
};
