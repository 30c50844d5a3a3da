#pragma once
// The PIN a new card user gets when nobody typed one (batch add, card
// import): an installation setting of four digits, TARVIN.INI [Main]
// "DefaultCardPin". A missing or malformed setting gives "0000".

#include <QString>

class IniFile;

QString DefaultCardPin(const IniFile &settings);
// The setting of the current station.
QString DefaultCardPin();
