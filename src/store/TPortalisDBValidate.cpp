// The start-up validation of the data module: the optional pack and reindex
// of the table files, the check-or-create family with the default rows a new
// installation starts with, and the optional full reindex.

#include "store/TPortalisDB.h"

#include "platform/FileLookup.h"
#include "store/DatabaseReindex.h"
#include "store/InstallationSettings.h"
#include "store/MessageService.h"
#include "store/PasswordHash.h"
#include "store/RefusedWrite.h"
#include "store/Translate.h"

#include <QDir>

#include <functional>

namespace {

// The files the operator's validation packs and reindexes, in this order. The
// settings row, the fingerprint work table, the attendance detail and the
// guard tour logs are left out.
const char *const kValidatedFiles[]
    = { "MENU", "MENUITEM", "SYSUSER", "TIMESET", "TIMEZONE", "HOLIDAY1", "HOLIDAY2", "SITE", "CTRLER", "EVNRELAY",
          "DOOR", "DRINTER", "DACC", "FZONE", "FACC", "MAP", "DEPART", "JOB", "USER", "FINGER", "LVTYPE", "LEAVE",
          "SHIFT", "DTIME", "XTIME", "MTIME", "ZTIME", "SMS", "CARPARK", "GTTIMER", "GTROUTE", "GTSCHED", "GTSHIFT" };

// The last valid day of the default access levels: far enough ahead that a
// new installation does not start with expired levels.
const QString kLevelEnd = QStringLiteral("2099/12/31");

void set(DbfTable &table, const QString &field, const QString &value)
{
    table.fieldByName(field).setAsString(value);
}

void set(DbfTable &table, const char *field, const QString &value)
{
    set(table, QLatin1String(field), value);
}

// The default rows put by the validation since it began, so that it can
// tell which existing tables had lost some. The validation runs on the main
// thread only.
int g_rowsPut = 0;

// Adds a row unless the table's index already holds its key. The look-up
// and the append are one decision on the file as it is: a second station
// starting on the folder at the same time does not add the row again.
void putRow(StationTable &table, const QString &key, const std::function<void(StationTable &)> &fill)
{
    const DbfRun decision(table);
    if (table.findKey(key))
        return;
    table.append();
    fill(table);
    table.post();
    ++g_rowsPut;
}

// Whether a table holds no row but deleted ones.
bool holdsNoRow(StationTable &table)
{
    table.first();
    return table.eof();
}

QString fieldName(const char *format, int n)
{
    return QString::asprintf(format, n);
}

// The 32 controller columns C0000..C0015, C0100..C0115 set to value.
void setControllerColumns(DbfTable &table, const QString &value)
{
    for (int bus = 0; bus < 2; ++bus)
        for (int unit = 0; unit < 16; ++unit)
            set(table, QString::asprintf("C%02d%02d", bus, unit), value);
}

// The "000" (no access) and "001" (full access) rows of the numbered tables:
// each row gets its name, its translated description and what fill adds.
void putAccessPair(StationTable &table, const std::function<void(StationTable &, bool full)> &fill)
{
    for (const bool full : { false, true }) {
        const QString name = full ? QStringLiteral("001") : QStringLiteral("000");
        putRow(table, name, [&](StationTable &t) {
            set(t, "T_NAME", name);
            set(t, "T_DESC", Translate(full ? QStringLiteral("Full Access") : QStringLiteral("No Access")));
            fill(t, full);
        });
    }
}

// The one row of the system settings, as a new installation has it.
void appendParamRow(StationTable &table)
{
    table.append();
    const std::pair<const char *, const char *> values[] = { { "T_CompLogo", "N" }, { "T_Beep", "1" },
        { "T_FlrPlan", "N" }, { "T_OnPrt", "N" }, { "T_Photo", "N" }, { "T_APhDisp", "N" }, { "T_FacCode", "0000" },
        { "T_Port", "1" }, { "T_Baud", "0" }, { "T_Port1", "0" }, { "T_Baud1", "0" }, { "T_Modem", "X" },
        { "T_LPDate", "YYMMDD" }, { "T_LPRecNo", "0000" }, { "T_LO", "N" }, { "T_ChkExpr", "N" }, { "T_AntiPB", "N" },
        { "T_UserDef1", "" }, { "T_UserDef2", "" }, { "T_SiteNm", "Local" }, { "T_GTMode", "N" }, { "T_GTTZ", "000" },
        { "T_ATrExFlag", "N" }, { "T_ACdExFlag", "N" }, { "T_ACdImFlag", "N" }, { "T_ATrExDate", "" },
        { "T_ACdExDate", "" }, { "T_ACdImDate", "" }, { "T_ATrExTime", "23:59" }, { "T_ACdExTime", "23:59" },
        { "T_ACdIMTime", "23:59" } };
    for (const auto &[field, value] : values)
        set(table, field, QLatin1String(value));
    table.fieldByName(QStringLiteral("T_FPMstCnt")).setAsInteger(0);
    table.fieldByName(QStringLiteral("T_SMSUsrCnt")).setAsInteger(0);
    const QString pin = DefaultCardPin();
    for (int n = 1; n <= 10; ++n) {
        set(table, fieldName("T_Pin%d", n), pin);
        set(table, fieldName("T_Pin%dTz", n), QStringLiteral("000"));
        set(table, fieldName("T_FPUSER%d", n), QStringLiteral("0000000000"));
    }
    table.post();
    ++g_rowsPut;
}

} // namespace

