/*
 * Registers the controller setup form, its listing report and the controller picker under the
 * names their openers ask for. The file name is the key shared by the form, the report and the
 * opener, and the picker's three entries all end in pickController, differing only in tag and
 * starting name.
 */
#include "setup/ControllerForms.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "kit/PickRow.h"
#include "setup/TR_ControllerForm.h"
#include "setup/TfrmController.h"
#include "setup/TfrmSltCtrData.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

namespace {

const QString kControllerFile = QStringLiteral("Kx7CTRLER.DBF");

void reloadControllers()
{
    try {
        // A table error is shown here and goes no further, so it does not reach whoever closed the
        // form; other exceptions still pass through.
        Station::current()->comm().LoadControllers();
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

// Shows the picker on start (none: the row ControllerTable stands on); on OK
// puts ControllerTable on the row picked.
bool pickController(QWidget *owner, int tag, QString start)
{
    StationTable &t = PortalisDB().ControllerTable;
    // The field is read only from an open table that stands on a record; otherwise start stays
    // empty.
    if (start.isEmpty() && t.active() && t.hasRecord())
        start = t.fieldByName(QStringLiteral("T_NAME")).asString();
    return PickRow<TfrmSltCtrData>(owner, start, &TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables,
        [tag](TfrmSltCtrData &picker) { picker.setTag(tag); });
}

} // namespace

void RegisterControllerForms()
{
    RegisterSetupForm(
        kControllerFile, [](QWidget *owner) { return new TfrmController(owner); }, reloadControllers);
    RegisterListingReport(kControllerFile,
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_ControllerForm(qryWork, owner); }, {} });
    // Opens through the registered entry rather than creating the form directly, so the reload
    // registered with it applies on this route too.
    RegisterOpener(
        QStringLiteral("TfrmController"), [](QWidget *owner) { return OpenSetupForm(kControllerFile, owner); });
    RegisterOpener(QStringLiteral("TfrmSltCtrData"), [](QWidget *owner) { return pickController(owner, 0, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltCtrData"),
        [](QWidget *owner, const QString &start) { return pickController(owner, 0, start); });
    // A plain opener receives only the owner, so the tag is carried by a name of its own.
    RegisterOpener(QStringLiteral("TfrmSltCtrData/Tag1"), [](QWidget *owner) { return pickController(owner, 1, {}); });
}
