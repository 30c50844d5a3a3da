/*
 * Creates the monthly grid with its columns preset, each given as field name and heading. No rows
 * are attached here, so the caller has to do that, with a table that has these seven fields.
 */
#include "attendance/forms/MonthlyGrid.h"

#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

TableGrid *MakeMonthlyGrid(QWidget *owner)
{
    auto *grid = new TableGrid(owner);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->gridModel()->setColumns({ { QStringLiteral("CMONTH"), QStringLiteral("Month") },
        { QStringLiteral("CARDNO"), QStringLiteral("Card No") }, { QStringLiteral("NAME"), QStringLiteral("Name") },
        { QStringLiteral("STAFF"), QStringLiteral("Staff Code") },
        { QStringLiteral("DEPT"), QStringLiteral("Department") },
        { QStringLiteral("JOB"), QStringLiteral("Job Title") },
        { QStringLiteral("SHIFT"), QStringLiteral("Shift No") } });
    return grid;
}
