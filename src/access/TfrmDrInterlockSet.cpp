/*
 * Edits door interlocking groups, each tied to one controller and holding up to kDoors of its
 * doors, while every member door also carries the group number in its own row. Saving and deleting
 * therefore touch two tables, and a RowUndo takes back the rows already written when a later one
 * is refused. Editing starts with a snapshot of the slots in SetEditModeExtras; SavedSlots later
 * compares it with the screen and with the file to find what the operator really changed. The
 * checks before saving and the marking of the doors both rest on that merged result.
 */
#include "access/TfrmDrInterlockSet.h"

#include "access/TfrmSltDrData.h"
#include "comm/commsys/TCommSys.h"
#include "dbase/DbfCondition.h"
#include "dbase/DbfError.h"
#include "dbase/DbfQuery.h"
#include "kit/NumberKey.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/RowUndo.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// DoorInOtherGroup searches this file through a query of its own, so the form's table stays on its
// row.
const QString kFile = QStringLiteral("Kx7DRINTER.DBF");
// The number kept in a door row that belongs to no group. SetDoorInterlock also derives the "N" in
// T_ILGM from it.
const QString kNoGroup = QStringLiteral("000");
// Limits the typing as well as the text that SaveInterlockGroup writes.
constexpr int kDescLength = 35;
constexpr int kUploadRightClear = 13;
constexpr int kUploadRightUpdate = 14;

// Slots count from 1: slot 3 keeps the door's name in T_DOOR3 and its number in T_DOOR3NO.
QString doorField(int n)
{
    return QStringLiteral("T_DOOR%1").arg(n);
}

QString doorNoField(int n)
{
    return QStringLiteral("T_DOOR%1NO").arg(n);
}

// The text when it is all digits, else "0".
QString digitsOrZero(const QString &text)
{
    // Leading zeros stay, so " 07 " gives "07", while an empty text, "-" and "1a" give "0".
    const QString t = text.trimmed();
    return !t.isEmpty() && IsAllDigits(t) ? t : QStringLiteral("0");
}

// A blank, a text with other characters and a number too large for an int all give 0, so callers
// cannot tell a missing number from a zero. "007" gives 7.
int numberOf(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && IsAllDigits(t) ? t.toInt() : 0;
}

// These labels are more than display: bus, unit and door numbers are read back from them when a
// door is picked and when the group is saved.
QLabel *panel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(48);
    label->setStyleSheet(QStringLiteral("background: black; color: #c0ffc0;"));
    return label;
}

// Fills a throwaway descriptor with one right, so that granted() can answer for it alone.
bool rightGranted(int index)
{
    UploadDescriptor right;
    right.rightMain = 3;
    right.rightSub = 1;
    right.rightIndex = index;
    return right.granted();
}

// A free function, because the base class needs the descriptor before any member of the form
// exists. The member pointers let the general form open, show and pack the right table.
SetupFormDescriptor interlockDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Door Interlocking Group Setting");
    d.component = QStringLiteral("DrInter");
    d.table = &TPortalisDB::DrInterTable;
    d.open = &TPortalisDB::OpenDrInterTable;
    d.pack = &TPortalisDB::PackDrInterTable;
    d.gridColumns = { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") },
        { QStringLiteral("T_BUSNO"), QStringLiteral("Bus No") },
        { QStringLiteral("T_ADDR"), QStringLiteral("Unit No") } };
    // Evaluated while the form is being built, so the right index chosen in InterlockUpload stays
    // fixed for the life of the form.
    d.upload = TfrmDrInterlockSet::InterlockUpload();
    return d;
}

} // namespace

