#pragma once
// Makes the floor-plan setting known: its opener under the main menu's
// command "FloorPlanSetting1" and the listing report of the map table.
// RegisterShellForms() calls it.

void RegisterFloorPlanSettingForms();
