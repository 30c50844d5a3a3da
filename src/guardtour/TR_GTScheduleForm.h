#pragma once
// "Guard Tour Schedule Setting Report": the listing of the schedules selected
// in the report options dialog: the day type with its day name ("0 (Holiday)"
// to "7 (Saturday)"), the description, then the 50 shift slots in five rows of
// ten ("-N/A-" for a blank first slot).

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_GTScheduleForm : public ListingReport
{
    Q_OBJECT
public:
    TR_GTScheduleForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
