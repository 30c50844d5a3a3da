/*
 * Gives access to the current station's user rights and settings, and converts between stored
 * codes and shown texts. The conversions work by position in the constant tables: the stored
 * number is the array index, so reordering a table changes the meaning of stored data. Text is
 * parsed by rightsDigitValue() or digitsValue() and checked against the table before it is used as
 * an index; input that does not fit gets a fallback instead of an error.
 */
#include "store/Globals.h"

#include "platform/IniFile.h"
#include "store/Station.h"
#include "store/TTSLEngine.h"
#include "store/Translate.h"

#include <QtGlobal>
#include <iterator>
#include <limits>

namespace {

// Indexed by the rights digit.
constexpr const char *kRightsTexts[16] = {
    "No Access Right",
    "ADD",
    "MODIFY",
    "ADD+MODIFY",
    "DELETE",
    "ADD+DELETE",
    "MODIFY+DELETE",
    "ADD+MODIFY+DELETE",
    "PRINT",
    "ADD+PRINT",
    "MODIFY+PRINT",
    "ADD+MODIFY+PRINT",
    "DELETE+PRINT",
    "ADD+DELETE+PRINT",
    "MODIFY+DELETE+PRINT",
    "Full Access Right",
};

// Indexed by T_TYPE.
constexpr const char *kTypeTexts[] = { "Tarvin", "Tarvin FP", "Tarvin LF" };
constexpr const char *kTypeCodes[] = { "DA", "FP", "LF" };

// Indexed by T_DMODE.
constexpr const char *kDoorTexts[]
    = { "1-Door", "2-Door", "4-Door", "8-Door", "12-Door", "16-Door", "24-Door", "32-Door" };
// Door indexes count from 0, so each entry is the door count less one: mode 2, "4-Door", gives 3.
// The order must match kDoorTexts.
constexpr quint8 kMaxDoorIndex[] = { 0, 1, 3, 7, 11, 15, 23, 31 };

// Indexed by the stored baud rate index. 56000 and 128000 (not 57600 and
// 115200) keep the indexes stations already hold meaning what they always did.
constexpr int kBaudRates[] = { 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000 };

// Menu 7 has no item rows, and itemRights has no place for it either.
constexpr int kItemRows[RightsRecord::MenuCount] = { 4, 3, 3, 5, 3, 2, 0 };

// 0..15 for an upper-case hexadecimal digit, -1 otherwise.
int rightsDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number a non-empty string of ASCII digits stands for (one too large
// for any table stays too large); -1 for anything that is not digits.
int digitsValue(const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    // Numbers too big for an int end as the largest int. They are then outside every table here,
    // yet still count as digits and not as the -1 of malformed text.
    constexpr int tooLarge = std::numeric_limits<int>::max();
    return ok && n < qulonglong(tooLarge) ? int(n) : tooLarge;
}

template<typename T, size_t N> constexpr bool inTable(int index, const T (&)[N])
{
    // The sign is tested before the cast, which would turn -1 into a huge size.
    return index >= 0 && size_t(index) < N;
}

} // namespace

int RightsRecord::itemRowCount(int main)
{
    return main >= 1 && main <= MenuCount ? kItemRows[main - 1] : 0;
}

void RightsRecord::reset()
{
    userId.clear();
    userName.clear();
    password.clear();
    // One string of 50 zeros serves both: item rows take it whole, menus its first 20 characters.
    const QString none(ItemRightsLength, u'0');
    for (int m = 1; m <= MenuCount; ++m)
        menu(m) = none.left(MenuRightsLength);
    for (int m = 1; m <= ItemMenuCount; ++m)
        for (int s = 1; s <= itemRowCount(m); ++s)
            item(m, s) = none;
}

// Defined here, where TTSLEngine is a complete type, because the unique_ptr member needs that to
// delete it.
GlobalSettings::GlobalSettings() = default;
GlobalSettings::~GlobalSettings() = default;

void GlobalSettings::loadMainSettings(const IniFile &ini)
{
    const QString main = QStringLiteral("Main");
    // The fallbacks come from a fresh object, not from the present values, so loading again after
    // a key was removed returns that setting to its default.
    const GlobalSettings defaults;
    RequestUpload = ini.readBool(main, QStringLiteral("RequestUpload"), defaults.RequestUpload);
    DoorLeftOpenAlarm = ini.readBool(main, QStringLiteral("DoorLeftOpenAlarm"), defaults.DoorLeftOpenAlarm);
    // A number that does not fit the byte would otherwise wrap to a
    // surprising duration; take it as unreadable.
    const int expiry = ini.readInteger(main, QStringLiteral("ExpiryDuration"), defaults.ExpiryDuration);
    // For example, 256 would become 0 in a byte; here it gives the default of 1.
    ExpiryDuration = expiry >= 0 && expiry <= 255 ? quint8(expiry) : defaults.ExpiryDuration;
    ExpoFileHeader = ini.readBool(main, QStringLiteral("ExpoFileHeader"), defaults.ExpoFileHeader);
    ExportStartDelimitor = ini.readString(main, QStringLiteral("ExportStartDelimitor"), defaults.ExportStartDelimitor);
    ExportEndDelimitor = ini.readString(main, QStringLiteral("ExportEndDelimitor"), defaults.ExportEndDelimitor);
    CardTrExportFormat = ini.readString(main, QStringLiteral("CardTrExportFormat"), defaults.CardTrExportFormat);
}

RightsRecord &CurrentUser()
{
    Station *station = Station::current();
    // qFatal() ends the program, so no caller receives a reference through a null station.
    if (!station)
        qFatal("CurrentUser() called before the station was made");
    return station->rights();
}

GlobalSettings &Globals()
{
    Station *station = Station::current();
    if (!station)
        qFatal("Globals() called before the station was made");
    return station->globals();
}

// Mode "0" compares with the translated texts, so the value must be in the language now in use.
// "ADD+MODIFY+PRINT" is entry 11 and gives "B". The other way, an empty or invalid value reads as
// entry 0, "No Access Right".
QString ConvertAccessRight(QChar mode, const QString &value)
{
    if (mode == u'0') {
        for (int digit = 0; digit < 16; ++digit)
            if (value == Translate(QLatin1String(kRightsTexts[digit])))
                return QString(QChar(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        return QStringLiteral("0");
    }
    const int digit = value.isEmpty() ? -1 : rightsDigitValue(value.at(0));
    return Translate(QLatin1String(kRightsTexts[digit < 0 ? 0 : digit]));
}

bool RightGranted(QChar digit)
{
    return (digit >= u'1' && digit <= u'9') || (digit >= u'A' && digit <= u'F');
}

QChar ItemRight(int main, int sub, int index)
{
    const QString &rights = CurrentUser().item(main, sub);
    // The menu numbers must be in range, as item() uses them directly; only the character index
    // may run past the end.
    return index >= 1 && index <= rights.size() ? rights.at(index - 1) : QChar(u'0');
}

// The right's letter picks one bit of the digit. "6" is 4 + 2, so it grants "D" and "M" but not
// "A" or "P". An unknown letter or an invalid digit grants nothing.
bool HasAccessRight(QChar right, QChar digit)
{
    int bit = 0;
    switch (right.unicode()) {
    case u'A':
        bit = 1;
        break;
    case u'M':
        bit = 2;
        break;
    case u'D':
        bit = 4;
        break;
    case u'P':
        bit = 8;
        break;
    default:
        return false;
    }
    const int value = rightsDigitValue(digit);
    return value >= 0 && (value & bit) != 0;
}

QString ControllerTypeText(const QString &type, const QString &doorMode)
{
    const int t = digitsValue(type);
    if (t < 0)
        return QStringLiteral("Unknown");
    const int d = digitsValue(doorMode);
    // A number outside its table leaves its half empty but keeps the blank: type "9" with mode "2"
    // gives " 4-Door".
    const QString typeText = inTable(t, kTypeTexts) ? QLatin1String(kTypeTexts[t]) : QString();
    const QString doorText = inTable(d, kDoorTexts) ? QLatin1String(kDoorTexts[d]) : QString();
    return typeText + u' ' + doorText;
}

QString GetControllerTypeCode(const QString &type)
{
    const int t = digitsValue(type);
    return inTable(t, kTypeCodes) ? QLatin1String(kTypeCodes[t]) : QString();
}

quint8 GetMaxDoorIndex(uint doorMode)
{
    // The mode is unsigned, so the upper bound is the only one to test.
    return doorMode < std::size(kMaxDoorIndex) ? kMaxDoorIndex[doorMode] : 0;
}

// The two directions share a fallback: index "0" is the rate 2400. Mode "0" turns "9600" into "2",
// and mode "1" turns "2" back into "9600"; blanks around the number are ignored.
QString ConvertBaudRate(QChar mode, const QString &value)
{
    bool ok = false;
    if (mode == u'0') {
        const qlonglong rate = value.trimmed().toLongLong(&ok);
        if (ok)
            for (int i = 0; i < int(std::size(kBaudRates)); ++i)
                if (kBaudRates[i] == rate)
                    return QString::number(i);
        return QStringLiteral("0");
    }
    if (mode == u'1') {
        const qlonglong index = value.trimmed().toLongLong(&ok);
        if (ok && index >= 0 && index < qlonglong(std::size(kBaudRates)))
            return QString::number(kBaudRates[index]);
        return QStringLiteral("2400");
    }
    return value;
}
