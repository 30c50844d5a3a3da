#pragma once
// "Card User Distribution Report (In without Out)": the listed rows of the
// distribution report with their running number, date (dd/mm/yyyy), time,
// card, name, department, job title, controller and door, and the number of
// lines under "Detail Count" at the foot.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_DisForm : public ListingReport
{
    Q_OBJECT
public:
    // Prints the rows of the work table as it stands (CardDistribution::
    // showListed), reading them as they print; it stays open until the
    // report is laid out.
    explicit TR_DisForm(DbfTable &listing, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
