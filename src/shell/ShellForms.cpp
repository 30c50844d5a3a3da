#include "shell/ShellForms.h"

#include "shell/FloorPlanSettingForms.h"
#include "shell/TPortalisProMainForm.h"
#include "shell/TfrmDoorOp.h"
#include "shell/TfrmSysSet.h"
#include "store/Station.h"
#include "ui/OpenerRegistry.h"

namespace {

Station *stationOf(QWidget *owner)
{
    if (auto *window = qobject_cast<TPortalisProMainForm *>(owner))
        return &window->station();
    return Station::current();
}

} // namespace

void RegisterShellForms()
{
    // The main menu has refused an empty door table before it gets here.
    RegisterOpener(QStringLiteral("DoorOperations1"), [](QWidget *owner) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        TfrmDoorOp form(*station, owner);
        form.Tag = 0;
        form.exec();
        return true;
    });
    RegisterItemOpener(QStringLiteral("TfrmDoorOp"), [](QWidget *owner, const QString &door) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        TfrmDoorOp form(*station, owner);
        form.SetSingleDoor(door);
        form.exec();
        return true;
    });
    RegisterOpener(QStringLiteral("SystemSetting1"), [](QWidget *owner) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        TfrmSysSet form(*station, owner);
        return form.exec() == QDialog::Accepted;
    });
    RegisterFloorPlanSettingForms();
}