// ---- the validation

void TPortalisDB::ValidateDataFiles()
{
    if (ValidateOnStart
        && AskYesNo(
               ProductName(), TMsgBoxRec { QStringLiteral("Confirm to validate data files structure?"), QString() }, 3)
            == mrYes) {
        ShowMessageBox(ProductName(),
            TMsgBoxRec {
                QStringLiteral("Please wait ..."), QStringLiteral("Data file structure validation in progress ...") },
            2);
        const QDir folder(m_sysDataPath);
        for (const char *name : kValidatedFiles) {
            try {
                QKV_FileCheck1.CheckFile(folder.filePath(QStringLiteral("Kx7%1.DBF").arg(QLatin1String(name))), true,
                    true, false, false, false, false, false);
            } catch (const DbfError &error) {
                // A table another program holds is not packed this time, as
                // at the close-all's pack: told, and the start goes on.
                if (error.code() != DbfError::FileInUse)
                    throw;
                try {
                    ParamTable.Check(error);
                } catch (const EPackError &e) {
                    ShowError(e.message());
                }
            }
        }
    }

    CheckParamTable();
    CheckMenuTable();
    CheckMenuItemTable();
    CheckSysUserTable();
    CheckTimeSetTable();
    CheckTimeZoneTable();
    CheckHoliday1Table();
    CheckHoliday2Table();
    CheckSiteTable();
    CheckControllerTable();
    CheckEventRelayTable();
    CheckDoorTable();
    CheckDrInterTable();
    CheckAccessTable();
    CheckMapTable();
    CheckDepartTable();
    CheckJobTable();
    CheckUserTable();
    CheckFingerTable();
    CheckFPWorkTable();
    CheckLeaveTypeTable();
    CheckLeaveTable();
    CheckShiftTable();
    CheckTimeAttTable();
    CheckDailyHistoryTable();
    CheckDailyDetailTable();
    CheckTimeAttMonthlyTable();
    CheckMonthlyHistoryTable();
    CheckCarParkTable();
    CheckSMSTable();
    CheckGTTimerTable();
    CheckGTRouteTable();
    CheckGTShiftTable();
    CheckGTSchedTable();
    CheckGTSumTable();
    CheckGTLogTable();
    CheckFlrZoneTable();
    CheckFlrAccTable();

    if (ReindexOnStart
        && AskYesNo(ProductName(), TMsgBoxRec { QStringLiteral("Reindex Database Now?"), QString() }, 3) == mrYes) {
        CloseDatabaseFiles(true);
        RunReindex(*this, ReindexTickInterval);
    }

    OpenDatabaseFiles();
    OpenCardDisplayTables();
}

