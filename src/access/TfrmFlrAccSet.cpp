/*
 * Edits floor access levels: for one level, the floor zone that applies at each door panel of each
 * bus and unit. Showing a record fills both a grid, which lists just the doors on lift
 * controllers, and m_panelZones, which covers the full bus, unit and panel range. A double-click
 * in edit mode picks a zone and changes both, but the save reads m_panelZones alone, so the two
 * must be kept in step. The download to the lift controllers takes level numbers up to 99.
 */
#include "access/TfrmFlrAccSet.h"

#include "access/FloorNumbers.h"
#include "access/LevelGrids.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/OpenerRegistry.h"

#include <QDate>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace FloorNumbers;

namespace {

const QString kEndDate = QStringLiteral("2020/12/31");

// The order must match the titles in InitPanelGrid and the cells array in FillPanelGrid, and
// ColumnCount must stay last because it sizes that array.
enum Column { ColItem, ColName, ColBus, ColUnit, ColPanel, ColZone, ColumnCount };

// Pads but does not cut: 7 gives "007", while 1234 would stay four digits. Zones are clamped to 0
// to 255 before they get here, so each one fills exactly three characters of a stored column.
QString three(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

// Runs while the base class is being constructed, so it can use nothing of the form object;
// FloorAccessUpload is static for that reason.
SetupFormDescriptor floorAccessDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Floor Accessibility Setting");
    d.component = QStringLiteral("FlrAcc");
    d.table = &TPortalisDB::FlrAccTable;
    d.open = &TPortalisDB::OpenFlrAccTable;
    d.pack = &TPortalisDB::PackFlrAccTable;
    d.reportListBy = true;
    d.upload = TfrmFlrAccSet::FloorAccessUpload();
    return d;
}

} // namespace

TfrmFlrAccSet::TfrmFlrAccSet(QWidget *owner)
    // Nothing is checked on leaving the number; Save checks it.
    : NumberedSetupForm(floorAccessDescriptor(), QStringLiteral("medName"), { QStringLiteral("002"), 2, 99, 0 }, owner)
{
    setObjectName(QStringLiteral("frmFlrAccSet"));
    detailLayout()->addStretch();

    m_stgFlrAccSet = LevelGrids::AddDetailPage(
        *this, QStringLiteral("stgFlrAccSet"), QStringLiteral("Double-Click to change the floor setting"), m_tbsDetail);
    connect(m_stgFlrAccSet, &QTableWidget::cellDoubleClicked, this, [this] { stgFlrAccSetDblClick(); });
    // The grid has to exist by now, as InitPanelGrid writes its titles.
    InitPanelGrid();
    ClearPanelZones();

    EndDeleteOnFirstRow();
    resize(640, 480);
}

UploadDescriptor TfrmFlrAccSet::FloorAccessUpload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendFloorAccessLevel;
    upload.targets = UploadDescriptor::Targets::LiftControllers;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 44;
    upload.record = [](const SettingRow &row, const SettingTarget &target, bool deleting) {
        // The limit is tested before the deleting branch, so a delete for level 100 is refused
        // just as a send is.
        const int level = LevelNumber(row.text(QStringLiteral("T_NAME")));
        if (level > 99)
            return RecordResult { {}, QStringLiteral("Invalid data entry!") };
        // A delete carries the level followed by four zeros and needs no zones from the row.
        if (deleting)
            return RecordResult { Two(level) + QStringLiteral("0000"), {} };
        return floorAccessRecord(row, target);
    };
    return upload;
}

// A negative result from Stored becomes 0, so callers need to test the upper limit only.
int TfrmFlrAccSet::LevelNumber(const QString &name)
{
    return std::max(Stored(name), 0);
}

QString TfrmFlrAccSet::ColumnName(int bus, int unit)
{
    return QStringLiteral("C") + Two(bus) + Two(unit);
}

void TfrmFlrAccSet::FormShow()
{
    // Edit mode is dropped before the base class shows the form, so a double-click does nothing
    // until SetEditModeExtras turns editing on.
    m_editing = false;
    ClearPanelZones();
    InitPanelGrid();
    SetupForm::FormShow();
}

void TfrmFlrAccSet::InitPanelGrid()
{
    LevelGrids::SetTitles(m_stgFlrAccSet,
        { { "Item", 30 }, { "Panel Name", 130 }, { "Bus No", 45 }, { "Unit No", 45 }, { "Panel No", 65 },
            { "Floor Zone", 65 } });
}

// Sets the zone to 0 and also gives each entry its own bus, unit and panel.
void TfrmFlrAccSet::ClearPanelZones()
{
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            for (int panel = 0; panel < kPanels; ++panel)
                m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel)) = { bus, unit, panel, 0 };
}

// Takes in panels that have no grid row too. WriteRecord rewrites the column of each bus and unit,
// so without this a save would replace the zones of unlisted panels with whatever the array held
// before.
void TfrmFlrAccSet::LoadPanelZones()
{
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            for (int panel = 0; panel < kPanels; ++panel)
                m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel))
                    = { bus, unit, panel, GetPanelZone(bus, unit, panel) };
}

// Reads from the table's current row, so the result depends on where that row stands. Without an
// open table or a record the zone is 0.
int TfrmFlrAccSet::GetPanelZone(int bus, int unit, int panel) const
{
    if (panel < 0 || panel >= kPanels)
        return 0;
    StationTable &t = table();
    if (!t.active() || !t.hasRecord())
        return 0;
    const QString column = t.fieldByName(ColumnName(bus, unit)).asString();
    // Each column holds three digits per panel: in "005012" panel 0 has zone 5, and panel 1 starts
    // at position 3 and has zone 12. A column too short for the panel yields an empty piece, and
    // the clamp keeps any result within 0 to 255.
    return std::clamp(Stored(column.mid(panel * 3, 3)), 0, 255);
}

