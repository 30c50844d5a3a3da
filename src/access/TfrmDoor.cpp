/*
 * Drives the door entry form: a row is shown through the shared door pages, edited under locks
 * that depend on the controller, checked, and written back. The fingerprint and lift flags and the
 * highest door number come from the controller's slot, so choosing a controller or starting a new
 * door refreshes them before the locks are applied. Delete, Find and Upload wrap the base form's
 * own slots; a delete first notes the door's place, since AfterDelete needs it to clear that door
 * from the access levels, and a table error there undoes the levels already changed.
 */
#include "access/TfrmDoor.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "store/InstallationSettings.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/RowUndo.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TablePlace.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/PasswordEdit.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The member pointers let the base form open and pack the data module's door table, while
// ownViewFile names the file for the form's own view. The upload entry takes its record from
// DoorUploadRecord and targets the door's own controller.
SetupFormDescriptor doorDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Door Setting");
    d.component = QStringLiteral("Door");
    d.table = &TPortalisDB::DoorTable;
    d.open = &TPortalisDB::OpenDoorTable;
    d.pack = &TPortalisDB::PackDoorTable;
    d.ownViewFile = QStringLiteral("Kx7DOOR.DBF");
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") },
        { QStringLiteral("T_DOORNO"), QStringLiteral("Door No") },
        { QStringLiteral("T_INZONE"), QStringLiteral("Entry L.Code") },
        { QStringLiteral("T_OUTZONE"), QStringLiteral("Exit L.Code") } };
    d.reportListBy = true;
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendDoor;
    upload.record = DoorUploadRecord;
    upload.targets = UploadDescriptor::Targets::OwnController;
    upload.rightMain = 3;
    upload.rightSub = 1;
    upload.rightIndex = 11;
    d.upload = upload;
    d.deleteUploadNamesRow = true;
    return d;
}

} // namespace

TfrmDoor::TfrmDoor(QWidget *owner)
    : SetupForm(doorDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmDoor"));
    // Has to come first: the connection and the bindings below use controls that belong to these
    // pages.
    buildDoorPages(this, pageControl(), tbsSetup());
    connect(m_bbnCtlTag, &QPushButton::clicked, this, &TfrmDoor::bbnCtlTagClick);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    addDetailControl(m_password);

    // The pattern's Delete, Find and Upload with what a door adds to them.
    disconnect(bbnDel(), &QPushButton::clicked, this, &SetupForm::bbnDelClick);
    // The base slot is disconnected first because the form's own slot calls it too; with both
    // connected one click would run it twice. The same holds for Find and Upload.
    connect(bbnDel(), &QPushButton::clicked, this, &TfrmDoor::bbnDelClick);
    disconnect(bbnFind(), &QPushButton::clicked, this, &SetupForm::bbnFindClick);
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmDoor::bbnFindClick);
    disconnect(bbnSend(), &QPushButton::clicked, this, &SetupForm::bbnSendClick);
    connect(bbnSend(), &QPushButton::clicked, this, &TfrmDoor::bbnSendClick);

    // Tall enough for the detail page whole, where the screen allows.
    resize(860, 600);
}

// ---------------------------------------------------------------- showing

bool TfrmDoor::tableEmpty() const
{
    // Also true for a table that is not open, so callers can use it as a guard before reading
    // fields.
    const StationTable &t = table();
    return !t.active() || !t.hasRecord();
}

// Stores the values and sets the tag; nothing on screen changes yet. FormShow turns the tag into
// m_preset, and ClearDoorRecord copies the values into the entry, so this has to be called before
// the form is shown.
void TfrmDoor::PresetController(const QString &name, const QString &typeText, int bus, int unit)
{
    setProperty("tag", 1);
    m_presetName = name;
    m_presetType = typeText;
    m_presetBus = bus;
    m_presetUnit = unit;
}

