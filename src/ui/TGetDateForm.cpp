/*
 * Builds a prompt for a day with a hidden card row that the opener may show. The card button's
 * caption is the only place the chosen number is kept, so the caption is both display and result.
 * It changes through btnCardNoClick or when the opener sets it.
 */
#include "ui/TGetDateForm.h"

#include "ui/FormRegistry.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TGetDateForm::TGetDateForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("GetDateForm"));
    setWindowTitle(QStringLiteral("Date Setting"));

    m_date = makeDatePicker("DateTimePicker1");
    auto *dateLabel = new QLabel(QStringLiteral("Date"), this);
    dateLabel->setObjectName(QStringLiteral("Label1"));
    m_lblCardNo = new QLabel(QStringLiteral("Card No"), this);
    m_lblCardNo->setObjectName(QStringLiteral("lblCardNo"));
    m_lblCardNo->hide();
    m_btnCardNo = new QPushButton(QStringLiteral("0000000000"), this);
    m_btnCardNo->setObjectName(QStringLiteral("btnCardNo"));
    // Otherwise Enter could press this button in the dialog and open the picker.
    m_btnCardNo->setAutoDefault(false);
    m_btnCardNo->hide();
    connect(m_btnCardNo, &QPushButton::clicked, this, &TGetDateForm::btnCardNoClick);

    auto *fields = new QGridLayout;
    fields->addWidget(dateLabel, 0, 0);
    fields->addWidget(m_date, 0, 1);
    fields->addWidget(m_lblCardNo, 1, 0);
    fields->addWidget(m_btnCardNo, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    m_date->setMinimumWidth(220);
    // Room for the card row whether or not the opener shows it.
    for (QWidget *w : { static_cast<QWidget *>(m_lblCardNo), static_cast<QWidget *>(m_btnCardNo) }) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // Taken after the card row's size policy is set, so the hidden row is counted in the fixed
    // size.
    setFixedSize(sizeHint());
}

void TGetDateForm::btnCardNoClick()
{
    QString cardNo;
    // A cancelled picker leaves the caption alone, be it the ten zeros or an earlier choice.
    if (PickCardUser(this, QStringLiteral("I_CARDNO"), 0, cardNo))
        m_btnCardNo->setText(cardNo);
}
