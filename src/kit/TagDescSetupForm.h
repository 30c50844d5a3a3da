#pragma once
// A setup form whose detail page starts with the tag, its key, and a
// description kept as typed (TagDescFields); what the tag may be is the
// form's own. The description is shown from T_DESC, emptied for a new row
// and written back whole: one that T_DESC cannot hold (longer than the
// field, a character outside the code page) is refused by Save with the
// field named, the row as it was. The form adds its own controls below the
// two through detailLayout().

#include "kit/SetupForm.h"

class QLineEdit;
class QVBoxLayout;

class TagDescSetupForm : public SetupForm
{
    Q_OBJECT
public:
    QLineEdit *edtDesc() const { return m_edtDesc; }

protected:
    // tagName: the tag edit's object name; descTyped: what edtDesc takes.
    TagDescSetupForm(SetupFormDescriptor descriptor, const QString &tagName, int descTyped, QWidget *owner);

    QLineEdit *tagEdit() const { return m_tag; }
    QVBoxLayout *detailLayout() const { return m_detailLayout; }

    void ShowRecord() override;
    void ClearEntry() override;
    void WriteRecord(StationTable &table, bool adding) override;

private:
    QLineEdit *m_tag;
    QLineEdit *m_edtDesc;
    QVBoxLayout *m_detailLayout;
};
