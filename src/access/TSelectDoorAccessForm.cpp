/*
 * Shows two grids, one above the other: the access levels and, for the current level, the doors
 * with their time zones. The upper grid works directly on the data module's table, so moving its
 * cursor moves that table's row, and the rowMoved signal then refills the lower grid from the new
 * row. The dialog keeps no copy of the choice: the table's position is the result.
 */
#include "access/TSelectDoorAccessForm.h"

#include "access/LevelGrids.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Must match the place of "Time Zone" in the titles set by FillDoorGrid, counted from zero.
constexpr int kZoneColumn = 5;

// Nine digits are the limit because 999999999 still fits an int; longer, blank or non-numeric text
// gives 0.
int intOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    return IsAllDigits(trimmed) && trimmed.size() <= 9 ? trimmed.toInt() : 0;
}

} // namespace

TSelectDoorAccessForm::TSelectDoorAccessForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("SelectDoorAccessForm"));
    setWindowTitle(QStringLiteral("Door Accessibility List"));
    m_AccessDBGrid = new TableGrid(this);
    m_AccessDBGrid->setObjectName(QStringLiteral("AccessDBGrid"));
    m_AccessDBGrid->gridModel()->setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Acc No") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_SDATE"), QStringLiteral("Start Date") },
        { QStringLiteral("T_EDATE"), QStringLiteral("End Date") } });
    const int levelWidths[] = { 53, 175, 115, 115 };
    for (int c = 0; c < 4; ++c)
        m_AccessDBGrid->setColumnWidth(c, levelWidths[c]);
    connect(m_AccessDBGrid, &TableGrid::rowMoved, this, &TSelectDoorAccessForm::FillDoorGrid);

    m_AccessLevelSettingGrid = LevelGrids::MakeGrid(this, QStringLiteral("AccessLevelSettingGrid"));

    auto *bbnTimeZone = new QPushButton(QStringLiteral("Time &Zone"), this);
    bbnTimeZone->setObjectName(QStringLiteral("bbnTimeZone"));
    bbnTimeZone->setAutoDefault(false);
    connect(bbnTimeZone, &QPushButton::clicked, this, &TSelectDoorAccessForm::bbnTimeZoneClick);
    auto *bar = new QHBoxLayout;
    bar->addWidget(bbnTimeZone);
    bar->addStretch(1);
    bar->addWidget(makeOkButton());
    bar->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_AccessDBGrid, 1);
    layout->addWidget(m_AccessLevelSettingGrid, 1);
    layout->addLayout(bar);
    resize(520, 480);

    // The level the caller stands on, and its doors.
    StationTable &levels = PortalisDB().AccessTable;
    try {
        if (!levels.active())
            PortalisDB().OpenAccessTable();
        m_AccessDBGrid->setTable(&levels);
        m_AccessDBGrid->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    FillDoorGrid();
}

TSelectDoorAccessForm::~TSelectDoorAccessForm()
{
    // The table belongs to the data module, so the grid lets go of it before the grid itself is
    // destroyed with the dialog.
    m_AccessDBGrid->setTable(nullptr);
}

void TSelectDoorAccessForm::FormShow()
{
    PromptDialog::FormShow();
    // The caller may have moved the table since the constructor ran, so the grid is brought to the
    // current row again.
    m_AccessDBGrid->followTable();
}

void TSelectDoorAccessForm::FillDoorGrid()
{
    LevelGrids::SetTitles(m_AccessLevelSettingGrid,
        { { "Item No", 50 }, { "Door Name", 170 }, { "Bus No", 67 }, { "Unit No", 63 }, { "Door No", 61 },
            { "Time Zone", 64 } });
    // The callback reads the zones from the access table's current row, so the table must already
    // stand on the wanted level.
    LevelGrids::FillDoorRows(
        m_AccessLevelSettingGrid,
        [](int bus, int unit, int door) { return LevelGrids::DoorZone(PortalisDB().AccessTable, bus, unit, door); },
        this);
}

void TSelectDoorAccessForm::bbnTimeZoneClick()
{
    // With no row selected the first one is used; if it has no zone cell, the picker is opened for
    // "000".
    const int row = m_AccessLevelSettingGrid->currentRow() < 0 ? 0 : m_AccessLevelSettingGrid->currentRow();
    const QTableWidgetItem *cell = m_AccessLevelSettingGrid->item(row, kZoneColumn);
    const int zone = cell ? intOf(cell->text()) : 0;
    // Shown so that the operator sees the zone's day sets; the answer is not used.
    OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), this, QStringLiteral("%1").arg(zone, 3, 10, QLatin1Char('0')));
}
