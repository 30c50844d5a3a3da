#pragma once
// "Guard Tour Time Set Setting Report": the listing of the time sets selected in the report options dialog: tag name and description, then the 32 windows in four blocks "Zone #1" to "Zone #4" of eight stations, each with its "From" and "To" as "HH:MM".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_GTTimerForm : public ListingReport
{
    Q_OBJECT
public:
    TR_GTTimerForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
