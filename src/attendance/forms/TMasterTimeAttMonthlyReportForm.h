#pragma once
// "Monthly Time Attendance History Report": copies the chosen rows of the
// monthly history Kx7ZTIME (by card range, year and department) into
// Kx7MTRPT and prints them in one of two layouts, sorted four ways.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

class TMasterTimeAttMonthlyReportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMasterTimeAttMonthlyReportForm(QWidget *owner = nullptr);

    QSpinBox *YY() const { return m_yy; }
    QCheckBox *IgnoreChecked() const { return m_allYears; }
    QPushButton *spbDept() const { return m_dept; }
    QCheckBox *DepartSelectAll() const { return m_allDepts; }
    QComboBox *cmbSortBy() const { return m_sortBy; }
    QCheckBox *cbxColor() const { return m_color; }
    QCheckBox *chbStaffC() const { return m_staffC; }
    QPushButton *bbnStartCard() const { return m_from; }
    QPushButton *bbnEndCard() const { return m_to; }
    QCheckBox *CardNoSelectAll() const { return m_allCards; }
    QWidget *pnlProgress() const { return m_panel; }
    QPushButton *bbtnReport() const { return m_report; }

public slots:
    void IgnoreCheckedClick();
    void DepartSelectAllClick();
    void YYExit();
    void spbDeptClick();
    void bbtnReportClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *m_yy;
    QCheckBox *m_allYears;
    QPushButton *m_dept;
    QCheckBox *m_allDepts;
    QComboBox *m_sortBy;
    QCheckBox *m_color;
    QCheckBox *m_staffC;
    QPushButton *m_from;
    QPushButton *m_to;
    QCheckBox *m_allCards;
    QWidget *m_panel;
    QProgressBar *m_gauge;
    QPushButton *m_report;
};
