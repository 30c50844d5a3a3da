/*
 * Fills the shared registries with this subsystem's dialogs: factories for setup forms and listing
 * reports keyed by table file name, and openers keyed by a string. The lambdas do the building,
 * each making its form for the owner it is handed when it is called. Two templates serve the
 * common openers: one shows a form modally, the other runs a picker against a table of the data
 * module. The public function registers some tables itself and leaves the rest to one helper for
 * each group of forms.
 */
#include "setup/SetupForms.h"

#include "kit/PickRow.h"
#include "setup/ControllerForms.h"
#include "setup/TEditTimeSetIntervalForm.h"
#include "setup/TR_CmdAccForm.h"
#include "setup/TR_DeptForm.h"
#include "setup/TR_EvnRelayForm.h"
#include "setup/TR_JobForm.h"
#include "setup/TR_SiteForm.h"
#include "setup/TR_SysUserForm.h"
#include "setup/TfrmCmdAcc.h"
#include "setup/TfrmDept.h"
#include "setup/TfrmEvnRelay.h"
#include "setup/TfrmJob.h"
#include "setup/TfrmQInfoCtrl.h"
#include "setup/TfrmSiteSet.h"
#include "setup/TfrmSltEvnData.h"
#include "setup/TfrmSltSiteData.h"
#include "setup/TfrmSysSoftMenu.h"
#include "setup/TfrmSysUser.h"
#include "setup/TimeForms.h"
#include "setup/TimeSettingForms.h"
#include "setup/WorkShiftForms.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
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
    // Gives true only when the menu was accepted. The unique_ptr destroys the menu on return, so
    // it does not stay behind as a child of the owner.
    RegisterOpener(QStringLiteral("Software1"), [](QWidget *owner) {
        const auto menu = std::make_unique<TfrmSysSoftMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
}

// A picker opened through the opener registry starts on the row the data
// module's table stands on and, on OK, leaves that table on the row picked.
template<typename Picker> bool pickInto(QWidget *owner, StationTable TPortalisDB::*table, void (TPortalisDB::*open)())
{
    // The table comes as a pointer to member, so it is looked up in the data module when the
    // opener runs, not when it is registered.
    StationTable &t = PortalisDB().*table;
    // An inactive table, or one that stands on no record, gives an empty start name. active() is
    // tested first, so the record and the field are touched only on an active table.
    const QString start = t.active() && t.hasRecord() ? t.fieldByName(QStringLiteral("T_NAME")).asString() : QString();
    return PickRow<Picker>(owner, start, table, open);
}

// For forms that hand back no choice: the result of exec() is dropped, so true means that the
// dialog was shown, not that it was accepted.
template<typename Form> bool openModal(QWidget *owner)
{
    Form form(owner);
    form.exec();
    return true;
}

void RegisterSiteForms()
{
    RegisterSetupForm(QStringLiteral("Kx7SITE.DBF"), [](QWidget *owner) { return new TfrmSiteSet(owner); });
    RegisterListingReport(QStringLiteral("Kx7SITE.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_SiteForm(qryWork, owner); }, {} });
    // The same form can be reached in two ways: by table name through a factory that returns it,
    // and by class name through an opener that runs it until it closes.
    RegisterOpener(QStringLiteral("TfrmSiteSet"), openModal<TfrmSiteSet>);
    RegisterOpener(QStringLiteral("TfrmSltSiteData"), [](QWidget *owner) {
        return pickInto<TfrmSltSiteData>(owner, &TPortalisDB::SiteTable, &TPortalisDB::OpenSiteTable);
    });
}

void RegisterEventRelayForms()
{
    RegisterSetupForm(QStringLiteral("Kx7EVNRELAY.DBF"), [](QWidget *owner) { return new TfrmEvnRelay(owner); });
    RegisterListingReport(QStringLiteral("Kx7EVNRELAY.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_EvnRelayForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("TfrmEvnRelay"), openModal<TfrmEvnRelay>);
    // The picker, the table and the open method must belong together; the compiler does not notice
    // a table paired with the open method of another.
    RegisterOpener(QStringLiteral("TfrmSltEvnData"), [](QWidget *owner) {
        return pickInto<TfrmSltEvnData>(owner, &TPortalisDB::EventRelayTable, &TPortalisDB::OpenEventRelayTable);
    });
}

} // namespace

void RegisterSetupForms()
{
    RegisterSetupForm(QStringLiteral("Kx7DEPART.DBF"), [](QWidget *owner) { return new TfrmDept(owner); });
    RegisterSetupForm(QStringLiteral("Kx7JOB.DBF"), [](QWidget *owner) { return new TfrmJob(owner); });
    // The listing report for this table is registered below under the same key. The two strings
    // must stay alike for one table name to lead to both.
    RegisterSetupForm(QStringLiteral("Kx7MENU.DBF"), [](QWidget *owner) { return new TfrmCmdAcc(owner); });
    RegisterListingReport(QStringLiteral("Kx7DEPART.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_DeptForm(qryWork, owner); }, {} });
    RegisterListingReport(QStringLiteral("Kx7JOB.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_JobForm(qryWork, owner); }, {} });
    RegisterListingReport(QStringLiteral("Kx7MENU.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_CmdAccForm(qryWork, owner); }, {} });
    RegisterSoftwareUserForms();
    RegisterSiteForms();
    RegisterEventRelayForms();
    RegisterTimeSetForms();
    RegisterTimeZoneForms();
    RegisterTimeSettingForms();
    RegisterControllerForms();
    RegisterWorkShiftForms();
    // The controller of the name given; the live controller list reloads
    // the controller slots and its list after the dialog closes.
    RegisterItemOpener(QStringLiteral("TfrmQInfoCtrl"), [](QWidget *owner, const QString &controller) {
        // Unlike the openers above, this one is told which item to work on, and the result of
        // ExecFor is passed on as its own.
        TfrmQInfoCtrl dialog(owner);
        return dialog.ExecFor(controller);
    });
    // Edit is static and builds its own dialog for each call, so a plain function pointer is
    // enough and no form is kept alive between calls.
    SetIntervalEditor(&TEditTimeSetIntervalForm::Edit);
}
