/*
 * Sets up the shared record picker for the role table and adds one behaviour: a blank search text
 * sends the list to its first row. The edit's textChanged signal and the key filter both lead to
 * toFirstWhenBlank, which moves the table and then has the grid follow. Pick runs the dialog and
 * returns the chosen name or nothing.
 */
#include "setup/TfrmFindSelCmdAcc.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "ui/TableGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

TfrmFindSelCmdAcc::TfrmFindSelCmdAcc(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmFindSelCmdAcc"));
    setWindowTitle(QStringLiteral("Command Accessibility List"));
    TableName = QStringLiteral("Kx7MENU.DBF");
    SortFieldName = QStringLiteral("T_NAME");
    StartMatch = Match::Nearest;
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") } });
    searchEdit()->setObjectName(QStringLiteral("edtAccLvl"));
    searchEdit()->setMaxLength(8);
    showAddNew(ItemRight(1, 1, 2));
    connect(searchEdit(), &QLineEdit::textChanged, this, &TfrmFindSelCmdAcc::toFirstWhenBlank);
}

void TfrmFindSelCmdAcc::toFirstWhenBlank()
{
    // The shared picker ignores a blank text; this list goes to its first role.
    if (!searchEdit()->text().trimmed().isEmpty() || !tblSelData().isOpen())
        return;
    try {
        tblSelData().first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // The table was moved directly, not through the grid, so the grid has to catch up.
    static_cast<TableGrid *>(dbgSelData())->followTable();
}

bool TfrmFindSelCmdAcc::eventFilter(QObject *watched, QEvent *event)
{
    // A key that leaves a blank text as it is, such as Backspace in an empty edit, emits no
    // textChanged, so it is caught here.
    if (watched == searchEdit() && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        toFirstWhenBlank();
    return TfrmSelData::eventFilter(watched, event);
}

std::optional<QString> TfrmFindSelCmdAcc::Pick(const QString &role, QWidget *owner)
{
    TfrmFindSelCmdAcc form(owner);
    form.StartValue = role;
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK on a list without a current row counts as no choice, as Cancel does.
    if (!form.tblSelData().isOpen() || !form.tblSelData().hasRecord())
        return std::nullopt;
    return form.fieldValue(QStringLiteral("T_NAME"));
}
