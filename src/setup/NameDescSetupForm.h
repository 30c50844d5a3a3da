#pragma once
// The setup form of a plain name list (departments, job titles): a tag name
// of 12 characters, the key, and a description of 30, both stored trimmed.
// Every row is an ordinary row, "N/A" included: it may be modified and
// deleted. The two members differ only in their table and names.

#include "kit/SetupForm.h"

class QLineEdit;

class NameDescSetupForm : public SetupForm
{
    Q_OBJECT
public:
    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }

protected:
    NameDescSetupForm(SetupFormDescriptor descriptor, QWidget *owner);

private:
    QLineEdit *m_edtName;
    QLineEdit *m_edtDesc;
};
