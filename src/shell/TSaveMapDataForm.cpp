/*
 * Writes door points from a map record into that map's row, while a small window reports the
 * progress. Callers get the shared window from of() and call SaveMapPoints, which finds the row,
 * opens it for editing, has writeSlot fill in one slot or all of them, and posts once. A database
 * error undoes the open edit, hides the window and goes on to the caller.
 */
#include "shell/TSaveMapDataForm.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/Translate.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

const QString kMapIdIndex = QStringLiteral("I_MAPID");
const QString kWriterName = QStringLiteral("SaveMapDataForm");

} // namespace

TSaveMapDataForm::TSaveMapDataForm(QWidget *owner)
    : TProgressForm(owner)
{
    setObjectName(kWriterName);
    setWindowTitle(ProductName());
    ProgressBar()->setObjectName(QStringLiteral("ProgressBar1"));
}

TSaveMapDataForm *TSaveMapDataForm::of(Station &station)
{
    QWidget *window = station.mainWindow();
    if (!window)
        return nullptr;
    // Found by the object name the constructor sets; under another name each call would make a
    // further window.
    if (auto *writer = window->findChild<TSaveMapDataForm *>(kWriterName, Qt::FindDirectChildrenOnly))
        return writer;
    return new TSaveMapDataForm(window);
}

// Expects the table to be in edit mode on the map's row. Slots count from 1 and the record's array
// from 0, so slot 1 is doors[0].
void TSaveMapDataForm::writeSlot(StationTable &maps, const MapRecord &record, int n)
{
    const MapSlot &s = record.doors[size_t(n - 1)];
    TopMsg()->setText(Translate(QStringLiteral("Saving")) + u' ' + record.id);
    BottomMsg()->setText(QString::number(n));
    ProgressBar()->setValue(std::min(n, mappoints::SlotCount));
    // Lets the window repaint during the write, but holds back clicks and keys while the row is
    // open for editing.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    maps.fieldByName(mappoints::slotField("DEV", n)).setAsString(s.device);
    maps.fieldByName(mappoints::slotField("X", n)).setAsString(QString::number(s.x));
    maps.fieldByName(mappoints::slotField("Y", n)).setAsString(QString::number(s.y));
    maps.fieldByName(mappoints::slotField("T", n)).setAsString(QString::number(s.t));
}

void TSaveMapDataForm::SaveMapPoints(StationTable &maps, const MapRecord &record, int slot)
{
    if (!maps.isOpen() || slot < 0 || slot > mappoints::SlotCount)
        return;
    // findKey searches the index in use, so the map ID index has to be the current one.
    if (maps.indexName().compare(kMapIdIndex, Qt::CaseInsensitive) != 0)
        maps.setIndex(kMapIdIndex);
    if (!maps.findKey(record.id))
        return;
    show();
    ProgressBar()->setMaximum(mappoints::SlotCount);
    maps.edit();
    try {
        if (slot != 0) {
            writeSlot(maps, record, slot);
        } else {
            for (int n = 1; n <= mappoints::SlotCount; ++n)
                writeSlot(maps, record, n);
        }
        // One post for all the slots written, so the row is not stored slot by slot.
        maps.post();
    } catch (const DbfError &) {
        // Cancels only an edit that is still open, so that the table is not left in edit mode for
        // its next user.
        if (maps.isOpen() && maps.state() != DbfTable::Browse)
            maps.cancel();
        hide();
        throw;
    }
    hide();
}
