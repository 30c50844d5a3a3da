/*
 * Gives setup forms keyed by a number their key handling and their upload. The hooks for the key
 * pass their work to one NumberKey object set on the base form's tag edit. The upload builder
 * needs no form: it returns a descriptor that later turns a row into its record.
 */
#include "kit/NumberedSetupForm.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "ui/TableGrid.h"

#include <QPushButton>

namespace {

constexpr int kDescTyped = 35;

} // namespace

NumberedSetupForm::NumberedSetupForm(
    SetupFormDescriptor descriptor, const QString &numberName, NumberKey::Rule rule, QWidget *owner)
    : TagDescSetupForm(std::move(descriptor), numberName, kDescTyped, owner)
    , m_key(new NumberKey(tagEdit(), std::move(rule), this))
{ }

UploadDescriptor NumberedSetupForm::NumberedUpload(
    DownloadOp operation, RecordResult (*record)(const SettingRow &, int), QString (*cleared)(int), int rightIndex)
{
    UploadDescriptor upload;
    upload.operation = operation;
    upload.typeDigit = true;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = rightIndex;
    // The target is ignored, so every controller gets the same record for a row. The range check
    // comes before both branches, so a T_NAME such as "256" reaches neither record nor cleared.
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
    // Qt runs slots in the order they were connected, so this one follows only the Delete handlers
    // connected before this call.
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

void NumberedSetupForm::ClearEntry()
{
    TagDescSetupForm::ClearEntry();
    // Offered after the base has cleared the entry, so that the clearing cannot wipe the number.
    m_key->offer();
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
