#pragma once
// What the floor-plan setting does to the map table, apart from its widgets:
// the map it holds by ID with that map's door points, the selected point and
// the picture shown; the steps that add, describe and delete a map, save its
// picture, insert, remove and drag a door's point; and the questions and
// refusals those steps show through the message service (owner is only the
// boxes' parent).
//
// The map shown is held by its ID: the main window's floor plan moves the
// same table to an alarm's map, so every write, delete and read of the map
// first finds the held one again. backToHeldMap does it quietly (false when
// it has gone); findHeldMap shows "No record found!" then.
//
// The points themselves are written by the form through the run's point
// writer; the steps here return the slot to write.

#include "shell/MapRecord.h"

#include <QImage>
#include <QPoint>
#include <QString>

class DbfError;
class DbfTable;
class QWidget;
class Station;
class StationTable;

class MapSetting
{
public:
    explicit MapSetting(Station &station, QWidget *owner = nullptr);

    // ---- The operator's item right of "Floor Plan Setting".
    struct Buttons
    {
        bool add = false;
        bool modify = false;
        bool remove = false;
        bool report = false;
        // Load and save a picture, remove a door.
        bool picture = false;
        bool insertDoor = false;
    };
    // doorPicker: whether the door picker can be opened.
    static Buttons buttons(bool doorPicker);

    // ---- The table and the map held.
    StationTable &maps() const;
    // Opens the map table when it is not open. Raises DbfError.
    void openTable();
    // The table in map ID order. Raises DbfError.
    void toIdOrder();
    bool tableEmpty() const;
    // Whether the table has a map: "No record found!" when not.
    bool anyMap();
    QString currentMapId() const;
    // The row the table stands on becomes the map held, its record read (an
    // empty record after a table error, which is shown).
    void holdCurrent();
    bool holding() const { return m_holding; }
    const QString &heldMapId() const { return m_heldMapId; }
    // Raises DbfError.
    bool backToHeldMap();
    bool findHeldMap();
    // A row at all, and the held one found again (told when it has gone).
    bool onHeldMap();
    // A move of the navigator, made from the held map (a table error is
    // shown): false when the table is not open.
    bool moveFromHeld(void (DbfTable::*move)());

    // ---- Reading the map to draw it.
    enum class Shown { Failed, NoMap, Read };
    // Finds the held map and reads its record: Failed after a table error
    // (shown), NoMap when the table has no map or the held one has gone.
    Shown readShown();
    // The held map's picture file as a bitmap; null when it has none.
    QImage storedPicture() const;

    // ---- Maps.
    enum class Added { Added, Refused, Failed };
    // A blank, non-plain or existing ID is refused (told); a table error fails.
    Added addMap(const QString &mapId, const QString &description);
    // The ID and description of the row the table stands on; false after a
    // table error (shown).
    bool currentTexts(QString &mapId, QString &description) const;
    // Finds the held map and writes its description: false when it has gone.
    bool describeHeldMap(const QString &description);
    // Asks, then deletes the held map, packs the table and deletes its picture
    // file: false when nothing was asked or the operator kept the map, true
    // once the table may have moved (a delete that failed is told).
    bool deleteHeldMap();
    // After the area chooser: whether the picture chosen (none when !chosen,
    // refused) replaces the map's, the operator asked first when it has one.
    bool mayReplacePicture(bool chosen);
    // Asks, then writes picture() into the held map's picture file.
    bool savePicture();
    // The form's Find: the map with that ID (or description), else the nearest
    // one (told), the table left on it in ID order: false when it could not be
    // put back in ID order (shown).
    bool findMap(const QString &text, bool byDescription);

    // The picture file of a map; empty for an ID that is not a plain name, so
    // that no picture is ever written or deleted outside FLOORPLAN.
    QString GetMapFileName(const QString &mapId) const;
    // "Record :" and the ID in brackets, as the map's questions show it.
    static QString recordLine(const QString &mapId);
    // "No record found!" with the map's record line.
    void tellRowGone(const QString &mapId) const;
    // A table error of a write to the map of that ID: a row another program
    // deleted, or gave another ID, meanwhile is told as one that has gone;
    // any other error (another program holding the table) as it is.
    void tellWriteError(const DbfError &error, const QString &mapId) const;

    // ---- The held map's record, picture and points.
    const MapRecord &record() const { return m_record; }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    int selectedPoint() const { return m_selectedPoint; }
    // The current row's record; false after a table error (shown).
    bool readRecord();
    // Every point of the record whose box lies beyond picture() moved in
    // onto it (a point placed on a larger picture the map had before), so
    // that it is seen and can be dragged and removed; the row keeps its
    // place until the point is dragged.
    void keepPointsOnPicture();

    // Before the door picker: the slot a new door takes; 0 when there is no
    // door at all, the held map has gone or every slot is taken (told).
    int slotForNewDoor();
    // After the picker: the door the door table stands on put into slot at
    // its insert position and selected; false when none was chosen or it is
    // already on the map (told).
    bool insertPickedDoor(int slot);
    // Asks, then empties the selected point's slot: that slot, or 0 when
    // nothing was removed (told when no point is selected).
    int removeSelectedDoor();

    // Dragging a point; positions in the map panel's coordinates. pressPoint
    // selects slot and returns the point selected before when it needs to be
    // drawn again (0 when none); dragTo moves the selected point by the
    // mouse's move while its box stays on the picture (true when it moved);
    // releasePoint ends the drag and returns the point to write (0 when none).
    int pressPoint(int slot, QPoint at);
    bool dragTo(QPoint at);
    int releasePoint();
    bool dragging() const { return m_dragging; }

private:
    QSize pictureSize() const;

    Station &m_station;
    QWidget *m_owner;
    bool m_holding = false;
    QString m_heldMapId;
    MapRecord m_record;
    QImage m_picture;
    int m_selectedPoint = 0;
    bool m_dragging = false;
    QPoint m_dragOrigin;
};
