/*
 * Builds the read-only grids that list doors with their time zones, and fills them. A grid is made
 * first, then gets its columns from SetTitles, and only then its rows from FillDoorRows, which
 * writes six cells a row and sets no columns itself. The zone shown comes from a callback, for
 * which DoorZone can supply the value out of an access level's current row.
 */
#include "access/LevelGrids.h"

#include "access/AccessLevelGrid.h"
#include "dbase/DbfError.h"
#include "kit/NumberKey.h"
#include "kit/SetupForm.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/SectionWidth.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPalette>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace LevelGrids {

namespace {

// A stored number field as an integer; 0 when it is no number.
int intOf(const QString &text)
{
    const int value = NumberKey::NumberOf(text.trimmed());
    return value < 0 ? 0 : value;
}

} // namespace

QTableWidget *MakeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    QPalette info = grid->palette();
    // The grid takes the tooltip background, from its own palette, as its cell background.
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    grid->setPalette(info);
    return grid;
}

QTableWidget *AddDetailPage(SetupForm &form, const QString &name, const QString &hint, QWidget *&page)
{
    // The new page is handed back through the reference parameter, the grid as the return value.
    page = new QWidget(form.pageControl());
    page->setObjectName(QStringLiteral("tbsDetail"));
    form.pageControl()->addTab(page, QStringLiteral("De&tail"));
    QTableWidget *grid = MakeGrid(page, name);
    grid->setToolTip(hint);
    (new QVBoxLayout(page))->addWidget(grid);
    return grid;
}

void SetTitles(QTableWidget *grid, std::initializer_list<Title> titles)
{
    // Clearing drops items and headers but keeps the grid's dimensions, so both counts are set
    // again; one blank row stays until rows are filled in.
    grid->clear();
    grid->setColumnCount(int(titles.size()));
    grid->setRowCount(1);
    QStringList headers;
    for (const Title &title : titles)
        headers << Translate(QLatin1String(title.text));
    grid->setHorizontalHeaderLabels(headers);
    int column = 0;
    for (const Title &title : titles)
        SetSectionWidth(grid->horizontalHeader(), column++, title.width);
}

int DoorZone(StationTable &levels, int bus, int unit, int door)
{
    const QString column = AccessLevelGrid::columnName(bus, unit);
    // The tests run in this order so that the field is looked up only in an open table standing on
    // a record; otherwise the zone is 0.
    if (!levels.active() || !levels.hasRecord() || !levels.hasField(column))
        return 0;
    return AccessLevelGrid::zoneOf(levels.fieldByName(column).asString(), door);
}

void FillDoorRows(QTableWidget *grid, const std::function<int(int bus, int unit, int door)> &zone, QWidget *owner)
{
    StationTable &doors = PortalisDB().DoorTable;
    int row = 0;
    try {
        // The table is shared: it is opened only when closed, stays open afterwards, and the loop
        // moves its current row to the end.
        if (!doors.active())
            PortalisDB().OpenDoorTable();
        for (doors.first(); !doors.eof(); doors.next()) {
            const auto text = [&](const char *field) { return doors.fieldByName(QLatin1String(field)).asString(); };
            const int bus = intOf(text("T_BUSNO"));
            const int unit = intOf(text("T_ADDR"));
            const int door = intOf(text("T_DOORNO"));
            // The first door cuts the grid to one row, which removes rows of an earlier fill; each
            // further door adds one. With no doors the grid keeps the rows it had.
            grid->setRowCount(row + 1);
            // Numbers are shown without their leading zeros, and a bus, unit or door that is no
            // number shows as 0.
            const QString cells[] = { QString::number(row + 1), text("T_NAME"), QString::number(bus),
                QString::number(unit), QString::number(door), QString::number(zone(bus, unit, door)) };
            for (int c = 0; c < 6; ++c)
                grid->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++row;
        }
    } catch (const DbfError &error) {
        // Rows written before the error stay in the grid, and the first is still selected below.
        ShowError(error.message(), owner);
    }
    if (row > 0)
        grid->selectRow(0);
}

} // namespace LevelGrids
