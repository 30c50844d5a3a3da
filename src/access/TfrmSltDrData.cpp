/*
 * Lists doors for picking, either all of them or those of one controller. The four preset members
 * carry the restriction: FormShow turns them into a row filter, and the Add New preparer hands
 * them to the door form. They must therefore be set after construction and before the picker is
 * shown, as PickDoor does through its callback.
 */
#include "access/TfrmSltDrData.h"

#include "access/TfrmDoor.h"
#include "kit/PickRow.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QLineEdit>
#include <QTableView>

TfrmSltDrData::TfrmSltDrData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltDrData"));
    setWindowTitle(QStringLiteral("Door List"));
    TableName = QStringLiteral("Kx7DOOR.DBF");
    dbgSelData()->setObjectName(QStringLiteral("dbgDoor"));
    searchEdit()->setObjectName(QStringLiteral("edtSKey"));
    setColumns({ { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_DESC"), QStringLiteral("Description") },
        { QStringLiteral("T_CTRLTAG"), QStringLiteral("Controller") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") },
        { QStringLiteral("T_DOORNO"), QStringLiteral("Door No") } });
    showAddNew(ItemRight(1, 3, 1));
    // Runs when Add New opens the form, not now, so it sees the presets the caller has set since
    // construction. A form that is not the door form is left alone.
    setAddNewPreparer([this](QDialog &form) {
        auto *door = qobject_cast<TfrmDoor *>(&form);
        if (door && restricted())
            door->PresetController(PresetCtlTag, PresetCModel, PresetBusNo, PresetUnitNo);
    });
    resize(760, 360);
}

bool TfrmSltDrData::restricted() const
{
    // Bus and unit take no part in the test, as 0 is also their default and cannot mean "not
    // given".
    return !PresetCtlTag.trimmed().isEmpty() && !PresetCModel.trimmed().isEmpty();
}

void TfrmSltDrData::FormShow()
{
    if (restricted()) {
        // Bus and unit are stored as decimal texts.
        const QString bus = QString::number(PresetBusNo);
        const QString unit = QString::number(PresetUnitNo);
        // The texts are compared, not the numbers: for bus 3 a stored " 3" matches and "03" does
        // not. The lambda holds copies, so changing the presets later does not alter a filter
        // already set.
        setRowFilter([bus, unit](DbfTable &t) {
            return t.fieldByName(QStringLiteral("T_BUSNO")).asString().trimmed() == bus
                && t.fieldByName(QStringLiteral("T_ADDR")).asString().trimmed() == unit;
        });
    } else {
        // Drops a filter left from an earlier showing.
        setRowFilter({});
    }
    TfrmSelData::FormShow();
}

bool TfrmSltDrData::PickDoor(
    QWidget *owner, const QString &start, const QString &controller, const QString &typeText, int bus, int unit)
{
    return PickRow<TfrmSltDrData>(
        owner, start, &TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable, [&](TfrmSltDrData &picker) {
            picker.PresetCtlTag = controller;
            picker.PresetCModel = typeText;
            picker.PresetBusNo = bus;
            picker.PresetUnitNo = unit;
        });
}
