/*
 * Builds the entry page of a plain name list and binds its two edits to T_NAME and T_DESC, leaving
 * the handling of records to SetupForm.
 */
#include "setup/NameDescSetupForm.h"

#include "kit/TagDescFields.h"

#include <QLineEdit>
#include <QVBoxLayout>

NameDescSetupForm::NameDescSetupForm(SetupFormDescriptor descriptor, QWidget *owner)
    : SetupForm(std::move(descriptor), owner)
{
    const TagDescFields fields = MakeTagDescFields(tbsSetup(), QStringLiteral("edtName"), 30);
    m_edtName = fields.name;
    m_edtName->setMaxLength(12);
    m_edtDesc = fields.desc;
    fields.layout->addStretch(1);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    bindDetailEdit(m_edtDesc, QStringLiteral("T_DESC"));
}
