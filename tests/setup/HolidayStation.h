#pragma once
// A temporary station for the holiday and time setting menu tests: the time
// setting tables (time sets and zones with their fixed rows, both holiday
// lists empty) and the controller table with one controller "DOOR-A" on bus 0,
// unit 3, made by the data module; the forms registered; every item right of
// the time setting menu and the holiday uploads granted; the clock standing
// on 15 June 2026.

#include "TimeSettingStation.h"

#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/TableStructures.h"

class HolidayStation : public TimeSettingStation
{
public:
    HolidayStation()
        : clock(QDateTime(QDate(2026, 6, 15), QTime(9, 30)))
        , m_useClock(clock)
    {
        db().CheckHoliday1Table();
        db().CheckHoliday2Table();
        db().CreateControllerTable(db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        DbfTable controllers;
        controllers.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        controllers.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", "DOOR-A" }, { "T_BUSNO", "00" }, { "T_ADDR", "03" },
                 { "T_TYPE", "0" }, { "T_DMODE", "2" } })
            controllers.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        controllers.post();
        controllers.close();
        setRight(2, 1, 3, u'F');
        setRight(2, 1, 4, u'F');
        setRight(3, 1, 21, u'F');
        setRight(3, 1, 22, u'F');
        caches().Holiday1Cache(1);
        caches().Holiday2Cache(1);
        // The checks told of the tables they made.
        boxes.clear();
    }

    // Adds a holiday to the list of the type.
    void putHoliday(int type, const QString &date, const QString &desc = QString())
    {
        StationTable &t = type == 1 ? db().Holiday1Table : db().Holiday2Table;
        if (!t.active())
            (db().*(type == 1 ? &TPortalisDB::OpenHoliday1Table : &TPortalisDB::OpenHoliday2Table))();
        t.append();
        t.fieldByName(QStringLiteral("T_DATE")).setAsString(date);
        t.fieldByName(QStringLiteral("T_DESC")).setAsString(desc);
        t.post();
    }

    FixedClock clock;

private:
    ScopedClock m_useClock;
};
