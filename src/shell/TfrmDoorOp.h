#pragma once
// "Door Operations": sends an immediate command to the ticked doors, one
// door at a time to its own controller through the download dialog: pulse
// the door open, switch its security mode or its fire alarm mode. A mode the
// controller took is written into the door's row. Which buttons show follows
// the operator's door command rights, set again every time the window becomes
// active.
//
// Tag 0 (the main menu): every door of the door table is listed and the
// operator ticks them. Tag 1 (a door of the floor plan): the one door is
// listed, ticked and locked, and "&Door Setting" opens its quick setting.

#include "ui/PromptDialog.h"

#include <functional>

class QLabel;
class QListWidget;
class QToolButton;
class RadioGroup;
class Station;
class TickList;

class TfrmDoorOp : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmDoorOp(Station &station, QWidget *owner = nullptr);

    int Tag = 0;

    QListWidget *clbDoor() const;
    RadioGroup *rdgSelectAll() const;
    QToolButton *spbPulseDoor() const { return m_pulse; }
    QToolButton *spbSecOff() const { return m_secOff; }
    QToolButton *spbSecOn() const { return m_secOn; }
    QToolButton *spbFireAOff() const { return m_fireOff; }
    QToolButton *spbFireAOn() const { return m_fireOn; }
    QToolButton *spbDoorSetting() const { return m_doorSetting; }
    // How many doors the last command went to.
    int DoorsDone() const { return m_done; }

    // Every door name of the door table in its order, unticked, the first current.
    void FillDoorList();
    // The one door, ticked, with the list locked (Tag 1).
    void SetSingleDoor(const QString &name);

public slots:
    void FormActivate();
    void rdgSelectAllClick();
    void spbPulseDoorClick();
    // Both security buttons, both fire alarm buttons: the button's tag is the mode.
    void spbSecOffClick(QToolButton *button);
    void spbFireAOffClick(QToolButton *button);
    void spbDoorSettingClick();

protected:
    void FormShow() override;
    bool event(QEvent *event) override;

private:
    // The bus, unit and door number of the door table's current row, the
    // door number as a lift controller knows it.
    void SelectedDoorAddress();
    void SendPulseOpen();
    void SendSecurityMode(const QString &record);
    void SendFireAlarmMode(const QString &record);
    // The mode of the record's third character into field of the door in hand.
    void writeMode(const char *field, const QString &record);
    // send for every ticked door that exists, in list order.
    void runCommand(const std::function<void()> &send);
    bool doorTableEmpty();

    Station &m_station;
    TickList *m_doors = nullptr;
    QToolButton *m_pulse = nullptr;
    QToolButton *m_secOff = nullptr;
    QToolButton *m_secOn = nullptr;
    QToolButton *m_fireOff = nullptr;
    QToolButton *m_fireOn = nullptr;
    QToolButton *m_doorSetting = nullptr;
    QString m_doorName;
    int m_bus = 0;
    int m_unit = 0;
    int m_door = 0;
    int m_done = 0;
    bool m_closing = false;
};
