#pragma once
// "Working Shift Setting Report": the listing of the working shifts selected
// in the report options dialog, in landscape. The columns are "Shift Name",
// the nine day types each over "Start" and "End", and "Out Grace Time
// (min)". Each shift prints four lines: its name, the working hours of each
// day and the grace time; "Minimum Work Time (min)" with each day's minimum
// under Start; "Meal Break Shift Setting" with each day's meal break; "Meal
// Break Deduction Time" with each day's deduction under Start.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_WorkShiftForm : public ListingReport
{
    Q_OBJECT
public:
    TR_WorkShiftForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
