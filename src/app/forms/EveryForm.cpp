/*
 * Calls the form registration function of each of seven subsystems in turn, so that a caller gets
 * all of them registered through one call.
 */
#include "app/forms/EveryForm.h"

#include "access/AccessForms.h"
#include "attendance/forms/AttendanceForms.h"
#include "cards/CardForms.h"
#include "guardtour/GuardTourForms.h"
#include "logs/LogForms.h"
#include "setup/SetupForms.h"
#include "shell/ShellForms.h"

void RegisterEveryForm()
{
    RegisterSetupForms();
    RegisterAccessForms();
    RegisterGuardTourForms();
    RegisterCardForms();
    RegisterShellForms();
    RegisterAttendanceForms();
    RegisterLogForms();
}
