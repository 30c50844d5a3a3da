#include "access/AccessForms.h"

#include "access/TR_AccLevelForm.h"
#include "access/TR_DoorIndForm.h"
#include "access/TR_DoorSetForm.h"
#include "access/TR_DrAccForm.h"
#include "access/TR_DrInterForm.h"
#include "access/TR_FlrAccForm.h"
#include "access/TR_FlrAccLevelForm.h"
#include "access/TR_FlrZoneForm.h"
#include "access/TSelectDoorAccessForm.h"
#include "access/TfrmDoor.h"
#include "access/TfrmDrAccSet.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmDrInterlockSet.h"
#include "access/TfrmFlrAccSet.h"
#include "access/TfrmFlrZoneSet.h"
#include "access/TfrmQInfoDoor.h"
#include "access/TfrmSltAccData.h"
#include "access/TfrmSltDrData.h"
#include "access/TfrmSltFaData.h"
#include "access/TfrmSltFzData.h"
#include "access/TfrmSysHardMenu.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "kit/PickRow.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TfrmSelData.h"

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
// controller file; a name it does not hold shows nothing. As a list to look
// at only, nothing is picked.
bool pickDoorOfController(QWidget *owner, const QString &controller, bool listOnly)
{
    const QString name = controller.trimmed();
    QString typeText;
    int bus = 0;
    int unit = 0;
    if (!name.isEmpty()) {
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
    }
    if (listOnly) {
        TfrmSltDrData list(owner);
        list.PresetCtlTag = name;
        list.PresetCModel = typeText;
        list.PresetBusNo = bus;
        list.PresetUnitNo = unit;
        list.showAsListOnly();
        list.exec();
        return true;
    }
    return TfrmSltDrData::PickDoor(owner, {}, name, typeText, bus, unit);
}

// The floor zone list opened on a zone; on OK the data module's floor zone
// table stands on the zone picked.
bool pickFloorZone(QWidget *owner, const QString &start)
{
    return PickRow<TfrmSltFzData>(owner, start, &TPortalisDB::FlrZoneTable, &TPortalisDB::OpenFlrZoneTable);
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
    return StandOnName(owner, &TPortalisDB::AccessTable, &TPortalisDB::OpenAccessTable, name);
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
        return PickRow<TfrmSltAccData>(owner, start, &TPortalisDB::AccessTable, &TPortalisDB::OpenAccessTable);
    };
    RegisterOpener(QStringLiteral("TfrmSltAccData"), [pickLevel](QWidget *owner) { return pickLevel(owner, {}); });
    RegisterItemOpener(QStringLiteral("TfrmSltAccData"), pickLevel);
    const auto pickWithDoors = [](QWidget *owner, const QString &start) {
        // A level that is not in the table opens the list on its first level.
        if (!start.isEmpty() && !positionLevel(start, owner)) {
            StationTable &levels = Station::current()->portalisDB().AccessTable;
            if (!levels.active())
                return false;
            try {
                levels.first();
            } catch (const DbfError &error) {
                ShowError(error.message(), owner);
                return false;
            }
        }
        TSelectDoorAccessForm picker(owner);
        return picker.exec() == QDialog::Accepted;
    };
    RegisterOpener(
        QStringLiteral("TSelectDoorAccessForm"), [pickWithDoors](QWidget *owner) { return pickWithDoors(owner, {}); });
    RegisterItemOpener(QStringLiteral("TSelectDoorAccessForm"), pickWithDoors);
}

// The floor access level list opened on a level (none: the first); on OK the
// data module's floor access table stands on the level picked.
bool pickFloorAccess(QWidget *owner, const QString &start)
{
    return PickRow<TfrmSltFaData>(owner, start, &TPortalisDB::FlrAccTable, &TPortalisDB::OpenFlrAccTable);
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
    RegisterItemOpener(QStringLiteral("TfrmSltDrData/Controller"),
        [](QWidget *owner, const QString &controller) { return pickDoorOfController(owner, controller, false); });
    // The same list to look at only: OK hidden, Cancel turned into Close.
    RegisterItemOpener(QStringLiteral("TfrmSltDrData/List"),
        [](QWidget *owner, const QString &controller) { return pickDoorOfController(owner, controller, true); });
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

    // Interlock groups, opened by the hardware setting menu, which reloads
    // the door names afterwards.
    RegisterSetupForm(QStringLiteral("Kx7DRINTER.DBF"), [](QWidget *owner) { return new TfrmDrInterlockSet(owner); });
    RegisterListingReport(QStringLiteral("Kx7DRINTER.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_DrInterForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("TfrmDrInterlockSet"),
        [](QWidget *owner) { return OpenSetupForm(QStringLiteral("Kx7DRINTER.DBF"), owner); });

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
    registerAccessLevelForms();
    // The door of the name given (the live door list and door operations).
    RegisterItemOpener(QStringLiteral("TfrmQInfoDoor"), [](QWidget *owner, const QString &door) {
        TfrmQInfoDoor dialog(owner);
        return dialog.ExecFor(door);
    });
}
