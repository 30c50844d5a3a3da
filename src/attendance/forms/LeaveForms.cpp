/*
 * Fills the registries through which the rest of the program opens leave forms by name. Most
 * entries build a new form for each call and run it modally. The balance form is one shared
 * instance, and the setup form and the listing are handed back to the caller instead of being run.
 */
#include "attendance/forms/LeaveForms.h"

#include "attendance/forms/TCalculateLeaveBalanceForm.h"
#include "attendance/forms/TR_LeaveTypeForm.h"
#include "attendance/forms/TfrmLvApply.h"
#include "attendance/forms/TfrmLvBlkClr.h"
#include "attendance/forms/TfrmLvTypeSet.h"
#include "attendance/forms/TfrmSLMMenu.h"
#include "attendance/forms/TfrmSltLvTypData.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

// Makes an opener that holds the form only for the call: it is destroyed once exec() returns, and
// the result is true only when it was accepted.
template<class Form> FormOpener opener()
{
    return [](QWidget *owner) {
        auto form = std::make_unique<Form>(owner);
        return form->exec() == QDialog::Accepted;
    };
}

} // namespace

void RegisterLeaveForms()
{
    RegisterOpener(QStringLiteral("StaffLeave1"), opener<TfrmSLMMenu>());
    RegisterOpener(QStringLiteral("TfrmSLMMenu"), opener<TfrmSLMMenu>());
    RegisterOpener(QStringLiteral("TfrmLvTypeSet"), opener<TfrmLvTypeSet>());
    RegisterOpener(QStringLiteral("TfrmSltLvTypData"), opener<TfrmSltLvTypData>());
    RegisterOpener(QStringLiteral("TfrmLvApply"), opener<TfrmLvApply>());
    RegisterOpener(QStringLiteral("TfrmLvBlkClr"), opener<TfrmLvBlkClr>());
    RegisterOpener(QStringLiteral("TCalculateLeaveBalanceForm"),
        [](QWidget *) { return TCalculateLeaveBalanceForm::instance().exec() == QDialog::Accepted; });
    RegisterSetupForm(QStringLiteral("Kx7LVTYPE.DBF"), [](QWidget *owner) { return new TfrmLvTypeSet(owner); });
    RegisterListingReport(QStringLiteral("Kx7LVTYPE.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_LeaveTypeForm(qryWork, owner); }, {} });
}
