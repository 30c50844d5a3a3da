#pragma once
// The installation's own secrets and default codes. They are settings of the
// installation, kept in TARVIN.INI, section [Installation], so that each
// installation can choose its own; a key that is missing, or holds a value
// of the wrong form, gives the default below.
//
//   [Installation]
//   InitialUserPassword=Morvek      password of the software user "Tarvin" that
//                                   a new software user table receives; 1 to 16
//                                   characters; stored only as a hash
//   DefaultCardPin=0000             four digits: the ten PIN slots of a new
//                                   system settings row, and the PIN of a new card
//   DoorMasterPIN=580947            six digits: every door's emergency master PIN
//   DefaultDoorPassword=7146082959  ten digits: the password of a new door and
//                                   of a door saved with a blank one
//
// Nothing here writes the settings file, and no caller writes these values
// to a log.

#include <QString>

class IniFile;

QString InitialUserPassword(const IniFile &ini);
QString DefaultCardPin(const IniFile &ini);
QString DoorMasterPIN(const IniFile &ini);
QString DefaultDoorPassword(const IniFile &ini);

// The same, read from the settings of the current station (the defaults when
// no station has been made).
QString InitialUserPassword();
QString DefaultCardPin();
QString DoorMasterPIN();
QString DefaultDoorPassword();