bool TPortalisDB::createIfMissing(StationTable &table, const char *tableName, const char *caption, CreateMember create,
    const FillRoutine &fill, Restore restore)
{
    CheckOrCreate(
        table, QLatin1String(tableName), caption,
        [this, create](StationTable &t, const QString &n, bool withIndexes) { (this->*create)(t, n, withIndexes); },
        fill);
    // Its default rows went into a table this program made, not into one
    // another program made meanwhile and fills itself.
    const bool madeNow = m_madeNow;
    if (!madeNow && restore == Restore::Yes && fill)
        restoreDefaultRows(table, caption, fill);
    return madeNow;
}

void TPortalisDB::restoreDefaultRows(StationTable &table, const char *caption, const FillRoutine &fill)
{
    // An open table is in the running station's use, which a check made
    // meanwhile leaves alone: its fixed rows are looked at by the next start.
    if (table.isOpen())
        return;
    const int before = g_rowsPut;
    try {
        fill();
    } catch (const DbfError &e) {
        // A table that cannot be read or written now is the business of
        // whoever opens it next: the start-up set's open names it and ends
        // the start; the others are met when they are used.
        try {
            table.close();
        } catch (const DbfError &) { }
        LogLine(QStringLiteral("%1: default records not checked: %2").arg(table.tableName(), e.message()));
        return;
    }
    const int restored = g_rowsPut - before;
    if (restored == 0)
        return;
    LogLine(QStringLiteral("%1: %2 default record(s) not found, restored").arg(table.tableName()).arg(restored));
    ShowMessageBox(ProductName(),
        TMsgBoxRec { Translate(QLatin1String(caption)) + u' ' + Translate(QStringLiteral("default record not found!")),
            QStringLiteral("Default record restored.") },
        1);
}

// ---- tables with default rows

