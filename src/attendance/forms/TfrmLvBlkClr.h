#pragma once
// "Bulk Clear Leave Application": every leave row of every card user,
// read-only, listed by card and date or by date and card; Delete clears, for
// the card of the selected row, all its leave in a date range, giving back
// the medical fee and the balance those rows had taken and evaluating each
// cleared day's attendance record again.

#include "attendance/LeaveService.h"
#include "ui/PromptDialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TableGrid;

class TfrmLvBlkClr : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmLvBlkClr(QWidget *owner = nullptr);
    ~TfrmLvBlkClr() override;

    QString BaseCaption;
    TableGrid *dbgLvData() const { return m_dbgLvData; }
    QComboBox *cmbListBy() const { return m_cmbListBy; }
    QLineEdit *edtCardNo() const { return m_edtCardNo; }

public slots:
    void FormActivate();
    void ShowLeave();
    void cmbListByChange();
    void bbnDelClick();
    void bbnFindClick();

protected:
    void FormShow() override;

private:
    QString orderIndex() const;

    LeaveService m_service;
    TableGrid *m_dbgLvData;
    QComboBox *m_cmbListBy;
    QDateEdit *m_dtpLvDate;
    QLineEdit *m_edtCardNo;
    QLineEdit *m_ledName;
    QLabel *m_pnlLvType;
    QLabel *m_pnlAnnualM;
    QComboBox *m_cmbPaidM;
    QComboBox *m_cmbDayM;
    QLabel *m_pnlEXP;
    QLabel *m_pnlPClinic;
    QLabel *m_pnlRemark;
};
