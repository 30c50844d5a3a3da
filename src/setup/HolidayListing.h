#pragma once
// The listing of a holiday list: "No.", "Date (MM/DD)" and "Description" of
// the holidays the report options dialog selected into the work query.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class HolidayListing : public ListingReport
{
    Q_OBJECT
protected:
    HolidayListing(const QString &reportTitle, DbfQuery &qryWork, QObject *owner);

private:
    TableDataSource m_rows;
};
