#include "shell/ShellForms.h"

#include "shell/TfrmDoorOp.h"
#include "store/Station.h"
#include "ui/OpenerRegistry.h"

void RegisterShellForms()
{
    // The main menu has refused an empty door table before it gets here.
    RegisterOpener(QStringLiteral("DoorOperations1"), [](QWidget *owner) {
        Station *station = Station::current();
        if (!station)
            return false;
        TfrmDoorOp form(*station, owner);
        form.Tag = 0;
        form.exec();
        return true;
    });
    RegisterItemOpener(QStringLiteral("TfrmDoorOp"), [](QWidget *owner, const QString &door) {
        Station *station = Station::current();
        if (!station)
            return false;
        TfrmDoorOp form(*station, owner);
        form.SetSingleDoor(door);
        form.exec();
        return true;
    });
}
