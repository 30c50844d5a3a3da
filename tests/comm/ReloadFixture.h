// A station with the reload installation (a plain, a fingerprint and a lift
// controller), an operator with every reload right, the download engine over a
// scripted sender and the reload runner on it. Shared by the reload tests and
// the reload settings form's.
#pragma once

#include "ReloadInstallation.h"
#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "TempStation.h"
#include "comm/download/DownloadOperations.h"
#include "comm/download/SendDataEngine.h"
#include "comm/reload/ReloadSettings.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

class ReloadFixture : public ::testing::Test
{
protected:
    ReloadFixture()
    {
        reload::fillInstallation(station.path(QStringLiteral("SYSDATA")));
        sender.lifts.insert({ 0, 5 });
        sender.fingerprints.insert({ 1, 2 });
        CurrentUser().userId = QStringLiteral("OPER1");
        CurrentUser().item(3, 1) = QString(44, u'F');
    }
    ~ReloadFixture() override { CurrentUser().reset(); }

    // Runs command k over the named controllers, all ticked.
    void run(int k, const QStringList &names)
    {
        QList<ReloadSettings::Item> items;
        for (const QString &name : names)
            items.append({ name, true });
        reload.RunCommand(k, items);
    }

    QStringList warnings() const
    {
        QStringList out;
        for (const auto &box : messages.boxes())
            if (!box.question && box.lines.Line1 == QLatin1String("Warning :"))
                out << box.lines.Line2;
        return out;
    }

    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(10, 0)) };
    ScopedClock scopedClock { clock };
    TempStation station;
    TPortalisDB &db = station.station().portalisDB();
    ScriptedMessageService messages;
    ScriptedSender sender;
    SendDataEngine engine { sender, [](int) {} };
    QStringList runs; // "bus/unit operation" of every download dialog shown
    QList<DownloadOp> ops;
    ReloadSettings reload { db, engine,
        [this] {
            runs << QStringLiteral("%1/%2 %3")
                        .arg(engine.BusNo)
                        .arg(engine.UnitAddr)
                        .arg(QLatin1String(DownloadOperationOf(engine.OperationCode).name));
            ops << engine.OperationCode;
            engine.Run();
        },
        [](int) {} };
};
