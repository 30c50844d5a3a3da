#pragma once
// The "Data List": a list of names the operator ticks (departments, job
// titles, controllers, doors) for the transaction log report. The caller
// sets the caption, fills the items with their ticks, shows it modally and
// reads the ticks back only on OK. "Select All" ticks ("Yes") or unticks
// ("No") every item.

#include "ui/PromptDialog.h"

class QListWidget;
class RadioGroup;

class TCheckItemForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TCheckItemForm(QWidget *owner = nullptr);

    QListWidget *CheckListBox() const { return m_list; }
    RadioGroup *rdgSelAll() const { return m_rdgSelAll; }

    void addItem(const QString &text, bool ticked);
    bool isTicked(int item) const;

public slots:
    void rdgSelAllClick();

private:
    QListWidget *m_list;
    RadioGroup *m_rdgSelAll;
};
