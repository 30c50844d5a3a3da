#pragma once
// "Leave Application Setting Report": one line per leave day of the work
// table Kx7LVREPORT, in card number and date order.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_LeaveForm : public ListingReport
{
    Q_OBJECT
public:
    // The work table, open on I_Name.
    explicit TR_LeaveForm(DbfTable &workTable, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
