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

#include "access/DoorPages.h"
#include "kit/SetupForm.h"

#include <QList>

#include <optional>

class QSpinBox;

class TfrmDoor : public SetupForm, protected DoorPages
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
    void speDCountMaxExit() { DoorPages::speDCountMaxExit(); }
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

    void ShowDoorRecord();
    void ClearDoorRecord();
    void ApplyControllerType(bool fingerprint);
    void sendDoor(bool fingerprint, bool deleting);
    bool tableEmpty() const;

    QString m_presetName;
    QString m_presetType;
    int m_presetBus = 0;
    int m_presetUnit = 0;
    std::optional<DoorPlace> m_deleting;
};
