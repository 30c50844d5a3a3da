/*
 * Builds the pop-up menus of the door and controller lists and turns a chosen item into an opened
 * form or a command sent to a controller. Just before a menu shows, its popup method copies the
 * texts of the selected row and enables the items by the operator's rights. The click method then
 * takes that copy, so a list refilled while the menu is open does not change the target. Bus, unit
 * and door numbers are read back from the displayed texts, which ties this code to the column
 * order of the lists.
 */
#include "shell/DoorListCommands.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/DownloadOperations.h"
#include "comm/forms/TSendDataForm.h"
#include "comm/forms/TfrmTransmitParam.h"
#include "comm/remote/TRemoteModule.h"
#include "shell/DoorCommands.h"
#include "shell/DoorControllerLists.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include <utility>

namespace {

// Each name is used both to ask whether an opener is registered, which decides if the menu item is
// enabled, and to open the form.
const QString kDoorSettingForm = QStringLiteral("TfrmQInfoDoor");
const QString kControllerSettingForm = QStringLiteral("TfrmQInfoCtrl");
const QString kUpdateCardForm = QStringLiteral("TfrmUpdCard");

bool granted(const QString &rights, int index)
{
    // Rights are counted from 1. A position past the end of the string is not granted, so an empty
    // string grants nothing.
    return index >= 1 && index <= rights.size() && RightGranted(rights.at(index - 1));
}

// A grid cell as the remote terminals number them: row 0 is the title row.
QString remoteCell(const QTableWidget *grid, int row, int column)
{
    // Remote row 5 is grid row 4. A cell that holds no item gives an empty text.
    if (row == 0) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

} // namespace

DoorListCommands::DoorListCommands(Station &station, DoorControllerLists &lists, QWidget *owner)
    : QObject(owner)
    , m_station(station)
    , m_lists(lists)
    , m_owner(owner)
    , m_doorMenu(new QMenu(owner))
    , m_controllerMenu(new QMenu(owner))
{
    setObjectName(QStringLiteral("DoorListCommands"));
    m_doorMenu->setObjectName(QStringLiteral("ppmDoor"));
    m_controllerMenu->setObjectName(QStringLiteral("ppmController"));

    connect(addItem(m_doorMenu, "DoorSetting1", "Door Setting"), &QAction::triggered, this,
        &DoorListCommands::DoorSetting1Click);
    connect(addItem(m_doorMenu, "PulseDoorOpen1", "Pulse Door Open"), &QAction::triggered, this,
        &DoorListCommands::PulseDoorOpen1Click);
    m_securityMenu = m_doorMenu->addMenu(QStringLiteral("Security Mode"));
    m_securityMenu->setObjectName(QStringLiteral("SecurityMode1"));
    m_securityMenu->menuAction()->setObjectName(QStringLiteral("SecurityMode1"));
    m_fireMenu = m_doorMenu->addMenu(QStringLiteral("Fire Alarm Mode"));
    m_fireMenu->setObjectName(QStringLiteral("FireAlarmMode1"));
    m_fireMenu->menuAction()->setObjectName(QStringLiteral("FireAlarmMode1"));
    // Tag 1 switches a mode on and 0 switches it off; security tells which of the two modes is
    // meant.
    const struct
    {
        QMenu *menu;
        const char *name;
        const char *caption;
        int tag;
        bool security;
    } modes[] = {
        { m_securityMenu, "SecOff1", "Off", 0, true },
        { m_securityMenu, "SecOn1", "On", 1, true },
        { m_fireMenu, "FireArmOff2", "Off", 0, false },
        { m_fireMenu, "FireArmOn2", "On", 1, false },
    };
    for (const auto &m : modes) {
        QAction *item = addItem(m.menu, m.name, m.caption);
        item->setProperty("tag", m.tag);
        // Tag and mode are captured by value, because the array and the loop variable are gone by
        // the time the item is clicked.
        connect(item, &QAction::triggered, this, [this, tag = m.tag, security = m.security] {
            if (security)
                SecOff1Click(tag);
            else
                FireArmOff2Click(tag);
        });
    }

    connect(addItem(m_controllerMenu, "ReloadControllerSettings1", "Reload Controller Settings"), &QAction::triggered,
        this, &DoorListCommands::ReloadControllerSettings1Click);
    connect(addItem(m_controllerMenu, "UpdateCardSettings1", "Update Card Settings"), &QAction::triggered, this,
        &DoorListCommands::UpdateCardSettings1Click);
    connect(addItem(m_controllerMenu, "RetrieveControllerVersion2", "Retrieve Controller Version"), &QAction::triggered,
        this, &DoorListCommands::RetrieveControllerVersion2Click);
    connect(addItem(m_controllerMenu, "ControllerSetting1", "Controller Setting"), &QAction::triggered, this,
        &DoorListCommands::ControllerSetting1Click);

    // Connected to aboutToShow so that row and rights are looked at anew each time a menu opens.
    connect(m_doorMenu, &QMenu::aboutToShow, this, &DoorListCommands::ppmDoorPopup);
    connect(m_controllerMenu, &QMenu::aboutToShow, this, &DoorListCommands::ppmControllerPopup);
    const struct
    {
        QTableWidget *grid;
        QMenu *menu;
    } popups[] = { { m_lists.DoorListGrid(), m_doorMenu }, { m_lists.ControllerListGrid(), m_controllerMenu } };
    for (const auto &p : popups) {
        p.grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid reports the position relative to its viewport, so it is mapped through the
        // viewport; mapped through the grid itself, the menu would be off by the size of the
        // headers.
        connect(p.grid, &QWidget::customContextMenuRequested, p.menu,
            [grid = p.grid, menu = p.menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    }
}

QAction *DoorListCommands::addItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QLatin1String(caption));
    item->setObjectName(QLatin1String(name));
    return item;
}

QAction *DoorListCommands::action(const QString &name) const
{
    // findChildren also looks inside submenus, so the On and Off items of both modes are found
    // through the door menu.
    for (QMenu *menu : { m_doorMenu, m_controllerMenu })
        for (QAction *item : menu->findChildren<QAction *>(name))
            return item;
    if (m_securityMenu->menuAction()->objectName() == name)
        return m_securityMenu->menuAction();
    if (m_fireMenu->menuAction()->objectName() == name)
        return m_fireMenu->menuAction();
    // The popup methods use the result without a test, so the names they pass must match those
    // given in the constructor.
    return nullptr;
}

QStringList DoorListCommands::selectedRow(const QTableWidget *grid)
{
    QStringList row;
    for (int column = 0; column < grid->columnCount(); ++column) {
        // With no current row currentRow() is -1 and no item is found; the result then still has
        // one text per column, all blank.
        const QTableWidgetItem *item = grid->item(grid->currentRow(), column);
        row << (item ? item->text() : QString());
    }
    return row;
}

QStringList DoorListCommands::doorRow()
{
    // Hands out the copy made when the menu opened and empties it, so it serves one command.
    // Without a copy, as when a click method is called directly, the row selected now is used.
    return std::exchange(m_doorMenuRow, std::nullopt).value_or(selectedRow(m_lists.DoorListGrid()));
}

QStringList DoorListCommands::controllerRow()
{
    // As in doorRow(), with the copy ppmControllerPopup made.
    return std::exchange(m_controllerMenuRow, std::nullopt).value_or(selectedRow(m_lists.ControllerListGrid()));
}

QString DoorListCommands::cell(const QStringList &row, int column)
{
    // value() gives an empty text for a column the row does not have, where at() would be out of
    // range.
    return row.value(column);
}

int DoorListCommands::number(const QStringList &row, int column)
{
    return cell(row, column).trimmed().toInt();
}

// ---- Enabling.

void DoorListCommands::ppmDoorPopup()
{
    m_doorMenuRow = selectedRow(m_lists.DoorListGrid());
    // The blank row of an empty door list has no name, which disables the whole menu.
    const bool door = !cell(*m_doorMenuRow, 1).isEmpty();
    // Positions 1 to 6 stand for door setting, pulse, security off, security on, fire alarm off
    // and fire alarm on.
    const QString &rights = m_station.rights().item(3, 3);
    const auto set = [&](const char *name, bool enabled) { action(QLatin1String(name))->setEnabled(door && enabled); };
    set("DoorSetting1", granted(rights, 1) && ItemOpenerRegistered(kDoorSettingForm));
    set("PulseDoorOpen1", granted(rights, 2));
    set("SecOff1", granted(rights, 3));
    set("SecOn1", granted(rights, 4));
    set("FireArmOff2", granted(rights, 5));
    set("FireArmOn2", granted(rights, 6));
    // One granted item is enough to open the submenu: with right 3 but not 4, "Security Mode"
    // opens with "Off" enabled and "On" disabled.
    m_securityMenu->menuAction()->setEnabled(door && (granted(rights, 3) || granted(rights, 4)));
    m_fireMenu->menuAction()->setEnabled(door && (granted(rights, 5) || granted(rights, 6)));
}

void DoorListCommands::ppmControllerPopup()
{
    m_controllerMenuRow = selectedRow(m_lists.ControllerListGrid());
    const QString name = cell(*m_controllerMenuRow, 1);
    // Leaves out slots without a controller, whose name is "-", and the blank rows below them.
    const bool controller = !name.isEmpty() && name != u"-";
    // The first three items take their rights from positions 1, 2 and 4 of this string; the
    // controller setting is looked up in a different one.
    const QString &menu = m_station.rights().menu(3);
    const auto set
        = [&](const char *item, bool enabled) { action(QLatin1String(item))->setEnabled(controller && enabled); };
    set("ReloadControllerSettings1", granted(menu, 1));
    set("UpdateCardSettings1", granted(menu, 2) && ItemOpenerRegistered(kUpdateCardForm));
    set("RetrieveControllerVersion2", granted(menu, 4));
    set("ControllerSetting1",
        granted(m_station.rights().item(1, 2), 1) && ItemOpenerRegistered(kControllerSettingForm));
}

// ---- Door commands.

void DoorListCommands::DoorSetting1Click()
{
    const QString name = cell(doorRow(), 1).trimmed();
    if (name.isEmpty())
        return;
    // The list comes from a cache filled earlier, so the door may have left the table since; the
    // table is asked before the form opens.
    if (!m_station.portalisDB().DoorNameExists(name)) {
        ShowError(QStringLiteral("No record found!"), m_owner);
        return;
    }
    OpenRegisteredFor(kDoorSettingForm, m_owner, name);
}

void DoorListCommands::PulseDoorOpen1Click()
{
    const QStringList row = doorRow();
    if (cell(row, 1).trimmed().isEmpty())
        return;
    // The result is not needed, since a pulse leaves no mode to store in the door's row.
    doorcommands::Send(m_station, DownloadOp::PulseDoorOpen, number(row, 3), number(row, 4),
        doorcommands::PulseRecord(number(row, 5)));
}

void DoorListCommands::SecOff1Click(int tag)
{
    sendMode(tag, true);
}

void DoorListCommands::FireArmOff2Click(int tag)
{
    sendMode(tag, false);
}

void DoorListCommands::sendMode(int tag, bool security)
{
    // Taken once before the dialog runs, so the row written afterwards is the one the command was
    // for, even if the selection has changed.
    const QStringList row = doorRow();
    const QString name = cell(row, 1).trimmed();
    if (name.isEmpty())
        return;
    const int bus = number(row, 3);
    const int unit = number(row, 4);
    int door = number(row, 5);
    // Only the security command knows a lift's doors by their panel.
    if (security)
        door = doorcommands::LiftDoorNumber(m_station.comm(), bus, unit, door);
    // Switching on door 2 of a lift controller sends "041" for security but "021" for fire alarm.
    const bool on = tag == 1;
    const DownloadOp op = security ? DownloadOp::SendDoorSecurityMode : DownloadOp::SendDoorFireAlarmMode;
    // A command that failed leaves the door's row as it was.
    if (!doorcommands::Send(m_station, op, bus, unit, doorcommands::ModeRecord(door, on)))
        return;
    // The row is found by the door's name, so the lift's door number 4 has no influence on which
    // row is written.
    doorcommands::WriteMode(m_station.portalisDB(), name,
        security ? doorcommands::SecurityField : doorcommands::FireAlarmField, on, m_owner);
}

// ---- Controller commands.

void DoorListCommands::ReloadControllerSettings1Click()
{
    ReloadControllerSettings(cell(controllerRow(), 1), m_station.sendDataForm(), m_owner);
}

void DoorListCommands::UpdateCardSettings1Click()
{
    const QString name = cell(controllerRow(), 1).trimmed();
    if (name.isEmpty() || name == u"-")
        return;
    TPortalisDB &db = m_station.portalisDB();
    if (!db.UserTable.isOpen())
        db.OpenUserTable();
    // Standing at the end right after first() means the table is empty, and then there are no
    // cards to update.
    db.UserTable.first();
    if (db.UserTable.eof()) {
        ShowError(QStringLiteral("No record found!"), m_owner);
        return;
    }
    OpenRegisteredFor(kUpdateCardForm, m_owner, name);
}

void DoorListCommands::RetrieveControllerVersion2Click()
{
    const QStringList row = controllerRow();
    const QString name = cell(row, 1).trimmed();
    if (name.isEmpty() || name == u"-")
        return;
    RetrieveControllerVersion(m_station, number(row, 3), number(row, 4), m_owner);
}

// Uses only its arguments and neither the selected row nor a menu copy, so the caller has to
// settle the address first.
void DoorListCommands::RetrieveControllerVersion(Station &station, int bus, int unit, QWidget *owner)
{
    TSendDataForm &dialog = station.sendDataForm();
    SendDataEngine &engine = dialog.engine();
    engine.BusNo = bus;
    engine.UnitAddr = unit;
    engine.OperationCode = DownloadOp::ReadFirmwareVersion;
    engine.ControllerLines.clear();
    engine.SingleData.clear();
    // The reply is read after the dialog closes; one left from an earlier command could otherwise
    // be shown as the error of this one.
    engine.ReplyText.clear();
    dialog.exec();
    // On success the first character of the reply is dropped, so "A123" would be shown as "123".
    // On failure the reply, if there is one, is shown as the error.
    if (!engine.SendFailed)
        ShowMessageBox(ProductName(), { QStringLiteral("Controller Version :"), engine.ReplyText.mid(1) }, 2, owner);
    else if (!engine.ReplyText.isEmpty())
        ShowError(engine.ReplyText, owner);
}

void DoorListCommands::ControllerSetting1Click()
{
    const QString name = cell(controllerRow(), 1).trimmed();
    if (name == u"-")
        return;
    TPortalisDB &db = m_station.portalisDB();
    StationTable &controllers = db.ControllerTable;
    if (!controllers.isOpen())
        db.OpenControllerTables();
    // findKey searches by the active index, so the name index is set for the lookup. The previous
    // order is put back before the result is tested, so it is restored whether or not the
    // controller was found.
    const QString order = controllers.indexName();
    controllers.setIndexName(QStringLiteral("I_NAME"));
    const bool found = !name.isEmpty() && controllers.findKey(name);
    controllers.setIndexName(order);
    if (!found)
        return;
    OpenRegisteredFor(kControllerSettingForm, m_owner, name);
    // The list reads the communication object's controller table, so that table is loaded again
    // first; the other way round the old values would be shown.
    m_station.comm().LoadControllers();
    m_lists.ShowControllerList();
}

// ---- The remote terminals.

void DoorListCommands::InstallRemoteListSources()
{
    // Without a remote module there is nothing to install.
    TRemoteModule *remote = m_station.remoteModule();
    if (!remote)
        return;
    QTableWidget *controllers = m_lists.ControllerListGrid();
    QTableWidget *doors = m_lists.DoorListGrid();
    // The grid is read at each call, not copied here, so the terminals get the texts it holds at
    // that moment. The grids must therefore outlive these functions.
    remote->setControllerList([controllers](int row, int column) { return remoteCell(controllers, row, column); });
    // The count includes the title row: 10 doors are reported as 11 rows, numbered 0 to 10 as
    // remoteCell expects.
    remote->setDoorList([doors](int row, int column) { return remoteCell(doors, row, column); },
        [doors] { return doors->rowCount() + 1; });
}
