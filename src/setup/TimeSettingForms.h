#pragma once
// Makes the holiday forms and the time setting menu known to whoever opens
// them without including them (RegisterSetupForms() calls this):
// - the setup forms of Kx7HOLIDAY1 and Kx7HOLIDAY2, each reloading its
//   holiday cache after it closes, and their listing reports;
// - the main menu's "TimeSetting1", the time setting menu.

void RegisterTimeSettingForms();
