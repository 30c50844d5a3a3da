#pragma once
// The "Card User Setting" form: the setup form over the card user table
// (Kx7USER) with its five list tabs (all, active, inactive, non-expired,
// expired), the pages Setup, Detail, Personal Information and Finger Print,
// the fingerprint user ID and master rules, and the card photo. Save hands
// the card's holder text to the communication object and gives a new card
// its fingerprint cell row; Delete sends the delete-card download to every
// ready controller and removes the holder entry, the cell row and the photo.
// The list is a view of its own, so the tabs' filters stay with this form.
// Upload opens the card update form for the card ("TfrmUpdCard"). Opened
// with tag 1 and PresetCardNo it goes straight into Add for that card.

#include "kit/SetupForm.h"

#include <QImage>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTabWidget;
class Station;

class TfrmCardUser : public SetupForm
{
    Q_OBJECT
public:
    explicit TfrmCardUser(QWidget *owner = nullptr);

    QString PresetCardNo;
    // The pause after each card of a batch add, the events processed
    // meanwhile so that its progress window paints and its Cancel answers;
    // tests give their own.
    std::function<void(int ms)> BatchPause;

    QTabWidget *pgcCardList() const { return m_pgcCardList; }
    QLineEdit *edtTotal(int tab) const { return m_totals[tab]; }
    QLineEdit *medCardNo() const { return m_medCardNo; }
    QLineEdit *edtStaffN() const { return m_edtStaffN; }
    QDateEdit *dtpSDate() const { return m_dtpSDate; }
    QDateEdit *dtpEDate() const { return m_dtpEDate; }
    QComboBox *cmbEFlag() const { return m_cmbEFlag; }
    QPushButton *bbnDAccess() const { return m_bbnDAccess; }
    QPushButton *bbnFAccess() const { return m_bbnFAccess; }
    QComboBox *cmbSMSEFlag() const { return m_cmbSMSEFlag; }
    QSpinBox *speDCMNo() const { return m_speDCMNo; }
    QComboBox *cmbCardType() const { return m_cmbCardType; }
    QComboBox *cmbGTMode() const { return m_cmbGTMode; }
    QPushButton *bbnGTShiftNo() const { return m_bbnGTShiftNo; }
    QLineEdit *edtStaffC() const { return m_edtStaffC; }
    QLineEdit *edtDept() const { return m_edtDept; }
    QLineEdit *edtJob() const { return m_edtJob; }
    QLineEdit *edtWShiftNo() const { return m_edtWShiftNo; }
    QComboBox *cmbOT() const { return m_cmbOT; }
    QLineEdit *medLeave() const { return m_medLeave; }
    QLineEdit *medLFor() const { return m_medLFor; }
    QLabel *pnlLBal() const { return m_pnlLBal; }
    QLineEdit *edtUser1() const { return m_edtUser1; }
    QLineEdit *edtUser2() const { return m_edtUser2; }
    QLineEdit *edtVeh() const { return m_edtVeh; }
    QLineEdit *edtStaffIC() const { return m_edtStaffIC; }
    QDateEdit *dtpDOB() const { return m_dtpDOB; }
    QSpinBox *speAge() const { return m_speAge; }
    QLineEdit *edtAddress() const { return m_edtAddress; }
    QLineEdit *edtTel() const { return m_edtTel; }
    QComboBox *cmbFPMaster() const { return m_cmbFPMaster; }
    QComboBox *cmbFPDualType() const { return m_cmbFPDualType; }
    QLineEdit *edtFPUID() const { return m_edtFPUID; }
    QWidget *pnlPhoto() const { return m_pnlPhoto; }
    QLabel *imgPhoto() const { return m_imgPhoto; }
    QPushButton *bbnLoad() const { return m_bbnLoad; }
    QPushButton *bbnReset() const { return m_bbnReset; }
    QPushButton *bbnBatch() const { return m_bbnBatch; }
    const QImage &photo() const { return m_photo; }