bool TPortalisDB::CheckParamTable()
{
    // The one row every part of the station reads and the start-up edits:
    // also a file left without it (emptied, or its row deleted without a
    // pack) gets it.
    createIfMissing(
        ParamTable, "Kx7PARAM", "System Setting", &TPortalisDB::CreateParamTable,
        [&] {
            OpenParamTable();
            {
                const DbfRun decision(ParamTable);
                if (holdsNoRow(ParamTable))
                    appendParamRow(ParamTable);
            }
            CloseParamTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckMenuTable()
{
    createIfMissing(
        MenuTable, "Kx7MENU", "Command Accessibility", &TPortalisDB::CreateMenuTable,
        [&] {
            OpenMenuTable();
            putRow(MenuTable, QStringLiteral("SYSADM"), [](StationTable &t) {
                set(t, "T_Name", QStringLiteral("SYSADM"));
                set(t, "T_Desc", QStringLiteral("System Administrator Access"));
                for (int n = 1; n <= 7; ++n)
                    set(t, fieldName("T_Menu%d", n), QString(20, u'F'));
            });
            CloseMenuTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckMenuItemTable()
{
    createIfMissing(
        MenuItemTable, "Kx7MENUITEM", "Command Accessibility Sub-Item Setting", &TPortalisDB::CreateMenuItemTable,
        [&] {
            OpenMenuItemTable();
            // Sub-items per main menu 1 to 6.
            const int subItems[] = { 4, 3, 3, 5, 3, 2 };
            for (int main = 1; main <= 6; ++main) {
                for (int sub = 1; sub <= subItems[main - 1]; ++sub) {
                    const QString key = QString::asprintf("SYSADM%d%d", main, sub);
                    putRow(MenuItemTable, key, [&](StationTable &t) {
                        set(t, "T_NAME", QStringLiteral("SYSADM"));
                        set(t, "T_MAIN", QString::number(main));
                        set(t, "T_SUB", QString::number(sub));
                        set(t, "T_ITEMS", QString(50, u'F'));
                        set(t, "T_FIELD", key);
                    });
                }
            }
            CloseMenuItemTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckSysUserTable()
{
    createIfMissing(
        SysUserTable, "Kx7SYSUSER", "Software User Setting", &TPortalisDB::CreateSysUserTable,
        [&] {
            OpenSysUserTable();
            // Without a software user nobody can log in, and nothing in the
            // program could add one: a table left without any gets the user a
            // new table gets. A table that holds users is left as it is.
            if (holdsNoRow(SysUserTable))
                putRow(SysUserTable, QStringLiteral("Tarvin"), [](StationTable &t) {
                    set(t, "T_UserID", QStringLiteral("Tarvin"));
                    set(t, "T_UserN", QStringLiteral("Tarvin System User"));
                    // Only the one-way form of the installation's initial password is kept.
                    set(t, "T_Pass", HashPassword(InitialUserPassword()));
                    set(t, "T_Remote", QStringLiteral("Y"));
                    set(t, "T_Menu", QStringLiteral("SYSADM"));
                    set(t, "T_ChgPin", QStringLiteral("N"));
                });
            CloseSysUserTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckTimeSetTable()
{
    createIfMissing(
        TimeSetTable, "Kx7TIMESET", "Time Set Setting", &TPortalisDB::CreateTimeSetTable,
        [&] {
            OpenTimeSetTable();
            putAccessPair(TimeSetTable, [](StationTable &t, bool full) {
                for (int n = 1; n <= 3; ++n) {
                    set(t, fieldName("T_START%02d", n), QStringLiteral("0000"));
                    set(t, fieldName("T_END%02d", n), full ? QStringLiteral("2359") : QStringLiteral("0000"));
                }
            });
            CloseTimeSetTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckTimeZoneTable()
{
    createIfMissing(
        TimeZoneTable, "Kx7TIMEZONE", "Time Zone Setting", &TPortalisDB::CreateTimeZoneTable,
        [&] {
            OpenTimeZoneTable();
            putAccessPair(TimeZoneTable, [](StationTable &t, bool full) {
                for (const char *day :
                    { "T_SUN", "T_MON", "T_TUE", "T_WED", "T_THU", "T_FRI", "T_SAT", "T_HL1", "T_HL2" })
                    set(t, day, full ? QStringLiteral("001") : QStringLiteral("000"));
            });
            CloseTimeZoneTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckSiteTable()
{
    createIfMissing(
        SiteTable, "Kx7SITE", "Site Code Setting", &TPortalisDB::CreateSiteTable,
        [&] {
            OpenSiteTable();
            // The row is stored under its translated name; the untranslated one
            // is the key its form keeps fixed.
            const QString local = Translate(QStringLiteral("Local"));
            if (local != QLatin1String("Local") && SiteTable.findKey(local))
                return CloseSiteTable();
            putRow(SiteTable, QStringLiteral("Local"), [](StationTable &t) {
                set(t, "T_NAME", Translate(QStringLiteral("Local")));
                set(t, "T_DESC", Translate(QStringLiteral("Local")));
                set(t, "T_TYPE", QStringLiteral("L"));
                set(t, "T_PHONE", QString());
                set(t, "T_DIALMODE", QStringLiteral("N"));
                set(t, "T_PREFIX", QStringLiteral("9"));
                set(t, "T_REMOTE", QStringLiteral("A"));
                set(t, "T_IPADDR", QStringLiteral("127.0.0.1"));
                set(t, "T_PORTNO", QStringLiteral("7001"));
            });
            CloseSiteTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckEventRelayTable()
{
    createIfMissing(
        EventRelayTable, "Kx7EVNRELAY", "Event Relay Setting", &TPortalisDB::CreateEventRelayTable,
        [&] {
            OpenEventRelayTable();
            putRow(EventRelayTable, QStringLiteral("000"), [](StationTable &t) {
                set(t, "T_NAME", QStringLiteral("000"));
                set(t, "T_DESC", Translate(QStringLiteral("No Access")));
                set(t, "T_DURA", QStringLiteral("0000"));
                for (int n = 1; n <= 20; ++n) {
                    set(t, fieldName("T_TRCODE%d", n), QStringLiteral("00"));
                    set(t, fieldName("T_TRDESC%d", n), QStringLiteral("N/A"));
                }
            });
            CloseEventRelayTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckAccessTable()
{
    createIfMissing(
        AccessTable, "Kx7DACC", "Door Accessibility Setting", &TPortalisDB::CreateAccessTable,
        [&] {
            OpenAccessTable();
            putAccessPair(AccessTable, [](StationTable &t, bool full) {
                set(t, "T_SDate", QStringLiteral("2003/01/01"));
                set(t, "T_EDate", kLevelEnd);
                // One time zone per door, 32 doors.
                setControllerColumns(t, (full ? QStringLiteral("001") : QStringLiteral("000")).repeated(32));
            });
            CloseAccessTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckDepartTable()
{
    createIfMissing(DepartTable, "Kx7DEPART", "Department Setting", &TPortalisDB::CreateDepartTable, [&] {
        OpenDepartTable();
        putRow(DepartTable, QStringLiteral("N/A"), [](StationTable &t) {
            set(t, "T_Name", QStringLiteral("N/A"));
            set(t, "T_Desc", QStringLiteral("Not Available"));
        });
        CloseDepartTable();
    });
    return true;
}

bool TPortalisDB::CheckJobTable()
{
    createIfMissing(JobTable, "Kx7JOB", "Job Title Setting", &TPortalisDB::CreateJobTable, [&] {
        OpenJobTable();
        putRow(JobTable, QStringLiteral("N/A"), [](StationTable &t) {
            set(t, "T_Name", QStringLiteral("N/A"));
            set(t, "T_Desc", QStringLiteral("Not Available"));
        });
        CloseJobTable();
    });
    return true;
}

bool TPortalisDB::CheckFingerTable()
{
    createIfMissing(FingerIDTable, "Kx7FINGER", "Finger Print User", &TPortalisDB::CreateFingerTable, [&] {
        // Every card user starts with a row of zero cells.
        const bool usersWereClosed = !UserTable.isOpen();
        if (usersWereClosed)
            OpenUserTable();
        OpenFingerTable();
        {
            FingerCellTable cells(*this);
            for (UserTable.first(); !UserTable.eof(); UserTable.next())
                cells.setZero(UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString());
        }
        CloseFingerTable();
        if (usersWereClosed)
            CloseUserTables();
    });
    return true;
}

bool TPortalisDB::CheckShiftTable()
{
    createIfMissing(TimeAttSettingListTable, "Kx7SHIFT", "Working Shift Setting", &TPortalisDB::CreateShiftTable, [&] {
        OpenShiftTable();
        putRow(TimeAttSettingListTable, QStringLiteral("Default"), [](StationTable &t) {
            set(t, "T_NAME", QStringLiteral("Default"));
            set(t, "T_DESC", Translate(QStringLiteral("Default")));
            set(t, "T_GRACE", QStringLiteral("15"));
            // Day: start, end, minimum; its break: start, end, deduction.
            struct Day
            {
                const char *name;
                const char *start, *end, *breakStart, *breakEnd;
            };
            const Day days[] = { { "SUN", "00:00", "00:00", "00:00", "00:00" },
                { "MON", "08:00", "18:00", "12:30", "13:30" }, { "TUE", "08:00", "18:00", "12:30", "13:30" },
                { "WED", "08:00", "18:00", "12:30", "13:30" }, { "THU", "08:00", "18:00", "12:30", "13:30" },
                { "FRI", "08:00", "18:00", "12:30", "13:30" }, { "SAT", "08:00", "13:00", "00:00", "00:00" },
                { "HL1", "00:00", "00:00", "00:00", "00:00" }, { "HL2", "00:00", "00:00", "00:00", "00:00" } };
            for (const Day &d : days) {
                const QString day = QLatin1String(d.name);
                set(t, QStringLiteral("T_%1S").arg(day), QLatin1String(d.start));
                set(t, QStringLiteral("T_%1E").arg(day), QLatin1String(d.end));
                set(t, QStringLiteral("T_%1MINT").arg(day), QStringLiteral("00:00"));
                set(t, QStringLiteral("T_MB%1S").arg(day), QLatin1String(d.breakStart));
                set(t, QStringLiteral("T_MB%1E").arg(day), QLatin1String(d.breakEnd));
                set(t, QStringLiteral("T_MB%1DEDT").arg(day), QStringLiteral("00:00"));
            }
        });
        CloseShiftTable();
    });
    return true;
}

bool TPortalisDB::CheckGTTimerTable()
{
    createIfMissing(
        GTTimerTable, "Kx7GTTIMER", "Guard Tour Time Set Setting", &TPortalisDB::CreateGTTimerTable,
        [&] {
            OpenGTTimerTable();
            putRow(GTTimerTable, QStringLiteral("000"), [](StationTable &t) {
                set(t, "T_NAME", QStringLiteral("000"));
                set(t, "T_DESC", Translate(QStringLiteral("No Access")));
                for (int n = 1; n <= 32; ++n) {
                    set(t, fieldName("T_START%02d", n), QStringLiteral("0000"));
                    set(t, fieldName("T_END%02d", n), QStringLiteral("0000"));
                }
            });
            CloseGTTimerTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckGTRouteTable()
{
    createIfMissing(
        GTRouteTable, "Kx7GTROUTE", "Guard Tour Route Set Setting", &TPortalisDB::CreateGTRouteTable,
        [&] {
            OpenGTRouteTable();
            putRow(GTRouteTable, QStringLiteral("000"), [](StationTable &t) {
                set(t, "T_NAME", QStringLiteral("000"));
                set(t, "T_DESC", Translate(QStringLiteral("No Access")));
                set(t, "T_CTLTAG", QString());
                set(t, "T_BUSNO", QString());
                set(t, "T_UNITNO", QString());
                t.fieldByName(QStringLiteral("T_COUNT")).setAsInteger(0);
                for (int n = 1; n <= 32; ++n) {
                    set(t, fieldName("T_DRNO%02d", n), QStringLiteral("00"));
                    set(t, fieldName("T_DRNAME%02d", n), QString());
                }
                set(t, "T_FIELD", QStringLiteral("0000000"));
            });
            CloseGTRouteTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckGTShiftTable()
{
    createIfMissing(
        GTShiftTable, "Kx7GTSHIFT", "Guard Tour Shift Set Setting", &TPortalisDB::CreateGTShiftTable,
        [&] {
            OpenGTShiftTable();
            putRow(GTShiftTable, QStringLiteral("000"), [](StationTable &t) {
                set(t, "T_NAME", QStringLiteral("000"));
                set(t, "T_DESC", Translate(QStringLiteral("No Access")));
                set(t, "T_TSNO", QStringLiteral("000"));
                set(t, "T_RTNO", QStringLiteral("000"));
                set(t, "T_MODE", QStringLiteral("0"));
            });
            CloseGTShiftTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckGTSchedTable()
{
    createIfMissing(
        GTSchedTable, "Kx7GTSCHED", "Guard Tour Schedule Setting", &TPortalisDB::CreateGTSchedTable,
        [&] {
            OpenGTSchedTable();
            // Key "0" holidays, then Sunday to Saturday.
            const char *const sets[] = { "Holiday Set", "Sunday Set", "Monday Set", "Tuesday Set", "Wednesday Set",
                "Thursday Set", "Friday Set", "Saturday Set" };
            for (int day = 0; day < 8; ++day) {
                const QString key = QString::number(day);
                putRow(GTSchedTable, key, [&](StationTable &t) {
                    set(t, "T_NAME", key);
                    set(t, "T_DESC", Translate(QLatin1String(sets[day])));
                    t.fieldByName(QStringLiteral("T_COUNT")).setAsInteger(0);
                    for (int n = 1; n <= 50; ++n)
                        set(t, fieldName("T_SHIFT%02d", n), QStringLiteral("000"));
                });
            }
            CloseGTSchedTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckFlrZoneTable()
{
    // The fixed rows come back at every start, also into an existing file.
    createIfMissing(
        FlrZoneTable, "Kx7FZONE", "Floor Zone Setting", &TPortalisDB::CreateFlrZoneTable,
        [&] {
            OpenFlrZoneTable();
            putAccessPair(FlrZoneTable, [](StationTable &t, bool full) {
                for (int n = 1; n <= 6; ++n) {
                    set(t, fieldName("T_START%02d", n), full ? QStringLiteral("001") : QStringLiteral("000"));
                    set(t, fieldName("T_END%02d", n), full ? QStringLiteral("096") : QStringLiteral("000"));
                }
            });
            CloseFlrZoneTable();
        },
        Restore::Yes);
    return true;
}

bool TPortalisDB::CheckFlrAccTable()
{
    createIfMissing(
        FlrAccTable, "Kx7FACC", "Floor Accessibility Setting", &TPortalisDB::CreateFlrAccTable,
        [&] {
            OpenFlrAccTable();
            putAccessPair(FlrAccTable, [](StationTable &t, bool full) {
                set(t, "T_SDate", QStringLiteral("2003/01/01"));
                set(t, "T_EDate", kLevelEnd);
                // One floor zone per lift panel, two panels.
                setControllerColumns(t, (full ? QStringLiteral("001") : QStringLiteral("000")).repeated(2));
            });
            CloseFlrAccTable();
        },
        Restore::Yes);
    return true;
}

// ---- tables without default rows

#define PORTALIS_CHECK_ONLY(Check, Table, FileName, Caption, Create)                                                   \
    bool TPortalisDB::Check()                                                                                          \
    {                                                                                                                  \
        createIfMissing(Table, FileName, Caption, &TPortalisDB::Create);                                               \
        return true;                                                                                                   \
    }

PORTALIS_CHECK_ONLY(CheckHoliday1Table, Holiday1Table, "Kx7HOLIDAY1", "Holiday Type I Setting", CreateHoliday1Table)
PORTALIS_CHECK_ONLY(CheckHoliday2Table, Holiday2Table, "Kx7HOLIDAY2", "Holiday Type II Setting", CreateHoliday2Table)
PORTALIS_CHECK_ONLY(CheckControllerTable, ControllerTable, "Kx7CTRLER", "Controller Setting", CreateControllerTable)
PORTALIS_CHECK_ONLY(CheckDoorTable, DoorTable, "Kx7DOOR", "Door Setting", CreateDoorTable)
PORTALIS_CHECK_ONLY(
    CheckDrInterTable, DrInterTable, "Kx7DRINTER", "Door Interlocking Group Setting", CreateDrInterTable)
PORTALIS_CHECK_ONLY(CheckMapTable, MapTable, "Kx7MAP", "Floor Plan Setting", CreateMapTable)
PORTALIS_CHECK_ONLY(CheckUserTable, UserTable, "Kx7USER", "Card User Setting", CreateUserTable)
PORTALIS_CHECK_ONLY(CheckFPWorkTable, FPWorkTable, "Kx7FPWORK", "Finger Print Working", CreateFPWorkTable)
PORTALIS_CHECK_ONLY(CheckLeaveTypeTable, LeaveTypeTable, "Kx7LVTYPE", "Leave Type Setting", CreateLeaveTypeTable)
PORTALIS_CHECK_ONLY(CheckLeaveTable, LeaveTable, "Kx7LEAVE", "Leave Application Setting", CreateLeaveTable)
PORTALIS_CHECK_ONLY(
    CheckTimeAttMonthlyTable, TimeAttMonthlyTable, "Kx7MTIME", "Time Attendance Monthly Log", CreateMonthlyTimeAttTable)
PORTALIS_CHECK_ONLY(CheckSMSTable, SMSTable, "Kx7SMS", "SMS Message Setting", CreateSMSTable)
PORTALIS_CHECK_ONLY(CheckGTSumTable, GTSumTable, "Kx7GTSUM", "Guard Tour Transaction Summary", CreateGTSumTable)
PORTALIS_CHECK_ONLY(CheckGTLogTable, GTLogTable, "Kx7GTLOG", "Guard Tour Transaction Log", CreateGTLogTable)

#undef PORTALIS_CHECK_ONLY

bool TPortalisDB::CheckTimeAttTable()
{
    // The daily log has the daily layout, not the report one.
    CheckOrCreate(TimeAttTable, QStringLiteral("Kx7DTIME"), "Time Attendance Daily Log",
        [this](StationTable &t, const QString &n, bool i) { CreateDailyTimeAttTable(false, t, n, i); });
    return true;
}
