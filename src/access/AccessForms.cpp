#include "access/AccessForms.h"

#include "access/TR_AccLevelForm.h"
#include "access/TR_DrAccForm.h"
#include "access/TSelectDoorAccessForm.h"
#include "access/TfrmDoor.h"
#include "access/TfrmDrAccSet.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmSltAccData.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TfrmSelData.h"

namespace {

const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

// The live door list and the polls name doors by the communication object's copy.
void reloadDoorNames()
{
    Station *station = Station::current();
    if (station && station->creationOrder().contains(QStringLiteral("communication object")))
        station->comm().LoadDoorNames();
}

// Door access levels: the rest of the program sees a changed level once its form has closed.
const QString kAccessFile = QStringLiteral("Kx7DACC.DBF");

void reloadAccessGroups()
{
    Station *station = Station::current();
    if (!station)
        return;
    try {
        station->portalisUtil().AccessGroupCache(1);
    } catch (const DbfError &error) {
        ShowError(error.message());
    }
}

// The data module's level table on the level of that name.
bool positionLevel(const QString &name, QWidget *owner)
{
    TPortalisDB &db = Station::current()->portalisDB();
    StationTable &t = db.AccessTable;
    try {
        if (!t.active())
            db.OpenAccessTable();
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        return t.findKey(name);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
}

void registerAccessLevelForms()
{
    RegisterSetupForm(
        kAccessFile, [](QWidget *owner) { return new TfrmDrAccSet(owner); }, reloadAccessGroups);
    const auto openLevels = [](QWidget *owner) { return OpenSetupForm(kAccessFile, owner); };
    RegisterOpener(QStringLiteral("spbDrAcc"), openLevels);
    RegisterOpener(QStringLiteral("TfrmDrAccSet"), openLevels);
    RegisterListingReport(kAccessFile,
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_AccLevelForm(qryWork, owner); }, {} },
        { [](DbfQuery &, QObject *owner) { return new TR_DrAccForm(owner); },
            [](ReportForm *form) { return &static_cast<TR_DrAccForm *>(form)->tblAccess(); } });

    // The pickers open on the caller's level and, on OK, leave the data
    // module's level table on the level picked.
    const auto pickLevel = [](QWidget *owner, const QString &start) {
        TfrmSltAccData picker(owner);
        picker.StartValue = start;
        picker.StartMatch = TfrmSelData::Match::Exact;
        const bool picked = picker.exec() == QDialog::Accepted;
        const QString name = picked ? picker.fieldValue(QStringLiteral("T_NAME")) : QString();
        if (!picked || name.isEmpty())
            return false;
        return positionLevel(name, owner);
    };
    RegisterOpener(QStringLiteral("TfrmSltAccData"), [pickLevel](QWidget *owner) { return pickLevel(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltAccData"), pickLevel);
    const auto pickWithDoors = [](QWidget *owner, const QString &start) {
        if (!start.isEmpty() && !positionLevel(start, owner))
            return false;
        TSelectDoorAccessForm picker(owner);
        return picker.exec() == QDialog::Accepted;
    };
    RegisterOpener(
        QStringLiteral("TSelectDoorAccessForm"), [pickWithDoors](QWidget *owner) { return pickWithDoors(owner, {}); });
    RegisterItemOpener(QStringLiteral("TSelectDoorAccessForm"), pickWithDoors);
}

} // namespace

void RegisterAccessForms()
{
    RegisterSetupForm(
        kDoorFile, [](QWidget *owner) { return new TfrmDoor(owner); }, reloadDoorNames);
    const auto openDoorForm = [](QWidget *owner) { return OpenSetupForm(kDoorFile, owner); };
    RegisterOpener(QStringLiteral("sbDrIndiv"), openDoorForm);
    RegisterOpener(QStringLiteral("TfrmDoor"), openDoorForm);
    // The tool bar button and the setting menus reload the system parameter
    // cache once the form has closed.
    RegisterOpener(QStringLiteral("sbDrGlob"), [](QWidget *owner) {
        Station *station = Station::current();
        if (!station)
            return false;
        TfrmDrGloSet form(*station, owner);
        form.exec();
        return true;
    });
    registerAccessLevelForms();
}
