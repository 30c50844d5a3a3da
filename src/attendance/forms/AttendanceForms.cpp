/*
 * Ties each attendance form class to the text key under which the opener registry can create and
 * run it. RegisterAttendanceForms goes through the forms one by one with the registerForm
 * template, and hands over to the leave forms' and the menu's own registration functions. No form
 * is built at that time; each opener builds its form when it is called.
 */
#include "attendance/forms/AttendanceForms.h"

#include "attendance/forms/LeaveForms.h"
#include "attendance/forms/TMasterTimeAttMonthlyReportForm.h"
#include "attendance/forms/TMonthlyTimeAttForm.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "attendance/forms/TSpecialMonthlyForm.h"
#include "attendance/forms/TTimeAttMonthlyReportForm.h"
#include "attendance/forms/TTimeAttendanceForm.h"
#include "attendance/forms/TViewCardAttForm.h"
#include "attendance/forms/TViewTimeAttForm.h"
#include "attendance/forms/TViewTimeAttMasterForm.h"
#include "attendance/forms/TViewTimeAttMonthlyMasterForm.h"
#include "attendance/forms/TfrmTAMMenu.h"
#include "ui/OpenerRegistry.h"

#include <memory>

namespace {

// Form needs a constructor that takes the owner widget alone, and a exec() as QDialog has it.
template<class Form> void registerForm(const QString &key)
{
    // The opener blocks until the dialog ends and gives true just for Accepted. The unique_ptr
    // destroys the form on return, so the owner does not gather closed dialogs as children, and
    // each opening starts with a new form.
    RegisterOpener(key, [](QWidget *owner) {
        auto form = std::make_unique<Form>(owner);
        return form->exec() == QDialog::Accepted;
    });
}

} // namespace

void RegisterAttendanceForms()
{
    registerForm<TRebuildTimeAttendanceForm>(QStringLiteral("TRebuildTimeAttendanceForm"));
    // The main window's daily attendance button; its steps around the form
    // (the common setting tables closed and opened again) are the menu's.
    registerForm<TViewTimeAttForm>(QStringLiteral("sbDailyTA"));
    // The same class as under "sbDailyTA": two keys, but separate instances at each opening.
    registerForm<TViewTimeAttForm>(QStringLiteral("TViewTimeAttForm"));
    registerForm<TViewTimeAttMasterForm>(QStringLiteral("TViewTimeAttMasterForm"));
    registerForm<TViewCardAttForm>(QStringLiteral("TViewCardAttForm"));
    RegisterLeaveForms();
    registerForm<TMonthlyTimeAttForm>(QStringLiteral("TMonthlyTimeAttForm"));
    registerForm<TViewTimeAttMonthlyMasterForm>(QStringLiteral("TViewTimeAttMonthlyMasterForm"));
    registerForm<TTimeAttMonthlyReportForm>(QStringLiteral("TTimeAttMonthlyReportForm"));
    registerForm<TSpecialMonthlyForm>(QStringLiteral("TSpecialMonthlyForm"));
    registerForm<TMasterTimeAttMonthlyReportForm>(QStringLiteral("TMasterTimeAttMonthlyReportForm"));
    registerForm<TTimeAttendanceForm>(QStringLiteral("TTimeAttendanceForm"));
    registerForm<TTimeAttendanceAnalysisForm>(QStringLiteral("TTimeAttendanceAnalysisForm"));
    registerForm<TTimeAttendanceMasterForm>(QStringLiteral("TTimeAttendanceMasterForm"));
    registerForm<TTimeAttendanceLunchForm>(QStringLiteral("TTimeAttendanceLunchForm"));
    registerForm<TfrmTimeAttSpec>(QStringLiteral("TfrmTimeAttSpec"));
    RegisterTimeAttendanceMenu();
}
