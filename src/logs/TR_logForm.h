#pragma once
// "Transaction Log Report": the listing of the report work table (Kx7REPORT)
// in its I_FIELD order, landscape Letter: date (dd/mm/yyyy), time, card,
// name, controller, door name, door number (centred), department, job title
// and the transaction as "(code):" and its text. Names and texts are trimmed
// and translated when printed.

#include "report/ListingReport.h"
#include "report/MemoryDataSource.h"

class DbfTable;

class TR_logForm : public ListingReport
{
    Q_OBJECT
public:
    // Reads the rows of work (open, in the index wanted) at once.
    explicit TR_logForm(DbfTable &work, QObject *owner = nullptr);

    // "yyyy/mm/dd" as "dd/mm/yyyy".
    static QString displayDate(const QString &stored);

private:
    MemoryDataSource m_rows;
};
