#pragma once
// Makes the forms of the door and access subsystem known to the shared
// dialogs and menus that open them without including them: the door form
// for the door table (the door picker's Add New), for the "Individual Door
// Setting" button ("sbDrIndiv") and for the hardware setting menu
// ("TfrmDoor"); after it closes the communication object reloads its door
// names. The door listing reports, summary and detail of "List By". The door
// picker ("TfrmSltDrData"; as an item opener with the door it starts on, and
// as "TfrmSltDrData/Controller" with the name of the controller whose doors
// alone it lists): on OK the data module's DoorTable stands on the door
// picked. The global door setting for its tool bar button ("sbDrGlob"). The
// floor zone form for its table and listing and for the hardware setting
// menu ("TfrmFlrZoneSet"), the floor zone list opened on a zone
// ("TfrmSltFzData", leaving the floor zone table on the zone picked); the
// hardware setting menu itself ("Hardware1"). main()
// calls it once at start-up, before any form is shown; test fixtures call it
// too. Calling it again changes nothing.

void RegisterAccessForms();
