#pragma once
// A temporary station for the upload tests: the controller table made by the
// data module with four controllers, walked in name order - "A" (bus 0, unit
// 1), "CONTROLLER12" (1, 15), "IDLE" (0, 2, never ready) and "LIFT" (0, 3, a
// lift controller) - and a download dialog on a scripted sender that knows
// which of them are ready.

#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "TempStation.h"

#include "comm/forms/TSendDataForm.h"
#include "store/TPortalisDB.h"

class UploadStation
{
public:
    UploadStation()
    {
        TPortalisDB &db = station.station().portalisDB();
        db.CheckControllerTable();
        StationTable &t = db.ControllerTable;
        db.OpenControllerTables();
        const char *rows[][3]
            = { { "IDLE", "00", "02" }, { "LIFT", "00", "03" }, { "CONTROLLER12", "01", "15" }, { "A", "00", "01" } };
        for (const auto &row : rows) {
            t.append();
            t.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(row[0]));
            t.fieldByName(QStringLiteral("T_BUSNO")).setAsString(QLatin1String(row[1]));
            t.fieldByName(QStringLiteral("T_ADDR")).setAsString(QLatin1String(row[2]));
            t.post();
        }
        db.CloseControllerTables();
        sender.notReady = { { 0, 2 } };
        sender.lifts = { { 0, 3 } };
        boxes.clear();
    }

    TempStation station;
    ScriptedMessageService boxes;
    ScriptedSender sender;
    TSendDataForm dialog { &sender, [](int) {} };
};
