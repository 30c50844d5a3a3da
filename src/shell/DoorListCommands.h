#pragma once
// The pop-up menus of the door list (ppmDoorPopup) and the controller list
// (ppmControllerPopup) and their commands on the selected row: a door's quick
// setting, pulse open, security and fire alarm modes; a controller's reload,
// card update, firmware version and quick setting. Items follow the
// operator's rights and the row each time a menu opens; a command whose form
// is not registered stays disabled. The remote terminals read their
// controller and door rows from the same two grids.

#include <QObject>
#include <QStringList>

#include <optional>

class DoorControllerLists;
class QAction;
class QMenu;
class QTableWidget;
class QWidget;
class Station;

class DoorListCommands : public QObject
{
    Q_OBJECT
public:
    // owner: the window the forms and boxes are shown over.
    DoorListCommands(Station &station, DoorControllerLists &lists, QWidget *owner);

    QMenu *ppmDoorMenu() const { return m_doorMenu; }
    QMenu *ppmControllerMenu() const { return m_controllerMenu; }
    // By component name ("SecOn1", "RetrieveControllerVersion2"); nullptr for none.
    QAction *action(const QString &name) const;

    // The enabling, run as each menu opens. Each also keeps the row the
    // menu was opened on: the live list shows the door list again on every
    // door alarm (and selects its first row), so a command chosen from an
    // open menu must not look at the selection again.
    void ppmDoorPopup();
    void ppmControllerPopup();

    // On the row the menu was opened on; called without the menu, on the
    // list's selected row.
    void DoorSetting1Click();
    void PulseDoorOpen1Click();
    // tag 0 off, 1 on.
    void SecOff1Click(int tag);
    void FireArmOff2Click(int tag);
    // On the controller list's selected row.
    void ReloadControllerSettings1Click();
    void UpdateCardSettings1Click();
    void RetrieveControllerVersion2Click();
    void ControllerSetting1Click();

    // The remote terminal module's controller and door rows, once it exists.
    void InstallRemoteListSources();

    // The firmware version of the controller at bus and unit, asked through
    // the download dialog (this command and the Upload menu's): the version
    // in an information box, or the reason the query failed ("No response
    // from Controller!", "Invalid reply from Controller!") after the
    // dialog's own failure box; nothing more when the controller was not
    // ready to be asked.
    static void RetrieveControllerVersion(Station &station, int bus, int unit, QWidget *owner);

private:
    QAction *addItem(QMenu *menu, const char *name, const char *caption);
    // The texts of the grid's selected row.
    static QStringList selectedRow(const QTableWidget *grid);
    // The row a command acts on: the one its menu was opened on (taken, so
    // that it is used once), else the grid's selected row.
    QStringList doorRow();
    QStringList controllerRow();
    static QString cell(const QStringList &row, int column);
    static int number(const QStringList &row, int column);
    void sendMode(int tag, bool security);

    Station &m_station;
    DoorControllerLists &m_lists;
    QWidget *m_owner;
    QMenu *m_doorMenu;
    QMenu *m_controllerMenu;
    QMenu *m_securityMenu = nullptr;
    QMenu *m_fireMenu = nullptr;
    std::optional<QStringList> m_doorMenuRow;
    std::optional<QStringList> m_controllerMenuRow;
};