TfrmDrInterlockSet::TfrmDrInterlockSet(QWidget *owner)
    : SetupForm(interlockDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmDrInterlockSet"));
    auto *layout = new QGridLayout(tbsSetup());
    const auto caption = [this](const QString &text) { return new QLabel(text, tbsSetup()); };

    m_medName = new QLineEdit(tbsSetup());
    m_medName->setObjectName(QStringLiteral("medName"));
    // The rules of the group number live in this object: the number offered for a new group, the
    // normalized key and the range check all come from it.
    m_key = new NumberKey(m_medName, { QStringLiteral("001"), 1, 10, 100 }, this);
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(kDescLength);
    m_edtCtlTag = new QLineEdit(tbsSetup());
    m_edtCtlTag->setObjectName(QStringLiteral("edtCtlTag"));
    m_edtCtlTag->setReadOnly(true);
    // The tag comes only from a picked controller or from the shown row, so it can be neither
    // typed nor reached with Tab.
    m_edtCtlTag->setFocusPolicy(Qt::NoFocus);
    m_edtCtlTag->setStyleSheet(QStringLiteral("background: black; color: #c0ffc0;"));
    m_bbnCtlTag = new QPushButton(QStringLiteral("..."), tbsSetup());
    m_bbnCtlTag->setObjectName(QStringLiteral("bbnCtlTag"));
    m_bbnCtlTag->setToolTip(QStringLiteral("Select Controller"));
    // SetEditModeExtras opens it for a new group only; an existing group stays with its
    // controller.
    m_bbnCtlTag->setEnabled(false);
    m_lblCModel = new QLabel(tbsSetup());
    m_lblCModel->setObjectName(QStringLiteral("lblCModel"));
    m_pnlBusNo = panel(tbsSetup(), QStringLiteral("pnlBusNo"));
    m_pnlUnitNo = panel(tbsSetup(), QStringLiteral("pnlUnitNo"));

    layout->addWidget(caption(QStringLiteral("Tag Name")), 0, 0);
    layout->addWidget(m_medName, 0, 1);
    layout->addWidget(caption(QStringLiteral("Description")), 1, 0);
    layout->addWidget(m_edtDesc, 1, 1, 1, 4);
    layout->addWidget(caption(QStringLiteral("Controller")), 2, 0);
    layout->addWidget(m_edtCtlTag, 2, 1);
    layout->addWidget(m_bbnCtlTag, 2, 2);
    layout->addWidget(m_lblCModel, 2, 3);
    layout->addWidget(caption(QStringLiteral("Bus No")), 3, 0);
    layout->addWidget(m_pnlBusNo, 3, 1);
    layout->addWidget(caption(QStringLiteral("Unit No")), 4, 0);
    layout->addWidget(m_pnlUnitNo, 4, 1);

    auto *doorSet = new QGroupBox(QStringLiteral("Door Set"), tbsSetup());
    doorSet->setObjectName(QStringLiteral("grbDoorSet"));
    auto *rows = new QGridLayout(doorSet);
    // The lambdas take n by value, so each button knows its slot. The arrays count from 0, and
    // at() throws on a wrong index instead of reading past the end.
    for (int n = 1; n <= kDoors; ++n) {
        auto *title = new QLabel(QStringLiteral("Door # %1").arg(n), doorSet);
        title->setFrameShape(QFrame::Panel);
        auto *door = new QPushButton(QStringLiteral("-"), doorSet);
        door->setObjectName(QStringLiteral("bbnDoor%1").arg(n));
        door->setProperty("tag", n);
        auto *number = panel(doorSet, QStringLiteral("pnlDoor%1").arg(n));
        auto *clear = new QToolButton(doorSet);
        clear->setObjectName(QStringLiteral("spbClear%1").arg(n));
        clear->setText(QStringLiteral("X"));
        clear->setToolTip(QStringLiteral("Clear Data Entry"));
        clear->setProperty("tag", n);
        connect(door, &QPushButton::clicked, this, [this, n] { bbnDoor1Click(n); });
        connect(clear, &QToolButton::clicked, this, [this, n] { spbClear1Click(n); });
        rows->addWidget(title, n - 1, 0);
        rows->addWidget(door, n - 1, 1);
        rows->addWidget(number, n - 1, 2);
        rows->addWidget(clear, n - 1, 3);
        m_bbnDoor.at(size_t(n - 1)) = door;
        m_pnlDoor.at(size_t(n - 1)) = number;
        m_spbClear.at(size_t(n - 1)) = clear;
    }
    layout->addWidget(doorSet, 5, 0, 1, 5);
    layout->setRowStretch(6, 1);

    bindKeyEdit(m_medName, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    connect(m_bbnCtlTag, &QPushButton::clicked, this, &TfrmDrInterlockSet::btnCtlTagClick);

    // Cancel shows the current row again rather than the first one.
    connect(bbnClose(), &QPushButton::pressed, this, [this] {
        // The pressed signal comes before clicked, so the mode in the button's tag and the current
        // key are noted before any click handler can change them. Tags 1 and 2 count as an edit
        // being cancelled.
        const int mode = bbnClose()->property("tag").toInt();
        m_cancelling = mode == 1 || mode == 2;
        m_cancelKey = m_cancelling ? currentKey() : QString();
    });
    connect(bbnClose(), &QPushButton::clicked, this, [this] {
        if (!m_cancelling)
            return;
        // Reset before the early returns below, so that one press restores the row at most once.
        m_cancelling = false;
        StationTable &t = table();
        try {
            // findKey moves the cursor as part of this test. If the row is gone, nothing is
            // restored and no message appears.
            if (!t.active() || !t.hasRecord() || m_cancelKey.isEmpty() || !t.findKey(m_cancelKey))
                return;
            // The cursor was moved directly in the table, so the grid has to follow it before the
            // fields are shown.
            grid()->followTable();
            ShowRecord();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    });
    resize(640, 560);
}

UploadDescriptor TfrmDrInterlockSet::InterlockUpload()
{
    UploadDescriptor upload;
    upload.operation = DownloadOp::SendInterlockGroup;
    upload.targets = UploadDescriptor::Targets::OwnController;
    upload.rightMain = 3;
    upload.rightSub = 1;
    // Either right enables Upload; the one granted decides.
    upload.rightIndex
        = rightGranted(kUploadRightClear) && !rightGranted(kUploadRightUpdate) ? kUploadRightClear : kUploadRightUpdate;
    // The changes are made to a copy, so the caller's row keeps its stored texts.
    upload.record = [](const SettingRow &row, const SettingTarget &, bool deleting) {
        SettingRow group = row;
        // The group number goes out without leading zeros: "007" becomes "7".
        group.set(QStringLiteral("T_NAME"), QString::number(numberOf(row.text(QStringLiteral("T_NAME")))));
        // A slot without a door sends "00" whatever number it keeps.
        for (int n = 1; n <= kDoors; ++n)
            if (row.text(doorField(n)).trimmed().isEmpty())
                group.set(doorNoField(n), QString());
        RecordResult result = interlockRecord(group);
        // A deletion keeps only the first two characters of the finished record. A failed result
        // is handed on as it is.
        if (result.ok() && deleting)
            result.record = result.record.left(2);
        return result;
    };
    return upload;
}

// Finds a row of the same bus and unit in which one slot holds both the name and the number of the
// door. With an empty exceptGroup any such row counts; otherwise the row of that group is passed
// over. Table errors go to the caller.
bool TfrmDrInterlockSet::DoorInOtherGroup(
    int bus, int unit, const QString &doorName, int doorNumber, const QString &exceptGroup)
{
    const auto inSlot = [&](int n) {
        return DbfCondition::equal(doorField(n), doorName)
            && DbfCondition::equal(doorNoField(n), QString::number(doorNumber));
    };
    // Slot 1 starts the chain and the others are joined with "or", so no empty condition is
    // needed. Bus and unit then apply to the chain as a whole.
    DbfCondition held = inSlot(1);
    for (int n = 2; n <= kDoors; ++n)
        held = held || inSlot(n);
    const DbfCondition where = DbfCondition::equal(QStringLiteral("T_BUSNO"), QString::number(bus))
        && DbfCondition::equal(QStringLiteral("T_ADDR"), QString::number(unit)) && held;
    DbfQuery query;
    query.select(PortalisDB().SysDataPath(), kFile, where, { QStringLiteral("T_BUSNO"), QStringLiteral("T_ADDR") });
    bool found = false;
    // The loop ends at the first hit. Group names are compared as trimmed text, so an exceptGroup
    // of "7" would not match a stored "007".
    for (query.first(); !found && !query.eof() && query.hasRecord(); query.next())
        found = exceptGroup.isEmpty()
            || query.fieldByName(QStringLiteral("T_NAME")).asString().trimmed() != exceptGroup.trimmed();
    query.close();
    return found;
}

// Covers doors chosen in this entry but not saved yet, which a search of the file cannot find. It
// reads the captions, so a door already shown in the slot being filled counts too.
bool TfrmDrInterlockSet::DoorShownInSlots(int doorNumber, const QString &doorName) const
{
    for (int n = 1; n <= kDoors; ++n)
        if (bbnDoor(n)->text() == doorName && pnlDoor(n)->text() == QString::number(doorNumber))
            return true;
    return false;
}

// Marks one door as a member of the group or as free. Both callers pass a RowUndo, so that a
// series of such writes can be taken back together.
void TfrmDrInterlockSet::SetDoorInterlock(bool joining, const QString &doorName, const QString &group, RowUndo *undo)
{
    // The number is padded to three digits, so group "7" is stored as "007".
    const QString value = joining ? group.trimmed().rightJustified(3, u'0') : kNoGroup;
    const QString name = doorName.trimmed();
    if (name.isEmpty())
        return;
    TPortalisDB &db = PortalisDB();
    StationTable &doors = db.DoorTable;
    if (!doors.active())
        db.OpenDoorTable();
    // findKey searches by the active index, so the table must be on its name index. It is left on
    // that index afterwards.
    if (doors.indexName().compare(QStringLiteral("I_NAME"), Qt::CaseInsensitive) != 0)
        doors.setIndex(QStringLiteral("I_NAME"));
    // A door that is not in the table is passed over without an error, and nothing is noted for
    // undoing.
    if (!doors.findKey(name))
        return;
    // Noted before the edit, while the row still holds its old values. AfterDelete counts on this
    // order when a door turns out to be gone.
    if (undo)
        undo->changing(doors, QStringLiteral("I_NAME"), name);
    doors.edit();
    doors.fieldByName(QStringLiteral("T_INTER")).setAsString(value);
    doors.fieldByName(QStringLiteral("T_ILGM"))
        .setAsString(value == kNoGroup ? QStringLiteral("N") : QStringLiteral("Y"));
    doors.post();
}

void TfrmDrInterlockSet::btnCtlTagClick()
{
    if (!OpenRegistered(QStringLiteral("TfrmSltCtrData"), this))
        return;
    // The selection form leaves its choice as the current row of this table.
    StationTable &controllers = PortalisDB().ControllerTable;
    QString name, type, busText, unitText;
    // The texts are collected first and the controls are changed only after the block, so a table
    // error leaves the entry as it was.
    try {
        if (!controllers.active() || !controllers.hasRecord())
            return;
        const auto field
            = [&controllers](const char *f) { return controllers.fieldByName(QLatin1String(f)).asString(); };
        name = field("T_NAME").trimmed();
        type = field("CTYPE");
        busText = field("T_BUSNO").trimmed();
        unitText = field("T_ADDR").trimmed();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    const int bus = numberOf(busText);
    const int unit = numberOf(unitText);
    bool fingerprint = false;
    Station *station = Station::current();
    // The controller is looked up only when the communication object has been created, and only
    // for bus 0 or 1 and unit 0 to 15. In other cases it is taken as a controller without
    // fingerprint reader.
    if (station && station->creationOrder().contains(QStringLiteral("communication object")) && bus <= 1 && unit <= 15)
        fingerprint = station->comm().Controller(bus, unit).FingerprintModel;
    if (fingerprint) {
        // A fingerprint controller takes no interlock group.
        m_medName->clear();
        m_edtDesc->clear();
        setEntriesEnabled(false);
        return;
    }
    // Written from the numbers, so a stored "01" appears as "1". The door picker and the search
    // for taken doors read these panels.
    m_pnlBusNo->setText(QString::number(bus));
    m_pnlUnitNo->setText(QString::number(unit));
    m_edtCtlTag->setText(name);
    m_lblCModel->setText(type);
    setEntriesEnabled(true);
}

// Leaves the button that selects the controller alone, so that another one can be picked after a
// refusal.
void TfrmDrInterlockSet::setEntriesEnabled(bool enabled)
{
    m_medName->setEnabled(enabled);
    m_edtDesc->setEnabled(enabled);
    for (int n = 1; n <= kDoors; ++n) {
        bbnDoor(n)->setEnabled(enabled);
        spbClear(n)->setEnabled(enabled);
    }
}

void TfrmDrInterlockSet::bbnDoor1Click(int n)
{
    // The controller comes first, as its bus, unit, tag and model are the presets of the door
    // picker.
    if (n < 1 || n > kDoors || m_edtCtlTag->text().trimmed().isEmpty())
        return;
    DoorSlot door;
    {
        // The picker lives only inside this block: the chosen values are copied out, and it is
        // gone before the search and any message.
        TfrmSltDrData picker(this);
        picker.PresetBusNo = numberOf(m_pnlBusNo->text());
        picker.PresetUnitNo = numberOf(m_pnlUnitNo->text());
        picker.PresetCtlTag = m_edtCtlTag->text();
        picker.PresetCModel = m_lblCModel->text();
        if (picker.exec() != QDialog::Accepted)
            return;
        door.name = picker.fieldValue(QStringLiteral("T_NAME")).trimmed();
        if (door.name.isEmpty())
            return;
        door.bus = numberOf(picker.fieldValue(QStringLiteral("T_BUSNO")));
        door.unit = numberOf(picker.fieldValue(QStringLiteral("T_ADDR")));
        door.number = numberOf(picker.fieldValue(QStringLiteral("T_DOORNO")));
        door.desc = picker.fieldValue(QStringLiteral("T_DESC")).trimmed().left(30);
    }
    bool taken = false;
    try {
        // The file knows the doors already saved in groups, the slots those chosen since. Either
        // one makes the door taken, and a table error leaves the slot unchanged.
        taken
            = DoorInOtherGroup(door.bus, door.unit, door.name, door.number) || DoorShownInSlots(door.number, door.name);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (taken) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Record already existed!"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(door.name) },
            1, this);
        return;
    }
    setRow(n, door);
}

void TfrmDrInterlockSet::spbClear1Click(int n)
{
    // Clears the screen only. The door row keeps its mark until SaveInterlockGroup compares the
    // slots.
    if (n >= 1 && n <= kDoors)
        setRow(n, DoorSlot {});
}

// Keeps the slot and its two texts in step, which matters because saving reads the name and number
// from the texts. An empty slot shows two blanks, not a 0. The caller must pass n from 1 to
// kDoors.
void TfrmDrInterlockSet::setRow(int n, const DoorSlot &door)
{
    DoorSlots.at(size_t(n - 1)) = door;
    bbnDoor(n)->setText(door.empty() ? QString() : door.name);
    pnlDoor(n)->setText(door.empty() ? QString() : QString::number(door.number));
}

void TfrmDrInterlockSet::medNameExit()
{
    m_key->exit();
}

void TfrmDrInterlockSet::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    const auto field = [&t](const QString &f) { return t.fieldByName(f).asString(); };
    m_medName->setText(field(QStringLiteral("T_NAME")).leftJustified(3, u' ').replace(u' ', u'0'));
    m_edtDesc->setText(field(QStringLiteral("T_DESC")).trimmed());
    m_edtCtlTag->setText(field(QStringLiteral("T_CTRLTAG")).trimmed());
    // A blank or damaged field becomes "0" here, so the panel always holds digits for the
    // conversion below.
    m_pnlBusNo->setText(digitsOrZero(field(QStringLiteral("T_BUSNO"))));
    m_pnlUnitNo->setText(digitsOrZero(field(QStringLiteral("T_ADDR"))));
    const int bus = m_pnlBusNo->text().toInt();
    const int unit = m_pnlUnitNo->text().toInt();
    QString type;
    Station *station = Station::current();
    // The model is not read from the group row but asked of the live controller, under the same
    // limits as in btnCtlTagClick. Otherwise the label stays blank.
    if (station && station->creationOrder().contains(QStringLiteral("communication object")) && bus <= 1 && unit <= 15)
        type = station->comm().Controller(bus, unit).CType;
    m_lblCModel->setText(type);
    for (int n = 1; n <= kDoors; ++n) {
        DoorSlot door;
        door.name = field(doorField(n)).trimmed();
        // The row stores only name and number per slot, so bus and unit are taken from the group.
        // A number left behind in a slot without a name is not shown.
        if (!door.empty()) {
            door.bus = bus;
            door.unit = unit;
            door.number = digitsOrZero(field(doorNoField(n))).toInt();
        }
        setRow(n, door);
    }
}

void TfrmDrInterlockSet::ClearEntry()
{
    SetupForm::ClearEntry();
    pageControl()->setCurrentWidget(tbsSetup());
    m_key->offer();
    m_edtDesc->clear();
    // A blank tag is the sign that no controller is chosen: bbnDoor1Click, KeyInRange and
    // SaveChecks all test for it.
    m_edtCtlTag->clear();
    m_lblCModel->clear();
    m_pnlBusNo->clear();
    m_pnlUnitNo->clear();
    for (int n = 1; n <= kDoors; ++n)
        setRow(n, DoorSlot {});
}

void TfrmDrInterlockSet::SetEditModeExtras(bool editing, bool adding)
{
    SetupForm::SetEditModeExtras(editing, adding);
    // Enabled in every mode, which also lifts the lock that setEntriesEnabled(false) leaves behind
    // after a fingerprint controller was picked.
    m_medName->setEnabled(true);
    m_edtDesc->setEnabled(true);
    m_bbnCtlTag->setEnabled(editing && adding);
    for (int n = 1; n <= kDoors; ++n) {
        bbnDoor(n)->setEnabled(editing);
        spbClear(n)->setEnabled(editing);
    }
    // The slots as shown when editing begins. SavedSlots needs them to tell a door the operator
    // changed from one changed in the file.
    if (editing)
        SavedDoorSlots = DoorSlots;
}

QString TfrmDrInterlockSet::NormalizedKey() const
{
    return m_key->key();
}

bool TfrmDrInterlockSet::KeyInRange(const QString &key) const
{
    // Without a controller the blank entry is reported first (SaveChecks).
    if (m_edtCtlTag->text().trimmed().isEmpty())
        return true;
    return m_key->inRange(key);
}

// Only a new group is checked, since an existing one keeps its controller. The blank controller is
// tested first, so it decides the message when the number is wrong as well.
bool TfrmDrInterlockSet::SaveChecks(bool adding)
{
    if (!adding)
        return true;
    const QString controller = m_edtCtlTag->text().trimmed();
    if (controller.isEmpty()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), this);
        return false;
    }
    if (!m_key->inRange(NormalizedKey())) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return false;
    }
    // These two texts pass the test for a blank entry but name no controller.
    if (m_edtCtlTag->text() == QLatin1String("-") || m_edtCtlTag->text() == Translate(QStringLiteral("N/A"))) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error :"),
                Translate(QStringLiteral("Invalid data entry!")) + QStringLiteral(" (%1)").arg(m_edtCtlTag->text()) },
            1, this);
        return false;
    }
    return true;
}

