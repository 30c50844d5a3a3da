#pragma once
// "SMS Message Setting Report": the SMS messages the report options dialog
// selected, with their text and priority.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_SMSLogForm : public ListingReport
{
    Q_OBJECT
public:
    TR_SMSLogForm(DbfQuery &qryWork, QObject *owner = nullptr);

    // "Normal", "Warning", "Important" for "0" to "2", else "-" (untranslated).
    static QString PriorityText(const QString &type);

private:
    TableDataSource m_rows;
};
