/*
 * Keeps the selected row and the table's cursor together in both directions. An operator's move
 * arrives in currentRowChanged, which moves the table and then emits rowMoved; a move made by the
 * form is shown by followTable. m_following marks selection changes the grid makes itself, so that
 * they are not taken for the operator's.
 */
#include "ui/TableGrid.h"

#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "ui/SectionWidth.h"
#include "ui/TableGridModel.h"

#include <QHeaderView>

TableGrid::TableGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new TableGridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    QPalette info = palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    setPalette(info);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { currentRowChanged(current.row()); });
}

void TableGrid::setTable(DbfTable *table)
{
    m_table = table;
    m_widened = false;
    if (!m_table)
        m_model->clear();
}

void TableGrid::reload()
{
    if (!m_table || !m_table->isOpen()) {
        m_model->clear();
        return;
    }
    // Noted before loading, since load leaves the cursor past the last row. With no record it is
    // 0, which matches no listed row, so the table goes to its first.
    const int current = m_table->hasRecord() ? m_table->recNo() : 0;
    m_following = true;
    m_model->load(*m_table);
    m_following = false;
    if (!m_widened) {
        WidenColumnsToContents(this);
        // An empty list does not count, so the widths are fitted again on later reloads until
        // there are values to measure.
        m_widened = m_model->rowCount() > 0;
    }
    const int row = m_model->rowOf(current);
    if (row >= 0)
        m_model->moveTable(*m_table, row);
    else
        m_table->first();
    followTable();
}

void TableGrid::followTable()
{
    const int row = m_table && m_table->isOpen() && m_table->hasRecord() ? m_model->rowOf(m_table->recNo()) : -1;
    m_following = true;
    if (row >= 0) {
        selectRow(row);
        scrollTo(m_model->index(row, 0));
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    m_following = false;
}

void TableGrid::currentRowChanged(int row)
{
    if (m_following || !m_table || !m_table->isOpen() || row < 0)
        return;
    try {
        m_model->moveTable(*m_table, row);
    } catch (const DbfError &error) {
        // Handled here because an exception must not travel out through Qt's signal delivery.
        // rowMoved is not sent, so listeners do not act on a failed move.
        ShowError(error.message(), window());
        return;
    }
    emit rowMoved();
}
