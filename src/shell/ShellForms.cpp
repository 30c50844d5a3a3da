#include "shell/ShellForms.h"

#include "shell/TPortalisProMainForm.h"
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
    RegisterOpener(QStringLiteral("SystemSetting1"), [](QWidget *owner) {
        Station *station = stationOf(owner);
        if (!station)
            return false;
        TfrmSysSet form(*station, owner);
        return form.exec() == QDialog::Accepted;
    });
}
