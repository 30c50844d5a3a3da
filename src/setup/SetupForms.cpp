#include "setup/SetupForms.h"

#include "setup/TR_CmdAccForm.h"
#include "setup/TR_DeptForm.h"
#include "setup/TR_JobForm.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmDept.h"
#include "setup/TfrmJob.h"
#include "setup/TimeForms.h"
#include "ui/FormRegistry.h"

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
    RegisterTimeSetForms();
    RegisterTimeZoneForms();
}
