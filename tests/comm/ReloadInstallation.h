/*
 * Builds the tables of a small station on disk, so that the code under test reads rows from files
 * as it would in a running station. fillInstallation hands makeTable a list of rows for each
 * table, and makeTable creates the table from its definition, opens it and posts the rows; door
 * supplies complete door rows that differ in name and address alone. The rows refer to one another
 * by name, bus and unit number, so a key changed in one table has to be changed in the others too.
 */
#pragma once
// A small installation in a station's SYSDATA for the reload tests: three
// controllers (a plain one, a lift controller and a fingerprint controller)
// and a few rows of every setting kind the reload form sends.

#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QList>
#include <QString>
#include <utility>

namespace reload {

using Row = QList<std::pair<QString, QString>>;

// Plain CTRL-A on bus 0 unit 3, lift LIFT-B on bus 0 unit 5, fingerprint FP-C on bus 1 unit 2.
// The controller type is stored as the data module stores it, a digit: "0"
// door access, "1" fingerprint, "2" lift.
inline const QString Plain = QStringLiteral("CTRL-A");
inline const QString Lift = QStringLiteral("LIFT-B");
inline const QString Finger = QStringLiteral("FP-C");

// The name serves twice, as the key of the table definition and as the base name of the file. A
// row lists just the fields it sets, and rows are posted in list order.
inline void makeTable(const QString &sysData, const QString &name, const QList<Row> &rows)
{
    // The result is dereferenced at once, so name has to be one that FindTableDef knows.
    const TableDef &def = *FindTableDef(name);
    // Comes before the open below, which needs the file to exist.
    CreateStationTable(def, sysData, name, true);
    DbfTable table;
    table.open(sysData, name + QStringLiteral(".DBF"), def.indexes);
    for (const Row &row : rows) {
        table.append();
        for (const auto &[field, value] : row)
            table.fieldByName(field).setAsString(value);
        // Each row needs its own append and post; values go in as text whatever the field's type.
        table.post();
    }
}

// Numbers are stored without leading zeros: bus 0, unit 3, door 1 gives T_BUSNO "0", T_ADDR "3"
// and T_DOORNO "1". The remaining settings are the same for every door.
inline Row door(const QString &name, int bus, int unit, int doorNo)
{
    return { { "T_NAME", name }, { "T_BUSNO", QString::number(bus) }, { "T_ADDR", QString::number(unit) },
        { "T_DOORNO", QString::number(doorNo) }, { "T_LOCK", "5" }, { "T_OPEN", "10" }, { "T_INZONE", "1" },
        { "T_OUTZONE", "2" }, { "T_FIREALM", "Y" }, { "T_EPIN", "12" }, { "T_MASTER", "123456" }, { "T_ALRTZ", "005" },
        { "T_CPINTZ", "3" }, { "T_EMER", "2" }, { "T_PINM", "Y" }, { "T_SEC", "Y" }, { "T_PIN1", "1234" },
        { "T_PIN1TZ", "1" }, { "T_EBTZ", "4" }, { "T_APEL", "30" }, { "T_ARMTZ", "6" }, { "T_ARMD", "15" },
        { "T_DARMD", "20" }, { "T_ALM", "Y" }, { "T_ALOTZ", "7" }, { "T_APIN1", "9999" }, { "T_APIN1TZ", "8" },
        { "T_DCAM", "N" }, { "T_INTER", "3" }, { "T_ILGM", "Y" }, { "T_COUNTM", "Y" }, { "T_COUNTTZ", "10" },
        { "T_MAXCOUNT", "500" }, { "T_PASSWORD", "pass" } };
}

// Every setting table of the reload form, filled.
inline void fillInstallation(const QString &sysData)
{
    // The plain controller has no T_TYPE at all, while the other two carry "2" and "1". Its
    // T_CHEADER keeps a blank on either side of the word.
    makeTable(sysData, "Kx7CTRLER",
        { { { "T_NAME", Plain }, { "T_BUSNO", "0" }, { "T_ADDR", "3" }, { "T_CHEADER", " LOBBY " },
              { "T_EVNRELAY", "1" }, { "T_GPRTZ", "2" }, { "T_GSMMODE", "Y" }, { "T_EPHONE1", "5551234" } },
            { { "T_NAME", Lift }, { "T_TYPE", "2" }, { "T_BUSNO", "0" }, { "T_ADDR", "5" }, { "T_EVNRELAY", "1" },
                { "T_GPRTZ", "2" } },
            { { "T_NAME", Finger }, { "T_TYPE", "1" }, { "T_BUSNO", "1" }, { "T_ADDR", "2" }, { "T_EVNRELAY", "0" },
                { "T_GPRTZ", "2" } } });
    // Bus and unit must match the controller rows above: CTRL-A gets two doors, the other two
    // controllers one each.
    makeTable(sysData, "Kx7DOOR",
        { door("DOOR-A0", 0, 3, 0), door("DOOR-A1", 0, 3, 1), door("LIFT-B0", 0, 5, 0), door("FP-C0", 1, 2, 0) });
    makeTable(
        sysData, "Kx7PARAM", { { { "T_LO", "Y" }, { "T_ANTIPB", "N" }, { "T_CHKEXPR", "Y" }, { "T_FACCODE", "12" } } });
    // Sets 000 and 001 have a name and no times, and the names jump from 002 to 150.
    makeTable(sysData, "Kx7TIMESET",
        { { { "T_NAME", "000" } }, { { "T_NAME", "001" } },
            { { "T_NAME", "002" }, { "T_START01", "0800" }, { "T_END01", "1700" } },
            { { "T_NAME", "150" }, { "T_START01", "0900" }, { "T_END01", "1000" } } });
    makeTable(sysData, "Kx7TIMEZONE",
        { { { "T_NAME", "002" }, { "T_SUN", "002" }, { "T_MON", "002" }, { "T_TUE", "002" }, { "T_WED", "002" },
            { "T_THU", "002" }, { "T_FRI", "002" }, { "T_SAT", "002" }, { "T_HL1", "000" }, { "T_HL2", "000" } } });
    // The C fields carry bus and unit in their names: C0003 is CTRL-A (bus 0, unit 3), C0005 is
    // LIFT-B and C0102 is FP-C.
    makeTable(sysData, "Kx7DACC",
        { { { "T_NAME", "000" } }, { { "T_NAME", "001" } },
            { { "T_NAME", "002" }, { "T_SDATE", "2020/01/01" }, { "T_EDATE", "2099/12/31" }, { "C0003", "002002" },
                { "C0005", "003004" }, { "C0102", "002" } } });
    makeTable(sysData, "Kx7HOLIDAY1", { { { "T_DATE", "12/25" }, { "T_DESC", "Christmas" } } });
    makeTable(sysData, "Kx7HOLIDAY2", { { { "T_DATE", "01/01" }, { "T_DESC", "New Year" } } });
    // Both cards use access 002 from the table above; the first also names MSG1, which has to
    // exist in Kx7SMS.
    makeTable(sysData, "Kx7USER",
        { { { "T_CARDNO", "1234567" }, { "T_ACCESS", "002" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2026/01/01" },
              { "T_EDATE", "2026/12/31" }, { "T_SMSMODE", "Y" }, { "T_SMSDATA", "MSG1" } },
            { { "T_CARDNO", "7654321" }, { "T_ACCESS", "002" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2026/01/01" },
                { "T_EDATE", "2026/12/31" } } });
    makeTable(sysData, "Kx7SMS", { { { "T_NAME", "MSG1" }, { "T_DESC", "Hello" } } });
    makeTable(sysData, "Kx7DRINTER",
        { { { "T_NAME", "3" }, { "T_BUSNO", "0" }, { "T_ADDR", "3" }, { "T_DOOR1", "DOOR-A0" }, { "T_DOOR1NO", "0" },
            { "T_DOOR2", "DOOR-A1" }, { "T_DOOR2NO", "1" } } });
    makeTable(sysData, "Kx7GTTIMER", { { { "T_NAME", "001" }, { "T_START01", "0800" }, { "T_END01", "0815" } } });
    makeTable(sysData, "Kx7GTROUTE",
        { { { "T_NAME", "001" }, { "T_BUSNO", "0" }, { "T_UNITNO", "3" }, { "T_DRNAME01", "DOOR-A0" },
            { "T_DRNO01", "0" } } });
    // Ties the rows around it together: schedule 0 names shift 001, which names timer 001 and
    // route 001, and that route leads to DOOR-A0.
    makeTable(sysData, "Kx7GTSHIFT",
        { { { "T_NAME", "001" }, { "T_TSNO", "001" }, { "T_RTNO", "001" }, { "T_MODE", "0" } } });
    makeTable(sysData, "Kx7GTSCHED", { { { "T_NAME", "0" }, { "T_COUNT", "1" }, { "T_SHIFT01", "001" } } });
    makeTable(sysData, "Kx7EVNRELAY", { { { "T_NAME", "001" }, { "T_DURA", "5" }, { "T_TRCODE1", "Ca" } } });
    makeTable(sysData, "Kx7FZONE", { { { "T_NAME", "001" }, { "T_START01", "1" }, { "T_END01", "10" } } });
    // Its one C field, C0005, belongs to LIFT-B.
    makeTable(sysData, "Kx7FACC", { { { "T_NAME", "002" }, { "C0005", "001001" } } });
}

} // namespace reload
