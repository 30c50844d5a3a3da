#pragma once
// "Leave Type Setting": the kinds of leave a card user may apply for, each
// with its description and whether it counts as annual leave (reduces the
// leave balance). Not downloaded to the controllers. A name is looked up as
// it will be stored, trimmed and cut to the field's 12 characters, and
// stored as typed; Modify changes the description and the flag only.

#include "kit/SetupForm.h"

class QComboBox;
class QLineEdit;

class TfrmLvTypeSet : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmLvTypeSet(QWidget *owner = nullptr);

    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QComboBox *cmbAnnualLv() const { return m_cmbAnnualLv; }

    // The name of a leave type as the table holds it.
    static constexpr int kNameWidth = 12;

protected:
    void ShowRecord() override;
    void ClearEntry() override;
    QString NormalizedKey() const override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    QLineEdit *m_edtName;
    QLineEdit *m_edtDesc;
    QComboBox *m_cmbAnnualLv;
};
