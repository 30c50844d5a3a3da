#pragma once
// The four pages of a door's settings (Setup, Detail, Local PIN, Alarm) with
// their controls, display formats, locks by the kind of the door's
// controller and the interlocks between settings: built once into a page
// control by the door form and by the one-door dialog of the live lists, so
// both show, check and store a door alike.
//
// A form that shows the pages derives from this class beside its dialog base
// and builds them in its constructor (buildDoorPages); the pages' buttons and
// boxes report to that dialog.

#include "access/DoorSetting.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class StationTable;

class DoorPages
{
public:
    // Leaving the counter limit: a blank entry is refused and set to 0.
    void speDCountMaxExit();

protected:
    DoorPages() = default;
    ~DoorPages();
    DoorPages(const DoorPages &) = delete;
    DoorPages &operator=(const DoorPages &) = delete;

    static const QString kZoneNone;
    static const QString kZoneFull;
    // A stored number: its value when all digits, else fallback.
    static int storedNumber(const QString &stored, int fallback);
    static QString zeroPadded(int value, int width);

    // Fills setupPage and adds the other three pages to pages; owner is the
    // dialog that owns them (the parent of every box and picker they open).
    void buildDoorPages(QWidget *owner, QTabWidget *pages, QWidget *setupPage);

    // Every control from the current row of t, as stored values are displayed,
    // and the controller flags from the door's bus and unit.
    void showDoorFields(StationTable &t);
    // Writes every setting of the pages into the row being edited, but the
    // tag name, T_FIELD, the controller, bus, unit and door number; and, but
    // for a new door, the interlock group and mode, which only the interlock
    // form sets (the pages show them).
    void writeDoorSettings(StationTable &t) const;
    // The lock table for the mode and the controller flags.
    void applyLocks();
    void takeSlotFlags(int bus, int unit);

    using DoorRecordBuilder
        = std::function<RecordResult(const SettingRow &door, const SettingTarget &target, bool deleting)>;
    // The current row of t to its own controller (operation 1): the record
    // the builder makes for the fingerprint flag given and the lift flag of
    // the door's controller, then the result window.
    void sendDoorRow(StationTable &t, bool fingerprint, bool deleting, const DoorRecordBuilder &builder);

    static void setOnOff(QPushButton *button, bool on);
    static void setYesNo(QPushButton *button, bool yes);
    static bool isOn(const QPushButton *button);
    bool isYesNo(const QPushButton *button) const;

    QWidget *m_pagesOwner = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QWidget *m_tbsSetup = nullptr;
    QWidget *m_tbsDetail = nullptr;
    QWidget *m_tbsLPIN = nullptr;
    QWidget *m_tbsAlarm = nullptr;

    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDesc = nullptr;
    QLineEdit *m_edtCtlTag = nullptr;
    QPushButton *m_bbnCtlTag = nullptr;
    QLabel *m_lblCModel = nullptr;
    QLabel *m_pnlBusNo = nullptr;
    QLabel *m_pnlUnitNo = nullptr;
    QSpinBox *m_speDoorNo = nullptr;
    QSpinBox *m_speLcRel = nullptr;
    QSpinBox *m_speDrOpen = nullptr;
    QSpinBox *m_speInCode = nullptr;
    QSpinBox *m_speOutCode = nullptr;
    QComboBox *m_cmbEmerMode = nullptr;
    QLineEdit *m_medEmerPIN = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_bbnSecMode = nullptr;
    QPushButton *m_bbnTAttMode = nullptr;

    QPushButton *m_bbnUComPIN = nullptr;
    QPushButton *m_bbnPINMode = nullptr;
    QPushButton *m_bbnCardPINMode = nullptr;
    QPushButton *m_bbnCardPINTz = nullptr;
    QPushButton *m_bbnExitBTz = nullptr;
    QPushButton *m_bbnALcRelTz = nullptr;
    QPushButton *m_bbnDCardMode = nullptr;
    QPushButton *m_bbnDCountMode = nullptr;
    QPushButton *m_bbnDCountTz = nullptr;
    QSpinBox *m_speDCountMax = nullptr;
    QPushButton *m_bbnDrInterMode = nullptr;
    QLabel *m_lblDrInterTz = nullptr;
    QLabel *m_pnlDrInterTz = nullptr;
    QPushButton *m_bbnCardTZ = nullptr;
    QPushButton *m_bbnPINFPTZ = nullptr;
    QPushButton *m_bbnCardFPTZ = nullptr;
    QPushButton *m_bbnCardPINFPTZ = nullptr;
    QPushButton *m_bbnDualFPTZ = nullptr;

    QList<QLineEdit *> m_medLPIN; // #1 to #10
    QList<QPushButton *> m_bbnLPINTz;

    QPushButton *m_bbnFireAMode = nullptr;
    QPushButton *m_bbnAlarmMode = nullptr;
    QSpinBox *m_speArmDura = nullptr;
    QSpinBox *m_speDisArmDura = nullptr;
    QPushButton *m_bbnArmTz = nullptr;
    QPushButton *m_bbnOutputTz = nullptr;
    QLineEdit *m_medAPIN1 = nullptr;
    QLineEdit *m_medAPIN2 = nullptr;
    QPushButton *m_bbnAPIN1Tz = nullptr;
    QPushButton *m_bbnAPIN2Tz = nullptr;
    QSpinBox *m_speAPELimit = nullptr;

    // Settings field to its time zone button, and On/Off or Yes/No button.
    QList<std::pair<QString, QPushButton *>> m_zoneFields;
    QList<std::pair<QString, QPushButton *>> m_toggleFields;
    QList<QPushButton *> m_yesNoButtons;
    QList<std::pair<DoorGroup, QWidget *>> m_groups;

    bool m_fingerprint = false;
    bool m_lift = false;
    bool m_preset = false;
    bool m_editing = false;
    bool m_adding = false;
    int m_maxDoor = 31;
    // The one-door dialog's rules: Use Common PIN also turns Card + PIN Mode
    // off with its zone, and the card + PIN zone sets Card + PIN Mode.
    bool m_oneDoorRules = false;

private:
    void buildSetupPage();
    void buildDetailPage();
    void buildLocalPinPage();
    void buildAlarmPage();
    QPushButton *toggle(QWidget *page, const char *name, bool yesNo);
    QPushButton *zone(QWidget *page, const char *name);
    QLineEdit *pin(QWidget *page, const char *name);
    QSpinBox *spin(QWidget *page, const char *name, int max, bool typed = false);
    void lockGroup(DoorGroup group, std::initializer_list<QWidget *> controls);
    void toggleClick(QPushButton *button);
    void zoneClick(QPushButton *button);
};
