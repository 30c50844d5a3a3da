/*
 * Shows a live list as a table whose columns widen to fit their texts. The model's signals for an
 * inserted row or changed data lead to the newest entry being measured, while new headers or
 * another font have the set widths applied and all held entries measured again. Double clicks and
 * Enter both end in rowActivated, which carries no row, so the receiver reads CurrentRow().
 */
#include "shell/LiveTransactionGrid.h"

#include "shell/LiveListDelegate.h"
#include "shell/LiveListHeader.h"
#include "shell/LiveTransactionModel.h"
#include "ui/SectionWidth.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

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
    // The style's own minimum could be larger than the text height plus 6, so it is lowered before
    // the row height is set.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    connect(this, &QAbstractItemView::doubleClicked, this, &LiveTransactionGrid::rowActivated);
    // A new entry comes as an inserted row or, in a full list, as every row changed.
    connect(model, &QAbstractItemModel::rowsInserted, this, &LiveTransactionGrid::fitNewestEntry);
    connect(model, &QAbstractItemModel::dataChanged, this, &LiveTransactionGrid::fitNewestEntry);
    // Comes after the model and the header are in place, because it measures the one and sizes the
    // other.
    SetListHeaders();
}

int LiveTransactionGrid::SampleWidth(const QFontMetrics &metrics, int column)
{
    QString sample = LiveTransactionModel::FixedWidthSample(column);
    if (sample.isEmpty())
        return 0;
    // Digits need not be equally wide: every digit place takes the widest.
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    // If 8 is the widest digit, "00:00:00" is measured as "88:88:88".
    sample.replace(u'0', widest);
    return metrics.horizontalAdvance(sample);
}

void LiveTransactionGrid::SetListHeaders()
{
    m_model->RetranslateHeaders();
    const QFontMetrics values(font());
    // The larger width wins: a "00" sample 14 pixels wide needs 20 and leaves the set 30, while a
    // card number sample of 80 needs 86 and overrides the set 70.
    for (int c = 0; c < LiveTransactionModel::ColumnCount; ++c)
        SetSectionWidth(horizontalHeader(), c,
            std::max(LiveTransactionModel::Widths[size_t(c)], SampleWidth(values, c) + TextMargin));
    fitEntries(0, m_model->Count() - 1);
}

void LiveTransactionGrid::fitNewestEntry()
{
    fitEntries(m_model->Count() - 1, m_model->Count() - 1);
}

void LiveTransactionGrid::fitEntries(int first, int last)
{
    const QFontMetrics values(font());
    // With no entries last is -1, so the loop does not run.
    for (int row = std::max(first, 0); row <= last; ++row)
        for (int c = 0; c < LiveTransactionModel::ColumnCount; ++c) {
            const int need = values.horizontalAdvance(m_model->index(row, c).data().toString()) + TextMargin;
            // Columns only grow here, so a short new entry does not narrow what an earlier one
            // needed.
            if (need > columnWidth(c))
                horizontalHeader()->resizeSection(c, need);
        }
}

void LiveTransactionGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Row height and column widths are both measured from the font, so both are worked out again.
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        SetListHeaders();
    }
}

void LiveTransactionGrid::SelectRow(int row)
{
    // The bound is rowCount(), not Count(), so the blank row of an empty list can be selected too.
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
