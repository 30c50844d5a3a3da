/*
 * Lists the tables that can be exported and writes a table's rows out, either as text lines or as
 * a new dBase file. Each list entry carries its own create routine, which ExportTableCopy calls to
 * make the target before filling it. Both writers take their columns from ExportFieldsOf and
 * withhold the password through blankedField, so a change to either helper affects every format.
 * Both also move the cursor of the table they are given.
 */
#include "logs/DataExport.h"

#include "dbase/DbfTable.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QFileInfo>

namespace {

using Create = void (TPortalisDB::*)(StationTable &, const QString &, bool);

// Wraps a TPortalisDB member function so that entries of one shape can sit in the list. The create
// routine must have the signature of Create; its last argument is fixed to false, which leaves the
// indexes out.
ExportDataType type(const char *caption, const char *file, Create create)
{
    return { QLatin1String(caption), QLatin1String(file),
        [create](TPortalisDB &db, StationTable &table, const QString &path) { (db.*create)(table, path, false); } };
}

const QString kPasswordTable = QStringLiteral("Kx7SYSUSER.DBF");
const QString kPasswordField = QStringLiteral("T_PASS");

// Recognises the password column by the table's file name and the field name, both without regard
// to case. The folder plays no part, so a table of that name opened from elsewhere is treated
// alike.
bool blankedField(const DbfTable &table, const QString &field)
{
    return QFileInfo(table.filePath()).fileName().compare(kPasswordTable, Qt::CaseInsensitive) == 0
        && field.compare(kPasswordField, Qt::CaseInsensitive) == 0;
}

} // namespace

const QList<ExportDataType> &ExportDataTypes()
{
    using DB = TPortalisDB;
    // Built on the first call and kept for the life of the program, so callers may hold references
    // to its entries.
    static const QList<ExportDataType> types = {
        type("Card User", "Kx7USER.DBF", &DB::CreateUserTable),
        type("Car Park Collection", "Kx7CARPARK.DBF", &DB::CreateCarParkTable),
        type("Command Accessibility", "Kx7MENU.DBF", &DB::CreateMenuTable),
        type("Controller", "Kx7CTRLER.DBF", &DB::CreateControllerTable),
        type("Department", "Kx7DEPART.DBF", &DB::CreateDepartTable),
        type("Door", "Kx7DOOR.DBF", &DB::CreateDoorTable),
        type("Door Accessibility", "Kx7DACC.DBF", &DB::CreateAccessTable),
        type("Event Relay", "Kx7EVNRELAY.DBF", &DB::CreateEventRelayTable),
        type("Finger Print", "Kx7FINGER.DBF", &DB::CreateFingerTable),
        type("Floor Plan", "Kx7MAP.DBF", &DB::CreateMapTable),
        type("G.Tour Route Set", "Kx7GTROUTE.DBF", &DB::CreateGTRouteTable),
        type("G.Tour Schedule Set", "Kx7GTSCHED.DBF", &DB::CreateGTSchedTable),
        type("G.Tour Shift Set", "Kx7GTSHIFT.DBF", &DB::CreateGTShiftTable),
        type("G.Tour Time Set", "Kx7GTTIMER.DBF", &DB::CreateGTTimerTable),
        type("Holiday Type I", "Kx7HOLIDAY1.DBF", &DB::CreateHoliday1Table),
        type("Holiday Type II", "Kx7HOLIDAY2.DBF", &DB::CreateHoliday2Table),
        type("Interlocking Group", "Kx7DRINTER.DBF", &DB::CreateDrInterTable),
        type("Job Title", "Kx7JOB.DBF", &DB::CreateJobTable),
        type("Site", "Kx7SITE.DBF", &DB::CreateSiteTable),
        type("SMS Message", "Kx7SMS.DBF", &DB::CreateSMSTable),
        type("Software Setting", "Kx7PARAM.DBF", &DB::CreateParamTable),
        type("Software User", "Kx7SYSUSER.DBF", &DB::CreateSysUserTable),
        type("Leave Application", "Kx7LEAVE.DBF", &DB::CreateLeaveTable),
        type("Leave Type", "Kx7LVTYPE.DBF", &DB::CreateLeaveTypeTable),
        { QStringLiteral("Time Attendance Daily Log"), QStringLiteral("Kx7DTIME.DBF"),
            [](TPortalisDB &db, StationTable &table, const QString &path) {
                // This routine takes an extra leading flag and does not fit Create, so the entry
                // is written out with its own lambda instead of going through type.
                db.CreateDailyTimeAttTable(false, table, path, false);
            } },
        type("Time Attendance Monthly Log", "Kx7MTIME.DBF", &DB::CreateMonthlyTimeAttTable),
        type("Time Set", "Kx7TIMESET.DBF", &DB::CreateTimeSetTable),
        type("Time Zone", "Kx7TIMEZONE.DBF", &DB::CreateTimeZoneTable),
        type("Working Shift", "Kx7SHIFT.DBF", &DB::CreateShiftTable),
    };
    return types;
}

QList<ExportField> ExportFieldsOf(const DbfTable &table)
{
    QList<ExportField> fields;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const DbfFieldDef &def = table.fieldDef(i);
        // A character field 20 wide gives 20, while a numeric field 8 wide gives 0.
        fields.append({ def.name, def.type == DbfFieldDef::Character ? def.width : 0 });
    }
    return fields;
}

QStringList ExportTableLines(DbfTable &table, ExportText::Format format, const QString &title, bool header,
    const QString &startDelimiter, const QString &endDelimiter)
{
    const QList<ExportField> fields = ExportFieldsOf(table);
    const ExportText shape(format, startDelimiter, endDelimiter);
    QStringList lines;
    // The table must stand on its first row before the header test, since hasRecord decides
    // whether a header is written. An empty table gives no lines at all.
    table.first();
    if (header && table.hasRecord())
        lines = ExportText::headerLines(
            Translate(QStringLiteral("Table Name")), title, Translate(QStringLiteral("Field Name")), fields);
    for (; !table.eof() && table.hasRecord(); table.next()) {
        QStringList values;
        // A withheld field still adds an empty value, so that the values stay in step with fields,
        // which are passed to the same call.
        for (const ExportField &f : fields)
            values << (blankedField(table, f.name) ? QString() : table.fieldByName(f.name).asString());
        lines << shape.line(fields, values, true);
    }
    return lines;
}

void ExportTableCopy(TPortalisDB &db, const ExportDataType &type, DbfTable &table, const QString &path)
{
    // The create replaces a file that is there only once the new one is
    // whole, and refuses one that the station or another program holds.
    StationTable copy(QStringLiteral("DstTable"));
    // The file has to exist before the open below, and create leaves it without rows.
    type.create(db, copy, path);
    copy.open();
    const QList<ExportField> fields = ExportFieldsOf(table);
    for (table.first(); !table.eof() && table.hasRecord(); table.next()) {
        copy.append();
        // Fields are matched by name, not position. One that the new layout lacks is skipped, and
        // the password is never set, so it keeps what append gave it. Values pass as text, which
        // lets the two tables differ in field type or order.
        for (const ExportField &f : fields)
            if (copy.hasField(f.name) && !blankedField(table, f.name))
                copy.fieldByName(f.name).setAsString(table.fieldByName(f.name).asString());
        copy.post();
    }
    copy.close();
}
