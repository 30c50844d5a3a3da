#pragma once
// Makes the controller forms known to whoever opens them without including
// them (RegisterSetupForms() calls this):
// - the setup form of Kx7CTRLER ("TfrmController" with the opener registry
//   too) and its listing report; whoever opens the form, the communication
//   object's controller slots are reloaded after it closes;
// - the controller picker "TfrmSltCtrData": as a plain opener (every
//   controller, opening on the row ControllerTable stands on), as an item
//   opener whose item is the name to open on, and as "TfrmSltCtrData/Tag1",
//   the picker with Tag 1 (door access controllers of two doors or more).
//   On OK the data module's ControllerTable stands on the row picked, where
//   the opener reads T_NAME, T_BUSNO, T_ADDR and CTYPE.

void RegisterControllerForms();
