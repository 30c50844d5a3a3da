#pragma once
// The working copy of one door access level while it is added or modified:
// for every controller address (bus 0 to 1, unit 0 to 15) the time zone of
// each of its 32 doors. The level table keeps them as one column per
// address, "C" + bus + unit, of 32 three-digit time zones; a new level is
// written whole from the grid, also the addresses that hold no controller,
// and a modified one gets only the doors the operator changed. Beside it the
// date rules of a level and the level's upload.

#include "kit/SendToControllers.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class AccessLevelGrid
{
public:
    static constexpr int kBuses = 2;
    static constexpr int kUnits = 16;
    static constexpr int kDoors = 32;

    // Every door of every address in time zone 0.
    void clear();
    int zone(int bus, int unit, int door) const;
    // Outside the grid nothing changes.
    void setZone(int bus, int unit, int door, int zone);

    // "C%02d%02d".
    static QString columnName(int bus, int unit);
    // The time zone of door in a column: its three characters; a blank
    // piece, or one that is not digits, counts as 0.
    static int zoneOf(const QString &column, int door);
    // Loads every column from the row (a missing one reads as blank).
    void load(const SettingRow &row);
    // The 96 characters of one address, each door "%03d".
    QString column(int bus, int unit) const;
    // The column stored holds as the operator changed it: the zone of each
    // door this grid gives otherwise than loaded (the grid as the level was
    // read), every other door's characters as stored (a blank piece, which
    // reads 0, as "000"). Nothing when no door of the address was changed.
    std::optional<QString> changedColumn(const AccessLevelGrid &loaded, const QString &stored, int bus, int unit) const;

private:
    std::array<quint8, kBuses * kUnits * kDoors> m_zones {};
};

// The validity a new level is offered: today to today plus `years` years on
// the same month and day (0 gives a one-day level). A 29 February start
// ends on 28 February of a later year that has no 29 February.
std::pair<QDate, QDate> NewLevelDates(const QDate &today, int years);

// The upload of door access levels (operation 12) to every ready
// controller: the level record for its column, or the cleared record when
// deleting; a T_NAME that is not digits of 0 to 255 gives "Invalid data
// entry!" and nothing is sent.
UploadDescriptor AccessLevelUpload();
