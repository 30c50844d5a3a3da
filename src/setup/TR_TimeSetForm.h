#pragma once
// "Time Set Setting Report": the listing of the time sets selected in the
// report options dialog, each with its three intervals' bounds as "HH:MM"
// under the groups "Interval Set#1" to "#3" (the translated "Interval Set"
// with the number right after it), each of "From" and "To".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_TimeSetForm : public ListingReport
{
    Q_OBJECT
public:
    TR_TimeSetForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
