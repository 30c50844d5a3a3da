#pragma once
// The "Date Setting" prompt for a range of days: the opener sets the caption
// and both dates (for instance today), shows it modally and on OK reads
// StartDate and EndDate. A start moved past the end drags the end along; an
// end moved before the start is left so.

#include "ui/PromptDialog.h"

class QDateEdit;

class TGetDateRangeForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TGetDateRangeForm(QWidget *owner = nullptr);

    QDateEdit *StartDate() const { return m_startDate; }
    QDateEdit *EndDate() const { return m_endDate; }

public slots:
    void StartDateChange();

private:
    QDateEdit *m_startDate;
    QDateEdit *m_endDate;
};
