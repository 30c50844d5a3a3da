/*
 * Turns stored number texts into integers and back, and collects the positions of the lift
 * controllers. The controller file is read afresh on every call of LiftAddresses, and a row whose
 * bus or unit is no number is left out of the set.
 */
#include "access/FloorNumbers.h"

#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"

namespace FloorNumbers {

int Stored(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !IsAllDigits(t))
        return -1;
    bool ok = false;
    // "007" gives 7; digits too large for an int fail here and also give -1.
    const int value = t.toInt(&ok);
    return ok ? value : -1;
}

QString Two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QSet<int> LiftAddresses()
{
    QSet<int> lifts;
    DbfTable controllers;
    controllers.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"), {}, DbfTable::ReadOnly);
    for (controllers.first(); !controllers.eof(); controllers.next()) {
        const auto field
            = [&controllers](const char *f) { return controllers.fieldByName(QLatin1String(f)).asString(); };
        if (GetControllerTypeCode(field("T_TYPE").trimmed()) != QLatin1String("LF"))
            continue;
        // Two characters at most keep the unit below 100, so bus * 100 + unit is unique: bus 1,
        // unit 5 is 105.
        const int bus = Stored(field("T_BUSNO").left(2));
        const int unit = Stored(field("T_ADDR").left(2));
        if (bus >= 0 && unit >= 0)
            lifts.insert(Address(bus, unit));
    }
    return lifts;
}

} // namespace FloorNumbers