void TfrmDrInterlockSet::WriteRecord(StationTable &t, bool adding)
{
    SaveInterlockGroup(t, adding);
}

// Merges the screen, the snapshot and the file slot by slot. Say slot 2 showed A when editing
// began and the file now holds B: left alone, the slot gives B; changed to C, it gives C. For a
// new group the screen alone counts and the stored slots come back empty. The table must stand on
// the group's row.
TfrmDrInterlockSet::Slots TfrmDrInterlockSet::SavedSlots(StationTable &t, bool adding, Slots *stored) const
{
    Slots saved = DoorSlots;
    Slots before {};
    for (int n = 1; n <= kDoors; ++n) {
        DoorSlot &door = saved.at(size_t(n - 1));
        door.name = bbnDoor(n)->text().trimmed();
        door.number = numberOf(pnlDoor(n)->text());
        if (adding)
            continue;
        DoorSlot &was = before.at(size_t(n - 1));
        was.name = t.fieldByName(doorField(n)).asString().trimmed();
        was.number = numberOf(t.fieldByName(doorNoField(n)).asString());
        // A slot the operator left as the form showed it keeps what the file holds.
        if (door.name == SavedDoorSlots.at(size_t(n - 1)).name.trimmed())
            door = was;
    }
    if (stored)
        *stored = before;
    return saved;
}

