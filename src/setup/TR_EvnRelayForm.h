#pragma once
// "Event Relay Setting Report": each setting selected in the report options
// dialog with its duration and its twenty code slots, an empty slot printed
// "[-]" and "-".

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_EvnRelayForm : public ListingReport
{
    Q_OBJECT
public:
    TR_EvnRelayForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
