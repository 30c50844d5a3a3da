#pragma once
// "Staff Leave Application": chooses the card users (one, or all), the
// department (one, or all) and optionally a date range of the leave slip,
// then prints TR_LeaveSlipForm. Its grids read tables of their own.

#include "attendance/forms/TR_LeaveSlipForm.h"
#include "ui/PromptDialog.h"

#include <memory>

class DbfTable;
class QCheckBox;
class QDateEdit;
class TableGrid;

class TSelectLeaveSlipForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TSelectLeaveSlipForm(QWidget *owner = nullptr);
    ~TSelectLeaveSlipForm() override;

    // What the controls choose.
    LeaveSlipSelection selection() const;

public slots:
    void bbnOKClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<DbfTable> m_users;
    std::unique_ptr<DbfTable> m_departs;
    TableGrid *m_dbgCardUser;
    TableGrid *m_dbgDept;
    QCheckBox *m_chbAllCard;
    QCheckBox *m_chbAllDept;
    QCheckBox *m_chbDate;
    QDateEdit *m_SDate;
    QDateEdit *m_EDate;
};
