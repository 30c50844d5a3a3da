/*
 * Runs the map table's operations around one remembered map ID, with a copy of that map's record,
 * a picture and a point selection kept in memory. holdCurrent has to come first, because
 * backToHeldMap finds nothing until an ID is held. deleteHeldMap and savePicture look the row up
 * both before and after their question. The point steps change only the record in memory:
 * slotForNewDoor refreshes it, insertPickedDoor fills the slot, and pressPoint, dragTo and
 * releasePoint share the selection and the drag origin.
 */
#include "shell/MapSetting.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kMapIdIndex = QStringLiteral("I_MAPID");
const QString kDescIndex = QStringLiteral("I_DESC");
const QString kMapId = QStringLiteral("MAPID");
const QString kDescription = QStringLiteral("T_DESC");

// Slots count from 1 and 0 stands for no slot, so slot n lives at doors[n - 1]. The point steps
// test a slot here before they use it as an index.
bool validSlot(int slot)
{
    return slot >= 1 && slot <= mappoints::SlotCount;
}

// Called from catch blocks: an append or edit that failed before its post would otherwise leave
// the table out of Browse. A closed table, or one already in Browse, is left alone.
void cancelEdit(StationTable &t)
{
    if (t.isOpen() && t.state() != DbfTable::Browse)
        t.cancel();
}

} // namespace

MapSetting::MapSetting(Station &station, QWidget *owner)
    : m_station(station)
    , m_owner(owner)
{ }

MapSetting::Buttons MapSetting::buttons(bool doorPicker)
{
    const QChar right = ItemRight(2, 3, 1);
    Buttons on;
    on.add = HasAccessRight(u'A', right);
    on.modify = HasAccessRight(u'M', right);
    on.remove = HasAccessRight(u'D', right);
    on.report = HasAccessRight(u'P', right);
    // Either right is enough to change the picture. insertDoor is derived from this value, so it
    // has to be set first.
    on.picture = on.add || on.modify;
    // Doors are chosen in the door picker; without it none can be inserted.
    on.insertDoor = on.picture && doorPicker;
    return on;
}

// ---------------------------------------------------------------- the map held

StationTable &MapSetting::maps() const
{
    return m_station.portalisDB().MapTable;
}

void MapSetting::openTable()
{
    if (!maps().isOpen())
        m_station.portalisDB().OpenMapTable();
}

void MapSetting::toIdOrder()
{
    StationTable &t = maps();
    if (t.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
        t.setIndex(kMapIdIndex);
}

bool MapSetting::tableEmpty() const
{
    const StationTable &t = maps();
    return !t.isOpen() || !t.hasRecord();
}

bool MapSetting::anyMap()
{
    if (!tableEmpty())
        return true;
    ShowError(QStringLiteral("No record found!"), m_owner);
    return false;
}

// Reads the row the table stands on, which need not be the held map; empty for a closed or empty
// table.
QString MapSetting::currentMapId() const
{
    return tableEmpty() ? QString() : maps().fieldByName(kMapId).asString();
}

// The ID is taken before the record is read, so a row whose record cannot be read is still held
// and can be found again. On an empty table nothing is held and the ID is empty.
void MapSetting::holdCurrent()
{
    m_holding = !tableEmpty();
    m_heldMapId = currentMapId();
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        m_record = MapRecord {};
        ShowError(error.message(), m_owner);
    }
}

// findKey searches the index in use, so the table is put in ID order first; in another order the
// ID would be compared with the wrong keys. The result is also false when nothing is held or the
// table is closed.
bool MapSetting::backToHeldMap()
{
    if (!m_holding || !maps().isOpen())
        return false;
    toIdOrder();
    return maps().findKey(m_heldMapId);
}

// A table error gets its own box and returns before tellRowGone, so the operator sees one message
// and not two. Nothing held, or a closed table, also ends in the "No record found!" box.
bool MapSetting::findHeldMap()
{
    try {
        if (backToHeldMap())
            return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return false;
    }
    tellRowGone(m_heldMapId);
    return false;
}

bool MapSetting::onHeldMap()
{
    return !tableEmpty() && findHeldMap();
}

