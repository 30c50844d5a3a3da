#pragma once
// "Door List": the picker of a door for the floor-plan setting, the
// interlock groups and the forms of other subsystems. A caller that works on
// one controller gives it that controller (PresetCtlTag, PresetCModel,
// PresetBusNo, PresetUnitNo, set before the picker is shown): when both texts
// are non-blank after trimming, the picker lists only the doors of that bus
// and unit, and its Add New opens the door form preset to that controller.
// The restriction is on the picker's own view of the door table; the data
// module's DoorTable is never filtered, so no other form sees a restricted
// table. The caller reads the picked row from the picker (fieldValue), or
// through PickDoor, which leaves DoorTable standing on it.
//
// Add New (item right (1, 3, 1)) lets go of the picker's handle on the door
// file before the door form opens (the form packs the file after a delete);
// after the form has closed the communication object reloads its door names
// and the list is read again.

#include "ui/TfrmSelData.h"

class TfrmSltDrData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltDrData(QWidget *owner = nullptr);

    QString PresetCtlTag;
    QString PresetCModel;
    int PresetBusNo = 0;
    int PresetUnitNo = 0;

    // Both preset texts non-blank after trimming.
    bool restricted() const;

    // Shows the picker modally on the door start (none: the first row),
    // restricted to the controller given (blank name and type text: every
    // door), and frees it; on OK puts the data module's DoorTable on the row
    // picked. True when a door was picked.
    static bool PickDoor(QWidget *owner, const QString &start = {}, const QString &controller = {},
        const QString &typeText = {}, int bus = 0, int unit = 0);

protected:
    void FormShow() override;
};
