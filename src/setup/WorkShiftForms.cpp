#include "setup/WorkShiftForms.h"

#include "dbase/DbfError.h"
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
    QString picked;
    {
        // Freed before the table is opened: the list holds a handle of its own.
        TfrmSltWSData picker(owner);
        picker.StartValue = start;
        picker.StartMatch = TfrmSelData::Match::Exact;
        if (picker.exec() != QDialog::Accepted)
            return false;
        picked = picker.fieldValue(QStringLiteral("T_NAME"));
    }
    TPortalisDB &db = Station::current()->portalisDB();
    StationTable &t = db.TimeAttSettingListTable;
    try {
        if (!t.active())
            db.OpenShiftTable();
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        return !picked.isEmpty() && t.findKey(picked);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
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