// Repeats the search for taken doors at the time of saving, on the merged slots, because the file
// may have changed since bbnDoor1Click looked. The refusal is filled in only when the result is
// false.
bool TfrmDrInterlockSet::SaveChecksOnTheFile(bool adding, TMsgBoxRec &refusal)
{
    Slots stored;
    const Slots saved = SavedSlots(table(), adding, &stored);
    // The current key is padded to three digits because DoorInOtherGroup compares group names as
    // text.
    const QString group = adding ? NormalizedKey() : currentKey().trimmed().rightJustified(3, u'0');
    const int bus = numberOf(m_pnlBusNo->text());
    const int unit = numberOf(m_pnlUnitNo->text());
    QStringList held;
    for (const DoorSlot &was : stored)
        if (!was.empty())
            held << was.name;
    QStringList names;
    for (const DoorSlot &door : saved) {
        if (door.empty())
            continue;
        // A door another station put in a group of this controller, or into
        // another slot of this one, since it was chosen.
        const bool joining = !held.contains(door.name);
        // A door the file already has in this group skips the search, but a second slot with the
        // same name is still refused.
        if (names.contains(door.name) || (joining && DoorInOtherGroup(bus, unit, door.name, door.number, group))) {
            refusal = { QStringLiteral("Record already existed!"),
                Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(door.name) };
            return false;
        }
        names << door.name;
    }
    return true;
}

