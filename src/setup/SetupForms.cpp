#include "setup/SetupForms.h"

#include "setup/TR_CmdAccForm.h"
#include "setup/TR_DeptForm.h"
#include "setup/TR_JobForm.h"
#include "setup/TR_SysUserForm.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmDept.h"
#include "setup/TfrmJob.h"
#include "setup/TfrmSysSoftMenu.h"
#include "setup/TfrmSysUser.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

// The software users and the software setting menu ("Software Setting").
void RegisterSoftwareUserForms()
{
    RegisterSetupForm(QStringLiteral("Kx7SYSUSER.DBF"), [](QWidget *owner) { return new TfrmSysUser(owner); });
    RegisterListingReport(QStringLiteral("Kx7SYSUSER.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_SysUserForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("Software1"), [](QWidget *owner) {
        const auto menu = std::make_unique<TfrmSysSoftMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
}

} // namespace

void RegisterSetupForms()
{
    RegisterSetupForm(QStringLiteral("Kx7DEPART.DBF"), [](QWidget *owner) { return new TfrmDept(owner); });
    RegisterSetupForm(QStringLiteral("Kx7JOB.DBF"), [](QWidget *owner) { return new TfrmJob(owner); });
    RegisterSetupForm(QStringLiteral("Kx7MENU.DBF"), [](QWidget *owner) { return new TfrmCmdAcc(owner); });
    RegisterListingReport(QStringLiteral("Kx7DEPART.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_DeptForm(qryWork, owner); }, {} });
    RegisterListingReport(QStringLiteral("Kx7JOB.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_JobForm(qryWork, owner); }, {} });
    RegisterListingReport(QStringLiteral("Kx7MENU.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_CmdAccForm(qryWork, owner); }, {} });
    RegisterSoftwareUserForms();
}
