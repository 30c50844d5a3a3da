#pragma once
// "Transaction Log Report": the listing of the report work table (Kx7REPORT)
// in its I_FIELD order, landscape Letter: date (dd/mm/yyyy), time, card,
// name, controller, door name, door number (centred), department, job title
// and the transaction as "(code):" and its text. Names and texts are trimmed
// and translated when printed.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_logForm : public ListingReport
{
    Q_OBJECT
public:
    // Prints the rows of work (open, in the index wanted), which must stay
    // open until the report is laid out: the rows are read from it as they
    // print (and once before, for the widths of the columns), never held.
    explicit TR_logForm(DbfTable &work, QObject *owner = nullptr);

    // "yyyy/mm/dd" as "dd/mm/yyyy".
    static QString displayDate(const QString &stored);

private:
    TableDataSource m_rows;
};
