#pragma once
// The setup form of a numbered setting (time sets, time zones): the key is a
// three-digit number kept with leading zeros. "000" and "001" are the fixed
// "No Access" and "Full Access" rows, which may not be modified or deleted;
// the operator keeps "002" to "255", and a new row is offered as "002".
//
// The number edit (medTSNo, medTZNo) follows the rule of every three-digit
// key (NumberKey). Leaving it pads the number on the left with "0" to three
// digits; a number of 256 or more, or one with a blank between its digits,
// is refused with "Invalid data entry!" and the edit shows "002" again. Save
// pads and checks the number the same way (2 to 255), so a number that was
// never left is treated alike and nothing is written for a refused one. The
// description (edtDesc) takes 35 characters, of which the table keeps 30,
// and is stored as typed.

#include "kit/SetupForm.h"

class NumberKey;

class QLineEdit;
class QVBoxLayout;

class NumberedSetupForm : public SetupForm
{
    Q_OBJECT
public:
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *edtDesc() const { return m_edtDesc; }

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
    NumberedSetupForm(SetupFormDescriptor descriptor, const QString &numberName, QWidget *owner);

    // The layout of the detail page below the number and description.
    QVBoxLayout *detailLayout() const { return m_detailLayout; }

    void ShowRecord() override;
    void ClearEntry() override;
    QString NormalizedKey() const override;
    bool KeyInRange(const QString &key) const override;
    bool IsFixedRow() const override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    QLineEdit *m_number;
    NumberKey *m_key;
    QLineEdit *m_edtDesc;
    QVBoxLayout *m_detailLayout;
};
