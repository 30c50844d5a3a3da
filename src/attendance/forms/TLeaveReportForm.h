#pragma once
// "Staff Leave Application Report": the criteria of the leave application
// report. Each group but the date range has a "Don't Care" box that disables
// it; OK copies the leave rows that pass into the work table Kx7LVREPORT and
// previews TR_LeaveForm, or says "No record found!".

#include "attendance/LeaveReport.h"
#include "ui/PromptDialog.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TLeaveReportForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TLeaveReportForm(QWidget *owner = nullptr);
    ~TLeaveReportForm() override;

    // What the leave application hands over.
    struct Preset
    {
        QDate date;
        QString cardNo;
        QString staffName;
        QString leaveType;
        bool fullDay = false;
        bool paid = false;
    };
    void preset(const Preset &p);

    // The criteria as the controls say.
    LeaveReportCriteria criteria() const;

public slots:
    void bbnReportClick();
    void bbnCardClick(bool from);
    void bbnNameClick(bool from);
    void bbnLvTypeClick(bool from);
    void bbnDeptClick();

protected:
    void FormShow() override;

private:
    QCheckBox *dontCare(QWidget *parent, const char *name, const QList<QWidget *> &controls);

    QDateEdit *m_startDate;
    QDateEdit *m_endDate;
    QPushButton *m_bbnStartCard;
    QPushButton *m_bbnEndCard;
    QCheckBox *m_chbCardNo;
    QPushButton *m_bbnStartName;
    QPushButton *m_bbnEndName;
    QCheckBox *m_chbStaffN;
    QPushButton *m_bbnFrLvType;
    QPushButton *m_bbnToLvType;
    QCheckBox *m_chbLType;
    QComboBox *m_cmbLMode;
    QCheckBox *m_chbLMode;
    QPushButton *m_bbnDept;
    QCheckBox *m_chbDept;
    QComboBox *m_cmbLDay;
    QCheckBox *m_chbLDay;
    QComboBox *m_cmbLPay;
    QCheckBox *m_chbLPay;
    QWidget *m_pnlProgress;
    QLabel *m_lblProgress;
    QProgressBar *m_ggeProgress;
};
