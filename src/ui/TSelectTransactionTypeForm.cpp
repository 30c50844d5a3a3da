#include "ui/TSelectTransactionTypeForm.h"

#include "store/CodeTables.h"
#include "store/Translate.h"
#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectTransactionTypeForm::TSelectTransactionTypeForm(QWidget *owner)
    // Resizable and left where it was designed to open, unlike the other prompts.
    : PromptDialog(owner, MaximizableFrame, false)
{
    setObjectName(QStringLiteral("SelectTransactionTypeForm"));
    setWindowTitle(QStringLiteral("Transaction Type List"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TransactionList"));
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    m_list->setPalette(palette);

    m_rdgSelAll = new RadioGroup(QStringLiteral("Select All"), this);
    m_rdgSelAll->setObjectName(QStringLiteral("rdgSelAll"));
    m_rdgSelAll->setItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    m_rdgSelAll->setColumns(2);
    m_rdgSelAll->setItemIndex(0);
    connect(m_rdgSelAll, &RadioGroup::clicked, this, &TSelectTransactionTypeForm::rdgSelAllClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_rdgSelAll);
    bottom->addStretch(1);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(420, 400);
}

void TSelectTransactionTypeForm::addEntry(const QString &text, bool ticked)
{
    auto *item = new QListWidgetItem(text, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QString TSelectTransactionTypeForm::transactionEntryText(const QString &code)
{
    return QStringLiteral("[%1] %2").arg(code, Translate(DescribeCode(code).trimmed()));
}

void TSelectTransactionTypeForm::addTransactionEntry(const QString &code, bool ticked)
{
    addEntry(transactionEntryText(code), ticked);
}

bool TSelectTransactionTypeForm::isTicked(int entry) const
{
    const QListWidgetItem *item = m_list->item(entry);
    return item && item->checkState() == Qt::Checked;
}

void TSelectTransactionTypeForm::rdgSelAllClick()
{
    const int index = m_rdgSelAll->itemIndex();
    if (index < 0)
        return;
    const Qt::CheckState state = index == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(state);
}
