#pragma once
// "Monthly Time Attendance Detail Report": copies the chosen rows of the
// monthly working table into Kx7MTRPT and prints the summary or the detail
// layout, with or without staff code, sorted four ways.

#include "attendance/forms/MonthlyReportForm.h"

class TTimeAttMonthlyReportForm : public MonthlyReportForm
{
    Q_OBJECT
public:
    explicit TTimeAttMonthlyReportForm(QWidget *owner = nullptr);

    QComboBox *cmbAnaType() const { return m_anaType; }
    QPushButton *FrCardNo() const { return m_from; }
    QPushButton *ToCardNo() const { return m_to; }

public slots:
    void bbtnReportClick() override;

protected:
    void showing() override;

private:
    QComboBox *m_anaType;
};
