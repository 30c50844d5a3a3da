#pragma once
// "ReCompute Leave Balance": recomputes the leave balance of the current card
// user or of all card users, with a progress panel while it runs. One
// instance lives for the whole run (the station makes it hidden at start-up,
// after the online photo window); Close hides it. The leave forms recompute
// through the plain functions of attendance/LeaveBalanceRecompute.h, silently.

#include "ui/PromptDialog.h"

class DbfTable;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TableGrid;

class TCalculateLeaveBalanceForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TCalculateLeaveBalanceForm(QWidget *owner = nullptr);
    ~TCalculateLeaveBalanceForm() override;

    // 0 silent, 1 this card user, 2 all card users: the run under way.
    int mode() const { return property("tag").toInt(); }
    TableGrid *dbgLeave() const { return m_dbgLeave; }
    QWidget *pnlProgress() const { return m_pnlProgress; }

    // The run-wide instance: the station's, made and handed to it first
    // when the station has none.
    static TCalculateLeaveBalanceForm &instance();

public slots:
    void CalOneClick();
    void CalAllClick();
    void bbnCloseClick();

protected:
    void FormShow() override;

private:
    // The balance of the card user users stands on; false when it was
    // refused. With refusal given the reason goes there instead of a box.
    bool RecomputeLeaveBalance(DbfTable &users, QString *refusal = nullptr);
    void showProgress(bool shown);
    void toFirstUser();

    TableGrid *m_dbgLeave;
    QWidget *m_pnlProgress;
    QLabel *m_lblTop;
    QLabel *m_lblBottom;
    QProgressBar *m_ggeProgress;
};
