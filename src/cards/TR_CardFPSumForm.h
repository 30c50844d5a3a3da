#pragma once
// "Card User Summary Report (Finger Print)": a line per card user and, under
// it, one line per fingerprint controller with the card's user ID, template
// IDs and counts there. Made, the form fills the work table Kx7REPORT anew
// over every card user and every fingerprint controller (a card without
// fingerprint cells gets the default cells) and prints it under each card
// through a sub-detail band linked by T_CARDNO. The report options narrow the
// cards printed by filtering the form's own card table (tblCardUser), in the
// table's record order.

#include "report/ListingReport.h"
#include "store/StationTable.h"
#include "store/TableDataSource.h"

class ReportSubDetail;

class TR_CardFPSumForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_CardFPSumForm(QObject *owner = nullptr);
    ~TR_CardFPSumForm() override;

    DbfTable &tblCardUser() { return m_tblCardUser; }
    DbfTable &tblFPUser() { return m_tblFPUser; }
    ReportSubDetail *subDetailBand() const { return m_subDetail; }

private:
    void FillReportTable();

    StationTable m_tblCardUser { QStringLiteral("tblCardUser") };
    StationTable m_tblFPUser { QStringLiteral("tblFPUser") };
    TableDataSource m_cards;
    TableDataSource m_fingers;
    ReportSubDetail *m_subDetail = nullptr;
};
