#pragma once
// "Door Accessibility Summary Report": one line per door access level
// selected in the report options dialog, its number, description and
// validity printed day/month/year.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;
class ReportDBText;

class TR_AccLevelForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_AccLevelForm(DbfQuery &qryWork, QObject *owner = nullptr);

    // A stored "yyyy/mm/dd" as "dd/mm/yyyy" (the date fields' print handler).
    static void PrintDayMonthYear(ReportDBText *field);

private:
    TableDataSource m_rows;
};
