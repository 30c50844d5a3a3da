#include "logs/TCheckItemForm.h"

#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCheckItemForm::TCheckItemForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("CheckItemForm"));
    setWindowTitle(QStringLiteral("Data List"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox"));
    m_rdgSelAll = new RadioGroup(QStringLiteral("Select All"), this);
    m_rdgSelAll->setObjectName(QStringLiteral("rdgSelAll"));
    m_rdgSelAll->setItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    m_rdgSelAll->setColumns(2);
    connect(m_rdgSelAll, &RadioGroup::clicked, this, &TCheckItemForm::rdgSelAllClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_rdgSelAll);
    bottom->addStretch(1);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(320, 400);
}

void TCheckItemForm::addItem(const QString &text, bool ticked)
{
    auto *item = new QListWidgetItem(text, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TCheckItemForm::isTicked(int item) const
{
    const QListWidgetItem *entry = m_list->item(item);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckItemForm::rdgSelAllClick()
{
    const int index = m_rdgSelAll->itemIndex();
    if (index < 0)
        return;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(index == 1 ? Qt::Checked : Qt::Unchecked);
}
