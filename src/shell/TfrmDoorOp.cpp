/*
 * Sends door commands from a list of door names and a column of buttons. A click on a command
 * button goes to runCommand, which takes the ticked doors in order, makes each one the door in
 * hand (its name, bus, unit and door number) and calls the sender for it. Those members are shared
 * by the senders and hold good only within one turn of that loop. The door table is shared as well
 * and its current row can move while a command runs, so the door is kept by name.
 */
#include "shell/TfrmDoorOp.h"

#include "comm/download/DownloadOperations.h"
#include "shell/DoorCommands.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"
#include "ui/TickList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDoorSettingForm = QStringLiteral("TfrmQInfoDoor");

// Reads a number stored as text; a blank field or one that is no number gives 0.
int numberOf(StationTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString().trimmed().toInt();
}

} // namespace

TfrmDoorOp::TfrmDoorOp(Station &station, QWidget *owner)
    : PromptDialog(owner)
    , m_station(station)
{
    setObjectName(QStringLiteral("frmDoorOp"));
    setWindowTitle(QStringLiteral("Door Operations"));
    setFixedSize(420, 320);

    auto *layout = new QHBoxLayout(this);
    m_doors = new TickList(QStringLiteral("Door List"), QStringLiteral("Panel1"), QStringLiteral("clbDoor"), this);
    layout->addWidget(m_doors, 1);

    auto *right = new QVBoxLayout;
    // The tag is kept as a property of the button. The click handlers of the two pairs read it
    // back as the mode: 1 switches on, 0 switches off.
    const auto makeButton = [&](const char *name, const char *caption, int tag) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setAutoRaise(true);
        button->setProperty("tag", tag);
        button->setMinimumSize(170, 36);
        right->addWidget(button);
        return button;
    };
    m_pulse = makeButton("spbPulseDoor", "&Pulse Door Open", 0);
    m_secOff = makeButton("spbSecOff", "Security &Off", 0);
    m_secOn = makeButton("spbSecOn", "Security O&n", 1);
    m_fireOff = makeButton("spbFireAOff", "Fire &Alarm Off", 0);
    m_fireOn = makeButton("spbFireAOn", "Fire Alar&m On", 1);
    m_doorSetting = makeButton("spbDoorSetting", "&Door Setting", 0);
    right->addStretch(1);
    layout->addLayout(right);

    connect(m_pulse, &QToolButton::clicked, this, &TfrmDoorOp::spbPulseDoorClick);
    // Both buttons of the pair share one handler, which is handed the button that was clicked.
    for (QToolButton *b : { m_secOff, m_secOn })
        connect(b, &QToolButton::clicked, this, [this, b] { spbSecOffClick(b); });
    for (QToolButton *b : { m_fireOff, m_fireOn })
        connect(b, &QToolButton::clicked, this, [this, b] { spbFireAOffClick(b); });
    connect(m_doorSetting, &QToolButton::clicked, this, &TfrmDoorOp::spbDoorSettingClick);
}

QListWidget *TfrmDoorOp::clbDoor() const
{
    return m_doors->list();
}

RadioGroup *TfrmDoorOp::rdgSelectAll() const
{
    return m_doors->selectAll();
}

// Reads the table through to its end, so the current row is past the last door afterwards.
void TfrmDoorOp::FillDoorList()
{
    TPortalisDB &db = m_station.portalisDB();
    if (!db.DoorTable.isOpen())
        db.OpenDoorTable();
    StationTable &doors = db.DoorTable;
    QStringList names;
    for (doors.first(); !doors.eof(); doors.next())
        names.append(doors.fieldByName(QStringLiteral("T_NAME")).asString());
    m_doors->setNames(names);
}

void TfrmDoorOp::SetSingleDoor(const QString &name)
{
    // Keeps FormShow from filling the list with all doors in place of this one, so this must be
    // called before the window is shown.
    Tag = 1;
    m_doors->setSingle(name);
}

void TfrmDoorOp::FormShow()
{
    if (Tag == 0)
        FillDoorList();
    // A door's quick setting is offered only for the one door, and only once its form exists.
    m_doorSetting->setEnabled(Tag != 0 && ItemOpenerRegistered(kDoorSettingForm));
    PromptDialog::FormShow();
    FormActivate();
}

bool TfrmDoorOp::event(QEvent *event)
{
    // Again after every download dialog and box that covered the form.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return PromptDialog::event(event);
}

// Moves the table to its first row to make the test. Code that needs a certain door's row
// afterwards has to look it up again.
bool TfrmDoorOp::doorTableEmpty()
{
    TPortalisDB &db = m_station.portalisDB();
    if (!db.DoorTable.isOpen())
        db.OpenDoorTable();
    db.DoorTable.first();
    return db.DoorTable.eof();
}

