#pragma once
// The card station with the SMS message table made and, in the controller
// table, the door controller "DOOR-A" (bus 0, unit 3), the fingerprint
// controller "FP" (0/4) and the lift "LIFT" (0/5), walked in name order; a
// download dialog on a scripted sender that knows which is the lift.

#include "CardStation.h"
#include "ScriptedSender.h"

#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"

#include <QProcess>

class SmsStation : public CardStation
{
public:
    SmsStation()
    {
        TPortalisDB &db = this->db();
        db.CreateSMSTable(db.SMSTable, QStringLiteral("Kx7SMS"), true);
        sender.lifts = { { 0, 5 } };
        sender.fingerprints = { { 0, 4 } };
        sender.longCards = { { 0, 3 }, { 0, 4 }, { 0, 5 } };
    }

    void addController(const char *name, const char *type, int bus, int unit)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        t.fieldByName(QStringLiteral("T_TYPE")).setAsString(QLatin1String(type));
        t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QString::number(bus));
        t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QString::number(unit));
        t.post();
    }
    void addControllers()
    {
        addController("DOOR-A", "0", 0, 3);
        addController("FP", "1", 0, 4);
        addController("LIFT", "2", 0, 5);
    }

    void addMessage(const QString &tag, const QString &text, const QString &type)
    {
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7SMS.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(tag);
        t.fieldByName(QStringLiteral("T_DESC")).setAsString(text);
        t.fieldByName(QStringLiteral("T_TYPE")).setAsString(type);
        t.post();
    }

    // A field of the row whose key field holds key, read by python3-dbfread;
    // "<none>" when no row has it. field "#" gives the file's row count.
    QString readBack(const char *file, const char *keyField, const QString &key, const char *field)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys, dbfread\n"
                               "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                               "if sys.argv[4] == '#':\n"
                               "    print(t.header.numrecords, len(list(t)))\n"
                               "    sys.exit(0)\n"
                               "rows = [r[sys.argv[4]] for r in t if r[sys.argv[2]] == sys.argv[3]]\n"
                               "print(rows[0] if rows else '<none>')\n"),
                db().SysDataPath() + u'/' + QLatin1String(file), QLatin1String(keyField), key, QLatin1String(field) });
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromLatin1(python.readAllStandardOutput()).trimmed();
    }

    ScriptedSender sender;
    TSendDataForm dialog { &sender, [](int) {} };
};
