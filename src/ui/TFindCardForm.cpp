/*
 * Asks for one search key through three edits, of which one shows at a time. The radio group's
 * index decides both which edit CardDetailBoxClick shows and which text key() returns, so the two
 * must agree with the order of the items. The form does no searching itself.
 */
#include "ui/TFindCardForm.h"

#include "ui/FormParts.h"
#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindCardForm::TFindCardForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("FindCardForm"));
    setWindowTitle(QStringLiteral("Find Card User"));
    m_box = new RadioGroup(QString(), this);
    m_box->setObjectName(QStringLiteral("CardDetailBox"));
    m_box->setItems({ QStringLiteral("Card No"), QStringLiteral("Staff Code"), QStringLiteral("Name") });
    // Set before the connection is made, as the click handler uses edits that do not exist yet.
    // The first state therefore comes from the hide() calls below.
    m_box->setItemIndex(0);
    connect(m_box, &RadioGroup::clicked, this, &TFindCardForm::CardDetailBoxClick);

    m_cardNo = new QLineEdit(this);
    m_cardNo->setObjectName(QStringLiteral("CardNo"));
    SetDigitMask(m_cardNo, QStringLiteral("9999999999;_"));
    m_cardNo->setText(QStringLiteral("0000000000"));
    m_staffCode = new QLineEdit(this);
    m_staffCode->setObjectName(QStringLiteral("StaffCode"));
    m_staffCode->hide();
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Name"));
    m_name->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    layout->addWidget(m_cardNo);
    layout->addWidget(m_staffCode);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
}

QString TFindCardForm::key() const
{
    switch (m_box->itemIndex()) {
    case 1:
        return m_staffCode->text();
    case 2:
        return m_name->text();
    // Index 0 and any unexpected index fall back to the card number, as in CardDetailBoxClick.
    default:
        return m_cardNo->text();
    }
}

void TFindCardForm::CardDetailBoxClick()
{
    // All three are hidden first, so the handler need not know which one was showing.
    m_cardNo->hide();
    m_staffCode->hide();
    m_name->hide();
    QLineEdit *chosen = m_box->itemIndex() == 1 ? m_staffCode : m_box->itemIndex() == 2 ? m_name : m_cardNo;
    chosen->show();
    chosen->setFocus();
}