void TfrmDoorOp::FormActivate()
{
    const QString &rights = m_station.rights().item(3, 3);
    // Each number is the place of the button's right in the rights text, counted from 1: pulse has
    // 2 and reads rights.at(1).
    const std::pair<QToolButton *, int> buttons[]
        = { { m_pulse, 2 }, { m_secOff, 3 }, { m_secOn, 4 }, { m_fireOff, 5 }, { m_fireOn, 6 } };
    // A rights text too short to have the button's place hides the button.
    for (const auto &[button, k] : buttons)
        button->setVisible(k <= rights.size() && RightGranted(rights.at(k - 1)));
    // Activation can happen several times before the queued close runs; the flag makes sure that
    // the close is queued once.
    if (!m_closing && doorTableEmpty()) {
        // Closed once the show that brought it here has finished.
        m_closing = true;
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TfrmDoorOp::rdgSelectAllClick()
{
    m_doors->applySelectAll();
}

// Reads the current row, so it must directly follow the DoorNameExists call that found the door.
void TfrmDoorOp::SelectedDoorAddress()
{
    StationTable &doors = m_station.portalisDB().DoorTable;
    m_bus = numberOf(doors, "T_BUSNO");
    m_unit = numberOf(doors, "T_ADDR");
    // Comes last because the bus and unit read above go into it.
    m_door = doorcommands::LiftDoorNumber(m_station.comm(), m_bus, m_unit, numberOf(doors, "T_DOORNO"));
}

// Runs the whole list before it returns. Senders take the door from the members set here, not from
// an argument.
void TfrmDoorOp::runCommand(const std::function<void()> &send)
{
    m_done = 0;
    TPortalisDB &db = m_station.portalisDB();
    for (int i = 0; i < clbDoor()->count(); ++i) {
        const QListWidgetItem *item = clbDoor()->item(i);
        // A ticked door that is no longer in the table is passed over without a message and is not
        // counted.
        if (item->checkState() != Qt::Checked || !db.DoorNameExists(item->text()))
            continue;
        // Kept for writeMode, which finds the door's row by this name after the command has been
        // sent.
        m_doorName = item->text();
        SelectedDoorAddress();
        send();
        ++m_done;
    }
    // Reached when no door was ticked, and also when none of the ticked ones exists any more.
    if (m_done == 0)
        ShowError(QStringLiteral("Invalid data selection!"), this);
}

void TfrmDoorOp::SendPulseOpen()
{
    doorcommands::Send(m_station, DownloadOp::PulseDoorOpen, m_bus, m_unit, doorcommands::PulseRecord(m_door));
}

// The door's row changes only after a successful send, so it does not show a mode the controller
// did not take.
void TfrmDoorOp::SendSecurityMode(const QString &record)
{
    if (doorcommands::Send(m_station, DownloadOp::SendDoorSecurityMode, m_bus, m_unit, record))
        writeMode(doorcommands::SecurityField, record);
}

void TfrmDoorOp::SendFireAlarmMode(const QString &record)
{
    if (doorcommands::Send(m_station, DownloadOp::SendDoorFireAlarmMode, m_bus, m_unit, record))
        writeMode(doorcommands::FireAlarmField, record);
}

// The record needs at least three characters; a "1" in the third means on, anything else off.
void TfrmDoorOp::writeMode(const char *field, const QString &record)
{
    // The door is looked up again: while the download dialog ran, the
    // window's own activation (its empty table test) moved the table's row.
    doorcommands::WriteMode(m_station.portalisDB(), m_doorName, field, record.at(2) == u'1', this);
}

void TfrmDoorOp::spbPulseDoorClick()
{
    runCommand([this] { SendPulseOpen(); });
}

void TfrmDoorOp::spbSecOffClick(QToolButton *button)
{
    const bool on = button->property("tag").toInt() == 1;
    // The record is built inside the lambda, once for each door, because m_door is set by
    // runCommand just before the call.
    runCommand([this, on] { SendSecurityMode(doorcommands::ModeRecord(m_door, on)); });
}

void TfrmDoorOp::spbFireAOffClick(QToolButton *button)
{
    const bool on = button->property("tag").toInt() == 1;
    runCommand([this, on] { SendFireAlarmMode(doorcommands::ModeRecord(m_door, on)); });
}

void TfrmDoorOp::spbDoorSettingClick()
{
    // Meant for the list that SetSingleDoor made; with any other number of doors there is no
    // single door to open.
    if (clbDoor()->count() != 1)
        return;
    const QString name = clbDoor()->item(0)->text();
    // The door may have been removed since it was listed.
    if (!m_station.portalisDB().DoorNameExists(name)) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    OpenRegisteredFor(kDoorSettingForm, this, name);
}
