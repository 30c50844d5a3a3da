/*
 * Holds each in-memory copy against the tables in two stages. First the caches of TPortalisUtil
 * are read entry by entry beside a second object loaded from the same database and settings. Then,
 * if the station has a communication object, its contents are held against maps built from the
 * table rows. The helpers in stationcopies build those maps, and both sides must be brought to the
 * same keys and the same text form (trimmed, cut or padded) before they are compared, or equal
 * data would be reported as stale.
 */
#pragma once
// Every copy a running station keeps in memory of its tables, each held
// against the table as it is on disk now: the configuration caches (against
// a second set loaded afresh from the tables), and the communication
// object's controllers, door names, card holders and login users (against
// the rows of their tables). StaleStationCopies gives one line per copy that
// differs from its table, naming the copy and the first entry that differs;
// none when every copy matches. Header only: the test programs that use it
// link the communication code.

#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "comm/commsys/TKitMemDB.h"
#include "dbase/DbfTable.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace stationcopies {

// Opens the table through an object of its own, read-only, and calls row once per record with that
// record current. The object ends with the call, so row must copy out what it needs and keep no
// reference to it.
inline void eachRow(Station &station, const char *file, const std::function<void(DbfTable &)> &row)
{
    DbfTable table;
    table.open(station.portalisDB().SysDataPath(), QLatin1String(file), {}, DbfTable::ReadOnly);
    // Both conditions hold before row is called, so row can read fields without checking for a
    // current record.
    for (table.first(); !table.eof() && table.hasRecord(); table.next())
        row(table);
}

// Fixed-width table fields come padded with blanks; trimming lets them match names and keys held
// without padding.
inline QString text(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString().trimmed();
}

// The records of a card holder or login table: key and text.
inline QMap<QString, QString> records(TKitMemDB &table)
{
    // Keyed by record key, so the result does not depend on the order in which the table holds its
    // records.
    QMap<QString, QString> out;
    TKitMemRecord count;
    // The count comes back as the text of the record passed in. A text that is no number turns
    // into 0 and gives an empty map.
    table.Execute(TKitMemDB::OpCount, count);
    const int n = count.Text().trimmed().toInt();
    // Positions count from 1, so the last one is n itself. A position that cannot be read is left
    // out and shows up later as a missing key.
    for (int i = 1; i <= n; ++i) {
        TKitMemRecord r(QString(), QString::number(i));
        if (table.Execute(TKitMemDB::OpGetByPosition, r))
            out.insert(r.Key(), r.Text());
    }
    return out;
}

// The key shared by the table side and the memory side, also used as the entry's name in the
// result. slot(1, 2) gives "bus 1 unit 2" and slot(1, 2, 0) gives "bus 1 unit 2 door 0"; only a
// negative door leaves the door part out.
inline QString slot(int bus, int unit, int door = -1)
{
    return door < 0 ? QStringLiteral("bus %1 unit %2").arg(bus).arg(unit)
                    : QStringLiteral("bus %1 unit %2 door %3").arg(bus).arg(unit).arg(door);
}

} // namespace stationcopies

