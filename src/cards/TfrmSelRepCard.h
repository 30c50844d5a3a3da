#pragma once
// "Card User Report Options Setting": the filters, the list order and the
// layout of the card user reports. The Setup page holds the card, name and
// validity ranges, "List By", "Report" and the door and floor levels; the
// Detail page the department, job title, working shift, card flags, match
// number, card user mode and the guard tour and fingerprint groups. Every
// filter has its "Don't Care" box. OK selects the card users into the work
// query and previews the summary or detail report, or, for "FP Detail",
// narrows the fingerprint summary's own card table; the card user table
// itself is never filtered. The card form and the quick card dialog open it
// preset from one card (PresetCard).

#include "ui/PromptDialog.h"

#include <QString>
#include <QStringList>

class DbfCondition;
class DbfQuery;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class ReportRange;
class StationTable;
class TPortalisDB;

// The two user-defined fields of the card user: shown when the system
// setting names them, with that name as their caption.
struct TUserDefRec
{
    bool Flag1 = false;
    bool Flag2 = false;
    QString Caption1;
    QString Caption2;
};

class TfrmSelRepCard : public PromptDialog
{
    Q_OBJECT
public:
    TfrmSelRepCard(DbfQuery &qryWork, QWidget *owner = nullptr);
    ~TfrmSelRepCard() override;

    // Every control from the card user's row (found by card number): both
    // card bounds, both names, the dates, the levels, department, job,
    // shifts, flags and modes, List By "Card No". False when no such card.
    bool PresetCard(const QString &cardNo);

    // The conditions of the filters that apply, in order; the order of List By.
    DbfCondition selection() const;
    QStringList ordering() const;

    TUserDefRec UserDef;

public slots:
    // Clears and reads TUserDefRec again from the system settings.
    void FormActivate();
    // The report choice ticks "Finger Print" exactly for "FP Detail".
    void cmbReportChange();
    // A blank match number: "Invalid blank data entry!" and 0.
    void speDualNoExit();
    void bbnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSetupPage(QWidget *page);
    void buildDetailPage(QWidget *page);
    void pickLevel(const QString &key, StationTable TPortalisDB::*table, QPushButton *button);
    void runReport();

    DbfQuery &m_qryWork;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_chbSelAllCard = nullptr;
    QPushButton *m_bbnFrCard = nullptr;
    QPushButton *m_bbnToCard = nullptr;
    QCheckBox *m_chbSelAllCName = nullptr;
    QLineEdit *m_edtFrCName = nullptr;
    QLineEdit *m_edtToCName = nullptr;
    QCheckBox *m_chbSelAllDate = nullptr;
    QDateEdit *m_dtpFrDate = nullptr;
    QDateEdit *m_dtpToDate = nullptr;
    QComboBox *m_cmbListBy = nullptr;
    QComboBox *m_cmbReport = nullptr;
    QCheckBox *m_chbSelAllDrAcc = nullptr;
    QPushButton *m_bbnDrAcc = nullptr;
    QCheckBox *m_chbSelAllFlrAcc = nullptr;
    QPushButton *m_bbnFlrAcc = nullptr;
    QCheckBox *m_chbSelAllDept = nullptr;
    QCheckBox *m_chbSelAllJob = nullptr;
    QCheckBox *m_chbSelAllWShift = nullptr;
    QLineEdit *m_edtDept = nullptr;
    QLineEdit *m_edtJob = nullptr;
    QLineEdit *m_edtWShift = nullptr;
    QCheckBox *m_chbSelCardStatus = nullptr;
    QComboBox *m_cmbCardStatus = nullptr;
    QCheckBox *m_chbSelSMS = nullptr;
    QComboBox *m_cmbSelSMS = nullptr;
    QCheckBox *m_chbSelDualCard = nullptr;
    QSpinBox *m_speDualNo = nullptr;
    QCheckBox *m_chbSelCardType = nullptr;
    QComboBox *m_cmbCardType = nullptr;
    QCheckBox *m_chbSelGTour = nullptr;
    QGroupBox *m_grbGTour = nullptr;
    QComboBox *m_cmbSelGTour = nullptr;
    QCheckBox *m_chbSelAllGTShift = nullptr;
    QPushButton *m_bbnGTShift = nullptr;
    QCheckBox *m_chbFPrint = nullptr;
    QGroupBox *m_grbFPrint = nullptr;
    QComboBox *m_cmbFMaster = nullptr;
    QComboBox *m_cmbFDUal = nullptr;
    ReportRange *m_cards = nullptr;
    ReportRange *m_names = nullptr;
};
