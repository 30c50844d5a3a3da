/*
 * Asks for a search key and moves the card user table to the matching row. The dialog's choice
 * picks the index for the search, the former index is then restored, and the form's grid is
 * reloaded and brought to the table's row.
 */
#include "cards/CardFind.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "kit/SetupForm.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"
#include "ui/TableGrid.h"

bool FindCardUser(DbfTable &t, const QString &baseCaption, QWidget *owner)
{
    TFindCardForm dialog(owner);
    dialog.setWindowTitle(baseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int choice = dialog.CardDetailBox()->itemIndex();
    QString key = dialog.key();
    // Any choice other than 1 or 2 searches by card number.
    const QString index = choice == 1 ? QStringLiteral("I_STAFFC")
        : choice == 2                 ? QStringLiteral("I_STAFFN")
                                      : QStringLiteral("I_CARDNO");
    if (choice != 1 && choice != 2)
        key = PadString(true, 10, key.trimmed(), u'0');
    const QString before = t.indexName();
    try {
        t.setIndex(index);
        if (!t.findKey(key)) {
            ShowError(QStringLiteral("No record found!"), owner);
            if (!key.trimmed().isEmpty())
                t.findNearest(key);
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
    }
    // A separate try block restores the index even when the search raised an error. A table that
    // had none is left on I_CARDNO.
    try {
        t.setIndex(before.isEmpty() ? QStringLiteral("I_CARDNO") : before);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
    }
    // True means only that the dialog was accepted, even if nothing was found.
    return true;
}

bool FindCardUserOnForm(SetupForm &form)
{
    StationTable &t = form.table();
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), &form);
        return false;
    }
    if (FindCardUser(t, form.BaseCaption, &form)) {
        try {
            form.grid()->reload();
        } catch (const DbfError &error) {
            ShowError(error.message(), &form);
        }
        form.grid()->followTable();
    }
    // After a cancelled dialog this is still true, as the table has kept its record.
    return t.hasRecord();
}
