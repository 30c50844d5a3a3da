#pragma once
// "Monthly Time Attendance Detail Report": copies the chosen rows of the
// monthly working table into Kx7MTRPT and prints the summary or the detail
// layout, with or without staff code, sorted four ways.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QWidget;

class TTimeAttMonthlyReportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTimeAttMonthlyReportForm(QWidget *owner = nullptr);

    QPushButton *spbDept() const { return m_dept; }
    QCheckBox *DepartSelectAll() const { return m_allDepts; }
    QComboBox *cmbAnaType() const { return m_anaType; }
    QComboBox *cmbSortBy() const { return m_sortBy; }
    QCheckBox *cbxColor() const { return m_color; }
    QCheckBox *chbStaffC() const { return m_staffC; }
    QPushButton *FrCardNo() const { return m_from; }
    QPushButton *ToCardNo() const { return m_to; }
    QCheckBox *CardNoSelectAll() const { return m_allCards; }
    QWidget *pnlProgress() const { return m_panel; }
    QProgressBar *Gauge1() const { return m_gauge; }
    QPushButton *bbtnReport() const { return m_report; }

public slots:
    void DepartSelectAllClick();
    void spbDeptClick();
    void bbtnReportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_dept;
    QCheckBox *m_allDepts;
    QComboBox *m_anaType;
    QComboBox *m_sortBy;
    QCheckBox *m_color;
    QCheckBox *m_staffC;
    QPushButton *m_from;
    QPushButton *m_to;
    QCheckBox *m_allCards;
    QWidget *m_panel;
    QProgressBar *m_gauge;
    QPushButton *m_report;
    QPushButton *m_close;
};
