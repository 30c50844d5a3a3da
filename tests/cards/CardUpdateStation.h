#pragma once
// The card station with what the card update form reads: two door
// controllers, two fingerprint controllers and a lift controller in the
// controller table, door level "005", floor level "003", one SMS message, the
// fingerprint work table, and a download dialog over a scripted sender that
// knows which controller is which.

#include "CardStation.h"
#include "ScriptedSender.h"

#include "cards/TfrmUpdCard.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfTable.h"
#include "store/TableStructures.h"

#include <QFile>
#include <QListWidget>

#include <memory>

class CardUpdateStation : public CardStation
{
public:
    CardUpdateStation()
    {
        const QString folder = db().SysDataPath();
        for (const char *table : { "Kx7DACC", "Kx7FACC", "Kx7SMS", "Kx7FPWORK" })
            CreateStationTable(*FindTableDef(QLatin1String(table)), folder, QLatin1String(table), true);
        struct
        {
            const char *name, *bus, *unit;
        } controllers[] = { { "CTRL-A", "0", "2" }, { "CTRL-B", "0", "3" }, { "FP-1", "1", "2" }, { "FP-2", "1", "3" },
            { "LIFT-1", "0", "5" } };
        for (const auto &c : controllers)
            addRow(QStringLiteral("Kx7CTRLER.DBF"),
                { { "T_NAME", c.name }, { "T_TYPE", "0" }, { "T_BUSNO", c.bus }, { "T_ADDR", c.unit } });
        addRow(QStringLiteral("Kx7DACC.DBF"), { { "T_NAME", "005" }, { "T_DESC", "Office" } });
        addRow(QStringLiteral("Kx7FACC.DBF"), { { "T_NAME", "003" }, { "T_DESC", "Floors" } });
        addRow(QStringLiteral("Kx7SMS.DBF"), { { "T_NAME", "MSG1" }, { "T_DESC", "Hello there" } });
        sender.longCards = { { 0, 2 }, { 0, 3 }, { 1, 2 }, { 0, 5 } };
        sender.fingerprints = { { 1, 2 }, { 1, 3 } };
        sender.lifts = { { 0, 5 } };
    }

    void addRow(const QString &file, const Row &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }

    // A card user of door level "005" with everything the records read.
    void addUser(const QString &card, const Row &changes = {})
    {
        Row row { { "T_CARDNO", card }, { "T_STAFFN", "Staff " + card.right(2) }, { "T_ACCESS", "005" },
            { "T_FLRACC", "003" }, { "T_DCMATCHNO", "000" }, { "T_ACTIVE", "Y" }, { "T_SDATE", "2024/01/01" },
            { "T_EDATE", "2099/12/31" }, { "T_PIN", "1234" }, { "T_GTMODE", "N" }, { "T_GTSHIFTNO", "000" },
            { "T_SMSMODE", "N" }, { "T_CARDTYPE", "0" }, { "T_FPUID", "00000" }, { "T_RX7000_FPID", "00000" },
            { "T_FPMAST", "N" }, { "T_DUALFPMAST", "N" } };
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row[it.key()] = it.value();
        addCard(row);
    }

    // The form as the menu opens it, shown, with the named controllers ticked.
    std::unique_ptr<TfrmUpdCard> form(const QStringList &ticked)
    {
        auto f = std::make_unique<TfrmUpdCard>(nullptr, &dialog);
        f->show();
        for (int i = 0; i < f->clbController()->count(); ++i) {
            QListWidgetItem *item = f->clbController()->item(i);
            item->setCheckState(ticked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
        return f;
    }

    // What went to a controller ("bus/unit COMMAND:data"), of one command when given.
    QStringList sent(const char *command = nullptr) const
    {
        QStringList out;
        for (const QString &line : sender.sent)
            if (!command || line.section(u' ', 1).startsWith(QLatin1String(command) + u':'))
                out << line;
        return out;
    }

    QStringList boxTexts()
    {
        QStringList out;
        for (const auto &box : whole.messages().boxes())
            out << box.text().replace(u'\n', u'|');
        return out;
    }

    QString textLog() const
    {
        QFile file(whole.path(QStringLiteral("Portalisv5.Log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // The fingerprint reads answer from its tails: the data after the status,
    // per command data ("3" the count, "2xxxx" the card of a fingerprint user ID).
    ScriptedSender sender;
    TSendDataForm dialog { &sender, [](int) {} };
};
