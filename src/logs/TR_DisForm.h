#pragma once
// "Card User Distribution Report (In without Out)": the listed rows of the
// distribution report with their running number, date (dd/mm/yyyy), time,
// card, name, department, job title, controller and door, and the number of
// lines under "Detail Count" at the foot.

#include "logs/CardDistribution.h"
#include "report/ListingReport.h"
#include "report/MemoryDataSource.h"

class TR_DisForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_DisForm(const QList<CardDistribution::Row> &rows, QObject *owner = nullptr);

private:
    MemoryDataSource m_rows;
};
