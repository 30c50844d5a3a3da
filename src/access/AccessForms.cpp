#include "access/AccessForms.h"

#include "access/TfrmDrGloSet.h"
#include "store/Station.h"
#include "ui/OpenerRegistry.h"

void RegisterAccessForms()
{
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
}
