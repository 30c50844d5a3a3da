#pragma once
// "Door Accessibility Setting Report": every door access level with, under
// it, the time zone of every door. The report prints from a table of its own
// on the level file (which the report options dialog filters by the chosen
// ranges); the door lines come from the work table Kx7REPORT, filled anew
// when the report is made with one row per level and door (before the
// filter applies), through a sub-detail band linked by T_NAME. A level whose
// number is not all digits, or a door whose bus, unit or door number is not,
// gets no door lines.

#include "report/ListingReport.h"
#include "store/StationTable.h"
#include "store/TableDataSource.h"

class ReportSubDetail;

class TR_DrAccForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_DrAccForm(QObject *owner = nullptr);
    ~TR_DrAccForm() override;

    // The master table the dialog filters.
    DbfTable &tblAccess() { return m_tblAccess; }
    ReportSubDetail *subDetailBand() const { return m_subDetail; }

private:
    // Fills the work table: for every level and every door (bus, unit and
    // door order, read through a handle of its own) the level's three time
    // zone characters of that door.
    void FillReportTable();

    StationTable m_tblAccess { QStringLiteral("tblAccess") };
    StationTable m_tblDrAcc { QStringLiteral("tblDrAcc") };
    TableDataSource m_levels;
    TableDataSource m_doors;
    ReportSubDetail *m_subDetail = nullptr;
};
