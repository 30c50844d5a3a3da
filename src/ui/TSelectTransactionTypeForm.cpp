/*
 * Adapts the general check list to transaction types. An entry made from a code gets its text from
 * transactionEntryText and then goes through the same addEntry as an entry given as plain text.
 */
#include "ui/TSelectTransactionTypeForm.h"

#include "store/CodeTables.h"
#include "store/Translate.h"
#include "ui/RadioGroup.h"

#include <QListWidget>

TSelectTransactionTypeForm::TSelectTransactionTypeForm(QWidget *owner)
    // Resizable and left where it was designed to open, unlike the other prompts.
    : CheckListDialog(owner, "TransactionList", QSize(420, 400), MaximizableFrame, false)
{
    setObjectName(QStringLiteral("SelectTransactionTypeForm"));
    setWindowTitle(QStringLiteral("Transaction Type List"));

    QListWidget *list = checkList();
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    list->setPalette(palette);
    rdgSelAll()->setItemIndex(0);
}

QString TSelectTransactionTypeForm::transactionEntryText(const QString &code)
{
    // Giving both values to one arg call fills the markers in a single pass, so a "%1" inside a
    // description stays as it is. Trimming first hands Translate the text without padding.
    return QStringLiteral("[%1] %2").arg(code, Translate(DescribeCode(code).trimmed()));
}

void TSelectTransactionTypeForm::addTransactionEntry(const QString &code, bool ticked)
{
    addEntry(transactionEntryText(code), ticked);
}
