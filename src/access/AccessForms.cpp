#include "access/AccessForms.h"

#include "access/TR_FlrZoneForm.h"
#include "access/TfrmDoor.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmFlrZoneSet.h"
#include "access/TfrmSltFzData.h"
#include "access/TfrmSysHardMenu.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

// The live door list and the polls name doors by the communication object's copy.
void reloadDoorNames()
{
    Station *station = Station::current();
    if (station && station->creationOrder().contains(QStringLiteral("communication object")))
        station->comm().LoadDoorNames();
}

// The floor zone list opened on a zone; on OK the data module's floor zone
// table stands on the zone picked.
bool pickFloorZone(QWidget *owner, const QString &start)
{
    QString picked;
    {
        // Freed before the table is opened: opening packs it, which needs the file to itself.
        TfrmSltFzData picker(owner);
        picker.StartValue = start;
        picker.StartMatch = TfrmSelData::Match::Exact;
        if (picker.exec() != QDialog::Accepted)
            return false;
        picked = picker.fieldValue(QStringLiteral("T_NAME"));
    }
    StationTable &t = PortalisDB().FlrZoneTable;
    try {
        if (!t.active())
            PortalisDB().OpenFlrZoneTable();
        if (t.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
            t.setIndex(QStringLiteral("I_NAME"));
        return !picked.isEmpty() && t.findKey(picked);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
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

    // Floor zones: the floor zone list's Add New, its listing, the hardware
    // setting menu's button; and the hardware setting menu itself, after
    // which the main window refreshes its controller and door lists.
    RegisterSetupForm(QStringLiteral("Kx7FZONE.DBF"), [](QWidget *owner) { return new TfrmFlrZoneSet(owner); });
    RegisterListingReport(QStringLiteral("Kx7FZONE.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_FlrZoneForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("TfrmFlrZoneSet"),
        [](QWidget *owner) { return OpenSetupForm(QStringLiteral("Kx7FZONE.DBF"), owner); });
    RegisterItemOpener(QStringLiteral("TfrmSltFzData"), pickFloorZone);
    RegisterOpener(QStringLiteral("Hardware1"), [](QWidget *owner) {
        const auto menu = std::make_unique<TfrmSysHardMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
}
