#pragma once
// Makes the working shift forms known to whoever opens them without
// including them (RegisterSetupForms() calls this): the setup form of
// Kx7SHIFT (also under "TfrmWorkShift", for the menus that open it) and its
// listing report; the picker "TfrmSltWSData", as a plain opener and as an
// item opener whose item is the shift to open on (exactly, else the first
// row). On OK the data module's TimeAttSettingListTable stands on the shift
// picked, where the opener reads T_NAME. Shifts are cached nowhere, so
// nothing is reloaded after the form closes.

void RegisterWorkShiftForms();
