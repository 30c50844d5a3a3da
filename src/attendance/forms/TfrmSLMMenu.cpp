/*
 * Builds a launcher menu whose buttons open the leave forms and the card user form. A button is
 * given either a factory that returns a new dialog, or a function that runs its form itself and
 * returns whether it was accepted. The second way serves the forms that need work around them, are
 * a shared instance or come from the opener registry.
 */
#include "attendance/forms/TfrmSLMMenu.h"

#include "attendance/forms/TCalculateLeaveBalanceForm.h"
#include "attendance/forms/TfrmLvApply.h"
#include "attendance/forms/TfrmLvBlkClr.h"
#include "attendance/forms/TfrmLvTypeSet.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"

#include <memory>

namespace {

// The leave application works with the common setting tables closed.
bool openLeaveApplication(QWidget *owner)
{
    TPortalisDB &db = Station::current()->portalisDB();
    db.CloseCommonSettingTables();
    bool accepted = false;
    {
        // The inner block destroys the form before the shared tables are opened again below.
        auto form = std::make_unique<TfrmLvApply>(owner);
        accepted = form->exec() == QDialog::Accepted;
    }
    try {
        // A failed reopening is shown but does not change the result: an accepted application
        // still returns true.
        db.OpenCommonSettingTables();
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
    }
    return accepted;
}

// The run-wide balance form is shown, never freed.
bool openLeaveBalance(QWidget *)
{
    return TCalculateLeaveBalanceForm::instance().exec() == QDialog::Accepted;
}

} // namespace

TfrmSLMMenu::TfrmSLMMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Leave Application Management Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmSLMMenu"));
    addButton({ QStringLiteral("spbLType"), QStringLiteral("Leave &Type"), 4, 2, 1,
        [](QWidget *o) -> QDialog * { return new TfrmLvTypeSet(o); }, {}, {} });
    addButton(
        { QStringLiteral("spbLApply"), QStringLiteral("Leave &Application"), 4, 2, 2, {}, openLeaveApplication, {} });
    addButton({ QStringLiteral("spbBLClear"), QStringLiteral("&Bulk Clear Leave List"), 4, 2, 3,
        [](QWidget *o) -> QDialog * { return new TfrmLvBlkClr(o); }, {}, {} });
    addButton(
        { QStringLiteral("spbReCom"), QStringLiteral("ReCompute &Leave Balance"), 4, 2, 4, {}, openLeaveBalance, {} });
    // The rights numbers 2, 2, 3 are those of the card user buttons in TfrmTAMMenu, not of the 4,
    // 2 group used above.
    addButton({ QStringLiteral("spbCardUser"), QStringLiteral("Card &User"), 2, 2, 3, {},
        [](QWidget *o) { return OpenRegistered(QStringLiteral("TfrmCardUser"), o); }, {} });
}
