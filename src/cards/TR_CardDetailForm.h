#pragma once
// "Card User Setting Report": one block per card user selected in the report
// options: a first line with the card, name, validity, card status, match
// number and guard tour setting, then the labelled values under "Detail",
// "Leave Application", "Personal Information", "Finger Print Setting" and
// "Last Retrieved Detail". A user-defined field's label prints only when the
// system setting names it.

#include "cards/TfrmSelRepCard.h"
#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;
class ReportLabel;

class TR_CardDetailForm : public ListingReport
{
    Q_OBJECT
public:
    TR_CardDetailForm(DbfQuery &qryWork, const TUserDefRec &userDef, QObject *owner = nullptr);

    ReportLabel *lblUser1() const { return m_lblUser1; }
    ReportLabel *lblUser2() const { return m_lblUser2; }

private:
    TableDataSource m_rows;
    ReportLabel *m_lblUser1 = nullptr;
    ReportLabel *m_lblUser2 = nullptr;
};
