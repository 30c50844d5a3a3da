/*
 * Fills a grid of doors from a cache copied out of the door table and a grid of controllers read
 * from the communication object, both painted by one delegate. The delegate works out its colours
 * from the translated words in the cells, so the words the Show methods write must stay the ones
 * it compares with. LoadDoorCache has to run before ShowDoorList for doors to appear. ShowDoorList
 * shapes its own grid, while ShowControllerList counts on ShapeControllerList having made the
 * rows.
 */
#include "shell/DoorControllerLists.h"

#include "comm/commsys/TCommSys.h"
#include "shell/LiveListHeader.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/SectionWidth.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

namespace {

struct ColumnDef
{
    const char *header;
    int width;
};

// The order here is the column numbering: ShowDoorList fills by it, AlarmColumn points at "Alarm",
// and the pop-up commands read name, bus, unit and door back from columns 1, 3, 4 and 5.
constexpr std::array<ColumnDef, DoorControllerLists::DoorColumns> kDoorColumns { {
    { "Item", 30 },
    { "Door Name", 90 },
    { "Description", 170 },
    { "Bus No", 60 },
    { "Unit No", 60 },
    { "Door No", 60 },
    { "Alarm", 80 },
} };

// "Status" must stay at StatusColumn, and name, bus and unit at 1, 3 and 4, where the pop-up
// commands read them.
constexpr std::array<ColumnDef, DoorControllerLists::ControllerColumns> kControllerColumns { {
    { "Item", 30 },
    { "Controller Name", 160 },
    { "Installed", 50 },
    { "Bus No", 50 },
    { "Unit No", 50 },
    { "Status", 55 },
    { "Site Type", 70 },
    { "Site Code", 80 },
    { "Connection", 70 },
    { "Controller Type", 100 },
    { "Mode", 65 },
} };

QTableWidget *makeGrid(const QString &name, DoorListGridDrawCell::List list, QWidget *owner)
{
    auto *grid = new QTableWidget(owner);
    grid->setObjectName(name);
    grid->setHorizontalHeader(new LiveListHeader(grid));
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted with the grid.
    grid->setItemDelegate(new DoorListGridDrawCell(list, grid));
    return grid;
}

template<size_t N> void shape(QTableWidget *grid, const std::array<ColumnDef, N> &columns, int rows)
{
    // Changing the row count alone would keep the old texts in the rows that remain.
    grid->clearContents();
    grid->setColumnCount(int(N));
    grid->setRowCount(rows);
    QStringList headers;
    for (const ColumnDef &c : columns)
        headers << Translate(QString::fromLatin1(c.header));
    grid->setHorizontalHeaderLabels(headers);
    for (size_t i = 0; i < N; ++i)
        SetSectionWidth(grid->horizontalHeader(), int(i), columns[i].width);
}

void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setItem(row, column, new QTableWidgetItem(text));
}

int number(StationTable &table, const char *field)
{
    // Blank or non-numeric text gives 0, so a row without a bus number counts as bus 0.
    return table.fieldByName(QLatin1String(field)).asString().trimmed().toInt();
}

QString siteTypeText(const QString &siteType)
{
    // Shown as they are, in every language.
    if (siteType == u"M")
        return QStringLiteral("Modem");
    if (siteType == u"L")
        return QStringLiteral("Local");
    if (siteType == u"N")
        return QStringLiteral("Network");
    return QStringLiteral("-");
}

} // namespace

