#include "kit/NumberedSetupForm.h"

#include "dbase/DbfError.h"
#include "kit/TagDescFields.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDescTyped = 35;
constexpr int kDescKept = 30;

} // namespace

NumberedSetupForm::NumberedSetupForm(
    SetupFormDescriptor descriptor, const QString &numberName, NumberKey::Rule rule, QWidget *owner)
    : SetupForm(std::move(descriptor), owner)
{
    const TagDescFields fields = MakeTagDescFields(tbsSetup(), numberName, kDescTyped);
    m_number = fields.name;
    m_key = new NumberKey(m_number, std::move(rule), this);
    m_edtDesc = fields.desc;
    m_detailLayout = fields.layout;

    bindKeyEdit(m_number, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
}

UploadDescriptor NumberedSetupForm::NumberedUpload(
    DownloadOp operation, RecordResult (*record)(const SettingRow &, int), QString (*cleared)(int), int rightIndex)
{
    UploadDescriptor upload;
    upload.operation = operation;
    upload.typeDigit = true;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = rightIndex;
    upload.record = [record, cleared](const SettingRow &row, const SettingTarget &, bool deleting) {
        const int number = NumberKey::NumberOf(row.text(QStringLiteral("T_NAME")));
        if (number < 0 || number > 255)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        return deleting ? RecordResult { cleared(number), {} } : record(row, number);
    };
    return upload;
}

void NumberedSetupForm::EndDeleteOnFirstRow()
{
    connect(bbnDel(), &QPushButton::clicked, this, [this] {
        StationTable &t = table();
        try {
            if (!t.active() || !t.hasRecord())
                return;
            t.first();
            grid()->followTable();
            ShowRecord();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    });
}

void NumberedSetupForm::NumberExit()
{
    m_key->exit();
}

void NumberedSetupForm::ShowRecord()
{
    SetupForm::ShowRecord();
    m_edtDesc->setText(table().fieldByName(QStringLiteral("T_DESC")).asString());
}

void NumberedSetupForm::ClearEntry()
{
    SetupForm::ClearEntry();
    m_key->offer();
    m_edtDesc->clear();
}

QString NumberedSetupForm::NormalizedKey() const
{
    return m_key->key();
}

bool NumberedSetupForm::KeyInRange(const QString &key) const
{
    return m_key->inRange(key);
}

bool NumberedSetupForm::IsFixedRow() const
{
    return NumberKey::IsFixedKey(currentKey());
}

void NumberedSetupForm::WriteRecord(StationTable &t, bool)
{
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().left(kDescKept));
}
