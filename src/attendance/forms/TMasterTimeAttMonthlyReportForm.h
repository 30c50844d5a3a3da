#pragma once
// "Monthly Time Attendance History Report": copies the chosen rows of the
// monthly history Kx7ZTIME (by card range, year and department) into
// Kx7MTRPT and prints them in one of two layouts, sorted four ways.

#include "attendance/forms/MonthlyReportForm.h"

class QSpinBox;

class TMasterTimeAttMonthlyReportForm : public MonthlyReportForm
{
    Q_OBJECT
public:
    explicit TMasterTimeAttMonthlyReportForm(QWidget *owner = nullptr);

    QSpinBox *YY() const { return m_yy; }
    QCheckBox *IgnoreChecked() const { return m_allYears; }
    QPushButton *bbnStartCard() const { return m_from; }
    QPushButton *bbnEndCard() const { return m_to; }

public slots:
    void IgnoreCheckedClick();
    void YYExit();
    void bbtnReportClick() override;

protected:
    void showing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *m_yy;
    QCheckBox *m_allYears;
};
