#pragma once
// "Controller Setting": the controller table the communication object polls.
// One row per controller: name, type, door count, card mode, bus and unit
// address (unique together), site, LCD header, event relay, general purpose
// relay time zone and the GSM alarm settings. The controls that make no sense
// for a type are locked to it (a fingerprint controller has one door and no
// GSM, a lift controller two doors, no relays and no GSM). Upload sends the
// current controller its own settings (operation 70); a controller about to
// be deleted is sent the cleared settings. Saving marks the live slot's
// fingerprint flag at once; the opener reloads the slots after the form
// closes.

#include "kit/SetupForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;

class TfrmController : public SetupForm
{
    Q_OBJECT
public:
    // The entries of cmbCType, in list order (T_TYPE).
    enum ControllerType { DoorAccess = 0, FingerPrint = 1, LiftAccess = 2 };

    explicit TfrmController(QWidget *owner = nullptr);

    QLineEdit *edtName() const { return m_edtName; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QComboBox *cmbCType() const { return m_cmbCType; }
    QComboBox *cmbDrMode() const { return m_cmbDrMode; }
    QComboBox *cmbCMode() const { return m_cmbCMode; }
    QSpinBox *speBusNo() const { return m_speBusNo; }
    QSpinBox *speUnitNo() const { return m_speUnitNo; }
    QLabel *pnlSite() const { return m_pnlSite; }
    QToolButton *bbnSite() const { return m_bbnSite; }
    QWidget *tbsDetail() const { return m_tbsDetail; }
    QLineEdit *edtCHeader() const { return m_edtCHeader; }
    QLineEdit *edtEvnRelay() const { return m_edtEvnRelay; }
    QToolButton *bbnEvnRelay() const { return m_bbnEvnRelay; }
    QLineEdit *edtGPRTZ() const { return m_edtGPRTZ; }
    QToolButton *bbnGPRTZ() const { return m_bbnGPRTZ; }
    QCheckBox *chbGSM() const { return m_chbGSM; }
    QGroupBox *grbGSM() const { return m_grbGSM; }
    QLineEdit *medEPhone(int n) const { return m_medEPhone.at(n - 1); }

    // The upload of the current row: its seven setting lines (clearing: the
    // cleared ones) through the download dialog, then the result window.
    void SendControllerSettings(bool clearing);

public slots:
    void bbnModClick() override;
    void cmbCTypeChange();
    void chbGSMClick();
    void bbnSiteClick();
    void bbnEvnRelayClick();
    void bbnGPRTZClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    void SendToControllers(bool deleting) override;

private:
    // The controls each type locks, for the mode the form is in.
    void applyTypeLocks();
    // "Bus 1 cannot set to [Local] site Code!" when the entry breaks that rule.
    bool refuseLocalOnBus1();
    bool phoneKeyPress(QLineEdit *phone, int key, const QString &text);
    void spinExit(QSpinBox *spin);

    bool m_editing = false;
    bool m_adding = false;
    QLineEdit *m_edtName;
    QLineEdit *m_edtDesc;
    QComboBox *m_cmbCType;
    QComboBox *m_cmbDrMode;
    QComboBox *m_cmbCMode;
    QSpinBox *m_speBusNo;
    QSpinBox *m_speUnitNo;
    QLabel *m_pnlSite;
    QToolButton *m_bbnSite;
    QWidget *m_tbsDetail;
    QLineEdit *m_edtCHeader;
    QLineEdit *m_edtEvnRelay;
    QToolButton *m_bbnEvnRelay;
    QLineEdit *m_edtGPRTZ;
    QToolButton *m_bbnGPRTZ;
    QCheckBox *m_chbGSM;
    QGroupBox *m_grbGSM;
    QList<QLineEdit *> m_medEPhone;
};