void TfrmDrInterlockSet::SaveInterlockGroup(StationTable &t, bool adding)
{
    RowUndo undo;
    const QString index = descriptor().keyIndex;
    // An existing row is noted before any field is set, while it still holds its old values.
    if (!adding)
        undo.changing(t, index, t.fieldByName(QStringLiteral("T_NAME")).asString());
    // The doors leave and join against the slots as the file holds them.
    Slots stored;
    // Has to come before the fields are set: SavedSlots reads the stored slots from this table,
    // and afterwards they would hold the entry.
    const Slots saved = SavedSlots(t, adding, &stored);
    const auto set = [&t](const QString &f, const QString &value) { t.fieldByName(f).setAsString(value); };
    set(QStringLiteral("T_DESC"), m_edtDesc->text().left(kDescLength));
    set(QStringLiteral("T_CTRLTAG"), m_edtCtlTag->text());
    set(QStringLiteral("T_BUSNO"), m_pnlBusNo->text());
    set(QStringLiteral("T_ADDR"), m_pnlUnitNo->text());
    for (int n = 1; n <= kDoors; ++n) {
        set(doorField(n), bbnDoor(n)->text());
        set(doorNoField(n), pnlDoor(n)->text());
    }
    // A door row the operator left keeps the slot as the file holds it.
    if (!adding)
        KeepOthersChanges(t);
    const QString group = adding ? NormalizedKey() : currentKey().trimmed().rightJustified(3, u'0');
    // The group row first: the door marks name it.
    t.post();
    // A new row can be noted only once it is posted. If the post fails, there is no row to take
    // back.
    if (adding)
        undo.added(t, index, t.fieldByName(QStringLiteral("T_NAME")).asString());
    try {
        // Only slots whose door differs cause writes. Where A is replaced by B, B gets the group
        // number and A goes back to "000"; where A stays, its door row is not touched.
        for (size_t i = 0; i < size_t(kDoors); ++i) {
            const QString before = stored.at(i).name.trimmed();
            const QString after = saved.at(i).name.trimmed();
            if (before == after)
                continue;
            if (!after.isEmpty()) {
                WritingRow(after);
                SetDoorInterlock(true, after, group, &undo);
            }
            if (!before.isEmpty()) {
                WritingRow(before);
                SetDoorInterlock(false, before, kNoGroup, &undo);
            }
        }
    } catch (const DbfError &) {
        // Takes back the group row along with the doors marked so far, so that both tables agree
        // again before the error goes on to the caller.
        undo.undo();
        throw;
    }
    // The doors are done, so the last door's name must not stay set for the post that follows.
    WritingRow(QString());
    // The form pattern posts the group row after this: it is written already,
    // so that post finds nothing to change.
    t.edit();
}

