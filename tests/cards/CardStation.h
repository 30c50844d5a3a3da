#pragma once
// A whole station on a temporary folder for the card user forms: the card
// user and fingerprint cell tables made, a few card users, the clock standing
// on 2024/05/15, the card forms registered and every card upload right
// granted (put back afterwards).

#include "DialogTestSupport.h"
#include "ScriptedMessageService.h"
#include "WholeStation.h"

#include "cards/CardForms.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>

class CardStation
{
public:
    using Row = QMap<QString, QString>;

    CardStation()
        : clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)))
        , m_useClock(clock)
        , m_rights1(CurrentUser().item(3, 1))
        , m_rights2(CurrentUser().item(3, 2))
    {
        TPortalisDB &db = this->db();
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.OpenUserTable();
        db.CreateFingerTable(db.FingerIDTable, QStringLiteral("Kx7FINGER"), true);
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CheckParamTable();
        if (!db.ParamTable.isOpen())
            db.OpenParamTable();
        RegisterCardForms();
        CurrentUser().item(3, 1) = QString(50, u'F');
        CurrentUser().item(3, 2) = QString(50, u'F');
        Globals().RequestUpload = false;
        Globals().FingerprintMasterCount = 0;
        whole.messages().clear();
    }
    ~CardStation()
    {
        CurrentUser().item(3, 1) = m_rights1;
        CurrentUser().item(3, 2) = m_rights2;
        Globals().RequestUpload = true;
        SetCardUserPicker({});
    }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return whole.station().portalisDB(); }
    ScriptedMessageService &messages() { return whole.messages(); }

    void addCard(const Row &fields)
    {
        StationTable &t = db().UserTable;
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    void setParam(const QString &name, const QString &value)
    {
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        t.fieldByName(name).setAsString(value);
        t.post();
    }

    // Every row of a table file of SYSDATA as python3-dbfread reads it, each
    // field as text (numbers as Python prints them).
    QList<Row> readBack(const QString &file)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys, json, dbfread\n"
                               "rows = [{k: (v if isinstance(v, str) else str(v)) for k, v in r.items()}\n"
                               "        for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict')]\n"
                               "print(json.dumps(rows))\n"),
                db().SysDataPath() + u'/' + file });
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QList<Row> rows;
        for (const QJsonValue &value : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
            Row row;
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                row.insert(it.key(), it.value().toString());
            rows << row;
        }
        return rows;
    }

    // The row of card in a table read back, empty when there is none.
    Row readBackCard(const QString &file, const QString &card)
    {
        for (const Row &row : readBack(file))
            if (row.value(QStringLiteral("T_CARDNO")) == card)
                return row;
        return {};
    }

    // Every field of a new card as the card form stores it on the fixture's
    // day (the working shift's name passes through the translator: the tests
    // turn "Default" into "Standaard").
    void expectNewCardDefaults(const QString &card)
    {
        const Row row = readBackCard(QStringLiteral("Kx7USER.DBF"), card);
        ASSERT_FALSE(row.isEmpty()) << card.toStdString();
        const struct
        {
            const char *field;
            const char *value;
        } defaults[] = {
            { "T_STAFFN", "" },
            { "T_SDATE", "2024/05/15" },
            { "T_EDATE", "2025/05/15" },
            { "T_ACTIVE", "Y" },
            { "T_ACCESS", "001" },
            { "T_FLRACC", "001" },
            { "T_SMSMODE", "N" },
            { "T_SMSDATA", "" },
            { "T_DCMATCHNO", "000" },
            { "T_CARDTYPE", "1" },
            { "T_GTMODE", "N" },
            { "T_GTSHIFTNO", "001" },
            { "T_FPMAST", "N" },
            { "T_DUALFPMAST", "N" },
            { "T_FPUID", "" },
            { "T_FPTID", "" },
            { "T_PIN", "" },
            { "T_STAFFC", "" },
            { "T_DEPART", "" },
            { "T_TITLE", "" },
            { "T_SHIFT", "Standaard" },
            { "T_OT", "Y" },
            { "T_LEAVE", "0.00" },
            { "T_LFOR", "0.00" },
            { "T_LBAL", "0.00" },
            { "T_LEXP", "0.0" },
            { "T_USER1", "" },
            { "T_USER2", "" },
            { "T_VEH", "" },
            { "T_STAFFIC", "" },
            { "T_STAFFDOB", "2024/05/15" },
            { "T_STAFFAGE", "0" },
            { "T_STAFFADD", "" },
            { "T_STAFFTEL", "" },
            { "T_RX7000_FPID", "00000" },
        };
        for (const auto &d : defaults)
            // The file keeps the first ten characters of a field's name.
            EXPECT_EQ(row.value(QLatin1String(d.field).left(10)).trimmed(), QLatin1String(d.value)) << d.field;
        EXPECT_EQ(row.size(), int(std::size(defaults)) + 1) << "a field of the card record left out above";
    }

    FixedClock clock;
    WholeStation whole;
    ModalSafetyNet safetyNet;

private:
    ScopedClock m_useClock;
    QString m_rights1;
    QString m_rights2;
};
