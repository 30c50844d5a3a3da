#pragma once
// The setup form of a numbered setting (time sets, time zones, door and floor
// access levels, floor zones): the key is a three-digit number kept with
// leading zeros, typed in a number edit that follows the rule of every
// three-digit key (NumberKey) with the form's own numbers. "000" and "001"
// are the fixed "No Access" and "Full Access" rows, which may not be modified
// or deleted.
//
// The detail page starts with the number (its label lblName, "Tag Name") and
// the description (lblDesc, "Description"; edtDesc takes 35 characters,
// stored as typed: one longer than the table's 30 is refused by Save with
// the field named); a form adds its own controls below them through
// detailLayout(). Add offers the rule's number and an
// empty description; Save looks the number up as NumberKey pads it and
// refuses one outside the rule's range with "Invalid data entry!".

#include "kit/NumberKey.h"
#include "kit/TagDescSetupForm.h"

class NumberedSetupForm : public TagDescSetupForm
{
    Q_OBJECT
public:
    QLineEdit *numberEdit() const { return tagEdit(); }

    // The rule of the time sets and time zones, and of the door access
    // levels: "002" offered, 2 to 255 kept; leaving the number with 256 or
    // more, or with no number, refuses it and shows "002" again.
    static NumberKey::Rule LevelRule() { return { QStringLiteral("002"), 2, 255, 256 }; }

    // The upload of a numbered setting: its record, or the cleared record
    // when deleting, for a T_NAME of digits 0 to 255; anything else gives
    // "Invalid data entry!" and nothing is sent. Every ready controller.
    static UploadDescriptor NumberedUpload(
        DownloadOp operation, RecordResult (*record)(const SettingRow &, int), QString (*cleared)(int), int rightIndex);

public slots:
    // Leaving the number edit.
    void NumberExit();

protected:
    // numberName: the number edit's object name.
    NumberedSetupForm(SetupFormDescriptor descriptor, const QString &numberName, NumberKey::Rule rule, QWidget *owner);

    // Delete ends on the first row whatever the operator answered.
    void EndDeleteOnFirstRow();

    void ClearEntry() override;
    QString NormalizedKey() const override;
    bool KeyInRange(const QString &key) const override;
    bool IsFixedRow() const override;

private:
    NumberKey *m_key;
};
