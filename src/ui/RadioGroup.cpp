/*
 * Shows a list of texts as exclusive radio buttons whose ids in the button group are their item
 * indexes, so the checked id serves directly as the chosen index. Changing the items or the column
 * count ends in relayout, which puts each button in its grid cell.
 */
#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    m_buttons->setExclusive(true);
    // idClicked comes from a click and not from setChecked, which is why setItemIndex sends
    // nothing.
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    // buttons() returns a copy of the list, so the loop may remove as it goes; deleting a button
    // also takes it out of the grid.
    for (QAbstractButton *b : m_buttons->buttons()) {
        m_buttons->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        button->setObjectName(objectName() + u'_' + QString::number(i));
        m_buttons->addButton(button, i);
    }
    relayout();
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << m_buttons->button(i)->text();
    return out;
}

int RadioGroup::count() const
{
    return int(m_buttons->buttons().size());
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index past the last item has no button either, so it clears the choice just as -1 does.
    if (QAbstractButton *b = m_buttons->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to choose none.
    m_buttons->setExclusive(false);
    for (QAbstractButton *b : m_buttons->buttons())
        b->setChecked(false);
    m_buttons->setExclusive(true);
}

void RadioGroup::relayout()
{
    // Rounded up, and filled down each column first: 5 items in 2 columns give 3 rows, with items
    // 0 to 2 in the first column and 3 and 4 in the second.
    const int rows = (count() + m_columns - 1) / m_columns;
    for (int i = 0; i < count(); ++i)
        m_layout->addWidget(m_buttons->button(i), i % qMax(1, rows), i / qMax(1, rows));
}
