#include "cards/CardFind.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/RadioGroup.h"
#include "ui/TFindCardForm.h"

bool FindCardUser(DbfTable &t, const QString &baseCaption, QWidget *owner)
{
    TFindCardForm dialog(owner);
    dialog.setWindowTitle(baseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int choice = dialog.CardDetailBox()->itemIndex();
    QString key = dialog.key();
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
    try {
        t.setIndex(before.isEmpty() ? QStringLiteral("I_CARDNO") : before);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
    }
    return true;
}
