#pragma once
// A whole station on a temporary folder for the guard tour forms: door
// controllers "CTRL-A" (bus 0 unit 2), "CTRL-B" (0/3), "CTRL-C" (1/1), a
// fingerprint controller "FP" (0/4) and a lift "LIFT" (0/5) in the
// controller table; the doors "B-0", "B-5" and "B-31" (door numbers 0, 5, 31) of CTRL-B and "A-1" of CTRL-A; the guard tour forms and
// the setup forms (the interval editor) registered; a stand-in for the
// controller picker that puts the controller table on the row the test
// names; the guard tour rights granted (put back afterwards).

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "guardtour/GuardTourForms.h"
#include "setup/SetupForms.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QMap>

class GuardTourStation
{
public:
    using Row = QMap<QString, QString>;

    GuardTourStation()
        : m_rights31(CurrentUser().item(3, 1))
        , m_rights43(CurrentUser().item(4, 3))
    {
        TPortalisDB &db = this->db();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CheckGTTimerTable();
        db.CheckGTRouteTable();
        db.CheckGTShiftTable();
        db.CheckGTSchedTable();
        for (const Row &c : { Row { { "T_NAME", "CTRL-A" }, { "T_TYPE", "0" }, { "T_DMODE", "3" }, { "T_BUSNO", "0" },
                                  { "T_ADDR", "2" } },
                 Row { { "T_NAME", "CTRL-B" }, { "T_TYPE", "0" }, { "T_DMODE", "3" }, { "T_BUSNO", "0" },
                     { "T_ADDR", "3" } },
                 Row { { "T_NAME", "CTRL-C" }, { "T_TYPE", "0" }, { "T_DMODE", "3" }, { "T_BUSNO", "1" },
                     { "T_ADDR", "1" } },
                 Row {
                     { "T_NAME", "FP" }, { "T_TYPE", "1" }, { "T_DMODE", "0" }, { "T_BUSNO", "0" }, { "T_ADDR", "4" } },
                 Row { { "T_NAME", "LIFT" }, { "T_TYPE", "2" }, { "T_DMODE", "1" }, { "T_BUSNO", "0" },
                     { "T_ADDR", "5" } } })
            putRow(QStringLiteral("Kx7CTRLER.DBF"), c);
        station().comm().LoadControllers();
        for (const Row &d :
            { door("B-0", 0, 3, 0), door("B-5", 0, 3, 5), door("B-31", 0, 3, 31), door("A-1", 0, 2, 1) })
            putRow(QStringLiteral("Kx7DOOR.DBF"), d);
        RegisterSetupForms();
        RegisterGuardTourForms();
        RegisterOpener(QStringLiteral("TfrmSltCtrData/Tag1"), [this](QWidget *) {
            StationTable &t = this->db().ControllerTable;
            if (!t.active())
                this->db().OpenControllerTables();
            t.setIndex(QStringLiteral("I_NAME"));
            return !pickController.isEmpty() && t.findKey(pickController);
        });
        QString rights(50, u'0');
        rights[31] = u'F'; // Update GT Time Set
        rights[33] = u'F'; // Update GT Route Set
        rights[35] = u'F'; // Update GT Shift Set
        rights[37] = u'F'; // Update GT Schedule
        CurrentUser().item(3, 1) = rights;
        CurrentUser().item(4, 3) = QString(50, u'1');
        Globals().RequestUpload = false;
        whole.messages().clear();
    }
    ~GuardTourStation()
    {
        UnregisterOpener(QStringLiteral("TfrmSltCtrData/Tag1"));
        CurrentUser().item(3, 1) = m_rights31;
        CurrentUser().item(4, 3) = m_rights43;
    }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    ScriptedMessageService &boxes() { return whole.messages(); }

    static Row door(const char *name, int bus, int unit, int doorNo)
    {
        return { { "T_NAME", name }, { "T_BUSNO", QString::number(bus) }, { "T_ADDR", QString::number(unit) },
            { "T_DOORNO", QString::number(doorNo) },
            { "T_FIELD", QString::asprintf("%02d%02d%02d", bus, unit, doorNo) } };
    }

    void putRow(const QString &file, const Row &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Every row of a table file by T_NAME, its fields as stored (trailing blanks dropped).
    QMap<QString, Row> rows(const QString &file)
    {
        QMap<QString, Row> out;
        DbfTable t;
        t.open(db().SysDataPath(), file);
        for (t.first(); !t.eof(); t.next()) {
            Row row;
            for (int i = 0; i < t.fieldCount(); ++i)
                row.insert(t.fieldDef(i).name.toUpper(), t.field(i).asString());
            out.insert(row.value(QStringLiteral("T_NAME")), row);
        }
        return out;
    }

    // The station goes first, while a simulated bus still answers.
    WholeStation whole;
    QString pickController;

private:
    QString m_rights31;
    QString m_rights43;
};
