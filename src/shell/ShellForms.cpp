/*
 * Fills the opener registry with callbacks under text keys, so that a form can be opened by key
 * without its class being known to the caller. The callbacks capture nothing: the station is
 * looked up when one is called, not at registration. The dialogs built here live on the stack and
 * are gone when their opener returns.
 */
#include "shell/ShellForms.h"

#include "shell/CardInfo.h"
#include "shell/FloorPlanSettingForms.h"
#include "shell/TfrmQInfoCard.h"

#include "shell/TPortalisProMainForm.h"
#include "shell/TfrmDoorOp.h"
#include "shell/TfrmSysSet.h"
#include "store/Station.h"
#include "ui/OpenerRegistry.h"

#include <QToolButton>

namespace {

// A null owner, or one that is not the main window, fails the cast and gets the current station,
// which the openers still test for null.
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
        // True says that the form was shown, whatever the operator did in it.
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
        // Unlike the door openers, false here can also mean that the dialog was shown and not
        // accepted.
        return form.exec() == QDialog::Accepted;
    });
    RegisterFloorPlanSettingForms();
    // The card quick setting on the card of the number given.
    RegisterItemOpener(kQuickCardForm, [](QWidget *owner, const QString &card) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        TfrmQInfoCard form(*station, owner);
        return form.ExecFor(card);
    });
    RegisterOpener(QStringLiteral("sbFindCard"), [](QWidget *owner) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        auto *window = qobject_cast<TPortalisProMainForm *>(owner);
        // isVisibleTo ignores whether the window itself is shown; without a main window as owner
        // the argument is false.
        LocateCardHolder(*station, owner, window && window->OnlinePhotoButton()->isVisibleTo(window));
        return true;
    });
}
