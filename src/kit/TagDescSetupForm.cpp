/*
 * Connects the tag and description edits to the setup form's record cycle. The constructor builds
 * them on the base form's page and registers them with it; the overrides then carry only the
 * description between edtDesc and T_DESC.
 */
#include "kit/TagDescSetupForm.h"

#include "kit/TagDescFields.h"
#include "store/StationTable.h"

#include <QLineEdit>

TagDescSetupForm::TagDescSetupForm(
    SetupFormDescriptor descriptor, const QString &tagName, int descTyped, QWidget *owner)
    : SetupForm(std::move(descriptor), owner)
{
    const TagDescFields fields = MakeTagDescFields(tbsSetup(), tagName, descTyped);
    m_tag = fields.name;
    m_edtDesc = fields.desc;
    m_detailLayout = fields.layout;
    bindKeyEdit(m_tag, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
}

void TagDescSetupForm::ShowRecord()
{
    SetupForm::ShowRecord();
    m_edtDesc->setText(table().fieldByName(QStringLiteral("T_DESC")).asString());
}

void TagDescSetupForm::ClearEntry()
{
    SetupForm::ClearEntry();
    m_edtDesc->clear();
}

// The same for an added and a changed row, hence the unnamed flag; the key T_NAME is not written
// here.
void TagDescSetupForm::WriteRecord(StationTable &t, bool)
{
    // Whole or not at all: Save writes under DbfWholeTextOnly.
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text());
}
