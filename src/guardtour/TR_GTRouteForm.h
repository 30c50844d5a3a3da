#pragma once
// "Guard Tour Route Set Setting": the listing of the routes selected in the report options dialog: tag name, description, controller, bus and unit ("-" when blank), then the 32 stations in eight rows of four, each its door number and name ("-N/A-" for no station).

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_GTRouteForm : public ListingReport
{
    Q_OBJECT
public:
    TR_GTRouteForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
