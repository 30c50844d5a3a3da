#pragma once
// "Guard Tour Transaction Log Report": one line per checkpoint of the guard
// tour log (the table given, in the order it is open in), codes printed as
// their texts and a blank duress time as "-N/A-".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_GTLogForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_GTLogForm(DbfTable &log, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
