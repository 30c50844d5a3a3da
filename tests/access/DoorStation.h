#pragma once
// A whole station on a temporary folder for the door form: a standard, a
// fingerprint and a lift controller loaded into the communication object,
// the door and access level tables made empty, the time zones "000", "001"
// and "005", the access forms registered and stand-ins for the controller
// and time zone pickers (they put the data module's table on the row the
// test names, or answer Cancel for an empty name). The door upload right is
// granted and put back afterwards.

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "access/AccessForms.h"
#include "access/TfrmDoor.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfTable.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

class DoorStation
{
public:
    using Row = QMap<QString, QString>;

    // name, type ("0" door, "1" fingerprint, "2" lift), door mode, bus, unit
    struct ControllerRow
    {
        const char *name;
        const char *type;
        const char *doorMode;
        const char *bus;
        const char *unit;
    };

    DoorStation()
        : m_rights(CurrentUser().item(3, 1))
    {
        TPortalisDB &db = this->db();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CreateAccessTable(db.AccessTable, QStringLiteral("Kx7DACC"), true);
        db.CheckTimeZoneTable();
        db.OpenTimeZoneTable();
        db.TimeZoneTable.append();
        db.TimeZoneTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("005"));
        db.TimeZoneTable.post();
        // Door access with 4 doors (highest index 3), fingerprint with one door, lift with two.
        for (const ControllerRow &c : { ControllerRow { "STD", "0", "2", "0", "2" }, { "FP", "1", "0", "0", "4" },
                 { "LIFT", "2", "1", "0", "5" } })
            addController(c);
        RegisterAccessForms();
        RegisterOpener(QStringLiteral("TfrmSltCtrData"), [this](QWidget *) {
            StationTable &t = this->db().ControllerTable;
            if (!t.active())
                this->db().OpenControllerTables();
            t.setIndex(QStringLiteral("I_NAME"));
            return !pickController.isEmpty() && t.findKey(pickController);
        });
        RegisterItemOpener(QStringLiteral("TfrmSltTzData"), [this](QWidget *, const QString &shown) {
            zonesOffered << shown;
            StationTable &t = this->db().TimeZoneTable;
            if (!t.active())
                this->db().OpenTimeZoneTable();
            t.setIndex(QStringLiteral("I_NAME"));
            return !pickZone.isEmpty() && t.findKey(pickZone);
        });
        setUploadRight(u'F');
        Globals().RequestUpload = false;
        whole.messages().clear();
    }
    ~DoorStation()
    {
        form.reset();
        UnregisterOpener(QStringLiteral("TfrmSltCtrData"));
        RegisterItemOpener(QStringLiteral("TfrmSltTzData"), {});
        CurrentUser().item(3, 1) = m_rights;
    }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }
    ScriptedMessageService &boxes() { return whole.messages(); }

    static void setUploadRight(QChar right)
    {
        QString rights(50, u'0');
        rights[10] = right; // doors
        CurrentUser().item(3, 1) = rights;
    }

    void addController(const ControllerRow &c)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        t.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", c.name }, { "T_TYPE", c.type },
                 { "T_DMODE", c.doorMode }, { "T_BUSNO", c.bus }, { "T_ADDR", c.unit } })
            t.fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
        t.post();
        t.close();
        station().comm().LoadControllers();
    }

    // A door row as a new door gets it from the form, with changes.
    static Row newDoor(const Row &changes)
    {
        Row row { { "T_LOCK", "10" }, { "T_OPEN", "15" }, { "T_INZONE", "00" }, { "T_OUTZONE", "00" },
            { "T_EMER", "0" }, { "T_EPIN", "0000" }, { "T_MASTER", "580947" }, { "T_PASSWORD", "7146082959" },
            { "T_SEC", "Y" }, { "T_TIMEATT", "Y" }, { "T_COMM", "N" }, { "T_PINM", "N" }, { "T_CPM", "N" },
            { "T_CPINTZ", "000" }, { "T_EBTZ", "001" }, { "T_ALRTZ", "000" }, { "T_DCAM", "N" }, { "T_COUNTM", "N" },
            { "T_COUNTTZ", "000" }, { "T_MAXCOUNT", "0000" }, { "T_ILGM", "N" }, { "T_INTER", "000" },
            { "T_FIREALM", "N" }, { "T_ALM", "N" }, { "T_ARMD", "0" }, { "T_DARMD", "0" }, { "T_ARMTZ", "000" },
            { "T_ALOTZ", "000" }, { "T_APEL", "0" } };
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        if (!row.contains(QStringLiteral("T_FIELD")))
            row.insert(QStringLiteral("T_FIELD"),
                QStringLiteral("%1%2%3")
                    .arg(row.value("T_BUSNO").toInt(), 2, 10, QLatin1Char('0'))
                    .arg(row.value("T_ADDR").toInt(), 2, 10, QLatin1Char('0'))
                    .arg(row.value("T_DOORNO").toInt(), 2, 10, QLatin1Char('0')));
        return row;
    }

    void addDoor(const Row &changes) { putRow(QStringLiteral("Kx7DOOR.DBF"), newDoor(changes)); }

    void putRow(const QString &file, const Row &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // Another program sets fields of the named door, through a handle of its own.
    void otherSetsDoor(const QString &name, const Row &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR"))->indexes);
        t.setIndex(QStringLiteral("I_NAME"));
        ASSERT_TRUE(t.findKey(name)) << name.toStdString();
        t.edit();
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

    TfrmDoor &open()
    {
        form = std::make_unique<TfrmDoor>();
        form->show();
        return *form;
    }

    template<class T = QWidget> T *control(const char *name) const
    {
        T *found = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char *name) const
    {
        QWidget *w = control(name);
        if (auto *b = qobject_cast<QPushButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        if (auto *s = qobject_cast<QSpinBox *>(w))
            return QString::number(s->value());
        return {};
    }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    // Shows the named door as the grid would.
    void showDoor(const QString &name)
    {
        ASSERT_TRUE(form->table().findKey(name)) << name.toStdString();
        emit form->grid()->rowMoved();
    }
    // Add pressed, then the controller picked.
    void addOn(const QString &controller)
    {
        form->bbnAdd()->click();
        pickController = controller;
        click("bbnCtlTag");
    }

    // The station goes first, while a simulated bus still answers.
    WholeStation whole;
    std::unique_ptr<TfrmDoor> form;
    QString pickController;
    QString pickZone;
    QStringList zonesOffered;

private:
    QString m_rights;
};
