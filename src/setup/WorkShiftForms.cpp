#include "setup/WorkShiftForms.h"

#include "kit/PickRow.h"
#include "setup/TR_WorkShiftForm.h"
#include "setup/TfrmSltWSData.h"
#include "setup/TfrmWorkShift.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

namespace {

const QString kShiftFile = QStringLiteral("Kx7SHIFT.DBF");

// Shows the list on start; on OK puts the data module's shift table on the shift picked.
bool pickShift(QWidget *owner, const QString &start)
{
    return PickRow<TfrmSltWSData>(owner, start, &TPortalisDB::TimeAttSettingListTable, &TPortalisDB::OpenShiftTable);
}

} // namespace

void RegisterWorkShiftForms()
{
    RegisterSetupForm(kShiftFile, [](QWidget *owner) { return new TfrmWorkShift(owner); });
    RegisterListingReport(
        kShiftFile, { [](DbfQuery &qryWork, QObject *owner) { return new TR_WorkShiftForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("TfrmWorkShift"), [](QWidget *owner) { return OpenSetupForm(kShiftFile, owner); });
    RegisterOpener(QStringLiteral("TfrmSltWSData"), [](QWidget *owner) { return pickShift(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltWSData"), pickShift);
    // The list to look at only: nothing is picked.
    RegisterOpener(QStringLiteral("TfrmSltWSData/View"), [](QWidget *owner) {
        TfrmSltWSData list(owner);
        list.showAsListOnly();
        list.exec();
        return true;
    });
}
