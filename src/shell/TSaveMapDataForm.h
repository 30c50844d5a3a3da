#pragma once
// The floor-plan point writer: a small progress window that writes the door
// points of one map row into the map table, one slot or all twenty, showing
// which slot it writes. It lives for the whole run beside the main window
// (of()); the floor-plan setting form writes every point through it.

#include "shell/MapRecord.h"
#include "ui/TProgressForm.h"

class Station;
class StationTable;

class TSaveMapDataForm : public TProgressForm
{
    Q_OBJECT
public:
    explicit TSaveMapDataForm(QWidget *owner = nullptr);

    // The run's writer, kept by the station's main window and made the first
    // time it is asked for; nullptr on a station without a main window.
    static TSaveMapDataForm *of(Station &station);

    // Finds the record's map in the map table by its ID and writes slot's
    // DEVnn, Xnn, Ynn and Tnn (slot 1..20), or those of all 20 slots (slot
    // 0). The Unn and Pnn fields and the description are never touched.
    // Nothing is written when the map is not in the table. Raises DbfError.
    void SaveMapPoints(StationTable &maps, const MapRecord &record, int slot);

private:
    void writeSlot(StationTable &maps, const MapRecord &record, int n);
};
