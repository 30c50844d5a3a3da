#pragma once
// The tick lists of the report forms (the data list, the transaction type
// lists): a list of entries the operator ticks, a "Select All" group under it
// whose "Yes" ticks and "No" unticks every entry, and OK and Cancel. The
// opener fills the list, shows it modally and reads the ticks back on OK.

#include "ui/PromptDialog.h"

class QListWidget;
class QListWidgetItem;
class RadioGroup;

class CheckListDialog : public PromptDialog
{
    Q_OBJECT
public:
    RadioGroup *rdgSelAll() const { return m_rdgSelAll; }

    // Adds an entry of text, ticked or not.
    QListWidgetItem *addCheckEntry(const QString &text, bool ticked);
    bool isTicked(int entry) const;

public slots:
    void rdgSelAllClick();

protected:
    // The list is named listName; the dialog opens at size.
    CheckListDialog(QWidget *owner, const char *listName, QSize size, Frame frame = FixedFrame, bool centred = true);

    QListWidget *checkList() const { return m_list; }

private:
    QListWidget *m_list;
    RadioGroup *m_rdgSelAll;
};