// The result of backToHeldMap is not looked at: when the held row has gone, the move starts from
// wherever the table then stands. True says only that the table was open, and is returned after a
// table error too.
bool MapSetting::moveFromHeld(void (DbfTable::*move)())
{
    if (!maps().isOpen())
        return false;
    try {
        // The move starts from the map shown.
        backToHeldMap();
        (maps().*move)();
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
    }
    return true;
}

bool MapSetting::readRecord()
{
    try {
        m_record = mappoints::ReadMapRecord(maps());
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return false;
    }
    return true;
}

// A slot with a blank device is free and is skipped. Without a picture there is no area to fit the
// points into, so they keep their positions.
void MapSetting::keepPointsOnPicture()
{
    if (m_picture.isNull())
        return;
    for (MapSlot &s : m_record.doors) {
        if (s.device.trimmed().isEmpty())
            continue;
        const QPoint kept
            = mappoints::keptOnPicture({ s.x, s.y }, { mappoints::PointBox, mappoints::PointBox }, m_picture.size());
        s.x = kept.x();
        s.y = kept.y();
    }
}

// With nothing held, the row the table stands on is read instead. A row with an empty ID counts as
// no map.
MapSetting::Shown MapSetting::readShown()
{
    try {
        if (m_holding && !backToHeldMap())
            return Shown::NoMap;
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return Shown::Failed;
    }
    if (currentMapId().isEmpty())
        return Shown::NoMap;
    return readRecord() ? Shown::Read : Shown::Failed;
}

// Works from the current row, so the table has to stand on the held map already, as it does once
// readShown has found it. A missing or unreadable file gives a null image.
QImage MapSetting::storedPicture() const
{
    const QString file = GetMapFileName(currentMapId());
    // The picture is a bitmap whatever its extension says.
    QImage picture;
    if (!file.isEmpty() && QFileInfo(file).isFile())
        picture.load(file, "BMP");
    return picture;
}

// A plain ID L1 gives FLOORPLAN/L1.CDM, resolved by the station. The ID is tested before it
// becomes part of a path, and callers take an empty result as no file.
QString MapSetting::GetMapFileName(const QString &mapId) const
{
    if (!mappoints::isPlainMapId(mapId))
        return {};
    return m_station.filePath(QStringLiteral("FLOORPLAN/") + mapId + QStringLiteral(".CDM"));
}

QString MapSetting::recordLine(const QString &mapId)
{
    return Translate(QStringLiteral("Record :")) + u'(' + mapId + u')';
}

void MapSetting::tellRowGone(const QString &mapId) const
{
    ShowMessageBox(ProductName(), { QStringLiteral("No record found!"), recordLine(mapId) }, 1, m_owner);
}

void MapSetting::tellWriteError(const DbfError &error, const QString &mapId) const
{
    if (error.code() == DbfError::RecordGone)
        tellRowGone(mapId);
    else
        ShowError(error.message(), m_owner);
}

// ---------------------------------------------------------------- maps

MapSetting::Added MapSetting::addMap(const QString &mapId, const QString &description)
{
    const QString name = mapId.trimmed();
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), m_owner);
        return Added::Refused;
    }
    // The ID names the map's picture file: nothing but a plain name.
    if (!mappoints::isPlainMapId(name)) {
        ShowError(QStringLiteral("Invalid data entry!"), m_owner);
        return Added::Refused;
    }
    StationTable &t = maps();
    try {
        // The duplicate test below is only right in ID order, since findKey uses the current
        // index.
        toIdOrder();
        if (t.findKey(name)) {
            ShowError(
                Translate(QStringLiteral("Record already existed!")) + QStringLiteral(" (") + name + u')', m_owner);
            return Added::Refused;
        }
        // The guard lives to the end of the try block: it covers append, both fields and post, and
        // is gone before the catch block cancels the edit.
        const DbfWholeTextOnly whole(t);
        t.append();
        t.fieldByName(kMapId).setAsString(name);
        t.fieldByName(kDescription).setAsString(description);
        t.post();
    } catch (const DbfError &error) {
        cancelEdit(t);
        tellWriteError(error, name);
        return Added::Failed;
    }
    return Added::Added;
}

