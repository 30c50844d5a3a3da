#pragma once
// "Card User Summary Report": one line per card user selected in the report
// options, in the order chosen there.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_CardSumForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_CardSumForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