inline QStringList StaleStationCopies(Station &station)
{
    using namespace stationcopies;
    QStringList stale;
    const auto differs = [&stale](const char *copy, const QString &entry) {
        stale << QStringLiteral("%1: %2").arg(QLatin1String(copy), entry);
    };

    TPortalisUtil &kept = station.portalisUtil();
    TPortalisUtil fresh(station.portalisDB(), station.settings());
    // Called with 1, each cache function loads its cache; called with 2, as below, it hands out
    // one entry. The fresh object must be filled completely before the first comparison.
    fresh.TimeSetCache(1);
    fresh.TimeZoneCache(1);
    fresh.Holiday1Cache(1);
    fresh.Holiday2Cache(1);
    fresh.AccessGroupCache(1);
    fresh.LoadSystemParams();
    for (int n = 0; n < TPortalisUtil::TimeSetCount; ++n) {
        QString a, b;
        kept.TimeSetCache(2, n, a);
        fresh.TimeSetCache(2, n, b);
        if (a != b) {
            differs("time sets", QStringLiteral("%1 is \"%2\", the table \"%3\"").arg(n).arg(a, b));
            // Stops at the first difference, so a table that changed in many places still gives
            // one line.
            break;
        }
    }
    for (int n = 0; n < TPortalisUtil::TimeZoneCount; ++n)
        if (kept.timeZone(n) != fresh.timeZone(n)) {
            differs("time zones", QString::number(n));
            break;
        }
    // Pairs each label with the member function that reads that type's dates, so one loop serves
    // both types. Slots count from 1, unlike the entries of the other caches.
    for (const auto &[copy, date] : { std::pair { "holidays of type I", &TPortalisUtil::Holiday1Date },
             std::pair { "holidays of type II", &TPortalisUtil::Holiday2Date } })
        for (int slot = 1; slot <= TPortalisUtil::HolidaySlots; ++slot)
            if ((kept.*date)(slot) != (fresh.*date)(slot)) {
                differs(copy,
                    QStringLiteral("slot %1 is %2, the table %3")
                        .arg(slot)
                        .arg((kept.*date)(slot), (fresh.*date)(slot)));
                // Leaves the slot loop only: the holidays of type II are still checked after a
                // difference in type I.
                break;
            }
    for (int n = 0; n < TPortalisUtil::AccessLevelCount; ++n)
        if (kept.accessLevel(n) != fresh.accessLevel(n)) {
            differs("door access levels", QString::number(n));
            break;
        }
    {
        const TPortalisUtil::SystemParams &a = kept.systemParams();
        const TPortalisUtil::SystemParams &b = fresh.systemParams();
        // The six settings share one line, which shows the facility codes whichever of them
        // differs.
        if (a.checkExpiry != b.checkExpiry || a.antiPassback != b.antiPassback || a.lockOut != b.lockOut
            || a.facilityCode != b.facilityCode || a.pins != b.pins || a.pinTimeZones != b.pinTimeZones)
            differs("system settings",
                QStringLiteral("facility code %1, the table %2").arg(a.facilityCode, b.facilityCode));
    }

    // Must come before station.comm(): a station built without that object has only the caches
    // above to compare.
    if (!station.creationOrder().contains(QStringLiteral("communication object")))
        return stale;
    TCommSys &comm = station.comm();

    QMap<QString, QString> controllers;
    eachRow(station, "Kx7CTRLER.DBF", [&](DbfTable &t) {
        // Names are cut to 12 characters before they are held against the controller's name: "Main
        // Entrance Hall" becomes "Main Entranc". If two rows have the same bus and unit, the later
        // one counts.
        controllers.insert(slot(text(t, "T_BUSNO").toInt(), text(t, "T_ADDR").toInt()), text(t, "T_NAME").left(12));
    });
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
            const TController c = comm.Controller(bus, unit);
            const QString key = slot(bus, unit);
            // Differs when only one side knows the controller, or when both do and the names are
            // unequal. A slot unknown to both matches, and its name is not looked at.
            if (c.Configured != controllers.contains(key) || (c.Configured && c.Name != controllers.value(key)))
                differs("controllers",
                    QStringLiteral("%1 is \"%2\", the table \"%3\"")
                        .arg(key, c.Configured ? c.Name : QStringLiteral("<none>"),
                            controllers.value(key, QStringLiteral("<none>"))));
        }

    QMap<QString, QString> doors;
    eachRow(station, "Kx7DOOR.DBF", [&](DbfTable &t) {
        doors.insert(slot(text(t, "T_BUSNO").toInt(), text(t, "T_ADDR").toInt(), text(t, "T_DOORNO").toInt()),
            text(t, "T_NAME").left(12));
    });
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus)
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit)
            for (int door = 0; door < TCommSys::DoorSlots; ++door) {
                const TDoorNameEntry d = comm.DoorName(bus, unit, door);
                const QString key = slot(bus, unit, door);
                // The same rule as for controllers, with the door number as part of the key.
                if (d.Configured != doors.contains(key) || (d.Configured && d.Name != doors.value(key)))
                    differs("door names",
                        QStringLiteral("%1 is \"%2\", the table \"%3\"")
                            .arg(key, d.Configured ? d.Name : QStringLiteral("<none>"),
                                doors.value(key, QStringLiteral("<none>"))));
            }

    // A holder's text: its name, job title and department, then the last
    // transaction, which the transaction storage fills in.
    const int holderPart = CardHolderLoader::HolderText(QString(), QString(), QString()).size() - 42;
    QMap<QString, QString> holders;
    // holderPart is the length of the text without its last 42 characters, measured on empty
    // names. This needs HolderText to give the same length whatever names it is passed.
    eachRow(station, "Kx7USER.DBF", [&](DbfTable &t) {
        holders.insert(text(t, "T_CARDNO"),
            CardHolderLoader::HolderText(text(t, "T_STAFFN"), text(t, "T_TITLE"), text(t, "T_DEPART"))
                .left(holderPart));
    });
    QMap<QString, QString> keptHolders = records(comm.CardHolderTable());
    // Cuts the kept texts in place to the part that comes from the table; otherwise a holder with
    // a stored transaction would differ from its row.
    for (QString &t : keptHolders)
        t = t.left(holderPart);
    // Compares card numbers and texts alike, but the line lists only the card numbers, so the two
    // lists read the same when just a text differs.
    if (keptHolders != holders)
        differs("card holders",
            QStringLiteral("%1 kept (%2), the table %3 (%4)")
                .arg(keptHolders.size())
                .arg(QStringList(keptHolders.keys()).join(u','))
                .arg(holders.size())
                .arg(QStringList(holders.keys()).join(u',')));

    QMap<QString, QString> logins;
    eachRow(station, "Kx7SYSUSER.DBF", [&](DbfTable &t) {
        // Read without text(), so leading blanks of the field stay. The value is padded to 35
        // characters to match the kept record: one of 8 characters gets 27 blanks. A longer one is
        // not cut.
        logins.insert(text(t, "T_USERID"), t.fieldByName(QStringLiteral("T_PASS")).asString().leftJustified(35, u' '));
    });
    // The line gives counts and user IDs only, so a differing T_PASS value is never printed.
    if (records(comm.LoginUserTable()) != logins)
        differs("login users",
            QStringLiteral("%1 kept (%2), the table %3 (%4)")
                .arg(records(comm.LoginUserTable()).size())
                .arg(QStringList(records(comm.LoginUserTable()).keys()).join(u','))
                .arg(logins.size())
                .arg(QStringList(logins.keys()).join(u',')));
    return stale;
}
