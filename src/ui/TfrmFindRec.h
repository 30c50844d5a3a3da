#pragma once
// The "Find Record" dialog of the setup forms: the operator chooses whether to
// find by tag name or by description and types the key. The opener sets the
// caption (its title, " - " and the translated "Find"), empties both edits,
// and on OK looks up edtName's text through its name index (I_NAME) when item
// 0 of rdgSelect is chosen, or edtDesc's text through its description index
// (I_DESC) for item 1. Openers that find by other keys rename the two items.

#include "ui/PromptDialog.h"

class QLineEdit;
class RadioGroup;

class TfrmFindRec : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmFindRec(QWidget *owner = nullptr);

    RadioGroup *rdgSelect() const { return m_rdgSelect; }
    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }

public slots:
    // Only the chosen item's edit shows, emptied and focused.
    void rdgSelectClick();

private:
    RadioGroup *m_rdgSelect;
    QLineEdit *m_edtName;
    QLineEdit *m_edtDesc;
};
