#pragma once
// Rows of the attendance and leave tables as the station writes them, added
// to a table file of a station's table folder through the engine with the
// table's own indexes: any row by its fields, a daily record with its keys,
// a monthly record with zero times, a leave day with its two keys. For the
// tests of the programs that link the attendance subsystem.

#include "attendance/DailyAttRecord.h"
#include "dbase/DbfTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QString>

#include <map>

using StationRow = std::map<QString, QString>;

// Every table of attendance and leave made anew and empty, with their report
// work tables; every component of the data module is closed first.
inline void MakeAttendanceTables(TPortalisDB &d)
{
    for (StationTable *t : d.components())
        t->close();
    d.CreateUserTable(d.UserTable, QStringLiteral("Kx7USER"), true);
    d.CreateDepartTable(d.DepartTable, QStringLiteral("Kx7DEPART"), true);
    d.CreateShiftTable(d.TimeAttSettingListTable, QStringLiteral("Kx7SHIFT"), true);
    d.CreateLeaveTypeTable(d.LeaveTypeTable, QStringLiteral("Kx7LVTYPE"), true);
    d.CreateLeaveTable(d.LeaveTable, QStringLiteral("Kx7LEAVE"), true);
    d.CreateDailyTimeAttTable(false, d.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
    d.CreateDailyTimeAttTable(false, d.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
    d.CreateDailyTimeAttTable(true, d.TimeAttReportTable, QStringLiteral("Kx7DTRPT"), true);
    d.CreateDailyDetailTimeAttTable(d.TimeAttDetailTable, QStringLiteral("Kx7WTIME"), true);
    d.CreateMonthlyTimeAttTable(d.TimeAttMonthlyTable, QStringLiteral("Kx7MTIME"), true);
    d.CreateMonthlyTimeAttTable(d.TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), true);
    d.CreateMonthlyTimeAttTable(d.TimeAttMonthlyReportTable, QStringLiteral("Kx7MTRPT"), true);
    d.CreateLeaveReportTable(d.LeaveReportTable, QStringLiteral("Kx7LVREPORT"), true);
}

inline void AddStationRow(const QString &folder, const QString &file, const StationRow &values)
{
    DbfTable t;
    t.open(folder, file, FindTableDef(file)->indexes);
    t.append();
    for (const auto &[name, value] : values)
        t.fieldByName(name).setAsString(value);
    t.post();
}

// A daily record of the daily table's layout (Kx7DTIME, Kx7XTIME) with
// every time of the day "00:00".
inline void AddDayRow(const QString &folder, const QString &file, const QString &card, const QString &date,
    const QString &status, const StationRow &more = {})
{
    DbfTable t;
    t.open(folder, file, FindTableDef(QStringLiteral("Kx7DTIME"))->indexes);
    DailyAttRecord rec;
    rec.DATEIN = rec.DATEOUT = date;
    rec.CARDNO = card;
    rec.STATUS = status;
    for (QString *time : { &rec.EARLYIN, &rec.EARLYOUT, &rec.LATEIN, &rec.LATEOUT, &rec.WORKEDH, &rec.OTH, &rec.LIH,
             &rec.BLATEOUT, &rec.BLATEIN })
        *time = QStringLiteral("00:00");
    t.append();
    rec.writeValues(t);
    rec.writeKeys(t);
    for (const auto &[name, value] : more)
        t.fieldByName(name).setAsString(value);
    t.post();
}

// A monthly record (Kx7MTIME, Kx7ZTIME, Kx7MTRPT) of department OPS, every
// count the one given and every time "000:00".
inline void AddMonthRow(
    const QString &folder, const QString &file, const QString &month, const QString &card, const QString &count)
{
    StationRow row = { { "CMONTH", month }, { "CARDNO", card }, { "DEPT", "OPS" }, { "IFIELD", "OPS" + card },
        { "ICFIELD", card + "OPS" }, { "IDFIELD", month + card } };
    for (const char *f :
        { "EICOUNT", "EOCOUNT", "LICOUNT", "LOCOUNT", "ICCOUNT", "ABCOUNT", "LVCOUNT", "NWCOUNT", "OTCOUNT" })
        row[QLatin1String(f)] = count;
    for (const char *f :
        { "EITIME", "EOTIME", "LITIME", "LOTIME", "TOTALWH", "TOTALOT", "TOTALLIH", "TOTALMLO", "TOTALMLI" })
        row[QLatin1String(f)] = QStringLiteral("000:00");
    AddStationRow(folder, file, row);
}

// A full paid day of annual leave "AL" with its fee.
inline void AddLeaveRow(const QString &folder, const QString &card, const QString &date, const QString &fee)
{
    AddStationRow(folder, QStringLiteral("Kx7LEAVE.DBF"),
        { { "T_CARDNO", card }, { "T_NAME", "Name" }, { "T_DEPT", "OPS" }, { "T_DATE", date }, { "T_TYPE", "AL" },
            { "T_ISANN", "Y" }, { "T_FULL", "Y" }, { "T_PAID", "Y" }, { "T_EXP", fee }, { "T_INDEX", card + date },
            { "T_INDEX2", date + card } });
}
