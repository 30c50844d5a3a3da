/*
 * Registers the map table's report maker under its file name, and an opener that runs the map form
 * modally and answers true once it closes.
 */
#include "shell/FloorPlanSettingForms.h"

#include "shell/TConfigureMapForm.h"
#include "shell/TPortalisProMainForm.h"
#include "shell/TR_FlrPlanForm.h"
#include "store/Station.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

void RegisterFloorPlanSettingForms()
{
    RegisterListingReport(QStringLiteral("Kx7MAP.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_FlrPlanForm(qryWork, owner); }, {} });
    // The main menu reloads the monitor's maps once the form has closed.
    RegisterOpener(QStringLiteral("FloorPlanSetting1"), [](QWidget *owner) {
        // An owner of another class, or none, falls back to the current station; without one, no
        // form is built.
        Station *station = nullptr;
        if (auto *window = qobject_cast<TPortalisProMainForm *>(owner))
            station = &window->station();
        else
            station = Station::current();
        if (!station)
            return false;
        TConfigureMapForm form(*station, owner);
        form.exec();
        return true;
    });
}