// If the description cannot be read, mapId may already hold its new text, so the two are a pair
// only when the result is true.
bool MapSetting::currentTexts(QString &mapId, QString &description) const
{
    try {
        mapId = maps().fieldByName(kMapId).asString();
        description = maps().fieldByName(kDescription).asString();
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return false;
    }
    return true;
}

// True means that the row was found, not that the write succeeded: a failed write is cancelled and
// told, and still returns true.
bool MapSetting::describeHeldMap(const QString &description)
{
    if (!findHeldMap())
        return false;
    StationTable &t = maps();
    try {
        const DbfWholeTextOnly whole(t);
        t.edit();
        t.fieldByName(kDescription).setAsString(description);
        t.post();
    } catch (const DbfError &error) {
        cancelEdit(t);
        tellWriteError(error, m_heldMapId);
    }
    return true;
}

bool MapSetting::deleteHeldMap()
{
    if (!onHeldMap())
        return false;
    // Kept in a local because the ID is needed for the picture's name after remove, when this row
    // can no longer be read.
    const QString mapId = currentMapId();
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to delete this record?"), recordLine(mapId) }, 0, m_owner)
        != mrYes)
        return false;
    // The table may have been moved while the question was open, and remove acts on the current
    // row, so the held one is found again first.
    if (!findHeldMap())
        return true;
    try {
        // The record goes first and the picture after it, so a failed delete leaves the map with
        // its picture.
        maps().remove();
    } catch (const DbfError &error) {
        tellWriteError(error, mapId);
        return true;
    }
    m_station.portalisDB().PackMapTable();
    // Only a plain ID has a picture file; no other name reaches the disk.
    const QString file = GetMapFileName(mapId);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        QFile::remove(file);
    m_selectedPoint = 0;
    return true;
}

bool MapSetting::mayReplacePicture(bool chosen)
{
    if (!chosen) {
        ShowError(QStringLiteral("No floor plan defined!"), m_owner);
        return false;
    }
    // With no picture shown there is nothing to lose, so the operator is not asked.
    return m_picture.isNull()
        || AskYesNo(ProductName(), { QStringLiteral("Confirm to clear current floor plan?"), QString() }, 3, m_owner)
        == mrYes;
}

bool MapSetting::savePicture()
{
    if (!onHeldMap())
        return false;
    const QString mapId = currentMapId();
    const QString file = GetMapFileName(mapId);
    // The file name and the picture are tested before the question, so nobody confirms a save that
    // cannot start.
    if (file.isEmpty()) {
        ShowError(QStringLiteral("Invalid data entry!"), m_owner);
        return false;
    }
    if (m_picture.isNull()) {
        ShowError(QStringLiteral("No floor plan defined!"), m_owner);
        return false;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to save this record?"), recordLine(mapId) }, 3, m_owner)
            != mrYes
        || !findHeldMap())
        return false;
    // QSaveFile writes to a temporary file and replaces the old picture only at commit. The chain
    // stops at the first failure, so a bitmap written in part is not committed and the earlier
    // file stays.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !m_picture.save(&out, "BMP") || !out.commit()) {
        ShowError(out.errorString(), m_owner);
        return false;
    }
    return true;
}

