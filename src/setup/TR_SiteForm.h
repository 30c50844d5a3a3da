#pragma once
// "Site Code Setting Report": the listing of the sites selected in the report
// options dialog, their type, modem and network settings decoded. The port
// is not printed.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_SiteForm : public ListingReport
{
    Q_OBJECT
public:
    TR_SiteForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
