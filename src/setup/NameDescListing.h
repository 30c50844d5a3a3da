#pragma once
// The listing of a plain name list: "No.", "Tag Name" and "Description" of
// the rows the report options dialog selected into the work query.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class NameDescListing : public ListingReport
{
    Q_OBJECT
protected:
    NameDescListing(const QString &reportTitle, DbfQuery &qryWork, QObject *owner);

private:
    TableDataSource m_rows;
};
