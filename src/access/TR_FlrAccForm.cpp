/*
 * Prints floor access levels with their lift panels beneath, joining a read-only view of the level
 * file to a work table through T_NAME. The constructor lays out the columns, moves the panel
 * columns to a sub-detail band, opens the levels and fills the work table before the report gets
 * its data set. Filling pairs each numbered level with each door that counts as a lift panel and
 * cuts the panel's floor zone out of a packed field of the level.
 */
#include "access/TR_FlrAccForm.h"

#include "access/FloorNumbers.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportDBText.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"

#include <QSet>

using namespace FloorNumbers;

namespace {

QString fieldText(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

} // namespace

// The level table is created in the initializer list because m_levels takes a reference to it; the
// table member is declared first in the class and so exists by then.
TR_FlrAccForm::TR_FlrAccForm(QObject *owner)
    : ListingReport(QStringLiteral("Floor Accessibility Setting Report"), owner)
    , m_tblFAccess(std::make_unique<DbfTable>())
    , m_levels(*m_tblFAccess)
    , m_panels(m_tblFlrAcc)
{
    setObjectName(QStringLiteral("R_FlrAccForm"));
    addColumn(QStringLiteral("Tag Name"), QStringLiteral("T_NAME"), 20);
    addColumn(QStringLiteral("Description"), QStringLiteral("T_DESC"));
    // Marks where the panel columns begin; those from here on are moved to the sub-detail band, so
    // a column for the level's own line belongs above.
    const int firstPanelColumn = columnCount();
    addColumn(QStringLiteral("Panel Name"), QStringLiteral("T_DRNAME"), 30);
    addColumn(QStringLiteral("Controller"), QStringLiteral("T_CTRLTAG"), 30);
    addColumn(QStringLiteral("Bus No"), QStringLiteral("T_BUSNO"), 16, Qt::AlignHCenter);
    addColumn(QStringLiteral("Unit No"), QStringLiteral("T_UNITNO"), 16, Qt::AlignHCenter);
    addColumn(QStringLiteral("Door No"), QStringLiteral("T_DOORNO"), 16, Qt::AlignHCenter);
    addColumn(QStringLiteral("Floor Zone"), QStringLiteral("T_TZNAME"), 22, Qt::AlignHCenter);

    // The panel columns print from the work table, under their level.
    m_subDetail = QuickReport1()->addSubDetail(&m_panels, QStringLiteral("T_NAME"), QStringLiteral("T_NAME"),
        detailBand()->height(), QStringLiteral("SubDetail1"));
    // The column's own field is hidden, and a copy with the same geometry and alignment prints in
    // the sub-detail band, which keeps the panel values in line with their columns.
    for (int c = firstPanelColumn; c < columnCount(); ++c) {
        ReportDBText *inDetail = columnField(c);
        inDetail->setVisible(false);
        auto *field
            = new ReportDBText(m_subDetail, inDetail->objectName() + QStringLiteral("Panel"), inDetail->dataField());
        field->setGeometry(inDetail->geometry());
        field->setAlignment(inDetail->alignment());
        followColumn(field, c);
    }

    TPortalisDB &db = PortalisDB();
    m_tblFAccess->open(db.SysDataPath(), QStringLiteral("Kx7FACC.DBF"),
        FindTableDef(QStringLiteral("Kx7FACC.DBF"))->indexes, DbfTable::ReadOnly);
    m_tblFAccess->setIndex(QStringLiteral("I_NAME"));
    m_tblFAccess->first();
    FillWorkTable();
    QuickReport1()->setDataSet(&m_levels);
}

TR_FlrAccForm::~TR_FlrAccForm()
{
    // The constructor can leave a filter on this table to the dialog, so it is cleared while the
    // table is still open, before closing.
    if (m_tblFAccess->isOpen())
        m_tblFAccess->clearFilter();
    m_tblFAccess->close();
    m_tblFlrAcc.close();
}

void TR_FlrAccForm::FillWorkTable()
{
    TPortalisDB &db = PortalisDB();
    db.CreateAccessReportTable(m_tblFlrAcc, QStringLiteral("Kx7REPORT"), true);
    m_tblFlrAcc.setDatabasePath(db.SysDataPath());
    m_tblFlrAcc.open();
    // T_FIELD order serves both the duplicate check during the fill and the printing order
    // afterwards, so the index is not changed again.
    m_tblFlrAcc.setIndexName(QStringLiteral("I_FIELD"));

    // Gathered once before the loops, so that each door costs only a set lookup.
    const QSet<int> lifts = LiftAddresses();

    DbfTable doors;
    doors.open(db.SysDataPath(), QStringLiteral("Kx7DOOR.DBF"), FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes,
        DbfTable::ReadOnly);
    doors.setIndex(QStringLiteral("I_FIELD"));
    DbfTable &levels = *m_tblFAccess;
    for (levels.first(); !levels.eof(); levels.next()) {
        const QString name = fieldText(levels, "T_NAME");
        const int level = Stored(name);
        // A negative result marks a name that gives no level number; such a level gets no panel
        // rows.
        if (level < 0)
            continue;
        for (doors.first(); !doors.eof(); doors.next()) {
            const QString busText = fieldText(doors, "T_BUSNO").trimmed();
            const QString unitText = fieldText(doors, "T_ADDR").trimmed();
            const QString doorText = fieldText(doors, "T_DOORNO").trimmed();
            const int bus = Stored(busText);
            const int unit = Stored(unitText);
            const int door = Stored(doorText);
            // Only doors 0 and 1 of a lift controller are panels. Bus and unit stop at 99 because
            // the key and the column name hold two digits for each.
            if (bus < 0 || unit < 0 || door < 0 || door > 1 || bus > 99 || unit > 99
                || !lifts.contains(Address(bus, unit)))
                continue;
            // Level 12, bus 3, unit 4, door 1 gives "012030401".
            const QString key
                = QStringLiteral("%1").arg(level, 3, 10, QLatin1Char('0')) + Two(bus) + Two(unit) + Two(door);
            // A second door record with the same position is passed over, so each level and panel
            // has one row.
            if (m_tblFlrAcc.findKey(key))
                continue;
            // Bus 3, unit 4 reads column "C0304"; a level table without it leaves the zone empty
            // but keeps the panel's line.
            const QString column = QStringLiteral("C") + Two(bus) + Two(unit);
            const QString zones = levels.hasField(column) ? levels.fieldByName(column).asString() : QString();
            m_tblFlrAcc.append();
            m_tblFlrAcc.fieldByName(QStringLiteral("T_FIELD")).setAsString(key);
            // The name goes in as the level stores it, since the sub-detail band links on this
            // text and not on the parsed number.
            m_tblFlrAcc.fieldByName(QStringLiteral("T_NAME")).setAsString(name);
            m_tblFlrAcc.fieldByName(QStringLiteral("T_BUSNO")).setAsString(Two(bus));
            m_tblFlrAcc.fieldByName(QStringLiteral("T_UNITNO")).setAsString(Two(unit));
            m_tblFlrAcc.fieldByName(QStringLiteral("T_DOORNO")).setAsString(Two(door));
            m_tblFlrAcc.fieldByName(QStringLiteral("T_CTRLTAG")).setAsString(fieldText(doors, "T_CTRLTAG"));
            m_tblFlrAcc.fieldByName(QStringLiteral("T_DRNAME")).setAsString(fieldText(doors, "T_NAME"));
            // Three characters per panel: door 0 takes positions 0 to 2, door 1 positions 3 to 5.
            m_tblFlrAcc.fieldByName(QStringLiteral("T_TZNAME")).setAsString(zones.mid(door * 3, 3));
            m_tblFlrAcc.post();
        }
    }
    // The fill leaves the level table at its end, so it is put back on the first row for printing.
    levels.first();
    // Printed in key order: level, then bus, unit and door.
    m_tblFlrAcc.first();
}
