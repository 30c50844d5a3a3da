#pragma once
// "Floor Plan Setting Report": the listing of the maps the report options
// dialog selected into the work query - their IDs and descriptions.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_FlrPlanForm : public ListingReport
{
    Q_OBJECT
public:
    TR_FlrPlanForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
