#pragma once
// Makes the time set and time zone forms known to whoever opens them without
// including them (RegisterSetupForms() calls these):
// - the setup forms of Kx7TIMESET and Kx7TIMEZONE, each reloading its
//   configuration cache after it closes, and their listing reports;
// - the tool buttons "sbTimeSet" and "sbTimeZone", which open those forms;
// - the pickers "TfrmSltTSData" and "TfrmSltTzData", as plain openers and as
//   item openers whose item is the number to open on (exactly, else the
//   first row). On OK the data module's TimeSetTable or TimeZoneTable stands
//   on the row picked, where the opener reads T_NAME.

void RegisterTimeSetForms();
void RegisterTimeZoneForms();
