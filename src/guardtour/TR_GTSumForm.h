#pragma once
// "Guard Tour Transaction Summary Report": one line per row of the guard tour
// summary (the table given, in the order it is open in): day, schedule as its
// day name, shift, description and the five counts, with their legend.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_GTSumForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_GTSumForm(DbfTable &summary, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