    // "&Load Photo" with the file chosen.
    void LoadPhotoFile(const QString &path);

public slots:
    void pgcCardListChange();
    void bbnModClick() override;
    void bbnFindCardClick();
    // Batch add: the dialog, then one new card for every number of its range.
    void bbnBatchClick();
    void bbnRepCardClick();
    void dtpSDateChange();
    void dtpEDateExit();
    void dtpDOBChange();
    void speAgeExit();
    void cmbCardTypeChange();
    void cmbFPMasterChange();
    void bbnDAccessClick();
    void bbnFAccessClick();
    void bbnGTShiftNoClick();
    void bbnDeptClick();
    void bbnJobClick();
    void bbnWShiftNoClick();
    void bbnLoadClick();
    void bbnResetClick();

protected:
    void FormShow() override;
    void ShowRecord() override;
    void ClearEntry() override;
    void SetEditModeExtras(bool editing, bool adding) override;
    QString NormalizedKey() const override;
    bool SaveChecks(bool adding) override;
    void WriteRecord(StationTable &table, bool adding) override;
    void AfterSave(bool adding, const QString &key) override;
    void AfterDelete(const QString &key) override;
    void SendToControllers(bool deleting) override;

private:
    Station &station() const;
    bool fingerIdRefused(bool adding);
    void applyTabFilter();
    void updateTotals();
    void showPhotoOf(const QString &card);
    void leaveEdited(QLineEdit *edit);
    void leaveExit(QLineEdit *edit);
    // A picker opened through the opener registry; on OK the button gets the
    // T_NAME of the table the picker left its data module table on.
    void pickInto(const QString &key, StationTable &table, QPushButton *button);

    QTabWidget *m_pgcCardList = nullptr;
    QLineEdit *m_totals[5] = {};
    QLineEdit *m_medCardNo = nullptr;
    QLineEdit *m_edtStaffN = nullptr;
    QDateEdit *m_dtpSDate = nullptr;
    QDateEdit *m_dtpEDate = nullptr;
    QComboBox *m_cmbEFlag = nullptr;
    QPushButton *m_bbnDAccess = nullptr;
    QPushButton *m_bbnFAccess = nullptr;
    QComboBox *m_cmbSMSEFlag = nullptr;
    QSpinBox *m_speDCMNo = nullptr;
    QComboBox *m_cmbCardType = nullptr;
    QComboBox *m_cmbGTMode = nullptr;
    QPushButton *m_bbnGTShiftNo = nullptr;
    QLineEdit *m_edtStaffC = nullptr;
    QLineEdit *m_edtDept = nullptr;
    QPushButton *m_bbnDept = nullptr;
    QLineEdit *m_edtJob = nullptr;
    QPushButton *m_bbnJob = nullptr;
    QLineEdit *m_edtWShiftNo = nullptr;
    QPushButton *m_bbnWShiftNo = nullptr;
    QComboBox *m_cmbOT = nullptr;
    QLineEdit *m_medLeave = nullptr;
    QLineEdit *m_medLFor = nullptr;
    QLabel *m_pnlLBal = nullptr;
    QLabel *m_lblUser1 = nullptr;
    QLineEdit *m_edtUser1 = nullptr;
    QLabel *m_lblUser2 = nullptr;
    QLineEdit *m_edtUser2 = nullptr;
    QLineEdit *m_edtVeh = nullptr;
    QLineEdit *m_edtStaffIC = nullptr;
    QDateEdit *m_dtpDOB = nullptr;
    QSpinBox *m_speAge = nullptr;
    QLineEdit *m_edtAddress = nullptr;
    QLineEdit *m_edtTel = nullptr;
    QComboBox *m_cmbFPMaster = nullptr;
    QComboBox *m_cmbFPDualType = nullptr;
    QLineEdit *m_edtFPUID = nullptr;
    QWidget *m_pnlPhoto = nullptr;
    QLabel *m_imgPhoto = nullptr;
    QPushButton *m_bbnLoad = nullptr;
    QPushButton *m_bbnReset = nullptr;
    QPushButton *m_bbnBatch = nullptr;
    QImage m_photo;
    bool m_photoShown = false;
    // Reset Photo was pressed: only then does Save remove the photo file.
    bool m_photoReset = false;
    bool m_photoLoaded = false;
    bool m_showing = false;
    // The stored T_FPMAST of the row shown (Save and Delete keep the count by it).
    QString m_shownMaster;
};
