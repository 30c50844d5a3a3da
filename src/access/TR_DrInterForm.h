#pragma once
// "Door Interlocking Group Setting Report": the listing of the interlock
// groups selected in the report options dialog, each with its controller's
// bus and unit and, under "Door # 1" to "Door # 5", the number and name of the
// door in each slot; a rule closes every group.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_DrInterForm : public ListingReport
{
    Q_OBJECT
public:
    TR_DrInterForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
