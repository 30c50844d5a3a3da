/*
 * Builds the three pages of hardware buttons. Each button carries its item right, an opener that
 * finds the form by a registry key, and an optional reload to run after the form has closed. The
 * reloads share one wrapper that looks up the current station and reports table errors. Those that
 * touch the communication object first check that the station has created it.
 */
#include "access/TfrmSysHardMenu.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisUtil.h"
#include "ui/OpenerRegistry.h"

#include <QTabWidget>

namespace {

// The key is copied into a string the lambda owns, and the registry is asked only when the button
// is used, so a form need not be registered when the menu is built.
FormOpener opener(const char *key)
{
    const QString name = QLatin1String(key);
    return [name](QWidget *owner) { return OpenRegistered(name, owner); };
}

// A reload that fails says why and leaves the menu open.
std::function<void()> guarded(std::function<void(Station &)> reload)
{
    return [reload = std::move(reload)] {
        // Looked up at each run and not kept, since the station may be absent by then; without one
        // the reload is skipped.
        Station *station = Station::current();
        if (!station)
            return;
        try {
            reload(*station);
        } catch (const DbfError &error) {
            ShowError(error.message());
        }
    };
}

std::function<void()> reloadControllers()
{
    return guarded([](Station &s) {
        // The communication object is used only once the station lists it as created; before that
        // there are no controller slots to refresh and the reload does nothing.
        if (s.creationOrder().contains(QStringLiteral("communication object")))
            s.comm().LoadControllers();
    });
}

std::function<void()> reloadDoorNames()
{
    return guarded([](Station &s) {
        if (s.creationOrder().contains(QStringLiteral("communication object")))
            s.comm().LoadDoorNames();
    });
}

} // namespace

TfrmSysHardMenu::TfrmSysHardMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Hardware Setting Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmSysHardMenu"));
    // The time set and time zone openers are their tables' setup forms, which
    // reload the cache when they close; so are the controller and door forms.
    const LauncherButton timeSet { QStringLiteral("spbTimeSet"), QStringLiteral("&Time Set"), 2, 1, 1, {},
        opener("sbTimeSet"), {} };
    const LauncherButton timeZone { QStringLiteral("spbTimeZone"), QStringLiteral("Time &Zone"), 2, 1, 2, {},
        opener("sbTimeZone"), {} };

    // Call order places the buttons: each addButton belongs to the page added last before it.
    addPage(QStringLiteral("tbsController"), QStringLiteral("Controller"));
    pages()->setObjectName(QStringLiteral("pgcSysHardware"));
    addButton(
        { QStringLiteral("spbController"), QStringLiteral("C&ontroller"), 1, 2, 1, {}, opener("TfrmController"), {} });
    addButton(
        { QStringLiteral("spbEvnRelay"), QStringLiteral("&Event Relay"), 1, 2, 2, {}, opener("TfrmEvnRelay"), {} });
    // Site codes have no reload of their own form, so the menu reloads the controllers here; the
    // controller button above leaves its reload empty because its form does that itself.
    addButton({ QStringLiteral("spbSite"), QStringLiteral("&Site Code"), 1, 2, 3, {}, opener("TfrmSiteSet"),
        reloadControllers() });
    addButton(timeSet);
    addButton(timeZone);

    addPage(QStringLiteral("tbsDoor"), QStringLiteral("Door"));
    addButton({ QStringLiteral("spbDoor"), QStringLiteral("&Door"), 1, 3, 1, {}, opener("TfrmDoor"), {} });
    addButton({ QStringLiteral("spbDrGlob"), QStringLiteral("&Global Door"), 1, 3, 2, {}, opener("sbDrGlob"),
        guarded([](Station &s) { s.portalisUtil().LoadSystemParams(); }) });
    // The numbers 1, 3, 3 are the same item right that the door access picker tests for its Add
    // New, so both ways to this form open and close together.
    addButton({ QStringLiteral("spbDrAcc"), QStringLiteral("Door &Accessibility"), 1, 3, 3, {}, opener("TfrmDrAccSet"),
        guarded([](Station &s) { s.portalisUtil().AccessGroupCache(1); }) });
    addButton({ QStringLiteral("spbDrInter"), QStringLiteral("Door &Interlocking Group"), 1, 3, 4, {},
        opener("TfrmDrInterlockSet"), reloadDoorNames() });
    // A copy keeps the caption, right and opener of the first button; only the object name
    // changes, so that the two can be told apart by name.
    LauncherButton timeSet2 = timeSet;
    timeSet2.name = QStringLiteral("spbTimeSet2");
    addButton(timeSet2);
    LauncherButton timeZone2 = timeZone;
    timeZone2.name = QStringLiteral("spbTimeZone2");
    addButton(timeZone2);

    addPage(QStringLiteral("tbsFloor"), QStringLiteral("Floor"));
    addButton(
        { QStringLiteral("spbFlrZone"), QStringLiteral("&Floor Zone"), 1, 4, 1, {}, opener("TfrmFlrZoneSet"), {} });
    addButton({ QStringLiteral("spbFlrAcc"), QStringLiteral("Floor A&ccessibility"), 1, 4, 2, {},
        opener("TfrmFlrAccSet"), {} });

    // Opens the menu on the Controller page, whatever page the building of the buttons left
    // current.
    pages()->setCurrentIndex(0);
}