void TfrmDoor::FormShow()
{
    // Both flags are settled before the base FormShow runs, so that whatever it shows or clears
    // already sees the right preset mode.
    m_fingerprint = false;
    m_preset = property("tag").toInt() == 1;
    // Door look-ups and the pack go through the data module's component.
    try {
        if (!PortalisDB().DoorTable.active())
            PortalisDB().OpenDoorTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    SetupForm::FormShow();
    applyLocks();
}

void TfrmDoor::ShowRecord()
{
    ShowDoorRecord();
}

void TfrmDoor::ShowDoorRecord()
{
    showDoorFields(table());
}

void TfrmDoor::ClearEntry()
{
    ClearDoorRecord();
}

// Fills the entry with the defaults of a new door. In preset mode the controller fields come from
// the stored preset; otherwise they read "N/A" and 0 until bbnCtlTagClick fills them, and
// SaveChecks refuses a new door that still says "N/A".
void TfrmDoor::ClearDoorRecord()
{
    pageControl()->setCurrentWidget(tbsSetup());
    m_edtName->clear();
    m_edtDesc->clear();
    if (m_preset) {
        m_edtCtlTag->setText(m_presetName);
        m_lblCModel->setText(m_presetType);
        m_pnlBusNo->setText(QString::number(m_presetBus));
        m_pnlUnitNo->setText(QString::number(m_presetUnit));
        takeSlotFlags(m_presetBus, m_presetUnit);
        Station *station = Station::current();
        // The station's comm() is asked only when the creation order lists the communication
        // object; otherwise door 0 is the one number left. DMode is held to 0 to 31, so 40 would
        // give 31.
        m_maxDoor = station && station->creationOrder().contains(QStringLiteral("communication object"))
            ? qBound(0, station->comm().Controller(m_presetBus, m_presetUnit).DMode, 31)
            : 0;
    } else {
        m_edtCtlTag->setText(Translate(QStringLiteral("N/A")));
        m_lblCModel->setText(Translate(QStringLiteral("N/A")));
        m_pnlBusNo->setText(QStringLiteral("0"));
        m_pnlUnitNo->setText(QStringLiteral("0"));
        // No controller is known yet, so the full range is open; choosing one narrows it.
        m_maxDoor = 31;
        // With no row there is no controller whose flags could stand.
        if (tableEmpty()) {
            m_fingerprint = false;
            m_lift = false;
        }
    }
    // The range goes first because a spin box clamps its value to the range in force.
    m_speDoorNo->setRange(0, m_maxDoor);
    m_speDoorNo->setValue(0);
    m_speLcRel->setValue(10);
    m_speDrOpen->setValue(15);
    m_speInCode->setValue(0);
    m_speOutCode->setValue(0);
    m_cmbEmerMode->setCurrentIndex(0);
    m_medEmerPIN->setText(QStringLiteral("0000"));
    m_password->setText(DefaultDoorPassword());
    // Two buttons, m_bbnSecMode and m_bbnTAttMode, start on and the rest off; isYesNo tells which
    // pair of captions a button uses.
    for (const auto &[name, button] : std::as_const(m_toggleFields)) {
        const bool on = button == m_bbnSecMode || button == m_bbnTAttMode;
        if (isYesNo(button))
            setYesNo(button, on);
        else
            setOnOff(button, on);
    }
    // The zone of m_bbnExitBTz starts as kZoneFull, the others as kZoneNone.
    for (const auto &[name, button] : std::as_const(m_zoneFields))
        button->setText(button == m_bbnExitBTz ? kZoneFull : kZoneNone);
    m_speDCountMax->setValue(0);
    m_pnlDrInterTz->setText(kZoneNone);
    for (QLineEdit *edit : std::as_const(m_medLPIN))
        edit->setText(QStringLiteral("0000"));
    m_speArmDura->setValue(0);
    m_speDisArmDura->setValue(0);
    m_medAPIN1->setText(QStringLiteral("0000"));
    m_medAPIN2->setText(QStringLiteral("0000"));
    m_speAPELimit->setValue(0);
    // Runs after the defaults because it replaces some of them: m_bbnExitBTz, just set to
    // kZoneFull, goes to kZoneNone for a fingerprint controller.
    if (m_preset && m_fingerprint)
        ApplyControllerType(true);
}

// ---------------------------------------------------------------- modes and controller

void TfrmDoor::SetEditModeExtras(bool editing, bool adding)
{
    // applyLocks takes no arguments, so the mode is stored before it is called; bbnCtlTagClick
    // reads the same two flags.
    m_editing = editing;
    m_adding = adding;
    applyLocks();
}

// For a fingerprint controller the settings below are reset in the entry controls; the row changes
// only when it is saved. Passing false restores none of them and just applies the locks again.
void TfrmDoor::ApplyControllerType(bool fingerprint)
{
    if (fingerprint) {
        m_cmbEmerMode->setCurrentIndex(0);
        m_medEmerPIN->setText(QStringLiteral("0000"));
        m_bbnExitBTz->setText(kZoneNone);
        m_speDCountMax->setValue(0);
        m_bbnPINFPTZ->setText(kZoneNone);
        m_bbnCardPINFPTZ->setText(kZoneNone);
        m_bbnDualFPTZ->setText(kZoneNone);
    }
    applyLocks();
}

void TfrmDoor::bbnCtlTagClick()
{
    // A controller can be chosen only for a new door, and not in preset mode, where it is already
    // fixed.
    if (!(m_editing && m_adding) || m_preset)
        return;
    if (!OpenRegistered(QStringLiteral("TfrmSltCtrData"), this))
        return;
    // The picker hands back its choice as the current row of the data module's controller table.
    StationTable &controllers = PortalisDB().ControllerTable;
    try {
        if (!controllers.active() || !controllers.hasRecord())
            return;
        const auto field
            = [&controllers](const char *name) { return controllers.fieldByName(QLatin1String(name)).asString(); };
        m_edtCtlTag->setText(field("T_NAME"));
        m_lblCModel->setText(field("CTYPE"));
        m_pnlBusNo->setText(field("T_BUSNO"));
        m_pnlUnitNo->setText(field("T_ADDR"));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // Text that is no number becomes -1, which keeps comm() from being asked and leaves 0 as the
    // highest door number.
    const int bus = storedNumber(m_pnlBusNo->text(), -1);
    const int unit = storedNumber(m_pnlUnitNo->text(), -1);
    Station *station = Station::current();
    m_maxDoor
        = station && station->creationOrder().contains(QStringLiteral("communication object")) && bus >= 0 && unit >= 0
        ? qBound(0, station->comm().Controller(bus, unit).DMode, 31)
        : 0;
    m_speDoorNo->setRange(0, m_maxDoor);
    m_speDoorNo->setValue(0);
    // Refreshes m_fingerprint from the chosen slot, so it must run before the next line passes
    // that flag on.
    takeSlotFlags(bus, unit);
    ApplyControllerType(m_fingerprint);
}

// ---------------------------------------------------------------- saving

bool TfrmDoor::SaveChecks(bool adding)
{
    // The checks guard a new door's name, place and controller; a modified row passes without
    // them.
    if (!adding)
        return true;
    const QString name = m_edtName->text().trimmed();
    const int bus = storedNumber(m_pnlBusNo->text(), 0);
    const int unit = storedNumber(m_pnlUnitNo->text(), 0);
    const int door = m_speDoorNo->value();
    try {
        // Two clashes are looked for: the tag name first, then the place made of bus, unit and
        // door, so a door under a new name is still refused if its place is taken.
        if (KeyStored(name)) {
            ShowMessageBox(ProductName(), { QStringLiteral("Record already existed!"), recordLine(name) }, 1, this);
            return false;
        }
        TPortalisDB &db = PortalisDB();
        if (!db.DoorTable.active())
            db.OpenDoorTable();
        if (db.DoorExists(quint8(bus), quint8(unit), quint8(door))) {
            ShowMessageBox(ProductName(),
                { QStringLiteral("Record already existed!"),
                    Translate(QStringLiteral("Record :"))
                        + QStringLiteral(" (%1, %2, %3, %4)").arg(name).arg(bus).arg(unit).arg(door) },
                1, this);
            return false;
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
    // Compares with the translated text that ClearDoorRecord puts there, so both places must
    // translate the same source string.
    if (m_edtCtlTag->text() == Translate(QStringLiteral("N/A"))) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return false;
    }
    return true;
}

// Fills the fields of the row it is given and leaves posting to the caller.
void TfrmDoor::WriteRecord(StationTable &t, bool adding)
{
    const auto set = [&t](const QString &name, const QString &value) { t.fieldByName(name).setAsString(value); };
    const int bus = storedNumber(m_pnlBusNo->text(), 0);
    const int unit = storedNumber(m_pnlUnitNo->text(), 0);
    if (adding)
        set(QStringLiteral("T_FIELD"), zeroPadded(bus, 2) + zeroPadded(unit, 2) + zeroPadded(m_speDoorNo->value(), 2));
    set(QStringLiteral("T_CTRLTAG"), m_edtCtlTag->text());
    set(QStringLiteral("T_BUSNO"), m_pnlBusNo->text());
    set(QStringLiteral("T_ADDR"), m_pnlUnitNo->text());
    set(QStringLiteral("T_DOORNO"), QString::number(m_speDoorNo->value()));
    writeDoorSettings(t);
}

// ---------------------------------------------------------------- delete, find, upload

void TfrmDoor::bbnDelClick()
{
    m_deleting.reset();
    if (!tableEmpty()) {
        try {
            StationTable &t = table();
            // The place is read now because the row is gone by the time AfterDelete runs. If it
            // can't be read, m_deleting stays empty and no access level is touched.
            m_deleting = DoorPlace { storedNumber(t.fieldByName(QStringLiteral("T_BUSNO")).asString(), -1),
                storedNumber(t.fieldByName(QStringLiteral("T_ADDR")).asString(), -1),
                storedNumber(t.fieldByName(QStringLiteral("T_DOORNO")).asString(), -1) };
        } catch (const DbfError &) {
            m_deleting.reset();
        }
    }
    SetupForm::bbnDelClick();
    // Forgets the place whether or not the door was deleted, so that a later delete can't clear
    // the wrong door.
    m_deleting.reset();
}

void TfrmDoor::AfterDelete(const QString &)
{
    // A part stored as something other than a number was read as -1; such a place names no door,
    // and the levels are left alone.
    if (m_deleting && m_deleting->bus >= 0 && m_deleting->unit >= 0 && m_deleting->door >= 0)
        ClearDoorFromAccessLevels(m_deleting->bus, m_deleting->unit, m_deleting->door);
}

void TfrmDoor::ClearDoorFromAccessLevels(int bus, int unit, int door)
{
    TPortalisDB &db = PortalisDB();
    StationTable &levels = db.AccessTable;
    const QString column = AccessLevelColumn(bus, unit);
    // A table error part way puts back the levels already cleared before it
    // is passed on, and the door comes back with them (SetupForm). A level
    // another program deleted meanwhile has no door to clear: it is passed
    // over.
    RowUndo undo;
    try {
        if (!levels.active())
            db.OpenAccessTable();
        // Without a column for this bus and unit the levels hold nothing for the door.
        if (!levels.hasField(column))
            return;
        // A picker or form beneath this one may stand on the access levels.
        const TablePlace keep(levels);
        for (levels.first(); !levels.eof(); levels.next()) {
            QString value = levels.fieldByName(column).asString();
            // Levels in which nothing has to be cleared for this door are not written at all.
            if (!ClearDoorInColumn(value, door))
                continue;
            // The level is noted before the edit, so that the undo has its old contents to return
            // to.
            undo.changing(levels, QStringLiteral("I_NAME"), levels.fieldByName(QStringLiteral("T_NAME")).asString());
            const std::optional<DbfError> refused = TryWrite(levels, [&] {
                levels.edit();
                levels.fieldByName(column).setAsString(value);
                levels.post();
            });
            if (refused) {
                // Nothing was written of this level: nothing to put back.
                undo.forgetLast();
                // Any other refusal goes to the handler below, which restores the levels already
                // changed and passes the error on.
                if (refused->code() != DbfError::RecordGone)
                    throw *refused;
            }
        }
    } catch (const DbfError &) {
        // An edit still open is dropped first, since the undo writes to the same table.
        if (levels.active() && levels.state() != DbfTable::Browse)
            levels.cancel();
        undo.undo();
        throw;
    }
}

void TfrmDoor::bbnFindClick()
{
    SetupForm::bbnFindClick();
    // The grid then lists the doors by bus, unit and door number; the row found stays current.
    StationTable &t = table();
    if (tableEmpty())
        return;
    try {
        // The base search has finished by now, so changing the index alters the listing order and
        // not the search.
        t.setIndex(QStringLiteral("I_FIELD"));
        grid()->reload();
        grid()->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmDoor::bbnSendClick()
{
    if (tableEmpty())
        return;
    try {
        if (ControllerRows().isEmpty())
            return;
    } catch (const DbfError &) {
        return;
    }
    // Reached only with a current door and at least one controller row.
    SetupForm::bbnSendClick();
}

void TfrmDoor::SendDoorParams(bool deleting)
{
    sendDoor(false, deleting);
}

void TfrmDoor::SendFPDoorParams(bool deleting)
{
    sendDoor(true, deleting);
}

// Shared by the two public slots, which differ only in the fingerprint flag they pass; with no
// current door nothing is sent.
void TfrmDoor::sendDoor(bool fingerprint, bool deleting)
{
    if (tableEmpty())
        return;
    sendDoorRow(table(), fingerprint, deleting, DoorUploadRecord);
}
