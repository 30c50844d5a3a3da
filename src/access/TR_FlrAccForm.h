#pragma once
// "Floor Accessibility Setting Report": every floor access level the report
// options dialog lets through (its ranges filter the report's own view of
// Kx7FACC, tblFAccess), a line with its running number, tag name and
// description, and under it one line per lift panel (doors 0 and 1 of the
// lift controllers, in bus, unit and door order) with the panel's name,
// controller, position and floor zone in that level.
//
// The panel lines are gathered into the work table Kx7REPORT (tblFlrAcc),
// made anew when the report is made: one row per level and panel, keyed by
// level, bus, unit and door. They print under their level through a
// sub-detail band linked by T_NAME, in the panel columns; the level's line
// leaves those columns empty.

#include "report/ListingReport.h"
#include "store/StationTable.h"
#include "store/TableDataSource.h"

#include <memory>

class DbfTable;
class ReportSubDetail;

class TR_FlrAccForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_FlrAccForm(QObject *owner = nullptr);
    ~TR_FlrAccForm() override;

    // The report's own view of the floor access levels, which the report
    // options dialog filters.
    DbfTable &tblFAccess() { return *m_tblFAccess; }
    StationTable &tblFlrAcc() { return m_tblFlrAcc; }
    ReportSubDetail *subDetailBand() const { return m_subDetail; }

private:
    void FillWorkTable();

    std::unique_ptr<DbfTable> m_tblFAccess;
    StationTable m_tblFlrAcc { QStringLiteral("tblFlrAcc") };
    TableDataSource m_levels;
    TableDataSource m_panels;
    ReportSubDetail *m_subDetail = nullptr;
};
