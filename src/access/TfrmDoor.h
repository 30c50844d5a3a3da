#pragma once
// "Door Setting": the door table, one row per door of a controller, with
// everything the controller needs to run that door. The setup form pattern
// with four pages of settings (Setup, Detail, Local PIN, Alarm), a
// controller picker, locks by the kind of the door's controller (standard,
// fingerprint, lift), interlocks between settings and the upload of the door
// to its own controller (operation 1). A deleted door also leaves every
// access level.
//
// The form reads and writes the door table through a view of its own, so a
// restriction another form puts on the data module's table never reaches it.
// Opened with Tag 1 (PresetController) it keeps doors of one controller: the
// controller button stays disabled and a new door goes to that controller,
// even one that has no door yet.
//
// The fingerprint and lift flags follow the controller slot of the door
// shown; in add mode those of the door shown before Add, until a controller
// is chosen. The lock table (DoorGroupEditable) is applied at every mode
// change and after every controller choice.

#include "access/DoorSetting.h"
#include "kit/SetupForm.h"

#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;

class TfrmDoor : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmDoor(QWidget *owner = nullptr);

    // Preset mode (Tag 1): the controller every new door goes to, as the
    // opener gives it (its name, type text, bus and unit).
    void PresetController(const QString &name, const QString &typeText, int bus, int unit);
    bool presetMode() const { return m_preset; }

    bool fingerprintFlag() const { return m_fingerprint; }
    bool liftFlag() const { return m_lift; }

    // The tag name edit and the controls by their names.
    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QSpinBox *speDoorNo() const { return m_speDoorNo; }

public slots:
    void bbnCtlTagClick();
    // Leaving the counter limit: a blank entry is refused and set to 0.
    void speDCountMaxExit();
    void bbnDelClick();
    void bbnFindClick();
    void bbnSendClick();
    // The current door to its own controller: the standard or lift record
    // (the delete record when deleting) or, for a fingerprint controller,
    // the fingerprint record.
    void SendDoorParams(bool deleting);
    void SendFPDoorParams(bool deleting);
    // "000" into the door's time zone of every access level.
    void ClearDoorFromAccessLevels(int bus, int unit, int door);

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    void AfterDelete(const QString &key) override;

private:
    struct DoorPlace
    {
        int bus = 0;
        int unit = 0;
        int door = 0;
    };

    void buildSetupPage();
    void buildDetailPage();
    void buildLocalPinPage();
    void buildAlarmPage();
    QPushButton *toggle(QWidget *page, const char *name, bool yesNo);
    QPushButton *zone(QWidget *page, const char *name);
    QLineEdit *pin(QWidget *page, const char *name);
    QSpinBox *spin(QWidget *page, const char *name, int max, bool typed = false);
    void lockGroup(DoorGroup group, std::initializer_list<QWidget *> controls);

    void ShowDoorRecord();
    void ClearDoorRecord();
    void ApplyControllerType(bool fingerprint);
    void applyLocks();
    void takeSlotFlags(int bus, int unit);
    void sendDoor(bool fingerprint, bool deleting);

    void toggleClick(QPushButton *button);
    void zoneClick(QPushButton *button);
    static void setOnOff(QPushButton *button, bool on);
    static void setYesNo(QPushButton *button, bool yes);
    static bool isOn(const QPushButton *button);
    bool isYesNo(const QPushButton *button) const;
    bool tableEmpty() const;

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
    QString m_presetName;
    QString m_presetType;
    int m_presetBus = 0;
    int m_presetUnit = 0;
    std::optional<DoorPlace> m_deleting;
};
