#include "setup/NameDescSetupForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NameDescSetupForm::NameDescSetupForm(SetupFormDescriptor descriptor, QWidget *owner)
    : SetupForm(std::move(descriptor), owner)
{
    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), tbsSetup());
    nameLabel->setObjectName(QStringLiteral("lblName"));
    m_edtName = new QLineEdit(tbsSetup());
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(12);
    nameLabel->setBuddy(m_edtName);
    auto *descLabel = new QLabel(QStringLiteral("Description"), tbsSetup());
    descLabel->setObjectName(QStringLiteral("lblDesc"));
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    descLabel->setBuddy(m_edtDesc);

    auto *layout = new QVBoxLayout(tbsSetup());
    layout->addWidget(nameLabel);
    layout->addWidget(m_edtName);
    layout->addWidget(descLabel);
    layout->addWidget(m_edtDesc);
    layout->addStretch(1);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    bindDetailEdit(m_edtDesc, QStringLiteral("T_DESC"));
}