DoorListGridDrawCell::DoorListGridDrawCell(List list, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_list(list)
{ }

QColor DoorListGridDrawCell::TextColour(const QModelIndex &index) const
{
    if (m_list == List::Doors) {
        // Takes the alarm cell of the row whichever cell is being painted, so a row has one
        // colour. The blank row of an empty list has no alarm text and gets the default colour.
        const QString alarm = index.siblingAtColumn(DoorControllerLists::AlarmColumn).data().toString();
        if (alarm.isEmpty())
            return DefaultText;
        return alarm == Translate(QStringLiteral("Yes")) ? DownText : UpText;
    }
    const QString status = index.siblingAtColumn(DoorControllerLists::StatusColumn).data().toString();
    if (status == Translate(QStringLiteral("Up")))
        return UpText;
    if (status == Translate(QStringLiteral("Down")))
        return DownText;
    // Reached by the "-" of a slot without a controller and by the blank second bus rows.
    return DefaultText;
}

void DoorListGridDrawCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool current = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    // The cell is painted entirely here, without the base class, so the style adds no selection or
    // focus marking; the teal fill alone shows the current row.
    painter->fillRect(option.rect, current ? CurrentRow : Background);
    painter->setPen(TextColour(index));
    painter->setFont(option.font);
    painter->setClipRect(option.rect);
    painter->drawText(
        option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}

DoorControllerLists::DoorControllerLists(Station &station, QWidget *owner)
    : QObject(owner)
    , m_station(station)
    , m_doorGrid(makeGrid(QStringLiteral("DoorListGrid"), DoorListGridDrawCell::List::Doors, owner))
    , m_controllerGrid(makeGrid(QStringLiteral("ControllerListGrid"), DoorListGridDrawCell::List::Controllers, owner))
{ }

void DoorControllerLists::LoadDoorCache()
{
    // Emptied first, so that a closed or shorter table leaves no earlier doors behind and the
    // entry after the last door has the empty name that ends the list.
    m_cache.fill(DoorCacheEntry {});
    StationTable &doors = m_station.portalisDB().DoorTable;
    if (!doors.isOpen())
        return;
    size_t i = 0;
    // Stops when the cache is full; i moves on only for rows with a name, so the entries stay
    // without gaps.
    for (doors.first(); !doors.eof() && i < m_cache.size(); doors.next()) {
        const QString name = doors.fieldByName(QStringLiteral("T_NAME")).asString().left(12);
        // A row without a name (another program may leave one, and it sorts
        // first) names no door; taking a place it would end the list before
        // every door behind it.
        if (name.trimmed().isEmpty())
            continue;
        DoorCacheEntry &entry = m_cache[i++];
        entry.name = name;
        entry.description = doors.fieldByName(QStringLiteral("T_DESC")).asString().left(30);
        entry.bus = number(doors, "T_BUSNO");
        entry.unit = number(doors, "T_ADDR");
        entry.door = number(doors, "T_DOORNO");
    }
}

void DoorControllerLists::ShapeDoorList()
{
    shape(m_doorGrid, kDoorColumns, 1);
}

void DoorControllerLists::ShowDoorList()
{
    ShapeDoorList();
    const TCommSys &comm = m_station.comm();
    int row = 0;
    for (const DoorCacheEntry &entry : m_cache) {
        // A full cache has no empty entry; then the loop ends with the array.
        if (entry.name.isEmpty())
            break;
        // Shaping already made one row, so the first door needs no new one, and with no doors that
        // row stays blank.
        if (row > 0)
            m_doorGrid->setRowCount(row + 1);
        // The numbers come from table text and may be anything; one outside the slots must not be
        // used to look up a door name. Such a door is still listed, with "No" as its alarm.
        const bool inRange = entry.bus >= 0 && entry.bus < TCommSys::BusSlots && entry.unit >= 0
            && entry.unit < TCommSys::UnitSlots && entry.door >= 0 && entry.door < TCommSys::DoorSlots;
        const bool alarm = inRange && comm.DoorName(entry.bus, entry.unit, entry.door).AlarmFlag;
        setCell(m_doorGrid, row, 0, QString::number(row + 1));
        setCell(m_doorGrid, row, 1, entry.name);
        setCell(m_doorGrid, row, 2, entry.description);
        setCell(m_doorGrid, row, 3, QString::number(entry.bus));
        setCell(m_doorGrid, row, 4, QString::number(entry.unit));
        setCell(m_doorGrid, row, 5, QString::number(entry.door));
        setCell(m_doorGrid, row, 6, Translate(alarm ? QStringLiteral("Yes") : QStringLiteral("No")));
        ++row;
    }
    m_doorGrid->selectRow(0);
}

void DoorControllerLists::ShapeControllerList()
{
    // With the state at 0 the grid gets 32 rows, otherwise 32 + 16 = 48.
    const bool secondBus = m_station.globals().SecondBusState.load() != 0;
    shape(m_controllerGrid, kControllerColumns, ControllerRows + (secondBus ? SecondBusRows : 0));
}

void DoorControllerLists::ShowControllerList()
{
    const TCommSys &comm = m_station.comm();
    const QString yes = Translate(QStringLiteral("Yes"));
    for (int bus = 0; bus < TCommSys::BusSlots; ++bus) {
        for (int unit = 0; unit < TCommSys::UnitSlots; ++unit) {
            // Taken as a copy, so a poll thread changing the table cannot alter the values while
            // this row is filled.
            const TController slot = comm.Controller(bus, unit);
            // Bus 1, unit 3 gives row 1 x 16 + 3 = 19, shown as item 20. The row depends on the
            // address alone, so slots without a controller keep their rows.
            const int row = bus * TCommSys::UnitSlots + unit;
            const QString installed = slot.Configured ? yes : Translate(QStringLiteral("No"));
            QString status = QStringLiteral("-");
            QString connection = QStringLiteral("-");
            if (slot.Configured) {
                // 19 failed polls still show "Up", the 20th shows "Down".
                const bool up = slot.FailCount < DownFailCount;
                status = Translate(up ? QStringLiteral("Up") : QStringLiteral("Down"));
                connection = Translate(up ? QStringLiteral("On-Line") : QStringLiteral("Off-Line"));
                // A controller whose address names no host is never reached: the row says why.
                if (slot.TcpLink && !slot.AddressProblem.isEmpty())
                    connection = Translate(QStringLiteral("Bad IP Address"));
            }
            setCell(m_controllerGrid, row, 0, QString::number(row + 1));
            // The pop-up commands take "-" in this column to mean that the row has no controller.
            setCell(m_controllerGrid, row, 1, slot.Configured ? slot.Name : QStringLiteral("-"));
            setCell(m_controllerGrid, row, 2, installed);
            setCell(m_controllerGrid, row, 3, QString::number(bus));
            setCell(m_controllerGrid, row, 4, QString::number(unit));
            setCell(m_controllerGrid, row, 5, status);
            setCell(m_controllerGrid, row, 6, siteTypeText(slot.SiteType));
            setCell(m_controllerGrid, row, 7, slot.SiteName);
            setCell(m_controllerGrid, row, 8, connection);
            setCell(m_controllerGrid, row, 9, installed == yes ? slot.CType : QStringLiteral("-"));
            setCell(m_controllerGrid, row, 10,
                Translate(slot.LongCardNumbers ? QStringLiteral("Advance") : QStringLiteral("Normal")));
        }
    }
}
