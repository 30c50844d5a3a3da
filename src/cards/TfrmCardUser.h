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

#include "cards/CardPhotoEdit.h"
#include "cards/CardUserPages.h"
#include "kit/SetupForm.h"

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

    QTabWidget *pgcCardList() const { return m_pages.pgcCardList; }
    QLineEdit *edtTotal(int tab) const { return m_pages.totals[tab]; }
    QLineEdit *medCardNo() const { return m_pages.medCardNo; }
    QLineEdit *edtStaffN() const { return m_pages.edtStaffN; }
    QDateEdit *dtpSDate() const { return m_pages.dtpSDate; }
    QDateEdit *dtpEDate() const { return m_pages.dtpEDate; }
    QComboBox *cmbEFlag() const { return m_pages.cmbEFlag; }
    QPushButton *bbnDAccess() const { return m_pages.bbnDAccess; }
    QPushButton *bbnFAccess() const { return m_pages.bbnFAccess; }
    QComboBox *cmbSMSEFlag() const { return m_pages.cmbSMSEFlag; }
    QSpinBox *speDCMNo() const { return m_pages.speDCMNo; }
    QComboBox *cmbCardType() const { return m_pages.cmbCardType; }
    QComboBox *cmbGTMode() const { return m_pages.cmbGTMode; }
    QPushButton *bbnGTShiftNo() const { return m_pages.bbnGTShiftNo; }
    QLineEdit *edtStaffC() const { return m_pages.edtStaffC; }
    QLineEdit *edtDept() const { return m_pages.edtDept; }
    QLineEdit *edtJob() const { return m_pages.edtJob; }
    QLineEdit *edtWShiftNo() const { return m_pages.edtWShiftNo; }
    QComboBox *cmbOT() const { return m_pages.cmbOT; }
    QLineEdit *medLeave() const { return m_pages.medLeave; }
    QLineEdit *medLFor() const { return m_pages.medLFor; }
    QLabel *pnlLBal() const { return m_pages.pnlLBal; }
    QLineEdit *edtUser1() const { return m_pages.edtUser1; }
    QLineEdit *edtUser2() const { return m_pages.edtUser2; }
    QLineEdit *edtVeh() const { return m_pages.edtVeh; }
    QLineEdit *edtStaffIC() const { return m_pages.edtStaffIC; }
    QDateEdit *dtpDOB() const { return m_pages.dtpDOB; }
    QSpinBox *speAge() const { return m_pages.speAge; }
    QLineEdit *edtAddress() const { return m_pages.edtAddress; }
    QLineEdit *edtTel() const { return m_pages.edtTel; }
    QComboBox *cmbFPMaster() const { return m_pages.cmbFPMaster; }
    QComboBox *cmbFPDualType() const { return m_pages.cmbFPDualType; }
    QLineEdit *edtFPUID() const { return m_pages.edtFPUID; }
    QWidget *pnlPhoto() const { return m_pages.pnlPhoto; }
    PhotoView *imgPhoto() const { return m_pages.imgPhoto; }
    QPushButton *bbnLoad() const { return m_pages.bbnLoad; }
    QPushButton *bbnReset() const { return m_pages.bbnReset; }
    QPushButton *bbnBatch() const { return m_bbnBatch; }
    const QImage &photo() const { return m_photo.photo(); }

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
    // A card number is ten digits: a blank inside what was typed is refused.
    bool KeyInRange(const QString &key) const override;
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

    CardUserPages m_pages;
    QPushButton *m_bbnBatch = nullptr;
    CardPhotoEdit m_photo;
    bool m_showing = false;
    // The stored T_FPMAST of the row shown was "Y" (Save and Delete keep the count by it).
    bool m_shownMaster = false;
};
