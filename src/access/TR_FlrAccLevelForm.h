#pragma once
// "Floor Accessibility Summary Report": the floor access levels selected in
// the report options dialog ("List By" Summary), one line each with its
// running number, tag name and description.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_FlrAccLevelForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_FlrAccLevelForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
