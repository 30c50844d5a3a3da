#pragma once
// The rows of a table as a read-only grid shows them: each row's place in the
// file, its key in the table's current index and the texts of the grid's
// columns, in the order of that index. The setup forms' grids and the pickers'
// grids are this model over the table they stand on; the grid (TableGrid)
// moves the table when the operator moves to another row. Column titles are
// given in English and shown translated (store/Translate.h).

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DbfTable;

class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString fieldName;
        QString title;
    };
    struct Row
    {
        int recNo = 0;
        QString key;
        QStringList texts;
    };

    explicit TableGridModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);
    // Replaces column `column`, or adds it when it is the next one.
    void setColumn(int column, const Column &value);
    const QList<Column> &columns() const { return m_columns; }

    // Reads every row of the table's view from its first row in the order of
    // its index; the cursor is left past the last row. Raises DbfError.
    void load(DbfTable &table);
    void clear();

    const Row &row(int index) const { return m_rows.at(index); }
    // The grid row of a file position; -1 when it is not listed.
    int rowOf(int recNo) const { return m_rowOf.value(recNo, -1); }
    // Puts the table on the row listed at `index` (nothing for an index
    // outside the list). Raises DbfError.
    void moveTable(DbfTable &table, int index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Column> m_columns;
    QList<Row> m_rows;
    QHash<int, int> m_rowOf;
    // The field of the index the rows were read in; empty for file order.
    QString m_keyField;
};
