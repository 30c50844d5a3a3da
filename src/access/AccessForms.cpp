#include "access/AccessForms.h"

#include "access/TR_DoorIndForm.h"
#include "access/TR_DoorSetForm.h"
#include "access/TR_FlrAccForm.h"
#include "access/TR_FlrAccLevelForm.h"
#include "access/TR_FlrZoneForm.h"
#include "access/TfrmDoor.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmFlrAccSet.h"
#include "access/TfrmFlrZoneSet.h"
#include "access/TfrmSltDrData.h"
#include "access/TfrmSltFaData.h"
#include "access/TfrmSltFzData.h"
#include "access/TfrmSysHardMenu.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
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

// The door picker restricted to the doors of the controller named (blank:
// every door). The controller's position and type text come from the
// controller file; a name it does not hold shows nothing.
bool pickDoorOfController(QWidget *owner, const QString &controller)
{
    const QString name = controller.trimmed();
    if (name.isEmpty())
        return TfrmSltDrData::PickDoor(owner);
    QString typeText;
    int bus = 0;
    int unit = 0;
    try {
        DbfTable controllers;
        controllers.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), {}, DbfTable::ReadOnly);
        for (controllers.first(); !controllers.eof(); controllers.next()) {
            const auto field = [&controllers](const char *f) {
                return controllers.fieldByName(QLatin1String(f)).asString().trimmed();
            };
            if (field("T_NAME") != name)
                continue;
            typeText = ControllerTypeText(field("T_TYPE"), field("T_DMODE"));
            bus = field("T_BUSNO").toInt();
            unit = field("T_ADDR").toInt();
            break;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    if (typeText.isEmpty())
        return false;
    return TfrmSltDrData::PickDoor(owner, {}, name, typeText, bus, unit);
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

// The floor access level list opened on a level (none: the first); on OK the
// data module's floor access table stands on the level picked.
bool pickFloorAccess(QWidget *owner, const QString &start)
{
    QString picked;
    {
        // Freed before the table is opened: opening packs it, which needs the file to itself.
        TfrmSltFaData picker(owner);
        picker.StartValue = start;
        picker.StartMatch = TfrmSelData::Match::Exact;
        if (picker.exec() != QDialog::Accepted)
            return false;
        picked = picker.fieldValue(QStringLiteral("T_NAME"));
    }
    StationTable &t = PortalisDB().FlrAccTable;
    try {
        if (!t.active())
            PortalisDB().OpenFlrAccTable();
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
    RegisterListingReport(kDoorFile,
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_DoorSetForm(qryWork, owner); }, {} },
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_DoorIndForm(qryWork, owner); }, {} });
    const auto openDoorForm = [](QWidget *owner) { return OpenSetupForm(kDoorFile, owner); };
    RegisterOpener(QStringLiteral("sbDrIndiv"), openDoorForm);
    RegisterOpener(QStringLiteral("TfrmDoor"), openDoorForm);
    // On OK the data module's DoorTable stands on the door picked.
    RegisterOpener(QStringLiteral("TfrmSltDrData"), [](QWidget *owner) { return TfrmSltDrData::PickDoor(owner); });
    RegisterItemOpener(QStringLiteral("TfrmSltDrData"),
        [](QWidget *owner, const QString &start) { return TfrmSltDrData::PickDoor(owner, start); });
    RegisterItemOpener(QStringLiteral("TfrmSltDrData/Controller"), pickDoorOfController);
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

    // Floor access levels: the hardware setting menu's button, the floor
    // access list's Add New, its two listings ("List By"), and the list for
    // the card forms.
    const QString floorAccessFile = QStringLiteral("Kx7FACC.DBF");
    RegisterSetupForm(floorAccessFile, [](QWidget *owner) { return new TfrmFlrAccSet(owner); });
    RegisterListingReport(floorAccessFile,
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_FlrAccLevelForm(qryWork, owner); }, {} },
        { [](DbfQuery &, QObject *owner) { return new TR_FlrAccForm(owner); },
            [](ReportForm *form) -> DbfTable * { return &static_cast<TR_FlrAccForm *>(form)->tblFAccess(); } });
    RegisterOpener(QStringLiteral("TfrmFlrAccSet"),
        [floorAccessFile](QWidget *owner) { return OpenSetupForm(floorAccessFile, owner); });
    RegisterOpener(QStringLiteral("TfrmSltFaData"), [](QWidget *owner) { return pickFloorAccess(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltFaData"), pickFloorAccess);

    RegisterOpener(QStringLiteral("Hardware1"), [](QWidget *owner) {
        const auto menu = std::make_unique<TfrmSysHardMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
}
