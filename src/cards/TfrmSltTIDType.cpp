/*
 * Builds a two-way choice in code and hands it back as a bool, which the caller reads once exec()
 * has returned Accepted.
 */
#include "cards/TfrmSltTIDType.h"

#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSltTIDType::TfrmSltTIDType(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmSltTIDType"));
    setWindowTitle(QStringLiteral("Finger Print Template ID"));
    auto *layout = new QVBoxLayout(this);
    m_rdgTIDType = new RadioGroup(QStringLiteral("Finger Template Type"), this);
    m_rdgTIDType->setObjectName(QStringLiteral("rdgTIDType"));
    m_rdgTIDType->setItems({ QStringLiteral("In Reader"), QStringLiteral("Out Reader") });
    // Preselects "In Reader", so OK without a choice makes OutReader() false.
    m_rdgTIDType->setItemIndex(0);
    layout->addWidget(m_rdgTIDType);
    auto *buttons = new QHBoxLayout;
    m_bbnOK = makeOkButton();
    m_bbnCancel = makeCancelButton();
    buttons->addStretch();
    buttons->addWidget(m_bbnOK);
    buttons->addWidget(m_bbnCancel);
    layout->addLayout(buttons);
    setFixedSize(240, 130);
}

bool TfrmSltTIDType::OutReader() const
{
    // Depends on the order given to setItems(): index 1 is "Out Reader".
    return m_rdgTIDType->itemIndex() == 1;
}
