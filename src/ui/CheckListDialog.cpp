/*
 * Builds the list and the Select All group under it, and links a click on the group to a loop that
 * sets every entry's check state.
 */
#include "ui/CheckListDialog.h"

#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CheckListDialog::CheckListDialog(QWidget *owner, const char *listName, QSize size, Frame frame, bool centred)
    : PromptDialog(owner, frame, centred)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QLatin1String(listName));
    m_rdgSelAll = new RadioGroup(QStringLiteral("Select All"), this);
    m_rdgSelAll->setObjectName(QStringLiteral("rdgSelAll"));
    m_rdgSelAll->setItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    m_rdgSelAll->setColumns(2);
    connect(m_rdgSelAll, &RadioGroup::clicked, this, &CheckListDialog::rdgSelAllClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_rdgSelAll);
    bottom->addStretch(1);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(size);
}

QListWidgetItem *CheckListDialog::addCheckEntry(const QString &text, bool ticked)
{
    // Passing the list to the constructor appends the item and makes the list its owner, so the
    // returned pointer is valid only while the entry exists.
    auto *item = new QListWidgetItem(text, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool CheckListDialog::isTicked(int entry) const
{
    const QListWidgetItem *item = m_list->item(entry);
    // QListWidget gives null for an index outside the list, so such an entry counts as not ticked.
    return item && item->checkState() == Qt::Checked;
}

void CheckListDialog::rdgSelAllClick()
{
    const int index = m_rdgSelAll->itemIndex();
    // A negative index leaves the ticks as they are; 0 and 1 follow the order given to setItems,
    // No then Yes.
    if (index < 0)
        return;
    const Qt::CheckState state = index == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(state);
}
