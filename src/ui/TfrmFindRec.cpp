/*
 * Builds a small fixed-size prompt with two choices and a line edit for each, and swaps the edits
 * when the choice changes. The constructor hides the second edit to match the initial item 0;
 * after that the radio group's clicked signal runs rdgSelectClick, which picks the edit by item
 * index.
 */
#include "ui/TfrmFindRec.h"

#include "ui/RadioGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFindRec::TfrmFindRec(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmFindRec"));
    setWindowTitle(QStringLiteral("Find Record"));

    m_rdgSelect = new RadioGroup(QString(), this);
    m_rdgSelect->setObjectName(QStringLiteral("rdgSelect"));
    m_rdgSelect->setItems({ QStringLiteral("Tag Name"), QStringLiteral("Description") });
    m_rdgSelect->setItemIndex(0);
    connect(m_rdgSelect, &RadioGroup::clicked, this, &TfrmFindRec::rdgSelectClick);

    // Both edits sit on the same spot beside the choices; one shows at a time.
    m_edtName = new QLineEdit(this);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtDesc = new QLineEdit(this);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->hide();
    auto *edits = new QGridLayout;
    edits->addWidget(m_edtName, 0, 0);
    edits->addWidget(m_edtDesc, 0, 0);
    // The empty second row takes up the spare height, which keeps the edit at the top of the area.
    edits->setRowStretch(1, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(m_rdgSelect);
    top->addLayout(edits, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    m_edtName->setMinimumWidth(220);
    setFixedSize(sizeHint());
}

void TfrmFindRec::rdgSelectClick()
{
    // Both are hidden first, so an index other than 0 or 1 returns with neither edit showing.
    m_edtName->hide();
    m_edtDesc->hide();
    QLineEdit *edit = nullptr;
    switch (m_rdgSelect->itemIndex()) {
    case 0:
        edit = m_edtName;
        break;
    case 1:
        edit = m_edtDesc;
        break;
    default:
        return;
    }
    edit->show();
    // The edit that was just hidden keeps its text until its own item is chosen again.
    edit->clear();
    edit->setFocus();
}
