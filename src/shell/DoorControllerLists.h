#pragma once
// The main window's door list (DoorListGrid, every door of the door table
// with its alarm state) and controller list (ControllerListGrid, one row per
// bus address, row = bus x 16 + unit), and the door cache behind the door
// list. The cache is filled at start-up and after setup changes, not on every
// edit of the door table; the controller list follows the communication
// object's controller table on every call. Both lists read the controller and
// door name tables through the communication object's locked copies, since
// the poll threads change them. The grids are made here, children of owner;
// the main window places them on its pages.

#include <QColor>
#include <QObject>
#include <QStyledItemDelegate>

#include <array>

class QTableWidget;
class QWidget;
class Station;

struct DoorCacheEntry
{
    QString name; // up to 12 characters; an empty name ends the list
    QString description; // up to 30 characters
    int bus = 0;
    int unit = 0;
    int door = 0;
};

// How both lists draw their cells: text on black, the current row on teal.
// A door row is red when its door is in alarm, else lime; a controller row
// is lime when its controller is up, red when it is down, olive otherwise.
class DoorListGridDrawCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum class List { Doors, Controllers };

    static constexpr QColor Background { 0, 0, 0 };
    static constexpr QColor CurrentRow { 0, 128, 128 };
    static constexpr QColor DefaultText { 128, 128, 0 };
    static constexpr QColor UpText { 0, 255, 0 };
    static constexpr QColor DownText { 255, 0, 0 };

    DoorListGridDrawCell(List list, QObject *parent = nullptr);

    // The text colour of a data row, from the texts of its cells.
    QColor TextColour(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    List m_list;
};

class DoorControllerLists : public QObject
{
    Q_OBJECT
public:
    static constexpr int CacheSize = 1024;
    static constexpr int DoorColumns = 7;
    static constexpr int ControllerColumns = 11;
    static constexpr int AlarmColumn = 6;
    static constexpr int StatusColumn = 5;
    static constexpr int ControllerRows = 32;
    // Rows kept empty under the controller rows while the second bus is set up.
    static constexpr int SecondBusRows = 16;
    // A controller that failed this many polls in a row is down.
    static constexpr int DownFailCount = 20;

    explicit DoorControllerLists(Station &station, QWidget *owner = nullptr);

    QTableWidget *DoorListGrid() const { return m_doorGrid; }
    QTableWidget *ControllerListGrid() const { return m_controllerGrid; }
    // Entry 0 is the first door of the table.
    const std::array<DoorCacheEntry, CacheSize> &DoorCache() const { return m_cache; }

    // From the first row of the door table, in its current order; a row
    // without a name is passed over.
    void LoadDoorCache();
    // One empty data row, headers and widths.
    void ShapeDoorList();
    // The door list from the cache and the door alarm flags; the first row
    // becomes current.
    void ShowDoorList();
    // 32 controller rows, 16 more empty ones while the station's second bus
    // state is not 0; headers and widths.
    void ShapeControllerList();
    void ShowControllerList();

private:
    Station &m_station;
    QTableWidget *m_doorGrid;
    QTableWidget *m_controllerGrid;
    std::array<DoorCacheEntry, CacheSize> m_cache;
};
