#pragma once
// "Floor Zone Setting Report": the listing of the floor zones selected in the
// report options dialog, each with the first and last floor of its six
// ranges under "Range Set #1" to "#6", each of "From" and "To".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_FlrZoneForm : public ListingReport
{
    Q_OBJECT
public:
    TR_FlrZoneForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
