#include "shell/LiveTransactionGrid.h"

#include "shell/LiveListDelegate.h"
#include "shell/LiveListHeader.h"
#include "shell/LiveTransactionModel.h"

#include <QKeyEvent>

LiveTransactionGrid::LiveTransactionGrid(LiveTransactionModel *model, const QString &name, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
{
    setObjectName(name);
    setModel(model);
    setHorizontalHeader(new LiveListHeader(this));
    setItemDelegate(new LiveListDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    connect(this, &QAbstractItemView::doubleClicked, this, &LiveTransactionGrid::rowActivated);
    SetListHeaders();
}

void LiveTransactionGrid::SetListHeaders()
{
    for (int c = 0; c < LiveTransactionModel::ColumnCount; ++c)
        horizontalHeader()->resizeSection(c, LiveTransactionModel::Widths[size_t(c)]);
    m_model->RetranslateHeaders();
}

void LiveTransactionGrid::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectRow(row);
    scrollTo(m_model->index(row, 0));
}

int LiveTransactionGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LiveTransactionGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit rowActivated();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
