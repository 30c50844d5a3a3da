#pragma once
// "Leave Type Setting Report": the leave types selected in the report options
// dialog, with "Yes" or "No" for their annual leave mode.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_LeaveTypeForm : public ListingReport
{
    Q_OBJECT
public:
    TR_LeaveTypeForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
