/*
 * Reads the default PIN and accepts it only at exactly four digits, so "123" and "12345" both give
 * "0000".
 */
#include "store/DefaultCardPin.h"

#include "platform/IniFile.h"
#include "store/Station.h"
#include "store/TextUtils.h"

QString DefaultCardPin(const IniFile &settings)
{
    const QString pin = settings.readString(QStringLiteral("Main"), QStringLiteral("DefaultCardPin"));
    return pin.size() == 4 && IsAllDigits(pin) ? pin : QStringLiteral("0000");
}

// Needs a current station.
QString DefaultCardPin()
{
    return DefaultCardPin(Station::current()->settings());
}
