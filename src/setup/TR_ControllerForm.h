#pragma once
// "Controller Setting Report": each controller selected in the report options
// dialog with its type digit, address, site, card mode and LCD header, and on
// a second line its relay settings and its GSM settings with the three
// phone numbers.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_ControllerForm : public ListingReport
{
    Q_OBJECT
public:
    TR_ControllerForm(DbfQuery &qryWork, QObject *owner = nullptr);

    // A label's text as printed: the operator's language, a closing " :"
    // kept out of the translation and added back.
    static QString labelText(const QString &caption);

private:
    TableDataSource m_rows;
};
