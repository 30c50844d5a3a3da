/*
 * Decides what a door's controller kind allows and builds the record the door sends. The two
 * controller flags give a kind, the kind and a settings group give the lock answer from one table,
 * and the upload functions pick a record layout from the same flags. The column functions work on
 * the text in which an access level keeps three characters per door.
 */
#include "access/DoorSetting.h"

#include "store/InstallationSettings.h"

DoorKind DoorKindOf(bool fingerprint, bool lift)
{
    if (fingerprint)
        return DoorKind::Fingerprint;
    return lift ? DoorKind::Lift : DoorKind::Standard;
}

bool DoorGroupEditable(DoorGroup group, DoorKind kind)
{
    struct Rule
    {
        DoorGroup group;
        bool standard;
        bool fingerprint;
        bool lift;
    };
    // Columns run standard, fingerprint, lift. A group without a row here ends at the final return
    // and is locked for every kind, so a new DoorGroup needs its row.
    static constexpr Rule kRules[] = {
        { DoorGroup::Times, true, true, true },
        { DoorGroup::LocationCodes, true, true, false },
        { DoorGroup::Emergency, true, false, true },
        { DoorGroup::PinModes, true, true, true },
        { DoorGroup::CommonPin, true, false, true },
        { DoorGroup::DualCardCounter, true, false, false },
        { DoorGroup::FingerprintZones, false, true, false },
        { DoorGroup::LocalPins1To2, true, true, false },
        { DoorGroup::LocalPins3To10, false, true, false },
        { DoorGroup::FireAlarm, true, true, false },
        { DoorGroup::Alarm, true, false, false },
    };
    for (const Rule &rule : kRules) {
        if (rule.group != group)
            continue;
        switch (kind) {
        case DoorKind::Standard:
            return rule.standard;
        case DoorKind::Fingerprint:
            return rule.fingerprint;
        case DoorKind::Lift:
            return rule.lift;
        }
    }
    return false;
}

RecordResult DoorUploadRecord(const SettingRow &door, const SettingTarget &target, bool deleting)
{
    if (target.fingerprint)
        return deleting ? fpDoorDeleteRecord(door) : fpDoorRecord(door);
    return deleting ? doorDeleteRecord(door, target.lift, DoorMasterPIN()) : doorRecord(door, target.lift);
}

RecordResult OneDoorUploadRecord(const SettingRow &door, const SettingTarget &target, bool deleting)
{
    RecordResult standard = DoorUploadRecord(door, target, deleting);
    // Only the saved record of a standard door is patched; every other result, failures included,
    // passes through unchanged.
    if (deleting || target.fingerprint || target.lift || !standard.ok())
        return standard;
    // The lift layout encodes the zone in those very positions.
    const RecordResult lift = doorRecord(door, true);
    if (!lift.ok())
        return lift;
    // Index 21 counts from zero, so this is positions 22 to 24; three characters replace three and
    // the rest keeps its place.
    standard.record.replace(21, 3, lift.record.mid(21, 3));
    return standard;
}

QString AccessLevelColumn(int bus, int unit)
{
    // Bus 1, unit 5 gives "C0105". The width only pads: a three-digit number would lengthen the
    // name.
    return QStringLiteral("C%1%2").arg(bus, 2, 10, QLatin1Char('0')).arg(unit, 2, 10, QLatin1Char('0'));
}

bool ClearDoorInColumn(QString &column, int door)
{
    const int from = door * 3;
    // Door 31 starts at index 93, so the column must hold at least 96 characters.
    if (door < 0 || column.size() < from + 3)
        return false;
    column.replace(from, 3, QStringLiteral("000"));
    return true;
}
