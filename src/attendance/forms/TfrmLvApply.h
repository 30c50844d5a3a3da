#pragma once
// "Leave Application Setting": per card user, the days of leave taken. The
// card users on top, below them the leave rows of the current card user (the
// leave table is filtered to that card while the form is open; the filter is
// lifted when it goes), and on the page "S&etup" the entry of one leave day.
// Every add, change and delete goes through the leave service, which keeps
// the card user's balance and medical fee total and the attendance day in
// step. On Modify the leave day stays: a different day is a delete and an add.

#include "attendance/LeaveService.h"
#include "ui/PromptDialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TableGrid;

class TfrmLvApply : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmLvApply(QWidget *owner = nullptr);
    ~TfrmLvApply() override;

    // The translated caption, kept when the form is shown.
    QString BaseCaption;

    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnAdd() const { return m_bbnAdd; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnDel() const { return m_bbnDel; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnLvSlip() const { return m_bbnLvSlip; }
    QPushButton *bbnFind() const { return m_bbnFind; }
    TableGrid *dbgCardUser() const { return m_dbgCardUser; }
    TableGrid *dbgLvApply() const { return m_dbgLvApply; }
    QDateEdit *dtpLvDate() const { return m_dtpLvDate; }
    QPushButton *bbnLvType() const { return m_bbnLvType; }
    QLabel *pnlAnnualLvM() const { return m_pnlAnnualLvM; }
    QComboBox *cmbPaidM() const { return m_cmbPaidM; }
    QComboBox *cmbDayM() const { return m_cmbDayM; }
    QLineEdit *medExpenses() const { return m_medExpenses; }
    int decimalPoints() const { return m_decimalPoints; }

public slots:
    void FormActivate();
    // Fills the card user's fields and filters the leave to its card; false
    // when there is no card user.
    bool LoadCardUser();
    void FilterLeaveByCard();
    // Shows the current leave row (from the user side after LoadCardUser).
    void ShowLeave(bool fromLeaveGrid);
    void ClearLeaveEntry();
    void SetEditMode(bool editing, bool adding);
    void bbnLvTypeClick();
    void spbReComputeClick();
    void bbnCloseClick();
    void bbnAddClick();
    void bbnModClick();
    void bbnDelClick();
    void bbnRepClick();
    void bbnLvSlipClick();
    void bbnFindClick();
    // Leaving the fee field: anything but digits and points becomes "0.00".
    bool medExpensesExit();
    // A key released in the fee field: a second point is refused.
    void medExpensesKeyUp();
    // At Save: a fee that is no number (anything but digits and one point,
    // blanks read as "0") is refused with the field named, instead of being
    // stored as 0; the entry keeps it and the focus. An empty fee is 0.00.
    bool feeRefused();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void toBrowse();
    void toFirstRows();
    LeaveEntry entry() const;
    QString cardNo() const;
    bool hasCardUser() const;
    bool hasLeave() const;
    bool guarded(const std::function<void()> &work);
    // A write of the rows held: an engine error is told as one of the row
    // of key, or of the card user held when it concerns the card user
    // table (TellWriteError), and the rows not posted are dropped; false
    // then, and inUse (when given) says whether another program held the
    // table, when the entry stays for a second Save.
    bool written(const QString &key, const std::function<void()> &work, bool *inUse = nullptr);
    // The card user and the leave row shown are held by their keys: the
    // shared card and leave tables may be moved by the station's other work,
    // which goes on inside this form and its boxes. Each write first finds
    // them again; false, after "No record found!" with the key, when one has
    // gone.
    bool findHeldRows(bool leaveToo);

    LeaveService m_service;
    int m_decimalPoints = 0;
    QString m_heldCard; // T_CARDNO of the card user shown
    QString m_heldLeave; // T_INDEX of the leave row shown
    QPushButton *m_bbnClose;
    QPushButton *m_bbnAdd;
    QPushButton *m_bbnMod;
    QPushButton *m_bbnDel;
    QPushButton *m_bbnRep;
    QPushButton *m_bbnLvSlip;
    QPushButton *m_bbnFind;
    QPushButton *m_spbReCompute;
    QWidget *m_dbnLvApply;
    TableGrid *m_dbgCardUser;
    TableGrid *m_dbgLvApply;
    QTabWidget *m_pgcLvApply;
    QWidget *m_tbsSetup;
    QLineEdit *m_edtCardNo;
    QLineEdit *m_edtStaffN;
    QLabel *m_pnlLeave;
    QLabel *m_pnlLFor;
    QLabel *m_pnlLBal;
    QDateEdit *m_dtpLvDate;
    QPushButton *m_bbnLvType;
    QLabel *m_pnlAnnualLvM;
    QComboBox *m_cmbPaidM;
    QComboBox *m_cmbDayM;
    QLineEdit *m_medExpenses;
    QLineEdit *m_edtPClinic;
    QLineEdit *m_edtRemark;
};