void TfrmDrInterlockSet::AfterDelete(const QString &)
{
    // The doors the form showed for the deleted group and those the group
    // held as the file held it when it went (a door another station added
    // meanwhile). A table error part way marks the doors already cleared
    // again before it is passed on.
    QStringList doors;
    for (const DoorSlot &door : std::as_const(DoorSlots))
        doors << door.name.trimmed();
    // The group row is already deleted, so its slots are read through deletedField.
    for (int n = 1; n <= kDoors; ++n)
        doors << deletedField(doorField(n)).trimmed();
    // Empty slots add blank names, and a door can be in both lists. After this each door is
    // cleared once.
    doors.removeAll(QString());
    doors.removeDuplicates();
    RowUndo undo;
    try {
        for (const QString &door : std::as_const(doors)) {
            // A door another station deleted meanwhile has no mark to clear.
            const std::optional<DbfError> refused = RefusalOf([&] { SetDoorInterlock(false, door, kNoGroup, &undo); });
            // Only a door row that is gone is tolerated. Any other refusal goes to the handler
            // below, which marks the cleared doors again.
            if (refused && refused->code() != DbfError::RecordGone)
                throw *refused;
            // SetDoorInterlock had noted the row before the edit was refused. The note is dropped,
            // so that a later undo does not reach for a row that no longer exists.
            if (refused)
                undo.forgetLast();
        }
    } catch (const DbfError &) {
        undo.undo();
        throw;
    }
}

void TfrmDrInterlockSet::SendToControllers(bool deleting)
{
    SettingRow row;
    try {
        StationTable &t = table();
        // Without a current row there is nothing to send, and the request ends without a message.
        if (!t.active() || !t.hasRecord())
            return;
        row = SettingRow::fromTable(t);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // A group without controller has nowhere to go.
    if (row.text(QStringLiteral("T_CTRLTAG")).trimmed().isEmpty()) {
        ShowError(QStringLiteral("No active controller!"), this);
        return;
    }
    // Clearing a group is an operation of its own.
    UploadDescriptor upload = *descriptor().upload;
    // Only the local copy is changed, so the form's descriptor keeps the normal operation. The
    // same flag goes on to the record function, which then shortens the record.
    if (deleting)
        upload.operation = DownloadOp::DeleteInterlockGroup;
    ::SendToControllers(upload, row, deleting, sendDataForm(), this);
}