bool MapSetting::findMap(const QString &text, bool byDescription)
{
    StationTable &t = maps();
    try {
        // The index chosen decides whether the text is matched against descriptions or map IDs.
        t.setIndex(byDescription ? kDescIndex : kMapIdIndex);
        if (!t.findKey(text)) {
            ShowError(QStringLiteral("No record found!"), m_owner);
            t.findNearest(text);
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
    }
    // A separate try, so that the return to ID order is attempted even when the search failed.
    // Only a failure here gives false; a search without a match still returns true.
    try {
        // The row found stays current.
        t.setIndex(kMapIdIndex);
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- points

QSize MapSetting::pictureSize() const
{
    // A null image would report 0 by 0. QSize() is -1 by -1, which Qt treats as invalid.
    return m_picture.isNull() ? QSize() : m_picture.size();
}

int MapSetting::slotForNewDoor()
{
    TPortalisDB &db = m_station.portalisDB();
    StationTable &doors = db.DoorTable;
    try {
        if (!doors.isOpen())
            db.OpenDoorTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return 0;
    }
    if (!doors.isOpen() || doors.recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), m_owner);
        return 0;
    }
    // The record is read afresh, so the free slot is chosen from what the table holds now, and
    // insertPickedDoor looks for duplicates in the same copy.
    if (!onHeldMap() || !readRecord())
        return 0;
    const int slot = mappoints::firstFreeSlot(m_record);
    if (slot == 0)
        ShowError(
            Translate(QStringLiteral("Map point limit exceeded")) + QStringLiteral(" (%1)").arg(mappoints::SlotCount),
            m_owner);
    return slot;
}

// Relies on the record slotForNewDoor has read and does not read it again. A blank door name or a
// slot out of range ends without a message, while a duplicate is told.
bool MapSetting::insertPickedDoor(int slot)
{
    StationTable &doors = m_station.portalisDB().DoorTable;
    QString door;
    try {
        if (doors.hasRecord())
            door = doors.fieldByName(QStringLiteral("T_NAME")).asString();
    } catch (const DbfError &error) {
        ShowError(error.message(), m_owner);
        return false;
    }
    if (!validSlot(slot) || door.trimmed().isEmpty())
        return false;
    if (mappoints::slotOfDevice(m_record, door) != 0) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Record already existed!"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (") + door + u')' },
            1, m_owner);
        return false;
    }
    const QPoint place = mappoints::insertPosition(slot, pictureSize());
    // Slot 3, for example, is doors[2]. The whole slot is replaced, so nothing of an earlier point
    // remains.
    m_record.doors[size_t(slot - 1)] = MapSlot { door, place.x(), place.y(), 1 };
    m_selectedPoint = slot;
    return true;
}

int MapSetting::removeSelectedDoor()
{
    if (!onHeldMap() || !readRecord())
        return 0;
    if (!validSlot(m_selectedPoint)) {
        ShowError(QStringLiteral("No point has been selected!"), m_owner);
        return 0;
    }
    MapSlot &s = m_record.doors[size_t(m_selectedPoint - 1)];
    // readRecord has just replaced the copy, so the selected slot may turn out to be empty; then
    // there is nothing to ask about.
    if (s.device.trimmed().isEmpty())
        return 0;
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to remove this point from the floor plan?"), s.device }, 0,
            m_owner)
        != mrYes)
        return 0;
    s = MapSlot {};
    // Copied before the selection is cleared, because the caller needs the slot number to write
    // the emptied slot.
    const int slot = m_selectedPoint;
    m_selectedPoint = 0;
    return slot;
}

// The slot is stored untested; dragTo and releasePoint test it. Pressing slot 5 while 2 is
// selected returns 2, and pressing 2 again returns 0.
int MapSetting::pressPoint(int slot, QPoint at)
{
    m_dragging = true;
    const int previous = m_selectedPoint;
    m_selectedPoint = slot;
    m_dragOrigin = at;
    return previous != slot && validSlot(previous) ? previous : 0;
}

bool MapSetting::dragTo(QPoint at)
{
    if (!m_dragging || !validSlot(m_selectedPoint))
        return false;
    MapSlot &s = m_record.doors[size_t(m_selectedPoint - 1)];
    // The point moves by the mouse's step since the last event, not to the mouse itself. With the
    // point at (100, 100), the origin at (50, 40) and the mouse at (53, 38), it goes to (103, 98).
    const QPoint moved(s.x + at.x() - m_dragOrigin.x(), s.y + at.y() - m_dragOrigin.y());
    // Past an edge the point stays, and the move starts again from the mouse.
    m_dragOrigin = at;
    if (!mappoints::boxInside(moved, pictureSize()))
        return false;
    s.x = moved.x();
    s.y = moved.y();
    return true;
}

// The selected slot is returned even when the mouse did not move between press and release.
int MapSetting::releasePoint()
{
    m_dragging = false;
    return validSlot(m_selectedPoint) ? m_selectedPoint : 0;
}
