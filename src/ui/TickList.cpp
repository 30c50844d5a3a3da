/*
 * Shows a heading over a list of checkable names, with a No/Yes choice that sets them all. The
 * ticks are held in the list items themselves, and the counting, reading and ticking methods work
 * on those items. The link runs one way: the choice changes the ticks, but ticking single names
 * does not move the choice.
 */
#include "ui/TickList.h"

#include "ui/RadioGroup.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TickList::TickList(const QString &heading, const QString &headingName, const QString &listName, QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(headingName);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFrameShape(QFrame::Panel);
    m_heading->setFrameShadow(QFrame::Raised);
    m_heading->setMinimumHeight(24);
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setUnderline(true);
    m_heading->setFont(bold);
    m_list = new QListWidget(this);
    m_list->setObjectName(listName);
    QPalette info = m_list->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    m_list->setPalette(info);
    m_selectAll = new RadioGroup(QStringLiteral("Select All"), this);
    m_selectAll->setObjectName(QStringLiteral("rdgSelectAll"));
    m_selectAll->setColumns(2);
    m_selectAll->setItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    m_selectAll->setItemIndex(0);
    connect(m_selectAll, &RadioGroup::clicked, this, &TickList::applySelectAll);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_selectAll);
}

void TickList::addName(const QString &name, bool ticked)
{
    // Passing the list as parent appends the item and gives the list ownership. Setting a check
    // state is what makes the tick box appear.
    auto *item = new QListWidgetItem(name, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TickList::setNames(const QStringList &names)
{
    m_list->clear();
    for (const QString &name : names)
        addName(name, false);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TickList::setSingle(const QString &name)
{
    m_list->clear();
    addName(name, true);
    // setNames does not lift this lock, so a later call to it would fill a list that is still
    // disabled.
    m_list->setEnabled(false);
    m_selectAll->setEnabled(false);
}

void TickList::tickAll(bool ticked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TickList::applySelectAll()
{
    // Item 1 is Yes; any other index clears the ticks.
    tickAll(m_selectAll->itemIndex() == 1);
}

int TickList::count() const
{
    return m_list->count();
}

// row must lie from 0 to count() - 1: QListWidget returns a null item outside that range, and it
// is used here without a test. items() keeps to these bounds.
QString TickList::text(int row) const
{
    return m_list->item(row)->text();
}

bool TickList::ticked(int row) const
{
    return m_list->item(row)->checkState() == Qt::Checked;
}
