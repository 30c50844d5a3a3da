#pragma once
// "Card User Distribution Report (In without Out)": who went in and has not
// come out, per day of the selected day files (CardDistribution), printed
// through TR_DisForm.

#include "logs/DayFileReportForm.h"

class QCheckBox;
class QPushButton;
class ReportRange;

class TDisRptForm : public DayFileReportForm
{
    Q_OBJECT
public:
    explicit TDisRptForm(QWidget *owner = nullptr);
    ~TDisRptForm() override;

public slots:
    void bbnReportClick();
    void bbnDrTagClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_door, *m_report;
    QCheckBox *m_allDoors, *m_allCards;
    ReportRange *m_cards;
};
