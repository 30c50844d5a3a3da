#pragma once
// "Guard Tour Transaction Analysis Report": every row of the guard tour
// summary in key order (T_FIELD1) with the checkpoint headings again under it
// (as the log report prints them, "Schedule", "Transaction" and "Duress
// Alarm" over their columns) and its checkpoints below, in the order the builder wrote them, the duress
// count in brackets. It reads Kx7GTSUM and Kx7GTLOG through tables of its own.

#include "dbase/DbfTable.h"
#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class TR_GTAnaForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_GTAnaForm(QObject *owner = nullptr);
    ~TR_GTAnaForm() override;

private:
    // The checkpoint headings and fields placed for the values of the run:
    // as wide as their texts at the largest size at which all fit.
    void layoutCheckpoints();

    struct Checkpoint
    {
        ReportLabel *heading;
        ReportDBText *field;
    };
    QList<Checkpoint> m_checkpoints;
    // The log report's headings over two checkpoint columns each, with a
    // rule under each.
    struct Group
    {
        ReportLabel *heading;
        ReportShape *rule;
    };
    QList<Group> m_groups;
    DbfTable m_summary;
    DbfTable m_log;
    TableDataSource m_summaryRows;
    TableDataSource m_logRows;
};
