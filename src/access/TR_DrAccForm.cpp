/*
 * Prints a two-level listing, access levels with their doors beneath, from two tables the report
 * holds itself. The constructor lays out the columns, repeats the door columns in a sub-detail
 * band, opens the level table and has the work table filled before the report gets its data set.
 * Filling crosses each usable level with each usable door and cuts the door's time zone out of a
 * packed field of the level. T_NAME ties the two tables together when printing.
 */
#include "access/TR_DrAccForm.h"

#include "access/TR_AccLevelForm.h"
#include "dbase/DbfError.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

namespace {

const QString kDoorFile = QStringLiteral("Kx7DOOR.DBF");

struct DoorColumn
{
    const char *title;
    const char *field;
    double width;
};

// The door columns printed by the sub-detail band.
constexpr DoorColumn kDoorColumns[] = {
    { "Door Name", "T_DRNAME", 30 },
    { "Controller", "T_CTRLTAG", 30 },
    { "Bus No", "T_BUSNO", 15 },
    { "Unit No", "T_UNITNO", 15 },
    { "Door No", "T_DOORNO", 15 },
    { "Time Zone", "T_TZNAME", 18 },
};

// Pads to at least two digits, so 7 gives "07"; the callers pass values of at most two digits,
// which keeps keys and column names at a fixed length.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TR_DrAccForm::TR_DrAccForm(QObject *owner)
    : ListingReport(QStringLiteral("Door Accessibility Setting Report"), owner)
    , m_levels(m_tblAccess)
    , m_doors(m_tblDrAcc)
{
    setObjectName(QStringLiteral("R_DrAccForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 18);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    TR_AccLevelForm::PrintDayMonthYear(addColumn(QStringLiteral("Start Date"), QStringLiteral("T_SDATE"), 22));
    TR_AccLevelForm::PrintDayMonthYear(addColumn(QStringLiteral("End Date"), QStringLiteral("T_EDATE"), 22));
    // Taken before the door columns are added, so it is the position of the first of them and the
    // start of the loop below.
    const int firstDoorColumn = columnCount();
    for (const DoorColumn &c : kDoorColumns)
        addColumn(QLatin1String(c.title), QLatin1String(c.field), c.width);

    // The door columns print from the work table, under their level.
    m_subDetail = QuickReport1()->addSubDetail(&m_doors, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"),
        detailBand()->height(), QStringLiteral("SubDetail1"));
    // Each door column is hidden in the level's line and copied into the sub-detail band with the
    // same place and alignment, so the door values stand in the same columns without printing on
    // the level's line.
    for (int c = firstDoorColumn; c < columnCount(); ++c) {
        ReportDBText *inDetail = columnField(c);
        inDetail->setVisible(false);
        auto *field
            = new ReportDBText(m_subDetail, inDetail->objectName() + QStringLiteral("Door"), inDetail->dataField());
        field->setGeometry(inDetail->geometry());
        field->setAlignment(inDetail->alignment());
        followColumn(field, c);
    }

    TPortalisDB &db = Station::current()->portalisDB();
    db.SelectTableDatabase(m_tblAccess);
    m_tblAccess.setTableName(QStringLiteral("Kx7DACC.DBF"));
    m_tblAccess.setIndexName(QStringLiteral("I_NAME"));
    m_tblAccess.setReadOnly(true);
    m_tblAccess.open();
    m_tblAccess.first();
    FillReportTable();
    QuickReport1()->setDataSet(&m_levels);
}

// A destructor that lets an exception out ends the program, so a table error from clearing the
// filter is caught here and both tables are still closed.
TR_DrAccForm::~TR_DrAccForm()
{
    try {
        if (m_tblAccess.active())
            m_tblAccess.clearFilter();
    } catch (const DbfError &) {
        // Closed all the same.
    }
    m_tblAccess.close();
    m_tblDrAcc.close();
}

void TR_DrAccForm::FillReportTable()
{
    TPortalisDB &db = Station::current()->portalisDB();
    // The work table may be open from an earlier fill, so it is closed before it is created again.
    m_tblDrAcc.close();
    db.CreateAccessReportTable(m_tblDrAcc, QStringLiteral("Kx7REPORT"), true);
    // The fill looks up its keys in T_FIELD order; the index is changed to I_NAME once all rows
    // are in.
    m_tblDrAcc.setIndexName(QStringLiteral("I_FIELD"));
    m_tblDrAcc.open();

    // The doors through a handle of our own: the forms' door table keeps its index and row.
    DbfTable doors;
    doors.open(db.SysDataPath(), kDoorFile, FindTableDef(kDoorFile)->indexes, DbfTable::ReadOnly);
    doors.setIndex(QStringLiteral("I_FIELD"));
    const auto text = [](DbfTable &t, const char *field) { return t.fieldByName(QLatin1String(field)).asString(); };
    for (m_tblAccess.first(); !m_tblAccess.eof(); m_tblAccess.next()) {
        const QString name = text(m_tblAccess, "T_NAME").trimmed();
        // Three digits is the width of the level part of the key; a longer number would shift the
        // parts after it.
        if (!IsAllDigits(name) || name.size() > 3)
            continue;
        const int level = name.toInt();
        // The door table is walked from its start again for every level, so the work grows with
        // levels times doors.
        for (doors.first(); !doors.eof(); doors.next()) {
            const QString bus = text(doors, "T_BUSNO").trimmed();
            const QString unit = text(doors, "T_ADDR").trimmed();
            const QString door = text(doors, "T_DOORNO").trimmed();
            if (!IsAllDigits(bus) || !IsAllDigits(unit) || !IsAllDigits(door) || bus.size() > 2 || unit.size() > 2
                || door.size() > 2)
                continue;
            const int b = bus.toInt();
            const int u = unit.toInt();
            const int d = door.toInt();
            // Level 7, bus 1, unit 12, door 3 gives "007011203". The fixed widths make text order
            // the same as number order.
            const QString key
                = QStringLiteral("%1").arg(level, 3, 10, QLatin1Char('0')) + twoDigits(b) + twoDigits(u) + twoDigits(d);
            // Numbers stored differently, such as "1" and "01", give the same key; the first door
            // met keeps the row.
            if (m_tblDrAcc.findKey(key))
                continue;
            // A level has one column per controller, named by bus and unit: bus 1, unit 12 is
            // "C0112". Without that column the zone text stays empty and the row is still written.
            const QString column = QStringLiteral("C%1%2").arg(twoDigits(b), twoDigits(u));
            const QString zones
                = m_tblAccess.hasField(column) ? text(m_tblAccess, column.toLatin1().constData()) : QString();
            m_tblDrAcc.append();
            // Copied as stored, not trimmed, because the sub-detail band matches it against the
            // T_NAME of the level.
            m_tblDrAcc.fieldByName(QStringLiteral("T_NAME")).setAsString(text(m_tblAccess, "T_NAME"));
            m_tblDrAcc.fieldByName(QStringLiteral("T_BUSNO")).setAsString(twoDigits(b));
            m_tblDrAcc.fieldByName(QStringLiteral("T_UNITNO")).setAsString(twoDigits(u));
            m_tblDrAcc.fieldByName(QStringLiteral("T_DOORNO")).setAsString(twoDigits(d));
            m_tblDrAcc.fieldByName(QStringLiteral("T_CTRLTAG")).setAsString(text(doors, "T_CTRLTAG"));
            m_tblDrAcc.fieldByName(QStringLiteral("T_DRNAME")).setAsString(text(doors, "T_NAME"));
            // Three characters per door, counted from door 0: door 3 reads positions 9 to 11. A
            // text too short for the door gives an empty zone.
            m_tblDrAcc.fieldByName(QStringLiteral("T_TZNAME")).setAsString(zones.mid(3 * d, 3));
            m_tblDrAcc.fieldByName(QStringLiteral("T_FIELD")).setAsString(key);
            m_tblDrAcc.post();
        }
    }
    m_tblAccess.first();
    // Reopened under I_NAME so that the rows follow the field that links them to their level.
    m_tblDrAcc.close();
    m_tblDrAcc.setIndexName(QStringLiteral("I_NAME"));
    m_tblDrAcc.open();
    m_tblDrAcc.first();
}
