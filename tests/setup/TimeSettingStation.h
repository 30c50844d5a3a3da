#pragma once
// A temporary station for the time set and time zone tests: both tables made
// by the data module with their fixed rows "000" and "001", the forms
// registered, the configuration caches loaded, every item right of the time
// setting and upload menus granted (put back afterwards), and the scripted
// message service.

#include "ScriptedMessageService.h"
#include "TempStation.h"

#include "setup/SetupForms.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"

#include <QMap>

class TimeSettingStation
{
public:
    TimeSettingStation()
        : m_rights21(CurrentUser().item(2, 1))
        , m_rights31(CurrentUser().item(3, 1))
    {
        db().CheckTimeSetTable();
        db().CheckTimeZoneTable();
        RegisterSetupForms();
        setRight(2, 1, 1, u'F');
        setRight(2, 1, 2, u'F');
        setRight(3, 1, 18, u'F');
        setRight(3, 1, 20, u'F');
        reloadCaches();
        boxes.clear();
    }
    ~TimeSettingStation()
    {
        CurrentUser().item(2, 1) = m_rights21;
        CurrentUser().item(3, 1) = m_rights31;
    }

    TPortalisDB &db() { return station.station().portalisDB(); }
    TPortalisUtil &caches() { return station.station().portalisUtil(); }
    void reloadCaches()
    {
        caches().TimeSetCache(1);
        caches().TimeZoneCache(1);
    }

    static void setRight(int main, int sub, int index, QChar right)
    {
        QString &rights = CurrentUser().item(main, sub);
        rights = rights.leftJustified(50, u'0');
        rights[index - 1] = right;
    }

    // Adds (or replaces) a row of an open or closed data module table.
    static void putRow(
        StationTable &t, void (TPortalisDB::*open)(), TPortalisDB &db, const QMap<QString, QString> &fields)
    {
        if (!t.active())
            (db.*open)();
        if (t.findKey(fields.value(QStringLiteral("T_NAME"))))
            t.edit();
        else
            t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    void putTimeSet(const QMap<QString, QString> &fields)
    {
        putRow(db().TimeSetTable, &TPortalisDB::OpenTimeSetTable, db(), fields);
    }
    void putTimeZone(const QMap<QString, QString> &fields)
    {
        putRow(db().TimeZoneTable, &TPortalisDB::OpenTimeZoneTable, db(), fields);
    }
    // A row of the table's file by its number; empty when there is none.
    QMap<QString, QString> fileRow(StationTable &t, const QString &name)
    {
        QMap<QString, QString> row;
        t.first();
        if (!t.findKey(name))
            return row;
        for (int i = 0; i < t.fieldCount(); ++i)
            row.insert(t.fieldDef(i).name, t.fieldByName(t.fieldDef(i).name).asString());
        return row;
    }

    TempStation station;
    ScriptedMessageService boxes;

private:
    QString m_rights21;
    QString m_rights31;
};
