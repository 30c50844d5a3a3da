#pragma once
// The "Data List": a list of names the operator ticks (departments, job
// titles, controllers, doors) for the transaction log report. The caller
// sets the caption, fills the items with their ticks, shows it modally and
// reads the ticks back only on OK. "Select All" ticks ("Yes") or unticks
// ("No") every item.

#include "ui/CheckListDialog.h"

class TCheckItemForm : public CheckListDialog
{
    Q_OBJECT
public:
    explicit TCheckItemForm(QWidget *owner = nullptr);

    QListWidget *CheckListBox() const { return checkList(); }

    void addItem(const QString &text, bool ticked) { addCheckEntry(text, ticked); }
};
