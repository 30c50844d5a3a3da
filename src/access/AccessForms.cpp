#include "access/AccessForms.h"

#include "access/TfrmDoor.h"
#include "access/TfrmDrGloSet.h"
#include "access/TfrmQInfoDoor.h"
#include "comm/commsys/TCommSys.h"
#include "store/Station.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

namespace {

const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

// The live door list and the polls name doors by the communication object's copy.
void reloadDoorNames()
{
    Station *station = Station::current();
    if (station && station->creationOrder().contains(QStringLiteral("communication object")))
        station->comm().LoadDoorNames();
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
    // The live door list and door operations make the door current first.
    RegisterItemOpener(QStringLiteral("TfrmQInfoDoor"), [](QWidget *owner, const QString &) {
        TfrmQInfoDoor dialog(owner);
        dialog.exec();
        return true;
    });
}
