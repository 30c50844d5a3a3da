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
#include "setup/ControllerPages.h"

class TfrmController : public SetupForm, protected ControllerPages
{
    Q_OBJECT
public:
    using ControllerPages::ControllerType;
    using ControllerPages::DoorAccess;
    using ControllerPages::FingerPrint;
    using ControllerPages::LiftAccess;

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
    void cmbCTypeChange() { ControllerPages::cmbCTypeChange(); }
    void chbGSMClick() { ControllerPages::chbGSMClick(); }
    void bbnSiteClick() { ControllerPages::bbnSiteClick(); }
    void bbnEvnRelayClick() { ControllerPages::bbnEvnRelayClick(); }
    void bbnGPRTZClick() { ControllerPages::bbnGPRTZClick(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    void SendToControllers(bool deleting) override;

private:
    // "Bus 1 cannot set to [Local] site Code!" when the entry breaks that rule.
    bool refuseLocalOnBus1();
};
