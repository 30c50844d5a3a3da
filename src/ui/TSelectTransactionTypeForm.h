#pragma once
// The "Transaction Type List": a list of transaction types that the operator
// ticks, for the transaction reports and exports. The opener sets the
// caption, fills TransactionList (one entry per type, ticked or not), shows
// it modally and on OK reads the ticks back in the same order. "Select All"
// ticks ("Yes") or unticks ("No") every entry at once.

#include "ui/CheckListDialog.h"

class TSelectTransactionTypeForm : public CheckListDialog
{
    Q_OBJECT
public:
    explicit TSelectTransactionTypeForm(QWidget *owner = nullptr);

    QListWidget *TransactionList() const { return checkList(); }

    // Adds an entry of text, ticked or not.
    void addEntry(const QString &text, bool ticked) { addCheckEntry(text, ticked); }
    // Adds the entry of a transaction code: "[code] description", the
    // description from the code tables, trimmed, then translated.
    void addTransactionEntry(const QString &code, bool ticked);
    static QString transactionEntryText(const QString &code);
};
