#pragma once
// "Car Park Collection Setting Report": the car park collection records
// selected in the car park report options, in the order chosen there, each
// with its site, bay, card, invoice, station, fee and amount and, below, its
// company, vehicles and validity; "Total :" sums the amounts. Money prints
// with two decimals ("5.00", "5.50"), an empty value as "00.00".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;
class ReportAggregate;

class TR_CarParkSetForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_CarParkSetForm(DbfQuery &qryWork, QObject *owner = nullptr);

    ReportBand *summaryBand() const { return m_summary; }

private:
    TableDataSource m_rows;
    ReportBand *m_summary = nullptr;
};
