#include "attendance/forms/AttendanceForms.h"

#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "ui/OpenerRegistry.h"

#include <memory>

void RegisterAttendanceForms()
{
    RegisterOpener(QStringLiteral("TRebuildTimeAttendanceForm"), [](QWidget *owner) {
        auto form = std::make_unique<TRebuildTimeAttendanceForm>(owner);
        return form->exec() == QDialog::Accepted;
    });
}
