#include "access/TSelectDoorAccessForm.h"

#include "access/AccessLevelGrid.h"
#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kZoneColumn = 5;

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

    m_AccessLevelSettingGrid = new QTableWidget(this);
    m_AccessLevelSettingGrid->setObjectName(QStringLiteral("AccessLevelSettingGrid"));
    m_AccessLevelSettingGrid->setColumnCount(6);
    m_AccessLevelSettingGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_AccessLevelSettingGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_AccessLevelSettingGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_AccessLevelSettingGrid->verticalHeader()->hide();
    QPalette info = m_AccessLevelSettingGrid->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    m_AccessLevelSettingGrid->setPalette(info);
    const int doorWidths[] = { 50, 170, 67, 63, 61, 64 };
    for (int c = 0; c < 6; ++c)
        m_AccessLevelSettingGrid->setColumnWidth(c, doorWidths[c]);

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
    m_AccessDBGrid->setTable(nullptr);
}

void TSelectDoorAccessForm::FormShow()
{
    PromptDialog::FormShow();
    m_AccessDBGrid->followTable();
}

int TSelectDoorAccessForm::GetDoorTimeZone(int bus, int unit, int door) const
{
    StationTable &levels = PortalisDB().AccessTable;
    const QString column = AccessLevelGrid::columnName(bus, unit);
    if (!levels.active() || !levels.hasRecord() || !levels.hasField(column))
        return 0;
    return AccessLevelGrid::zoneOf(levels.fieldByName(column).asString(), door);
}

void TSelectDoorAccessForm::FillDoorGrid()
{
    QTableWidget *grid = m_AccessLevelSettingGrid;
    grid->clearContents();
    grid->setRowCount(1);
    QStringList headers;
    for (const char *title : { "Item No", "Door Name", "Bus No", "Unit No", "Door No", "Time Zone" })
        headers << Translate(QLatin1String(title));
    grid->setHorizontalHeaderLabels(headers);
    StationTable &doors = PortalisDB().DoorTable;
    int row = 0;
    try {
        if (!doors.active())
            PortalisDB().OpenDoorTable();
        for (doors.first(); !doors.eof(); doors.next()) {
            const auto text = [&](const char *field) { return doors.fieldByName(QLatin1String(field)).asString(); };
            const int bus = intOf(text("T_BUSNO"));
            const int unit = intOf(text("T_ADDR"));
            const int door = intOf(text("T_DOORNO"));
            grid->setRowCount(row + 1);
            const QString cells[] = { QString::number(row + 1), text("T_NAME"), QString::number(bus),
                QString::number(unit), QString::number(door), QString::number(GetDoorTimeZone(bus, unit, door)) };
            for (int c = 0; c < 6; ++c)
                grid->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    if (row > 0)
        grid->selectRow(0);
}

void TSelectDoorAccessForm::bbnTimeZoneClick()
{
    const int row = m_AccessLevelSettingGrid->currentRow() < 0 ? 0 : m_AccessLevelSettingGrid->currentRow();
    const QTableWidgetItem *cell = m_AccessLevelSettingGrid->item(row, kZoneColumn);
    const int zone = cell ? intOf(cell->text()) : 0;
    // Shown so that the operator sees the zone's day sets; the answer is not used.
    OpenRegisteredFor(QStringLiteral("TfrmSltTzData"), this, QStringLiteral("%1").arg(zone, 3, 10, QLatin1Char('0')));
}
