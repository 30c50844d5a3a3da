/*
 * Reads the overtime boxes from the settings and answers the two filter questions of a run, which
 * card users and which doors count, without changing any state.
 */
#include "attendance/AttendanceOptions.h"

#include "platform/IniFile.h"

OverTimeOptions OverTimeOptions::fromSettings(const IniFile &settings)
{
    const QString section = QStringLiteral("Attendance");
    const auto key = [&](const char *name, bool def) {
        // Only the value 1 switches a box on; a stored 2 or -1 reads as off, whatever the default.
        return settings.readInteger(section, QLatin1String(name), def ? 1 : 0) == 1;
    };
    OverTimeOptions o;
    o.OTEI = key("OTEI", o.OTEI);
    o.OTEO = key("OTEO", o.OTEO);
    o.OTLI = key("OTLI", o.OTLI);
    o.OTLO = key("OTLO", o.OTLO);
    o.OTLB = key("OTLB", o.OTLB);
    o.OTNWD = key("OTNWD", o.OTNWD);
    o.OTEIwMWT = key("OTEIwMWT", o.OTEIwMWT);
    o.OTEIwoMWT = key("OTEIwoMWT", o.OTEIwoMWT);
    return o;
}

bool AttendanceRunOptions::selects(const QString &shift, const QString &dept) const
{
    // An empty choice matches everything; with both set, both must match exactly, case and blanks
    // included.
    if (!shiftName.isEmpty() && shift != shiftName)
        return false;
    if (!deptName.isEmpty() && dept != deptName)
        return false;
    return true;
}

bool AttendanceRunOptions::doorCounts(const QString &doorName) const
{
    if (doors != DoorChoice::SelectedDoors)
        return true;
    // The listed names carry no trailing blanks, so "Gate  " must become "Gate" to be found.
    QString name = doorName;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return attendanceDoors.contains(name);
}
