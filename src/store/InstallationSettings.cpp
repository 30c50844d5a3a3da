/*
 * Looks each code up in the settings and lets it through only if it passes its own form check,
 * falling back to the built-in default otherwise. The overloads without an argument hand the
 * current station's settings to those that take an IniFile, so the check and the default are
 * written once.
 */
#include "store/InstallationSettings.h"

#include "platform/IniFile.h"
#include "store/Station.h"

namespace {

const QString kSection = QStringLiteral("Installation");

// The value of key when it has the form wanted, else the default.
QString setting(const IniFile &ini, const char *key, const QString &def, bool (*valid)(const QString &))
{
    const QString value = ini.readString(kSection, QLatin1String(key), def);
    return valid(value) ? value : def;
}

template<int Count> bool digits(const QString &text)
{
    if (text.size() != Count)
        return false;
    // Compared with '0' to '9' rather than by QChar::isDigit, which also accepts the digits of
    // other scripts.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool passwordForm(const QString &text)
{
    return !text.isEmpty() && text.size() <= 16;
}

const IniFile &currentSettings()
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const IniFile none;
    Station *station = Station::current();
    return station ? station->settings() : none;
}

} // namespace

QString InitialUserPassword(const IniFile &ini)
{
    return setting(ini, "InitialUserPassword", QStringLiteral("Morvek"), passwordForm);
}

QString DefaultCardPin(const IniFile &ini)
{
    return setting(ini, "DefaultCardPin", QStringLiteral("0000"), digits<4>);
}

QString DoorMasterPIN(const IniFile &ini)
{
    return setting(ini, "DoorMasterPIN", QStringLiteral("580947"), digits<6>);
}

QString DefaultDoorPassword(const IniFile &ini)
{
    return setting(ini, "DefaultDoorPassword", QStringLiteral("7146082959"), digits<10>);
}

QString InitialUserPassword()
{
    return InitialUserPassword(currentSettings());
}

QString DefaultCardPin()
{
    return DefaultCardPin(currentSettings());
}

QString DoorMasterPIN()
{
    return DoorMasterPIN(currentSettings());
}

QString DefaultDoorPassword()
{
    return DefaultDoorPassword(currentSettings());
}
