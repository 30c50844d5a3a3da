/*
 * Sets up the shared check list as "Data List", 320 by 400.
 */
#include "logs/TCheckItemForm.h"

TCheckItemForm::TCheckItemForm(QWidget *owner)
    : CheckListDialog(owner, "CheckListBox", QSize(320, 400))
{
    setObjectName(QStringLiteral("CheckItemForm"));
    setWindowTitle(QStringLiteral("Data List"));
}
