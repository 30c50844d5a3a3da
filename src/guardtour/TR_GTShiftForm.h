#pragma once
// "Guard Tour Shift Set Setting Report": the listing of the shifts selected
// in the report options dialog: tag name, description, time set, route and
// the mode ("Sequential", "Random", "N/A" for any other stored value).

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_GTShiftForm : public ListingReport
{
    Q_OBJECT
public:
    TR_GTShiftForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
