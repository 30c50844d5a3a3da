/*
 * Asks for one date and one card number and does no lookup of its own. The constructor fills in
 * today and a card number of zeros; OK and Cancel end the dialog through accept and reject. The
 * entered values stay in the two edit controls, which belong to the dialog, so a caller has to
 * read them through the accessors while the dialog still exists.
 */
#include "attendance/forms/TSelectTimeAttForm.h"

#include "platform/Clock.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectTimeAttForm::TSelectTimeAttForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TSelectTimeAttForm"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    m_date = new QDateEdit(Clock::current().today(), this);
    m_date->setObjectName(QStringLiteral("TDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_date->setCalendarPopup(true);
    m_card = new QLineEdit(this);
    m_card->setObjectName(QStringLiteral("TCardNo"));
    SetDigitMask(m_card, QStringLiteral("9999999999;_"));
    // Set after the mask, so the text goes into a field that is already masked; its ten zeros
    // match the ten digit places.
    m_card->setText(QStringLiteral("0000000000"));
    fields->addRow(QStringLiteral("Date"), m_date);
    fields->addRow(QStringLiteral("Card No"), m_card);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectTimeAttForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}
