/*
 * Holds a copy of the table's rows, so drawing cells needs no access to the table. load walks the
 * table once in its current order and keeps the record number, key and texts of each row. m_rowOf
 * leads from a record number back to its grid row, and moveTable goes the other way, from a grid
 * row to the table's record.
 */
#include "ui/TableGridModel.h"

#include "dbase/DbfTable.h"
#include "store/Translate.h"

TableGridModel::TableGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void TableGridModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Only the number of texts is adjusted: going from two columns to three adds an empty third
    // text. Values for changed columns come with the next load.
    for (Row &row : m_rows)
        row.texts.resize(m_columns.size());
    endResetModel();
}

void TableGridModel::setColumn(int column, const Column &value)
{
    if (column < 0 || column > m_columns.size())
        return;
    QList<Column> columns = m_columns;
    // With two columns, 0 and 1 replace, 2 appends and 3 has been turned away above, so no gap can
    // arise.
    if (column == columns.size())
        columns.append(value);
    else
        columns[column] = value;
    setColumns(columns);
}

void TableGridModel::load(DbfTable &table)
{
    // Collected apart from m_rows, so that a DbfError during the walk leaves the model with its
    // former rows and index map.
    QList<Row> rows;
    const QString keyField = table.indexFieldName(table.indexName());
    for (table.first(); !table.eof(); table.next()) {
        Row row;
        row.recNo = table.recNo();
        if (!keyField.isEmpty())
            row.key = table.fieldByName(keyField).asString();
        for (const Column &column : m_columns)
            row.texts << table.fieldByName(column.fieldName).asString();
        rows.append(std::move(row));
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_keyField = keyField;
    m_rowOf.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows.at(i).recNo, i);
    endResetModel();
}

void TableGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    endResetModel();
}

void TableGridModel::moveTable(DbfTable &table, int index) const
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Row &target = m_rows.at(index);
    // The key finds the first row of its value; rows of equal keys follow in order.
    if (m_keyField.isEmpty())
        table.first();
    else
        table.findNearest(target.key);
    // If records 7, 3 and 9 share a key and 9 is wanted, the search stops at 7 and two steps reach
    // 9. A record no longer found from there on leaves the table at its end.
    while (!table.eof() && table.recNo() != target.recNo)
        table.next();
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row()).texts.value(index.column());
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles are kept in English and shown in the station's language, so
    // that a grid given its columns again, or filled again, still shows them
    // translated.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return Translate(m_columns.at(section).title);
    return QAbstractTableModel::headerData(section, orientation, role);
}
