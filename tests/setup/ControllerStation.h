#pragma once
// A whole station for the controller form tests: the controller, site,
// event relay and time zone tables made by the data module, controller rows
// written through a handle of the test's own, the upload rights granted and
// the setup forms registered.

#include "WholeStation.h"

#include "dbase/DbfTable.h"
#include "setup/SetupForms.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <initializer_list>
#include <utility>

class ControllerStation
{
public:
    ControllerStation()
        : m_rights(CurrentUser().item(3, 1))
        , m_secondBus(Globals().SecondBusState.load())
    {
        TPortalisDB &db = station().portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CheckSiteTable();
        db.CheckEventRelayTable();
        db.CheckTimeZoneTable();
        RegisterSetupForms();
        Globals().RequestUpload = true;
        QString rights(50, u'0');
        rights[5] = u'F';
        CurrentUser().item(3, 1) = rights;
        whole.messages().clear();
    }
    ~ControllerStation()
    {
        CurrentUser().item(3, 1) = m_rights;
        Globals().SecondBusState = m_secondBus;
    }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    ScriptedMessageService &messages() { return whole.messages(); }

    // A controller row; unnamed fields keep the defaults of a new controller.
    void addController(std::initializer_list<std::pair<const char *, const char *>> fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        t.append();
        for (const auto &[field, value] :
            std::initializer_list<std::pair<const char *, const char *>> { { "T_TYPE", "0" }, { "T_DMODE", "2" },
                { "T_CMODE", "0" }, { "T_SITE", "Local" }, { "T_BUSNO", "0" }, { "T_CHEADER", "TARVIN CONTROLS" },
                { "T_EVNRELAY", "000" }, { "T_GPRTZ", "000" }, { "T_GSMMODE", "N" }, { "T_EPHONE1", "0000000000" },
                { "T_EPHONE2", "0000000000" }, { "T_EPHONE3", "0000000000" } })
            t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        for (const auto &[field, value] : fields)
            t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        t.post();
    }

    // Every row of the controller table, read through a handle of the test's own: name -> field -> value.
    QMap<QString, QMap<QString, QString>> rows()
    {
        QMap<QString, QMap<QString, QString>> out;
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"));
        for (t.first(); !t.eof(); t.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < t.fieldCount(); ++i)
                row[t.fieldDef(i).name] = t.fieldByName(t.fieldDef(i).name).asString();
            out[row.value(QStringLiteral("T_NAME"))] = row;
        }
        return out;
    }

    WholeStation whole;

private:
    QString m_rights;
    quint8 m_secondBus;
};
