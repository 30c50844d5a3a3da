#pragma once
// "Door Setting Summary Report": the summary listing of the doors selected
// in the report options dialog ("List By" Summary), one line per door: name,
// description, controller and position, the lock release and door open
// times under "Time Set", the security mode under "Security" and the
// attendance recording under "Attendance" (both as Yes or No), the entry and
// exit location codes under "Anti-Passback".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_DoorSetForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_DoorSetForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
