#pragma once
// The monitor's "Floor Plan" page: one map of the map table at a time, its
// picture from FLOORPLAN with up to 20 door icons and their labels on it.
// An icon blinks while its door is in alarm; a double click on it opens the
// door operations for that one door. The map table is read into a cache of
// 100 maps when it is reloaded (start-up, after the floor-plan setting, a
// restore or the data tools), not on every draw.
//
// A map ID names its picture file only when it is a plain name; any other ID
// is listed but drawn as a map without a picture, so a row of the map table
// can never make the station read outside FLOORPLAN.
//
// Everything here runs on the main thread; the door alarm flags are read
// through the communication object's locked copies, since the poll threads
// share the door name table.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class Station;
class TAnimated;

struct MapSlot
{
    QString device; // a door name (T_NAME), up to 12 characters
    int x = 0;
    int y = 0;
    int t = 0;
};

struct MapEntry
{
    QString id; // up to 12 characters; an empty ID ends the list
    QString description; // up to 30 characters
    std::array<MapSlot, 20> doors;
};

class FloorPlanView : public QObject
{
    Q_OBJECT
public:
    static constexpr int MapCount = 100;
    static constexpr int SlotCount = 20;
    static constexpr int IconSize = 16;
    static constexpr int DefaultBlinkMs = 800;

    struct Hooks
    {
        // Whether an alarmed door blinks (and its alarm brings its map up).
        std::function<bool()> floorPlanOnAlarm;
        // Whether the floor-plan page is the one on screen.
        std::function<bool()> pageShown;
        // The door operations command, as the operator's rights left it.
        std::function<bool()> doorOperationsEnabled;
        std::function<void()> showDoorList;
    };

    // Builds the page's controls into page.
    FloorPlanView(Station &station, QWidget *page, Hooks hooks);
    ~FloorPlanView() override;

    // ---- The page's controls.
    QComboBox *MapID() const { return m_mapId; }
    QWidget *DBNavigator1() const { return m_navigator; }
    QLineEdit *DBEdit1() const { return m_description; }
    QPushButton *TextMsg() const { return m_textMsg; }
    QLabel *MapTopPanel() const { return m_topPanel; }
    QWidget *MapPanel() const { return m_mapPanel; }
    QLabel *MapImage() const { return m_mapImage; }
    // Slots 1 to 20; nullptr before CreateDoorIcons.
    TAnimated *DoorIcon(int slot) const;
    QLabel *DoorLabel(int slot) const;

    // ---- State.
    const MapEntry &CurrentMap() const { return m_currentMap; }
    int SelectedIcon() const { return m_selectedIcon; }
    bool MapLoading() const { return m_mapLoading; }
    // How often an alarmed icon changes frame; tests make it short.
    void setBlinkInterval(int ms) { m_blinkMs = ms; }
    int blinkInterval() const { return m_blinkMs; }

    // ---- The map cache.
    void LoadMapCache();
    // The first map (in table order) with a slot of exactly that door name;
    // empty when none.
    QString FindMapOfDevice(const QString &deviceName) const;
    // Position 0 to 100; an empty entry outside.
    MapEntry GetCachedMap(int position) const;
    // The picture of a map in FLOORPLAN, found regardless of case; empty for
    // an ID that is not a plain name.
    QString GetMapFileName(const QString &mapId) const;
    // Letters, digits, "-" and "_", 1 to 12 of them.
    static bool IsPlainMapId(const QString &mapId);

    // ---- The page.
    void CreateDoorIcons();
    void FillMapChoice();
    // Shows the chosen map. An alarm calls it while a form may be editing
    // the map table, so it reads the table without moving it.
    void MapIDChange();
    void DBNavigator1Click();
    void ShowFloorPlan();
    void SetDeviceLabel(int slot, const QString &name);
    void PlaceDoorIcon(int slot, int x, int y);
    // widget: an icon or a label.
    void DoorIconMouseDown(QObject *widget);
    void DoorIconDblClick();
    // 1..20 for an icon or label; 0 for anything else.
    int FindDoorIconIndex(const QObject *widget) const;
    void TextMsgClick();

    // The map of an alarmed door to the front: false when the door is on no map.
    bool ShowDoorMap(const QString &doorName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage(QWidget *page);
    void setMapIdText(const QString &text);
    int findPosition(const QString &mapId) const;
    void showDescription();
    // A map's description, the table left on the row it stood on.
    QString mapDescription(const QString &mapId);
    void hideIcons();
    bool textOn() const;

    Station &m_station;
    Hooks m_hooks;
    QLabel *m_topPanel = nullptr;
    QComboBox *m_mapId = nullptr;
    QWidget *m_navigator = nullptr;
    QLineEdit *m_description = nullptr;
    QPushButton *m_textMsg = nullptr;
    QWidget *m_mapPanel = nullptr;
    QLabel *m_mapImage = nullptr;
    QLabel *m_noMap = nullptr;
    std::array<TAnimated *, SlotCount> m_icons {};
    std::array<QLabel *, SlotCount> m_labels {};

    std::array<MapEntry, MapCount + 1> m_cache;
    MapEntry m_currentMap;
    int m_selectedIcon = 0;
    bool m_mapLoading = false;
    int m_blinkMs = DefaultBlinkMs;
};