void TfrmFlrAccSet::FillPanelGrid(bool fresh)
{
    InitPanelGrid();
    int row = 0;
    try {
        const QSet<int> lifts = LiftAddresses();
        // A local read-only table, so walking through the doors does not move the current row of a
        // table the forms share.
        DbfTable doors;
        doors.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7DOOR.DBF"),
            FindTableDef(QStringLiteral("Kx7DOOR.DBF"))->indexes, DbfTable::ReadOnly);
        doors.setIndex(QStringLiteral("I_NAME"));
        for (doors.first(); !doors.eof(); doors.next()) {
            const auto field = [&doors](const char *f) { return doors.fieldByName(QLatin1String(f)).asString(); };
            const int bus = Stored(field("T_BUSNO").left(2));
            const int unit = Stored(field("T_ADDR").left(2));
            const int door = Stored(field("T_DOORNO"));
            // The range test comes first, so that only valid addresses are looked up. Skipped
            // doors do not advance row, which keeps the item numbers consecutive.
            if (bus < 0 || bus >= kBuses || unit < 0 || unit >= kUnits || door < 0 || door >= kPanels
                || !lifts.contains(Address(bus, unit)))
                continue;
            m_stgFlrAccSet->setRowCount(row + 1);
            // A fresh entry shows 0 because the table may still stand on another level, whose
            // zones must not appear in the new one.
            const QString cells[ColumnCount]
                = { QString::number(row + 1), field("T_NAME").trimmed(), QString::number(bus), QString::number(unit),
                      QString::number(door), QString::number(fresh ? 0 : GetPanelZone(bus, unit, door)) };
            // The grid takes ownership of the items.
            for (int c = 0; c < ColumnCount; ++c)
                m_stgFlrAccSet->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
    } catch (const DbfError &error) {
        // Rows added before the error stay in the grid.
        ShowError(error.message(), this);
    }
    m_stgFlrAccSet->viewport()->update();
}

void TfrmFlrAccSet::ShowRecord()
{
    NumberedSetupForm::ShowRecord();
    FillPanelGrid(false);
    LoadPanelZones();
}

void TfrmFlrAccSet::ClearEntry()
{
    NumberedSetupForm::ClearEntry();
    FillPanelGrid(true);
    ClearPanelZones();
}

void TfrmFlrAccSet::SetEditModeExtras(bool editing, bool)
{
    m_editing = editing;
}

void TfrmFlrAccSet::stgFlrAccSetDblClick()
{
    if (!m_editing)
        return;
    const QString level = NormalizedKey();
    // Levels "000" and "001" are fixed defaults, refused before the zone picker opens.
    if (level == QLatin1String("000") || level == QLatin1String("001")) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Can not modify the default setting!"), recordLine(level) }, 1, this);
        return;
    }
    const int row = m_stgFlrAccSet->currentRow();
    const auto cell = [this, row](int column) {
        // With no current row the cell reads as empty text, which ends in the "No record found!"
        // message below.
        const QTableWidgetItem *item = row >= 0 ? m_stgFlrAccSet->item(row, column) : nullptr;
        return item ? item->text().trimmed() : QString();
    };
    const int bus = Stored(cell(ColBus));
    const int unit = Stored(cell(ColUnit));
    const int panel = Stored(cell(ColPanel));
    // The bounds protect the .at() calls on m_panelZones, which would throw for an index out of
    // range.
    if (cell(ColBus).isEmpty() || bus < 0 || bus >= kBuses || unit < 0 || unit >= kUnits || panel < 0
        || panel >= kPanels) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const int current = std::max(Stored(cell(ColZone)), 0);
    // On OK the data module's floor zone table stands on the zone picked.
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltFzData"), this, three(current)))
        return;
    StationTable &zones = PortalisDB().FlrZoneTable;
    if (!zones.active() || !zones.hasRecord())
        return;
    const int zone = std::clamp(Stored(zones.fieldByName(QStringLiteral("T_NAME")).asString()), 0, 255);
    // The zone item exists here, since FillPanelGrid fills a row's cells together and the bus cell
    // was not empty. The table itself is not touched until WriteRecord.
    m_stgFlrAccSet->item(row, ColZone)->setText(QString::number(zone));
    m_panelZones.at(size_t(bus)).at(size_t(unit)).at(size_t(panel)).zone = zone;
}

void TfrmFlrAccSet::WriteRecord(StationTable &t, bool adding)
{
    // SaveFloorAccess without the Insert/Edit and Post the form pattern does around it.
    NumberedSetupForm::WriteRecord(t, adding);
    // Set on each save, so modifying a level moves its start date to today.
    t.fieldByName(QStringLiteral("T_SDATE"))
        .setAsString(Clock::current().today().toString(QStringLiteral("yyyy/MM/dd")));
    t.fieldByName(QStringLiteral("T_EDATE")).setAsString(kEndDate);
    // Panel 0 comes first, then panel 1, in the layout GetPanelZone reads: zones 5 and 12 are
    // stored as "005012".
    for (int bus = 0; bus < kBuses; ++bus)
        for (int unit = 0; unit < kUnits; ++unit)
            t.fieldByName(ColumnName(bus, unit))
                .setAsString(three(panelZone(bus, unit, 0).zone) + three(panelZone(bus, unit, 1).zone));
}

void TfrmFlrAccSet::SendToControllers(bool deleting)
{
    // A level the lift controllers cannot hold is refused before anything is asked of them.
    if (LevelNumber(currentKey()) > 99) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return;
    }
    SetupForm::SendToControllers(deleting);
}
